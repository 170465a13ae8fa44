/*
 * Checks how Bible translations are read, searched, navigated, installed and projected, against
 * the small test Bible and against the shipped data. fixtureTranslation writes a translation of
 * the test Bible with Translation::write, then patches its header and appends one verse beyond the
 * King James numbering. Tests either parse those bytes straight into a Translation or install them
 * through BibleTranslations, which ScriptureNavigation then reads through setTranslations. Shipped
 * loads the real data folder once per instance, and the two tests that use it keep it in a
 * function-local static, so every data row shares one scan.
 */
#include "../projection/FakeMeasure.h"
#include "LoadedBible.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "scripture/BibleSearch.h"
#include "scripture/BibleTranslations.h"
#include "scripture/QuickSelect.h"
#include "scripture/Translation.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

#ifndef VERSALUM_DATA_DIR
#error "VERSALUM_DATA_DIR must name the folder of the shipped data"
#endif

namespace {

// A translation of the small test Bible: each verse "T b c:v", Genesis 1:2 missing, an extra Genesis 1:4.
QByteArray fixtureTranslation(const BibleFixture& fixture, const QString& abbreviation = u"TST"_s,
    const QString& extraLine = u"1 1 4\tT extra 1:4"_s)
{
    // One entry per verse of the fixture's chapter table, in book, chapter, verse order, so index
    // k is running verse k+1. The null QString at Genesis 1:2 is how a missing verse is written.
    // The ñ keeps the texts outside ASCII, yet extraAndMissingVerses expects the file not to be
    // marked UTF-8.
    std::vector<QString> texts;
    for (int b = 1; b <= 66; ++b)
        for (size_t c = 1; c <= fixture.chapters[size_t(b - 1)].size(); ++c)
            for (int v = 1; v <= fixture.chapters[size_t(b - 1)][c - 1]; ++v)
                texts.push_back(b == 1 && c == 1 && v == 2 ? QString() : u"T %1 %2:%3 ñ"_s.arg(b).arg(c).arg(v));
    TranslationHeader header;
    header.name = u"Test Translation"_s;
    header.abbreviation = abbreviation;
    header.language = u"es"_s;
    header.licence = u"Public domain"_s;
    // The third argument, no extra verses, is left empty here; the extra verse is added to the
    // bytes afterwards.
    QByteArray bytes = Translation::write(header, texts, {});
    // The header promises one extra line and the line follows with a CRLF ending. fileErrors
    // relies on both "Extra=1" and "1 1 4\t" being present in these bytes. An empty extraLine
    // leaves a file without extra verses.
    if (!extraLine.isEmpty()) {
        bytes.replace("Extra=0", "Extra=1");
        bytes += extraLine.toUtf8() + "\r\n";
    }
    return bytes;
}

// The members are declared in dependency order: bible is built from folders, and translations is
// created from paths set in the constructor body.
struct Shipped {
    DataFolders folders;
    modBible bible {folders};
    QTemporaryDir dir;
    std::unique_ptr<BibleTranslations> translations;
    Shipped()
    {
        // The program folder is the shipped data named at compile time. The Bible folder is a
        // fresh temporary directory, so no user translation is installed before the scan.
        folders.ProgramFolder = QStringLiteral(VERSALUM_DATA_DIR "/");
        folders.BibleFolder = dir.path() + u"/"_s;
        NoProgress progress;
        bible.LoadBible(progress);
        // The first folder is the user's translations under the temporary Bible folder; the second
        // is the shipped translations folder.
        translations = std::make_unique<BibleTranslations>(
            bible, folders.BibleFolder + u"Translations"_s, folders.ProgramFolder + u"translations"_s);
        translations->scan();
    }
};

} // namespace

