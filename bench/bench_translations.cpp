#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "scripture/BibleSearch.h"
#include "scripture/BibleTranslations.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/Translation.h"
#include "scripture/modBible.h"

#include "ShippedTranslations.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// Other translations beside the King James text: loading one (to compare with BM_LoadBible in the same
// run), reading the installed list at start-up, switching the shown verse's translation, and the word
// search of each shipped translation.
namespace {
using ShippedTranslations::dataFolder;
using ShippedTranslations::shipped;
using ShippedTranslations::Shipped;

bool haveTranslations(benchmark::State& state)
{
    if (QFile::exists(dataFolder() + u"translations/WEB.vbible"_s) && QFile::exists(dataFolder() + u"kjv.txt"_s))
        return true;
    state.SkipWithError("The shipped translations are missing: set VERSALUM_SOURCE_DATA to the data folder");
    return false;
}

void BM_LoadTranslation(benchmark::State& state, const char* abbreviation)
{
    if (!haveTranslations(state))
        return;
    const QString path = dataFolder() + u"translations/"_s + QLatin1String(abbreviation) + u".vbible"_s;
    const modBible& kjv = shipped().bible;
    qsizetype bytes = 0;
    for (auto _ : state) {
        Translation t;
        if (!t.load(path, kjv))
            state.SkipWithError("the translation does not load");
        bytes = t.memoryBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK_CAPTURE(BM_LoadTranslation, WEB, "WEB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadTranslation, RV1909, "RV1909")->Unit(benchmark::kMillisecond);

// What start-up adds for the installed translations: their headers only.
void BM_ScanTranslations(benchmark::State& state)
{
    if (!haveTranslations(state))
        return;
    Shipped& s = shipped();
    for (auto _ : state) {
        BibleTranslations list(s.bible, s.folders.BibleFolder + u"Translations"_s, dataFolder() + u"translations"_s);
        list.scan();
        benchmark::DoNotOptimize(list.entries().data());
    }
}
BENCHMARK(BM_ScanTranslations)->Unit(benchmark::kMicrosecond);

// The shown verse (a long one, Esther 8:9) switched between two translations, the second shown with it:
// the new text and the list of its chapter as the projection and the panel read them.
void BM_SwitchTranslation(benchmark::State& state)
{
    if (!haveTranslations(state))
        return;
    Shipped& s = shipped();
    ScriptureNavigation nav(s.bible);
    nav.setTranslations(s.translations.get());
    nav.fillBookList();
    nav.setActivePanel(Panel::Scripture);
    nav.selectBook(s.bible.BookRecords[17].ListPosition - 1);
    nav.selectChapter(7);
    nav.selectVerse(8);
    nav.pressShowVerse();
    if (state.range(0))
        nav.setSecondTranslation(u"KJV"_s);
    nav.setTranslation(u"WEB"_s);
    nav.setTranslation(u"RV1909"_s);
    bool web = true;
    for (auto _ : state) {
        nav.setTranslation(web ? u"WEB"_s : u"RV1909"_s);
        web = !web;
        const std::optional<ProjectedText> shown = nav.projectedText(0, ContentKind::Scripture);
        benchmark::DoNotOptimize(shown->text.size());
    }
}
BENCHMARK(BM_SwitchTranslation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TranslationSearch(benchmark::State& state, const char* abbreviation, const char* query)
{
    if (!haveTranslations(state))
        return;
    BibleSearch* search = shipped().translations->search(QLatin1String(abbreviation));
    search->buildIndex();
    int total = 0;
    for (auto _ : state) {
        const BibleSearchResult result = search->search(QString::fromUtf8(query));
        total = result.total;
        benchmark::DoNotOptimize(result.hits.data());
    }
    state.counters["verses"] = total;
}
BENCHMARK_CAPTURE(BM_TranslationSearch, WEB_common, "WEB", "the")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TranslationSearch, WEB_word, "WEB", "faith")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TranslationSearch, RV1909_common, "RV1909", "de")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TranslationSearch, RV1909_unaccented, "RV1909", "senor")->Unit(benchmark::kMicrosecond);

} // namespace
