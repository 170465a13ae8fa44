// Every save path of the core on a disk that fails on demand: full, or a read-only folder. Whatever the
// program meant to write, the file it replaces keeps its old bytes and the operator is told which file
// and why. (lyrics.dta is left out: it is built anew from the song files, and a stale one is removed
// first on purpose, since its entries point at record numbers.)
#include "../songs/SongFixture.h"
#include "backup/Snapshots.h"
#include "base/FileFaults.h"
#include "base/modFileOps.h"
#include "console/InterfaceColors.h"
#include "console/InterfaceThemes.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// The library of three songs with every data file the saves below replace already on disk.
struct Env {
    SongLibraryFixture lib;
    QDate today {2026, 6, 1};
    FileFaults::Fault fault = FileFaults::Fault::None; // the row's fault, for saves that aim it at one file
    modCalendar calendar {lib.folders, *lib.settings, lib.messages, [this] { return today; }};
    modVerses verses {lib.folders, *lib.settings, lib.messages};

    Env()
    {
        lib.threeSongs();
        NoProgress none;
        lib.load();
        lib.book->BuildSongSearch(none);
        lib.book->SaveFavorite({u"Amazing Grace"_s});
        lib.book->UpdateUsage(u"Amazing Grace"_s, today);
        writeFile(data(u"calendar.dta"_s), "06/02/2026|Picnic\r\n06/03/2026|Choir\r\n");
        writeFile(data(u"recur.txt"_s), "Choir practice\r\n");
        writeFile(data(u"verses.vrs"_s), "John 3:16|For God so loved\r\n");
        lib.messages.shown.clear();
    }
    QString data(const QString& name) const { return lib.folders.ProgramDataFolder + name; }
};

struct SavePath {
    const char* name;
    std::function<QString(Env&)> file; // the file the save replaces or extends
    std::function<void(Env&)> save; // reports through the messages, or throws for the caller's report
};