// Each slot is run by QTest; a slot with a matching _data slot runs once per row added there.
class tst_Translations : public QObject {
    Q_OBJECT
private slots:
    void shippedReferences_data();
    void shippedReferences();
    void shippedSearchFoldsAccents();
    void fileErrors_data();
    void fileErrors();
    void extraAndMissingVerses();
    void nonLatinSearch_data();
    void nonLatinSearch();
    void navigationFollowsTranslation();
    void extraVersesAddressable_data();
    void extraVersesAddressable();
    void installRemoveAndOrder();
    void twoTranslationsFit_data();
    void twoTranslationsFit();
};

void tst_Translations::shippedReferences_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("begins"); // "" for a verse the translation lacks
    QTest::newRow("KJV John 3:16") << u"KJV"_s << 43 << 3 << 16 << u"For God so loved the world"_s;
    QTest::newRow("WEB John 3:16") << u"WEB"_s << 43 << 3 << 16
                                   << u"For God so loved the world, that he gave his only born Son"_s;
    QTest::newRow("RV1909 John 3:16") << u"RV1909"_s << 43 << 3 << 16 << u"Porque de tal manera amó Dios al mundo"_s;
    QTest::newRow("WEB Genesis 1:1") << u"WEB"_s << 1 << 1 << 1 << u"In the beginning, God created the heavens"_s;
    QTest::newRow("RV1909 Revelation 22:21") << u"RV1909"_s << 66 << 22 << 21 << u"La gracia de nuestro Señor"_s;
    // Versification: the WEB lacks Acts 8:37; the Spanish numbering of Numbers 12-13 is set back to the key's.
    QTest::newRow("WEB Acts 8:37 missing") << u"WEB"_s << 44 << 8 << 37 << QString();
    QTest::newRow("KJV Acts 8:37") << u"KJV"_s << 44 << 8 << 37 << u"And Philip said"_s;
    QTest::newRow("RV1909 Numbers 12:16") << u"RV1909"_s << 4 << 12 << 16 << u"Y DESPUÉS movió el pueblo de Haseroth"_s;
    QTest::newRow("RV1909 Numbers 13:1") << u"RV1909"_s << 4 << 13 << 1 << u"Y Jehová habló á Moisés"_s;
    QTest::newRow("RV1909 Jonah 1:17") << u"RV1909"_s << 32 << 1 << 17 << u"MAS Jehová había prevenido un gran pez"_s;
    // Job 38:39 to 40:24: the module's own numbering, and one verse of it holding nine of the King James ones.
    QTest::newRow("RV1909 Job 38:39") << u"RV1909"_s << 18 << 38 << 39 << u"¿CAZARÁS tú la presa para el león?"_s;
    QTest::newRow("RV1909 Job 39:1") << u"RV1909"_s << 18 << 39 << 1 << u"¿Sabes tú el tiempo en que paren"_s;
    QTest::newRow("RV1909 Job 39:28") << u"RV1909"_s << 18 << 39 << 28 << u"Ella habita y está en la piedra"_s;
    QTest::newRow("RV1909 Job 40:5") << u"RV1909"_s << 18 << 40 << 5 << u"Una vez hablé, y no responderé"_s;
    QTest::newRow("RV1909 Job 40:24") << u"RV1909"_s << 18 << 40 << 24 << u"¿Tomarálo alguno por sus ojos"_s;
}

void tst_Translations::shippedReferences()
{
    QFETCH(QString, translation);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QString, begins);
    // Static, so the shipped Bible and translations are loaded once and reused by every row of
    // this test.
    static Shipped shipped;
    // The three are KJV, WEB and RV1909, the abbreviations the rows use.
    QCOMPARE(shipped.translations->entries().size(), size_t(3));
    // Book, chapter and verse follow the King James numbering whatever the translation's own. A
    // verse the translation lacks comes back null rather than empty, which the isNull check tells
    // apart.
    const QString text = shipped.translations->verseText(translation, book, chapter, verse);
    if (begins.isEmpty())
        QVERIFY2(text.isNull(), qPrintable(text));
    else
        QVERIFY2(text.startsWith(begins), qPrintable(text));
}

