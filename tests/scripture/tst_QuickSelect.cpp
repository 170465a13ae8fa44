/*
 * Tests the typed-reference box: its static helpers for normalising text, reading numbers,
 * filtering keys, cutting theWord window titles and reading tips files, then whole references
 * typed key by key and ended with Enter. The Loaded helper opens a Bible, builds a QuickSelect
 * over it and drives it the way a user would. Each key goes through InputKeyPress, each accepted
 * key is appended to the box, and ExpandInput rematches the text before Enter commits it. Enter
 * cases run on a small fixture with a hand-written abbreviation list and, when kjv.txt is in the
 * source data folder, on the shipped Bible.
 */
#include "LoadedBible.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "scripture/QuickSelect.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Loaded : LoadedBible {
    std::unique_ptr<QuickSelect> quick;

    // From a fixture, or copied from a data folder as from the program folder.
    explicit Loaded(const BibleFixture* fixture, const QString& programFolder = QString())
        : LoadedBible(fixture, programFolder)
    {
        // The Bible is opened before the QuickSelect is built, because the QuickSelect is
        // constructed over *bible.
        open();
        quick = std::make_unique<QuickSelect>(*bible);
    }

    // Types the text key by key through the filter, then presses Enter.
    QuickSelect::KeyResult typeAndEnter(const QString& typed)
    {
        QString box;
        for (QChar c : typed) {
            // The returned key is what the box receives. On the filterKey rows, 'Q' arrives as 'q'
            // and ':' arrives as a space, while a swallowed key comes back as 0. Only a positive
            // key is typed, so "GEN:2" fills the box with "gen 2".
            const int key = quick->InputKeyPress(c.unicode(), box, *nav).key;
            if (key > 0) {
                box += QChar(key);
                // The whole box is rematched after every accepted key, so the match state that
                // Enter relies on follows the text typed so far.
                quick->ExpandInput(box);
            }
        }
        // Records QuickSelectMatched as typing left it, before Enter has been handled.
        matchedBeforeEnter = quick->QuickSelectMatched;
        return quick->InputKeyPress(QuickSelect::KeyEnter, box, *nav);
    }
    bool matchedBeforeEnter = false;
};

// The abbreviation file has three header lines, then four lines per record: the abbreviation, a
// name, and its list position written twice. The records cover overlaps and edge cases. "jo"
// (position 2) comes before "joh" (3), "x" sits at position 0, one abbreviation is empty, and
// "kings" shares position 3 with "joh". On the Enter rows, position 1 reads as Genesis and
// position 2 as Exodus.
BibleFixture abbreviationFixture()
{
    BibleFixture fixture;
    QStringList lines {u"header"_s, u"header"_s, u"header"_s};
    const std::pair<const char16_t*, int> records[]
        = {{u"jo", 2}, {u"joh", 3}, {u"gen", 1}, {u"x", 0}, {u"", 1}, {u"rev", 66}, {u"kings", 3}};
    for (const auto& [abbreviation, position] : records)
        lines << QString::fromUtf16(abbreviation) << u"name"_s << QString::number(position)
              << QString::number(position);
    fixture.bookab = TextLines::join(lines);
    return fixture;
}

// Shared by enterOnFixture and shippedReferences, so both run their rows through checkEnter.
void addEnterColumns()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reference"); // VerseReference afterwards
    QTest::addColumn<int>("key"); // -1 complete, 0 not
    QTest::addColumn<bool>("matched"); // QuickSelectMatched afterwards
}

void checkEnter(Loaded& l)
{
    QFETCH(QString, typed);
    QFETCH(QString, reference);
    QFETCH(int, key);
    QFETCH(bool, matched);
    // Reselects book index 65 on every row, including when a static Loaded is shared between rows.
    // Each row therefore starts on Revelation 1:1, and a refused reference leaves VerseReference
    // there.
    l.nav->selectBook(65);
    const QuickSelect::KeyResult result = l.typeAndEnter(typed);
    QCOMPARE(l.nav->VerseReference, reference);
    QCOMPARE(result.key, key);
    QCOMPARE(l.quick->QuickSelectMatched, matched);
    // A failed Enter selects the box's text so typing replaces it, and says why.
    QCOMPARE(result.selectBoxText, key != -1 && !matched);
    // The "book only" rows return key 0 but still match, so they get neither a selected box nor a
    // reason.
    QCOMPARE(!result.reason.isEmpty(), key != -1 && !matched);
    // Even a selected reference is not put on screen by Enter.
    QVERIFY(!l.nav->ScriptureShown);
}

} // namespace

