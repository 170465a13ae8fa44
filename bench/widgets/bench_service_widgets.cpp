// A verse change on a 1920 × 1080 projection with the Service Order window's miniatures closed and open.
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/forProjection.h"
#include "service/widgets/ServiceMiniature.h"
#include "service/widgets/forService.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// The console's side: "Next" is a verse that changes with every step when `stepping` is set.
struct BenchConsole : ServiceConsole {
    bool stepping = false;
    int steps = 0;
    ServiceLookup lookup() override { return {}; }
    void select(const ServiceItem&) override { }
    void show(const ServiceItem&, int) override { }
    std::optional<ServicePreview> preview(const ServiceItem&, int) override
    {
        ServicePreview p;
        p.panel = Panel::Scripture;
        p.content.title = TestVerseSource::Title;
        p.content.text = stepping && ++steps % 2 ? TestVerseSource::LongVerse : TestVerseSource::NormalVerse;
        return p;
    }
    std::optional<ServiceItem> currentSong() override { return std::nullopt; }
    std::optional<ServiceItem> currentVerse() override { return std::nullopt; }
};

// Tells the window about every paint of the projection, as the program's adapter does.
struct PaintWatch : QObject {
    forService* window = nullptr;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && window)
            window->projectionChanged();
        return false;
    }
};

// The projector on a second 1080p screen and a service order window holding one notice: what both benchmarks run on.
struct ServiceRig {
    QTemporaryDir dir;
    SettingsStore store {dir.filePath(u"s.ini"_s)};
    ScreenSettings settings = screenSettings();
    ProjectionState projectionState;
    SilentMessages messages;
    ProjectionDispatcher dispatcher {settings, projectionState, store, messages};
    ProjectionScreens screens {settings, projectionState, dispatcher, store, messages};
    BenchConsole console;
    std::unique_ptr<forService> window;

    explicit ServiceRig(bool stepping)
    {
        screens.RestartProjectionScreen();
        console.stepping = stepping;
    }
    static ScreenSettings screenSettings()
    {
        ScreenSettings s;
        s.ComputerScreen = {0, 0, 1920, 1080};
        s.ProjectorScreen = {1920, 0, 1920, 1080};
        return s;
    }
    // Made after any content the benchmark projects first, as the console opens it.
    forService& openWindow()
    {
        forService::Services services {console, store, messages, dir.path(), [] { return u"2026-12-13"_s; }};
        services.projection = [this] { return screens.projection(); };
        services.screen = &settings;
        services.projectionState = &projectionState;
        window = std::make_unique<forService>(std::move(services));
        window->order().add(ServiceItem::of(ServiceItem::Kind::Notice, u"next"_s));
        window->order().resolve({});
        return *window;
    }
};

// Argument 0: the window closed; 1: open, "Next" unchanged by the change (a verse shown from a panel);
// 2: open, "Next" laid out anew at every change (a step through the service).
void verseChange(benchmark::State& state)
{
    ServiceRig rig(state.range(0) == 2);
    ProjectionDispatcher& dispatcher = rig.dispatcher;
    ProjectionScreens& screens = rig.screens;
    BenchConsole& console = rig.console;
    forService& window = rig.openWindow();
    PaintWatch watch;
    if (state.range(0) > 0) {
        window.show();
        watch.window = &window;
        screens.projection()->installEventFilter(&watch);
    }
    QApplication::processEvents();

    ContentKind kind = ContentKind::TestVerse;
    for (auto _ : state) {
        kind = kind == ContentKind::TestVerse ? ContentKind::LongTestVerse : ContentKind::TestVerse;
        dispatcher.ProjectionChange(0, kind);
        screens.projection()->repaint();
        // The miniatures' deferred update, painted at once so that its whole cost is counted.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (state.range(0) > 0) {
            window.picNow->repaint();
            window.picNext->repaint();
        }
    }
    state.counters["next_layouts"] = console.steps;
}

// The miniatures' own share: both laid out and painted, "Next" anew every time (the worst case of a step).
void miniatureUpdate(benchmark::State& state)
{
    ServiceRig rig(true);
    rig.dispatcher.ProjectionChange(0, ContentKind::LongTestVerse);
    BenchConsole& console = rig.console;
    forService& window = rig.openWindow();
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.refreshMiniatures();
        window.picNow->repaint();
        window.picNext->repaint();
    }
    state.counters["next_layouts"] = console.steps;
}
} // namespace

BENCHMARK(verseChange)->Name("BM_VerseChange_Miniature")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(miniatureUpdate)->Name("BM_MiniatureUpdate")->Unit(benchmark::kMillisecond);
