// Snapshots of the data files: retention, a byte-identical restore, damaged zips, the low-space skip, and the
// hooks that take them before the big changes.
#include "SnapshotFixture.h"
#include "backup/SnapshotService.h"
#include "backup/Snapshots.h"
#include "information/modCalendar.h"
#include "songs/SongManager.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

struct RecordingPort : SnapshotPort {
    std::vector<SnapshotAction> actions;
    std::function<void()> seen; // looks at the files at the moment of the call
    void before(SnapshotAction action) override
    {
        actions.push_back(action);
        if (seen)
            seen();
    }
};

// The first entry's compressed bytes with one byte changed: the zip's directory stays whole.
QByteArray withDamagedData(QByteArray zip)
{
    const int nameLength = uchar(zip[26]) | uchar(zip[27]) << 8;
    const int extraLength = uchar(zip[28]) | uchar(zip[29]) << 8;
    const qsizetype at = 30 + nameLength + extraLength + 2;
    zip[at] = char(zip[at] ^ 0x5a);
    return zip;
}

// A zip in the snapshot's form whose one file would land outside the data folders.
void writeEscapingZip(const QString& path)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const char text[] = "evil\r\n";
    zip_source_t* source = zip_source_buffer(archive, text, sizeof text - 1, 0);
    zip_file_add(archive, "Versalum/../../evil.txt", source, 0);
    const QByteArray comment = "Versalum snapshot\nparts=songs\nfiles=1\nsongs=1";
    zip_set_archive_comment(archive, comment.constData(), zip_uint16_t(comment.size()));
    zip_close(archive);
}

} // namespace

class tst_Snapshots : public QObject {
    Q_OBJECT
private slots:
    void retention_data();
    void retention();
    void writingPrunesOldSnapshots();
    void restoreRoundTrip();
    void unchangedStateIsNotSavedTwice();
    void nothingToKeep_data();
    void nothingToKeep();
    void damagedSnapshot_data();
    void damagedSnapshot();
    void lowSpace_data();
    void lowSpace();
    void restoreNeedsRoomForThePresentFiles();
    void songHooksComeBeforeTheChange();
    void calendarHooksComeBeforeTheChange();
};

void tst_Snapshots::retention_data()
{
    QTest::addColumn<QList<QDateTime>>("taken");
    QTest::addColumn<QList<int>>("dropped"); // indices into taken

    const auto today = [](int n, int minutesApart = 1) {
        QList<QDateTime> list;
        for (int i = 0; i < n; ++i)
            list << Now.addSecs(-3600 - 60 * minutesApart * (n - i)); // oldest first
        return list;
    };
    const auto daysAgo = [](int days, int hour) { return QDateTime(Now.date().addDays(-days), QTime(hour, 0)); };

    QTest::newRow("thirty on one day all stay") << today(30) << QList<int> {};
    QTest::newRow("the oldest of thirty-one goes") << today(31) << QList<int> {0};
    QTest::newRow("few old ones all stay")
        << QList<QDateTime> {daysAgo(100, 9), daysAgo(50, 9), daysAgo(0, 9)} << QList<int> {};
    QTest::newRow("the newest of each recent day stays beyond thirty")
        << today(30) + QList<QDateTime> {daysAgo(1, 9), daysAgo(1, 17), daysAgo(13, 8)} << QList<int> {30};
    QTest::newRow("a day two weeks back is too old")
        << today(30) + QList<QDateTime> {daysAgo(14, 9), daysAgo(40, 9)} << QList<int> {30, 31};
    QTest::newRow("order on disk does not matter") << QList<QDateTime> {daysAgo(20, 9)} + today(30) << QList<int> {0};
}

void tst_Snapshots::retention()
{
    QFETCH(QList<QDateTime>, taken);
    QFETCH(QList<int>, dropped);
    const std::vector<bool> keep = Snapshots::kept(std::vector<QDateTime>(taken.begin(), taken.end()), Now);
    QList<int> gone;
    for (size_t i = 0; i < keep.size(); ++i)
        if (!keep[i])
            gone << int(i);
    QCOMPARE(gone, dropped);
}

