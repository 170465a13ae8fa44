/*
 * Checks UsageReport's functions against usage logs, written either by the song book's UpdateUsage
 * or by hand. readUses reads a usage folder for an inclusive date range and returns each song and
 * date once. ccliNumber and author pick fields out of a song's notes. rows groups the uses by
 * title and fills in details through libraryLookup. csv writes those rows as a spreadsheet file.
 * Data flows in that order: readUses, then rows, then csv.
 */
#include "SongFixture.h"
#include "base/modFileOps.h"
#include "songs/UsageReport.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using UsageReport::Use;

class tst_UsageReport : public QObject {
    Q_OBJECT
private slots:
    void rangeAcrossYearsOncePerSongAndDate();
    void legacyLogFillsTheDaysBeforeTheWholeTitles();
    void notes_data();
    void notes();
    void reportFromTheLibrary();
    void csvQuotesAndDisarmsFormulas();
};

namespace {
// A title outside Latin script, used to check that whole titles survive the logs and the CSV.
const QString korean = u"\uC8FC \uD558\uB098\uB2D8"_s;

// The folder where UpdateUsage writes the logs and readUses reads them.
QString folderOf(SongLibraryFixture& lib)
{
    return lib.folders.songUsageFolder();
}
} // namespace

// The range is inclusive, runs over the new year, and a song logged twice on a date (a restart, the legacy log's
// repeat after another song) counts once.
void tst_UsageReport::rangeAcrossYearsOncePerSongAndDate()
{
    SongLibraryFixture lib;
    // Six uses: one before the range, one after it, and Amazing Grace logged twice on 27 December.
    for (const auto& [day, title] : std::vector<std::pair<QDate, QString>> {{{2026, 12, 20}, u"Too Early"_s},
             {{2026, 12, 27}, u"Amazing Grace"_s}, {{2026, 12, 27}, u"Holy Ground"_s},
             {{2026, 12, 27}, u"Amazing Grace"_s}, {{2027, 1, 3}, korean}, {{2027, 1, 10}, u"Too Late"_s}})
        lib.book->UpdateUsage(title, day);
    const auto uses = UsageReport::readUses(folderOf(lib), QDate(2026, 12, 21), QDate(2027, 1, 3));
    QCOMPARE(uses,
        (std::vector<Use> {
            {{2026, 12, 27}, u"Amazing Grace"_s}, {{2026, 12, 27}, u"Holy Ground"_s}, {{2027, 1, 3}, korean}}));
    // Given the end date before the start date, readUses returns nothing; it does not swap them.
    QVERIFY(UsageReport::readUses(folderOf(lib), QDate(2027, 1, 3), QDate(2026, 12, 21)).empty());
}

// Years logged before the whole-title log existed come from the legacy log, codes decoded; a date the whole-title
// log covers is taken from it alone (the legacy line may hold a title it could not keep).
void tst_UsageReport::legacyLogFillsTheDaysBeforeTheWholeTitles()
{
    SongLibraryFixture lib;
    // The folder is made by hand, because no UpdateUsage call creates it in this test.
    modFileOps::CreateDirectoryStruct(folderOf(lib));
    // Legacy lines are read month first: "02-01-2026" is 1 February 2026. Repeated lines on a date
    // count once, and a line that does not parse is skipped.
    TextLines::write(folderOf(lib) + u"2026 - Song Usage.txt"_s,
        {u"02-01-2026 - Amazing Grace"_s, u"02-01-2026 - &#51452; &#54616;&#45208;&#45784;"_s,
            u"02-01-2026 - Amazing Grace"_s, u"03-01-2026 - ?? ???"_s, u"not a usage line"_s});
    // The whole-title log covers only 1 March, so that date's legacy line is ignored and this
    // title is used instead.
    TextLines::appendBytes(
        folderOf(lib) + u"2026 - Song Usage (UTF-8).txt"_s, (u"03-01-2026 - "_s + korean + u"\r\n"_s).toUtf8());
    const auto uses = UsageReport::readUses(folderOf(lib), QDate(2026, 1, 1), QDate(2026, 12, 31));
    QCOMPARE(
        uses, (std::vector<Use> {{{2026, 2, 1}, u"Amazing Grace"_s}, {{2026, 2, 1}, korean}, {{2026, 3, 1}, korean}}));
}

