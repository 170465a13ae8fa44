/*
 * Turns an OSIS, Zefania or USFM Bible into the bytes of a translation file. read picks a reader
 * by what the path is: a folder, a zip, a USFM suffix, or else XML whose root element decides
 * between Zefania and OSIS. Each reader walks its input and hands every verse to one Collected,
 * which places it by the King James running number or, when that scheme has no such verse, among
 * the extra verses. The XML readers also fill a TranslationHeader from the input, which read
 * merges under the caller's header before Translation::write makes the bytes. Errors throw a
 * Failure through fail, which read catches and turns into nullopt and a message.
 */
#include "scripture/TranslationImport.h"

#include "scripture/modBible.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <array>
#include <map>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// Index k holds the OSIS name of canonical book k + 1; osisBook searches it without regard to
// case.
const std::array<const char*, 66> OsisNames {"Gen", "Exod", "Lev", "Num", "Deut", "Josh", "Judg", "Ruth", "1Sam",
    "2Sam", "1Kgs", "2Kgs", "1Chr", "2Chr", "Ezra", "Neh", "Esth", "Job", "Ps", "Prov", "Eccl", "Song", "Isa", "Jer",
    "Lam", "Ezek", "Dan", "Hos", "Joel", "Amos", "Obad", "Jonah", "Mic", "Nah", "Hab", "Zeph", "Hag", "Zech", "Mal",
    "Matt", "Mark", "Luke", "John", "Acts", "Rom", "1Cor", "2Cor", "Gal", "Eph", "Phil", "Col", "1Thess", "2Thess",
    "1Tim", "2Tim", "Titus", "Phlm", "Heb", "Jas", "1Pet", "2Pet", "1John", "2John", "3John", "Jude", "Rev"};

// Index k holds the USFM code of canonical book k + 1, searched by usfmBook without regard to
// case.
const std::array<const char*, 66> UsfmCodes {"GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA",
    "1KI", "2KI", "1CH", "2CH", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SNG", "ISA", "JER", "LAM", "EZK",
    "DAN", "HOS", "JOL", "AMO", "OBA", "JON", "MIC", "NAM", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MRK", "LUK",
    "JHN", "ACT", "ROM", "1CO", "2CO", "GAL", "EPH", "PHP", "COL", "1TH", "2TH", "1TI", "2TI", "TIT", "PHM", "HEB",
    "JAS", "1PE", "2PE", "1JN", "2JN", "3JN", "JUD", "REV"};

// USFM books that are not among the 66: left out without complaint (front matter, glossary, deuterocanon).
const QStringList OtherUsfmBooks {u"FRT"_s, u"BAK"_s, u"OTH"_s, u"INT"_s, u"CNC"_s, u"GLO"_s, u"TDX"_s, u"NDX"_s,
    u"TOB"_s, u"JDT"_s, u"ESG"_s, u"WIS"_s, u"SIR"_s, u"BAR"_s, u"LJE"_s, u"S3Y"_s, u"SUS"_s, u"BEL"_s, u"1MA"_s,
    u"2MA"_s, u"3MA"_s, u"4MA"_s, u"1ES"_s, u"2ES"_s, u"MAN"_s, u"PS2"_s, u"ODA"_s, u"PSS"_s, u"EZA"_s, u"5EZ"_s,
    u"6EZ"_s, u"DAG"_s, u"PS3"_s, u"2BA"_s, u"LBA"_s, u"JUB"_s, u"ENO"_s, u"1MQ"_s, u"2MQ"_s, u"3MQ"_s, u"REP"_s,
    u"4BA"_s, u"LAO"_s, u"XXA"_s, u"XXB"_s, u"XXC"_s, u"XXD"_s, u"XXE"_s, u"XXF"_s, u"XXG"_s};