void tst_Snapshots::writingPrunesOldSnapshots()
{
    DataSet d;
    for (int day = 30; day < 70; ++day)
        writeFile(d.backups() + Now.addDays(-day).toString(u"yyyy-MM-dd_HH-mm-ss"_s) + u"_song-delete.zip"_s, "x");
    writeFile(d.backups() + u"my own copy.zip"_s, "mine");
    writeFile(d.backups() + u".2026-12-01_10-00-00_song-import.zip.part"_s, "cut off");
    Snapshots store(d.folders, {}, [] { return Now; });

    QCOMPARE(store.take(SnapshotAction::SongImport).outcome, Snapshots::Outcome::Written);
    const QStringList names = d.snapshotNames();
    QCOMPARE(names.size(), 31); // thirty dated ones and the operator's own file
    QVERIFY(names.contains(u"my own copy.zip"_s));
    QVERIFY(names.contains(u"2026-12-13_12-00-00_song-import.zip"_s));
    const auto dayBack
        = [](int days) { return Now.addDays(-days).toString(u"yyyy-MM-dd_HH-mm-ss"_s) + u"_song-delete.zip"_s; };
    QVERIFY(names.contains(dayBack(58))); // the 30th newest
    QVERIFY(!names.contains(dayBack(59)));
    QVERIFY(QDir(d.backups()).entryList({u".*.part"_s}, QDir::Files | QDir::Hidden).isEmpty());
}

void tst_Snapshots::restoreRoundTrip()
{
    DataSet d;
    const QHash<QString, QByteArray> before = d.files();
    const QDateTime songTime = QFileInfo(d.common() + u"cafe.txt"_s).lastModified();
    int tick = 0;
    Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    const Snapshots::Result taken = store.take(SnapshotAction::SongImport);
    QCOMPARE(taken.outcome, Snapshots::Outcome::Written);

    // What a bad import could do, and a calendar change that a song restore must leave alone.
    writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. broken\r\n");
    QFile::remove(d.common() + u"it_is_well.txt"_s);
    writeFile(d.common() + u"new_song.txt"_s, "New Song\r\n1. new\r\n");
    writeFile(d.songBook() + u"songV2.dta"_s, "Amazing Grace\t[0,0,0,-]\r\n");
    QFile::remove(d.data() + u"favorites.txt"_s);
    writeFile(d.data() + u"calendar.dta"_s, "01/01/2027|New year\r\n");
    const QHash<QString, QByteArray> changed = d.files();

    NoProgress none;
    const Snapshots::RestoreResult result = store.restore(taken.fileName, none);
    QVERIFY2(result.complete, qPrintable(result.message));
    QCOMPARE(int(result.parts), int(SnapshotPart::Songs));
    QHash<QString, QByteArray> expected = before;
    expected[d.data() + u"calendar.dta"_s] = changed[d.data() + u"calendar.dta"_s];
    QCOMPARE(d.files(), expected);
    // A zip keeps times to two seconds.
    QVERIFY(qAbs(QFileInfo(d.common() + u"cafe.txt"_s).lastModified().secsTo(songTime)) < 2);

    // The state before the restore was kept, and restoring it undoes the restore.
    const QList<SnapshotInfo> list = store.list();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.front().action, u"restore"_s);
    QCOMPARE(list.front().songs, 4);
    QCOMPARE(list.front().favourites, 0);
    QCOMPARE(list.back().songs, 4);
    QCOMPARE(list.back().favourites, 2);
    QVERIFY(result.message.contains(list.front().fileName));
    QVERIFY(store.restore(list.front().fileName, none).complete);
    QCOMPARE(d.files(), changed);
}

void tst_Snapshots::unchangedStateIsNotSavedTwice()
{
    DataSet d;
    int tick = 0;
    Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    QCOMPARE(store.take(SnapshotAction::SongRename).outcome, Snapshots::Outcome::Written);
    QCOMPARE(store.take(SnapshotAction::SongDelete).outcome, Snapshots::Outcome::Unchanged);
    // Another kind of data is its own history.
    QCOMPARE(store.take(SnapshotAction::CalendarImport).outcome, Snapshots::Outcome::Written);
    writeFile(d.common() + u"it_is_well.txt"_s, "It Is Well\r\n1. changed\r\n");
    QCOMPARE(store.take(SnapshotAction::SongDelete).outcome, Snapshots::Outcome::Written);
    // A fresh start reads the newest hash from the zips themselves.
    Snapshots again(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    QCOMPARE(again.take(SnapshotAction::SongImport).outcome, Snapshots::Outcome::Unchanged);
    QCOMPARE(d.snapshotNames().size(), 3);
}

void tst_Snapshots::nothingToKeep_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("removed"); // a file pattern of a data folder
    // Restoring an index without its songs would empty the song folder.
    QTest::newRow("an index without one song file") << int(SnapshotAction::SongImport) << u"songs/*.txt"_s;
    QTest::newRow("no calendar yet") << int(SnapshotAction::PeriodicEvents) << u"data/calendar.dta"_s;
}

