// Snapshots of the data files: retention, a byte-identical restore, damaged zips, the low-space skip, and the
// hooks that take them before the big changes.
#include "SnapshotFixture.h"
#include "backup/SnapshotService.h"
#include "backup/Snapshots.h"
#include "base/FileFaults.h"
#include "information/modCalendar.h"
#include "songs/SongManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// Records each call to before() in order, so a test can compare the actions and details with what
// it expects. The optional seen callback runs inside the call, which lets a test read the files at
// the moment a snapshot would be taken, before the change goes on.
struct RecordingPort : SnapshotPort {
    // Kept in step with details: entry i of both comes from the same call.
    std::vector<SnapshotAction> actions;
    QStringList details;
    std::function<void()> seen; // looks at the files at the moment of the call
    // Both lists are appended before seen runs, so seen already finds this call recorded.
    void before(SnapshotAction action, const QString& detail) override
    {
        actions.push_back(action);
        details << detail;
        if (seen)
            seen();
    }
};

// The first entry's compressed bytes with one byte changed: the zip's directory stays whole.
QByteArray withDamagedData(QByteArray zip)
{
    // Reads the first local file header of the ZIP format, which this code takes to start at
    // offset zero: the name length is the little-endian 16-bit field at offset 26 and the
    // extra-field length the one at 28. The fixed header is 30 bytes long.
    const int nameLength = uchar(zip[26]) | uchar(zip[27]) << 8;
    const int extraLength = uchar(zip[28]) | uchar(zip[29]) << 8;
    // The entry's data starts right after the header, name and extra field, and the flipped byte
    // is two bytes into it. With a 24-byte name and no extra field that is 30 + 24 + 0 + 2 = 56.
    // The central directory at the end is not touched, so the archive still opens and only
    // inflating that entry finds the damage.
    const qsizetype at = 30 + nameLength + extraLength + 2;
    // XOR with a nonzero constant always changes the byte.
    zip[at] = char(zip[at] ^ 0x5a);
    return zip;
}

// A zip in the snapshot's form whose one file is not a data file of its folder.
void writeZipWithEntry(const QString& path, const QByteArray& entry)
{
    int error = 0;
    // ZIP_TRUNCATE drops the real snapshot at this path, so the archive holds only the one entry
    // written here.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // Static, so the buffer outlives the zip source, which libzip reads only when the archive is
    // closed. A last argument of 0 tells libzip not to free it. The length leaves out the
    // terminating null.
    static const char text[] = "evil\r\n";
    zip_source_t* source = zip_source_buffer(archive, text, sizeof text - 1, 0);
    zip_file_add(archive, entry.constData(), source, 0);
    // A comment header in the form the snapshots carry, so the archive passes as a snapshot and
    // only its entry name can make it fail.
    const QByteArray comment = "Versalum snapshot\nparts=songs\nfiles=1\nsongs=1";
    zip_set_archive_comment(archive, comment.constData(), zip_uint16_t(comment.size()));
    // The archive is written to disk only at close, and its result is not checked here.
    zip_close(archive);
}

// Stands for the power cut: thrown by the write seam, caught by nothing in the program.
struct PowerCut { };

// Every file a restore may write or remove, and the hidden ones it stages: path -> bytes.
QHash<QString, QByteArray> withHidden(const DataSet& d)
{
    // Unlike DataSet::files(), this also lists dot-prefixed hidden files, such as the staged
    // ".name.restoring" copies. Any leftover staged file therefore makes the map differ from the
    // expected one.
    QHash<QString, QByteArray> all;
    for (const QString& folder : {d.common(), d.songBook(), d.data()})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            all.insert(folder + name, readFile(folder + name));
    return all;
}

} // namespace

// Tests of the Snapshots store (retention, take, list, restore and recovery after a cut-off
// restore), of SnapshotService, and of the song and calendar hooks that call a SnapshotPort.
class tst_Snapshots : public QObject {
    Q_OBJECT
private slots:
    // By QTest convention each slot ending in _data supplies the rows its namesake is run with.
    void retention_data();
    void retention();
    void writingPrunesOldSnapshots();
    void restoreRoundTrip();
    void chordsGoWithTheirSongs();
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
    void eachKindKeepsItsNewest();
    void detailIsKeptAndListed();
    void restoreCutOffAtEveryWrite();
    void cutOffRestoreWithDamagedStagedFile();
    void journalNamingOtherFilesIsIgnored();
};

