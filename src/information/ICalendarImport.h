#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTimeZone>

// Events from an iCalendar file (the ".ics" export of an online calendar), read with libical and turned
// into calendar lines "mm/dd/yyyy|text".
namespace ICalendarImport {

// An ".ics" name, or a file whose first line is "BEGIN:VCALENDAR".
bool isICalendarFile(const QString& path);

struct Result {
    bool ok = false;
    QString error; // why the file could not be read, when not ok
    QStringList lines; // one line per occurrence, sorted by date, without repeats
};

// Every occurrence whose date, in the local time zone, lies from `from` to `to` (both included):
// recurring events expanded by their rules with excluded and moved occurrences honoured, cancelled
// ones left out. Timed events read "7:00 PM Summary"; the text is cut to 300 characters and holds no
// "|", "\" or line break.
Result readEvents(const QByteArray& data, const QDate& from, const QDate& to, const QTimeZone& local);

// The line's text for one occurrence (time in front when it has one).
QString eventText(const QString& summary, const QTime& start);

} // namespace ICalendarImport
