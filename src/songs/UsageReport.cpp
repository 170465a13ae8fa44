/*
 * Turns the usage logs into the licensing report. readUses merges the UTF-8 and legacy yearly logs
 * into dated uses within a range. rows groups those uses by case-folded title, attaches details
 * from a lookup, and sorts them; csv then writes the rows. libraryLookup maps titles to records
 * once and returns a closure that reads hymnal numbers from the record and the CCLI number and
 * author from the song's notes. The closure keeps a reference to the book, so the book must
 * outlive it.
 */
#include "songs/UsageReport.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"
#include "songs/SongLibraryFiles.h"
#include "songs/SongRecord.h"
#include "songs/modSongBook.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace UsageReport {

namespace {
// "mm-dd-yyyy - Title"
std::optional<Use> parseLine(const QString& line)
{
    // The line needs at least 14 characters: 10 for "mm-dd-yyyy", 3 for " - " and at least one
    // title character.
    if (line.size() < 14 || line.mid(10, 3) != u" - "_s)
        return std::nullopt;
    const QDate date = QDate::fromString(line.left(10), u"MM-dd-yyyy"_s);
    const QString title = line.mid(13).trimmed();
    if (!date.isValid() || title.isEmpty())
        return std::nullopt;
    return Use {date, title};
}

QString csvField(QString text)
{
    // A leading "=", "+", "-" or "@" gets an apostrophe in front so a spreadsheet shows it as
    // text, e.g. "-x" becomes "'-x"; the quoting check below then runs on the prefixed text.
    if (!text.isEmpty() && QStringView(u"=+-@").contains(text.front()))
        text.prepend(u'\'');
    // Quoting doubles inner quotes, so say "hi" becomes "say ""hi""" with the outer quotes added;
    // leading or trailing spaces are quoted so they survive.
    if (text.contains(u'"') || text.contains(u',') || text.contains(u'\n') || text.contains(u'\r')
        || text.startsWith(u' ') || text.endsWith(u' '))
        return u'"' + text.replace(u"\""_s, u"\"\""_s) + u'"';
    return text;
}
} // namespace

std::vector<Use> readUses(const QString& folder, const QDate& from, const QDate& to)
{
    std::vector<Use> uses;
    // An invalid or reversed range gives no uses at all.
    if (!from.isValid() || !to.isValid() || to < from)
        return uses;
    // Duplicates are matched on the exact date and title, so titles differing only in letter case
    // stay apart here; rows merges them later.
    QSet<QPair<QDate, QString>> seen;
    const auto take = [&](const Use& use) {
        if (use.date < from || use.date > to || seen.contains({use.date, use.title}))
            return;
        seen.insert({use.date, use.title});
        uses.push_back(use);
    };
    // Each calendar year touched by the range is read, and take drops the days outside it.
    for (int year = from.year(); year <= to.year(); ++year) {
        QSet<QDate> wholeDates;
        const QString whole = folder + SongLibraryFiles::wholeTitleUsageFileName(year);
        if (QFileInfo::exists(whole)) {
            for (const QString& line : TextLines::splitText(QString::fromUtf8(TextLines::readBytes(whole))))
                if (const auto use = parseLine(line)) {
                    wholeDates.insert(use->date);
                    take(*use);
                }
        }
        const QString legacy = folder + SongLibraryFiles::usageFileName(year);
        if (QFileInfo::exists(legacy)) {
            for (const QString& line : TextLines::read(legacy))
                if (auto use = parseLine(line); use && !wholeDates.contains(use->date)) {
                    use->title = StoredTitle::decode(use->title);
                    take(*use);
                }
        }
    }
    // A stable sort keeps the log order of the songs within one date.
    std::stable_sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.date < b.date; });
    return uses;
}

QString ccliNumber(const QString& notes)
{
    // "CCLI", then at most 24 characters that are not digits or line ends (matched lazily), then 3
    // to 10 digits; for "CCLI Song # 1234567", group 1 is " Song # " and group 2 is "1234567".
    static const QRegularExpression pattern(
        u"\\bCCLI\\b([^\\d\\r\\n]{0,24}?)(\\d{3,10})"_s, QRegularExpression::CaseInsensitiveOption);
    // "CCLI Licence # 123456" under the lyrics is the church's licence, not the song.
    for (auto it = pattern.globalMatch(notes); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).contains(u"licen"_s, Qt::CaseInsensitive))
            return match.captured(2);
    }
    return {};
}