// Each row gives the times of existing snapshots and the indices, into that list, that
// Snapshots::kept is expected to drop.
void tst_Snapshots::retention_data()
{
    QTest::addColumn<QList<QDateTime>>("taken");
    QTest::addColumn<QList<int>>("dropped"); // indices into taken

    // Gives n times one minutesApart apart, the newest an hour plus one step before Now. today(3)
    // gives Now less 63, 62 and 61 minutes, that is 10:57, 10:58 and 10:59.
    const auto today = [](int n, int minutesApart = 1) {
        QList<QDateTime> list;
        for (int i = 0; i < n; ++i)
            list << Now.addSecs(-3600 - 60 * minutesApart * (n - i)); // oldest first
        return list;
    };
    // Whole hours on a date some days before Now's date; daysAgo(0, 9) is nine o'clock on the same
    // day, three hours before Now.
    const auto daysAgo = [](int days, int hour) { return QDateTime(Now.date().addDays(-days), QTime(hour, 0)); };

    // Thirty on a single day are under the count, so none is dropped.
    QTest::newRow("thirty on one day all stay") << today(30) << QList<int> {};
    QTest::newRow("the oldest of thirty-one goes") << today(31) << QList<int> {0};
    // Three snapshots up to a hundred days old all stay: with so few, age alone drops none.
    QTest::newRow("few old ones all stay")
        << QList<QDateTime> {daysAgo(100, 9), daysAgo(50, 9), daysAgo(0, 9)} << QList<int> {};
    // Indices 30 to 32 are yesterday at 09:00 and 17:00 and thirteen days back. Only the 09:00 one
    // goes, being older than another on its own day.
    QTest::newRow("the newest of each recent day stays beyond thirty")
        << today(30) + QList<QDateTime> {daysAgo(1, 9), daysAgo(1, 17), daysAgo(13, 8)} << QList<int> {30};
    // Beyond the thirty, fourteen and forty days back are both dropped, at indices 30 and 31.
    QTest::newRow("a day two weeks back is too old")
        << today(30) + QList<QDateTime> {daysAgo(14, 9), daysAgo(40, 9)} << QList<int> {30, 31};
    // The old one is listed first, so the result is indexed by input position, not by time.
    QTest::newRow("order on disk does not matter") << QList<QDateTime> {daysAgo(20, 9)} + today(30) << QList<int> {0};
}

void tst_Snapshots::retention()
{
    QFETCH(QList<QDateTime>, taken);
    QFETCH(QList<int>, dropped);
    // One flag per input time, in input order; the QList is copied into the std::vector that kept
    // takes.
    const std::vector<bool> keep = Snapshots::kept(std::vector<QDateTime>(taken.begin(), taken.end()), Now);
    QList<int> gone;
    // Collects the positions whose flag is false, in rising order, to compare with the row.
    for (size_t i = 0; i < keep.size(); ++i)
        if (!keep[i])
            gone << int(i);
    QCOMPARE(gone, dropped);
}

// Forty dated zips from 30 to 69 days back, plus the new one, exceed the count. The newest thirty
// dated names are kept: the new one and days 30 to 58. A name not in the dated form and a leftover
// .part file are also present.
void tst_Snapshots::writingPrunesOldSnapshots()
{
    DataSet d;
    // The contents are only "x": this case relies on the names alone.
    for (int day = 30; day < 70; ++day)
        writeFile(d.backups() + Now.addDays(-day).toString(u"yyyy-MM-dd_HH-mm-ss"_s) + u"_song-delete.zip"_s, "x");
    writeFile(d.backups() + u"my own copy.zip"_s, "mine");
    writeFile(d.backups() + u".2026-12-01_10-00-00_song-import.zip.part"_s, "cut off");
    // The fixed clock gives the new zip a name made from Now; the empty second argument supplies
    // no free-space check.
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
    // The hidden, half-written .part file from an earlier take is gone after this take.
    QVERIFY(QDir(d.backups()).entryList({u".*.part"_s}, QDir::Files | QDir::Hidden).isEmpty());
}