// OSIS books that are not among the 66 (the deuterocanon and other additions): left out without complaint.
const QStringList OtherOsisBooks {u"Tob"_s, u"Jdt"_s, u"EsthGr"_s, u"AddEsth"_s, u"Wis"_s, u"Sir"_s, u"SirP"_s,
    u"Bar"_s, u"EpJer"_s, u"PrAzar"_s, u"Sus"_s, u"Bel"_s, u"DanGr"_s, u"AddDan"_s, u"1Macc"_s, u"2Macc"_s, u"3Macc"_s,
    u"4Macc"_s, u"1Esd"_s, u"2Esd"_s, u"PrMan"_s, u"AddPs"_s, u"Ps151"_s, u"Odes"_s, u"PssSol"_s, u"EpLao"_s, u"1En"_s,
    u"Jub"_s, u"4Ezra"_s, u"5Ezra"_s, u"6Ezra"_s, u"2Bar"_s, u"4Bar"_s, u"1Meq"_s, u"2Meq"_s, u"3Meq"_s, u"Rep"_s};

// Thrown by fail and caught in read, so a reader can stop from any depth without passing error
// codes back up.
struct Failure {
    QString message;
};

[[noreturn]] void fail(const QString& file, qint64 line, const QString& why)
{
    throw Failure {
        QFileInfo(file).fileName() + (line > 0 ? u", line "_s + QString::number(line) : QString()) + u": "_s + why};
}

// Runs of whitespace, line breaks included, become one space and the ends are trimmed, so removed
// markup and line breaks leave no gaps.
QString collapse(const QString& text)
{
    return text.simplified();
}

// The verses read so far, placed by the King James numbering.
struct Collected {
    const modBible& kjv;
    // One slot per King James verse at index running number minus 1; a slot left empty is a verse
    // the input lacks.
    std::vector<QString> texts;
    // Verses outside the King James scheme, keyed by (book, chapter, verse), so iterating the map
    // gives them in that order.
    std::map<std::tuple<int, int, int>, QString> extra;
    // Counts the pieces of text placed so read can tell whether any verse of the 66 books was
    // found; a verse given in two pieces counts twice.
    int placed = 0;

    explicit Collected(const modBible& bible)
        : kjv(bible)
        , texts(size_t(bible.totalVerses()))
    {
    }

    void add(int book, int chapter, int verse, const QString& text, const QString& file, qint64 line)
    {
        // Chapter and verse must stay within 1..1000; Translation::key gives each only 10 bits.
        if (chapter < 1 || chapter > 1000 || verse < 1 || verse > 1000)
            fail(
                file, line, u"no such chapter or verse: "_s + QString::number(chapter) + u':' + QString::number(verse));
        const QString clean = collapse(text);
        // A verse whose text is empty once collapsed is dropped and not counted, so empty elements
        // cannot make an input look filled.
        if (clean.isEmpty())
            return;
        // verseNumber returns 0 for a place outside the King James scheme, which sends the verse
        // to the extra verses.
        if (const int running = kjv.verseNumber(book, chapter, verse)) {
            QString& slot = texts[size_t(running - 1)];
            // A second piece for the same verse is appended after a space rather than replacing
            // the first: "In the beginning" then "God created" give "In the beginning God
            // created".
            slot = slot.isEmpty() ? clean : slot + u' ' + clean;
        } else {
            QString& slot = extra[{book, chapter, verse}];
            slot = slot.isEmpty() ? clean : slot + u' ' + clean;
        }
        ++placed;
    }
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, 0, file.errorString());
    // The size is checked before readAll, so an oversized file is rejected without loading it.
    if (file.size() > TranslationImport::MaxFileBytes)
        fail(path, 0, u"the file is too large for a Bible"_s);
    return file.readAll();
}

// A chapter must follow the one before it: a gap means the input lost one.
void checkChapterOrder(int& last, int chapter, const QString& file, qint64 line, const QString& book)
{
    // Repeating or going back to a chapter is accepted; only skipping forward fails. With last at
    // 3, chapter 5 reports chapter 4 missing. last starts at 0, so a book opening at chapter 2
    // reports chapter 1 missing.
    if (chapter > last + 1)
        fail(file, line, book + u" chapter "_s + QString::number(last + 1) + u" is missing"_s);
    last = std::max(last, chapter);
}

