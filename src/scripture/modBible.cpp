/*
 * Loads the King James data files and answers the lookups built on them. LoadBible first copies
 * any missing file from the program folder. It then reads the verse text and the cross-reference
 * lines into line tables, the book names with their list order, the chapter index and the
 * abbreviation records. From the index it builds one Chapter per chapter, holding its verse count
 * and the running number of its first verse, plus each book's first chapter index. verseNumber,
 * versePlace and the count methods convert between book, chapter and verse and running numbers
 * through these tables. The verse text must be read before the index, which checks it. Any problem
 * is thrown as a VersalumError naming the file.
 */
#include "scripture/modBible.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"

#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QByteArray readNeeded(const QString& folder, const QString& name)
{
    // A file that vanished since the copy step is as missing as one never there.
    QFile file(folder + name);
    // A missing file raises FileNotFound and one that cannot be opened raises a file access error;
    // both name the file.
    if (!file.exists())
        throw VersalumError(ErrorNumber::FileNotFound, name, name);
    if (!file.open(QIODevice::ReadOnly))
        throw pathFileAccessError(name);
    // Read in one piece of exactly the file's size: the Bible keeps these bytes as its text.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0)
        throw pathFileAccessError(name);
    // A short read keeps only the bytes actually read.
    bytes.truncate(read);
    return bytes;
}

// Raised when a file ends before all the lines or books it must hold have been read.
[[noreturn]] void pastEnd(const QString& name)
{
    throw VersalumError(ErrorNumber::InputPastEnd, u"Input past end of file: "_s + name, name);
}

// Raised when a value read from a file falls outside what the tables can hold.
[[noreturn]] void beyondCapacity(const QString& name, const QString& what)
{
    throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range: "_s + name + u", "_s + what, name);
}

// An integer field as the legacy reader takes it: the leading number, halves to even.
qint64 integerField(const QString& line)
{
    return VbConvert::roundHalfEven(VbConvert::val(line));
}

// A value outside -32768..32767 becomes an Overflow naming the file, whatever error toWhole
// raised.
qint16 shortField(const QString& line, const QString& name)
{
    try {
        return qint16(VbConvert::toWhole(VbConvert::val(line), -32768, 32767));
    } catch (const VersalumError&) {
        throw VersalumError(ErrorNumber::Overflow, u"Overflow: "_s + name, name);
    }
}

// Progress moves only on counts divisible by ProgressStep, so it is not redrawn for every line.
void reportEvery50(Progress& progress, qsizetype count)
{
    if (count % modBible::ProgressStep == 0)
        progress.setValue(int(count), QString::number(count));
}

} // namespace

QString modBible::startupStopText(const VersalumError& error)
{
    return ::startupStopText(error);
}

void modBible::LoadBible(Progress& progress)
{
    const QString& folder = m_folders.BibleFolder;
    CrossRefsAvailable = true;
    // Entries 1..6 of BibleFileNames are copied from the program folder when the Bible folder
    // lacks them. Entries 1..4 must exist. Without 5 or 6 the cross references are switched off
    // and the load goes on.
    for (int entry = 1; entry <= 6; ++entry) {
        const QString& name = BibleFileNames[size_t(entry)];
        const bool sourceMissing
            = modFileOps::Copy_If_File_Not_Exists(m_folders.ProgramFolder + name, folder + name) == -1;
        if (sourceMissing && !modFileOps::File_Exists(folder + name)) {
            if (entry <= 4)
                throw VersalumError(ErrorNumber::FileNotFound, name, name);
            CrossRefsAvailable = false;
        }
    }

    // Tables are cleared first, so a repeated load starts empty.
    VerseTexts.clear();
    CrossRefLines.clear();
    CrossRefBookTable.clear();
    BookAbbreviations.clear();
    m_bookCount = MaxBooks;

    progress.setLabel(u"Reading Bible Files ..."_s);
    progress.setRange(0, ProgressMaximum);
    progress.setValue(0, QString());
    // The verse text must be read before readIndex, which checks that the text holds every verse
    // the index counts.
    readVerseTexts(folder, progress);
    readBookNames(folder);

    progress.setLabel(u"Indexing Bible Files ..."_s);
    progress.setRange(0, ProgressMaximum);
    progress.setValue(0, QString());
    readIndex(folder, progress);
    readAbbreviations(folder);

    if (CrossRefsAvailable)
        readCrossReferences(folder, progress);
}

void modBible::readVerseTexts(const QString& folder, Progress& progress)
{
    VerseTexts.assign(readNeeded(folder, BibleFileNames[1]), [&](qsizetype n) { reportEvery50(progress, n); });
}