void tst_Translations::shippedSearchFoldsAccents()
{
    Shipped shipped;
    BibleSearch* spanish = shipped.translations->search(u"RV1909"_s);
    QVERIFY(spanish);
    // The index is built before search is called; nonLatinSearch checks that the indexed search
    // and an unindexed scan agree.
    spanish->buildIndex();
    // "amó" and "Dios" found without accent or capital.
    const BibleSearchResult result = spanish->search(u"\"tal manera amo dios\""_s);
    QCOMPARE(result.total, 1);
    QCOMPARE(result.hits[0].book, 43);
    QCOMPARE(result.hits[0].chapter, 3);
    QCOMPARE(result.hits[0].verse, 16);
    QVERIFY(result.hits[0].text.contains(u"amó"_s));
    BibleSearch* english = shipped.translations->search(u"WEB"_s);
    english->buildIndex();
    // A lower-case query finding over a thousand verses shows that case is folded in English too.
    QVERIFY(english->search(u"yahweh"_s).total > 1000);
}

void tst_Translations::fileErrors_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    // Each row replaces one piece of a valid fixture file and gives part of the expected message.
    // "1 x 4" gives the extra verse no chapter number. "1 1 3" names a verse the key already has.
    // "Extra=9" promises nine extra lines when only one follows.
    QTest::newRow("signature") << QByteArray("Versalum Bible 1") << QByteArray("Some Bible 1")
                               << u"line 1: not a Versalum Bible file"_s;
    QTest::newRow("encoding") << QByteArray("Encoding=windows-1252") << QByteArray("Encoding=ebcdic")
                              << u"line 5: unknown encoding"_s;
    QTest::newRow("no abbreviation") << QByteArray("Abbreviation=TST") << QByteArray("Abbreviation=")
                                     << u"names no abbreviation"_s;
    QTest::newRow("extra without place") << QByteArray("1 1 4\t") << QByteArray("1 x 4\t")
                                         << u"line 84: an extra verse without"_s;
    QTest::newRow("extra the key holds") << QByteArray("1 1 4\t") << QByteArray("1 1 3\t")
                                         << u"line 84: an extra verse the King James numbering already holds"_s;
    QTest::newRow("short") << QByteArray("Extra=1") << QByteArray("Extra=9") << u"ends before its last verse"_s;
}

void tst_Translations::fileErrors()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    QByteArray bytes = fixtureTranslation(fixture);
    // The pattern must be present, or the replace would change nothing and the file would parse.
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    Translation t;
    QString error;
    QVERIFY(!t.parse(bytes, u"bad.vbible"_s, *loaded.bible, &error));
    // Every message starts with the name passed to parse and ", line ", even the ones that are not
    // about a single line.
    QVERIFY2(error.startsWith(u"bad.vbible, line "_s) && error.contains(message), qPrintable(error));
    // A failed parse leaves the Translation empty rather than half filled.
    QVERIFY(!t.loaded());
}

