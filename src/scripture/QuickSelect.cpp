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
    if (!QuickSelectMatched) {
        // Nothing is selected; the box says why and its text is selected so the next reference replaces it.
        if (!text.isEmpty()) {
            result.reason = u"No book begins with \"%1\""_s.arg(text.section(u' ', 0, 0));
            result.selectBoxText = true;
        }
        return result;
    }

    const int record = findBook(text);
    if (record < 0) {
        QuickSelectMatched = false;
        result.selectBoxText = true;
        return result;
    }
    const int bookIndex = m_bible.BookAbbreviations[size_t(record)].ListPosition - 1;
    navigation.selectBook(bookIndex);
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return result; // book only: chapter 1, verse 1, the focus stays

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
    if (chapter < 1 || chapter > chapters) {
        QuickSelectMatched = false;
        result.reason = chapter < 1 ? u"Type a chapter number after %1"_s.arg(book)
                                    : u"%1 has %2 chapters"_s.arg(book).arg(chapters);
    } else {
        navigation.selectChapter(chapter - 1);
        const qsizetype verses = navigation.verseList().size();
        if (verse < 1 || verse > verses) {
            QuickSelectMatched = false;
            const QString where = chapters == 1 ? book : u"%1 %2"_s.arg(book).arg(chapter);
            result.reason = verse < 1 ? u"Type a verse number after %1"_s.arg(where)
                                      : u"%1 has %2 verses"_s.arg(where).arg(verses);
        } else {
            navigation.selectVerse(verse - 1);
            result.key = ReferenceSelected;
            return result;
        }
    }
    result.selectBoxText = true;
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