// ---- OSIS: verses as elements (osisID) or as milestones (sID ... eID); notes and titles left out.
void readOsis(const QByteArray& bytes, const QString& file, Collected& out, TranslationHeader& found)
{
    QXmlStreamReader xml(bytes);
    int book = 0, chapter = 0, verse = 0;
    QString text;
    int skipDepth = 0; // inside a note or title
    bool inVerse = false;
    bool milestone = false; // the verse began with <verse sID/> and ends at <verse eID/>
    bool inHeaderTitle = false;
    // The highest chapter seen so far in each book, kept per book because the reader does not
    // track where an OSIS book closes.
    std::map<int, int> lastChapter;
    const auto startVerse = [&](const QString& osisID) {
        // An osisID may list several verses ("Gen.1.1 Gen.1.2"); the joined text goes to the first
        // of them.
        const QString first = osisID.split(u' ', Qt::SkipEmptyParts).value(0);
        const QStringList parts = first.split(u'.');
        if (parts.size() != 3)
            fail(file, xml.lineNumber(), u"a verse without book.chapter.verse: "_s + osisID);
        book = TranslationImport::osisBook(parts[0]);
        // A known extra book leaves book at 0, so its verses are read but dropped by endVerse; any
        // other unknown name fails.
        if (book == 0 && !OtherOsisBooks.contains(parts[0], Qt::CaseInsensitive))
            fail(file, xml.lineNumber(), u"unknown book \""_s + parts[0] + u'"');
        chapter = parts[1].toInt();
        verse = parts[2].toInt();
        if (book)
            checkChapterOrder(lastChapter[book], chapter, file, xml.lineNumber(), parts[0]);
        text.clear();
        inVerse = true;
    };
    // Places the open verse and closes it. It also runs before each new verse starts, so a
    // milestone verse lacking its eID ends where the next verse begins.
    const auto endVerse = [&] {
        if (inVerse && book)
            out.add(book, chapter, verse, text, file, xml.lineNumber());
        inVerse = false;
    };
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (!sawRoot) {
                // Only the first start element is checked, and it must be osis.
                if (name != u"osis"_s)
                    fail(file, xml.lineNumber(), u"not an OSIS file"_s);
                sawRoot = true;
            }
            // The first title outside a verse with no attributes becomes the name, but only while
            // found.name is still empty.
            if (name == u"title"_s && !inVerse && found.name.isEmpty() && xml.attributes().isEmpty())
                inHeaderTitle = true;
            if (name == u"osisText"_s && found.language.isEmpty())
                found.language = xml.attributes().value(u"xml:lang"_s).toString();
            // Notes and titles can nest; skipDepth counts how deep, and verse text is kept only at
            // depth 0.
            if (name == u"note"_s || name == u"title"_s) {
                ++skipDepth;
            } else if (name == u"verse"_s) {
                const auto attributes = xml.attributes();
                // An eID closes a milestone verse. An osisID opens a new verse after closing any
                // verse still open.
                if (attributes.hasAttribute(u"eID"_s)) {
                    endVerse();
                } else if (attributes.hasAttribute(u"osisID"_s)) {
                    endVerse();
                    startVerse(attributes.value(u"osisID"_s).toString());
                    milestone = attributes.hasAttribute(u"sID"_s);
                }
            } else if (name == u"lb"_s || name == u"l"_s || name == u"p"_s) {
                // Line and paragraph elements add a space so the words on either side do not run
                // together.
                text += u' ';
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml.name();
            if (name == u"note"_s || name == u"title"_s) {
                // The depth is clamped at 0, so an unmatched closing tag cannot drive it negative
                // and hide later text.
                skipDepth = std::max(0, skipDepth - 1);
                inHeaderTitle = false;
            } else if (name == u"verse"_s) {
                // A verse written as an element ends at its closing tag, while a milestone verse
                // waits for its eID.
                if (!milestone)
                    endVerse();
            } else if (name == u"chapter"_s || name == u"div"_s) {
                // A chapter or book closing ends a milestone verse that never said so.
                if (name == u"chapter"_s)
                    endVerse();
            }
        } else if (token == QXmlStreamReader::Characters) {
            // Title text builds the name; verse text is taken only outside notes and titles.
            if (inHeaderTitle)
                found.name += xml.text();
            else if (inVerse && skipDepth == 0)
                text += xml.text();
        }
    }
    if (xml.hasError())
        fail(file, xml.lineNumber(), u"bad XML: "_s + xml.errorString());
    // Places a verse still open when the document ends.
    endVerse();
}

