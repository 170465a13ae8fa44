/*
 * Holds the calendar's events in three parallel vectors counted from 1 (EventDates, EventTexts,
 * EventAlwaysListed), sized together by resize, and keeps them in step with a text file in the
 * data folder. ReadCalendar first takes a drop-in file if there is one. It then parses each line
 * with parseLine, sets unreadable lines aside in a separate file, and sorts and rewrites the
 * calendar. saveEvent, removeEvents and the two imports change the lists or the file, then save or
 * reread. LoadEvents turns the lists into the RotationState the information display rotates. Every
 * date is judged against the injected today function. A recurring-events file is read and written
 * as plain lines.
 */
#include "information/modCalendar.h"

#include "backup/SnapshotPort.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"
#include "information/CalendarRules.h"
#include "information/ICalendarImport.h"
#include "information/InfoFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <thread>

using namespace Qt::StringLiterals;

namespace {
// The module name passed with every error report from this file.
const QString Module = u"modCalendar"_s;

} // namespace

modCalendar::modCalendar(
    const DataFolders& folders, SettingsStore& settings, UserMessages& messages, TodayFunction today)
    : m_folders(folders)
    , m_settings(settings)
    , m_messages(messages)
    , m_today(std::move(today))
{
}

QString modCalendar::calendarPath() const
{
    // No separator is added, so ProgramDataFolder must already end with one for this path to fall
    // inside it.
    return m_folders.ProgramDataFolder + CalendarFile;
}

QString modCalendar::recurPath() const
{
    return m_folders.ProgramDataFolder + RecurFile;
}

QString modCalendar::dateField(const QString& date)
{
    // Pads with spaces or cuts to exactly ten characters, so the separator of a written line
    // always sits at index 10.
    return date.leftJustified(10, u' ', true);
}

std::optional<qint64> modCalendar::daysFromToday(const QString& date) const
{
    const QDate parsed = VbConvert::parseShortDate(date);
    if (!parsed.isValid())
        return std::nullopt;
    // Negative for a past date, 0 for today, and no value when the date does not parse.
    return m_today().daysTo(parsed);
}

bool modCalendar::TestDate(const QString& text) const
{
    const auto days = daysFromToday(text);
    // Today and later dates pass. An unparseable date fails.
    return days && *days >= 0;
}

int modCalendar::CalendarLimit() const
{
    return Settings::CalendarLimit.readOrDefault(m_settings);
}

void modCalendar::resize(int count)
{
    // Each vector holds count + 1 entries because entry 0 is unused. Growing keeps the existing
    // entries.
    EventDates.resize(count + 1);
    EventTexts.resize(count + 1);
    EventAlwaysListed.resize(count + 1);
    EventCount = count;
}

modCalendar::LineKind modCalendar::parseLine(const QString& line, ParsedLine& parsed) const
{
    if (line.trimmed().isEmpty())
        return LineKind::Blank;
    // The form SaveCalendar writes: a 10-character date, then the separator that alone says whether the
    // event is always listed. The text after it may hold either character.
    const bool written
        = line.size() > 10 && (line[10] == u'|' || line[10] == u'\\') && daysFromToday(line.left(10)).has_value();
    // Other lines split at the first "|", or else at the first "\".
    qsizetype separator = written ? 10 : line.indexOf(u'|');
    if (separator < 0)
        separator = line.indexOf(u'\\');
    if (separator < 0)
        return LineKind::Unreadable;
    const QString date = line.left(separator);
    parsed.text = line.mid(separator + 1);
    // Lines in other forms (typed by hand: "1/5/2026|...") keep the older rule: a "\" anywhere.
    parsed.alwaysListed = written ? line[10] == u'\\' : line.contains(u'\\');
    if (date.trimmed().isEmpty())
        return LineKind::Unreadable;
    const auto days = daysFromToday(date);
    if (!days)
        return LineKind::Unreadable;
    // Dropped lines never enter the lists, so the next SaveCalendar removes them from the file.
    // Unreadable lines, by contrast, are kept aside by ReadCalendar.
    if (parsed.text.isEmpty() || *days < 0)
        return LineKind::Dropped;
    // The nursery notice is of no use on the day itself.
    if (*days == 0 && parsed.text.contains(u"Nursery"_s))
        return LineKind::Dropped;
    // Kept in the stored form, so that "1/5/2026" sorts with the others.
    parsed.date = VbConvert::shortDate(VbConvert::parseShortDate(date));
    return LineKind::Event;
}