class tst_QuickSelect : public QObject {
    Q_OBJECT
private slots:
    void normalise_data();
    void normalise();
    void leadingNumber_data();
    void leadingNumber();
    void filterKey_data();
    void filterKey();
    void enterOnFixture_data();
    void enterOnFixture();
    void escapeEmptiesTheBox();
    void theWordTitle_data();
    void theWordTitle();
    void tips_data();
    void tips();
    void shippedReferences_data();
    void shippedReferences();
    void writtenReferences_data();
    void writtenReferences();
};

// Rows show the rules: case is lowered, dots become spaces and runs of spaces collapse, so "  gen
// 1 .  1" becomes "gen 1 1". Without trimEnd one trailing space survives, as while typing; Enter
// passes trimEnd to drop it.
void tst_QuickSelect::normalise_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("trimEnd");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("upper case lowered") << u"GEN 1 1"_s << false << u"gen 1 1"_s;
    QTest::newRow("dots are spaces") << u"Gen.1.1"_s << false << u"gen 1 1"_s;
    QTest::newRow("runs of spaces collapse") << u"  gen   1 .  1"_s << false << u"gen 1 1"_s;
    QTest::newRow("typing keeps one trailing space") << u"gen  "_s << false << u"gen "_s;
    QTest::newRow("enter trims the end") << u"gen 1. "_s << true << u"gen 1"_s;
}

void tst_QuickSelect::normalise()
{
    QFETCH(QString, text);
    QFETCH(bool, trimEnd);
    QFETCH(QString, normalised);
    QCOMPARE(QuickSelect::normalise(text, trimEnd), normalised);
}

// Digits are read from the start, spaces between them are skipped, and reading stops at the first
// other character. For example, "3 7" gives 37 and "12abc" gives 12. Text that starts with a
// letter, or is empty, gives 0.
void tst_QuickSelect::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("digits") << u"16"_s << 16;
    QTest::newRow("space between digits ignored") << u"3 7"_s << 37;
    QTest::newRow("stops at a letter") << u"12abc"_s << 12;
    QTest::newRow("letter first is 0") << u"x12"_s << 0;
    QTest::newRow("empty is 0") << QString() << 0;
    // A fourteen-digit input is capped at 999999 instead of overflowing int.
    QTest::newRow("huge saturates") << u"99999999999999"_s << 999999;
}

void tst_QuickSelect::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(QuickSelect::leadingNumber(text), number);
}

// Letters, digits, dot, space, backspace and dash pass, with upper case lowered. Colon and comma
// become spaces, so "3:16" and "3, 16" type like "3 16". Anything else, such as ';' or an accented
// letter, returns 0.
void tst_QuickSelect::filterKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("passed");
    QTest::newRow("upper case becomes lower") << int('Q') << int('q');
    QTest::newRow("lower case passes") << int('q') << int('q');
    QTest::newRow("digit passes") << int('7') << int('7');
    QTest::newRow("dot passes") << int('.') << int('.');
    QTest::newRow("space passes") << int(' ') << int(' ');
    QTest::newRow("backspace passes") << 8 << 8;
    QTest::newRow("colon types a space") << int(':') << int(' ');
    QTest::newRow("comma types a space") << int(',') << int(' ');
    QTest::newRow("dash passes: it ends a range's first verse") << int('-') << int('-');
    QTest::newRow("semicolon swallowed") << int(';') << 0;
    QTest::newRow("accented letter swallowed") << 0xE9 << 0;
}

void tst_QuickSelect::filterKey()
{
    QFETCH(int, key);
    QFETCH(int, passed);
    QCOMPARE(QuickSelect::filterKey(key), passed);
}