void tst_UsageReport::notes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("ccli");
    QTest::addColumn<QString>("author");
    // Words is preferred to Music for the author, and a line after "CCLI:" gives the number.
    QTest::newRow("imported OpenLyrics") << u"Special Notes About This Song\r\nWords: John Newton\r\nMusic: "
                                            u"Traditional\r\nCCLI: 22025"_s
                                         << u"22025"_s << u"John Newton"_s;
    // "CCLI License #" is the church's number and is skipped; only "CCLI Song #" gives the song
    // number. "Author:" is taken whole.
    QTest::newRow("CCLI Song # and the church's licence")
        << u"CCLI License # 11111\r\nCCLI Song # 7654321\r\nAuthor: A; B"_s << u"7654321"_s << u"A; B"_s;
    // With no Words or Author line, Music gives the author.
    QTest::newRow("only music, then only artist") << u"Music: Bach"_s << u""_s << u"Bach"_s;
    QTest::newRow("nothing") << u"Sing slowly"_s << u""_s << u""_s;
}

void tst_UsageReport::notes()
{
    QFETCH(QString, notes);
    QFETCH(QString, ccli);
    QFETCH(QString, author);
    QCOMPARE(UsageReport::ccliNumber(notes), ccli);
    QCOMPARE(UsageReport::author(notes), author);
}

// The details come from the library by title (case aside); a song since deleted keeps its row.
void tst_UsageReport::reportFromTheLibrary()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // Replaces the fixture's Amazing Grace with a version whose notes hold Words and CCLI lines.
    lib.song(u"amazing_grace.txt"_s,
        {u"Amazing Grace"_s, u"0. Song Order: V1 C"_s, u"Words: John Newton"_s, u"CCLI: 22025"_s, QString(),
            u"1. Amazing grace how sweet the sound"_s, QString(), u"Chorus: Praise the Lord"_s});
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // With both books turned on, their numbers for the song are listed, joined by "; ".
    lib.settings->writeBool(SettingsSection::Computer, u"Use Book #1"_s, true);
    lib.settings->writeBool(SettingsSection::Computer, u"Use Book #2"_s, true);
    lib.book->UpdateUsage(u"Amazing Grace"_s, QDate(2027, 3, 7));
    lib.book->UpdateUsage(u"Gone Song"_s, QDate(2027, 3, 7));
    // A title differing only in case joins the first row, adding its date.
    lib.book->UpdateUsage(u"amazing grace"_s, QDate(2027, 3, 14));
    const auto rows = UsageReport::rows(UsageReport::readUses(folderOf(lib), QDate(2027, 1, 1), QDate(2027, 12, 31)),
        UsageReport::libraryLookup(*lib.book));
    QCOMPARE(rows.size(), 2u);
    QCOMPARE(rows[0].title, u"Amazing Grace"_s);
    QCOMPARE(rows[0].details.hymnalNumbers, u"Red Book 12; Green Book 5"_s);
    QCOMPARE(rows[0].details.ccli, u"22025"_s);
    QCOMPARE(rows[0].details.author, u"John Newton"_s);
    QCOMPARE(rows[0].dates, (QList<QDate> {{2027, 3, 7}, {2027, 3, 14}}));
    // A title not found in the library still gets a row, with empty details.
    QCOMPARE(rows[1].title, u"Gone Song"_s);
    QCOMPARE(rows[1].details.hymnalNumbers, QString());
}

void tst_UsageReport::csvQuotesAndDisarmsFormulas()
{
    std::vector<UsageReport::Row> rows(3);
    rows[0] = {korean, {u"Red Book 12"_s, u"22025"_s, u"Kim, \"Jin\""_s}, {{2027, 3, 7}}};
    // The leading '=' gets an apostrophe in front. Because the title holds quotes, the field is
    // quoted and its quotes are doubled.
    rows[1] = {u"=HYPERLINK(\"x\")"_s, {}, {{2027, 3, 7}, {2027, 3, 14}}};
    // A leading '-' also gets the apostrophe. A row with no dates gets count 0 and an empty dates
    // field.
    rows[2] = {u"-Plain"_s, {}, {}};
    const QByteArray csv = UsageReport::csv(rows);
    // The file starts with the UTF-8 byte order mark.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(u"\r\n"_s);
    QCOMPARE(lines.value(0), UsageReport::Header);
    // A field with a comma or quotes is quoted, and each quote inside it is doubled.
    QCOMPARE(lines.value(1), korean + u",Red Book 12,22025,\"Kim, \"\"Jin\"\"\",1,2027-03-07"_s);
    QCOMPARE(lines.value(2), u"\"'=HYPERLINK(\"\"x\"\")\",,,,2,2027-03-07 2027-03-14"_s);
    QCOMPARE(lines.value(3), u"'-Plain,,,,0,"_s);
}

QTEST_GUILESS_MAIN(tst_UsageReport)
#include "tst_UsageReport.moc"
