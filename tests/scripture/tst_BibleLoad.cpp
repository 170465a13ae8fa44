/*
 * Tests that modBible::LoadBible reads the Bible text files from a temporary program folder and
 * Bible folder, builds its verse, book, abbreviation and cross-reference tables, and reports
 * progress. Most cases write a BibleFixture into the folders, damage or remove one file, and then
 * check either the loaded tables or the error thrown and the stop message built from it by
 * startupStopText. The files are checked on line splitting, table contents, counts packed as
 * toc.txt bytes, bookab.txt record counts, missing files and short files. shippedBible runs the
 * same load on the real data folder and checks each quick-select tip against the book it names.
 */
#include "BibleFixture.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "scripture/QuickSelect.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Progress sink that records every label and value it is given. It also checks during the load
// that each range is 0 to 31102, the verse total shippedBible expects, and that each caption after
// the first report of a phase is the value as text.
struct RecordingProgress : Progress {
    QStringList labels;
    std::vector<int> values;
    void setLabel(const QString& text) override { labels << text; }
    void setRange(int minimum, int maximum) override
    {
        QCOMPARE(minimum, 0);
        QCOMPARE(maximum, 31102);
    }
    void setValue(int value, const QString& caption) override
    {
        values.push_back(value);
        if (value > 0)
            QCOMPARE(caption, QString::number(value));
    }
};

// A program folder and a Bible folder in a temporary directory.
struct Folders {
    // Removed with its contents when the Folders object is destroyed, so each test starts with
    // empty folders.
    QTemporaryDir dir;
    DataFolders folders;
    Folders()
    {
        // Both paths end in a slash, so a file name can be appended directly, as in BibleFolder +
        // "kjv.txt".
        folders.ProgramFolder = dir.path() + u"/program/"_s;
        folders.BibleFolder = dir.path() + u"/bible/"_s;
        QDir().mkpath(folders.ProgramFolder);
        QDir().mkpath(folders.BibleFolder);
    }
};

// The error LoadBible throws, or number 0 when it loads.
int loadError(const BibleFixture& fixture, QString* stopText = nullptr)
{
    // Each call gets its own temporary folders, so one data row's damaged file never reaches the
    // next row.
    Folders f;
    fixture.write(f.folders.BibleFolder);
    modBible bible(f.folders);
    NoProgress progress;
    try {
        bible.LoadBible(progress);
    } catch (const VersalumError& error) {
        // The stop text is built only when the caller asks for it; a load that succeeds leaves
        // *stopText untouched.
        if (stopText)
            *stopText = modBible::startupStopText(error);
        return error.number();
    }
    return 0;
}

} // namespace

class tst_BibleLoad : public QObject {
    Q_OBJECT
private slots:
    void linesMatchTheLegacyReader_data();
    void linesMatchTheLegacyReader();
    void loadsEveryTable();
    void tocBytes_data();
    void tocBytes();
    void bookabRecordCount_data();
    void bookabRecordCount();
    void missingFiles_data();
    void missingFiles();
    void shortOrBrokenFiles_data();
    void shortOrBrokenFiles();
    void shippedBible();
};

void tst_BibleLoad::linesMatchTheLegacyReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
    // A lone CR ends a line just as CR LF does, so "a\rb\r" gives the two lines "a" and "b".
    QTest::newRow("lone CR ends a line") << QByteArray("a\rb\r");
    // A lone LF is kept as part of the line text rather than ending the line.
    QTest::newRow("lone LF stays in the line") << QByteArray("a\nb\r\nc\n\rd\n");
    QTest::newRow("last line without ending") << QByteArray("a\r\nlast");
    QTest::newRow("empty lines count") << QByteArray("\r\n\r\nx\r\n");
    QTest::newRow("Windows-1252 quotes") << QByteArray("\x93hi\x94 \x97 caf\xE9\r\n");
    QTest::newRow("empty file") << QByteArray("");
}

