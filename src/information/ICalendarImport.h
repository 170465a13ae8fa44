#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <atomic>

// Events from an iCalendar file (the ".ics" export of an online calendar), read with libical and turned
// into calendar lines "mm/dd/yyyy|text".
namespace ICalendarImport {

// An ".ics" name, or a file whose first line is "BEGIN:VCALENDAR".
bool isICalendarFile(const QString& path);

// What a file may be before libical is given it: larger files and deeper nesting are refused (libical
// counts its errors recursively, and a file of deeply nested blocks overflows the stack).
constexpr qsizetype MaxFileBytes = 16 * 1024 * 1024;
constexpr int MaxNesting = 8; // VCALENDAR > VEVENT > VALARM is 3
// Lines one reading collects at most; what lies beyond is counted, not kept.
constexpr qsizetype MaxLines = 20000;
// A reading that takes longer stops (every call into libical it makes is short, see readEvents).
constexpr int DeadlineMs = 30000;

// Why the file is refused before it is parsed (size, nesting), or empty.
QString structureProblem(const QByteArray& data);

struct Result {
    bool ok = false;
    bool cancelled = false; // stopped by the operator (error says so)
    QString error; // why the file could not be read, when not ok
    QStringList lines; // one line per occurrence, sorted by date, without repeats
    qsizetype beyond = 0; // occurrences past MaxLines, not in lines
    QStringList refused; // events left out, "Summary (line n): reason"
    qsizetype earlier = 0; // occurrences before the span's first day, not in lines
    qsizetype later = 0; // events with occurrences after the span's last day, which are not in lines
};

// Stops a reading from another thread: the cancel flag is looked at between calls into libical.
struct Stop {
    const std::atomic_bool* cancel = nullptr;
    int deadlineMs = DeadlineMs; // -1: none
};

// Every occurrence whose date, in the local time zone, lies from `from` to `to` (both included):
// recurring events expanded by their rules with excluded and moved occurrences honoured, cancelled
// ones left out. An event libical could not wholly read (a start that is no date, ...) is left out and
// named in `refused` with its line and libical's reason; the others come in. Timed events read "7:00 PM Summary"; the
// text is cut to 300 characters and holds no
// "|", "\" or line break.
// Events are dates: a rule repeating within a day (HOURLY, MINUTELY, SECONDLY) is read as a DAILY one
// over the same days; a rule no date can satisfy (BYMONTH=2;BYMONTHDAY=30, day 32, ...) is refused and
// named in `refused`. So libical only ever steps a day at a time and, with UNTIL cut to the span, each
// of its calls returns within a fraction of a second: the reading can run on a worker thread, where
// the cancel flag and the deadline end it between calls.
Result readEvents(const QByteArray& data, const QDate& from, const QDate& to, const QTimeZone& local, Stop stop = {});

// The line's text for one occurrence (time in front when it has one).
QString eventText(const QString& summary, const QTime& start);

} // namespace ICalendarImport
