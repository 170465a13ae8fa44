// Resizing the console from its classic size to a full-HD screen (as maximising it does): the frame and the
// three panels laid out again, with and without drawing the whole window. The console holds 2,000 songs; the
// offscreen platform draws with real fonts.
#include "FakeSongLibrary.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "console/ConsoleLayout.h"
#include "console/InterfaceColors.h"
#include "console/widgets/forControl.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

struct Console {
    Console()
    {
        for (int i = 1; i <= 2000; ++i)
            library.add(u"Song of praise number %1"_s.arg(i), {i, 0, 0}, 4, 1, u"o come let us sing"_s);
        console.Form_Load(u"FAST"_s);
        console.UpdateFormColors();
        console.ShowControlPanel(false);
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    SettingsStore store {dir.filePath(u"s.ini"_s)};
    DataFolders folders;
    SilentMessages messages;
    InterfaceColors colors;
    InterfaceSettings settings;
    FakeSongLibrary library;
    FakeProjection projection;
    forControl console {ConsoleServices {store, folders, messages, colors, settings, &library, &projection}};
};

// Only the growth is timed; the way back to the classic size is left out of the figure.
void resizeBench(benchmark::State& state, bool paint)
{
    Console c;
    const QSize large(1920, 1080);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        c.console.resize(large);
        if (paint)
            c.console.repaint();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (c.console.size() != large)
            state.SkipWithError("the console did not take the size");
        c.console.resize(ConsoleLayout::Classic);
        QCoreApplication::processEvents();
    }
}

void BM_ConsoleResize_Relayout(benchmark::State& state)
{
    resizeBench(state, false);
}
BENCHMARK(BM_ConsoleResize_Relayout)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConsoleResize_RelayoutAndDraw(benchmark::State& state)
{
    resizeBench(state, true);
}
BENCHMARK(BM_ConsoleResize_RelayoutAndDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
