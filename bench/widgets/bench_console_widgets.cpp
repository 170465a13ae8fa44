// The console's share of the start-up road and of a search keystroke. The song library is an in-memory
// stand-in, so these figures leave out reading the library files and scanning the search file.
#include "FakeSongLibrary.h"
#include "app/DataFolders.h"
#include "app/ErrorReport.h"
#include "app/SettingsStore.h"
#include "console/InterfaceColors.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/forControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

FakeSongLibrary generatedLibrary(int songs)
{
    FakeSongLibrary library;
    const QStringList words {u"grace"_s, u"lord"_s, u"glory"_s, u"praise"_s, u"holy"_s, u"river"_s, u"peace"_s,
        u"shepherd"_s, u"cross"_s, u"morning"_s, u"king"_s, u"light"_s, u"mercy"_s};
    for (int i = 1; i <= songs; ++i) {
        const QString title
            = words[i % words.size()] + u" "_s + words[(i / 13) % words.size()] + u" "_s + QString::number(i);
        // About one song in thirty mentions "zion": a word search with a few hundred hits at 10,000 songs.
        const QString lyrics = i % 30 == 0 ? u"come we that love the lord zion"_s : u"o come let us sing"_s;
        library.add(title, {i, i % 3 == 0 ? i / 3 : 0, 0}, 4, 1, lyrics);
    }
    return library;
}

struct Console {
    QTemporaryDir dir;
    SettingsStore store {dir.filePath(u"s.ini"_s)};
    DataFolders folders;
    SilentMessages messages;
    InterfaceColors colors;
    InterfaceSettings settings;
    FakeProjection projection;
};

void BM_Console_Load(benchmark::State& state)
{
    FakeSongLibrary library = generatedLibrary(int(state.range(0)));
    Console c;
    for (auto _ : state) {
        forControl console(
            ConsoleServices {c.store, c.folders, c.messages, c.colors, c.settings, &library, &c.projection});
        console.Form_Load(u"FAST"_s);
        console.UpdateFormColors();
        console.ShowControlPanel(false);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(console.songPanel()->lstTitle->count());
    }
}
BENCHMARK(BM_Console_Load)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state)
{
    FakeSongLibrary library = generatedLibrary(int(state.range(0)));
    Console c;
    forControl console(ConsoleServices {c.store, c.folders, c.messages, c.colors, c.settings, &library, &c.projection});
    console.Form_Load(u"FAST"_s);
    console.ShowControlPanel(false);
    QLineEdit* box = console.songPanel()->txtSearch;
    box->setFocus();
    for (auto _ : state) {
        box->clear();
        QTest::keyClicks(box, u"zion"_s);
        QCoreApplication::processEvents();
    }
    state.counters["hits"] = console.songPanel()->lstSearch->count();
    state.SetItemsProcessed(state.iterations() * 4); // keystrokes
}
BENCHMARK(BM_SearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
