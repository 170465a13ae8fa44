// Song library speed: loading a generated library of 10,000 songs, importing 2,000 songs at once, and
// the floors they are measured against.
#include "ShippedLibrary.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "songs/modSongBook.h"

#include "songs/SongZip.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Writes the bytes with plain system calls: the least a file can cost.
void writePlain(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    benchmark::DoNotOptimize(written);
    ::close(fd);
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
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
        book->setRebuildDatabase(false);
        book->ReadSongLibrary(none);
        book->BuildSongSearch(none);
        // At rest (a file changed a moment ago might change again without its time changing), and checked
        // in full once: the next load finds it unchanged.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        book->setRebuildDatabase(false);
        book->ReadSongLibrary(none);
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
        lib.book->setRebuildDatabase(false);
        lib.book->ReadSongLibrary(none);
        benchmark::DoNotOptimize(lib.book->songCount());
    }
    if (lib.book->songCount() != lib.songs || lib.book->rebuildDatabase() || !lib.book->libraryUnchanged())
        state.SkipWithError(
            qPrintable(u"the unchanged-library road was not taken: %1 songs, rebuild %2"_s.arg(lib.book->songCount())
                           .arg(lib.book->rebuildDatabase())));
}
BENCHMARK(BM_ReadSongLibrary_10k)->Unit(benchmark::kMillisecond);

// The same library after a change: the full check of every song file against the index.
void BM_ReadSongLibrary_10k_Changed(benchmark::State& state)
{
    Library& lib = library10k();
    NoProgress none;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(lib.book->fingerprintFile()); // as after any change
        state.ResumeTiming();
        lib.book->setRebuildDatabase(false);
        lib.book->ReadSongLibrary(none);
        benchmark::DoNotOptimize(lib.book->songCount());
    }
    if (lib.book->songCount() != lib.songs || lib.book->rebuildDatabase() || lib.book->libraryUnchanged())
        state.SkipWithError("the full check was not taken");
}
BENCHMARK(BM_ReadSongLibrary_10k_Changed)->Unit(benchmark::kMillisecond);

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

// The floor of the unchanged road: the record file read whole, plus one listing of the song folder.
// Arg 0 lists the names alone; arg 1 also asks each entry's size and time, as any listing that can
// tell a changed file does.
void BM_Floor_ReadRecordsAndList_10k(benchmark::State& state)
{
    Library& lib = library10k();
    const QByteArray folder = QFile::encodeName(lib.folders.CommonSongFolder);
    const bool withTimes = state.range(0) == 1;
    for (auto _ : state) {
        QFile file(lib.book->songDataFile());
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
        DIR* dir = ::opendir(folder.constData());
        qint64 total = 0;
        while (const dirent* entry = ::readdir(dir)) {
            total += qint64(std::strlen(entry->d_name));
            if (withTimes) {
                struct stat st { };
                ::fstatat(::dirfd(dir), entry->d_name, &st, 0);
                total += st.st_size + st.st_mtim.tv_nsec;
            }
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_Floor_ReadRecordsAndList_10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// Two words: the songs holding them together first, then those holding both anywhere.
void BM_SearchLyrics_TwoWords_10k(benchmark::State& state)
{
    Library& lib = library10k();
    size_t hits = 0;
    for (auto _ : state) {
        hits = lib.book->SearchLyrics(u"grace jubilee"_s, {true, true, true}).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchLyrics_TwoWords_10k)->Unit(benchmark::kMicrosecond);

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

// A church's collection arriving on the first day: the shipped 51 hymns in the library and 2,000 new
// song files of four verses and a chorus in the inbox.
struct ImportLibrary : ShippedLibrary {
    static constexpr int Count = 2000;

    ImportLibrary()
    {
        unsigned seed = 11;
        for (int i = 1; i <= Count; ++i) {
            QStringList lines {
                u"Imported Song %1 Of "_s.arg(i) + word(seed) + u' ' + word(seed), u"[%1,0,0,G]"_s.arg(500 + i)};
            for (int v = 1; v <= 4; ++v) {
                for (int l = 0; l < 4; ++l) {
                    QString line = l == 0 ? QString::number(v) + u". "_s : QString();
                    for (int w = 0; w < 6; ++w)
                        line += (w ? u" "_s : QString()) + word(seed);
                    lines << line;
                }
                lines << QString();
            }
            lines << u"Chorus: "_s + word(seed) + u' ' + word(seed) << word(seed) + u" "_s + word(seed);
            inbox.emplace_back(u"import_%1.txt"_s.arg(i, 4, 10, QChar(u'0')), TextLines::join(lines));
        }
    }
    // The library as shipped again, and the inbox full.
    void reset()
    {
        restoreShipped();
        for (const auto& [name, bytes] : inbox)
            writePlain(QFile::encodeName(folders.newSongsFolder() + name), bytes);
        reload();
        syncFolder(folders.CommonSongFolder); // the reset's own writes are not the import's to flush
    }
};

ImportLibrary& importLibrary()
{
    static ImportLibrary lib;
    return lib;
}

void BM_Import_2000(benchmark::State& state)
{
    ImportLibrary& lib = importLibrary();
    NoProgress none;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lib.reset();
        state.ResumeTiming();
        lib.book->ImportSong(none);
        added = lib.book->newSongCount();
    }
    state.counters["songs"] = added;
    if (added != ImportLibrary::Count || !QDir(lib.folders.newSongsFolder()).entryList({u"*.txt"_s}).isEmpty())
        state.SkipWithError("the import did not take every song");
}
BENCHMARK(BM_Import_2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of the import: 2,000 song files of the same size and one record file written, then made
// durable with one sync of their folder (arg 1) or left to the system (arg 0).
void BM_Floor_WriteFiles_2000(benchmark::State& state)
{
    ImportLibrary& lib = importLibrary();
    const QString folder = lib.folders.CommonSongFolder;
    const QByteArray records(qsizetype(51 + ImportLibrary::Count) * SongRecord::Size, ' ');
    std::vector<QByteArray> paths;
    for (const auto& [name, bytes] : lib.inbox)
        paths.push_back(QFile::encodeName(folder + u"floor_"_s + name));
    for (auto _ : state) {
        state.PauseTiming();
        for (const QByteArray& path : paths)
            ::unlink(path.constData());
        syncFolder(folder);
        state.ResumeTiming();
        for (size_t i = 0; i < paths.size(); ++i)
            writePlain(paths[i], lib.inbox[i].second);
        writePlain(QFile::encodeName(folder + u"floor_records.dta"_s), records);
        if (state.range(0) == 1)
            syncFolder(folder);
    }
    for (const QByteArray& path : paths)
        ::unlink(path.constData());
    QFile::remove(folder + u"floor_records.dta"_s);
}
BENCHMARK(BM_Floor_WriteFiles_2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