// In the default fixture, Genesis has two chapters and the second ends at verse 2, so "gen 3 1"
// and "gen 2 3" are refused. A bare "gen" matches, but Enter returns 0 and keeps the text in the
// box while the lists move to Genesis 1:1.
void tst_QuickSelect::enterOnFixture_data()
{
    addEnterColumns();
    // "johnny": not a book's whole name, which would name its book whatever the abbreviations say.
    QTest::newRow("first record in file order wins: jo before joh") << u"johnny 1 2"_s << u"Exodus 1:2"_s << -1 << true;
    QTest::newRow("book chapter verse") << u"gen 2 1"_s << u"Genesis 2:1"_s << -1 << true;
    QTest::newRow("upper case and dots") << u"GEN.2.2"_s << u"Genesis 2:2"_s << -1 << true;
    QTest::newRow("book only stays in the box") << u"gen"_s << u"Genesis 1:1"_s << 0 << true;
    QTest::newRow("book and chapter selects verse 1") << u"gen 2"_s << u"Genesis 2:1"_s << -1 << true;
    // A refused reference leaves the lists where they were.
    QTest::newRow("chapter beyond the book") << u"gen 3 1"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("chapter 0") << u"gen 0 1"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("letter for a chapter") << u"gen x"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("verse beyond the chapter") << u"gen 2 3"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("verse 0") << u"gen 1 0"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("colon reads as a space") << u"gen 2:1"_s << u"Genesis 2:1"_s << -1 << true;
    // The "x" record has position 0 and is ignored, so "x" matches nothing.
    QTest::newRow("record at list position 0 is skipped") << u"x 1 1"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("unknown text does nothing") << u"zz 1 1"_s << u"Revelation 1:1"_s << 0 << false;
}

void tst_QuickSelect::enterOnFixture()
{
    const BibleFixture fixture = abbreviationFixture();
    Loaded l(&fixture);
    checkEnter(l);
}

// Escape returns emptyBox with key 0 and clears QuickSelectMatched. Enter is then given valid text
// directly, without ExpandInput, so the cleared flag alone makes it return 0. The lists stay on
// Genesis 1:1, where the freshly opened Bible left them, since no book was selected.
void tst_QuickSelect::escapeEmptiesTheBox()
{
    const BibleFixture fixture = abbreviationFixture();
    Loaded l(&fixture);
    QVERIFY(l.quick->ExpandInput(u"gen"_s));
    const QuickSelect::KeyResult result = l.quick->InputKeyPress(QuickSelect::KeyEscape, u"gen"_s, *l.nav);
    QVERIFY(result.emptyBox);
    QCOMPARE(result.key, 0);
    QVERIFY(!l.quick->QuickSelectMatched);
    // A further Enter does nothing until the text matches again.
    QCOMPARE(l.quick->InputKeyPress(QuickSelect::KeyEnter, u"gen 2 1"_s, *l.nav).key, 0);
    QCOMPARE(l.nav->VerseReference, u"Genesis 1:1"_s);
}

// The reference is the trimmed text before " - ", with its colon turned into a space, so "  John
// 3:16 - theWord  " gives "John 3 16". A title that starts with the dash, or has none, cannot be
// cut.
void tst_QuickSelect::theWordTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reference"); // "error" when it cannot be cut
    QTest::newRow("reference and program name") << u"  John 3:16 - theWord  "_s << u"John 3 16"_s;
    QTest::newRow("numbered book") << u"1 Cor 13:4 - theWord"_s << u"1 Cor 13 4"_s;
    QTest::newRow("dash first cannot be cut") << u"- theWord"_s << u"error"_s;
    QTest::newRow("no dash cannot be cut") << u"theWord"_s << u"error"_s;
}

void tst_QuickSelect::theWordTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, reference);
    // An error row throws before QCOMPARE runs and lands in the catch, which passes only if the
    // row expected "error" and the error number is InvalidCall. The window checks below run for
    // every row.
    try {
        QCOMPARE(QuickSelect::referenceFromTitle(title), reference);
    } catch (const VersalumError& error) {
        QCOMPARE(u"error"_s, reference);
        QCOMPARE(error.number(), int(ErrorNumber::InvalidCall));
    }
    // Only the first element of each pair is searched, so the pair whose second element ends in "
    // - theWord" is not picked. A list without a match gives nullopt.
    const std::vector<std::pair<QString, QString>> windows {
        {u"Editor"_s, u"kate"_s}, {u"Gen 1:1 - theWord"_s, u"TfrmMain"_s}, {u"x"_s, u"y - theWord"_s}};
    QCOMPARE(QuickSelect::findTheWordTitle(windows), std::optional<QString>(u"Gen 1:1 - theWord"_s));
    QCOMPARE(QuickSelect::findTheWordTitle({{u"Editor"_s, u"kate"_s}}), std::nullopt);
}

