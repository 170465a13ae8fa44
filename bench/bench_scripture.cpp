#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "scripture/BibleSearch.h"
#include "scripture/QuickSelect.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"
#include "songs/SongText.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The shipped Bible folder: the environment may point elsewhere than the build's data folder.
QString sourceFolder()
{
    const QString env = qEnvironmentVariable("VERSALUM_SOURCE_DATA");
    return modFileOps::AddLastSlash(env.isEmpty() ? QStringLiteral(VERSALUM_SOURCE_DATA) : env);
}

bool haveBible(benchmark::State& state)
{
    if (QFile::exists(sourceFolder() + u"kjv.txt"_s))
        return true;
    state.SkipWithError("The shipped Bible files are missing: set VERSALUM_SOURCE_DATA to a folder holding them");
    return false;
}

// Stands in for the progress window: keeps the last value so the calls are not optimised away.
struct CountingProgress : Progress {
    int last = 0;
    int calls = 0;
    void setLabel(const QString&) override { ++calls; }
    void setRange(int, int) override { }
    void setValue(int value, const QString& caption) override
    {
        last = value + int(caption.size());
        ++calls;
    }
};

void BM_LoadBible(benchmark::State& state)
{
    if (!haveBible(state))
        return;
    QTemporaryDir dir;
    DataFolders folders;
    folders.ProgramFolder = sourceFolder();
    folders.BibleFolder = dir.path() + u"/"_s;
    qsizetype bytes = 0;
    for (auto _ : state) {
        modBible bible(folders);
        CountingProgress progress;
        bible.LoadBible(progress);
        benchmark::DoNotOptimize(progress.last);
        bytes = bible.memoryBytes();
    }
    state.counters["bible_bytes"] = double(bytes);
}
BENCHMARK(BM_LoadBible)->Unit(benchmark::kMillisecond);