const std::vector<SavePath>& savePaths()
{
    static const std::vector<SavePath> paths {
        {"song key (songV2.dta)", [](Env& e) { return e.lib.book->songIndexFile(); },
            [](Env& e) { QVERIFY(!e.lib.book->UpdateSongBook(1, 1, u"D"_s)); }},
        {"new index line (songV2.dta)", [](Env& e) { return e.lib.book->songIndexFile(); },
            [](Env& e) { QVERIFY(!e.lib.book->AppendSongBook(2, 4)); }},
        {"song record (songdatabase.dta)", [](Env& e) { return e.lib.book->songDataFile(); },
            [](Env& e) { QVERIFY(!e.lib.book->UpdateSongData(2)); }},
        {"book names (book.dta)", [](Env& e) { return e.lib.book->bookFile(); },
            [](Env& e) { QVERIFY(!e.lib.book->SaveAllBookdata(0)); }},
        {"favourites", [](Env& e) { return e.data(u"favorites.txt"_s); },
            [](Env& e) { QVERIFY(!e.lib.book->SaveFavorite({u"Holy Holy Holy"_s})); }},
        {"song usage", [](Env& e) { return e.lib.book->usageFile(2026); },
            [](Env& e) { QVERIFY(!e.lib.book->UpdateUsage(u"It Is Well"_s, e.today)); }},
        {"calendar event", [](Env& e) { return e.calendar.calendarPath(); },
            [](Env& e) { e.calendar.saveEvent(0, e.today.addDays(5), u"Fair"_s, false); }},
        {"calendar import", [](Env& e) { return e.calendar.calendarPath(); },
            [](Env& e) {
                const QString import = writeFile(e.lib.docs.path() + u"import.txt"_s, "06/09/2026|Imported\r\n");
                QVERIFY(!e.calendar.importEvents(import));
            }},
        {"predefined events (recur.txt)", [](Env& e) { return e.calendar.recurPath(); },
            [](Env& e) { e.calendar.saveRecurring(u"Bake sale"_s); }},
        {"rotation verse", [](Env& e) { return e.verses.themePath(); },
            [](Env& e) {
                e.verses.ReadVerse();
                e.verses.AddVerse(u"Ps 23:1"_s, u"The Lord is my shepherd"_s);
            }},
        {"interface theme", [](Env& e) { return e.data(u"Mine.pal"_s); },
            [](Env& e) { InterfaceThemes::SaveTheme(e.lib.folders.ProgramDataFolder, u"Mine"_s, InterfaceColors()); }},
        // The snapshot is taken and the song changed since before the disk fails; the restore writes the song
        // file first.
        {"restore (a song file)",
            [](Env& e) {
                Snapshots(e.lib.folders).take(SnapshotAction::SongDelete);
                return writeFile(e.lib.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. typed since\r\n");
            },
            [](Env& e) {
                Snapshots store(e.lib.folders);
                NoProgress none;
                const QList<SnapshotInfo> list = store.list();
                const auto taken = std::find_if(
                    list.begin(), list.end(), [](const SnapshotInfo& i) { return i.action == u"song-delete"_s; });
                QVERIFY(taken != list.end());
                const Snapshots::RestoreResult result = store.restore(taken->fileName, none);
                QVERIFY(!result.changed);
                QVERIFY(result.message.endsWith(u"Nothing was changed."_s));
                e.lib.messages.inform(result.message);
            }},
        // The disk fails at the second file the restore stages: the first one's staged copy goes again, and
        // both songs keep what was typed since.
        {"restore (fails after the first staged file)",
            [](Env& e) {
                Snapshots(e.lib.folders).take(SnapshotAction::SongDelete);
                writeFile(e.lib.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. typed since\r\n");
                return writeFile(e.lib.common() + u"it_is_well.txt"_s, "It Is Well\r\n1. typed since\r\n");
            },
            [](Env& e) {
                const QString first = e.lib.common() + u"amazing_grace.txt"_s;
                const QString failing = e.lib.common() + u"it_is_well.txt"_s;
                FileFaults::setWriteRule([failing, fault = e.fault](const QString& path) {
                    return path == failing ? fault : FileFaults::Fault::None;
                });
                Snapshots store(e.lib.folders);
                NoProgress none;
                const QList<SnapshotInfo> list = store.list();
                const auto taken = std::find_if(
                    list.begin(), list.end(), [](const SnapshotInfo& i) { return i.action == u"song-delete"_s; });
                QVERIFY(taken != list.end());
                const Snapshots::RestoreResult result = store.restore(taken->fileName, none);
                QVERIFY(!result.changed);
                QVERIFY(result.message.endsWith(u"Nothing was changed."_s));
                QCOMPARE(readFile(first), QByteArray("Amazing Grace\r\n1. typed since\r\n"));
                const QStringList left = QDir(e.lib.common()).entryList({u"*.restoring"_s}, QDir::Files | QDir::Hidden);
                QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_s)));
                e.lib.messages.inform(result.message);
            }},
    };
    return paths;
}

// A disk that takes only the first bytes of a file, then fails as a full one does: the system's own
// refusal (a file size limit), not the seam's, so what the writers do with a cut-short write shows.
struct CutShortWrites {
    rlimit old {};
    explicit CutShortWrites(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        const rlimit small {bytes, old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~CutShortWrites() { setrlimit(RLIMIT_FSIZE, &old); }
};

} // namespace

class tst_WriteFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileFaults::setWriteRule({}); }
    void oldFileIntactAndNamed_data();
    void oldFileIntactAndNamed();
    void realReadOnlyFolderIsNamed();
    void cutShortWriteKeepsTheOldFile();
    void fullDiskImportKeepsEverySource_data();
    void fullDiskImportKeepsEverySource();
};

void tst_WriteFaults::oldFileIntactAndNamed_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("fault");
    for (size_t i = 0; i < savePaths().size(); ++i) {
        QTest::addRow("%s, disk full", savePaths()[i].name) << int(i) << int(FileFaults::Fault::DiskFull);
        QTest::addRow("%s, read-only", savePaths()[i].name) << int(i) << int(FileFaults::Fault::ReadOnly);
    }
}