QString author(const QString& notes)
{
    // One labelled line per match, with an optional "0." prefix; the label is group 1 and the rest
    // of the line is group 2.
    static const QRegularExpression line(
        u"^\\s*(?:0\\.\\s*)?(author|words and music|words|lyrics|music|artist)\\s*:\\s*(.+)$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    // The writer of the words first: that is whom a licence names.
    QStringList first, music, artist;
    for (auto it = line.globalMatch(notes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString label = m.captured(1).toLower();
        const QString name = m.captured(2).trimmed();
        // "author", "words", "lyrics" and "words and music" all go to the first list; repeated
        // names are kept once.
        QStringList& into = label == u"music" ? music : label == u"artist" ? artist : first;
        if (!into.contains(name))
            into.append(name);
    }
    // Music names are used only when no word writer was found, and artist names only when neither
    // list has any.
    const QStringList& chosen = !first.isEmpty() ? first : !music.isEmpty() ? music : artist;
    return chosen.join(u"; "_s);
}

std::function<std::optional<SongDetails>(const QString&)> libraryLookup(const modSongBook& book)
{
    auto records = std::make_shared<QHash<QString, int>>();
    // Records are walked from last to first, so for a repeated title the later insert of the lower
    // record number wins.
    for (int r = book.songCount(); r >= 1; --r)
        records->insert(book.record(r).Title().trimmed().toCaseFolded(), r);
    const std::array<bool, 3> inUse = book.useBooks();
    return [&book, records, inUse](const QString& title) -> std::optional<SongDetails> {
        const auto found = records->constFind(title.trimmed().toCaseFolded());
        if (found == records->constEnd())
            return std::nullopt;
        const SongRecord& record = book.record(*found);
        SongDetails details;
        QStringList numbers;
        for (int b = 0; b < 3; ++b) {
            const int number = record.BookNumber(b + 1);
            // Only positive numbers in hymnals in use count; trimming after the join leaves just
            // the number when the book name is empty.
            if (number > 0 && inUse[std::size_t(b)])
                numbers << (book.bookNames()[std::size_t(b)].trimmed() + u' ' + QString::number(number)).trimmed();
        }
        details.hymnalNumbers = numbers.join(u"; "_s);
        try {
            const SongTexts texts = book.readSong(*found);
            // With the song manager open the notes block stays at the head of the verse text.
            const QString notes = texts.notesText.isEmpty() ? texts.verseText : texts.notesText;
            details.ccli = ccliNumber(notes);
            details.author = author(notes);
        } catch (const VersalumError&) {
            // A song file gone since the library was read: its numbers still identify it.
        }
        return details;
    };
}

std::vector<Row> rows(
    const std::vector<Use>& uses, const std::function<std::optional<SongDetails>(const QString&)>& lookup)
{
    std::vector<Row> out;
    QHash<QString, std::size_t> byTitle;
    for (const Use& use : uses) {
        // Uses are grouped by case-folded title; the first spelling met becomes the row's title.
        const QString key = use.title.toCaseFolded();
        auto it = byTitle.constFind(key);
        if (it == byTitle.constEnd()) {
            Row row;
            row.title = use.title;
            // With no lookup, or a title the lookup cannot find, the row keeps empty details.
            if (lookup)
                row.details = lookup(use.title).value_or(SongDetails {});
            it = byTitle.insert(key, out.size());
            out.push_back(std::move(row));
        }
        QList<QDate>& dates = out[*it].dates;
        if (!dates.contains(use.date))
            dates.append(use.date);
    }
    for (Row& row : out)
        std::sort(row.dates.begin(), row.dates.end());
    std::sort(
        out.begin(), out.end(), [](const Row& a, const Row& b) { return a.title.localeAwareCompare(b.title) < 0; });
    return out;
}

QByteArray csv(const std::vector<Row>& rows)
{
    QString text = Header + u"\r\n"_s;
    for (const Row& row : rows) {
        QStringList dates;
        for (const QDate& date : row.dates)
            dates << date.toString(Qt::ISODate);
        text += QStringList {csvField(row.title), csvField(row.details.hymnalNumbers), csvField(row.details.ccli),
                    csvField(row.details.author), QString::number(row.dates.size()), csvField(dates.join(u' '))}
                    .join(u',')
            + u"\r\n"_s;
    }
    // The BOM bytes go in front of the UTF-8 text; the count column is a plain number, and the
    // dates are ISO dates joined by spaces.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace UsageReport
