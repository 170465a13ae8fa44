#pragma once

#include "information/RotationState.h"
#include "information/Today.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <functional>
#include <vector>

class DataFolders;
class SnapshotPort;
class SettingsStore;
class UserMessages;

// The calendar event store: calendar.dta in the program data folder, read into memory, past events
// dropped, sorted and written back; the events near today are listed for the information panel.
// Also the calendar editor's operations on the store and on recur.txt.
class modCalendar {
public:
    modCalendar(const DataFolders& folders, SettingsStore& settings, UserMessages& messages, TodayFunction today);

    static inline const QString CalendarFile = QStringLiteral("calendar.dta");
    static inline const QString DropInFile = QStringLiteral("calendar.txt");
    static inline const QString RecurFile = QStringLiteral("recur.txt");
    // Lines of calendar.dta that could not be understood are kept here instead of being lost.
    static inline const QString RejectedFile = QStringLiteral("calendar.bad");

    QString calendarPath() const;
    QString recurPath() const;

    // True when the text is a date ("mm/dd/yyyy") that is today or later.
    bool TestDate(const QString& text) const;
    void ReadCalendar();
    void SortCalendar();
    void SaveCalendar();
    // ReadCalendar, then fills the event list and the rotation with the events near today.
    void LoadEvents(RotationState& rotation);
    // "Calendar Limit": how many whole days from today an event may lie to be listed.
    int CalendarLimit() const;

    // Held events, counted from 1 (entry 0 unused).
    std::vector<QString> EventDates {QString()}; // 10-character fields
    std::vector<QString> EventTexts {QString()};
    std::vector<int> EventAlwaysListed {0};
    int EventCount = 0;

    // The 10-character field of a date text: padded with spaces or cut.
    static QString dateField(const QString& date);
    // Whole days from today to the event's date (negative when past); nullopt when not a date.
    std::optional<qint64> daysFromToday(const QString& date) const;

    // The calendar editor's list entry: date, no-break space, text.
    QString lstEventEntry(int index) const;
    // True when some event lies at most CalendarLimit days from today (the editor's closing rule).
    bool hasEventWithinLimit() const;

    // Saves one event from the editor: index 0 adds it. Refuses a past date or a blank text with the
    // editor's messages. Sorts and rewrites the store.
    bool saveEvent(int index, const QDate& date, const QString& text, bool alwaysListed);
    // Removes the events after the confirmation; false when the operator said No.
    bool removeEvents(const QList<int>& indices);
    // Checks and appends an import file; shows the errors and appends nothing when a line is wrong.
    // Then offers to delete the import file. False when nothing was imported. An iCalendar file
    // (".ics", or "BEGIN:VCALENDAR" on its first line) goes to importICalendar.
    bool importEvents(const QString& path);
    // Appends the iCalendar file's events from today to CalendarLimit days ahead that the calendar does
    // not hold yet (same date and text), at most MaxImportEvents of them (the earliest), says how many and
    // what was left out, then offers to delete the file. A file libical cannot read is refused with a
    // message and nothing is added. The file is read on a worker thread while the reading wait runs.
    bool importICalendar(const QString& path);
    // Events one import adds at most: a year of daily events fits, a rule every minute does not flood the store.
    static constexpr int MaxImportEvents = 2000;
    // The window's wait while an iCalendar file is read on a worker thread: it shows progress with a
    // cancel button, keeps the window thread answering, and returns once done() is true; cancel() asks
    // the reading to stop. Unset, the import simply waits for the worker.
    using ReadingWait = std::function<void(const std::function<bool()>& done, const std::function<void()>& cancel)>;
    void setReadingWait(ReadingWait wait) { m_readingWait = std::move(wait); }
    // The time zone the operator's dates are in (the system's unless a test sets another).
    void setLocalZone(const QTimeZone& zone) { m_localZone = zone; }
    // Appends generated periodic events, closed by an empty line, and re-reads the store.
    void appendPeriodicEvents(const QStringList& lines);
    // Takes a snapshot before an import or a periodic series; none when unset.
    SnapshotPort* snapshots = nullptr;

    // recur.txt: missing at start-up, it is copied from the program folder or created with one empty line.
    void ensureRecurFile(const QString& programFolder);
    // The non-blank predefined event texts; rewrites recur.txt when blank lines were found.
    QStringList FillRecurring();
    // The editor's predefined-events text replaces recur.txt.
    void saveRecurring(const QString& text);

private:
    struct ParsedLine {
        QString date;
        QString text;
        bool alwaysListed = false;
    };
    enum class LineKind { Event, Blank, Dropped, Unreadable };
    LineKind parseLine(const QString& line, ParsedLine& parsed) const;
    void resize(int count);

    const DataFolders& m_folders;
    SettingsStore& m_settings;
    UserMessages& m_messages;
    TodayFunction m_today;
    QTimeZone m_localZone = QTimeZone::systemTimeZone();
    ReadingWait m_readingWait;
};
