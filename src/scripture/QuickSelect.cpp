#include "scripture/QuickSelect.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

using namespace Qt::StringLiterals;

namespace {

// How people write the number of a numbered book: "1 cor", "i cor", "first john", "2nd kings".
struct BookOrdinal {
    QStringView prefix;
    QChar digit;
};
constexpr BookOrdinal bookOrdinals[]
    = {{u"iii ", u'3'}, {u"ii ", u'2'}, {u"i ", u'1'}, {u"first ", u'1'}, {u"second ", u'2'}, {u"third ", u'3'},
        {u"1st ", u'1'}, {u"2nd ", u'2'}, {u"3rd ", u'3'}, {u"1 ", u'1'}, {u"2 ", u'2'}, {u"3 ", u'3'}};

// The numbered book's digit joins the abbreviation that follows it, as bookab.txt lists them ("1cor").
void joinBookNumber(QString& text)
{
    for (const BookOrdinal& ordinal : bookOrdinals) {
        if (text.size() > ordinal.prefix.size() && text.startsWith(ordinal.prefix)
            && text.at(ordinal.prefix.size()).isLetter()) {
            text.replace(0, ordinal.prefix.size(), ordinal.digit);
            return;
        }
    }
}

} // namespace

QString QuickSelect::normalise(const QString& text, bool trimEnd)
{
    QString result;
    result.reserve(text.size());
    bool lastSpace = true; // drops leading spaces
    for (QChar c : text) {
        // Everyone writes "John 3:16" or "John 3, 16": the separators read as the space between numbers.
        if (c == u'.' || c == u':' || c == u',')
            c = u' ';
        if (c == u' ') {
            if (!lastSpace)
                result += c;
            lastSpace = true;
            continue;
        }
        result += c.toLower();
        lastSpace = false;
    }
    // A single trailing space survives unless asked: typing "john " must still show the match.
    if (trimEnd && result.endsWith(u' '))
        result.chop(1);
    joinBookNumber(result);
    return result;
}

int QuickSelect::findBook(const QString& normalised) const
{
    const std::vector<BookAbbreviation>& records = m_bible.BookAbbreviations;
    for (size_t r = 0; r < records.size(); ++r) {
        const BookAbbreviation& record = records[r];
        // An empty abbreviation would swallow every text; a position off the list cannot be selected.
        if (record.ListPosition <= 0 || record.ListPosition > m_bible.bookCount() || record.Abbreviation.isEmpty())
            continue;
        if (normalised.startsWith(record.Abbreviation))
            return int(r);
    }
    return -1;
}

std::optional<std::pair<int, qsizetype>> QuickSelect::findBookName(const QString& normalised, const QStringList& books)
{
    // Other names of the books, as other Bibles print them.
    static const std::pair<QStringView, QStringView> otherNames[] = {{u"song of songs", u"Song of Solomon"}};
    std::optional<std::pair<int, qsizetype>> found;
    auto consider = [&](const QString& name, int index) {
        const QString typed = normalise(name, true);
        if (index < 0 || typed.isEmpty() || !normalised.startsWith(typed))
            return;
        // The whole name, not the start of a longer word ("job" in "jobs").
        const bool whole = normalised.size() == typed.size() || normalised.at(typed.size()) == u' ';
        if (whole && (!found || typed.size() > found->second))
            found = std::pair {index, typed.size()};
    };
    for (qsizetype i = 0; i < books.size(); ++i)
        consider(books.at(i), int(i));
    for (const auto& [other, name] : otherNames)
        consider(other.toString(), int(books.indexOf(name.toString())));
    return found;
}