void tst_BibleLoad::linesMatchTheLegacyReader()
{
    QFETCH(QByteArray, bytes);
    LineTable table;
    qsizetype reported = 0;
    // The callback is given the line count; the test checks that it equals count().
    table.assign(bytes, [&](qsizetype n) { reported = n; });
    QStringList lines;
    // Lines are numbered from 1, so the loop runs from 1 through count() inclusive.
    for (qsizetype n = 1; n <= table.count(); ++n)
        lines << table.string(n);
    QCOMPARE(lines, TextLines::split(bytes));
    QCOMPARE(reported, table.count());
    // Index 0 and index count() + 1 lie outside the table and must both return a null QString.
    QCOMPARE(table.string(0), QString());
    QCOMPARE(table.string(table.count() + 1), QString());
}

void tst_BibleLoad::loadsEveryTable()
{
    Folders f;
    BibleFixture fixture;
    // List order with Exodus and "Kings (II)" swapped.
    fixture.order[1] = 3;
    fixture.order[2] = 2;
    fixture.build();
    // Present only in the program folder: copied without a message.
    fixture.write(f.folders.ProgramFolder);
    modBible bible(f.folders);
    RecordingProgress progress;
    bible.LoadBible(progress);

    // kjv.txt was written only to the program folder, so finding it in the Bible folder shows the
    // loader copied it there.
    QVERIFY(QFile::exists(f.folders.BibleFolder + u"kjv.txt"_s));
    QCOMPARE(bible.VerseIndex(0, 0, 0), 66);
    QCOMPARE(bible.VerseIndex(0, 0, 1), 2);
    QCOMPARE(bible.VerseIndex(0, 2, 1), 2);
    QCOMPARE(bible.VerseIndex(1, 2, 1), 4);
    QCOMPARE(bible.VerseIndex(1, 1, 66), fixture.totalVerses() - 2);
    QCOMPARE(bible.VerseIndex(3, 1, 1), 3);
    QCOMPARE(bible.VerseIndex(4, 1, 1), 0);
    QCOMPARE(bible.totalVerses(), fixture.totalVerses());
    QCOMPARE(bible.verseText(66, 2, 2), u"66 2:2"_s);
    // Entry 2 of BookOrder holds book 3, and books 2 and 3 hold each other's list positions,
    // because of the swap made above.
    QCOMPARE(bible.BookOrder[2], 3);
    QCOMPARE(bible.BookRecords[3].ListPosition, 2);
    QCOMPARE(bible.BookRecords[2].ListPosition, 3);
    QCOMPARE(bible.BookRecords[3].Name, u"Kings (II)"_s);
    QCOMPARE(bible.BookAbbreviations.size(), size_t(1));
    QCOMPARE(bible.BookAbbreviations[0].Abbreviation, u"gen"_s);
    QCOMPARE(bible.BookAbbreviations[0].ListPosition, 1);
    QVERIFY(bible.CrossRefsAvailable);
    // Each of the 66 books takes 7 characters in the table, padded with spaces, so "B1" and "B2"
    // fill the first 14 characters.
    QCOMPARE(bible.CrossRefBookTable.size(), 66 * 7);
    QCOMPARE(bible.CrossRefBookTable.left(14), u"B1     B2     "_s);
    QCOMPARE(bible.crossRefBook(u"B10"_s), 10);
    // An abbreviation that is not in the table gives book 0.
    QCOMPARE(bible.crossRefBook(u"Xyz"_s), 0);
    // The cross-reference file has one line per verse, the same count as the fixture's verses.
    QCOMPARE(bible.CrossRefLines.count(), qsizetype(fixture.totalVerses()));
    QCOMPARE(bible.CrossRefLines.string(1), u"B1 1:1;B2 1:1;"_s);

    QCOMPARE(progress.labels,
        (QStringList {u"Reading Bible Files ..."_s, u"Indexing Bible Files ..."_s, u"Reading Cross References ..."_s}));
    // Each phase starts at 0 and reports every 50 lines.
    QCOMPARE(progress.values, (std::vector<int> {0, 50, 0, 50, 0, 50}));
    // Only checks that the loaded tables use more memory than the raw kjv.txt bytes.
    QVERIFY(bible.memoryBytes() > fixture.kjv.size());
}

