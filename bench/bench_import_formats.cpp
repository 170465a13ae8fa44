// Importing another program's songs: 1,000 OpenLyrics files dropped into the inbox at once, and the floor
// that import is measured against (the same files read and walked by QXmlStreamReader alone).
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "songs/modSongBook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An OpenLyrics 0.9 song as the free peers export it: four verses and a chorus with chords, an order,
// authors and a licence number.
QByteArray openLyricsSong(int n)
{
    static const char* const words[] = {"grace", "mercy", "glory", "holy", "lord", "praise", "love", "light", "king",
        "savior", "cross", "peace", "joy", "faith", "hope", "river"};
    unsigned seed = unsigned(n) * 2654435761u;
    auto word = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return QByteArray(words[(seed >> 16) % 16]);
    };
    auto part = [&](const QByteArray& name) {
        QByteArray lines;
        for (int l = 0; l < 4; ++l) {
            lines += "\n        " + word() + " <chord root=\"G\"/>" + word() + " " + word() + " <chord root=\"D\"/>"
                + word() + " " + word() + (l < 3 ? "<br/>" : "");
        }
        return "    <verse name=\"" + name + "\">\n      <lines>" + lines + "\n      </lines>\n    </verse>\n";
    };
    QByteArray song = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" version=\"0.9\">\n"
                      "  <properties>\n    <titles><title>Imported Song "
        + QByteArray::number(n) + " Of " + word() + "</title></titles>\n"
        + "    <authors><author type=\"words\">Ann Writer</author><author type=\"music\">Ben Tune</author></authors>\n"
          "    <copyright>Public Domain</copyright>\n    <ccliNo>"
        + QByteArray::number(100000 + n)
        + "</ccliNo>\n    <key>G</key>\n    <verseOrder>v1 c v2 c v3 c v4 c</verseOrder>\n"
        + "  </properties>\n  <lyrics>\n";
    for (const char* name : {"v1", "c", "v2", "v3", "v4"})
        song += part(name);
    return song + "  </lyrics>\n</song>\n";
}

// The shipped library with 1,000 OpenLyrics files waiting in its inbox.
struct OpenLyricsInbox {
    static constexpr int Count = 1000;
    QTemporaryDir dir;
    DataFolders folders;
    std::unique_ptr<SettingsStore> settings;
    SilentMessages messages;
    std::unique_ptr<modSongBook> book;
    QStringList shipped;
    QByteArray index, records;
    std::vector<std::pair<QString, QByteArray>> files;

    OpenLyricsInbox()
    {
        qputenv("VERSALUM_DOCUMENTS", QFile::encodeName(dir.path()));
        folders.ProgramFolder = QStringLiteral(VERSALUM_SOURCE_DATA) + u"/"_s;
        folders.layOut();
        folders.SetFileNames();
        settings = std::make_unique<SettingsStore>(dir.path() + u"/settings.ini"_s);
        QFile::copy(folders.ProgramFolder + u"filesV2"_s, folders.CommonSongFolder + u"filesV2.zip"_s);
        load();
        shipped = QDir(folders.CommonSongFolder).entryList({u"*.txt"_s}, QDir::Files);
        index = TextLines::readBytes(book->songIndexFile());
        records = TextLines::readBytes(book->songDataFile());
        for (int i = 1; i <= Count; ++i)
            files.emplace_back(u"song_%1.xml"_s.arg(i, 4, 10, QChar(u'0')), openLyricsSong(i));
    }
    void load()
    {
        book = std::make_unique<modSongBook>(folders, *settings, messages);
        NoProgress none;
        book->ReadSongLibrary(none);
    }
    void fillInbox(const QString& folder) const
    {
        QDir().mkpath(folder);
        for (const auto& [name, bytes] : files)
            TextLines::writeBytes(folder + name, bytes);
    }
    // The library as shipped again, the inbox full.
    void reset()
    {
        for (const QString& name : QDir(folders.CommonSongFolder).entryList({u"*.txt"_s}, QDir::Files)) {
            if (!shipped.contains(name))
                QFile::remove(folders.CommonSongFolder + name);
        }
        TextLines::writeBytes(book->songIndexFile(), index);
        TextLines::writeBytes(book->songDataFile(), records);
        fillInbox(folders.newSongsFolder());
        load();
    }
};

OpenLyricsInbox& inbox()
{
    static OpenLyricsInbox lib;
    return lib;
}

void BM_ImportOpenLyrics_1000(benchmark::State& state)
{
    OpenLyricsInbox& lib = inbox();
    NoProgress none;
    for (auto _ : state) {
        state.PauseTiming();
        lib.reset();
        state.ResumeTiming();
        lib.book->ImportSong(none);
    }
    state.counters["songs"] = lib.book->LastImport.added;
    if (lib.book->LastImport.added != OpenLyricsInbox::Count)
        state.SkipWithError("the import did not take every song");
}
BENCHMARK(BM_ImportOpenLyrics_1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same 1,000 files read from disk and walked to their end by QXmlStreamReader, nothing kept.
void BM_Floor_ParseOpenLyrics_1000(benchmark::State& state)
{
    OpenLyricsInbox& lib = inbox();
    const QString folder = lib.dir.path() + u"/floor/"_s;
    lib.fillInbox(folder);
    const QStringList names = QDir(folder).entryList(QDir::Files);
    qint64 tokens = 0;
    for (auto _ : state) {
        for (const QString& name : names) {
            QXmlStreamReader xml(TextLines::readBytes(folder + name));
            while (!xml.atEnd()) {
                xml.readNext();
                ++tokens;
            }
        }
    }
    benchmark::DoNotOptimize(tokens);
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_Floor_ParseOpenLyrics_1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
