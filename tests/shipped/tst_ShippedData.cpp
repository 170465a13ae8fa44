// Checks the default data files that ship beside the program: every file is
// read the way the program reads it and the facts the formats promise are
// verified, so a regenerated or hand-edited file cannot ship broken.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QtTest>

#include "TestSupport.h"
#include "base/ErrorReport.h"
#include "songs/SongText.h"

#include <zip.h>

#include <memory>
#include <vector>

#ifndef VERSALUM_DATA_DIR
#error "VERSALUM_DATA_DIR must name the folder of the shipped data"
#endif

namespace {

// Resolves a name inside the data folder fixed at build time, so the tests read the shipped files
// where they lie and not copies.
QString dataPath(const QString& name)
{
    return QDir(QStringLiteral(VERSALUM_DATA_DIR)).filePath(name);
}

// A file that cannot be opened gives an empty array, the same as an empty file; textFilesUseCrLf
// reports both as missing or empty, and the other tests then fail on their line counts.
QByteArray readBytes(const QString& name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Windows-1252 maps each byte to one character, so decoding line by line after splitting on bytes
// gives the same text as decoding the whole file.
QString decode1252(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

// A line ends at CR LF or at a lone CR; a lone LF stays inside the line.
// The last line needs no line end.
QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Trace of "a\r\nb\rc\n": the CR at 1 ends "a" and skips the LF, the CR at 4 ends "b", and the
    // tail "c\n" becomes the last line with its LF kept. Empty input gives no lines, and a final
    // CR LF adds no empty line.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\r')
            continue;
        lines.append(bytes.mid(start, i - start));
        // The bound check lets a CR at the very end close its line without reading past the array.
        if (i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

// Splits on raw bytes before decoding, so the line rule of splitLines holds for text files too.
QStringList textLines(const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& line : splitLines(bytes))
        lines.append(decode1252(line));
    return lines;
}

QStringList readLines(const QString& name)
{
    return textLines(readBytes(name));
}

// Leading decimal digits of a text, 0 when it does not start with one.
int leadingNumber(const QString& text)
{
    // Example: "16a" gives 16, "a16" and "" give 0. The value is built one digit at a time, from
    // left to right.
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Deleter for std::unique_ptr: zip_discard closes the archive and frees it without writing
// anything back, which suits an archive opened read-only.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

} // namespace

// Qt Test calls initTestCase once before the other slots; it fills the members below, and the
// slots only read them.
class tst_ShippedData : public QObject {
    Q_OBJECT

    // Bible layout from toc.txt: verse counts per book and chapter
    std::vector<std::vector<int>> chapters;
    // Running numbers start at 1, so the first entry is 1 and each later entry adds all verse
    // counts of the books before it.
    std::vector<int> firstVerseOfBook; // running number of verse 1:1, per book
    // One decoded line of kjv.txt per verse, in canonical order; the verse with running number n
    // is at index n − 1.
    QStringList verseTexts;
    // The first 66 lines of book.txt, in list order, so book number k is at index k − 1.
    QStringList bookNames;
    // The 66 lines of twsearchab.txt, each forced to 7 characters and joined, so slot k starts at
    // character 7 × (k − 1).
    QString crossRefBookTable;

    // No bounds checks: the book, chapter and verse must exist. Example: book 1, chapter 2, verse
    // 3, with 31 verses in chapter 1, gives 1 + 31 + 3 − 1 = 34.
    int runningNumber(int book, int chapter, int verse) const
    {
        int n = firstVerseOfBook[book - 1];
        for (int c = 1; c < chapter; ++c)
            n += chapters[book - 1][c - 1];
        return n + verse - 1;
    }

    bool verseExists(int book, int chapter, int verse) const
    {
        // The && chain stops at the first range that fails, so the vectors are indexed only after
        // book and chapter are known to be in range; book 0 from a failed lookup is rejected here.
        return book >= 1 && book <= int(chapters.size()) && chapter >= 1 && chapter <= int(chapters[book - 1].size())
            && verse >= 1 && verse <= chapters[book - 1][chapter - 1];
    }

    // Book of a cross-reference abbreviation, found as the program finds it:
    // padded to 7 characters and searched anywhere in the 66-slot table.
    // 0 when the text is not in the table (the program would fall back to
    // book 1, which here counts as a fault).
    int crossRefBook(const QString& abbreviation) const
    {
        // Shorter texts are padded with spaces and longer ones cut, so "Ab" becomes "Ab" followed
        // by 5 spaces.
        const QString key = (abbreviation + QString(7, QLatin1Char(' '))).left(7);
        const qsizetype at = crossRefBookTable.indexOf(key);
        // A hit at character 14 falls in slot 2 and gives book 3; a hit that spans two slots is
        // still counted for the slot it starts in.
        return at < 0 ? 0 : int(at / 7) + 1;
    }

private slots:
    // If any check in initTestCase fails, Qt Test runs none of the other test functions, so the
    // slots can rely on the loaded tables.
    void initTestCase();
    void textFilesUseCrLf_data();
    void textFilesUseCrLf();
    void bibleTextMatchesTableOfContents();
    void bookListNamesAndOrder();
    void abbreviationRecordsPointAtBooks();
    void quickSelectFindsIntendedBook_data();
    void quickSelectFindsIntendedBook();
    void helpListAbbreviationsSelectTheirBook();
    void crossReferencesResolve();
    void packedSongsMatchTheIndex();
    void songBookNames();
    void themesHold25Colours_data();
    void themesHold25Colours();
    void rotationVersesQuoteTheBible();
    void recurringEventsAreUsable();
    void keystrokeHelpIsPresent();
    void backgroundIsA24BitBitmap();

private:
    // One bookab.txt record: the abbreviation as typed and the book number it selects, 1 to 66, or
    // 0 when that line is not a number.
    struct Abbreviation {
        QString text;
        int listPosition;
    };
    // Kept in file order, since findBook returns the first record that matches.
    QList<Abbreviation> abbreviations;
    int findBook(const QString& typed) const;
};

void tst_ShippedData::initTestCase()
{
    // Every text file is decoded with this codec; without it the later comparisons would fail for
    // a reason unrelated to the data.
    QVERIFY2(QStringDecoder("windows-1252").isValid(), "Qt lacks the Windows-1252 codec");

    // Split on raw bytes and never decoded: each byte of a line is one chapter's verse count plus
    // 32, so byte 208 means 176 verses.
    const QList<QByteArray> toc = splitLines(readBytes(QStringLiteral("toc.txt")));
    // A failed QCOMPARE returns from initTestCase, so the loop below never runs on a table with a
    // wrong number of books.
    QCOMPARE(toc.size(), 66);
    int running = 1;
    for (const QByteArray& line : toc) {
        firstVerseOfBook.push_back(running);
        std::vector<int> counts;
        for (char c : line) {
            // The cast through unsigned char keeps bytes above 127 positive; a plain char could be
            // signed and give negative counts.
            counts.push_back(int(static_cast<unsigned char>(c)) - 32);
            running += counts.back();
        }
        chapters.push_back(counts);
    }

    verseTexts = readLines(QStringLiteral("kjv.txt"));
    const QStringList bookFile = readLines(QStringLiteral("book.txt"));
    QVERIFY(bookFile.size() >= 66);
    bookNames = bookFile.mid(0, 66);

    for (const QString& line : readLines(QStringLiteral("twsearchab.txt")))
        crossRefBookTable += (line + QString(5, QLatin1Char(' '))).left(7);

    const QStringList ab = readLines(QStringLiteral("bookab.txt"));
    // Three header lines, then records of four lines: abbreviation, book name, book number, and a
    // fourth line checked to hold the same number. The bound i + 3 < size leaves out an incomplete
    // last record, and abbreviationRecordsPointAtBooks checks that none is left out.
    for (qsizetype i = 3; i + 3 < ab.size(); i += 4)
        abbreviations.append({ab.at(i), ab.at(i + 2).trimmed().toInt()});
}

// First record in file order whose abbreviation the normalised text begins with.
int tst_ShippedData::findBook(const QString& typed) const
{
    // Example: "  GEN.1.1" becomes "gen 1 1" after lowering, trimming and turning dots into
    // spaces.
    QString text = typed.toLower().trimmed().replace(QLatin1Char('.'), QLatin1Char(' '));
    // Repeats until no double space is left, so any run of spaces shrinks to one.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    for (const Abbreviation& a : abbreviations) {
        // A plain prefix test: a shorter abbreviation that is a prefix of a longer one must come
        // later in the file, or typing the longer one selects the shorter one's book, as the
        // "phil" and "phile" rows check.
        if (a.listPosition > 0 && text.left(a.text.size()) == a.text)
            return a.listPosition;
    }
    // 0 means no record matched.
    return 0;
}

void tst_ShippedData::textFilesUseCrLf_data()
{
    QTest::addColumn<QString>("name");
    // Every shipped text file, each checked for the same line-end rule.
    for (const char* name : {"kjv.txt", "book.txt", "toc.txt", "bookab.txt", "tips.txt", "twsearchab.txt",
             "crossref.txt", "songV2.dta", "book.dta", "keys.txt", "verses.vrs", "recur.txt", "Default Colors$.pal",
             "Dark Monochrome$.pal", "Light Monochrome$.pal", "Medium Monochrome$.pal", "Windows$.pal"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_ShippedData::textFilesUseCrLf()
{
    QFETCH(QString, name);
    const QByteArray bytes = readBytes(name);
    // readBytes gives an empty array both for a missing file and for an empty one, so this message
    // covers both.
    QVERIFY2(!bytes.isEmpty(), qPrintable(name + QLatin1String(" is missing or empty")));
    QVERIFY(bytes.endsWith("\r\n"));
    // Every LF belongs to a CR LF and, on the next line, every CR does too, so the file has no
    // lone LF or CR and splitLines cuts it only at CR LF.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // Only tips.txt and keys.txt may hold blank lines.
    QVERIFY2(!bytes.contains("\r\n\r\n") || name == QLatin1String("tips.txt") || name == QLatin1String("keys.txt"),
        "blank line in a file that has none");
}

void tst_ShippedData::bibleTextMatchesTableOfContents()
{
    // One line per verse, so this total must equal the sum of the table of contents.
    QCOMPARE(verseTexts.size(), 31102);
    int total = 0;
    for (const auto& book : chapters)
        for (int count : book) {
            // 176 is the largest count the table may hold, the count of Psalm 119 checked below.
            QVERIFY(count >= 1 && count <= 176);
            total += count;
        }
    QCOMPARE(total, 31102);
    // Index 18 is the nineteenth book; index 118 of its chapters is chapter 119.
    QCOMPARE(int(chapters[18].size()), 150); // Psalms
    QCOMPARE(chapters[18][118], 176); // Psalm 119, byte 208
    for (const QString& text : verseTexts)
        QVERIFY(!text.trimmed().isEmpty() && text == text.trimmed());
    QCOMPARE(verseTexts.first(), QStringLiteral("In the beginning God created the heaven and the earth."));
    // Book 43, chapter 3, verse 16; the − 1 turns the 1-based running number into a list index.
    QCOMPARE(verseTexts.at(runningNumber(43, 3, 16) - 1),
        QStringLiteral("For God so loved the world, that he gave his only begotten Son, that "
                       "whosoever believeth in him should not perish, but have everlasting life."));
    QCOMPARE(verseTexts.last(), QStringLiteral("The grace of our Lord Jesus Christ be with you all. Amen."));
}

void tst_ShippedData::bookListNamesAndOrder()
{
    const QStringList lines = readLines(QStringLiteral("book.txt"));
    // 66 book names followed by 66 list positions.
    QCOMPARE(lines.size(), 132);
    QCOMPARE(bookNames.at(0), QStringLiteral("Genesis"));
    QCOMPARE(bookNames.at(8), QStringLiteral("1 Samuel"));
    QCOMPARE(bookNames.at(18), QStringLiteral("Psalms"));
    QCOMPARE(bookNames.at(21), QStringLiteral("Song of Solomon"));
    QCOMPARE(bookNames.at(65), QStringLiteral("Revelation"));
    // The set has 66 members only if no book name repeats.
    QCOMPARE(QSet<QString>(bookNames.begin(), bookNames.end()).size(), 66);
    // list order is canonical: cross references use the book number as list position
    for (int k = 1; k <= 66; ++k)
        QCOMPARE(lines.at(65 + k).trimmed().toInt(), k);
}

void tst_ShippedData::abbreviationRecordsPointAtBooks()
{
    const QStringList lines = readLines(QStringLiteral("bookab.txt"));
    QVERIFY(lines.size() > 3);
    // Three header lines and then whole four-line records only, so the i + 3 reads in the loop
    // stay in range.
    QCOMPARE((lines.size() - 3) % 4, 0);
    // Confirms that initTestCase took every record.
    QCOMPARE(abbreviations.size(), (lines.size() - 3) / 4);
    static const QRegularExpression form(QStringLiteral("^[0-9a-z]+$"));
    QSet<QString> seen;
    for (qsizetype i = 3; i < lines.size(); i += 4) {
        const QString& abbreviation = lines.at(i);
        QVERIFY2(form.match(abbreviation).hasMatch(), qPrintable(abbreviation));
        QVERIFY2(!seen.contains(abbreviation), qPrintable(abbreviation));
        seen.insert(abbreviation);
        bool ok = false;
        const int position = lines.at(i + 2).trimmed().toInt(&ok);
        QVERIFY2(ok && position >= 1 && position <= 66, qPrintable(abbreviation));
        // The name line must match the book at the record's position in book.txt.
        QCOMPARE(lines.at(i + 1), bookNames.at(position - 1));
        QCOMPARE(lines.at(i + 3).trimmed().toInt(), position);
        // the book selected by typing the abbreviation is its own
        QCOMPARE(findBook(abbreviation + QLatin1String(" 1 1")), position);
    }
}

void tst_ShippedData::quickSelectFindsIntendedBook_data()
{
    // An empty expected name means no record may match.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("book");
    QTest::newRow("john") << "john 3 16"
                          << "John";
    QTest::newRow("jn") << "jn 3 16"
                        << "John";
    QTest::newRow("joh") << "joh 3 16"
                         << "John";
    QTest::newRow("job") << "job 19 25"
                         << "Job";
    QTest::newRow("joel") << "joel 2 28"
                          << "Joel";
    QTest::newRow("jonah") << "jonah 1 17"
                           << "Jonah";
    QTest::newRow("joshua") << "joshua 1 9"
                            << "Joshua";
    QTest::newRow("josh") << "josh 24 15"
                          << "Joshua";
    QTest::newRow("jo alone matches nothing") << "jo 3 16"
                                              << "";
    QTest::newRow("judges") << "judg 6 12"
                            << "Judges";
    QTest::newRow("jude") << "jude 1 24"
                          << "Jude";
    QTest::newRow("1jn") << "1jn 1 9"
                         << "1 John";
    QTest::newRow("1john") << "1john 4 8"
                           << "1 John";
    QTest::newRow("3jn") << "3jn 1 2"
                         << "3 John";
    QTest::newRow("1cor") << "1cor 13 4"
                          << "1 Corinthians";
    QTest::newRow("1chr") << "1chr 16 34"
                          << "1 Chronicles";
    QTest::newRow("phil") << "phil 4 13"
                          << "Philippians";
    QTest::newRow("phile") << "phile 1 6"
                           << "Philemon";
    QTest::newRow("philemon") << "philemon 1 6"
                              << "Philemon";
    QTest::newRow("ps") << "ps 23 1"
                        << "Psalms";
    QTest::newRow("psalm") << "psalm 23 1"
                           << "Psalms";
    QTest::newRow("song") << "song 2 4"
                          << "Song of Solomon";
    QTest::newRow("ezr") << "ezr 7 10"
                         << "Ezra";
    QTest::newRow("ezek") << "ezek 37 4"
                          << "Ezekiel";
    QTest::newRow("upper case with dots") << "GEN.1.1"
                                          << "Genesis";
    QTest::newRow("leading spaces") << "   rev 22 21"
                                    << "Revelation";
    QTest::newRow("revelations") << "revelations 3 20"
                                 << "Revelation";
}

void tst_ShippedData::quickSelectFindsIntendedBook()
{
    QFETCH(QString, typed);
    QFETCH(QString, book);
    const int position = findBook(typed);
    // Position 0 is turned into an empty string, so it compares equal to the empty rows.
    QCOMPARE(position ? bookNames.at(position - 1) : QString(), book);
}

void tst_ShippedData::helpListAbbreviationsSelectTheirBook()
{
    const QStringList lines = readLines(QStringLiteral("tips.txt"));
    // The book list starts on the line after the first line holding "~".
    const qsizetype marker = lines.indexOf(QRegularExpression(QStringLiteral(".*~.*")));
    QVERIFY2(marker >= 0, "tips.txt has no line containing ~");
    const QStringList entries = lines.mid(marker + 1);
    QVERIFY(entries.size() >= 66);
    QSet<int> covered;
    for (const QString& entry : entries) {
        // Split at the last space, so names with spaces such as "Song of Solomon" stay whole and
        // the abbreviation is the last word.
        const qsizetype space = entry.lastIndexOf(QLatin1Char(' '));
        QVERIFY2(space > 0, qPrintable(entry));
        const QString name = entry.left(space).trimmed();
        const QString abbreviation = entry.mid(space + 1);
        const int position = findBook(abbreviation + QLatin1Char(' '));
        QVERIFY2(position > 0, qPrintable(entry));
        QCOMPARE(bookNames.at(position - 1), name);
        covered.insert(position);
    }
    // Every book must appear at least once; more than 66 entries are allowed.
    QCOMPARE(covered.size(), 66);
}

void tst_ShippedData::crossReferencesResolve()
{
    const QStringList abbreviationsOfBooks = readLines(QStringLiteral("twsearchab.txt"));
    QCOMPARE(abbreviationsOfBooks.size(), 66);
    for (const QString& a : abbreviationsOfBooks) {
        // 2 to 7 characters without spaces, so each line fills exactly one 7-character slot in
        // crossRefBookTable.
        QVERIFY2(a.size() >= 2 && a.size() <= 7 && !a.contains(QLatin1Char(' ')), qPrintable(a));
        // indexOf gives the first line with this text, so a repeated abbreviation, or one whose
        // padded key is found first in an earlier slot, fails here.
        QCOMPARE(crossRefBook(a), int(abbreviationsOfBooks.indexOf(a)) + 1);
    }

    const QStringList lines = readLines(QStringLiteral("crossref.txt"));
    // One line per verse; n walks them in the same book, chapter and verse order as the table of
    // contents.
    QCOMPARE(lines.size(), 31102);
    qsizetype references = 0;
    int n = 0;
    for (int book = 1; book <= 66; ++book) {
        for (int chapter = 1; chapter <= int(chapters[book - 1].size()); ++chapter) {
            for (int verse = 1; verse <= chapters[book - 1][chapter - 1]; ++verse) {
                const QString& line = lines.at(n++);
                QVERIFY2(line.endsWith(QLatin1Char(';')), qPrintable(line));
                // The final ";" leaves an empty last field: "A 1:1;B 2:3;" splits into "A 1:1", "B
                // 2:3" and "", so the loop starts after the verse's own reference and stops before
                // the empty field.
                const QStringList fields = line.split(QLatin1Char(';'));
                const QString own
                    = QStringLiteral("%1 %2:%3").arg(abbreviationsOfBooks.at(book - 1)).arg(chapter).arg(verse);
                QCOMPARE(fields.first(), own);
                for (qsizetype k = 1; k + 1 < fields.size(); ++k) {
                    const QString& ref = fields.at(k);
                    // as the program reads it: abbreviation before the first
                    // space, chapter up to the ":", verse after the first ":"
                    const qsizetype space = ref.indexOf(QLatin1Char(' '));
                    const qsizetype colon = ref.indexOf(QLatin1Char(':'));
                    // The colon must come after the first space, so the chapter text between them
                    // is well formed.
                    QVERIFY2(space > 0 && colon > space, qPrintable(line));
                    const int b = crossRefBook(ref.left(space));
                    // leadingNumber ignores text after the digits; a book that is not found gives
                    // 0, and verseExists rejects it.
                    const int c = leadingNumber(ref.mid(space + 1, colon - space - 1));
                    const int v = leadingNumber(ref.mid(colon + 1));
                    QVERIFY2(verseExists(b, c, v), qPrintable(ref + QLatin1String(" in ") + own));
                    ++references;
                }
            }
        }
    }
    // A lower bound on the total, so a file with most references missing fails.
    QVERIFY(references > 200000);
}

void tst_ShippedData::packedSongsMatchTheIndex()
{
    // the index: title, tab, [book 1,book 2,book 3,key]
    static const QRegularExpression bracket(QStringLiteral("^\\[(\\d+),(\\d+),(\\d+),([^\\]]*)\\]$"));
    QSet<QString> indexTitles;
    int indexLines = 0;
    for (const QString& line : readLines(QStringLiteral("songV2.dta"))) {
        // Skipped for safety, though textFilesUseCrLf already forbids blank lines in this file.
        if (line.isEmpty())
            continue;
        ++indexLines;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        QVERIFY2(tab > 0, qPrintable(line));
        QVERIFY2(bracket.match(line.mid(tab + 1)).hasMatch(), qPrintable(line));
        // Titles are compared in upper case, so two index titles that differ only in case count as
        // the same title.
        indexTitles.insert(line.left(tab).toUpper());
    }
    // Equal only if no title repeats, ignoring case.
    QCOMPARE(indexTitles.size(), indexLines);
    QVERIFY(indexLines >= 40);

    int error = 0;
    // Held by unique_ptr with ZipCloser, so the archive is released on every early return of a
    // failed check.
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(dataPath(QStringLiteral("filesV2"))).constData(), ZIP_RDONLY, &error));
    QVERIFY2(archive, "filesV2 is not a readable zip archive");
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    QSet<QString> songTitles;
    static const QRegularExpression verseStart(QStringLiteral("^[1-9][0-9]?\\. "));
    static const QRegularExpression chorusStart(QStringLiteral("^(Chorus|Coro)(: | #[1-6]: )"));
    for (zip_int64_t i = 0; i < entries; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), i, 0));
        QVERIFY2(name.endsWith(QLatin1String(".txt")), qPrintable(name));
        zip_stat_t st;
        QCOMPARE(zip_stat_index(archive.get(), i, 0, &st), 0);
        // Sized from the entry's stat record, so the whole text is read in one call.
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t* file = zip_fopen_index(archive.get(), i, 0);
        QVERIFY2(file, qPrintable(name));
        const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
        // Closed before the compare, so a short read that fails the test does not leave the entry
        // open.
        zip_fclose(file);
        QCOMPARE(got, zip_int64_t(st.size));
        // Each song file must end in CR LF, like the other text files.
        QVERIFY2(bytes.endsWith("\r\n"), qPrintable(name));

        const QStringList lines = textLines(bytes);
        QVERIFY2(lines.size() >= 2, qPrintable(name));
        const QString& title = lines.first();
        // Every song must be listed in the index.
        QVERIFY2(indexTitles.contains(title.trimmed().toUpper()), qPrintable(name + QLatin1String(": ") + title));
        songTitles.insert(title.trimmed().toUpper());

        // The program's own reader and parser: at least one verse or chorus, within the limits, no message.
        RecordingMessages messages;
        // A thrown VersalumError becomes a test failure that names the song file.
        try {
            const SongTexts texts = readSongText(songLines(bytes), false);
            const SongParts parts = ProcessSong(texts.verseText, texts.chorusText, messages);
            QVERIFY2(parts.SongVerseCount + parts.SongChorusCount >= 1,
                qPrintable(name + QLatin1String(" has no verse and no chorus")));
            QVERIFY2(!parts.overLong, qPrintable(name));
        } catch (const VersalumError& e) {
            QFAIL(qPrintable(name + QLatin1String(": ") + e.description()));
        }
        // Any message recorded while parsing fails the test and is shown with the file name.
        QVERIFY2(messages.shown.empty(), qPrintable(name + QLatin1String(": ") + messages.texts().join(u' ')));
    }
    // As many distinct titles as entries means no two files share a title; the equal sets then
    // prove that every index title has a file and every file has an index title.
    QCOMPARE(songTitles.size(), int(entries));
    QCOMPARE(songTitles, indexTitles);
}

