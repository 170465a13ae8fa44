#include "information/ICalendarImport.h"

#include "base/VbConvert.h"
#include "information/CalendarRules.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <libical/ical.h>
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

// One occurrence as the operator's clock sees it.
struct Moment {
    QDate date;
    QTime time; // invalid for an all-day event
    bool same(const Moment& other) const
    {
        // An all-day exclusion takes out the whole day.
        if (!time.isValid() || !other.time.isValid())
            return date == other.date;
        return date == other.date && time == other.time;
    }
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
    // Occurrences moved or cancelled by a component of their own, by UID.
    QHash<QByteArray, std::vector<Moment>> overridden;
};

QByteArray uidOf(icalcomponent* event)
{
    const char* uid = icalcomponent_get_uid(event);
    return uid ? QByteArray(uid) : QByteArray();
}

std::vector<Moment> occurrences(icalcomponent* event, icalcomponent* calendar, const Context& context)
{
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
            icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rule), dtstart);
            if (!it)
                continue;
            int count = 0;
            for (icaltimetype next = icalrecur_iterator_next(it);
                 !icaltime_is_null_time(next) && count < MaxOccurrences; next = icalrecur_iterator_next(it), ++count) {
                const Moment m = moment(next);
                if (m.date > context.to)
                    break;
                if (m.date >= context.from)
                    all.push_back(m);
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

    std::vector<Moment> excluded = context.overridden.value(uidOf(event));
    for (icalproperty* exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
        excluded.push_back(
            localMoment(withZone(icalproperty_get_exdate(exdate), exdate, calendar), namedZone(exdate), context.local));
    const bool isOverride = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    for (const Moment& m : all) {
        if (m.date < context.from || m.date > context.to)
            continue;
        if (!isOverride && std::any_of(excluded.begin(), excluded.end(), [&](const Moment& x) { return x.same(m); }))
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

} // namespace

Result readEvents(const QByteArray& data, const QDate& from, const QDate& to, const QTimeZone& local)
{
    Result result;
    const Component root(icalparser_parse_string(data.constData()), icalcomponent_free);
    const std::vector<icalcomponent*> calendars = root ? calendarsIn(root.get()) : std::vector<icalcomponent*> {};
    if (calendars.empty()) {
        result.error = u"It holds no complete calendar (BEGIN:VCALENDAR ... END:VCALENDAR)."_s;
        return result;
    }
    if (icalcomponent_count_errors(root.get()) > 0) {
        result.error = firstError(root.get());
        return result;
    }

    Context context {from, to, local.isValid() ? local : QTimeZone::systemTimeZone(), {}};
    for (icalcomponent* calendar : calendars) {
        for (icalcomponent* event : eventsIn(calendar)) {
            icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
            if (!id)
                continue;
            const icaltimetype t = withZone(icalproperty_get_recurrenceid(id), id, calendar);
            context.overridden[uidOf(event)].push_back(localMoment(t, namedZone(id), context.local));
        }
    }

    struct Line {
        QDate date;
        QString text;
    };
    std::vector<Line> lines;
    QSet<QString> seen;
    for (icalcomponent* calendar : calendars) {
        for (icalcomponent* event : eventsIn(calendar)) {
            if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
                continue;
            const QString summary = QString::fromUtf8(icalcomponent_get_summary(event));
            for (const Moment& m : occurrences(event, calendar, context)) {
                const QString text = eventText(summary, m.time);
                if (text.isEmpty())
                    continue;
                const QString line = VbConvert::shortDate(m.date) + u'|' + text;
                if (!seen.contains(line)) {
                    seen.insert(line);
                    lines.push_back({m.date, text});
                }
            }
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
        [](const Line& a, const Line& b) { return a.date != b.date ? a.date < b.date : a.text < b.text; });
    for (const Line& line : lines)
        result.lines.append(VbConvert::shortDate(line.date) + u'|' + line.text);
    result.ok = true;
    return result;
}

} // namespace ICalendarImport