void tst_Translations::extraAndMissingVerses()
{
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    Translation t;
    QString error;
    QVERIFY2(t.parse(fixtureTranslation(fixture), u"t"_s, *loaded.bible, &error), qPrintable(error));
    QCOMPARE(t.header().abbreviation, u"TST"_s);
    // One fewer than the fixture: the empty Genesis 1:2 is not counted, and the extra verse does
    // not make up for it.
    QCOMPARE(t.header().verses, fixture.totalVerses() - 1);
    QVERIFY(!t.header().utf8);
    QCOMPARE(t.verseText(1, 1, 1), u"T 1 1:1 ñ"_s);
    QVERIFY(t.verseText(1, 1, 2).isNull());
    QCOMPARE(t.verseText(1, 1, 4), u"T extra 1:4"_s);
    // The fixture's Genesis 1 has three verses; the extra 1:4 makes four, and the missing 1:2
    // still holds its place.
    QCOMPARE(t.verseCount(1, 1), 4);
    QCOMPARE(t.verseCount(1, 2), 2);
    // The last verse of the last book shows that the texts were read to the end.
    QCOMPARE(t.verseText(66, 2, 2), u"T 66 2:2 ñ"_s);

    // A text the code page cannot hold is written and read as UTF-8, and still searched.
    std::vector<QString> texts(size_t(fixture.totalVerses()), u"Ἐν ἀρχῇ word"_s);
    TranslationHeader header;
    header.abbreviation = u"GRK"_s;
    Translation greek;
    // Only an abbreviation is set. Greek letters do not fit the code page, so write switches to
    // UTF-8, as the next line checks.
    QVERIFY(greek.parse(Translation::write(header, texts, {}), u"g"_s, *loaded.bible, &error));
    QVERIFY(greek.header().utf8);
    QCOMPARE(greek.verseText(2, 1, 1), u"Ἐν ἀρχῇ word"_s);
    // The search reads the translation's texts rather than the Bible's own.
    BibleSearch search(*loaded.bible, greek.searchTexts());
    // Every verse holds "word", so every verse is a hit.
    QCOMPARE(search.search(u"word"_s).total, fixture.totalVerses());
}

void tst_Translations::nonLatinSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("verse"); // the running verse found; 0 for none
    QTest::addColumn<QString>("marked"); // the first word marked in it
    // "αρχη" must match "ἀρχῇ" with breathing, accent and iota subscript folded away. "ΛΟΓΟΣ" ends
    // in a capital sigma that must match the final ς.
    QTest::newRow("Greek without accents") << u"αρχη"_s << 1 << u"ἀρχῇ"_s;
    QTest::newRow("Greek capitals, final sigma") << u"ΛΟΓΟΣ"_s << 1 << u"λόγος"_s;
    QTest::newRow("Greek accented as written") << u"ἀρχῇ"_s << 1 << u"ἀρχῇ"_s;
    QTest::newRow("Cyrillic any case") << u"слово"_s << 2 << u"Слово"_s;
    QTest::newRow("Cyrillic prefix") << u"нач*"_s << 2 << u"начале"_s;
    QTest::newRow("Korean") << u"말씀이"_s << 3 << u"말씀이"_s;
    QTest::newRow("Korean phrase") << u"\"말씀이 계시니라\""_s << 3 << u"말씀이"_s;
    // A phrase needs its words next to each other and in order, so reversing them finds nothing.
    QTest::newRow("Korean phrase out of order") << u"\"계시니라 말씀이\""_s << 0 << QString();
    // The Latin "logos" finds verse 4's "Logos", not the Greek word in its brackets.
    QTest::newRow("Latin in the same text") << u"logos"_s << 4 << u"Logos"_s;
}