void tst_Snapshots::restoreRoundTrip()
{
    DataSet d;
    const QHash<QString, QByteArray> before = d.files();
    const QDateTime songTime = QFileInfo(d.common() + u"cafe.txt"_s).lastModified();
    int tick = 0;
    // The clock moves one second per call, so each snapshot gets its own timestamp.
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
    // NoProgress takes the restore's progress reports and shows nothing.
    const Snapshots::RestoreResult result = store.restore(taken.fileName, none);
    QVERIFY2(result.complete, qPrintable(result.message));
    // A SongImport snapshot holds only the songs part, so only that part is restored.
    QCOMPARE(int(result.parts), int(SnapshotPart::Songs));
    // Everything goes back to its state at the take, including favorites.txt in the data folder,
    // except calendar.dta, which belongs to another part and keeps its change.
    QHash<QString, QByteArray> expected = before;
    expected[d.data() + u"calendar.dta"_s] = changed[d.data() + u"calendar.dta"_s];
    QCOMPARE(d.files(), expected);
    // A zip keeps times to two seconds.
    QVERIFY(qAbs(QFileInfo(d.common() + u"cafe.txt"_s).lastModified().secsTo(songTime)) < 2);

    // The state before the restore was kept, and restoring it undoes the restore.
    const QList<SnapshotInfo> list = store.list();
    // The restore took its own snapshot of the present files first; the list shows it first, as
    // the newer one.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.front().action, u"restore"_s);
    // Both states count four .txt songs, because one song was removed and one added. Favourites
    // are zero after favorites.txt was removed and two when its two lines were present.
    QCOMPARE(list.front().songs, 4);
    QCOMPARE(list.front().favourites, 0);
    QCOMPARE(list.back().songs, 4);
    QCOMPARE(list.back().favourites, 2);
    // The message names the snapshot of the present files, so the user can undo the restore.
    QVERIFY(result.message.contains(list.front().fileName));
    // Restoring that snapshot brings back every changed file. The calendar was never touched, so
    // the whole set equals changed.
    QVERIFY(store.restore(list.front().fileName, none).complete);
    QCOMPARE(d.files(), changed);
}

// A song's chords file is part of the songs' snapshot; one from before chords were kept leaves them alone for the
// songs it brings back.
void tst_Snapshots::chordsGoWithTheirSongs()
{
    DataSet d;
    int tick = 0;
    Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    NoProgress none;
    const Snapshots::Result older = store.take(SnapshotAction::SongImport);
    QCOMPARE(older.outcome, Snapshots::Outcome::Written);

    const QByteArray sheet = "{key: G}\n{start_of_verse: V1}\n[G]Amazing grace\n{end_of_verse}\n";
    writeFile(d.common() + u"amazing_grace.chords"_s, sheet);
    // Taken after the chords file exists, so this snapshot holds it next to its song.
    const Snapshots::Result withChords = store.take(SnapshotAction::SongDelete);
    QCOMPARE(withChords.outcome, Snapshots::Outcome::Written);
    // The list counts .txt songs only; the .chords file does not raise the count.
    QCOMPARE(store.list().front().songs, 4); // a chords file is no song

    // A delete takes song and chords; the restore brings back both.
    QFile::remove(d.common() + u"amazing_grace.txt"_s);
    QFile::remove(d.common() + u"amazing_grace.chords"_s);
    writeFile(d.common() + u"new_song.txt"_s, "New Song\r\n1. new\r\n");
    writeFile(d.common() + u"new_song.chords"_s, "[C]new\n");
    // Brings back amazing_grace.txt with its chords and removes new_song.txt together with its
    // chords.
    QVERIFY(store.restore(withChords.fileName, none).complete);
    QCOMPARE(readFile(d.common() + u"amazing_grace.chords"_s), sheet);
    QVERIFY(!QFile::exists(d.common() + u"new_song.chords"_s));

    writeFile(d.common() + u"new_song.txt"_s, "New Song\r\n1. new\r\n");
    writeFile(d.common() + u"new_song.chords"_s, "[C]new\n");
    // The older snapshot has no chords files. It removes new_song and its chords, yet leaves the
    // chords of the amazing_grace song it brings back as they are.
    QVERIFY(store.restore(older.fileName, none).complete);
    QCOMPARE(readFile(d.common() + u"amazing_grace.chords"_s), sheet);
    QVERIFY(!QFile::exists(d.common() + u"new_song.txt"_s));
    QVERIFY(!QFile::exists(d.common() + u"new_song.chords"_s));
}

