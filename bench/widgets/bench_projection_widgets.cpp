#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forDisplayFile.h"
#include "projection/widgets/forProjection.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {
// A projection (1920 × 1080 unless told) with the default font settings, fitted with the real text layout.
struct Projection {
    ScreenSettings settings;
    ProjectionState state;
    SilentMessages messages;
    ProjectionLayout layout {settings, state, &ProjectionText::measure, messages};
    explicit Projection(int width = 1920, int height = 1080)
    {
        settings.ComputerScreen = {0, 0, 1920, 1080};
        settings.ProjectorScreen = {1920, 0, width, height};
        layout.Form_Load();
    }
};

void updateText(benchmark::State& state, const QString& verse, int width = 1920, int height = 1080)
{
    Projection p(width, height);
    for (auto _ : state) {
        QString title = TestVerseSource::Title;
        QString text = verse;
        p.layout.picture.lblText[0].caption.clear(); // a new text every time: the full fit runs
        p.layout.UpdateText(title, text, 0);
        // A copy: this library's DoNotOptimize may clobber a double held in a member on GCC.
        double fitted = p.layout.picture.lblText[0].font.size;
        benchmark::DoNotOptimize(fitted);
    }
    state.counters["fitted_pt"] = p.layout.picture.lblText[0].font.size;
}
} // namespace

static void BM_UpdateText_NormalVerse(benchmark::State& state)
{
    updateText(state, TestVerseSource::NormalVerse);
}
BENCHMARK(BM_UpdateText_NormalVerse)->Unit(benchmark::kMicrosecond);

static void BM_UpdateText_LongVerse(benchmark::State& state)
{
    updateText(state, TestVerseSource::LongVerse);
}
BENCHMARK(BM_UpdateText_LongVerse)->Unit(benchmark::kMicrosecond);

// On a 1280 × 720 projector the long verse does not fit at the base size: the whole shrink runs.
static void BM_UpdateText_LongVerse_720(benchmark::State& state)
{
    updateText(state, TestVerseSource::LongVerse, 1280, 720);
}
BENCHMARK(BM_UpdateText_LongVerse_720)->Unit(benchmark::kMicrosecond);

static void BM_Floor_MeasureLongVerse_720(benchmark::State& state)
{
    Projection p(1280, 720);
    QString title = TestVerseSource::Title;
    QString text = TestVerseSource::LongVerse;
    p.layout.UpdateText(title, text, 0);
    const ProjectionLabel& label = p.layout.picture.lblText[0];
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectionText::measure(label.caption, label.font, label.width));
    state.counters["fitted_pt"] = label.font.size;
}
BENCHMARK(BM_Floor_MeasureLongVerse_720)->Unit(benchmark::kMicrosecond);

// One measurement of the long verse at its fitted size: the floor no fit can beat.
static void BM_Floor_MeasureLongVerse(benchmark::State& state)
{
    Projection p;
    QString title = TestVerseSource::Title;
    QString text = TestVerseSource::LongVerse;
    p.layout.UpdateText(title, text, 0);
    const ProjectionLabel& label = p.layout.picture.lblText[0];
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectionText::measure(label.caption, label.font, label.width));
    state.counters["fitted_pt"] = label.font.size;
}
BENCHMARK(BM_Floor_MeasureLongVerse)->Unit(benchmark::kMicrosecond);

// A verse change on a 1920 × 1080 projection: fit, the cover's copy of the new picture and the window's
// repaint. Argument 0: a plain colour background; 1: a 6000 × 4000 (24-megapixel) photo behind the text.
static void BM_Background_Change(benchmark::State& state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    ScreenSettings settings;
    settings.ComputerScreen = {0, 0, 1920, 1080};
    settings.ProjectorScreen = {1920, 0, 1920, 1080};
    ProjectionState projectionState;
    SilentMessages messages;
    if (state.range(0) == 1) {
        QImage photo(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
        }
        settings.BackgroundFile = dir.filePath(u"photo.jpg"_s);
        photo.save(settings.BackgroundFile, "JPG", 85);
    }
    ProjectionDispatcher dispatcher(settings, projectionState, store, messages);
    ProjectionScreens screens(settings, projectionState, dispatcher, store, messages);
    screens.RestartProjectionScreen();
    ContentKind kind = ContentKind::TestVerse;
    for (auto _ : state) {
        kind = kind == ContentKind::TestVerse ? ContentKind::LongTestVerse : ContentKind::TestVerse;
        dispatcher.ProjectionChange(0, kind);
        screens.projection()->repaint();
    }
    state.counters["picture"] = screens.projection()->layout().picture.imageVisible ? 1 : 0;
}
BENCHMARK(BM_Background_Change)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One display frame of Display File on a 1920 × 1080 projector: the text moved and the window drawn.
// Argument: the file's lines. A long file is laid out once, so a frame should cost about what a short
// file's frame costs (the floor is the 20-line file).
static void BM_DisplayFile_Frame(benchmark::State& state)
{
    ScreenSettings settings;
    settings.ProjectorScreen = {1920, 0, 1920, 1080};
    forDisplayFile output(settings);
    QString text;
    for (int i = 1; i <= state.range(0); ++i)
        text += u"Line %1: thank you to everyone who served in this morning's service\r\n"_s.arg(i);
    output.ShowText(text);
    double top = output.startTop() - 8000; // a screenful of text in view
    QImage frame(output.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        top -= 20; // speed 20 at one tick a frame
        output.setTextTop(top);
        output.render(&frame);
    }
}
BENCHMARK(BM_DisplayFile_Frame)->Arg(20)->Arg(5000)->Unit(benchmark::kMillisecond);