void tst_ShippedData::songBookNames()
{
    const QStringList lines = readLines(QStringLiteral("book.dta"));
    // Exactly three lines, each holding a name.
    QCOMPARE(lines.size(), 3);
    for (const QString& name : lines)
        QVERIFY(!name.trimmed().isEmpty());
}

void tst_ShippedData::themesHold25Colours_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Default Colors$.pal", "Dark Monochrome$.pal", "Light Monochrome$.pal",
             "Medium Monochrome$.pal", "Windows$.pal"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_ShippedData::themesHold25Colours()
{
    QFETCH(QString, name);
    const QStringList lines = readLines(name);
    QCOMPARE(lines.size(), 25);
    QList<int> colours;
    for (const QString& line : lines) {
        bool ok = false;
        const int value = line.trimmed().toInt(&ok);
        // A 24-bit colour value, 0 to 0xFFFFFF.
        QVERIFY2(ok && value >= 0 && value <= 0xFFFFFF, qPrintable(line));
        colours.append(value);
    }
    // lines 24 and 25 are the typing colours; both 0 would be replaced at start-up
    QVERIFY(colours.at(23) != 0 || colours.at(24) != 0);
    if (name == QLatin1String("Default Colors$.pal")) {
        // Copies one byte into all three colour bytes: grey(178) = 178 + 45568 + 11665408 =
        // 0xB2B2B2.
        auto grey = [](int v) { return v + 256 * v + 65536 * v; };
        const QList<int> defaults = {grey(178), grey(240), grey(0), grey(105), grey(173), grey(166), grey(255),
            grey(95), grey(255), grey(0), grey(255), grey(0), grey(240), grey(240), grey(0), grey(240), grey(0),
            grey(240), grey(0), grey(240), grey(0), grey(240), grey(0), grey(0), grey(240)};
        QCOMPARE(colours, defaults);
    }
}