void tst_Snapshots::unchangedStateIsNotSavedTwice()
{
    DataSet d;
    int tick = 0;
    Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    // Rename and delete are both song snapshots. The second finds the same song data as the newest
    // song zip and writes nothing.
    QCOMPARE(store.take(SnapshotAction::SongRename).outcome, Snapshots::Outcome::Written);
    QCOMPARE(store.take(SnapshotAction::SongDelete).outcome, Snapshots::Outcome::Unchanged);
    // Another kind of data is its own history.
    QCOMPARE(store.take(SnapshotAction::CalendarImport).outcome, Snapshots::Outcome::Written);
    writeFile(d.common() + u"it_is_well.txt"_s, "It Is Well\r\n1. changed\r\n");
    // One changed song file is enough for a new song snapshot.
    QCOMPARE(store.take(SnapshotAction::SongDelete).outcome, Snapshots::Outcome::Written);
    // A fresh start reads the newest hash from the zips themselves.
    Snapshots again(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    // The new instance has no memory of earlier takes, yet it still finds the song data unchanged.
    QCOMPARE(again.take(SnapshotAction::SongImport).outcome, Snapshots::Outcome::Unchanged);
    // Three zips: rename, calendar import and the delete after the change.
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
    // "songs/" maps to the common song folder; anything else maps to the data folder.
    const QString folder = removed.startsWith(u"songs/"_s) ? d.common() : d.data();
    QDir dir(folder);
    for (const QString& name : dir.entryList({removed.mid(removed.indexOf(u'/') + 1)}, QDir::Files))
        QVERIFY(dir.remove(name));
    Snapshots store(d.folders, {}, [] { return Now; });
    // With nothing of that kind to keep, no zip is written at all.
    QCOMPARE(store.take(SnapshotAction(action)).outcome, Snapshots::Outcome::Nothing);
    QVERIFY(d.snapshotNames().isEmpty());
}

void tst_Snapshots::damagedSnapshot_data()
{
    // Either a keyword for damage done to the real zip, or, when it contains a slash, the one
    // entry name of a forged archive.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("listedDamaged"); // the list can tell without inflating every file
    QTest::addColumn<QString>("problem");
    QTest::newRow("not a zip") << u"garbage"_s << true << u"not a zip archive"_s;
    QTest::newRow("cut short") << u"truncated"_s << true << u"not a zip archive"_s;
    // The list does not inflate entries, so a changed data byte shows up only at restore.
    QTest::newRow("a file's bytes changed") << u"flipped"_s << false << u"is damaged"_s;
    QTest::newRow("a zip of something else") << u"foreign"_s << true << u"not a snapshot of this program"_s;
    // The names are checked when listing: such a snapshot is never offered.
    QTest::newRow("a file outside the data folders")
        << u"Versalum/../../evil.txt"_s << true << u"would be written outside the data folders"_s;
    QTest::newRow("an absolute path") << u"/tmp/evil.txt"_s << true << u"absolute path"_s;
    QTest::newRow("a file no snapshot keeps") << u"Versalum/keys.txt"_s << true << u"does not belong"_s;
}

void tst_Snapshots::damagedSnapshot()
{
    QFETCH(QString, damage);
    QFETCH(bool, listedDamaged);
    QFETCH(QString, problem);
    DataSet d;
    Snapshots store(d.folders, {}, [] { return Now; });
    // A real zip first, so that each kind of damage starts from a valid snapshot.
    const QString name = store.take(SnapshotAction::SongImport).fileName;
    const QString path = d.backups() + name;
    const QByteArray good = readFile(path);
    if (damage == u"garbage"_s)
        writeFile(path, "this is no zip at all");
    else if (damage == u"truncated"_s)
        writeFile(path, good.left(good.size() / 2));
    else if (damage == u"flipped"_s)
        writeFile(path, withDamagedData(good));
    else if (damage.contains(u'/'))
        writeZipWithEntry(path, damage.toUtf8());
    else if (damage == u"foreign"_s) {
        // Removed first, because ZIP_CREATE without ZIP_TRUNCATE would open the existing snapshot
        // and add to it. Without the archive comment, this zip is no snapshot of this program.
        QFile::remove(path);
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &error);
        zip_file_add(archive, "readme.txt", zip_source_buffer(archive, "hi", 2, 0), 0);
        zip_close(archive);
    }
    // Changed after the take, so a restore that wrote anything would show in the comparison below.
    writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. changed since\r\n");
    const QHash<QString, QByteArray> present = d.files();

    const QList<SnapshotInfo> list = store.list();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.front().damaged, listedDamaged);
    // The problem text is checked in the list only where the list can tell; the flipped row is
    // checked by restore alone.
    if (listedDamaged)
        QVERIFY2(list.front().problem.contains(problem), qPrintable(list.front().problem));

    NoProgress none;
    const Snapshots::RestoreResult result = store.restore(name, none);
    // The restore is refused as damaged, with nothing changed and the problem named. The present
    // files stay byte for byte.
    QVERIFY(result.damaged);
    QVERIFY(!result.changed);
    QVERIFY2(result.message.startsWith(u"The snapshot \""_s + name + u"\" is damaged and cannot be restored"_s),
        qPrintable(result.message));
    QVERIFY2(result.problem.contains(problem), qPrintable(result.problem));
    QVERIFY(result.message.endsWith(u"Nothing was changed."_s));
    QCOMPARE(d.files(), present);
    QCOMPARE(d.snapshotNames(), QStringList {name}); // nothing to undo, so no new snapshot either
    // Where the traversal entry would land if its name were followed.
    QVERIFY(!QFileInfo::exists(d.folders.ProgramDataFolder + u"../../evil.txt"_s));
}

