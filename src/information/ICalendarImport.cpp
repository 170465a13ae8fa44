#include "information/ICalendarImport.h"

#include "base/VbConvert.h"
#include "information/CalendarRules.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <libical/ical.h>
#include <limits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace ICalendarImport {

bool isICalendarFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(u"ics"_s, Qt::CaseInsensitive) == 0)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray first = file.readLine(256).trimmed();
    if (first.startsWith("\xEF\xBB\xBF"))
        first.remove(0, 3);
    return first.compare("BEGIN:VCALENDAR", Qt::CaseInsensitive) == 0;
}

QString eventText(const QString& summary, const QTime& start)
{
    QString text = summary;
    text.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ').remove(u'|').remove(u'\\');
    text = text.simplified();
    if (text.isEmpty())
        return text;
    if (start.isValid())
        text = start.toString(u"h:mm AP"_s) + u' ' + text;
    return text.left(CalendarRules::MaxEventLength);
}

namespace {

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// Highest number of occurrences looked at per rule: a rule without end from long ago still ends.
constexpr int MaxOccurrences = 200000;

// The cancel flag and the deadline, looked at between calls into libical.
class Stopper {
public:
    explicit Stopper(const Stop& stop)
        : m_stop(stop)
    {
        m_clock.start();
    }
    bool now()
    {
        if (m_stopped)
            return true;
        if (m_stop.cancel && m_stop.cancel->load(std::memory_order_relaxed))
            m_cancelled = m_stopped = true;
        else if (m_stop.deadlineMs >= 0 && m_clock.elapsed() >= m_stop.deadlineMs)
            m_stopped = true;
        return m_stopped;
    }
    bool stopped() const { return m_stopped; }
    void fill(Result& result) const
    {
        result.ok = false;
        result.lines.clear();
        result.cancelled = m_cancelled;
        result.error = m_cancelled ? u"The reading was cancelled."_s
                                   : u"Reading it took longer than %1 seconds."_s.arg(m_stop.deadlineMs / 1000);
    }

private:
    Stop m_stop;
    QElapsedTimer m_clock;
    bool m_stopped = false;
    bool m_cancelled = false;
};

// Feeds libical's parser line by line, so that a cancel or the deadline also ends the parsing.
struct Feed {
    const QByteArray* data = nullptr;
    qsizetype pos = 0;
    Stopper* stopper = nullptr;
};

char* feedLine(char* s, size_t size, void* d)
{
    auto* feed = static_cast<Feed*>(d);
    const QByteArray& data = *feed->data;
    if (size < 2 || feed->pos >= data.size() || feed->stopper->now())
        return nullptr;
    const qsizetype room = qsizetype(size) - 1;
    qsizetype n = 0;
    while (n < room && feed->pos + n < data.size()) {
        if (data[feed->pos + n++] == '\n')
            break;
    }
    std::memcpy(s, data.constData() + feed->pos, size_t(n));
    s[n] = '\0';
    feed->pos += n;
    return s;
}

std::vector<short> values(const short* array, int size)
{
    std::vector<short> found;
    for (int i = 0; i < size && array[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        found.push_back(array[i]);
    return found;
}

void clear(short* array)
{
    array[0] = ICAL_RECURRENCE_ARRAY_MAX;
}

bool inRange(const std::vector<short>& list, int limit)
{
    return std::all_of(list.begin(), list.end(), [limit](short v) { return v != 0 && v >= -limit && v <= limit; });
}

// Some date of some year passes the rule's month, month-day, year-day and numbered-weekday parts. Tried on
// a leap year and a common year: any weekday falls on any date in some year, so plain weekdays never
// rule a date out.
bool someDateMatches(const icalrecurrencetype& rule)
{
    std::vector<int> months;
    for (const short m : values(rule.by_month, ICAL_BY_MONTH_SIZE))
        months.push_back(icalrecurrencetype_month_month(m));
    const std::vector<short> monthDays = values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const std::vector<short> yearDays = values(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    std::vector<int> positions; // numbered weekdays: "2MO", "-1FR"
    for (const short d : values(rule.by_day, ICAL_BY_DAY_SIZE)) {
        const int position = icalrecurrencetype_day_position(d);
        if (position == 0) {
            positions.clear();
            break; // a plain weekday next to numbered ones: any position will do
        }
        positions.push_back(position);
    }
    const bool inMonth = rule.freq == ICAL_MONTHLY_RECURRENCE || !months.empty();
    for (const int year : {2024, 2025}) {
        const int yearLength = QDate(year, 1, 1).daysInYear();
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            const int dim = day.daysInMonth();
            const int yd = day.dayOfYear();
            if (!months.empty() && std::find(months.begin(), months.end(), day.month()) == months.end())
                continue;
            if (!monthDays.empty() && std::none_of(monthDays.begin(), monthDays.end(), [&](short d) {
                    return d > 0 ? d == day.day() : dim + d + 1 == day.day();
                }))
                continue;
            if (!yearDays.empty() && std::none_of(yearDays.begin(), yearDays.end(), [&](short d) {
                    return d > 0 ? d == yd : yearLength + d + 1 == yd;
                }))
                continue;
            if (!positions.empty() && std::none_of(positions.begin(), positions.end(), [&](int p) {
                    const int index = inMonth ? day.day() : yd;
                    const int length = inMonth ? dim : yearLength;
                    return p > 0 ? (index - 1) / 7 + 1 == p : (length - index) / 7 + 1 == -p;
                }))
                continue;
            return true;
        }
    }
    return false;
}

// Makes the rule one of dates, or says why it is refused. A rule repeating within a day becomes a daily
// one over the same days (its COUNT turned into the time it covers); a rule with a part out of range, or
// whose parts no date satisfies, is refused before libical would look for that date to the year 2582.
QString dateRule(icalrecurrencetype& rule, const icaltimetype& dtstart)
{
    int unit = 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE: unit = 1; break;
    case ICAL_MINUTELY_RECURRENCE: unit = 60; break;
    case ICAL_HOURLY_RECURRENCE: unit = 3600; break;
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: break;
    default: return u"its rule cannot be read"_s;
    }
    if (rule.interval < 1)
        rule.interval = 1;
    if (unit > 0) {
        const qint64 step = qint64(unit) * rule.interval;
        if (rule.count > 0) {
            const qint64 span = (qint64(rule.count) - 1) * step;
            const qint64 days = std::min<qint64>(span / 86400, 400000);
            icaltimetype until = dtstart;
            icaltime_adjust(&until, int(days), 0, 0, days == span / 86400 ? int(span % 86400) : 0);
            rule.until = until;
            rule.count = 0;
        }
        rule.freq = ICAL_DAILY_RECURRENCE;
        rule.interval = short(step % 86400 == 0 ? std::min<qint64>(step / 86400, 32767) : 1);
        clear(rule.by_second);
        clear(rule.by_minute);
        clear(rule.by_hour);
        clear(rule.by_set_pos);
    }
    for (const short m : values(rule.by_month, ICAL_BY_MONTH_SIZE)) {
        const int month = icalrecurrencetype_month_month(m);
        if (month < 1 || month > 12)
            return u"its rule names month %1"_s.arg(month);
    }
    if (!inRange(values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE), 31))
        return u"its rule names a day of the month that does not exist"_s;
    if (!inRange(values(rule.by_year_day, ICAL_BY_YEARDAY_SIZE), 366))
        return u"its rule names a day of the year that does not exist"_s;
    if (!inRange(values(rule.by_week_no, ICAL_BY_WEEKNO_SIZE), 53))
        return u"its rule names a week that does not exist"_s;
    if (!inRange(values(rule.by_set_pos, ICAL_BY_SETPOS_SIZE), 366))
        return u"its rule names a position that does not exist"_s;
    const bool inMonth = rule.freq == ICAL_MONTHLY_RECURRENCE || !values(rule.by_month, ICAL_BY_MONTH_SIZE).empty();
    for (const short d : values(rule.by_day, ICAL_BY_DAY_SIZE)) {
        const int weekday = int(icalrecurrencetype_day_day_of_week(d));
        const int position = std::abs(icalrecurrencetype_day_position(d));
        if (weekday < 1 || weekday > 7 || position > (inMonth ? 5 : 53))
            return u"its rule names a weekday that does not exist"_s;
    }
    if (!someDateMatches(rule))
        return u"its rule names a date that never exists"_s;
    return {};
}

// The rule stops at the span's end (when it would run on), so that libical does not look beyond it.
void endAt(icalrecurrencetype& rule, const icaltimetype& dtstart, const QDate& last)
{
    if (rule.count > 0)
        return;
    icaltimetype until = dtstart;
    until.year = last.year();
    until.month = last.month();
    until.day = last.day();
    if (!until.is_date) {
        until.hour = 23;
        until.minute = 59;
        until.second = 59;
    }
    if (icaltime_is_null_time(rule.until) || icaltime_compare(until, rule.until) < 0)
        rule.until = until;
}

// One occurrence as the operator's clock sees it.
struct Moment {
    QDate date;
    QTime time; // invalid for an all-day event
};

QString firstError(icalcomponent* component)
{
    if (icalproperty* error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY))
        return QString::fromUtf8(icalproperty_get_xlicerror(error));
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        const QString text = firstError(child);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// The time zone a TZID names when the file carries no VTIMEZONE for it: an IANA name, or a Windows one.
QTimeZone namedZone(icalproperty* property)
{
    icalparameter* tzid = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    if (!tzid)
        return {};
    const QByteArray id = QByteArray(icalparameter_get_tzid(tzid)).trimmed();
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone(id);
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

// A property's time with the VTIMEZONE its TZID names, when the file has one.
icaltimetype withZone(icaltimetype time, icalproperty* property, icalcomponent* calendar)
{
    if (time.is_date || icaltime_is_utc(time) || time.zone || !property)
        return time;
    if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
        if (icaltimezone* zone = icalcomponent_get_timezone(calendar, icalparameter_get_tzid(tzid)))
            return icaltime_set_timezone(&time, zone);
    return time;
}

Moment localMoment(const icaltimetype& t, const QTimeZone& named, const QTimeZone& local)
{
    const QDate date(t.year, t.month, t.day);
    if (t.is_date)
        return {date, QTime()};
    const QTime time(t.hour, t.minute, t.second);
    QDateTime at;
    if (icaltime_is_utc(t))
        at = QDateTime(date, time, QTimeZone::utc()).toTimeZone(local);
    else if (t.zone)
        at = QDateTime::fromSecsSinceEpoch(
            qint64(icaltime_as_timet_with_zone(t, static_cast<const icaltimezone*>(t.zone))), local);
    else if (named.isValid())
        at = QDateTime(date, time, named).toTimeZone(local);
    else
        return {date, time}; // floating: the same clock time wherever the church is
    return {at.date(), at.time()};
}

struct Context {
    QDate from, to;
    QTimeZone local;
    Stopper* stopper = nullptr;
    QString refusal; // why the event's rules were refused, set by occurrences()
    qsizetype earlier = 0; // occurrences before `from`, counted by occurrences()
    bool later = false; // the event has occurrences after `to`, set by occurrences()
    // Occurrences moved or cancelled by a component of their own, by UID.
    QHash<QByteArray, std::vector<Moment>> overridden;
};

QByteArray uidOf(icalcomponent* event)
{
    const char* uid = icalcomponent_get_uid(event);
    return uid ? QByteArray(uid) : QByteArray();
}

std::vector<Moment> occurrences(icalcomponent* event, icalcomponent* calendar, Context& context)
{
    context.refusal.clear();
    context.later = false;
    std::vector<Moment> found;
    icalproperty* dtstartProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!dtstartProperty)
        return found;
    const icaltimetype dtstart = withZone(icalproperty_get_dtstart(dtstartProperty), dtstartProperty, calendar);
    if (icaltime_is_null_time(dtstart) || !icaltime_is_valid_time(dtstart))
        return found;
    const QTimeZone named = namedZone(dtstartProperty);
    const auto moment = [&](const icaltimetype& t) { return localMoment(t, named, context.local); };

    std::vector<Moment> all;
    bool ruled = false;
    // A moved occurrence is its own event: its rules, if any, are not expanded again.
    if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        for (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
             rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            ruled = true;
            icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
            if (const QString problem = dateRule(recurrence, dtstart); !problem.isEmpty()) {
                context.refusal
                    = problem + u" ("_s + QString::fromUtf8(icalproperty_get_value_as_string(rule)).left(80) + u')';
                continue;
            }
            // A day beyond the span in the rule's own time: the local date may lie a day apart.
            const icaltimetype until = recurrence.until;
            endAt(recurrence, dtstart, context.to.addDays(2));
            if (recurrence.count == 0
                && (icaltime_is_null_time(until) || icaltime_compare(until, recurrence.until) != 0))
                context.later = true; // the rule runs on past the span

            icalrecur_iterator* it = icalrecur_iterator_new(recurrence, dtstart);
            if (!it)
                continue;
            int count = 0;
            for (icaltimetype next = icalrecur_iterator_next(it);
                 !icaltime_is_null_time(next) && count < MaxOccurrences && !context.stopper->now();
                 next = icalrecur_iterator_next(it), ++count) {
                const Moment m = moment(next);
                if (m.date > context.to) {
                    context.later = true;
                    break;
                }
                if (m.date >= context.from)
                    all.push_back(m);
                else
                    ++context.earlier;
            }
            icalrecur_iterator_free(it);
        }
        for (icalproperty* rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate;
             rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
            const icaltimetype t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
            if (!icaltime_is_null_time(t))
                all.push_back(localMoment(withZone(t, rdate, calendar), namedZone(rdate), context.local));
        }
    }
    if (!ruled)
        all.push_back(moment(dtstart));

