#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class UserMessages;

// The calendar editor's rules that need no window: the import file check, the periodic-event
// generators, the removal list's entry text and the date-picker pairing.
namespace CalendarRules {

inline constexpr int MaxEventLength = 300;

// The help shown before the import file is chosen.
QString importHelpText();

struct ImportCheck {
    QList<int> wrongLines; // numbers of the non-empty lines that fail, counting non-empty lines only
    QStringList lines; // the non-empty lines with "-" dates turned into "/"
};
// Checks every non-empty line: "mm/dd/yyyy" (or "mm-dd-yyyy"), "|", then 1 to 300 characters of text.
ImportCheck checkImportLines(const QStringList& fileLines);
// The warning listing the wrong lines: " 3" or " 3, 5".
QString importErrorText(const QList<int>& wrongLines);

inline const QString InvalidSpanText
    = QStringLiteral("The starting date is after the ending date. Please correct this.");
inline const QString InvalidSpanTitle = QStringLiteral("Invalid Date Span");

// One event on the n-th (0 = "1st" .. 3 = "4th") weekday w (1 = Sunday .. 7 = Saturday) of every month
// from the starting month to the ending month. Lines "mm/dd/yyyy|text". Empty when start > end.
QStringList monthlyEvents(const QDate& start, const QDate& end, int n, int w, const QString& text);
// An event every k weeks (1..4) from the starting date while not after the ending date.
QStringList weeklyEvents(const QDate& start, const QDate& end, int k, const QString& text);
// Either generator, with the "Invalid Date Span" message when the span is reversed (nullopt then).
std::optional<QStringList> createPeriodicEvents(bool monthly, const QDate& start, const QDate& end, int index,
    int weekday, const QString& text, UserMessages& messages);

// The entry of the removal list for an event: a text starting with a digit (a time) is turned
// around at its first space, then " - " and the date. The date follows the whole text: put after the
// first 20 characters (the old list's column) it split words apart.
QString lstDeleteEntry(const QString& text, const QString& date);
// The removal list's order: by the entry's text, then by the real date (as text, 12/2026 would come
// after 03/2027).
QString lstDeleteSortKey(const QString& text, const QString& date);

// The editor's date pickers: a starting date before today becomes today; changing the starting
// date moves the ending date to it. Returns {start, end}.
std::pair<QDate, QDate> adjustDatePair(QDate start, QDate end, bool startChanged, const QDate& today);

} // namespace CalendarRules
