/*
 * Rules for calendar event lines of the form date|text: checking and normalising imported lines,
 * building repeating monthly and weekly events, and formatting the entries of the delete list.
 * Import turns dash separators into slashes before checking each line, and periodic events produce
 * one line per occurrence.
 */
#include "information/CalendarRules.h"

#include "base/ErrorReport.h"
#include "base/VbConvert.h"

using namespace Qt::StringLiterals;

namespace CalendarRules {

QString importHelpText()
{
    return QStringList {u"The imported file must follow these rules:"_s, QString(),
        u"1. Each event must be on a separate line."_s,
        u"2. The date must start the line and be in the format mm/dd/yyyy or mm-dd-yyyy"_s,
        u"3. The | character must separate the date from the event."_s,
        u"4. The event follows the | character, and must be less than 300 characters long."_s, QString(), u"Example:"_s,
        u"01/13/2015|Saturday breakfast has been cancelled."_s}
        .join(u"\r\n"_s);
}

namespace {
bool allDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // An empty span is not a number.
    return !text.isEmpty();
}

bool importLineIsValid(const QString& line)
{
    // The date and bar take 11 characters, so at least one event character is required, and at
    // most MaxEventLength.
    if (line.size() <= 11 || line.size() > 11 + MaxEventLength)
        return false;
    const QStringView v(line);
    if (!allDigits(v.mid(0, 2)) || !allDigits(v.mid(3, 2)) || !allDigits(v.mid(6, 4)) || line[10] != u'|')
        return false;
    // A line with other separators or an impossible date would be accepted and then silently dropped
    // by the next read of the store, so it is refused here.
    if (line[2] != u'/' || line[5] != u'/')
        return false;
    // Catches impossible dates such as 02/30/2015.
    return QDate(v.mid(6, 4).toInt(), v.mid(0, 2).toInt(), v.mid(3, 2).toInt()).isValid();
}
} // namespace

ImportCheck checkImportLines(const QStringList& fileLines)
{
    ImportCheck check;
    int number = 0;
    // Line numbers count only non-empty lines. Every non-empty line is returned with its dashes
    // turned into slashes, whether it is wrong or not.
    for (QString line : fileLines) {
        if (line.isEmpty())
            continue;
        ++number;
        if (line.size() > 2 && line[2] == u'-')
            line[2] = u'/';
        if (line.size() > 5 && line[5] == u'-')
            line[5] = u'/';
        if (!importLineIsValid(line))
            check.wrongLines.append(number);
        check.lines.append(line);
    }
    return check;
}

QString importErrorText(const QList<int>& wrongLines)
{
    QStringList numbers;
    for (const int n : wrongLines)
        numbers.append(u' ' + QString::number(n));
    return u"The import file has errors on the following line(s):\r\n"_s + numbers.join(u',')
        + u"\r\nThe import file was not imported.\r\nPlease correct any mistakes and try again."_s;
}

namespace {
QString eventLine(const QDate& date, const QString& text)
{
    return VbConvert::shortDate(date) + u'|' + text;
}

// 1 = Sunday .. 7 = Saturday.
int weekdayNumber(const QDate& date)
{
    // Qt counts Monday 1 through Sunday 7, so Sunday 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
    return date.dayOfWeek() % 7 + 1;
}
} // namespace

QStringList monthlyEvents(const QDate& start, const QDate& end, int n, int w, const QString& text)
{
    QStringList lines;
    // n is the occurrence within the month, from 0 to 3, and w is the weekday, from 1 to 7.
    if (!start.isValid() || !end.isValid() || start > end || n < 0 || n > 3 || w < 1 || w > 7)
        return lines;
    // One line for each month from the start's month through the month containing end.
    for (QDate month(start.year(), start.month(), 1); month <= end; month = month.addMonths(1)) {
        const int f = weekdayNumber(month);
        // The first day carrying weekday w. If the month opens on a Wednesday (f = 4), Sunday (w =
        // 1) gives 1 + 4 = 5. At most 7 + 21 = 28, so the date stays in its month.
        const int d = f == w ? 1 : 1 + ((w - f + 7) % 7);
        lines.append(eventLine(month.addDays(d - 1 + 7 * n), text));
    }
    return lines;
}

QStringList weeklyEvents(const QDate& start, const QDate& end, int k, const QString& text)
{
    QStringList lines;
    if (!start.isValid() || !end.isValid() || start > end || k < 1 || k > 4)
        return lines;
    // Every k weeks from start, with start itself first.
    for (QDate date = start; date <= end; date = date.addDays(7 * k))
        lines.append(eventLine(date, text));
    return lines;
}

std::optional<QStringList> createPeriodicEvents(bool monthly, const QDate& start, const QDate& end, int index,
    int weekday, const QString& text, UserMessages& messages)
{
    if (start > end) {
        messages.show(UserMessages::Icon::Information, InvalidSpanText, UserMessages::Buttons::Ok, InvalidSpanTitle);
        return std::nullopt;
    }
    // For weekly events the index chooses the step, so index 0 means every week.
    return monthly ? monthlyEvents(start, end, index, weekday, text) : weeklyEvents(start, end, index + 1, text);
}

namespace {
QString turnedAround(const QString& text)
{
    // Text that starts with a digit has its first word moved to the end: "7pm Choir" becomes
    // "Choir 7pm".
    if (!text.isEmpty() && text[0] >= u'0' && text[0] <= u'9') {
        const qsizetype space = text.indexOf(u' ');
        if (space >= 0)
            return text.mid(space + 1) + u' ' + text.left(space);
    }
    return text;
}
} // namespace

QString lstDeleteEntry(const QString& text, const QString& date)
{
    return turnedAround(text) + u" - "_s + date;
}

QString lstDeleteSortKey(const QString& text, const QString& date)
{
    const QDate day = QDate::fromString(date.trimmed(), u"MM/dd/yyyy"_s);
    // Character 1 sorts below any printable character, so a shorter text comes before a longer one
    // with the same start. The date as yyyyMMdd then orders equal texts by date; a date that
    // cannot be parsed is used as given.
    return turnedAround(text) + QChar(1) + (day.isValid() ? day.toString(u"yyyyMMdd"_s) : date);
}

std::pair<QDate, QDate> adjustDatePair(QDate start, QDate end, bool startChanged, const QDate& today)
{
    // A start in the past becomes today. A changed start also moves the end onto it.
    if (start < today)
        start = today;
    if (startChanged)
        end = start;
    return {start, end};
}

} // namespace CalendarRules
