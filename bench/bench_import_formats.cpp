// Importing another program's songs: 1,000 OpenLyrics files dropped into the inbox at once, and the floor
// that import is measured against (the same files read and walked by QXmlStreamReader alone).
#include "ShippedLibrary.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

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
struct OpenLyricsInbox : ShippedLibrary {
    static constexpr int Count = 1000;

    OpenLyricsInbox()
    {
        for (int i = 1; i <= Count; ++i)
            inbox.emplace_back(u"song_%1.xml"_s.arg(i, 4, 10, QChar(u'0')), openLyricsSong(i));
    }
    void fillInbox(const QString& folder) const
    {
        QDir().mkpath(folder);
        for (const auto& [name, bytes] : inbox)
            TextLines::writeBytes(folder + name, bytes);
    }
    // The library as shipped again, the inbox full.
    void reset()
    {
        restoreShipped();
        fillInbox(folders.newSongsFolder());
        reload();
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
    state.counters["songs"] = lib.book->lastImport().added;
    if (lib.book->lastImport().added != OpenLyricsInbox::Count)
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