void modBible::readBookNames(const QString& folder)
{
    const QString& name = BibleFileNames[2];
    const QStringList lines = TextLines::split(readNeeded(folder, name));
    // The file holds MaxBooks names, then MaxBooks list positions; fewer lines stop the load.
    if (lines.size() < 2 * MaxBooks)
        pastEnd(name);
    // Both arrays are reset, so no entry from an earlier load survives.
    BookRecords = {};
    BookOrder = {};
    for (int b = 1; b <= MaxBooks; ++b)
        BookRecords[size_t(b)].Name = lines[b - 1];
    // Line MaxBooks + k gives the book shown at list position k, and BookOrder and ListPosition
    // record this mapping in both directions. If the first such line reads 40, BookOrder[1] is 40
    // and book 40's ListPosition is 1.
    for (int k = 1; k <= MaxBooks; ++k) {
        const qint64 j = integerField(lines[MaxBooks + k - 1]);
        if (j < 1 || j > MaxBooks)
            beyondCapacity(name, u"book "_s + QString::number(j));
        BookOrder[size_t(k)] = qint16(j);
        BookRecords[size_t(j)].ListPosition = qint16(k);
    }
}

void modBible::readIndex(const QString& folder, Progress& progress)
{
    // The counts are raw byte values: this file is never decoded.
    const QString& name = BibleFileNames[3];
    const QByteArray bytes = readNeeded(folder, name);
    m_chapters.clear();
    m_chapters.reserve(1189 + 1);
    m_chapters.push_back({}); // slot 0 unused, so no chapter has offset 0
    m_bookFirstChapter = {};
    // counter is the running number the next verse will get; each chapter records it as its first
    // before its verses are counted.
    int counter = 1;
    qsizetype pos = 0;
    // Each book is one line of bytes up to a CR. Each byte is a chapter whose verse count is its
    // value minus 32: the bytes 'A' and 'B' (65 and 66) give chapters of 33 and 34 verses.
    for (int b = 1; b <= MaxBooks; ++b) {
        if (pos >= bytes.size())
            pastEnd(name);
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r')
            ++end;
        const qsizetype chapters = end - pos;
        if (chapters > MaxChapters)
            beyondCapacity(name, u"book "_s + QString::number(b) + u" has more than 150 chapters"_s);
        m_bookFirstChapter[size_t(b)] = int(m_chapters.size());
        for (qsizetype c = 0; c < chapters; ++c) {
            const int verses = int(uchar(bytes[pos + c])) - 32;
            // A control character would give a negative count: the line is not a chapter list.
            if (verses < 0 || verses > MaxVerses)
                beyondCapacity(name, u"book "_s + QString::number(b) + u" chapter "_s + QString::number(c + 1));
            m_chapters.push_back({qint16(verses), counter});
            for (int k = 1; k <= verses; ++k) {
                ++counter;
                reportEvery50(progress, counter);
            }
        }
        // Steps over the CR and an optional LF; a last line without a line end is also accepted.
        pos = end;
        if (pos < bytes.size()) {
            ++pos;
            if (pos < bytes.size() && bytes[pos] == '\n')
                ++pos;
        }
    }
    // A closing entry after the last book lets chapterCount and chapter() take a book's chapters
    // as the difference of neighbouring starts.
    m_bookFirstChapter[MaxBooks + 1] = int(m_chapters.size());
    // counter ends one past the last verse.
    m_totalVerses = counter - 1;
    // A verse the index names but kjv.txt lacks would fail whenever its chapter is opened.
    if (VerseTexts.count() < m_totalVerses)
        pastEnd(BibleFileNames[1]);
}

void modBible::readAbbreviations(const QString& folder)
{
    const QString& name = BibleFileNames[4];
    const QStringList lines = TextLines::split(readNeeded(folder, name));
    // Three header lines, then at least one line is read.
    if (lines.size() < 4)
        pastEnd(name);
    const qsizetype following = lines.size() - 3;
    // Lines after the three header lines are grouped by four, rounding half to even. Ten following
    // lines give 2.5, rounded to 2 records. Eleven give 2.75, rounded to 3, and then 3 + 12 = 15
    // exceeds the 14 lines, so the load stops.
    const qint64 records = VbConvert::roundHalfEven(double(following) / 4.0);
    if (3 + records * 4 > lines.size())
        pastEnd(name);
    BookAbbreviations.resize(size_t(records));
    for (qsizetype r = 0; r < records; ++r) {
        const qsizetype line = 3 + r * 4;
        BookAbbreviation& record = BookAbbreviations[size_t(r)];
        record.Abbreviation = lines[line];
        record.Text = lines[line + 1];
        record.ListPosition = shortField(lines[line + 2], name);
        record.AltListPosition = shortField(lines[line + 3], name);
    }
}

void modBible::readCrossReferences(const QString& folder, Progress& progress)
{
    const QString& tableName = BibleFileNames[5];
    const QStringList books = TextLines::split(readNeeded(folder, tableName));
    if (books.size() < MaxBooks)
        pastEnd(tableName);
    // Each book takes a slot of exactly 7 characters, padded or cut, so book b starts at (b - 1) *
    // 7 and crossRefBook can compare slots directly.
    CrossRefBookTable.reserve(MaxBooks * 7);
    for (int b = 0; b < MaxBooks; ++b)
        CrossRefBookTable += (books[b] + u"     "_s).left(7).leftJustified(7, u' ');

    progress.setLabel(u"Reading Cross References ..."_s);
    progress.setRange(0, ProgressMaximum);
    progress.setValue(0, QString());
    CrossRefLines.assign(readNeeded(folder, BibleFileNames[6]), [&](qsizetype n) { reportEvery50(progress, n); });
}

