#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "scripture/QuickSelect.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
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

} // namespace