void tst_QuickSelect::tips_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("error");
    // readTips returns the lines after the line holding a tilde, and the trailing CRLF adds no
    // empty entry. A missing file throws error 53. A file without a tilde line, or with nothing
    // after it, throws 62.
    QTest::newRow("entries after the tilde line") << QByteArray("help\r\nmore ~ here\r\nGenesis  gen\r\nJohn  jn\r\n")
                                                  << QStringList {u"Genesis  gen"_s, u"John  jn"_s} << 0;
    QTest::newRow("missing file") << QByteArray() << QStringList {} << 53;
    QTest::newRow("no tilde line") << QByteArray("help\r\nGenesis  gen\r\n") << QStringList {} << 62;
    QTest::newRow("nothing after the tilde") << QByteArray("help\r\n~\r\n") << QStringList {} << 62;
}

void tst_QuickSelect::tips()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = dir.path() + u"/tips.txt"_s;
    // A null byte array means no file is written, which produces the missing-file row.
    if (!bytes.isNull())
        writeFile(path, bytes);
    try {
        QCOMPARE(QuickSelect::readTips(path), entries);
        QCOMPARE(error, 0);
        // Reached only when readTips did not throw. "Genesis  gen" gives "gen ": the abbreviation
        // with one trailing space, as typing leaves it.
        QCOMPARE(QuickSelect::abbreviationFromTip(entries.first()), u"gen "_s);
    } catch (const VersalumError& e) {
        QCOMPARE(e.number(), error);
    }
}

void tst_QuickSelect::shippedReferences_data()
{
    addEnterColumns();
    const std::pair<const char16_t*, const char16_t*> books[]
        = {{u"gen 1 1", u"Genesis 1:1"}, {u"EXO 20 3", u"Exodus 20:3"}, {u"lev.19.18", u"Leviticus 19:18"},
            {u"num 6 24", u"Numbers 6:24"}, {u"deut 6 4", u"Deuteronomy 6:4"}, {u"josh 1 9", u"Joshua 1:9"},
            {u"judg 21 25", u"Judges 21:25"}, {u"ruth 1 16", u"Ruth 1:16"}, {u"1sam 17 45", u"1 Samuel 17:45"},
            {u"2sam 7 12", u"2 Samuel 7:12"}, {u"1kgs 18 21", u"1 Kings 18:21"}, {u"2ki 2 11", u"2 Kings 2:11"},
            {u"1chr 16 34", u"1 Chronicles 16:34"}, {u"2chron 7 14", u"2 Chronicles 7:14"},
            {u"ezra 7 10", u"Ezra 7:10"}, {u"neh 8 10", u"Nehemiah 8:10"}, {u"esth 4 14", u"Esther 4:14"},
            {u"job 19 25", u"Job 19:25"}, {u"ps 23 1", u"Psalms 23:1"}, {u"prov 3 5", u"Proverbs 3:5"},
            {u"eccl 3 1", u"Ecclesiastes 3:1"}, {u"song 2 4", u"Song of Solomon 2:4"}, {u"isa 53 5", u"Isaiah 53:5"},
            {u"jer 29 11", u"Jeremiah 29:11"}, {u"lam 3 22", u"Lamentations 3:22"}, {u"ezek 37 4", u"Ezekiel 37:4"},
            {u"dan 3 17", u"Daniel 3:17"}, {u"hos 6 6", u"Hosea 6:6"}, {u"joel 2 28", u"Joel 2:28"},
            {u"amos 5 24", u"Amos 5:24"}, {u"obad 1 15", u"Obadiah 1:15"}, {u"jonah 2 9", u"Jonah 2:9"},
            {u"mic 6 8", u"Micah 6:8"}, {u"nah 1 7", u"Nahum 1:7"}, {u"hab 2 4", u"Habakkuk 2:4"},
            {u"zeph 3 17", u"Zephaniah 3:17"}, {u"hag 2 9", u"Haggai 2:9"}, {u"zech 4 6", u"Zechariah 4:6"},
            {u"mal 3 10", u"Malachi 3:10"}, {u"matt 5 3", u"Matthew 5:3"}, {u"mark 16 15", u"Mark 16:15"},
            {u"luke 2 11", u"Luke 2:11"}, {u"john 3 16", u"John 3:16"}, {u"acts 2 38", u"Acts 2:38"},
            {u"rom 8 28", u"Romans 8:28"}, {u"1cor 13 4", u"1 Corinthians 13:4"}, {u"2cor 5 17", u"2 Corinthians 5:17"},
            {u"gal 2 20", u"Galatians 2:20"}, {u"eph 2 8", u"Ephesians 2:8"}, {u"phil 4 13", u"Philippians 4:13"},
            {u"col 3 23", u"Colossians 3:23"}, {u"1thess 5 17", u"1 Thessalonians 5:17"},
            {u"2thess 3 3", u"2 Thessalonians 3:3"}, {u"1tim 4 12", u"1 Timothy 4:12"},
            {u"2tim 3 16", u"2 Timothy 3:16"}, {u"titus 2 11", u"Titus 2:11"}, {u"phlm 1 6", u"Philemon 1:6"},
            {u"heb 11 1", u"Hebrews 11:1"}, {u"jas 1 5", u"James 1:5"}, {u"1pet 5 7", u"1 Peter 5:7"},
            {u"2pet 3 9", u"2 Peter 3:9"}, {u"1jn 1 9", u"1 John 1:9"}, {u"2jn 1 6", u"2 John 1:6"},
            {u"3jn 1 4", u"3 John 1:4"}, {u"jude 1 24", u"Jude 1:24"}, {u"rev 21 4", u"Revelation 21:4"}};
    // One row per book, named after its typed text, covering all 66 books of the shipped list.
    for (const auto& [typed, reference] : books) {
        const QString t = QString::fromUtf16(typed);
        QTest::newRow(qPrintable(t)) << t << QString::fromUtf16(reference) << -1 << true;
    }
    QTest::newRow("upper case with dots") << u"JN.3.16"_s << u"John 3:16"_s << -1 << true;
    QTest::newRow("leading and repeated spaces") << u"  rom   8  1"_s << u"Romans 8:1"_s << -1 << true;
    QTest::newRow("psalm 119 verse 176") << u"ps 119 176"_s << u"Psalms 119:176"_s << -1 << true;
    // As with leadingNumber, digits split by a space read as one number: "1 6" becomes verse 16.
    QTest::newRow("digits split by a space read together") << u"jn 3 1 6"_s << u"John 3:16"_s << -1 << true;
    QTest::newRow("book and chapter") << u"john 3"_s << u"John 3:1"_s << -1 << true;
    QTest::newRow("book only") << u"john"_s << u"John 1:1"_s << 0 << true;
    QTest::newRow("verse out of range") << u"ps 119 177"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("chapter out of range") << u"ps 151 1"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("chapter 0") << u"gen 0 1"_s << u"Revelation 1:1"_s << 0 << false;
    QTest::newRow("colon reads as a space") << u"john 3:16"_s << u"John 3:16"_s << -1 << true;
    // "job" and "joel" must reach their own books even though "jo" begins both.
    QTest::newRow("job is not swallowed by jo") << u"job 1 1"_s << u"Job 1:1"_s << -1 << true;
    QTest::newRow("joel is not swallowed by jo") << u"joel 1 1"_s << u"Joel 1:1"_s << -1 << true;
}