// A translation the code page cannot hold is searched in its own letters, case and accents folded; the index
// and the reading of the text give the same answer.
void tst_Translations::nonLatinSearch()
{
    QFETCH(QString, query);
    QFETCH(int, verse);
    QFETCH(QString, marked);
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    // The filler word is non-Latin too, so the text needs UTF-8 and matches none of the queries;
    // texts 0 to 3 are running verses 1 to 4.
    std::vector<QString> texts(size_t(fixture.totalVerses()), u"ἄλλο"_s);
    texts[0] = u"Ἐν ἀρχῇ ἦν ὁ λόγος,"_s;
    texts[1] = u"В начале было Слово."_s;
    texts[2] = u"태초에 말씀이 계시니라."_s;
    texts[3] = u"The Logos (λόγος)."_s;
    TranslationHeader header;
    header.abbreviation = u"MIX"_s;
    Translation mixed;
    QString error;
    QVERIFY2(mixed.parse(Translation::write(header, texts, {}), u"m"_s, *loaded.bible, &error), qPrintable(error));
    QVERIFY(mixed.header().utf8);
    BibleSearch search(*loaded.bible, mixed.searchTexts());
    // scan reads the texts without an index; building the index afterwards lets the same query be
    // compared both ways.
    const BibleSearchResult read = search.scan(query);
    search.buildIndex();
    BibleSearchResult found = search.search(query);
    QCOMPARE(read.total, found.total);
    if (verse == 0) {
        QCOMPARE(found.total, 0);
        return;
    }
    QVERIFY(found.total >= 1);
    // "ΛΟΓΟΣ" also matches verse 4, and the row expects verse 1 as the first hit.
    BibleSearchHit& hit = found.hits[0];
    QCOMPARE(hit.running, verse);
    QCOMPARE(hit.text, texts[size_t(verse - 1)]);
    // markWords fills the hit's marks with start and length pairs, which mid uses below.
    search.markWords(found, hit);
    QVERIFY(!hit.marks.empty());
    // For "нач*" the mark covers the whole word "начале", not just the typed prefix.
    QCOMPARE(hit.text.mid(hit.marks[0].first, hit.marks[0].second), marked);
}

void tst_Translations::navigationFollowsTranslation()
{
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    // No shipped folder is given, so only KJV and what install adds are present.
    BibleTranslations translations(*loaded.bible, loaded.folders.BibleFolder + u"Translations"_s, QString());
    translations.scan();
    QString error;
    QVERIFY2(translations.install(fixtureTranslation(fixture), &error), qPrintable(error));
    ScriptureNavigation& nav = *loaded.nav;
    nav.setTranslations(&translations);
    loaded.open();
    // The fixture's KJV text of each verse is "book chapter:verse".
    QCOMPARE(nav.VerseText, u"1 1:1"_s);
    // List positions are zero based: position 1 is verse 2, the verse the TST translation leaves
    // out.
    nav.selectVerse(1);
    nav.pressShowVerse();
    QSignalSpy shown(&nav, &ScriptureNavigation::shownTextChanged);
    // The abbreviation matches in any case; translation() returns it as installed.
    QVERIFY(nav.setTranslation(u"tst"_s, &error));
    QCOMPARE(nav.translation(), u"TST"_s);
    // The shown verse stays selected and shown; the translation lacks it, so it reads as missing.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(nav.CurrentVerse, 2);
    QVERIFY(nav.VerseMissing);
    QCOMPARE(nav.VerseText, u"(not in TST)"_s);
    QCOMPARE(nav.projectedText(0, ContentKind::Scripture)->text, u"(not in TST)"_s);
    // The extra verse is in the list and next reaches it; then the next chapter.
    QCOMPARE(nav.verseList().size(), 4);
    nav.ScrollNextVerse();
    QCOMPARE(nav.VerseText, u"T 1 1:3 ñ"_s);
    nav.ScrollNextVerse();
    QCOMPARE(nav.VerseText, u"T extra 1:4"_s);
    nav.ScrollNextVerse();
    // After the extra verse, next moves on to verse 1 of chapter 2.
    QCOMPARE(nav.CurrentChapter, 2);
    // A second translation reads the same verse.
    QVERIFY(nav.setSecondTranslation(u"KJV"_s));
    QCOMPARE(nav.SecondVerseText, u"1 2:1"_s);
    // An unknown abbreviation fails and leaves the current translation as it was.
    QVERIFY(!nav.setTranslation(u"NONE"_s, &error));
    QCOMPARE(nav.translation(), u"TST"_s);
    QVERIFY(nav.setTranslation(u"KJV"_s));
    QCOMPARE(nav.VerseText, u"1 2:1"_s);
    // Back on KJV the list is the key's own two verses of Genesis 2.
    QCOMPARE(nav.verseList().size(), 2);
}