void tst_BibleLoad::tocBytes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<int>("firstChapterVerses");
    // The cases show that a verse count is stored as a byte minus 32: a space is 0 verses, '!' is
    // 1, and byte 208 is 176; byte 209 and control bytes below 32 are rejected with error 9.
    QTest::newRow("space is a chapter without verses") << QByteArray(" !") << 0 << 2 << 0;
    QTest::newRow("byte 208 is 176 verses") << QByteArray("\xD0") << 0 << 1 << 176;
    QTest::newRow("empty line is a book without chapters") << QByteArray() << 0 << 0 << 0;
    QTest::newRow("150 chapters fit") << QByteArray(150, '!') << 0 << 150 << 1;
    // With '!' as one verse per chapter, 150 bytes load as 150 chapters while 151 bytes fail with
    // error 9.
    QTest::newRow("151 chapters are beyond capacity") << QByteArray(151, '!') << 9 << 0 << 0;
    QTest::newRow("byte 209 is beyond capacity") << QByteArray("\xD1") << 9 << 0 << 0;
    QTest::newRow("control byte is no count") << QByteArray("\x1F") << 9 << 0 << 0;
}

void tst_BibleLoad::tocBytes()
{
    QFETCH(QByteArray, line);
    QFETCH(int, error);
    QFETCH(int, chapters);
    QFETCH(int, firstChapterVerses);
    BibleFixture fixture;
    // 400 verse lines cover any first line allowed in the table rows, including 176 verses or 150
    // chapters of one verse, plus the fixture's other books.
    fixture.kjv = TextLines::join(QStringList(400, u"text"_s));
    // Only the first line of toc.txt, which is book 1, is replaced; the text from its CR LF onward
    // is kept unchanged.
    fixture.toc = line + fixture.toc.mid(fixture.toc.indexOf("\r\n"));
    Folders f;
    fixture.write(f.folders.BibleFolder);
    modBible bible(f.folders);
    NoProgress progress;
    try {
        bible.LoadBible(progress);
        // Loading succeeded, so the row must have expected no error.
        QCOMPARE(error, 0);
    } catch (const VersalumError& e) {
        QCOMPARE(e.number(), error);
        QCOMPARE(modBible::startupStopText(e),
            u"The program needs the following file:\r\ntoc.txt\r\nThe file is empty or damaged."_s);
        return;
    }
    QCOMPARE(bible.chapterCount(1), chapters);
    QCOMPARE(bible.verseCount(1, 1), firstChapterVerses);
    // Running numbers continue after the book whatever its chapters held.
    int verses = 0;
    for (int c = 1; c <= chapters; ++c)
        verses += bible.verseCount(1, c);
    // The first verse of book 2 must be numbered one past the sum of book 1's verses. For the
    // 150-chapter row that sum is 150, so the verse number is 151.
    QCOMPARE(bible.verseNumber(2, 1, 1), verses + 1);
}

void tst_BibleLoad::bookabRecordCount_data()
{
    QTest::addColumn<int>("lines");
    // Every row puts three header lines before its record lines.
    QTest::addColumn<int>("records"); // -1: start-up stops
    // The record count appears to be the line count divided by 4, rounded half to even: 6 lines
    // give 1.5, rounded to 2, and 2 records need 8 lines, so reading runs past the end. 10 lines
    // give 2.5, rounded to 2, which 10 lines can hold.
    QTest::newRow("header only reads past the end") << 0 << -1;
    QTest::newRow("4 lines give 1 record") << 4 << 1;
    QTest::newRow("5 lines give 1, the fifth ignored") << 5 << 1;
    QTest::newRow("6 lines round to 2 and run past the end") << 6 << -1;
    QTest::newRow("10 lines round half to even: 2") << 10 << 2;
    QTest::newRow("14 lines round half to even: 4, past the end") << 14 << -1;
}