void tst_ShippedData::rotationVersesQuoteTheBible()
{
    const QStringList lines = readLines(QStringLiteral("verses.vrs"));
    // The first line must quote Psalm 100:4 exactly.
    QVERIFY(lines.size() >= 30);
    QCOMPARE(lines.first(),
        QStringLiteral("Psalms 100:4|Enter into his gates with thanksgiving, and into "
                       "his courts with praise: be thankful unto him, and bless his name."));
    // The greedy first group lets book names hold spaces, as in "Song of Solomon 2:4".
    static const QRegularExpression reference(QStringLiteral("^(.+) (\\d+):(\\d+)$"));
    for (const QString& line : lines) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        QVERIFY2(bar > 0, qPrintable(line));
        const auto match = reference.match(line.left(bar));
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // An unknown name gives index −1 and book 0, which verseExists then rejects.
        const int book = int(bookNames.indexOf(match.captured(1))) + 1;
        const int chapter = match.captured(2).toInt();
        const int verse = match.captured(3).toInt();
        QVERIFY2(verseExists(book, chapter, verse), qPrintable(line));
        // The text after the bar must match the Bible verse exactly.
        QCOMPARE(line.mid(bar + 1), verseTexts.at(runningNumber(book, chapter, verse) - 1));
    }
}