    // Exclusions looked up by day and by moment: many of them cost no more than a few.
    std::vector<Moment> excluded = context.overridden.value(uidOf(event));
    for (icalproperty* exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
        excluded.push_back(
            localMoment(withZone(icalproperty_get_exdate(exdate), exdate, calendar), namedZone(exdate), context.local));
    // A date libical could not give (an EXDATE of garbage) has no day: it excludes nothing, and must not reach
    // the arithmetic, where the null day's number would overflow.
    const auto at = [](const Moment& m) {
        return m.date.isValid() ? m.date.toJulianDay() * 86400 + m.time.msecsSinceStartOfDay() / 1000
                                : std::numeric_limits<qint64>::min();
    };
    QSet<qint64> days, wholeDays, moments;
    for (const Moment& x : excluded) {
        if (!x.date.isValid())
            continue;
        days.insert(x.date.toJulianDay());
        if (x.time.isValid())
            moments.insert(at(x));
        else
            wholeDays.insert(x.date.toJulianDay());
    }
    const auto isExcluded = [&](const Moment& m) {
        // An all-day exclusion takes out the whole day, as an all-day occurrence is taken out by any.
        if (!m.time.isValid())
            return days.contains(m.date.toJulianDay());
        return wholeDays.contains(m.date.toJulianDay()) || moments.contains(at(m));
    };
    const bool isOverride = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    for (const Moment& m : all) {
        if (m.date < context.from) {
            ++context.earlier;
            continue;
        }
        if (m.date > context.to) {
            context.later = true;
            continue;
        }
        if (!isOverride && isExcluded(m))
            continue;
        found.push_back(m);
    }
    return found;
}

std::vector<icalcomponent*> calendarsIn(icalcomponent* root)
{
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        return {root};
    std::vector<icalcomponent*> calendars;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
        calendars.push_back(c);
    return calendars;
}

std::vector<icalcomponent*> eventsIn(icalcomponent* calendar)
{
    std::vector<icalcomponent*> events;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        events.push_back(e);
    return events;
}

// The line numbers (from 1) of the file's "BEGIN:VEVENT" lines, in order.
std::vector<int> eventLineNumbers(const QByteArray& text)
{
    std::vector<int> numbers;
    int line = 1;
    for (qsizetype start = 0; start < text.size(); ++line) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (text.mid(start, end - start).trimmed().compare("BEGIN:VEVENT", Qt::CaseInsensitive) == 0)
            numbers.push_back(line);
        start = end + 1;
    }
    return numbers;
}