void tst_BibleLoad::bookabRecordCount()
{
    QFETCH(int, lines);
    QFETCH(int, records);
    BibleFixture fixture;
    QStringList text {u"h1"_s, u"h2"_s, u"h3"_s};
    for (int i = 0; i < lines; ++i)
        text << (i % 4 < 2 ? u"ab%1"_s.arg(i) : u"1"_s);
    fixture.bookab = TextLines::join(text);
    Folders f;
    fixture.write(f.folders.BibleFolder);
    modBible bible(f.folders);
    NoProgress progress;
    try {
        bible.LoadBible(progress);
    } catch (const VersalumError& e) {
        // Only rows marked -1 may throw, and they must throw InputPastEnd rather than another
        // error.
        QCOMPARE(records, -1);
        QCOMPARE(e.number(), int(ErrorNumber::InputPastEnd));
        return;
    }
    QCOMPARE(int(bible.BookAbbreviations.size()), records);
}

void tst_BibleLoad::missingFiles_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("stopFor"); // file named by the stop message; "" loads
    QTest::addColumn<bool>("crossRefs");
    QTest::newRow("all present") << QStringList {} << QString() << true;
    // crossref.txt and twsearchab.txt are optional: without either one the load succeeds and cross
    // references are turned off.
    QTest::newRow("crossref.txt missing: off silently") << QStringList {u"crossref.txt"_s} << QString() << false;
    QTest::newRow("twsearchab.txt missing: off silently") << QStringList {u"twsearchab.txt"_s} << QString() << false;
    QTest::newRow("kjv.txt missing stops") << QStringList {u"kjv.txt"_s} << u"kjv.txt"_s << false;
    QTest::newRow("bookab.txt missing stops") << QStringList {u"bookab.txt"_s} << u"bookab.txt"_s << false;
    // toc.txt and crossref.txt are both removed, and the stop names toc.txt. The required file is
    // checked first, so the optional one never turns the failure into a silent load.
    QTest::newRow("needed file stops before optional")
        << QStringList {u"toc.txt"_s, u"crossref.txt"_s} << u"toc.txt"_s << false;
}

void tst_BibleLoad::missingFiles()
{
    QFETCH(QStringList, missing);
    QFETCH(QString, stopFor);
    QFETCH(bool, crossRefs);
    Folders f;
    // A complete file set is written first, and then each listed file is deleted by name.
    BibleFixture().write(f.folders.BibleFolder);
    for (const QString& name : missing)
        QFile::remove(f.folders.BibleFolder + name);
    modBible bible(f.folders);
    NoProgress progress;
    try {
        bible.LoadBible(progress);
        // The load succeeded, so the row must not have expected a stop.
        QVERIFY(stopFor.isEmpty());
    } catch (const VersalumError& e) {
        QCOMPARE(modBible::startupStopText(e), fileMissingText(stopFor));
        QVERIFY(!stopFor.isEmpty());
        return;
    }
    QCOMPARE(bible.CrossRefsAvailable, crossRefs);
    // Nothing of either optional file is used once one is missing.
    QCOMPARE(bible.CrossRefBookTable.isEmpty(), !crossRefs);
    QCOMPARE(bible.CrossRefLines.count() == 0, !crossRefs);
}

void tst_BibleLoad::shortOrBrokenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    BibleFixture fixture;
    QTest::newRow("kjv.txt one verse short")
        << u"kjv"_s << fixture.kjv.left(fixture.kjv.lastIndexOf("\r\n", fixture.kjv.size() - 3) + 2) << 62;
    // Extra lines after the expected verses are accepted, while too few lines fail with error 62.
    QTest::newRow("kjv.txt with extra lines loads") << u"kjv"_s << fixture.kjv + "extra\r\n" << 0;
    QTest::newRow("kjv.txt empty") << u"kjv"_s << QByteArray("") << 62;
    QTest::newRow("book.txt without the list order") << u"book"_s << TextLines::join(fixture.names) << 62;
    // 66 order lines that all read 67 name a book that does not exist, and give error 9 rather
    // than 62.
    QTest::newRow("book.txt order names book 67")
        << u"book"_s << TextLines::join(fixture.names + QStringList(66, u"67"_s)) << 9;
    // Each trim drops the tail bytes that leave the file one line short of 66.
    QTest::newRow("toc.txt with 65 lines") << u"toc"_s << fixture.toc.left(fixture.toc.size() - 4) << 62;
    QTest::newRow("twsearchab.txt with 65 lines")
        << u"twsearchab"_s << fixture.twsearchab.left(fixture.twsearchab.size() - 6) << 62;
}