void tst_Translations::extraVersesAddressable_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the verse selected, or why nothing was
    // The EXT file's extra line adds a Genesis 3 that the key does not have. A verse of a
    // translation that lacks it is refused, with a reason naming the count that translation does
    // have.
    QTest::newRow("extra verse") << u"TST"_s << u"genesis 1 4"_s << u"T extra 1:4"_s;
    QTest::newRow("extra verse, King James") << u"KJV"_s << u"genesis 1 4"_s << u"Genesis 1 has 3 verses"_s;
    QTest::newRow("extra chapter") << u"EXT"_s << u"genesis 3 1"_s << u"T extra 3:1"_s;
    QTest::newRow("extra chapter, other translation") << u"TST"_s << u"genesis 3 1"_s << u"Genesis has 2 chapters"_s;
    QTest::newRow("verse past the extra") << u"EXT"_s << u"genesis 3 2"_s << u"Genesis 3 has 1 verses"_s;
}

// Verses and chapters a translation has beyond the King James numbering are reached by typing them, listed,
// and stepped into; another translation goes back to the numbering it has.
void tst_Translations::extraVersesAddressable()
{
    QFETCH(QString, translation);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    BibleTranslations translations(*loaded.bible, loaded.folders.BibleFolder + u"Translations"_s, QString());
    translations.scan();
    QString error;
    QVERIFY2(translations.install(fixtureTranslation(fixture), &error), qPrintable(error));
    QVERIFY2(translations.install(fixtureTranslation(fixture, u"EXT"_s, u"1 3 1\tT extra 3:1"_s), &error),
        qPrintable(error));
    ScriptureNavigation& nav = *loaded.nav;
    nav.setTranslations(&translations);
    loaded.open();
    QVERIFY(nav.setTranslation(translation));

    QuickSelect quick(*loaded.bible);
    // The typed text is expanded before Enter is pressed. The result either selects a reference or
    // carries a reason, which is compared with the row's text.
    quick.ExpandInput(typed);
    const QuickSelect::KeyResult result = quick.InputKeyPress(QuickSelect::KeyEnter, typed, nav);
    if (result.key == QuickSelect::ReferenceSelected)
        QCOMPARE(nav.VerseText, shown);
    else
        QCOMPARE(result.reason, shown);

    // Only a selected Genesis 3:1 in EXT leads on to the stepping checks.
    if (translation == u"EXT"_s && result.key == QuickSelect::ReferenceSelected) {
        // Two chapters of the key plus the extra one.
        QCOMPARE(nav.chapterList().size(), 3);
        // Back from the extra chapter and forward into it again.
        nav.ScrollPreviousVerse();
        QCOMPARE(nav.CurrentChapter, 2);
        nav.ScrollNextVerse();
        QCOMPARE(nav.VerseText, u"T extra 3:1"_s);
        // A translation without the chapter takes the book's last one.
        QVERIFY(nav.setTranslation(u"KJV"_s));
        // KJV has no chapter 3, so the current chapter drops to 2 and its first verse is shown.
        QCOMPARE(nav.chapterList().size(), 2);
        QCOMPARE(nav.CurrentChapter, 2);
        QCOMPARE(nav.VerseText, u"1 2:1"_s);
    }
}