// Why libical could not wholly read the event itself (its alarms aside), or empty.
QString eventError(icalcomponent* event)
{
    icalproperty* error = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY);
    return error ? QString::fromUtf8(icalproperty_get_xlicerror(error)).simplified().left(200) : QString();
}

} // namespace

QString structureProblem(const QByteArray& data)
{
    if (data.size() > MaxFileBytes)
        return u"It is larger than %1 MB, more than a calendar of events needs."_s.arg(MaxFileBytes / (1024 * 1024));
    // Lines as libical sees them: a line led by a space or a tab continues the one before. A lone CR
    // ends a line here too, so no way of writing the lines hides a BEGIN from the count.
    int depth = 0;
    QByteArray logical; // the start of the current unfolded line, enough to know its name
    const auto take = [&]() -> bool {
        const qsizetype end = logical.indexOf(':');
        QByteArray name = (end < 0 ? logical : logical.left(end)).trimmed().toUpper();
        if (const qsizetype semicolon = name.indexOf(';'); semicolon >= 0)
            name.truncate(semicolon);
        logical.clear();
        if (name == "BEGIN")
            return ++depth <= MaxNesting;
        if (name == "END" && depth > 0)
            --depth;
        return true;
    };
    qsizetype start = 0;
    while (start <= data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (end > start) {
            const bool folded = data[start] == ' ' || data[start] == '\t';
            if (!folded && !take())
                return u"Its blocks (BEGIN: ... END:) are nested more than %1 deep."_s.arg(MaxNesting);
            if (logical.size() < 32)
                logical += data.mid(folded ? start + 1 : start, std::min<qsizetype>(end - start, 32));
        }
        start = end + 1;
    }
    if (!take())
        return u"Its blocks (BEGIN: ... END:) are nested more than %1 deep."_s.arg(MaxNesting);
    return {};
}

