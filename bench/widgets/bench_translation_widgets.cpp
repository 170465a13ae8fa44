// Two translations on the projection, fitted with the real text layout: one translation's UpdateText against
// two (one above the other, side by side), and the shown verse switched to another translation, its new text
// fitted.
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/ProjectionText.h"
#include "scripture/BibleTranslations.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

#include "../ShippedTranslations.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
using ShippedTranslations::shipped;

// The navigation on Esther 8:9 (the longest verse) shown in WEB, with RV1909 beside it when asked, and a
// 16:9 projection (1080 lines unless told) laying the two out one above the other or side by side.
struct Scene {
    ScriptureNavigation nav {shipped().bible};
    ScreenSettings settings;
    ProjectionState projectionState;
    SilentMessages messages;
    ProjectionLayout layout {settings, projectionState, &ProjectionText::measure, messages};
    Scene(bool second, bool sideBySide, int height = 1080)
    {
        nav.setTranslations(shipped().translations.get());
        nav.fillBookList();
        nav.setActivePanel(Panel::Scripture);
        nav.selectBook(shipped().bible.BookRecords[17].ListPosition - 1);
        nav.selectChapter(7);
        nav.selectVerse(8);
        nav.setTranslation(u"WEB"_s);
        if (second)
            nav.setSecondTranslation(u"RV1909"_s);
        nav.pressShowVerse();
        settings.ComputerScreen = {0, 0, 1920, 1080};
        settings.ProjectorScreen = {1920, 0, height * 16 / 9, height};
        settings.TwoTranslationsSideBySide = sideBySide;
        projectionState.hooks.activePanel = [] { return Panel::Scripture; };
        layout.Form_Load();
    }
    void show()
    {
        ProjectedText content = *nav.projectedText(0, ContentKind::Scripture);
        layout.picture.lblText[0].caption.clear(); // a new text every time: the full fit runs
        layout.UpdateText(content.title, content.text, content.alignment, content.songNumbers, content.columns);
    }
};

bool ready(benchmark::State& state)
{
    if (shipped().present)
        return true;
    state.SkipWithError("The shipped translations are missing: set VERSALUM_SOURCE_DATA to the data folder");
    return false;
}

// First argument 0: WEB alone; 1: WEB and RV1909 one above the other; 2: the two side by side. Second: the
// projector's lines. At 1080 lines the verse alone fits at the base size with one measuring while the pair
// needs the shrinking steps; at 720 both shrink.
void BM_UpdateText_Translations(benchmark::State& state)
{
    if (!ready(state))
        return;
    Scene scene(state.range(0) > 0, state.range(0) == 2, int(state.range(1)));
    for (auto _ : state) {
        scene.show();
        double fitted = scene.layout.picture.lblText[0].font.size;
        benchmark::DoNotOptimize(fitted);
    }
    state.counters["fitted_pt"] = scene.layout.picture.lblText[0].font.size;
}
BENCHMARK(BM_UpdateText_Translations)->ArgsProduct({{0, 1, 2}, {1080, 720}})->Unit(benchmark::kMicrosecond);

// The shown verse switched between WEB and the King James text, to the new text fitted on the projection.
// Argument 0: alone; 1: RV1909 shown with it one above the other; 2: side by side.
void BM_SwitchShownTranslation(benchmark::State& state)
{
    if (!ready(state))
        return;
    Scene scene(state.range(0) > 0, state.range(0) == 2);
    bool web = false;
    for (auto _ : state) {
        scene.nav.setTranslation(web ? u"WEB"_s : u"KJV"_s);
        web = !web;
        scene.show();
        double fitted = scene.layout.picture.lblText[0].font.size;
        benchmark::DoNotOptimize(fitted);
    }
}
BENCHMARK(BM_SwitchShownTranslation)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace
