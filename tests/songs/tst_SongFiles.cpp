/*
 * Checks how the song book stores the favorites list and the song usage logs on disk. Favorites
 * are saved as CRLF lines in a single-byte code page, with a backup copy beside them. Loading them
 * returns only titles found in the list passed in, and recovers from a damaged file through the
 * backup or by setting the damaged file aside. Usage goes into one log per year, one line per song
 * shown, unless the Computer setting turns tracking off. A second log keeps titles whole, once per
 * service date. Each test builds its own SongLibraryFixture and reads the written files back byte
 * for byte.
 */
#include "SongFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

// Each private slot is one Qt Test function. A slot ending in _data feeds rows to the slot of the
// same name without that suffix.
class tst_SongFiles : public QObject {
    Q_OBJECT
private slots:
    void favoritesSavedWithBackup();
    void favoritesLoadSkipsUnknownTitles();
    void favoritesRecovered_data();
    void favoritesRecovered();
    void usageLog();
    void usageFollowsTheYear();
    void usageOff();
    void usageWholeTitles();
};

// Both path helpers append the file name straight to ProgramDataFolder, so that folder string has
// to end in a separator.
static QString favorites(const SongLibraryFixture& lib)
{
    return lib.folders.ProgramDataFolder + u"favorites.txt"_s;
}

static QString backup(const SongLibraryFixture& lib)
{
    return lib.folders.ProgramDataFolder + u"favorites.bak"_s;
}

void tst_SongFiles::favoritesSavedWithBackup()
{
    SongLibraryFixture lib;
    // The accented title is written one byte per character, not as UTF-8, so "Señor" takes five
    // bytes in the file.
    QVERIFY(lib.book->SaveFavorite({u"Amazing Grace"_s, u"Señor"_s}));
    QCOMPARE(readFile(favorites(lib)), QByteArray("Amazing Grace\r\nSe\xF1or\r\n"));
    // After a save the backup is a byte-for-byte copy of the favorites file.
    QCOMPARE(readFile(backup(lib)), readFile(favorites(lib)));
    // An empty list still counts as a successful save, but it deletes the favorites file and its
    // backup instead of leaving empty files.
    QVERIFY(lib.book->SaveFavorite({}));
    QVERIFY(!QFile::exists(favorites(lib)));
    QVERIFY(!QFile::exists(backup(lib)));
}