void tst_QuickSelect::shippedReferences()
{
    const QString source = modFileOps::AddLastSlash(sourceDataFolder());
    if (!QFile::exists(source + u"kjv.txt"_s))
        QSKIP("The shipped Bible files are not in the data folder yet");
    // Loaded once, on the first row, and kept for every later row of this test. checkEnter
    // reselects book 65 each time, so rows do not depend on each other.
    static Loaded l(nullptr, source);
    checkEnter(l);
}

// References as people write them, on the shipped Bible: the result, or the reason shown under the box.
void tst_QuickSelect::writtenReferences_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reference"); // VerseReference afterwards
    QTest::addColumn<QString>("reason"); // empty when the verse was selected
    QTest::newRow("colon") << u"john 3:16"_s << u"John 3:16"_s << QString();
    QTest::newRow("comma") << u"John 3, 16"_s << u"John 3:16"_s << QString();
    QTest::newRow("range starts at its first verse") << u"john 3:16-18"_s << u"John 3:16"_s << QString();
    QTest::newRow("digit space book") << u"1 cor 13 4"_s << u"1 Corinthians 13:4"_s << QString();
    QTest::newRow("digit space john") << u"1 john 4 8"_s << u"1 John 4:8"_s << QString();
    QTest::newRow("digit space with colon") << u"2 Tim 3:16"_s << u"2 Timothy 3:16"_s << QString();
    QTest::newRow("roman one") << u"i cor 13 4"_s << u"1 Corinthians 13:4"_s << QString();
    QTest::newRow("roman two") << u"ii kings 2 11"_s << u"2 Kings 2:11"_s << QString();
    QTest::newRow("roman three") << u"III John 1:4"_s << u"3 John 1:4"_s << QString();
    QTest::newRow("word first") << u"first john 4 8"_s << u"1 John 4:8"_s << QString();
    QTest::newRow("ordinal 2nd") << u"2nd peter 3 9"_s << u"2 Peter 3:9"_s << QString();
    QTest::newRow("one-chapter book: number is the verse") << u"jude 3"_s << u"Jude 1:3"_s << QString();
    QTest::newRow("one-chapter book with chapter") << u"jude 1 24"_s << u"Jude 1:24"_s << QString();
    QTest::newRow("obadiah verse") << u"obad 15"_s << u"Obadiah 1:15"_s << QString();
    QTest::newRow("philemon verse") << u"phlm 6"_s << u"Philemon 1:6"_s << QString();
    QTest::newRow("2 john verse") << u"2 john 6"_s << u"2 John 1:6"_s << QString();
    QTest::newRow("isaiah untouched by the roman one") << u"isa 53 5"_s << u"Isaiah 53:5"_s << QString();
    QTest::newRow("whole name of three words") << u"Song of Solomon 2:1"_s << u"Song of Solomon 2:1"_s << QString();
    QTest::newRow("another name of the book") << u"Song of Songs 2:1"_s << u"Song of Solomon 2:1"_s << QString();
    QTest::newRow("whole name with its number") << u"1 John 4:8"_s << u"1 John 4:8"_s << QString();
    QTest::newRow("whole name, number joined") << u"1John 4:8"_s << u"1 John 4:8"_s << QString();
    QTest::newRow("whole name as listed") << u"Psalms 23:1"_s << u"Psalms 23:1"_s << QString();
    QTest::newRow("whole name, one-chapter book") << u"Philemon 6"_s << u"Philemon 1:6"_s << QString();
    QTest::newRow("whole name past its chapters")
        << u"Song of Solomon 9:1"_s << u"Genesis 1:1"_s << u"Song of Solomon has 8 chapters"_s;
    // A refused reference leaves the lists where they were: Show must not put up a verse nobody asked for.
    QTest::newRow("verse past a one-chapter book") << u"jude 30"_s << u"Genesis 1:1"_s << u"Jude has 25 verses"_s;
    QTest::newRow("chapter past the book") << u"ps 151"_s << u"Genesis 1:1"_s << u"Psalms has 150 chapters"_s;
    QTest::newRow("verse past the chapter") << u"ps 119:177"_s << u"Genesis 1:1"_s << u"Psalms 119 has 176 verses"_s;
    QTest::newRow("chapter missing") << u"gen x"_s << u"Genesis 1:1"_s << u"Type a chapter number after Genesis"_s;
    QTest::newRow("no such book") << u"zz 1 1"_s << u"Genesis 1:1"_s << u"No book begins with \"zz\""_s;
}

