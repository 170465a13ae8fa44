#include "scripture/QuickSelect.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

using namespace Qt::StringLiterals;

QString QuickSelect::normalise(const QString& text, bool trimEnd)
{
    QString result;
    result.reserve(text.size());
    bool lastSpace = true; // drops leading spaces
    for (QChar c : text) {
        if (c == u'.')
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
    if (key == KeyBackspace || key == ' ' || key == '.' || (key >= '0' && key <= '9') || (key >= 'a' && key <= 'z'))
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
    if (!QuickSelectMatched)
        return result;

    const QString text = normalise(boxText, true);
    const int record = findBook(text);
    if (record < 0) {
        QuickSelectMatched = false;
        result.selectBoxText = true;
        return result;
    }
    navigation.selectBook(m_bible.BookAbbreviations[size_t(record)].ListPosition - 1);
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return result; // book only: chapter 1, verse 1, the focus stays

    const QStringView rest = QStringView(text).sliced(space + 1);
    const qsizetype second = rest.indexOf(u' ');
    const int chapter = leadingNumber(second < 0 ? rest : rest.first(second));
    const int verse = second < 0 ? 1 : leadingNumber(rest.sliced(second + 1));
    if (chapter < 1 || chapter > navigation.chapterList().size()) {
        QuickSelectMatched = false;
    } else {
        navigation.selectChapter(chapter - 1);
        if (verse < 1 || verse > navigation.verseList().size()) {
            QuickSelectMatched = false;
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
