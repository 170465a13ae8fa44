// PDF pages and motion backgrounds on a 1920 × 1080 projection.
//   BM_PdfPageDown/0: Page Down to a page rendered ahead (the frame laid on the projection and painted);
//   BM_PdfPageDown/1: the same page drawn at the step (nothing ahead), for comparison.
//   BM_PdfFirstPage: a 50-page PDF opened and its first page drawn, as the first step of the item does.
//   BM_LyricsOverBackground/0: a still picture; /1: a 1080p30 H.264 loop behind lyrics that change every
//   second with a cross-fade. Counters: the longest gap between two paints of the projection (ms), the longest
//   change (the dispatcher's call: layout, fit and the fade's start) and the program's CPU time per second of
//   wall time (%).
// Media are made here: PDFs with QPdfWriter, the video with GStreamer's test source (skipped without it).
#include "../../tests/common/MediaFiles.h"
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ScreenSettings.h"
#include "projection/media/widgets/MotionBackground.h"
#include "projection/media/widgets/SlideShow.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/forProjection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

struct MediaRig {
    QTemporaryDir dir;
    SettingsStore store {dir.filePath(u"s.ini"_s)};
    ScreenSettings settings = screenSettings();
    ProjectionState projectionState;
    SilentMessages messages;
    ProjectionDispatcher dispatcher {settings, projectionState, store, messages};
    ProjectionScreens screens {settings, projectionState, dispatcher, store, messages};

    // fade: the cross-fade on, as a church has it; off, the time until the new picture is on the screen.
    explicit MediaRig(bool fade = false)
    {
        settings.UseTransition = fade;
        screens.RestartProjectionScreen();
    }
    static ScreenSettings screenSettings()
    {
        ScreenSettings s;
        s.ComputerScreen = {0, 0, 1920, 1080};
        s.ProjectorScreen = {1920, 0, 1920, 1080};
        return s;
    }
};

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void pdfPageDown(benchmark::State& state)
{
    MediaRig rig;
    const QString pdf = MediaFiles::writePdf(rig.dir.filePath(u"talk.pdf"_s), 12, true);
    SlideShow slides(rig.dispatcher, rig.messages, [&rig] { return rig.screens.projection(); });
    const bool ahead = state.range(0) == 0;
    int page = 0;
    slides.pdfPages(pdf);
    for (auto _ : state) {
        page = (page + 1) % 12;
        const SlideRef next {pdf, true, page, 12};
        state.PauseTiming();
        if (ahead) {
            slides.prepareSoon(next);
            QApplication::processEvents(); // the drawing ahead, done while the operator looks at the page
        } else {
            slides.pdfPages(pdf); // forgets every frame drawn
        }
        state.ResumeTiming();
        slides.show(next);
        rig.screens.projection()->repaint();
    }
}

void pdfFirstPage(benchmark::State& state)
{
    MediaRig rig;
    const QString pdf = MediaFiles::writePdf(rig.dir.filePath(u"fifty.pdf"_s), 50, true);
    for (auto _ : state) {
        SlideShow slides(rig.dispatcher, rig.messages, [&rig] { return rig.screens.projection(); });
        const int pages = slides.pdfPages(pdf).count;
        slides.show({pdf, true, 0, pages});
        rig.screens.projection()->repaint();
    }
}

// Watches the projection's paints: the longest gap between two.
struct PaintGaps : QObject {
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
    int paints = 0;
    int late = 0; // gaps over 50 ms
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0) {
                longest = std::max(longest, now - last);
                late += now - last > 50'000'000;
            }
            last = now;
            ++paints;
        }
        return false;
    }
};

void lyricsOverBackground(benchmark::State& state)
{
    MediaRig rig(true);
    const bool motion = state.range(0) == 1;
    QString background;
    if (motion) {
        background = MediaFiles::writeVideo(rig.dir.path(), 150, {1920, 1080});
        if (background.isEmpty()) {
            state.SkipWithError("gst-launch-1.0 or an H.264/VP8 encoder is missing");
            return;
        }
    } else {
        background = rig.dir.filePath(u"still.png"_s);
        MediaFiles::writePicture(background, {1920, 1080}, QColor(30, 40, 90));
    }
    forProjection& projection = *rig.screens.projection();
    rig.settings.BackgroundFile = background;
    rig.screens.RestartProjectionScreen();
    forProjection& shown = *rig.screens.projection();
    Q_UNUSED(projection);
    shown.show();
    rig.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    if (motion) {
        QElapsedTimer wait;
        wait.start();
        while ((!shown.motion() || shown.motion()->framesShown() < 5) && wait.elapsed() < 15000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    PaintGaps gaps;
    shown.installEventFilter(&gaps);
    double cpu = 0;
    double wall = 0;
    qint64 longestChange = 0;
    for (auto _ : state) {
        gaps.clock.start();
        gaps.last = -1;
        QElapsedTimer second;
        second.start();
        const double cpuBefore = cpuSeconds();
        ContentKind kind = ContentKind::TestVerse;
        // Five seconds of lyrics changing every second, each change cross-faded.
        for (int change = 0; change < 5; ++change) {
            kind = kind == ContentKind::TestVerse ? ContentKind::LongTestVerse : ContentKind::TestVerse;
            QElapsedTimer changeClock;
            changeClock.start();
            rig.dispatcher.ProjectionChange(0, kind);
            longestChange = std::max(longestChange, changeClock.nsecsElapsed());
            // The event loop sleeps when it has nothing to do, as the program's does: the CPU is the program's.
            QEventLoop idle;
            QTimer::singleShot(1000, Qt::PreciseTimer, &idle, &QEventLoop::quit);
            idle.exec();
        }
        cpu += cpuSeconds() - cpuBefore;
        wall += second.elapsed() / 1000.0;
    }
    // A still background is painted only when the text changes: the longest gap says something of a video only.
    if (motion) {
        state.counters["longest_frame_ms"] = double(gaps.longest) / 1e6;
        state.counters["frames_over_50ms"] = gaps.late;
    }
    state.counters["longest_change_ms"] = double(longestChange) / 1e6;
    state.counters["paints_per_s"] = wall > 0 ? gaps.paints / wall : 0;
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
}

} // namespace

BENCHMARK(pdfPageDown)->Name("BM_PdfPageDown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfFirstPage)->Name("BM_PdfFirstPage")->Unit(benchmark::kMillisecond);
BENCHMARK(lyricsOverBackground)
    ->Name("BM_LyricsOverBackground")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