void modCalendar::ReadCalendar()
{
    // line records the step reached, which the error report carries.
    int line = 10;
    try {
        const QString path = calendarPath();
        const QString dropIn = m_folders.ProgramDataFolder + DropInFile;
        if (modFileOps::File_Exists(dropIn)) {
            line = 20;
            // Copied over atomically first, so there is never a moment without a calendar.
            if (!modFileOps::replaceFile(dropIn, path))
                throw pathFileAccessError(path);
            QFile::remove(dropIn);
        }
        QStringList unreadable;
        if (modFileOps::File_Exists(path)) {
            line = 30;
            resize(0);
            QStringList lines;
            try {
                lines = TextLines::read(path);
            } catch (const VersalumError&) {
                // The lists were already emptied by resize(0), and nothing is rewritten.
                return; // nothing read: keep the empty lists and leave the file alone
            }
            line = 40;
            for (const QString& text : lines) {
                ParsedLine parsed;
                switch (parseLine(text, parsed)) {
                case LineKind::Event:
                    resize(EventCount + 1);
                    EventDates[EventCount] = dateField(parsed.date);
                    EventTexts[EventCount] = parsed.text;
                    EventAlwaysListed[EventCount] = parsed.alwaysListed ? 1 : 0;
                    break;
                case LineKind::Unreadable: unreadable.append(text); break;
                case LineKind::Blank:
                case LineKind::Dropped: break;
                }
            }
        }
        // Rejected lines are moved out, and the file sorted and rewritten, only when at least two
        // events were read. With fewer, the file is left as it is.
        if (EventCount > 1) {
            line = 50;
            if (!unreadable.isEmpty()) {
                // The rewrite would drop these lines for good: keep them aside and say so.
                InfoFiles::appendOnNewLine(m_folders.ProgramDataFolder + RejectedFile, unreadable);
                m_messages.inform(QString::number(unreadable.size()) + u" line(s) of "_s + CalendarFile
                    + u" could not be read. They were moved to "_s + RejectedFile + u" in the data folder:\r\n"_s
                    + m_folders.ProgramDataFolder);
            }
            line = 60;
            SortCalendar();
            SaveCalendar();
        }
    } catch (const std::exception& e) {
        m_messages.report(u"ReadCalendar"_s, Module, e, line);
    }
}

void modCalendar::SortCalendar()
{
    struct Work {
        QString key, date, text;
        int always;
    };
    std::vector<Work> work;
    work.reserve(EventCount);
    for (int i = 1; i <= EventCount; ++i) {
        const QString date = dateField(EventDates[i]);
        // An event dated before today gets an empty text here, so the loop below leaves it out
        // after sorting.
        const QString text = TestDate(date) ? EventTexts[i] : QString();
        // Keys compare as strings: first the last four and the first five characters of the padded
        // date field, then the text and its first five characters. stable_sort keeps events with
        // equal keys in their earlier order.
        work.push_back({date.right(4) + date.left(5) + text + text.left(5), date, text, EventAlwaysListed[i]});
    }
    std::stable_sort(work.begin(), work.end(), [](const Work& a, const Work& b) { return a.key < b.key; });
    resize(0);
    for (const Work& w : work) {
        if (w.text.isEmpty())
            continue;
        resize(EventCount + 1);
        EventDates[EventCount] = w.date;
        EventTexts[EventCount] = w.text;
        EventAlwaysListed[EventCount] = w.always;
    }
}

void modCalendar::SaveCalendar()
{
    try {
        QStringList lines;
        // Each new vector starts with an unused entry 0, keeping the count-from-1 rule.
        std::vector<QString> dates {QString()}, texts {QString()};
        std::vector<int> always {0};
        for (int i = 1; i <= EventCount; ++i) {
            // An entry with a blank date is left out. removeEvents deletes events this way.
            if (EventDates[i].trimmed().isEmpty())
                continue;
            // "\" marks an always-listed event and "|" any other. Both sit at index 10, which
            // parseLine reads as the written form.
            lines.append(dateField(EventDates[i]) + (EventAlwaysListed[i] ? u'\\' : u'|') + EventTexts[i]);
            dates.push_back(EventDates[i]);
            texts.push_back(EventTexts[i]);
            always.push_back(EventAlwaysListed[i]);
        }
        TextLines::write(calendarPath(), lines);
        // The lists follow the file, so an emptied event does not linger in memory.
        EventDates = std::move(dates);
        EventTexts = std::move(texts);
        EventAlwaysListed = std::move(always);
        EventCount = int(lines.size());
    } catch (const std::exception& e) {
        m_messages.report(u"SaveCalendar"_s, Module, e, 10);
    }
}