void tst_Translations::installRemoveAndOrder()
{
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    // Stands in for the shipped translations folder and holds one file, SHP.
    QTemporaryDir shipped;
    {
        QFile file(shipped.path() + u"/SHP.vbible"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixtureTranslation(fixture, u"SHP"_s));
    }
    const QString folder = loaded.folders.BibleFolder + u"Translations/"_s;
    BibleTranslations translations(*loaded.bible, folder, shipped.path());
    translations.scan();
    // KJV plus SHP. The scan also copies the shipped file into the user folder, as the next checks
    // show.
    QCOMPARE(translations.entries().size(), size_t(2));
    QCOMPARE(translations.entries()[0].header.abbreviation, u"KJV"_s);
    QVERIFY(QFile::exists(folder + u"SHP.vbible"_s));

    // A failed install leaves the installed file as it was.
    QString error;
    // Forty bytes cut off and three extra verses promised: the file cannot parse.
    QByteArray broken = fixtureTranslation(fixture, u"SHP"_s);
    broken.chop(40);
    broken.replace("Extra=1", "Extra=3");
    const QByteArray before = TextLines::readBytes(folder + u"SHP.vbible"_s);
    QVERIFY(!translations.install(broken, &error));
    QCOMPARE(TextLines::readBytes(folder + u"SHP.vbible"_s), before);
    // A file naming itself KJV is refused.
    QVERIFY(!translations.install(fixtureTranslation(fixture, u"KJV"_s), &error));

    QVERIFY(translations.install(fixtureTranslation(fixture, u"NEW"_s), &error));
    // Moving NEW up one place turns KJV, SHP, NEW into KJV, NEW, SHP; removing SHP leaves KJV,
    // NEW.
    QVERIFY(translations.move(u"NEW"_s, -1));
    QVERIFY(translations.remove(u"SHP"_s, &error));
    // KJV cannot be removed; it can still be moved, as again.move shows.
    QVERIFY(!translations.remove(u"KJV"_s, &error));
    // A removed translation is moved into the Removed subfolder.
    QCOMPARE(QDir(folder + u"Removed"_s).entryList(QDir::Files).size(), 1);

    // Read again: the order kept, the removed shipped translation not copied back.
    BibleTranslations again(*loaded.bible, folder, shipped.path());
    again.scan();
    QCOMPARE(again.entries().size(), size_t(2));
    QCOMPARE(again.entries()[0].header.abbreviation, u"KJV"_s);
    QCOMPARE(again.entries()[1].header.abbreviation, u"NEW"_s);
    // NEW moves above KJV, and a third scan reads that order back from disk.
    QVERIFY(again.move(u"NEW"_s, -1));
    BibleTranslations third(*loaded.bible, folder, shipped.path());
    third.scan();
    QCOMPARE(third.entries()[0].header.abbreviation, u"NEW"_s);
}

void tst_Translations::twoTranslationsFit_data()
{
    QTest::addColumn<QRect>("projector");
    QTest::addColumn<bool>("sideBySide");
    // The projector rectangles sit to the right of the 1920-wide computer screen.
    QTest::newRow("stacked 1080p") << QRect(1920, 0, 1920, 1080) << false;
    QTest::newRow("stacked 720p") << QRect(1920, 0, 1280, 720) << false;
    QTest::newRow("side by side 1080p") << QRect(1920, 0, 1920, 1080) << true;
    QTest::newRow("side by side 720p") << QRect(1920, 0, 1280, 720) << true;
}