int QuickSelect::leadingNumber(QStringView text)
{
    int value = 0;
    bool digits = false;
    for (QChar c : text) {
        if (c == u' ' && digits)
            continue;
        if (c < u'0' || c > u'9')
            break;
        digits = true;
        // Anything this long is out of range anyway; saturate rather than overflow.
        value = value > 99999 ? 999999 : value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool QuickSelect::ExpandInput(const QString& text)
{
    QuickSelectMatched = findBook(normalise(text)) >= 0;
    return QuickSelectMatched;
}

int QuickSelect::filterKey(int key)
{
    if (key >= 'A' && key <= 'Z')
        return key - 'A' + 'a';
    // "3:16" and "3, 16" are how references are written: the separator types the space between the numbers.
    if (key == ':' || key == ',')
        return ' ';
    // A range "16-18" starts at its first verse: the dash ends the number instead of gluing 16 and 18 together.
    if (key == KeyBackspace || key == ' ' || key == '.' || key == '-' || (key >= '0' && key <= '9')
        || (key >= 'a' && key <= 'z'))
        return key;
    return 0;
}

QuickSelect::KeyResult QuickSelect::InputKeyPress(int key, const QString& boxText, ScriptureNavigation& navigation)
{
    KeyResult result;
    if (key == KeyEscape) {
        QuickSelectMatched = false;
        result.emptyBox = true;
        return result;
    }
    if (key != KeyEnter) {
        result.key = filterKey(key);
        return result;
    }
    const QString text = normalise(boxText, true);
    // A failed reference says why and leaves the lists where they were: one press of Show must never put up a
    // verse the operator did not ask for.
    const int bookBefore = navigation.bookIndex();
    const int chapterBefore = navigation.chapterIndex();
    const int verseBefore = navigation.verseIndex();
    auto fail = [&](const QString& reason) {
        QuickSelectMatched = false;
        if (navigation.bookIndex() != bookBefore || navigation.chapterIndex() != chapterBefore
            || navigation.verseIndex() != verseBefore) {
            if (bookBefore >= 0)
                navigation.selectBook(bookBefore);
            if (chapterBefore >= 0)
                navigation.selectChapter(chapterBefore);
            if (verseBefore >= 0)
                navigation.selectVerse(verseBefore);
        }
        result.reason = reason;
        result.selectBoxText = true;
        m_failedText = text;
        m_failedReason = reason;
        return result;
    };

    // The book by its whole name ("Song of Solomon 2:1"), else by the abbreviation the text begins with.
    int bookIndex = -1;
    qsizetype space = -1;
    if (const auto named = findBookName(text, navigation.bookList())) {
        bookIndex = named->first;
        space = named->second < text.size() ? named->second : -1;
        QuickSelectMatched = true;
    } else {
        if (!QuickSelectMatched) {
            if (text.isEmpty())
                return result;
            // Enter again on a refused reference: the reason it was refused, not a new one.
            if (text == m_failedText && !m_failedReason.isEmpty())
                return fail(m_failedReason);
            // Nothing is selected; the box says why and its text is selected so the next reference replaces it.
            return fail(u"No book begins with \"%1\""_s.arg(text.section(u' ', 0, 0)));
        }
        const int record = findBook(text);
        if (record < 0)
            return fail(QString());
        bookIndex = m_bible.BookAbbreviations[size_t(record)].ListPosition - 1;
        space = text.indexOf(u' ');
    }
    navigation.selectBook(bookIndex);
    if (space < 0) {
        m_failedText.clear();
        return result; // book only: chapter 1, verse 1, the focus stays
    }

    const QString book = bookIndex < navigation.bookList().size() ? navigation.bookList().at(bookIndex) : QString();
    const QStringView rest = QStringView(text).sliced(space + 1);
    const qsizetype second = rest.indexOf(u' ');
    int chapter = leadingNumber(second < 0 ? rest : rest.first(second));
    int verse = second < 0 ? 1 : leadingNumber(rest.sliced(second + 1));
    const qsizetype chapters = navigation.chapterList().size();
    // "Jude 3" is verse 3: in a book of one chapter a single number is the verse, as everyone writes it.
    if (chapters == 1 && second < 0) {
        verse = chapter;
        chapter = 1;
    }
    if (chapter < 1 || chapter > chapters)
        return fail(chapter < 1 ? u"Type a chapter number after %1"_s.arg(book)
                                : u"%1 has %2 chapters"_s.arg(book).arg(chapters));
    navigation.selectChapter(chapter - 1);
    const qsizetype verses = navigation.verseList().size();
    if (verse < 1 || verse > verses) {
        const QString where = chapters == 1 ? book : u"%1 %2"_s.arg(book).arg(chapter);
        return fail(
            verse < 1 ? u"Type a verse number after %1"_s.arg(where) : u"%1 has %2 verses"_s.arg(where).arg(verses));
    }
    navigation.selectVerse(verse - 1);
    m_failedText.clear();
    result.key = ReferenceSelected;
    return result;
}

std::optional<QString> QuickSelect::findTheWordTitle(const std::vector<std::pair<QString, QString>>& windows)
{
    for (const auto& [title, className] : windows) {
        if (title.contains(u"- theWord"_s) || className.contains(u"- theWord"_s))
            return title;
    }
    return std::nullopt;
}

QString QuickSelect::referenceFromTitle(const QString& title)
{
    const QString trimmed = title.trimmed();
    const qsizetype dash = trimmed.indexOf(u'-');
    if (dash < 1)
        throw VersalumError(ErrorNumber::InvalidCall, u"Invalid procedure call or argument"_s);
    QString reference = trimmed.left(dash - 1);
    reference.replace(u':', u' ');
    return reference;
}

QStringList QuickSelect::readTips(const QString& path)
{
    const QStringList lines = TextLines::read(path);
    qsizetype tilde = 0;
    while (tilde < lines.size() && !lines[tilde].contains(u'~'))
        ++tilde;
    if (tilde + 1 >= lines.size())
        throw VersalumError(ErrorNumber::InputPastEnd, u"Input past end of file"_s);
    return lines.mid(tilde + 1);
}

QString QuickSelect::abbreviationFromTip(const QString& entry)
{
    return entry.mid(entry.lastIndexOf(u' ') + 1) + u' ';
}

bool QuickSelect::selectReference(const QString& reference, ScriptureNavigation& navigation)
{
    if (navigation.bookList().isEmpty())
        navigation.fillBookList();
    ExpandInput(reference);
    return InputKeyPress(KeyEnter, reference, navigation).key == ReferenceSelected;
}