// ---- Zefania: XMLBIBLE / BIBLEBOOK bnumber / CHAPTER cnumber / VERS vnumber; NOTE and other markup inside
// a verse: their words kept except notes.
void readZefania(const QByteArray& bytes, const QString& file, Collected& out, TranslationHeader& found)
{
    QXmlStreamReader xml(bytes);
    int book = 0, chapter = 0, verse = 0, lastChapter = 0;
    QString text;
    QString info; // the INFORMATION element being read
    bool inVerse = false;
    int skipDepth = 0;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Names are upper-cased, so element names match in any case.
            const QString name = xml.name().toString().toUpper();
            if (!sawRoot) {
                if (name != u"XMLBIBLE"_s)
                    fail(file, xml.lineNumber(), u"not a Zefania XML Bible"_s);
                sawRoot = true;
                // The root's biblename is taken first; a later TITLE fills the name only if
                // biblename was empty.
                if (found.name.isEmpty())
                    found.name = xml.attributes().value(u"biblename"_s).toString();
            }
            // Reads a numeric attribute; one that is missing or not a number fails, naming the
            // element.
            const auto number = [&](const QString& attribute) {
                bool ok = false;
                const int n = xml.attributes().value(attribute).toInt(&ok);
                if (!ok)
                    fail(file, xml.lineNumber(), name + u" without a number"_s);
                return n;
            };
            if (name == u"BIBLEBOOK"_s) {
                book = number(u"bnumber"_s);
                // Books 1..66 are kept. Books 67..99 are read with book 0, so their verses are
                // dropped. Any other number fails.
                if (book < 1 || book > 66) {
                    // The deuterocanon (67 on) is left out; anything else is not a book.
                    if (book < 67 || book > 99)
                        fail(file, xml.lineNumber(), u"unknown book "_s + QString::number(book));
                    book = 0;
                }
                // Chapter order starts over with each book.
                lastChapter = 0;
            } else if (name == u"CHAPTER"_s) {
                chapter = number(u"cnumber"_s);
                if (book)
                    checkChapterOrder(lastChapter, chapter, file, xml.lineNumber(), u"book "_s + QString::number(book));
            } else if (name == u"VERS"_s) {
                verse = number(u"vnumber"_s);
                text.clear();
                inVerse = true;
            } else if (name == u"NOTE"_s || name == u"XREF"_s) {
                ++skipDepth;
            } else if (!inVerse) {
                info = name;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QString name = xml.name().toString().toUpper();
            if (name == u"VERS"_s) {
                if (book)
                    out.add(book, chapter, verse, text, file, xml.lineNumber());
                inVerse = false;
            } else if (name == u"NOTE"_s || name == u"XREF"_s) {
                skipDepth = std::max(0, skipDepth - 1);
            }
            // Every end element clears info, so only text directly inside an element such as TITLE
            // or LANGUAGE is taken.
            info.clear();
        } else if (token == QXmlStreamReader::Characters) {
            if (inVerse && skipDepth == 0) {
                text += xml.text();
            } else if (!inVerse) {
                const QString value = xml.text().toString().trimmed();
                if (value.isEmpty())
                    continue;
                // Each field keeps the first non-empty value met.
                if (info == u"TITLE"_s && found.name.isEmpty())
                    found.name = value;
                else if (info == u"LANGUAGE"_s && found.language.isEmpty())
                    found.language = value;
                else if (info == u"RIGHTS"_s && found.licence.isEmpty())
                    found.licence = value;
                else if (info == u"IDENTIFIER"_s && found.abbreviation.isEmpty())
                    found.abbreviation = value;
            }
        }
    }
    if (xml.hasError())
        fail(file, xml.lineNumber(), u"bad XML: "_s + xml.errorString());
}