void tst_Snapshots::nothingToKeep()
{
    QFETCH(int, action);
    QFETCH(QString, removed);
    DataSet d;
    const QString folder = removed.startsWith(u"songs/"_s) ? d.common() : d.data();
    QDir dir(folder);
    for (const QString& name : dir.entryList({removed.mid(removed.indexOf(u'/') + 1)}, QDir::Files))
        QVERIFY(dir.remove(name));
    Snapshots store(d.folders, {}, [] { return Now; });
    QCOMPARE(store.take(SnapshotAction(action)).outcome, Snapshots::Outcome::Nothing);
    QVERIFY(d.snapshotNames().isEmpty());
}

void tst_Snapshots::damagedSnapshot_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("listedDamaged"); // the list can tell without inflating every file
    QTest::addColumn<QString>("problem");
    QTest::newRow("not a zip") << u"garbage"_s << true << u"not a zip archive"_s;
    QTest::newRow("cut short") << u"truncated"_s << true << u"not a zip archive"_s;
    QTest::newRow("a file's bytes changed") << u"flipped"_s << false << u"is damaged"_s;
    QTest::newRow("a zip of something else") << u"foreign"_s << true << u"not a snapshot of this program"_s;
    QTest::newRow("a file outside the data folders") << u"escaping"_s << false << u"does not belong"_s;
}

void tst_Snapshots::damagedSnapshot()
{
    QFETCH(QString, damage);
    QFETCH(bool, listedDamaged);
    QFETCH(QString, problem);
    DataSet d;
    Snapshots store(d.folders, {}, [] { return Now; });
    const QString name = store.take(SnapshotAction::SongImport).fileName;
    const QString path = d.backups() + name;
    const QByteArray good = readFile(path);
    if (damage == u"garbage"_s)
        writeFile(path, "this is no zip at all");
    else if (damage == u"truncated"_s)
        writeFile(path, good.left(good.size() / 2));
    else if (damage == u"flipped"_s)
        writeFile(path, withDamagedData(good));
    else if (damage == u"escaping"_s)
        writeEscapingZip(path);
    else {
        QFile::remove(path);
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &error);
        zip_file_add(archive, "readme.txt", zip_source_buffer(archive, "hi", 2, 0), 0);
        zip_close(archive);
    }
    writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. changed since\r\n");
    const QHash<QString, QByteArray> present = d.files();

    const QList<SnapshotInfo> list = store.list();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.front().damaged, listedDamaged);
    if (listedDamaged)
        QVERIFY2(list.front().problem.contains(problem), qPrintable(list.front().problem));

    NoProgress none;
    const Snapshots::RestoreResult result = store.restore(name, none);
    QVERIFY(result.damaged);
    QVERIFY(!result.changed);
    QVERIFY2(result.message.startsWith(u"The snapshot \""_s + name + u"\" is damaged and cannot be restored"_s),
        qPrintable(result.message));
    QVERIFY2(result.problem.contains(problem), qPrintable(result.problem));
    QVERIFY(result.message.endsWith(u"Nothing was changed."_s));
    QCOMPARE(d.files(), present);
    QCOMPARE(d.snapshotNames(), QStringList {name}); // nothing to undo, so no new snapshot either
    QVERIFY(!QFileInfo::exists(d.folders.ProgramDataFolder + u"../../evil.txt"_s));
}

void tst_Snapshots::lowSpace_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("taken");
    constexpr qint64 enough = Snapshots::KeepFreeBytes + 1024 * 1024;
    QTest::newRow("plenty") << qint64(50) * 1024 * 1024 * 1024 << true;
    QTest::newRow("just enough to leave the reserve") << enough << true;
    QTest::newRow("the snapshot would eat into the reserve") << Snapshots::KeepFreeBytes + 100 << false;
    QTest::newRow("nearly full") << qint64(4096) << false;
    QTest::newRow("unknown") << qint64(-1) << true;
}

void tst_Snapshots::lowSpace()
{
    QFETCH(qint64, free);
    QFETCH(bool, taken);
    DataSet d;
    QString askedFor;
    Snapshots store(
        d.folders,
        [&](const QString& folder) {
            askedFor = folder;
            return free;
        },
        [] { return Now; });
    SnapshotService service(store, d.messages);
    service.before(SnapshotAction::SongImport);
    service.waitForWrites();
    QCOMPARE(d.snapshotNames().size(), taken ? 1 : 0);
    QVERIFY(askedFor.startsWith(d.folders.ProgramDataFolder));
    if (taken) {
        QVERIFY(d.messages.shown.empty());
    } else {
        QCOMPARE(d.messages.shown.size(), size_t(1));
        QCOMPARE(d.messages.shown[0].icon, UserMessages::Icon::Exclamation);
        QVERIFY(d.messages.shown[0].text.startsWith(
            u"There is not enough free disk space for a snapshot before importing songs"_s));
        QVERIFY(d.messages.shown[0].text.contains(u"The change goes on without a snapshot."_s));
    }
}