void tst_Translations::twoTranslationsFit()
{
    QFETCH(QRect, projector);
    QFETCH(bool, sideBySide);
    // A separate static from the one in shippedReferences, shared by the four rows here.
    static Shipped shipped;
    ScriptureNavigation nav(shipped.bible);
    nav.setTranslations(shipped.translations.get());
    nav.fillBookList();
    nav.setActivePanel(Panel::Scripture);
    // Esther 8:9, the longest verse, in both translations.
    nav.selectBook(shipped.bible.BookRecords[17].ListPosition - 1);
    // Zero-based list positions: chapter 8, verse 9, as the title check confirms.
    nav.selectChapter(7);
    nav.selectVerse(8);
    QVERIFY(nav.setTranslation(u"WEB"_s));
    QVERIFY(nav.setSecondTranslation(u"RV1909"_s));
    QVERIFY(nav.pressShowVerse());
    const ProjectedText shown = *nav.projectedText(0, ContentKind::Scripture);
    QCOMPARE(shown.title, u"Esther 8:9 (WEB / RV1909)"_s);

    ScreenSettings settings;
    ProjectionState state;
    RecordingMessages messages;
    settings.ComputerScreen = {0, 0, 1920, 1080};
    settings.ProjectorScreen = {projector.x(), projector.y(), projector.width(), projector.height()};
    settings.TwoTranslationsSideBySide = sideBySide;
    // The layout asks which panel is active through this hook and is told Scripture.
    state.hooks.activePanel = [] { return Panel::Scripture; };
    ProjectionLayout layout(settings, state, fakeMeasure, messages);
    // Form_Load sets the form up before any text is given to it.
    layout.Form_Load();
    QString title = shown.title, text = shown.text;
    // The columns from the projected text carry the two translations when they are shown side by
    // side.
    layout.UpdateText(title, text, 0, {}, shown.columns);
    // These are references into the layout, so after the later UpdateText and Refit calls they
    // read the new state.
    const ProjectionLabel& label = layout.picture.lblText[0];
    const ProjectionLabel& column = layout.picture.lblColumn[0];
    // No label may reach below the bottom offset.
    const double bottom = layout.formHeight - settings.BottomOffset;
    // Each label whole, neither beyond its box.
    const auto fitsItsBox = [&](const ProjectionLabel& l) {
        // fakeMeasure wraps the caption at the label's width; the text must fit across and reach
        // no lower than the bottom.
        const TextExtent extent = fakeMeasure(l.caption, l.font, l.width);
        return extent.width <= l.width && l.top + extent.height <= bottom;
    };
    if (!sideBySide) {
        // One fit for both texts, one above the other.
        QVERIFY(label.caption.startsWith(u"Then the king’s scribes were called"_s));
        QVERIFY(label.caption.contains(u"\r\n\r\nEntonces fueron llamados"_s));
        // Stacked, the one label takes the full text width.
        QCOMPARE(label.width, layout.TextWidth);
        QVERIFY(!column.visible);
    } else {
        // Two columns, each headed by its abbreviation, at one size, side by side within the line.
        QVERIFY(label.caption.startsWith(u"WEB\r\nThen the king’s scribes were called"_s));
        QVERIFY(column.caption.startsWith(u"RV1909\r\nEntonces fueron llamados"_s));
        QVERIFY(column.visible);
        QCOMPARE(column.font.size, label.font.size);
        QCOMPARE(column.top, label.top);
        // The first column ends before the second begins.
        QVERIFY(label.left + label.width < column.left);
        QVERIFY(column.left + column.width <= settings.LeftOffset + layout.TextWidth);
        QVERIFY2(fitsItsBox(column), qPrintable(QString::number(column.font.size)));
    }
    // The long verse must be set below size 50 at both projector sizes.
    QVERIFY(label.font.size < 50);
    QVERIFY2(fitsItsBox(label), qPrintable(QString::number(label.font.size)));
    // Fitting the verse shows no message.
    QVERIFY(messages.shown.empty());

    if (sideBySide) {
        // A shorter verse after it: both columns fitted again, still at one size; then the projector
        // shrinks under it and the columns follow.
        nav.selectVerse(0);
        QVERIFY(nav.pressShowVerse());
        const ProjectedText next = *nav.projectedText(0, ContentKind::Scripture);
        title = next.title, text = next.text;
        layout.UpdateText(title, text, 0, {}, next.columns);
        QVERIFY(column.caption.startsWith(u"RV1909\r\n"_s));
        QCOMPARE(column.font.size, label.font.size);
        settings.ProjectorScreen = {projector.x(), projector.y(), 800, 600};
        // Refit lays the same text out again for the smaller projector.
        layout.Refit();
        QVERIFY(column.visible);
        QCOMPARE(column.font.size, label.font.size);
        QVERIFY(column.left + column.width <= settings.LeftOffset + layout.TextWidth);
        QVERIFY(fitsItsBox(label));
        QVERIFY(fitsItsBox(column));
    }
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_Translations)
#include "tst_Translations.moc"