void tst_ShippedData::recurringEventsAreUsable()
{
    const QStringList lines = readLines(QStringLiteral("recur.txt"));
    QVERIFY(lines.size() >= 12);
    for (const QString& line : lines) {
        QVERIFY(!line.trimmed().isEmpty());
        // At most 300 characters per event.
        QVERIFY(line.size() <= 300);
        // neither separator of the event file may appear in an event text
        QVERIFY2(!line.contains(QLatin1Char('|')) && !line.contains(QLatin1Char('\\')), qPrintable(line));
    }
}

void tst_ShippedData::keystrokeHelpIsPresent()
{
    const QStringList lines = readLines(QStringLiteral("keys.txt"));
    QVERIFY(lines.size() > 10);
    // The lines are joined so each key name can be found in any line.
    const QString all = lines.join(QLatin1Char('\n'));
    for (const char* key : {"Ctrl+Tab", "Alt+B", "Alt+K", "Alt+N", "Alt+P", "Alt+S", "Alt+Q", "Alt+C"})
        QVERIFY2(all.contains(QLatin1String(key)), key);
}

void tst_ShippedData::backgroundIsA24BitBitmap()
{
    const QByteArray bmp = readBytes(QStringLiteral("background.bmp"));
    // A 14-byte file header plus a 40-byte information header makes 54 bytes, so the fixed fields
    // read below exist.
    QVERIFY(bmp.size() > 54);
    QVERIFY(bmp.startsWith("BM"));
    // Reads a little-endian 32-bit value at a byte offset.
    auto u32 = [&bmp](int at) {
        return quint32(quint8(bmp[at])) | quint32(quint8(bmp[at + 1])) << 8 | quint32(quint8(bmp[at + 2])) << 16
            | quint32(quint8(bmp[at + 3])) << 24;
    };
    // Offsets 18 and 22 hold width and height; a top-down bitmap stores a negative height, which
    // fails the size check below.
    const int width = int(u32(18));
    const int height = int(u32(22));
    // Offset 28 holds the bits per pixel and offset 30 the compression.
    const int bits = quint8(bmp[28]) | quint8(bmp[29]) << 8;
    QCOMPARE(bits, 24);
    QCOMPARE(u32(30), quint32(0)); // uncompressed
    QVERIFY(width >= 1280 && height >= 720);
    // Rows are padded to a multiple of 4 bytes: width 1281 needs 3843 bytes, rounded up to 3844.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    // The size field at offset 2 must equal the real file size.
    QCOMPARE(qsizetype(u32(2)), bmp.size());
    // The pixel offset at 10 plus all padded rows must end exactly at the end of the file, with no
    // bytes missing or left over.
    QCOMPARE(qsizetype(u32(10)) + qsizetype(rowSize) * height, bmp.size());
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_ShippedData)
#include "tst_ShippedData.moc"