// ---- USFM: \id BOOK, \c N, \v N text; character markers keep their words, notes (\f ... \f*, \x ... \x*)
// and word attributes (\w word|strong="H1"\w*) are left out.
QString usfmText(QString text)
{
    // The backreference makes a note end at its own closing marker, so "\f + a note\f*" goes
    // entirely. Attributes go next, so "\w word|strong="H1"\w*" becomes "\w word\w*". The markers
    // then turn into spaces, leaving " word ", which collapse later tidies.
    static const QRegularExpression notes(uR"(\\(f|fe|x|ef|ex)\s.*?\\\1\*)"_s);
    static const QRegularExpression attributes(uR"(\|[^\\]*(?=\\[a-z0-9+]+\*))"_s);
    static const QRegularExpression markers(uR"(\\\+?[a-z]+[0-9]*\*?)"_s);
    text.remove(notes);
    text.remove(attributes);
    text.replace(markers, u" "_s);
    return text;
}

void readUsfm(const QByteArray& bytes, const QString& file, Collected& out)
{
    // Stateless decoding with hasError rejects bytes that are not UTF-8 rather than replacing
    // them.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString all = utf8.decode(bytes);
    if (utf8.hasError())
        fail(file, 0, u"not UTF-8 text"_s);
    // A leading byte order mark would otherwise stay in front of the \id line and hide it.
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    // Each line is trimmed, which also drops a trailing \r, so both line-end styles work.
    const QStringList lines = all.split(u'\n');
    int book = -1; // -1 before \id, 0 for a book left out
    int chapter = 0, verse = 0, lastChapter = 0;
    qint64 verseLine = 0;
    QString text;
    QString code;
    // Places the verse being read, then resets verse to 0 so text before the next \v, such as a \c
    // line or a heading, is not added to it.
    const auto flush = [&] {
        if (book > 0 && verse > 0)
            out.add(book, chapter, verse, usfmText(text), file, verseLine);
        verse = 0;
        text.clear();
    };
    static const QRegularExpression verseStart(uR"(^\\v\s+(\d+)[a-z]?(?:-\d+[a-z]?)?\s?(.*)$)"_s);
    static const QRegularExpression chapterStart(uR"(^\\c\s+(\d+)\s*$)"_s);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        const qint64 lineNumber = n + 1;
        if (line.isEmpty())
            continue;
        // "\id GEN Genesis" gives the code GEN, the three characters after "\id ".
        if (line.startsWith(u"\\id "_s) || line == u"\\id"_s) {
            flush();
            code = line.mid(4, 3).trimmed().toUpper();
            book = TranslationImport::usfmBook(code);
            // A known extra book sets book to 0, so its lines are read and dropped; an unknown
            // code fails.
            if (book == 0 && !OtherUsfmBooks.contains(code))
                fail(file, lineNumber, u"unknown book \""_s + code + u'"');
            chapter = 0;
            lastChapter = 0;
            continue;
        }
        if (book < 0)
            fail(file, lineNumber, u"text before the \\id line that names the book"_s);
        // \c must stand alone or be followed by whitespace, so markers such as \cl or \cp are not
        // taken as chapters.
        if (line.startsWith(u"\\c"_s) && (line.size() == 2 || line[2].isSpace())) {
            flush();
            const QRegularExpressionMatch m = chapterStart.match(line);
            if (!m.hasMatch())
                fail(file, lineNumber, u"a chapter line without its number"_s);
            chapter = m.captured(1).toInt();
            if (book > 0)
                checkChapterOrder(lastChapter, chapter, file, lineNumber, code);
            continue;
        }
        // A verse may start in the middle of a paragraph line ("\p \v 3 ...").
        qsizetype at = 0;
        // Walks the line verse by verse. Text before each \v belongs to the verse already open,
        // and rest then becomes the new verse's text, so further \v on the same line are found.
        // For "\p \v 3 In the" with verse 2 open, "\p " goes to verse 2 and verse 3 starts with
        // "In the".
        QString rest = line;
        while (true) {
            const qsizetype v = rest.indexOf(u"\\v "_s, at);
            if (v < 0) {
                // A line with no \v continues the open verse; with no verse open, as right after
                // \c, the line is dropped.
                if (verse > 0)
                    text += u' ' + rest;
                break;
            }
            if (verse > 0)
                text += u' ' + rest.left(v);
            flush();
            const QRegularExpressionMatch m = verseStart.match(rest.mid(v));
            if (!m.hasMatch())
                fail(file, lineNumber, u"a verse line without its number"_s);
            // In a left-out book a verse may come before any chapter.
            if (chapter == 0 && book > 0)
                fail(file, lineNumber, u"a verse before its chapter"_s);
            // A range or a lettered part, "\v 12-13 Text" or "\v 12a Text", is placed at its first
            // number, 12.
            verse = m.captured(1).toInt();
            // If placing this verse fails, the error names the line where the verse began.
            verseLine = lineNumber;
            rest = m.captured(2);
            at = 0;
        }
    }
    flush();
}