void tst_Snapshots::lowSpace_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("taken");
    // One MiB above the reserve is room for the fixture's small snapshot, so it is taken.
    constexpr qint64 enough = Snapshots::KeepFreeBytes + 1024 * 1024;
    QTest::newRow("plenty") << qint64(50) * 1024 * 1024 * 1024 << true;
    QTest::newRow("just enough to leave the reserve") << enough << true;
    // A hundred bytes above the reserve is less than the zip needs, so the take is skipped.
    QTest::newRow("the snapshot would eat into the reserve") << Snapshots::KeepFreeBytes + 100 << false;
    QTest::newRow("nearly full") << qint64(4096) << false;
    // A free-space answer of -1 does not stop the take.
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
    // Goes through the service, so a skipped snapshot ends in a message to the user, not in a
    // Result.
    service.before(SnapshotAction::SongImport, {});
    // Waits for the service's pending writes before counting zips.
    service.waitForWrites();
    QCOMPARE(d.snapshotNames().size(), taken ? 1 : 0);
    QVERIFY(askedFor.startsWith(d.folders.ProgramDataFolder));
    if (taken) {
        QVERIFY(d.messages.shown.empty());
    } else {
        // Exactly one warning with the exclamation icon, saying the change goes on without a
        // snapshot.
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
    // Plenty of space for the first take; the variable is lowered later through the captured
    // reference.
    qint64 free = qint64(50) * 1024 * 1024 * 1024;
    int tick = 0;
    Snapshots store(
        d.folders, [&free](const QString&) { return free; }, [&tick] { return Now.addSecs(tick++); });
    const QString name = store.take(SnapshotAction::SongDelete).fileName;
    writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. typed since\r\n");
    const QHash<QString, QByteArray> present = d.files();
    // Too little room for the snapshot a restore takes of the present files first.
    free = 1024;
    NoProgress none;
    const Snapshots::RestoreResult result = store.restore(name, none);
    // The restore needs that snapshot. Without it nothing is restored, and unlike a change, the
    // restore does not go on.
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
    d.book->setSnapshots(&port);
    QStringList indexAtCall;
    // Captures the index lines at the moment of each port call, to show the call came before the
    // index changed.
    port.seen = [&] { indexAtCall = d.indexLines(); };
    const QStringList index = d.indexLines();

    // One song is no big change; two are.
    writeFile(d.folders.newSongsFolder() + u"one.txt"_s,
        "One Song\r\n1. The one verse\r\nof this song\r\n\r\nChorus: Praise\r\n");
    // A single imported song calls no snapshot.
    d.book->ImportSong();
    QCOMPARE(port.actions.size(), size_t(0));
    const QStringList afterOne = d.indexLines();
    writeFile(d.folders.newSongsFolder() + u"two.txt"_s,
        "Two Song\r\n1. The two verse\r\nof this song\r\n\r\nChorus: Praise\r\n");
    writeFile(d.folders.newSongsFolder() + u"three.txt"_s,
        "Three Song\r\n1. The three verse\r\nof this song\r\n\r\nChorus: Praise\r\n");
    // Two songs in one import make one SongImport call with the detail "2 songs".
    d.book->ImportSong();
    QCOMPARE(port.actions, std::vector<SnapshotAction> {SnapshotAction::SongImport});
    QCOMPARE(port.details, QStringList {u"2 songs"_s});
    // The index at the call is the one from before the two-song import.
    QCOMPARE(indexAtCall, afterOne);
    QVERIFY(afterOne != index);

    // A library changed behind the program's back is rebuilt at the next load, after a snapshot.
    NoProgress none;
    // An edit made outside the program, so the next load rebuilds the library and calls the port
    // with LibraryRebuild.
    writeFile(d.common() + u"it_is_well.txt"_s, "It Is Well\r\n1. Edited in another program\r\n");
    QCOMPARE(d.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(port.actions.back(), SnapshotAction::LibraryRebuild);

    // The song manager's rename and delete name their song; closing the manager reloads the library it
    // changed itself, which takes no further snapshot.
    SongManager manager(*d.book, d.folders, d.messages);
    const QString title = d.book->record(1).title();
    const QStringList beforeDelete = d.indexLines();
    // The delete's detail is the trimmed title in double quotes, and the port sees the index from
    // before the delete.
    QVERIFY(manager.DeleteSong(1, title));
    QCOMPARE(port.actions.back(), SnapshotAction::SongDelete);
    QCOMPARE(port.details.back(), u'"' + title.trimmed() + u'"');
    QCOMPARE(indexAtCall, beforeDelete);
    const size_t taken = port.actions.size();
    // The reload of changes the manager made itself reports a change but adds no further port
    // call.
    QVERIFY(manager.ReloadIfChanged(none));
    QCOMPARE(port.actions.size(), taken);
}

void tst_Snapshots::calendarHooksComeBeforeTheChange()
{
    DataSet d;
    // The calendar's clock gives Now's date.
    modCalendar calendar(d.folders, *d.settings, d.messages, [] { return Now.date(); });
    RecordingPort port;
    calendar.snapshots = &port;
    QByteArray atCall;
    // Reads the calendar file at the moment of each port call.
    port.seen = [&] { atCall = readFile(calendar.calendarPath()); };
    const QByteArray before = readFile(calendar.calendarPath());

    d.messages.answers = {UserMessages::No}; // keep the import file
    // writeFile returns the path it wrote, which is passed straight to the import.
    QVERIFY(calendar.importEvents(writeFile(d.data() + u"import.txt"_s, "12/24/2026|Candles\r\n")));
    QCOMPARE(port.actions, std::vector<SnapshotAction> {SnapshotAction::CalendarImport});
    // The port was called while the calendar file still held its earlier contents.
    QCOMPARE(atCall, before);
    const QByteArray imported = readFile(calendar.calendarPath());
    QVERIFY(imported != before);
    // The periodic append is hooked too, and at that call the file still holds the imported state.
    calendar.appendPeriodicEvents({u"12/27/2026|Choir"_s});
    QCOMPARE(port.actions.back(), SnapshotAction::PeriodicEvents);
    QCOMPARE(atCall, imported);
}

void tst_Snapshots::eachKindKeepsItsNewest()
{
    DataSet d;
    int tick = 0;
    Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    // The first zip, and the only song one.
    const QString songs = store.take(SnapshotAction::SongDelete).fileName;
    for (int i = 0; i < Snapshots::KeepLatest; ++i) {
        // A different calendar each time, so no calendar take is found unchanged.
        writeFile(d.data() + u"calendar.dta"_s, u"12/%1/2026|Event\r\n"_s.arg(i + 1).toLatin1());
        QCOMPARE(store.take(SnapshotAction::CalendarImport).outcome, Snapshots::Outcome::Written);
    }
    QStringList names = d.snapshotNames();
    // The song snapshot stays although it is the oldest: the count is KeepLatest calendar ones
    // plus one song zip.
    QCOMPARE(names.size(), Snapshots::KeepLatest + 1);
    QVERIFY(names.contains(songs));
    // The oldest calendar one went instead.
    QVERIFY(!names.contains(Now.addSecs(1).toString(u"yyyy-MM-dd_HH-mm-ss"_s) + u"_calendar-import.zip"_s));

    // Whatever removed it, the next delete keeps the songs again, although they have not changed.
    QVERIFY(QFile::remove(d.backups() + songs));
    // With no song zip left to compare against, the unchanged songs are written again; the next
    // delete then finds them unchanged.
    QCOMPARE(store.take(SnapshotAction::SongDelete).outcome, Snapshots::Outcome::Written);
    QCOMPARE(store.take(SnapshotAction::SongDelete).outcome, Snapshots::Outcome::Unchanged);
}

void tst_Snapshots::detailIsKeptAndListed()
{
    DataSet d;
    int tick = 0;
    Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    // A detail holding CR LF, to show how line breaks are kept.
    QCOMPARE(store.take(SnapshotAction::SongRename, u"\"Amazing Grace\" \u2192 \"Grace\"\r\nsecond line"_s).outcome,
        Snapshots::Outcome::Written);
    const SnapshotInfo info = store.list().front();
    // The line break is kept as one space, so the detail stays on one line.
    QCOMPARE(info.detail, u"\"Amazing Grace\" \u2192 \"Grace\" second line"_s);
    // describe puts the action's wording in front of the detail; an empty detail gives the wording
    // alone.
    QCOMPARE(
        Snapshots::describe(info.action, info.detail), u"renaming \"Amazing Grace\" \u2192 \"Grace\" second line"_s);
    // A snapshot of an older version has none: the action alone, as before.
    QCOMPARE(Snapshots::describe(u"song-delete"_s, {}), u"deleting a song"_s);

    // A restore's own snapshot says what was restored.
    writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. changed\r\n");
    NoProgress none;
    QVERIFY(store.restore(info.fileName, none).complete);
    const SnapshotInfo restore = store.list().front();
    // A restore's snapshot is described by the description of the snapshot it restored.
    QCOMPARE(Snapshots::describe(restore.action, restore.detail),
        u"restoring the snapshot before renaming \"Amazing Grace\" \u2192 \"Grace\" second line"_s);
}

// A crash at every write of a restore, then the next start's recovery: the files are wholly the snapshot's
// or wholly as before, never a mix, and nothing hidden stays behind.
void tst_Snapshots::restoreCutOffAtEveryWrite()
{
    // Cuts at the first write, then the second, and so on, until a restore runs to its end; 99
    // cuts at most.
    bool reachedTheEnd = false;
    for (int cut = 1; !reachedTheEnd && cut < 100; ++cut) {
        DataSet d;
        int tick = 0;
        Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
        const QString name = store.take(SnapshotAction::SongImport).fileName;
        const QHash<QString, QByteArray> snapshot = d.files();
        writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. changed\r\n");
        writeFile(d.common() + u"new_song.txt"_s, "New Song\r\n1. new\r\n");
        QFile::remove(d.common() + u"it_is_well.txt"_s);
        const QHash<QString, QByteArray> before = d.files();

        int writes = 0;
        // Every write passing through FileFaults counts, and the numbered one throws instead of
        // writing.
        FileFaults::setWriteRule([&](const QString&) {
            if (++writes == cut)
                throw PowerCut();
            return FileFaults::Fault::None;
        });
        NoProgress none;
        // PowerCut is swallowed here, leaving the files as the cut left them.
        try {
            reachedTheEnd = store.restore(name, none).complete;
        } catch (const PowerCut&) {
        }
        // Cleared before recovery, so the recovery's own writes are not cut.
        FileFaults::setWriteRule({});

        // A fresh instance, as after a restart, with no state left from the cut-off restore.
        Snapshots restarted(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
        const Snapshots::Recovery recovery = restarted.finishInterruptedRestore();
        // Hidden files are included, so a staged copy left behind fails the comparison.
        const QHash<QString, QByteArray> after = withHidden(d);
        // All or nothing: either the snapshot's files or the files as they were before the
        // restore.
        QVERIFY2(after == snapshot || after == before, qPrintable(u"cut at write %1"_s.arg(cut)));
        QVERIFY(!QFileInfo::exists(store.journalFile()));
        // A completed restore leaves no journal, so there is nothing to recover.
        if (reachedTheEnd) {
            QVERIFY(!recovery.found);
            QCOMPARE(after, snapshot);
        } else if (after == snapshot) {
            QVERIFY2(recovery.finished, qPrintable(recovery.message));
            QVERIFY2(recovery.message.contains(u"The restore has now been finished"_s), qPrintable(recovery.message));
            QVERIFY(recovery.message.contains(name));
        } else {
            QVERIFY(!recovery.finished);
            QVERIFY2(recovery.message.isEmpty() || recovery.message.contains(u"The restore was undone"_s),
                qPrintable(recovery.message));
        }
        // Nothing more to do at the start after that.
        QVERIFY(restarted.finishInterruptedRestore().message.isEmpty());
    }
    // Fails if even 99 writes could not complete a restore.
    QVERIFY(reachedTheEnd);
}

void tst_Snapshots::cutOffRestoreWithDamagedStagedFile()
{
    DataSet d;
    int tick = 0;
    Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    const QString name = store.take(SnapshotAction::SongImport).fileName;
    writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. changed\r\n");
    const QHash<QString, QByteArray> before = d.files();
    // Cut off just after its journal: every file staged, none in place.
    const QString journal = store.journalFile();
    // Throws at the first write other than the journal once the journal exists, so every staged
    // file was written and none moved into place.
    FileFaults::setWriteRule([&](const QString& path) {
        if (QFileInfo::exists(journal) && path != journal)
            throw PowerCut();
        return FileFaults::Fault::None;
    });
    NoProgress none;
    QVERIFY_THROWS_EXCEPTION(PowerCut, store.restore(name, none));
    FileFaults::setWriteRule({});
    // A staged copy is the target's name with a leading dot and ".restoring" added.
    const QString staged = d.common() + u".holy_holy_holy.txt.restoring"_s;
    QVERIFY(QFileInfo::exists(staged));
    // Truncated staged bytes, so this copy no longer matches what the journal records.
    writeFile(staged, "Holy Holy Holy\r\n1. cut sh");

    const Snapshots::Recovery recovery = store.finishInterruptedRestore();
    QVERIFY(recovery.found);
    // A staged file that does not match means recovery undoes the restore instead of finishing it.
    // No hidden file stays behind.
    QVERIFY(!recovery.finished);
    QVERIFY2(recovery.message.contains(u"before any file was replaced. The restore was undone"_s),
        qPrintable(recovery.message));
    QCOMPARE(withHidden(d), before);
}

// The journal is a file in the documents: it can only put back and remove data files, never others.
void tst_Snapshots::journalNamingOtherFilesIsIgnored()
{
    DataSet d;
    Snapshots store(d.folders, {}, [] { return Now; });
    // A file outside the data folders, named by both remove and put lines below.
    const QString outside = writeFile(d.docs.path() + u"mine.txt"_s, "mine\r\n");
    const QString keys = d.data() + u"keys.txt"_s;
    // keys.txt lies in the data folder but is a file no snapshot keeps.
    writeFile(d.data() + u".keys.txt.restoring"_s, "replaced\r\n");
    writeFile(d.docs.path() + u".mine.txt.restoring"_s, "replaced\r\n");
    QDir().mkpath(d.backups());
    // The SHA-1 of the staged bytes in hex. With the size 10 ("replaced" is 8 bytes, CR LF 2),
    // these put lines match their staged files, so only the paths can make recovery refuse.
    const QByteArray hash = QCryptographicHash::hash("replaced\r\n", QCryptographicHash::Sha1).toHex();
    // One line for the header, then snapshot and kept entries, remove lines naming targets, and
    // put lines holding hash, size, staged path and target separated by tabs.
    writeFile(store.journalFile(),
        (u"Versalum restore\nsnapshot=x.zip\nkept=\nremove="_s + outside + u"\nremove="_s + keys + u"\nput="_s
            + QString::fromLatin1(hash) + u"\t10\t"_s + d.data() + u".keys.txt.restoring\t"_s + keys + u"\nput="_s
            + QString::fromLatin1(hash) + u"\t10\t"_s + d.docs.path() + u".mine.txt.restoring\t"_s + outside + u'\n')
            .toUtf8());
    const QHash<QString, QByteArray> before = d.files();
    const Snapshots::Recovery recovery = store.finishInterruptedRestore();
    QVERIFY(recovery.found);
    QVERIFY(!recovery.finished);
    // Neither the file outside nor keys.txt is removed or replaced.
    QCOMPARE(readFile(outside), QByteArray("mine\r\n"));
    QCOMPARE(d.files(), before);
    // The staged copy in the data folder is removed even so.
    QVERIFY(!QFileInfo::exists(d.data() + u".keys.txt.restoring"_s));
    // The journal is removed once the recovery has run.
    QVERIFY(!QFileInfo::exists(store.journalFile()));
}

// Builds a main for the test with a QCoreApplication, without GUI.
QTEST_GUILESS_MAIN(tst_Snapshots)
#include "tst_Snapshots.moc"
