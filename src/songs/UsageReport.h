#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class modSongBook;

// The song usage report licensing services ask for: from the usage logs, one row per song with the service
// dates it was used on within a range, as CSV.
namespace UsageReport {

// One song on one service date.
struct Use {
    QDate date;
    QString title;
    friend bool operator==(const Use&, const Use&) = default;
};

// The uses in the range [from, to], each song once per date, read from the yearly logs in the folder (ending
// in "/"). The UTF-8 log holds titles whole; the legacy log is read for the dates the UTF-8 log has nothing of
// (the years before it was kept), its "&#N;" codes turned back into letters. Missing logs give nothing; a log
// that cannot be read throws VersalumError.
std::vector<Use> readUses(const QString& folder, const QDate& from, const QDate& to);

// What the library knows of a song for the report.
struct SongDetails {
    QString hymnalNumbers; // "Red Hymnal 12; Blue Book 100"
    QString ccli; // the number only
    QString author;
};
// The CCLI song number a song's notes hold ("CCLI: 1234567", "CCLI Song # 1234567"); "" when none.
QString ccliNumber(const QString& notes);
// The author from a song's notes ("Author:", "Words:", "Words and Music:", else "Music:", else "Artist:").
QString author(const QString& notes);

// The library's answer for a title (letter case aside): its numbers in the hymnals in use and what its notes say.
std::function<std::optional<SongDetails>(const QString&)> libraryLookup(const modSongBook& book);

struct Row {
    QString title;
    SongDetails details;
    QList<QDate> dates; // in order
};
// Rows sorted by title (letter case aside); details from the lookup, empty for a song no longer in the library.
std::vector<Row> rows(
    const std::vector<Use>& uses, const std::function<std::optional<SongDetails>(const QString&)>& lookup);

// UTF-8 with a byte-order mark (spreadsheets then read every script), CR LF, quoted where needed; a field that
// starts like a formula ("=", "+", "-", "@") is kept as text so a spreadsheet never runs it.
QByteArray csv(const std::vector<Row>& rows);
inline const QString Header = QStringLiteral("Title,Hymnal Numbers,CCLI Number,Author,Times Shown,Service Dates");

} // namespace UsageReport