void tst_SongFiles::favoritesLoadSkipsUnknownTitles()
{
    SongLibraryFixture lib;
    writeFile(favorites(lib), "Holy Ground\r\nGone Song\r\nAmazing Grace\r\n");
    // Hits follow the file's order, not the order of the list passed in. The number in each hit is
    // the title's zero-based position in that list: Holy Ground is third (2) and Amazing Grace
    // first (0).
    const std::vector<SongHit> hits = lib.book->LoadFavorites({u"Amazing Grace"_s, u"Be Thou"_s, u"Holy Ground"_s});
    QCOMPARE(hits, (std::vector<SongHit> {{u"Holy Ground"_s, 2}, {u"Amazing Grace"_s, 0}}));
    QCOMPARE(readFile(favorites(lib)), QByteArray("Holy Ground\r\nGone Song\r\nAmazing Grace\r\n")); // unchanged
    // A title that is no longer known is dropped quietly, with no message.
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongFiles::favoritesRecovered_data()
{
    QTest::addColumn<QByteArray>("damaged"); // "<none>": favorites.txt missing
    QTest::addColumn<bool>("withBackup");
    // The "<unreadable>" marker is turned into a folder in the file's place rather than written as
    // contents.
    QTest::newRow("empty file, backup restores") << QByteArray() << true;
    QTest::newRow("file lost, backup restores") << QByteArray("<none>") << true;
    QTest::newRow("empty file, no backup") << QByteArray() << false;
    QTest::newRow("unreadable file, backup restores") << QByteArray("<unreadable>") << true;
    QTest::newRow("unreadable file, no backup: kept aside") << QByteArray("<unreadable>") << false;
}

void tst_SongFiles::favoritesRecovered()
{
    QFETCH(QByteArray, damaged);
    QFETCH(bool, withBackup);
    SongLibraryFixture lib;
    // The backup holds only Holy Ground, the second known title, so a restore yields the single
    // hit {Holy Ground, 1}.
    if (withBackup)
        writeFile(backup(lib), "Holy Ground\r\n");
    // A folder in the file's place cannot be read, even by root.
    const bool unreadable = damaged == "<unreadable>";
    if (unreadable)
        QVERIFY(QDir().mkpath(favorites(lib) + u"/inside"_s));
    else if (damaged != "<none>")
        writeFile(favorites(lib), damaged);
    const std::vector<SongHit> hits = lib.book->LoadFavorites({u"Amazing Grace"_s, u"Holy Ground"_s});
    const QString keptAs = lib.folders.ProgramDataFolder + u"favorites.unreadable.txt"_s;
    // The unreadable folder is renamed aside whole, so its inner entry shows up under the new name
    // only in the unreadable rows.
    QCOMPARE(QFileInfo::exists(keptAs + u"/inside"_s), unreadable);
    if (unreadable)
        QVERIFY(lib.messages.texts().value(0).endsWith(u"The unreadable file was kept as "_s + keptAs + u'.'));
    // With no backup, nothing comes back and no new favorites file is made. Only the unreadable
    // case shows a message.
    if (!withBackup) {
        QVERIFY(hits.empty());
        QVERIFY(!QFile::exists(favorites(lib)));
        QCOMPARE(lib.messages.shown.size(), size_t(unreadable ? 1 : 0));
        return;
    }
    QCOMPARE(hits, (std::vector<SongHit> {{u"Holy Ground"_s, 1}}));
    QCOMPARE(readFile(favorites(lib)), QByteArray("Holy Ground\r\n"));
    QVERIFY(QFile::exists(backup(lib))); // the backup stays a backup
    // A restore shows exactly one message. In the unreadable row that same message also names the
    // kept file.
    QCOMPARE(lib.messages.shown.size(), size_t(1));
}

void tst_SongFiles::usageLog()
{
    SongLibraryFixture lib;
    const QDate day(2027, 3, 7);
    QVERIFY(lib.book->UpdateUsage(u"Amazing Grace"_s, day));
    // UpdateUsage returns true only when it writes a line. The same title right after itself is
    // not logged again.
    QVERIFY(!lib.book->UpdateUsage(u"Amazing Grace"_s, day)); // verse 2 of the same song
    QVERIFY(lib.book->UpdateUsage(u"Holy Ground"_s, day));
    // After another song comes between, the same title is logged again.
    QVERIFY(lib.book->UpdateUsage(u"Amazing Grace"_s, day));
    QCOMPARE(lib.book->lastUsageTitle(), u"Amazing Grace"_s);
    // The log is named after the year and lives in songUsageFolder. Each line is the date as
    // month-day-year, " - ", and the title, ending in CRLF.
    QCOMPARE(readFile(lib.folders.songUsageFolder() + u"2027 - Song Usage.txt"_s),
        QByteArray("03-07-2027 - Amazing Grace\r\n03-07-2027 - Holy Ground\r\n03-07-2027 - Amazing Grace\r\n"));
}

void tst_SongFiles::usageFollowsTheYear()
{
    SongLibraryFixture lib;
    // Each line goes to the file of its own date's year, so the last day and the first day of a
    // year end up in two different files.
    QVERIFY(lib.book->UpdateUsage(u"Old Year"_s, QDate(2026, 12, 31)));
    QVERIFY(lib.book->UpdateUsage(u"New Year"_s, QDate(2027, 1, 1)));
    QCOMPARE(readFile(lib.book->usageFile(2026)), QByteArray("12-31-2026 - Old Year\r\n"));
    QCOMPARE(readFile(lib.book->usageFile(2027)), QByteArray("01-01-2027 - New Year\r\n"));
}

void tst_SongFiles::usageOff()
{
    SongLibraryFixture lib;
    lib.book->setLastUsageTitle(u"Before"_s);
    lib.settings->writeBool(SettingsSection::Computer, u"Track Song Usage"_s, false);
    // With tracking off the call writes nothing, returns false and leaves lastUsageTitle as it
    // was.
    QVERIFY(!lib.book->UpdateUsage(u"Amazing Grace"_s, QDate(2027, 3, 7)));
    QCOMPARE(lib.book->lastUsageTitle(), u"Before"_s);
    QVERIFY(!QFile::exists(lib.book->usageFile(2027)));
}

// Korean and emoji titles once came out as 0x1A bytes, and a song shown again the same day counted twice in a
// licensing report; the companion log holds every title whole, once per service date, across restarts.
void tst_SongFiles::usageWholeTitles()
{
    SongLibraryFixture lib;
    // Two of these characters lie outside the single-byte code page, and the emoji lies outside
    // the Basic Multilingual Plane.
    const QString korean = u"\uC8FC \uD558\uB098\uB2D8 \U0001F64F"_s;
    const QDate day(2027, 3, 7);
    QVERIFY(lib.book->UpdateUsage(korean, day));
    QVERIFY(lib.book->UpdateUsage(u"Holy Ground"_s, day));
    QVERIFY(lib.book->UpdateUsage(korean, day)); // the legacy log as before: again after another song
    // Characters the code page lacks become decimal character references: U+C8FC becomes &#51452;.
    // The emoji becomes the single reference &#128591;, not two surrogates.
    QCOMPARE(readFile(lib.book->usageFile(2027)),
        QByteArray("03-07-2027 - &#51452; &#54616;&#45208;&#45784; &#128591;\r\n03-07-2027 - Holy Ground\r\n"
                   "03-07-2027 - &#51452; &#54616;&#45208;&#45784; &#128591;\r\n"));

    // A restart the same day: the companion still holds each song once.
    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    // The new book starts with no memory of the earlier calls. Even so, the whole-title log below
    // holds Holy Ground only once for that day.
    QVERIFY(lib.book->UpdateUsage(u"Holy Ground"_s, day));
    // Seven days later is a new service date, so Amazing Grace gets a line of its own.
    QVERIFY(lib.book->UpdateUsage(u"Amazing Grace"_s, day.addDays(7)));
    // The whole-title log is UTF-8 and keeps the Korean title whole. It appears once for the day,
    // although the year's log wrote it twice.
    QCOMPARE(readFile(lib.book->wholeTitleUsageFile(2027)),
        (u"03-07-2027 - "_s + korean + u"\r\n03-07-2027 - Holy Ground\r\n03-14-2027 - Amazing Grace\r\n"_s).toUtf8());
}

// Runs every slot under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_SongFiles)
#include "tst_SongFiles.moc"