Result readEvents(const QByteArray& data, const QDate& from, const QDate& to, const QTimeZone& local, Stop stop)
{
    Result result;
    if (const QString problem = structureProblem(data); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    Stopper stopper(stop);
    const QByteArray text = data.contains('\0') ? data.left(data.indexOf('\0')) : data;
    Feed feed {&text, 0, &stopper};
    icalparser* parser = icalparser_new();
    icalparser_set_gen_data(parser, &feed);
    const Component root(icalparser_parse(parser, feedLine), icalcomponent_free);
    icalparser_free(parser);
    if (stopper.stopped()) {
        stopper.fill(result);
        return result;
    }
    const std::vector<icalcomponent*> calendars = root ? calendarsIn(root.get()) : std::vector<icalcomponent*> {};
    if (calendars.empty()) {
        result.error = u"It holds no complete calendar (BEGIN:VCALENDAR ... END:VCALENDAR)."_s;
        return result;
    }
    // Each event is named by its summary and the line it begins on, when the file's events can be
    // counted off its lines.
    std::vector<icalcomponent*> events;
    for (icalcomponent* calendar : calendars)
        for (icalcomponent* event : eventsIn(calendar))
            events.push_back(event);
    const std::vector<int> lineNumbers = eventLineNumbers(text);
    QHash<icalcomponent*, QString> names;
    for (size_t i = 0; i < events.size(); ++i) {
        const QString summary = QString::fromUtf8(icalcomponent_get_summary(events[i])).simplified().left(60);
        names.insert(events[i],
            (summary.isEmpty() ? u"(no summary)"_s : summary)
                + (lineNumbers.size() == events.size() ? u" (line %1)"_s.arg(lineNumbers[i]) : QString()));
    }
    // An event libical could not wholly read is left out and named; the others come in. A file of which
    // nothing can be read is refused as a whole.
    QSet<icalcomponent*> broken;
    if (icalcomponent_count_errors(root.get()) > 0) {
        for (icalcomponent* event : events)
            if (const QString error = eventError(event); !error.isEmpty()) {
                broken.insert(event);
                result.refused.append(names.value(event) + u": "_s + error);
            }
        if (events.empty() || broken.size() == qsizetype(events.size())) {
            result.error = result.refused.isEmpty() ? firstError(root.get()) : result.refused.join(u"\r\n"_s);
            result.refused.clear();
            return result;
        }
    }

    Context context {from, to, local.isValid() ? local : QTimeZone::systemTimeZone(), &stopper, {}, 0, false, {}};
    for (icalcomponent* event : events) {
        icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        if (!id || broken.contains(event))
            continue;
        const icaltimetype t = withZone(icalproperty_get_recurrenceid(id), id, icalcomponent_get_parent(event));
        context.overridden[uidOf(event)].push_back(localMoment(t, namedZone(id), context.local));
    }

    struct Line {
        QDate date;
        QString text;
    };
    std::vector<Line> lines;
    QSet<QString> seen;
    for (icalcomponent* event : events) {
        if (stopper.now()) {
            stopper.fill(result);
            return result;
        }
        if (broken.contains(event) || icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
            continue;
        const QString summary = QString::fromUtf8(icalcomponent_get_summary(event));
        const std::vector<Moment> moments = occurrences(event, icalcomponent_get_parent(event), context);
        if (!context.refusal.isEmpty())
            result.refused.append(names.value(event) + u": "_s + context.refusal);
        if (context.later)
            ++result.later;
        for (const Moment& m : moments) {
            const QString text = eventText(summary, m.time);
            if (text.isEmpty())
                continue;
            const QString line = VbConvert::shortDate(m.date) + u'|' + text;
            if (seen.contains(line))
                continue;
            if (qsizetype(lines.size()) >= MaxLines) {
                ++result.beyond;
                continue;
            }
            seen.insert(line);
            lines.push_back({m.date, text});
        }
    }
    result.earlier = context.earlier;
    if (stopper.now()) {
        stopper.fill(result);
        return result;
    }
    std::stable_sort(lines.begin(), lines.end(),
        [](const Line& a, const Line& b) { return a.date != b.date ? a.date < b.date : a.text < b.text; });
    for (const Line& line : lines)
        result.lines.append(VbConvert::shortDate(line.date) + u'|' + line.text);
    result.ok = true;
    return result;
}

} // namespace ICalendarImport