void modCalendar::LoadEvents(RotationState& rotation)
{
    // The file is reread on every call. RotationItems takes every event text, but the event
    // rotation is counted by lstEvents, and projectedText reaches each event through itemData.
    ReadCalendar();
    rotation.RotationCount = 0;
    rotation.lstEvents.clear();
    rotation.RotationItems = EventTexts;
    const int limit = CalendarLimit();
    for (int i = 1; i <= EventCount; ++i) {
        if (EventTexts[i].isEmpty())
            continue;
        const auto days = daysFromToday(EventDates[i]);
        // An event is listed when it is always listed or lies within CalendarLimit days of today
        // on either side.
        if (EventAlwaysListed[i] || (days && qAbs(*days) <= limit)) {
            rotation.lstEvents.push_back({dateField(EventDates[i]) + u':' + EventTexts[i], i});
            ++rotation.RotationCount;
        }
    }
}

QString modCalendar::lstEventEntry(int index) const
{
    // A non-breaking space, not the ":" of LoadEvents, separates the date field from the text
    // here.
    return dateField(EventDates[index]) + QChar(160) + EventTexts[index];
}

bool modCalendar::hasEventWithinLimit() const
{
    const int limit = CalendarLimit();
    for (int i = 1; i <= EventCount; ++i) {
        const auto days = daysFromToday(EventDates[i]);
        // Unlike LoadEvents, the always-listed flag does not count here: only an event within the
        // limit does.
        if (!EventTexts[i].isEmpty() && days && qAbs(*days) <= limit)
            return true;
    }
    return false;
}

bool modCalendar::saveEvent(int index, const QDate& date, const QString& text, bool alwaysListed)
{
    // Today itself is accepted, since only a date before today is refused.
    if (!date.isValid() || date < m_today()) {
        m_messages.inform(u"The event's date must be in the future."_s);
        return false;
    }
    // A line break, "\" or "|" pasted into the text would split the stored line or change its meaning
    // (in an always-listed event the reader would take everything before the "|" as the date).
    QString cleaned = text;
    // Line breaks become spaces, "\" and "|" are removed, and the result is trimmed and cut to
    // MaxEventLength.
    cleaned.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ').remove(u'\\').remove(u'|');
    cleaned = VbConvert::trim(cleaned).left(CalendarRules::MaxEventLength);
    if (cleaned.isEmpty()) {
        m_messages.inform(u"The event cannot be blank."_s);
        return false;
    }
    // An index outside 1 to EventCount adds a new event, and any other index overwrites that
    // event. After the sort, the index no longer names the same event.
    if (index <= 0 || index > EventCount) {
        resize(EventCount + 1);
        index = EventCount;
    }
    EventDates[index] = VbConvert::shortDate(date);
    EventTexts[index] = cleaned;
    EventAlwaysListed[index] = alwaysListed ? 1 : 0;
    SortCalendar();
    SaveCalendar();
    return true;
}

bool modCalendar::removeEvents(const QList<int>& indices)
{
    if (indices.isEmpty())
        return false;
    const QString question = indices.size() == 1 ? u"Are you sure you want to delete this event?"_s
                                                 : u"Are you sure you want to delete these events?"_s;
    // Only Yes goes on. Any other answer leaves the calendar untouched.
    if (m_messages.show(UserMessages::Icon::Question, question, UserMessages::Buttons::YesNo) != UserMessages::Yes)
        return false;
    for (const int i : indices) {
        // Entries are cleared rather than erased, so the other indices still point at the same
        // events. Indices out of range are skipped, and a repeated index does no harm.
        if (i >= 1 && i <= EventCount) {
            EventDates[i].clear();
            EventTexts[i].clear();
        }
    }
    // SaveCalendar drops the cleared entries, and ReadCalendar then rebuilds and sorts the lists
    // from the file.
    SaveCalendar();
    ReadCalendar();
    return true;
}