struct UsfmFile {
    QString name;
    QByteArray bytes;
};

// Matches the suffix in any case, as the folder listing does.
bool usfmName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.endsWith(u".usfm"_s) || lower.endsWith(u".sfm"_s);
}

std::vector<UsfmFile> zipEntries(const QString& path)
{
    int code = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency when it opens it.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        fail(path, 0, u"not a zip archive that can be read"_s);
    // Closer discards the archive on return and on every fail, since fail throws.
    struct Closer {
        zip_t* a;
        ~Closer() { zip_discard(a); }
    } closer {archive};
    std::vector<UsfmFile> files;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose name cannot be read counts as damaged.
        if (zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            fail(path, 0, u"a damaged entry in the archive"_s);
        const QString name = QString::fromUtf8(st.name);
        // Nothing is unpacked to disk, but a name reaching outside the archive marks a hostile file.
        if (name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':')
            || name.split(QRegularExpression(u"[/\\\\]"_s)).contains(u".."_s))
            fail(path, 0, u"the archive holds a path outside itself: "_s + name);
        // Only USFM entries are read and counted toward the size limit.
        if (!usfmName(name))
            continue;
        // The limit applies to the declared sizes of all USFM entries together.
        total += qint64(st.size);
        if (total > TranslationImport::MaxFileBytes)
            fail(path, 0, u"the archive is too large for a Bible"_s);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file)
            fail(path, 0, u"cannot read "_s + name);
        // One byte more than the declared size is requested. An entry yielding more than it
        // declares then reads past st.size and fails the check below, as does one yielding less.
        QByteArray bytes(qsizetype(st.size) + 1, Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, bytes.data(), st.size + 1);
        zip_fclose(file);
        if (read < 0 || zip_uint64_t(read) != st.size)
            fail(path, 0, u"a damaged entry in the archive: "_s + name);
        // Drops the spare byte.
        bytes.truncate(qsizetype(read));
        files.push_back({name, bytes});
    }
    // Books are read in name order, not archive order, matching the folder case's QDir::Name sort.
    std::sort(files.begin(), files.end(), [](const UsfmFile& a, const UsfmFile& b) { return a.name < b.name; });
    return files;
}

} // namespace