void tst_Snapshots::restoreNeedsRoomForThePresentFiles()
{
    DataSet d;
    qint64 free = qint64(50) * 1024 * 1024 * 1024;
    int tick = 0;
    Snapshots store(
        d.folders, [&free](const QString&) { return free; }, [&tick] { return Now.addSecs(tick++); });
    const QString name = store.take(SnapshotAction::SongDelete).fileName;
    writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. typed since\r\n");
    const QHash<QString, QByteArray> present = d.files();
    free = 1024;
    NoProgress none;
    const Snapshots::RestoreResult result = store.restore(name, none);
    QVERIFY(!result.changed);
    QVERIFY2(result.message.startsWith(
                 u"The present files could not be kept in a snapshot first, so nothing was restored."_s),
        qPrintable(result.message));
    QVERIFY(!result.message.contains(u"goes on"_s));
    QCOMPARE(d.files(), present);
}

void tst_Snapshots::songHooksComeBeforeTheChange()
{
    DataSet d;
    QCOMPARE(d.load(), modSongBook::LoadResult::Loaded);
    d.book->ImportSong(); // the unindexed song the load sent to the inbox
    RecordingPort port;
    d.book->snapshots = &port;
    QStringList indexAtCall;
    port.seen = [&] { indexAtCall = d.indexLines(); };
    const QStringList index = d.indexLines();

    // One song is no big change; two are.
    writeFile(d.folders.newSongsFolder() + u"one.txt"_s,
        "One Song\r\n1. The one verse\r\nof this song\r\n\r\nChorus: Praise\r\n");
    d.book->ImportSong();
    QCOMPARE(port.actions.size(), size_t(0));
    const QStringList afterOne = d.indexLines();
    writeFile(d.folders.newSongsFolder() + u"two.txt"_s,
        "Two Song\r\n1. The two verse\r\nof this song\r\n\r\nChorus: Praise\r\n");
    writeFile(d.folders.newSongsFolder() + u"three.txt"_s,
        "Three Song\r\n1. The three verse\r\nof this song\r\n\r\nChorus: Praise\r\n");
    d.book->ImportSong();
    QCOMPARE(port.actions, std::vector<SnapshotAction> {SnapshotAction::SongImport});
    QCOMPARE(indexAtCall, afterOne);
    QVERIFY(afterOne != index);

    // The rebuild at the next load, then the song manager's delete.
    NoProgress none;
    d.book->RebuildDatabase = true;
    QCOMPARE(d.book->ReadSongLibrary(none), modSongBook::LoadResult::Loaded);
    QCOMPARE(port.actions.back(), SnapshotAction::LibraryRebuild);
    const QStringList beforeDelete = d.indexLines();
    SongManager manager(*d.book, d.folders, d.messages);
    QVERIFY(manager.DeleteSong(1, d.book->SongRecords[1].title()));
    QCOMPARE(port.actions.back(), SnapshotAction::SongDelete);
    QCOMPARE(indexAtCall, beforeDelete);
}

void tst_Snapshots::calendarHooksComeBeforeTheChange()
{
    DataSet d;
    modCalendar calendar(d.folders, *d.settings, d.messages, [] { return Now.date(); });
    RecordingPort port;
    calendar.snapshots = &port;
    QByteArray atCall;
    port.seen = [&] { atCall = readFile(calendar.calendarPath()); };
    const QByteArray before = readFile(calendar.calendarPath());

    d.messages.answers = {UserMessages::No}; // keep the import file
    QVERIFY(calendar.importEvents(writeFile(d.data() + u"import.txt"_s, "12/24/2026|Candles\r\n")));
    QCOMPARE(port.actions, std::vector<SnapshotAction> {SnapshotAction::CalendarImport});
    QCOMPARE(atCall, before);
    const QByteArray imported = readFile(calendar.calendarPath());
    QVERIFY(imported != before);
    calendar.appendPeriodicEvents({u"12/27/2026|Choir"_s});
    QCOMPARE(port.actions.back(), SnapshotAction::PeriodicEvents);
    QCOMPARE(atCall, imported);
}

QTEST_GUILESS_MAIN(tst_Snapshots)
#include "tst_Snapshots.moc"