bool modCalendar::importEvents(const QString& path)
{
    // The snapshot is taken before anything else, even when the import then fails.
    snapshotBefore(snapshots, SnapshotAction::CalendarImport, u'"' + QFileInfo(path).fileName() + u'"');
    if (ICalendarImport::isICalendarFile(path))
        return importICalendar(path);
    QStringList fileLines;
    try {
        fileLines = TextLines::read(path);
    } catch (const VersalumError&) {
        return false; // an unreadable file ends the import quietly
    }
    const CalendarRules::ImportCheck check = CalendarRules::checkImportLines(fileLines);
    // A single wrong line refuses the whole import, and nothing is appended.
    if (!check.wrongLines.isEmpty()) {
        m_messages.show(UserMessages::Icon::Exclamation, CalendarRules::importErrorText(check.wrongLines));
        return false;
    }
    try {
        if (!check.lines.isEmpty())
            InfoFiles::appendOnNewLine(calendarPath(), check.lines);
    } catch (const std::exception& e) {
        m_messages.report(u"importEvents"_s, Module, e, 20);
        return false;
    }
    ReadCalendar();
    if (m_messages.show(
            UserMessages::Icon::Question, u"Delete the import file?"_s, UserMessages::Buttons::YesNoDefaultNo)
        == UserMessages::Yes)
        QFile::remove(path);
    return true;
}

namespace {
QString eventCount(qsizetype n, const QString& rest)
{
    // 1 gives "1 event was ...", and any other count, 0 included, gives "N events were ...".
    return n == 1 ? u"1 event was "_s + rest : QString::number(n) + u" events were "_s + rest;
}
} // namespace

bool modCalendar::importICalendar(const QString& path)
{
    QByteArray data;
    try {
        data = TextLines::readBytes(path);
    } catch (const VersalumError&) {
        return false; // an unreadable file ends the import quietly, as for a text file
    }
    const QDate today = m_today();
    // libical runs on a worker thread: every call it makes there returns within a fraction of a second
    // (the reading refuses deep nesting and rules no date satisfies, and steps at most a day at a time),
    // so a cancel or the deadline always ends it, and the window thread is never held by it.
    ICalendarImport::Result result;
    const auto cancel = std::make_shared<std::atomic_bool>(false);
    const auto done = std::make_shared<std::atomic_bool>(false);
    // result and data are captured by reference, and join waits for the thread before either is
    // read. The thread keeps its own copies of the two flags.
    std::thread reader([&result, &data, cancel, done, today, limit = CalendarLimit(), zone = m_localZone] {
        try {
            result = ICalendarImport::readEvents(data, today, today.addDays(limit), zone, {cancel.get()});
        } catch (const std::exception& e) { // out of memory: reported as a file that cannot be read
            result = {};
            result.error = QString::fromLocal8Bit(e.what());
        }
        done->store(true);
    });
    // m_readingWait gets a test for the end and an action that requests a cancel. When it is not
    // set, join simply waits.
    if (m_readingWait)
        m_readingWait([done] { return done->load(); }, [cancel] { cancel->store(true); });
    reader.join();
    if (result.cancelled) {
        m_messages.inform(u"The import was cancelled. No events were imported."_s);
        return false;
    }
    if (!result.ok) {
        m_messages.show(UserMessages::Icon::Exclamation,
            u"The file could not be read as an iCalendar file:\r\n"_s + result.error
                + u"\r\nNo events were imported."_s);
        return false;
    }
    ReadCalendar();
    // The same export is imported again and again: what the calendar holds is not added twice.
    QSet<QString> held;
    for (int i = 1; i <= EventCount; ++i)
        held.insert(EventDates[i].trimmed() + u'|' + EventTexts[i]);
    QStringList added;
    for (const QString& line : result.lines)
        if (!held.contains(line))
            added.append(line);
    // The lines are in date order: the earliest come in.
    const qsizetype leftOut = std::max<qsizetype>(0, added.size() - MaxImportEvents) + result.beyond;
    if (added.size() > MaxImportEvents)
        added.resize(MaxImportEvents);
    try {
        if (!added.isEmpty())
            InfoFiles::appendOnNewLine(calendarPath(), added);
    } catch (const std::exception& e) {
        m_messages.report(u"importICalendar"_s, Module, e, 20);
        return false;
    }
    ReadCalendar();
    QString text = eventCount(added.size(), u"added to the calendar."_s);
    // Subtracting leftOut - result.beyond removes only the lines cut by the cap. For example, 50
    // lines with 20 held and no cut give 30 added and 20 already there.
    if (const qsizetype already = result.lines.size() - added.size() - (leftOut - result.beyond); already > 0)
        text += u"\r\n"_s + eventCount(already, u"already in it."_s);
    if (leftOut > 0)
        text += u"\r\n"_s + eventCount(leftOut, u"left out: one import adds at most %1 events."_s.arg(MaxImportEvents));
    // Dates outside the calendar's span are said, not dropped without a word.
    if (result.earlier > 0)
        text += u"\r\n"_s
            + (result.earlier == 1 ? u"1 date before today was not added."_s
                                   : u"%1 dates before today were not added."_s.arg(result.earlier));
    if (result.later > 0) {
        const QString end = VbConvert::shortDate(today.addDays(CalendarLimit()));
        text += u"\r\n"_s
            + (result.later == 1
                    ? u"1 event goes on after %1, the end of the calendar's span: its later dates were not added."_s
                          .arg(end)
                    : u"%1 events go on after %2, the end of the calendar's span: their later dates were not added."_s
                          .arg(result.later)
                          .arg(end));
    }
    if (!result.refused.isEmpty()) {
        text += u"\r\n"_s
            + (result.refused.size() == 1 ? u"1 event in the file was not read:"_s
                                          : u"%1 events in the file were not read:"_s.arg(result.refused.size()));
        // At most five refused events are listed, then "..." when there are more.
        for (qsizetype i = 0; i < std::min<qsizetype>(result.refused.size(), 5); ++i)
            text += u"\r\n"_s + result.refused[i];
        if (result.refused.size() > 5)
            text += u"\r\n..."_s;
    }
    m_messages.inform(text);
    if (m_messages.show(
            UserMessages::Icon::Question, u"Delete the import file?"_s, UserMessages::Buttons::YesNoDefaultNo)
        == UserMessages::Yes)
        QFile::remove(path);
    return true;
}