namespace TranslationImport {

// A linear search in which index k gives book k + 1; 0 when no name matches.
int osisBook(const QString& name)
{
    for (size_t k = 0; k < OsisNames.size(); ++k)
        if (name.compare(QLatin1String(OsisNames[k]), Qt::CaseInsensitive) == 0)
            return int(k) + 1;
    return 0;
}

// Index k gives book k + 1; 0 when no code matches, with case ignored.
int usfmBook(const QString& code)
{
    for (size_t k = 0; k < UsfmCodes.size(); ++k)
        if (code.compare(QLatin1String(UsfmCodes[k]), Qt::CaseInsensitive) == 0)
            return int(k) + 1;
    return 0;
}

std::optional<QByteArray> read(const QString& path, const modBible& kjv, const TranslationHeader& meta, QString* error)
{
    try {
        Collected out(kjv);
        TranslationHeader found;
        const QFileInfo info(path);
        // A folder is read as its USFM files sorted by name; other files in it are ignored.
        if (info.isDir()) {
            const QStringList names
                = QDir(path).entryList({u"*.usfm"_s, u"*.sfm"_s, u"*.USFM"_s, u"*.SFM"_s}, QDir::Files, QDir::Name);
            if (names.isEmpty())
                fail(path, 0, u"the folder holds no USFM files (.usfm, .sfm)"_s);
            for (const QString& name : names) {
                const QString file = QDir(path).filePath(name);
                readUsfm(readFile(file), file, out);
            }
        } else if (info.suffix().compare(u"zip"_s, Qt::CaseInsensitive) == 0) {
            const std::vector<UsfmFile> files = zipEntries(path);
            if (files.empty())
                fail(path, 0, u"the archive holds no USFM files (.usfm, .sfm)"_s);
            for (const UsfmFile& file : files)
                readUsfm(file.bytes, file.name, out);
        } else if (usfmName(path)) {
            readUsfm(readFile(path), path, out);
        } else {
            const QByteArray bytes = readFile(path);
            QXmlStreamReader probe(bytes);
            // Stops at the first start element, the root, whose name decides the format.
            while (!probe.atEnd() && probe.readNext() != QXmlStreamReader::StartElement) { }
            if (probe.hasError())
                fail(path, probe.lineNumber(), u"bad XML: "_s + probe.errorString());
            // An XMLBIBLE root, in any case, means Zefania. Any other root goes to readOsis, which
            // fails unless the root is osis.
            if (probe.name().compare(u"XMLBIBLE"_s, Qt::CaseInsensitive) == 0)
                readZefania(bytes, path, out, found);
            else
                readOsis(bytes, path, out, found);
        }
        // An input whose books were all left out, or whose verses were all empty, fails here.
        if (out.placed == 0)
            fail(path, 0, u"no verse of the 66 books was found"_s);

        // The caller's fields win, and each empty one is filled from the input.
        TranslationHeader header = meta;
        if (header.name.isEmpty())
            header.name = collapse(found.name);
        if (header.language.isEmpty())
            header.language = found.language;
        if (header.licence.isEmpty())
            header.licence = collapse(found.licence);
        if (header.abbreviation.isEmpty())
            header.abbreviation = found.abbreviation.isEmpty() ? info.completeBaseName() : found.abbreviation;
        // Cut to 16 characters after simplifying. An input without a name takes this abbreviation
        // as its name.
        header.abbreviation = header.abbreviation.simplified().left(16);
        if (header.name.isEmpty())
            header.name = header.abbreviation;
        std::vector<ExtraVerse> extra;
        // The map's key order writes the extra verses sorted by book, chapter and verse.
        for (const auto& [place, text] : out.extra)
            extra.push_back({std::get<0>(place), std::get<1>(place), std::get<2>(place), text});
        return Translation::write(header, out.texts, extra);
    } catch (const Failure& failure) {
        if (error)
            *error = failure.message;
        return std::nullopt;
    }
}

} // namespace TranslationImport