void tst_WriteFaults::oldFileIntactAndNamed()
{
    QFETCH(int, path);
    QFETCH(int, fault);
    const SavePath& save = savePaths()[size_t(path)];
    Env env;
    const QString file = save.file(env);
    const bool existed = QFile::exists(file);
    const QByteArray before = existed ? readFile(file) : QByteArray();

    // Every write fails, wherever it goes: a save that writes a second file must not half-succeed.
    env.fault = FileFaults::Fault(fault);
    FileFaults::setWriteRule([fault](const QString&) { return FileFaults::Fault(fault); });
    QString thrown;
    try {
        save.save(env);
    } catch (const VersalumError& e) {
        thrown = e.description();
    }
    FileFaults::setWriteRule({});

    QCOMPARE(QFile::exists(file), existed);
    QCOMPARE(readFile(file), before);
    const QString said = thrown.isEmpty() ? env.lib.messages.texts().join(u'\n') : thrown;
    QVERIFY2(said.contains(file), qPrintable(said));
    QVERIFY2(said.contains(FileFaults::reason(FileFaults::Fault(fault))), qPrintable(said));
}

// The real system's refusal, not the seam's: a file in the place of the folder makes every write fail,
// even for root, and the message still names the file.
void tst_WriteFaults::realReadOnlyFolderIsNamed()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"blocked"_s), "a file, not a folder");
    const QString path = dir.filePath(u"blocked/calendar.dta"_s);
    try {
        TextLines::write(path, {u"x"_s});
        QFAIL("written");
    } catch (const VersalumError& e) {
        QCOMPARE(e.number(), int(ErrorNumber::PathFileAccess));
        QCOMPARE(e.file(), path);
        QVERIFY2(e.reason().startsWith(u"It cannot be written: "_s), qPrintable(e.reason()));
    }
}

// A write the disk cuts short is a failure: the old file stays whole, no short copy takes its place.
void tst_WriteFaults::cutShortWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath(u"songdatabase.dta"_s), QByteArray(272, 'r'));
    const QString source = writeFile(dir.filePath(u"source.txt"_s), QByteArray(4000, 's'));
    QString thrown, reason;
    bool copied = true;
    {
        const CutShortWrites limit(1000);
        try {
            TextLines::writeBytes(file, QByteArray(3000, 'n'));
        } catch (const VersalumError& e) {
            thrown = e.description();
        }
        copied = modFileOps::replaceFile(source, dir.filePath(u"copy.txt"_s), &reason);
    }
    QVERIFY2(thrown.contains(file), qPrintable(thrown));
    QCOMPARE(readFile(file), QByteArray(272, 'r'));
    QVERIFY(!copied);
    QVERIFY(!QFile::exists(dir.filePath(u"copy.txt"_s)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
}

void tst_WriteFaults::fullDiskImportKeepsEverySource_data()
{
    QTest::addColumn<bool>("real");
    QTest::newRow("the song folder full (seam)") << false;
    QTest::newRow("writes cut short by the system") << true;
}

// The disk fills during an inbox import: whatever could not be imported is still there, byte for byte,
// in New/ or set aside in New/Failed/ — moved by a rename, never rewritten.
void tst_WriteFaults::fullDiskImportKeepsEverySource()
{
    QFETCH(bool, real);
    Env env;
    SongLibraryFixture& lib = env.lib;
    const QString inbox = lib.folders.newSongsFolder();
    QHash<QString, QByteArray> sources;
    for (int i = 1; i <= 4; ++i) {
        const QString name = u"gen_%1.txt"_s.arg(i, 4, 10, QChar(u'0'));
        const QByteArray bytes
            = "Full Disk Song " + QByteArray::number(i) + "\r\n1. " + QByteArray(600, 'a') + "\r\nsecond line\r\n";
        writeFile(inbox + name, bytes);
        sources.insert(name, bytes);
    }
    NoProgress none;
    if (real) {
        const CutShortWrites limit(300);
        lib.book->ImportSong(none);
    } else {
        const QString common = lib.common();
        FileFaults::setWriteRule([common](const QString& path) {
            return path.startsWith(common) ? FileFaults::Fault::DiskFull : FileFaults::Fault::None;
        });
        lib.book->ImportSong(none);
        FileFaults::setWriteRule({});
    }
    QCOMPARE(lib.book->lastImport().added, 0);
    QCOMPARE(int(lib.book->lastImport().failed.size()), 1);
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it) {
        const QString failed = inbox + u"Failed/"_s + it.key();
        const QString kept = QFile::exists(inbox + it.key()) ? inbox + it.key() : failed;
        QVERIFY2(QFile::exists(kept), qPrintable(it.key()));
        QCOMPARE(readFile(kept), it.value());
    }
}

QTEST_GUILESS_MAIN(tst_WriteFaults)
#include "tst_WriteFaults.moc"