void modCalendar::appendPeriodicEvents(const QStringList& lines)
{
    // The snapshot's label counts only the non-blank lines.
    snapshotBefore(snapshots, SnapshotAction::PeriodicEvents,
        QString::number(std::count_if(lines.begin(), lines.end(), [](const QString& l) {
            return !l.trimmed().isEmpty();
        })) + u" periodic events"_s);
    try {
        // The block ends with an empty line, which the store skips.
        InfoFiles::appendOnNewLine(calendarPath(), lines + QStringList {QString()});
    } catch (const std::exception& e) {
        m_messages.report(u"appendPeriodicEvents"_s, Module, e, 10);
        return;
    }
    ReadCalendar();
}

void modCalendar::ensureRecurFile(const QString& programFolder)
{
    try {
        const QString path = recurPath();
        // An existing file is kept. Otherwise the program folder's copy is used, and failing that
        // a file holding one empty line.
        if (modFileOps::File_Exists(path))
            return;
        const QString shipped = modFileOps::AddLastSlash(programFolder) + RecurFile;
        if (modFileOps::File_Exists(shipped) && modFileOps::replaceFile(shipped, path))
            return;
        TextLines::write(path, {QString()});
    } catch (const std::exception& e) {
        m_messages.report(u"ensureRecurFile"_s, Module, e, 10);
    }
}

QStringList modCalendar::FillRecurring()
{
    QStringList kept;
    try {
        const QString path = recurPath();
        if (!modFileOps::File_Exists(path))
            return kept;
        const QStringList lines = TextLines::read(path);
        for (const QString& line : lines) {
            // Lines are trimmed on the right and blank ones dropped. The file is rewritten only
            // when a line was dropped, so trimming alone does not rewrite it.
            const QString text = VbConvert::rtrim(line);
            if (!text.isEmpty())
                kept.append(text);
        }
        if (kept.size() != lines.size())
            TextLines::write(path, kept);
    } catch (const std::exception& e) {
        m_messages.report(u"FillRecurring"_s, Module, e, 10);
    }
    return kept;
}

void modCalendar::saveRecurring(const QString& text)
{
    try {
        // The text box separates lines with LF; the file, like every legacy text, with CR LF.
        QString lines = text;
        // Same line-end rule as CleanMessage: CR LF to LF, lone CR to LF, then every LF to CR LF.
        lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, u"\r\n"_s);
        TextLines::writeBytes(recurPath(), TextLines::encode(lines));
    } catch (const std::exception& e) {
        m_messages.report(u"saveRecurring"_s, Module, e, 10);
    }
}