// A function-local static separate from the one in shippedReferences, so the shipped Bible is
// loaded once more for this test.
void tst_QuickSelect::writtenReferences()
{
    QFETCH(QString, typed);
    QFETCH(QString, reference);
    QFETCH(QString, reason);
    const QString source = modFileOps::AddLastSlash(sourceDataFolder());
    if (!QFile::exists(source + u"kjv.txt"_s))
        QSKIP("The shipped Bible files are not in the data folder yet");
    static Loaded l(nullptr, source);
    // Each row starts on Genesis 1:1, which is where a refused reference must leave the lists.
    l.nav->selectBook(0);
    const QuickSelect::KeyResult result = l.typeAndEnter(typed);
    QCOMPARE(l.nav->VerseReference, reference);
    QCOMPARE(result.reason, reason);
    // The key is ReferenceSelected exactly when no reason is given, and a refused Enter selects
    // the box text so that typing replaces it. For example, "jude 3" selects Jude 1:3 because a
    // one-chapter book reads its number as the verse.
    QCOMPARE(result.key == QuickSelect::ReferenceSelected, reason.isEmpty());
    QCOMPARE(result.selectBoxText, !reason.isEmpty());
    // Enter again on the red box: the same reason, the lists still where they were.
    if (!reason.isEmpty()) {
        // The text is passed straight to Enter without retyping, so the reason comes from the
        // refused state alone.
        const QuickSelect::KeyResult again = l.quick->InputKeyPress(QuickSelect::KeyEnter, typed, *l.nav);
        QCOMPARE(again.reason, reason);
        QCOMPARE(l.nav->VerseReference, reference);
    }
}

QTEST_GUILESS_MAIN(tst_QuickSelect)
#include "tst_QuickSelect.moc"