const modBible::Chapter* modBible::chapter(int book, int chapter) const
{
    // Before readIndex m_chapters is empty, so every lookup returns nothing.
    if (book < 1 || book > MaxBooks || m_chapters.empty() || chapter < 1)
        return nullptr;
    const int first = m_bookFirstChapter[size_t(book)];
    // The next book's start, or the closing entry after the last book, bounds this book's
    // chapters.
    if (chapter > m_bookFirstChapter[size_t(book) + 1] - first)
        return nullptr;
    return &m_chapters[size_t(first + chapter - 1)];
}

int modBible::chapterCount(int book) const
{
    if (book < 1 || book > MaxBooks || m_chapters.empty())
        return 0;
    return m_bookFirstChapter[size_t(book) + 1] - m_bookFirstChapter[size_t(book)];
}

int modBible::verseCount(int book, int chapter) const
{
    const Chapter* entry = this->chapter(book, chapter);
    return entry ? entry->verses : 0;
}

int modBible::verseNumber(int book, int chapter, int verse) const
{
    const Chapter* entry = this->chapter(book, chapter);
    // A running number is the chapter's first plus verse - 1. The result 0 means the place lies
    // outside the King James scheme, which TranslationImport uses to route extra verses.
    return entry && verse >= 1 && verse <= entry->verses ? entry->first + verse - 1 : 0;
}

modBible::Place modBible::versePlace(int running) const
{
    if (running < 1 || running > m_totalVerses || m_chapters.empty())
        return {};
    // The last chapter starting at or before the verse; a chapter of no verses shares its start with the next.
    const auto chapterIt = std::upper_bound(m_chapters.begin(), m_chapters.end(), running, [](int n, const Chapter& c) {
        return n < c.first;
    }) - 1;
    const int index = int(chapterIt - m_chapters.begin());
    // A running number beyond the verses of the chapter found gives an empty place.
    if (running >= chapterIt->first + chapterIt->verses)
        return {};
    // The book is the last one whose first chapter index is at or before this chapter's index.
    const auto bookIt
        = std::upper_bound(m_bookFirstChapter.begin() + 1, m_bookFirstChapter.begin() + m_bookCount + 1, index) - 1;
    const int book = int(bookIt - m_bookFirstChapter.begin());
    return {book, index - *bookIt + 1, running - chapterIt->first + 1};
}

std::pair<int, int> modBible::bookVerses(int book) const
{
    const int chapters = chapterCount(book);
    if (chapters == 0)
        return {0, 0};
    const Chapter& first = m_chapters[size_t(m_bookFirstChapter[size_t(book)])];
    const Chapter& last = m_chapters[size_t(m_bookFirstChapter[size_t(book)] + chapters - 1)];
    // The second value is one past the book's last verse, so the range is half-open.
    return {first.first, last.first + last.verses};
}

// One entry point for three queries, chosen by which arguments are 0. With k and c both 0 it gives
// the book count (b 0) or the chapters of b. With only k 0 it gives the verses of chapter c.
// Otherwise it gives the running number of verse k, or 0.
int modBible::VerseIndex(int k, int c, int b) const
{
    if (k == 0 && c == 0)
        return b == 0 ? m_bookCount : chapterCount(b);
    if (k == 0)
        return verseCount(b, c);
    return verseNumber(b, c, k);
}

int modBible::crossRefBook(const QString& abbreviation) const
{
    // The abbreviation is padded and cut to one 7-character slot: "Gen" becomes "Gen" plus four
    // spaces. The result is the 1-based book of the matching slot, or 0 when none matches.
    const QString slot = (abbreviation + u"       "_s).left(7);
    for (int b = 0; b * 7 + 7 <= CrossRefBookTable.size(); ++b) {
        if (QStringView(CrossRefBookTable).sliced(b * 7, 7) == slot)
            return b + 1;
    }
    return 0;
}

qsizetype modBible::memoryBytes() const
{
    // An estimate in which strings count 2 bytes per character of capacity, plus the fixed arrays
    // and records.
    qsizetype bytes = VerseTexts.memoryBytes() + CrossRefLines.memoryBytes();
    bytes += qsizetype(m_chapters.capacity() * sizeof(Chapter)) + qsizetype(sizeof(m_bookFirstChapter));
    bytes += CrossRefBookTable.capacity() * 2;
    for (const BookRecord& record : BookRecords)
        bytes += qsizetype(sizeof(BookRecord)) + record.Name.capacity() * 2;
    for (const BookAbbreviation& record : BookAbbreviations)
        bytes += qsizetype(sizeof(BookAbbreviation)) + (record.Abbreviation.capacity() + record.Text.capacity()) * 2;
    return bytes + qsizetype(sizeof(BookOrder));
}
