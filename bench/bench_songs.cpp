// Song library speed on a generated library of 10,000 songs.
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "songs/modSongBook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const char* const Words[] = {"grace", "mercy", "glory", "holy", "lord", "praise", "love", "light", "king", "savior",
    "cross", "blood", "heaven", "peace", "joy", "faith", "hope", "river", "mountain", "morning", "shepherd", "lamb",
    "throne", "crown", "spirit", "fire", "rock", "refuge", "strength", "song", "name", "wonder"};
constexpr int WordCount = int(sizeof Words / sizeof *Words);

QString word(unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    return QString::fromLatin1(Words[(seed >> 16) % WordCount]);
}

// A library on a temporary documents folder, built once and shared by the benchmarks.
struct Library {
    QTemporaryDir dir;
    DataFolders folders;
    std::unique_ptr<SettingsStore> settings;
    SilentMessages messages;
    std::unique_ptr<modSongBook> book;
    int songs = 0;

    explicit Library(int count)
        : songs(count)
    {
        qputenv("VERSALUM_DOCUMENTS", QFile::encodeName(dir.path()));
        folders.ProgramFolder = dir.path() + u"/program/"_s;
        QDir().mkpath(folders.ProgramFolder);
        folders.layOut();
        folders.SetFileNames();
        settings = std::make_unique<SettingsStore>(dir.path() + u"/settings.ini"_s);
        book = std::make_unique<modSongBook>(folders, *settings, messages);
        QStringList index;
        unsigned seed = 7;
        for (int i = 1; i <= count; ++i) {
            const QString title = u"Song %1 Of "_s.arg(i) + word(seed) + u' ' + word(seed);
            QStringList lines {title};
            for (int v = 1; v <= 4; ++v) {
                for (int l = 0; l < 4; ++l) {
                    QString line = l == 0 ? QString::number(v) + u". "_s : QString();
                    for (int w = 0; w < 6; ++w)
                        line += (w ? u" "_s : QString()) + word(seed);
                    // A rare word in a few hundred songs, for the word search.
                    if (v == 3 && l == 2 && i % 33 == 0)
                        line += u" jubilee"_s;
                    lines << (l == 1 ? line + u","_s : line);
                }
                lines << QString();
            }
            lines << u"Chorus: "_s + word(seed) + u' ' + word(seed) + u", "_s + word(seed)
                  << word(seed) + u" "_s + word(seed);
            TextLines::write(folders.CommonSongFolder + u"song_%1.txt"_s.arg(i, 5, 10, QChar(u'0')), lines);
            index << title + u"\t["_s + QString::number(i % 800) + u",0,0,G]"_s;
        }
        TextLines::write(book->songIndexFile(), index);
        TextLines::write(book->bookFile(), {u"One"_s, u"Two"_s, u"Three"_s});
        NoProgress none;
        book->RebuildDatabase = false;
        book->ReadSongLibrary(none);
        book->BuildSongSearch(none);
    }
};

Library& library10k()
{
    static Library lib(10000);
    return lib;
}

void BM_ReadSongLibrary_10k(benchmark::State& state)
{
    Library& lib = library10k();
    NoProgress none;
    for (auto _ : state) {
        lib.book->RebuildDatabase = false;
        lib.book->ReadSongLibrary(none);
        benchmark::DoNotOptimize(lib.book->SongCount);
    }
    if (lib.book->SongCount != lib.songs || lib.book->RebuildDatabase)
        state.SkipWithError("the normal road was not taken");
}
BENCHMARK(BM_ReadSongLibrary_10k)->Unit(benchmark::kMillisecond);

void BM_Floor_ReadRecords_10k(benchmark::State& state)
{
    Library& lib = library10k();
    for (auto _ : state) {
        QFile file(lib.book->songDataFile());
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_Floor_ReadRecords_10k)->Unit(benchmark::kMillisecond);

// What matching files to index lines cannot do without: list the song folder and read each first line.
void BM_Floor_FirstLines_10k(benchmark::State& state)
{
    Library& lib = library10k();
    for (auto _ : state) {
        const QStringList names = QDir(lib.folders.CommonSongFolder).entryList({u"*.txt"_s}, QDir::Files);
        qint64 total = 0;
        char buffer[512];
        for (const QString& name : names) {
            QFile file(lib.folders.CommonSongFolder + name);
            file.open(QIODevice::ReadOnly);
            total += file.read(buffer, sizeof buffer);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_Floor_FirstLines_10k)->Unit(benchmark::kMillisecond);

void BM_BuildSongSearch_10k(benchmark::State& state)
{
    Library& lib = library10k();
    NoProgress none;
    for (auto _ : state)
        lib.book->BuildSongSearch(none);
}
BENCHMARK(BM_BuildSongSearch_10k)->Unit(benchmark::kMillisecond);

void BM_SearchLyrics_Word_10k(benchmark::State& state)
{
    Library& lib = library10k();
    size_t hits = 0;
    for (auto _ : state) {
        hits = lib.book->SearchLyrics(u"jubilee"_s, {true, true, true}).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchLyrics_Word_10k)->Unit(benchmark::kMicrosecond);

void BM_Floor_ScanLyrics_10k(benchmark::State& state)
{
    Library& lib = library10k();
    // Every search text (line 4 of each group) in one buffer.
    const QByteArray file = TextLines::readBytes(lib.book->lyricsFile());
    QByteArray texts;
    const QList<QByteArray> lines = file.split('\n');
    for (qsizetype i = 3; i < lines.size(); i += 4)
        texts += lines[i];
    const char* word = "jubilee";
    const size_t length = std::strlen(word);
    for (auto _ : state) {
        size_t count = 0;
        const char* p = texts.constData();
        const char* end = p + texts.size();
        while (const char* hit = static_cast<const char*>(::memmem(p, size_t(end - p), word, length))) {
            ++count;
            p = hit + length;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_Floor_ScanLyrics_10k)->Unit(benchmark::kMicrosecond);

} // namespace
