// The console's share of the start-up road and of a search keystroke. The song library is an in-memory
// stand-in, so these figures leave out reading the library files and scanning the search file.
#include "FakeSongLibrary.h"
#include "app/widgets/VersalumApp.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "console/InterfaceColors.h"
#include "console/widgets/forControl.h"
#include "songs/SongSelection.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

FakeSongLibrary generatedLibrary(int songs)
{
    FakeSongLibrary library;
    const QStringList words {u"grace"_s, u"lord"_s, u"glory"_s, u"praise"_s, u"holy"_s, u"river"_s, u"peace"_s,
        u"shepherd"_s, u"cross"_s, u"morning"_s, u"king"_s, u"light"_s, u"mercy"_s};
    for (int i = 1; i <= songs; ++i) {
        const QString title
            = words[i % words.size()] + u" "_s + words[(i / 13) % words.size()] + u" "_s + QString::number(i);
        // About one song in thirty mentions "zion": a word search with a few hundred hits at 10,000 songs.
        const QString lyrics = i % 30 == 0 ? u"come we that love the lord zion"_s : u"o come let us sing"_s;
        library.add(title, {i, i % 3 == 0 ? i / 3 : 0, 0}, 4, 1, lyrics);
    }
    return library;
}

struct Console {
    QTemporaryDir dir;
    SettingsStore store {dir.filePath(u"s.ini"_s)};
    DataFolders folders;
    SilentMessages messages;
    InterfaceColors colors;
    InterfaceSettings settings;
    FakeProjection projection;
};

void BM_Console_Load(benchmark::State& state)
{
    FakeSongLibrary library = generatedLibrary(int(state.range(0)));
    Console c;
    for (auto _ : state) {
        forControl console(
            ConsoleServices {c.store, c.folders, c.messages, c.colors, c.settings, &library, &c.projection});
        console.Form_Load(u"FAST"_s);
        console.UpdateFormColors();
        console.ShowControlPanel(false);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(console.songSelection().CurrentSong());
    }
}
BENCHMARK(BM_Console_Load)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state)
{
    FakeSongLibrary library = generatedLibrary(int(state.range(0)));
    Console c;
    forControl console(ConsoleServices {c.store, c.folders, c.messages, c.colors, c.settings, &library, &c.projection});
    console.Form_Load(u"FAST"_s);
    console.ShowControlPanel(false);
    QLineEdit* box = console.findChild<QLineEdit*>(u"txtSearch"_s);
    box->setFocus();
    for (auto _ : state) {
        box->clear();
        QTest::keyClicks(box, u"zion"_s);
        QCoreApplication::processEvents();
    }
    state.counters["hits"] = console.findChild<QListWidget*>(u"lstSearch"_s)->count();
    state.SetItemsProcessed(state.iterations() * 4); // keystrokes
}
BENCHMARK(BM_SearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

// The normal start-up road in one process, from Main to the console shown: the shipped data plus 2,000
// generated songs, settings already past the first run. Nothing here may ask a question: a message box
// would wait for ever.
struct StartupHome {
    QTemporaryDir dir;
    StartupHome()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + u"/config"_s));
        qputenv("VERSALUM_DOCUMENTS", QFile::encodeName(dir.path() + u"/docs"_s));
        QDir().mkpath(dir.path() + u"/docs"_s);
        {
            SettingsStore store;
            store.writeBool(SettingsSection::Computer, u"First Run"_s, false);
            for (const auto& [section, values] : {std::pair {SettingsSection::Computer, std::array {0, 0, 1080, 1920}},
                     std::pair {SettingsSection::Projector, std::array {1920, 0, 720, 1280}}}) {
                const std::array keys {u"X"_s, u"Y"_s, u"H"_s, u"W"_s};
                for (std::size_t i = 0; i < 4; ++i)
                    store.writeInt(section, keys[i], values[i]);
            }
        }
        run(); // lays out the folders and unpacks the shipped songs
        DataFolders folders;
        folders.layOut();
        folders.SetFileNames();
        QStringList index = TextLines::read(folders.SongBookFolder + u"songV2.dta"_s);
        for (int i = 1; i <= 2000; ++i) {
            const QString title = u"Generated Song %1"_s.arg(i);
            QStringList lines {title};
            for (int v = 1; v <= 4; ++v) {
                lines << QString::number(v) + u". Grace and glory, mercy and peace"_s << u"Light of the morning"_s
                      << QString();
            }
            lines << u"Chorus: Praise him, praise him"_s << u"Holy is his name"_s;
            TextLines::write(folders.CommonSongFolder + u"generated_song_%1.txt"_s.arg(i), lines);
            index << title + u"\t["_s + QString::number(1000 + i) + u",0,0,G]"_s;
        }
        TextLines::write(folders.SongBookFolder + u"songV2.dta"_s, index);
        run(); // rebuilds the records once; the measured starts find them in place
    }
    static int run()
    {
        VersalumApp app(QStringLiteral(VERSALUM_SOURCE_DATA));
        app.start();
        QCoreApplication::processEvents();
        return app.songs.songCount();
    }
};

void BM_Startup_NormalRoad(benchmark::State& state)
{
    static StartupHome home;
    int songs = 0;
    for (auto _ : state)
        songs = StartupHome::run();
    state.counters["songs"] = songs;
}
BENCHMARK(BM_Startup_NormalRoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