void tst_BibleLoad::shortOrBrokenFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    BibleFixture fixture;
    // Picks which of the fixture's byte arrays the row replaces; any name other than kjv, book or
    // toc selects twsearchab.
    QByteArray* target = file == u"kjv"_s ? &fixture.kjv
        : file == u"book"_s               ? &fixture.book
        : file == u"toc"_s                ? &fixture.toc
                                          : &fixture.twsearchab;
    *target = bytes;
    QString stopText;
    QCOMPARE(loadError(fixture, &stopText), error);
    // The stop message names the file and says it is damaged, never a blank "missing" file.
    if (error)
        QCOMPARE(stopText,
            u"The program needs the following file:\r\n"_s + file + u".txt\r\nThe file is empty or damaged."_s);
}

void tst_BibleLoad::shippedBible()
{
    const QString source = modFileOps::AddLastSlash(sourceDataFolder());
    if (!QFile::exists(source + u"kjv.txt"_s))
        QSKIP("The shipped Bible files are not in the data folder yet");
    // Copied from the data folder as from the program folder; the source is never written.
    Folders f;
    // The real data folder serves as the program folder, so the loader copies the files into the
    // temporary Bible folder and reads them from there.
    f.folders.ProgramFolder = source;
    modBible bible(f.folders);
    NoProgress progress;
    bible.LoadBible(progress);
    QCOMPARE(bible.bookCount(), 66);
    int chapters = 0;
    for (int b = 1; b <= 66; ++b)
        chapters += bible.chapterCount(b);
    QCOMPARE(chapters, 1189);
    QCOMPARE(bible.totalVerses(), 31102);
    QCOMPARE(bible.VerseTexts.count(), qsizetype(31102));
    QCOMPARE(bible.verseCount(19, 119), 176);
    QVERIFY(bible.CrossRefsAvailable);

    // Every abbreviation the help lists selects its own book, alone and with chapter and verse.
    ScriptureNavigation navigation(bible);
    // The book list must be filled before any tip is tried, because each check looks up the
    // selected name with bookList().value(bookIndex()).
    navigation.fillBookList();
    QuickSelect quick(bible);
    const QStringList tips = QuickSelect::readTips(source + u"tips.txt"_s);
    QVERIFY(tips.size() > 66);
    for (const QString& tip : tips) {
        const QString abbreviation = QuickSelect::abbreviationFromTip(tip).trimmed();
        // The book name is the tip text before its last space, trimmed; the abbreviation is taken
        // from the same tip by abbreviationFromTip.
        const QString book = tip.left(tip.lastIndexOf(u' ')).trimmed();
        for (const QString& typed : {abbreviation, abbreviation + u" 1 1"_s}) {
            // Every attempt starts from the same selected book, so a selection left over from the
            // previous tip cannot carry into the next check.
            navigation.selectBook(65);
            // ExpandInput must accept the typed text before Enter is simulated; the tip is shown
            // if it fails.
            QVERIFY2(quick.ExpandInput(typed), qPrintable(tip));
            quick.InputKeyPress(QuickSelect::KeyEnter, typed, navigation);
            QVERIFY2(navigation.bookList().value(navigation.bookIndex()) == book, qPrintable(typed));
            // Both the abbreviation alone and the abbreviation followed by " 1 1" must land on
            // chapter 1, verse 1.
            QCOMPARE(navigation.CurrentChapter, 1);
            QCOMPARE(navigation.CurrentVerse, 1);
        }
    }
}

QTEST_GUILESS_MAIN(tst_BibleLoad)
#include "tst_BibleLoad.moc"