// The least any loader must do: read the six files and find their line ends.
void BM_Floor_ReadBibleBytes(benchmark::State& state)
{
    if (!haveBible(state))
        return;
    const QString folder = sourceFolder();
    for (auto _ : state) {
        size_t lines = 0;
        for (int entry = 1; entry <= 6; ++entry) {
            QFile file(folder + modBible::BibleFileNames[size_t(entry)]);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray data = file.readAll();
            std::vector<quint32> starts;
            starts.reserve(size_t(data.size() / 48 + 16));
            const char* const begin = data.constData();
            const char* const end = begin + data.size();
            for (const char* p = begin; p < end;) {
                const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
                if (!cr)
                    break;
                p = cr + 1;
                if (p < end && *p == '\n')
                    ++p;
                starts.push_back(quint32(p - begin));
            }
            lines += starts.size();
            benchmark::DoNotOptimize(starts.data());
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_Floor_ReadBibleBytes)->Unit(benchmark::kMillisecond);

// Enter on a typed reference: normalise, find the book, read chapter and verse, select in the lists.
void BM_QuickSelect(benchmark::State& state)
{
    if (!haveBible(state))
        return;
    QTemporaryDir dir;
    DataFolders folders;
    folders.ProgramFolder = sourceFolder();
    folders.BibleFolder = dir.path() + u"/"_s;
    modBible bible(folders);
    NoProgress progress;
    bible.LoadBible(progress);
    ScriptureNavigation navigation(bible);
    navigation.fillBookList();
    QuickSelect quick(bible);
    const QString typed = u"2Thess.3.3"_s; // a late record in file order
    for (auto _ : state) {
        quick.ExpandInput(typed);
        const int key = quick.InputKeyPress(QuickSelect::KeyEnter, typed, navigation).key;
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_QuickSelect)->Unit(benchmark::kMicrosecond);

// The shipped Bible, loaded once for the search benchmarks.
const modBible& shippedBible()
{
    static QTemporaryDir dir;
    static DataFolders folders;
    static modBible bible(folders);
    static bool loaded = false;
    if (!loaded) {
        folders.ProgramFolder = sourceFolder();
        folders.BibleFolder = dir.path() + u"/"_s;
        NoProgress progress;
        bible.LoadBible(progress);
        loaded = true;
    }
    return bible;
}

// The index, built once outside the timed loops.
const BibleSearch& shippedSearch()
{
    static BibleSearch search(shippedBible());
    search.buildIndex();
    return search;
}

void runSearch(benchmark::State& state, const QString& query)
{
    if (!haveBible(state))
        return;
    const BibleSearch& search = shippedSearch();
    int total = 0;
    for (auto _ : state) {
        const BibleSearchResult result = search.search(query);
        total = result.total;
        benchmark::DoNotOptimize(result.hits.data());
    }
    state.counters["verses"] = total;
}

// The four queries of the search: a word, the commonest word, two words side by side, a prefix. Each
// answer is what the panel lists: the count, the first 300 verses ranked, their text and marked words.
void BM_BibleSearch_Word(benchmark::State& state)
{
    runSearch(state, u"faith"_s);
}
BENCHMARK(BM_BibleSearch_Word)->Unit(benchmark::kMicrosecond);

void BM_BibleSearch_Common(benchmark::State& state)
{
    runSearch(state, u"the"_s);
}
BENCHMARK(BM_BibleSearch_Common)->Unit(benchmark::kMicrosecond);

void BM_BibleSearch_Phrase(benchmark::State& state)
{
    runSearch(state, u"mustard seed"_s);
}
BENCHMARK(BM_BibleSearch_Phrase)->Unit(benchmark::kMicrosecond);

void BM_BibleSearch_Prefix(benchmark::State& state)
{
    runSearch(state, u"bapti*"_s);
}
BENCHMARK(BM_BibleSearch_Prefix)->Unit(benchmark::kMicrosecond);

// The floor of a search: the least any posting-list search does for the same answer. The words'
// postings (verse and position, sorted) are handed over ready, a prefix's already merged; the floor
// walks them once, counting the verses that hold every word and checking that two words stand side by
// side, and decodes the text of the verses listed. No query parsing, lookup, ranking or marking.
struct FloorLists {
    std::vector<std::vector<quint32>> words; // one sorted posting list a query word
};

FloorLists floorLists(const QStringList& words)
{
    const modBible& bible = shippedBible();
    static const QRegularExpression nonWord(u"[^\\p{L}\\p{N}]+"_s);
    FloorLists lists;
    lists.words.resize(size_t(words.size()));
    for (int v = 1; v <= bible.totalVerses(); ++v) {
        const QStringList tokens
            = StripPunc(bible.VerseTexts.string(v).toLower()).toLower().split(nonWord, Qt::SkipEmptyParts);
        for (int p = 0; p < tokens.size(); ++p)
            for (int w = 0; w < words.size(); ++w) {
                const QString& word = words[w];
                if (word.endsWith(u'*') ? tokens[p].startsWith(word.chopped(1)) : tokens[p] == word)
                    lists.words[size_t(w)].push_back(quint32(v) << 11 | quint32(p));
            }
    }
    return lists;
}

void runFloor(benchmark::State& state, const QStringList& words)
{
    if (!haveBible(state))
        return;
    const modBible& bible = shippedBible();
    const FloorLists lists = floorLists(words);
    int total = 0;
    for (auto _ : state) {
        std::vector<int> verses;
        verses.reserve(BibleSearch::MaxListed);
        total = 0;
        const auto found = [&](int verse) {
            if (total++ < BibleSearch::MaxListed)
                verses.push_back(verse);
        };
        const std::vector<quint32>& a = lists.words[0];
        if (lists.words.size() == 1) {
            int last = 0;
            for (quint32 p : a)
                if (int(p >> 11) != last)
                    found(last = int(p >> 11));
        } else {
            const std::vector<quint32>& b = lists.words[1];
            size_t i = 0, j = 0;
            while (i < a.size() && j < b.size()) {
                const int va = int(a[i] >> 11), vb = int(b[j] >> 11);
                if (va != vb) {
                    (va < vb ? i : j)++;
                    continue;
                }
                found(va);
                while (i < a.size() && int(a[i] >> 11) == va)
                    ++i;
                while (j < b.size() && int(b[j] >> 11) == va)
                    ++j;
            }
            // Side by side: each listed verse's positions once more.
            for (int verse : verses) {
                const auto lo = std::lower_bound(a.begin(), a.end(), quint32(verse) << 11);
                for (auto p = lo; p != a.end() && int(*p >> 11) == verse; ++p)
                    benchmark::DoNotOptimize(std::binary_search(b.begin(), b.end(), *p + 1));
            }
        }
        for (int verse : verses) {
            const QString text = bible.VerseTexts.string(verse);
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.counters["verses"] = total;
}

void BM_Floor_Word(benchmark::State& state)
{
    runFloor(state, {u"faith"_s});
}
BENCHMARK(BM_Floor_Word)->Unit(benchmark::kMicrosecond);

void BM_Floor_Common(benchmark::State& state)
{
    runFloor(state, {u"the"_s});
}
BENCHMARK(BM_Floor_Common)->Unit(benchmark::kMicrosecond);

void BM_Floor_Phrase(benchmark::State& state)
{
    runFloor(state, {u"mustard"_s, u"seed"_s});
}
BENCHMARK(BM_Floor_Phrase)->Unit(benchmark::kMicrosecond);

void BM_Floor_Prefix(benchmark::State& state)
{
    runFloor(state, {u"bapti*"_s});
}
BENCHMARK(BM_Floor_Prefix)->Unit(benchmark::kMicrosecond);

// What the index buys: a plain case-insensitive scan of the whole text for the word "faith", counting
// the verses where it stands as a whole word.
void BM_Floor_ScanBible(benchmark::State& state)
{
    if (!haveBible(state))
        return;
    const modBible& bible = shippedBible();
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const QByteArrayView word("faith");
    int verses = 0;
    for (auto _ : state) {
        verses = 0;
        for (int v = 1; v <= bible.totalVerses(); ++v) {
            const QByteArrayView line = bible.VerseTexts.bytes(v);
            for (qsizetype at = 0; at + word.size() <= line.size(); ++at) {
                if ((at > 0 && letter(line[at - 1]))
                    || (at + word.size() < line.size() && letter(line[at + word.size()])))
                    continue;
                if (QByteArrayView(line.data() + at, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
                    ++verses;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(verses);
    }
    state.counters["verses"] = verses;
}
BENCHMARK(BM_Floor_ScanBible)->Unit(benchmark::kMicrosecond);

// Building the index over the whole text on one thread, and the memory it keeps.
void BM_BuildBibleIndex(benchmark::State& state)
{
    if (!haveBible(state))
        return;
    const modBible& bible = shippedBible();
    qsizetype bytes = 0;
    for (auto _ : state) {
        BibleSearch search(bible);
        search.buildIndex();
        bytes = search.indexMemoryBytes();
    }
    state.counters["index_bytes"] = double(bytes);
}
BENCHMARK(BM_BuildBibleIndex)->Unit(benchmark::kMillisecond);

} // namespace
