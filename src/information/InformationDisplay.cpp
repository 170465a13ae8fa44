/*
 * Runs the information panel's logic: cboText_Click picks one of four kinds and fills
 * PanelControls, which the panel applies, and the Show buttons either project a text at once or
 * start a rotation through startRotation. Events and verses share one RotationState and one
 * RotationTimer. Each timeout calls tmrCalendarTimer, which moves RotationPosition on and asks the
 * projection to change. The projection then reads the title and text back through projectedText.
 * m_panelActive and m_stopped decide, through refreshEnabled, which buttons are enabled.
 * QtRotationTimer is the QTimer behind the RotationTimer interface.
 */
#include "information/InformationDisplay.h"

#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/VbConvert.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QtRotationTimer::QtRotationTimer()
{
    // The connection's context is m_timer itself, so it ends with the timer. A timeout before
    // setTimeout does nothing, because m_step is still empty.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_step)
            m_step();
    });
}

void QtRotationTimer::setTimeout(std::function<void()> step)
{
    m_step = std::move(step);
}

void QtRotationTimer::setInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
    // QTimer::start on a running timer restarts it, so the new interval counts from now, as
    // RotationTimer::setInterval promises.
    if (m_timer.isActive())
        m_timer.start();
}

void QtRotationTimer::setEnabled(bool on)
{
    // start is called only when the timer is off, so switching on a running timer keeps its
    // current count.
    if (!on)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

bool QtRotationTimer::isEnabled() const
{
    return m_timer.isActive();
}

namespace {

bool hasText(const QString& text)
{
    // Text that is empty after VbConvert::trim counts as no text, so a Show button stays disabled
    // for a blank box.
    return !VbConvert::trim(text).isEmpty();
}
} // namespace

InformationDisplay::InformationDisplay(modCalendar& calendar, modVerses& verses, SettingsStore& settings,
    UserMessages& messages, RotationTimer& timer, InformationProjection& projection)
    : m_calendar(calendar)
    , m_verses(verses)
    , m_settings(settings)
    , m_messages(messages)
    , m_timer(timer)
    , m_projection(projection)
{
    readSettings();
}

void InformationDisplay::readSettings()
{
    // For example, 500 becomes 1000. Anything above 86,400,000 ms (one day) is cut to that, which
    // also keeps the value inside int range.
    const double time = Settings::DisplayTime.readOrDefault(m_settings);
    // A zero interval would step without pause, a fade after a fade.
    DisplayTime = int(std::clamp<double>(time, 1000, 24.0 * 3600 * 1000));
}

void InformationDisplay::loadStoredTexts()
{
    txtMessage = Settings::Message.read(m_settings);
    txtPrayers = Settings::Prayer.read(m_settings);
    // The Show buttons are refreshed at once, so they follow the texts just read.
    refreshEnabled();
}

void InformationDisplay::storeTexts()
{
    Settings::Message.write(m_settings, txtMessage);
    Settings::Prayer.write(m_settings, txtPrayers);
}

void InformationDisplay::setPanelActive(bool active)
{
    m_panelActive = active;
    refreshEnabled();
}

void InformationDisplay::refreshEnabled()
{
    const int count = rotation.RotationCount;
    controls.cmdShowMessage.enabled = m_panelActive && hasText(txtMessage);
    controls.cmdShowPrayers.enabled = m_panelActive && hasText(txtPrayers);
    controls.cmdShowEvents.enabled = m_panelActive && count > 0;
    controls.cmdShowVerses.enabled = m_panelActive && count > 0;
    // Pause and Skip need at least two items, because stepping through one item changes nothing.
    // They also stay off while m_stopped is set.
    controls.cmdHold.enabled = m_panelActive && count > 1 && !m_stopped;
    controls.cmdSkip.enabled = m_panelActive && count > 1 && !m_stopped;
    // The event list goes by the store's EventCount, not by the rotation count, so it is enabled
    // even when no event is listed for the rotation.
    controls.lstEvents.enabled = m_panelActive && m_calendar.EventCount > 0;
}

void InformationDisplay::EventCalendarState(bool on)
{
    // On: the interval starts afresh, and the timer runs only with two or more items. Off: the
    // position goes back to 0, so the next step shows item 1.
    if (on) {
        m_timer.setInterval(DisplayTime);
        m_timer.setEnabled(rotation.RotationCount > 1);
    } else {
        m_timer.setEnabled(false);
        rotation.RotationPosition = 0;
    }
}

void InformationDisplay::EventScriptureState(bool on)
{
    // Verses use exactly the same timer and RotationState as events, so this only forwards.
    EventCalendarState(on);
}

void InformationDisplay::stopRotation()
{
    EventCalendarState(false);
    EventScriptureState(false);
    // m_stopped is set only after the timer is off. refreshEnabled then turns Pause and Skip off,
    // and controlsChanged tells the panel, since this call does not come from its own buttons.
    m_stopped = true;
    controls.cmdHoldCaption = PauseCaption;
    refreshEnabled();
    if (controlsChanged)
        controlsChanged();
}

bool InformationDisplay::rotationRunning() const
{
    return m_timer.isEnabled();
}

void InformationDisplay::tmrCalendarTimer()
{
    // With RotationCount 3 the positions run 1, 2, 3, 1, and the first step from 0 gives 1. With
    // RotationCount 0 the position still becomes 1, and projectedText then finds no entry and
    // returns an empty title and text.
    ++rotation.RotationPosition;
    if (rotation.RotationPosition > rotation.RotationCount)
        rotation.RotationPosition = 1;
    m_projection.ProjectionChange(rotation.RotationPosition, rotation.RotationKind);
}

void InformationDisplay::cboText_Click(int index)
{
    try {
        m_kind = index;
        m_stopped = false;
        // Every control starts hidden and disabled again, the timer stops and m_stopped is
        // cleared, so each kind begins from the same panel.
        controls = PanelControls {};
        m_timer.setEnabled(false);
        rotation.RotationPosition = 0;
        controls.cmdHoldCaption = PauseCaption;
        switch (index) {
        case MessageKind:
            controls.cmdShowMessage.visible = controls.txtMessage.visible = true;
            controls.txtMessage.enabled = true;
            break;
        case EventsKind:
            controls.cmdHold.visible = controls.cmdShowEvents.visible = controls.cmdSkip.visible = true;
            if (toolTipsOn) {
                controls.cmdHold.toolTip = u" Pause/resume the event calendar (Alt-U). "_s;
                controls.cmdSkip.toolTip = u" Skip to the next event (Alt-K). "_s;
            }
            // LoadEvents rereads the calendar and fills lstEvents and RotationCount from the
            // listed events.
            m_calendar.LoadEvents(rotation);
            // Pause and Skip can step before "Show Events" is pressed: they must step the events, not the
            // kind left from an earlier rotation (or kind 0, a song part, at start-up).
            rotation.RotationKind = ContentKind::CalendarEvent;
            controls.lstEvents.visible = true;
            break;
        case VersesKind:
            controls.cmdHold.visible = controls.cmdShowVerses.visible = true;
            if (toolTipsOn)
                controls.cmdHold.toolTip = u" Pause/resume the Scripture rotation (Alt-U). "_s;
            // LoadScriptures fills the rotation's items and count for the verse rotation.
            m_verses.LoadScriptures(rotation);
            rotation.RotationKind = ContentKind::RotationVerse;
            break;
        case PrayersKind:
            controls.cmdShowPrayers.visible = controls.txtPrayers.visible = true;
            controls.txtPrayers.enabled = true;
            break;
        default: break;
        }
        // refreshEnabled sets only the enabled flags. Visibility comes from the switch above, and
        // showButtonEnabled needs both.
        refreshEnabled();
    } catch (const std::exception& e) {
        // The controls keep whatever had been set before the throw.
        m_messages.report(u"cboText_Click"_s, u"forControl"_s, e, 10);
    }
}

void InformationDisplay::calendarEdited()
{
    if (m_kind != EventsKind)
        return;
    // Reloading through cboText_Click resets the panel and the rotation. The next line then
    // overrides Show Events: always-listed events count for the rotation, but only an event within
    // the limit enables the button here.
    cboText_Click(EventsKind);
    controls.cmdShowEvents.enabled = m_panelActive && m_calendar.hasEventWithinLimit();
}

void InformationDisplay::versesEdited()
{
    if (m_kind != VersesKind)
        return;
    // Unlike calendarEdited, the panel and the timer are left alone. If the new count is smaller
    // than RotationPosition, projectedText returns an empty text and the next step wraps to 1.
    m_verses.LoadScriptures(rotation);
    refreshEnabled();
}

void InformationDisplay::startRotation(ContentKind kind)
{
    // m_stopped is cleared before refreshEnabled, so Pause and Skip come back on.
    m_stopped = false;
    refreshEnabled();
    controls.cmdHoldCaption = PauseCaption;
    rotation.RotationPosition = 0;
    rotation.RotationKind = kind;
    // The other rotation is switched off first. Both share the timer, so this also stops a running
    // timer before it restarts.
    if (kind == ContentKind::CalendarEvent)
        EventScriptureState(false);
    else
        EventCalendarState(false);
    // The first item is shown at once (position 0 becomes 1). The timer switched on below then
    // gives it a full DisplayTime.
    tmrCalendarTimer();
    if (kind == ContentKind::CalendarEvent)
        EventCalendarState(true);
    else
        EventScriptureState(true);
}

void InformationDisplay::cmdShowEvents_Click()
{
    startRotation(ContentKind::CalendarEvent);
}

void InformationDisplay::cmdShowVerses_Click()
{
    startRotation(ContentKind::RotationVerse);
}

void InformationDisplay::cmdHold_Click()
{
    if (m_timer.isEnabled()) {
        m_timer.setEnabled(false);
        controls.cmdHoldCaption = ResumeCaption;
    } else {
        // With one item or none the timer stays off, yet the caption goes back to Pause.
        m_timer.setEnabled(rotation.RotationCount > 1);
        controls.cmdHoldCaption = PauseCaption;
    }
}

void InformationDisplay::cmdSkip_Click()
{
    // Skip steps even while paused.
    tmrCalendarTimer();
    // The skipped-to item stays a full interval; a paused rotation stays paused.
    m_timer.setInterval(DisplayTime);
}

void InformationDisplay::lstEvents_Click(int index)
{
    // index counts from 0. tmrCalendarTimer adds one, so clicking the third entry (index 2) shows
    // position 3, which projectedText reads back as lstEvents[2]. No wrap occurs, because
    // RotationCount equals the list's size.
    m_projection.HideAllText();
    rotation.RotationPosition = index;
    rotation.RotationKind = ContentKind::CalendarEvent;
    tmrCalendarTimer();
    m_timer.setEnabled(false);
    controls.cmdHoldCaption = ResumeCaption;
}

void InformationDisplay::cmdShowMessage_Click()
{
    // A message ends both rotations, and Pause is disabled because nothing rotates.
    EventCalendarState(false);
    EventScriptureState(false);
    controls.cmdHold.enabled = false;
    // The text is cleaned before ProjectionChange, because projectedText reads txtMessage. It is
    // written to the settings at once, not only at shutdown.
    txtMessage = CleanMessage(txtMessage);
    m_projection.ProjectionChange(0, ContentKind::Message);
    Settings::Message.write(m_settings, txtMessage);
}

void InformationDisplay::cmdShowPrayers_Click()
{
    EventCalendarState(false);
    EventScriptureState(false);
    controls.cmdHold.enabled = false;
    txtPrayers = CleanMessage(txtPrayers);
    m_projection.ProjectionChange(0, ContentKind::Prayers);
    Settings::Prayer.write(m_settings, txtPrayers);
}

void InformationDisplay::txtMessage_Change(const QString& text)
{
    txtMessage = text;
    // Only this button follows the box. Other controls are not refreshed.
    controls.cmdShowMessage.enabled = m_panelActive && hasText(text);
}

void InformationDisplay::txtPrayers_Change(const QString& text)
{
    txtPrayers = text;
    controls.cmdShowPrayers.enabled = m_panelActive && hasText(text);
}

QString InformationDisplay::CleanMessage(const QString& text)
{
    static const QString crlf = u"\r\n"_s;
    QString t = text;
    // Text boxes give LF; the stored form has CR LF.
    t.replace(crlf, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, crlf);
    t = VbConvert::trim(t);
    // Each trailing CR LF is removed along with the spaces before it, so "x \r\n \r\n" ends as
    // "x".
    while (t.endsWith(crlf)) {
        t.chop(2);
        while (t.endsWith(u' '))
            t.chop(1);
    }
    while (t.startsWith(crlf)) {
        t.remove(0, 2);
        while (t.startsWith(u' '))
            t.remove(0, 1);
    }
    // One replace pass can leave new matches, so each runs until none is left. "\r\n\r\n\r\n"
    // becomes "\r\n\r\n" and then "\r\n". Three spaces become two and then one. For example, "Hi
    // \n\nthere  all" ends as "Hi\r\nthere all".
    while (t.contains(u" \r\n"_s))
        t.replace(u" \r\n"_s, crlf);
    while (t.contains(u"\r\n\r\n"_s))
        t.replace(u"\r\n\r\n"_s, crlf);
    while (t.contains(u"  "_s))
        t.replace(u"  "_s, u" "_s);
    return t;
}

int InformationDisplay::AutoShow() const
{
    const int value = Settings::AutoShow.readOrDefault(m_settings);
    // Any stored value outside 1 to 4 counts as 0, nothing shown.
    return value >= 1 && value <= 4 ? value : 0;
}

QString InformationDisplay::bypassText(int autoShow)
{
    static const char16_t* const what[] = {u"messages", u"events", u"verses", u"prayers"};
    if (autoShow < 1 || autoShow > 4)
        return {};
    // what is indexed from autoShow - 1, so 3 gives "verses".
    return u"Click the OK button to bypass the automatic display of "_s + QString::fromUtf16(what[autoShow - 1])
        + u"."_s;
}

bool InformationDisplay::showButtonEnabled(int index) const
{
    switch (index) {
    // After cboText_Click only the chosen kind's Show button is visible, so pressShowButton acts
    // only for the current kind.
    case MessageKind: return controls.cmdShowMessage.visible && controls.cmdShowMessage.enabled;
    case EventsKind: return controls.cmdShowEvents.visible && controls.cmdShowEvents.enabled;
    case VersesKind: return controls.cmdShowVerses.visible && controls.cmdShowVerses.enabled;
    case PrayersKind: return controls.cmdShowPrayers.visible && controls.cmdShowPrayers.enabled;
    default: return false;
    }
}

void InformationDisplay::pressShowButton(int index)
{
    if (!showButtonEnabled(index))
        return;
    switch (index) {
    case MessageKind: cmdShowMessage_Click(); break;
    case EventsKind: cmdShowEvents_Click(); break;
    case VersesKind: cmdShowVerses_Click(); break;
    case PrayersKind: cmdShowPrayers_Click(); break;
    default: break;
    }
}

std::optional<ProjectedText> InformationDisplay::projectedText(int part, ContentKind kind) const
{
    // part is ignored: the event and verse cases read rotation.RotationPosition instead.
    Q_UNUSED(part); // the rotation's callers pass RotationPosition, which is read from the state
    // Messages and prayers take 2 when Shift is held and 0 otherwise. Events and verses always
    // take 2.
    const int alignment = ShiftDown ? 2 : 0;
    switch (kind) {
    case ContentKind::Message: return ProjectedText {QString(), VbConvert::trim(txtMessage), alignment};
    case ContentKind::Prayers: return ProjectedText {PrayerTitle, VbConvert::trim(txtPrayers), alignment};
    case ContentKind::CalendarEvent: {
        ProjectedText shown {QString(), QString(), 2};
        // Positions count from 1 and lstEvents from 0. itemData then gives the event's number in
        // the store, which is checked against 1 to EventCount before the arrays are indexed.
        const int entry = rotation.RotationPosition - 1;
        if (entry < 0 || entry >= int(rotation.lstEvents.size()))
            return shown;
        const int n = rotation.lstEvents[size_t(entry)].itemData;
        if (n < 1 || n > m_calendar.EventCount)
            return shown;
        const QDate date = VbConvert::parseShortDate(m_calendar.EventDates[size_t(n)]);
        // A date that does not parse is shown as its stored field, trimmed.
        shown.title = date.isValid() ? VbConvert::longDate(date) : m_calendar.EventDates[size_t(n)].trimmed();
        shown.text = m_calendar.EventTexts[size_t(n)];
        return shown;
    }
    case ContentKind::RotationVerse: {
        ProjectedText shown {QString(), QString(), 2};
        const int position = rotation.RotationPosition;
        // Both the count and the vector's size bound the index, since each can change without the
        // other.
        if (position < 1 || position > rotation.RotationCount || position >= int(rotation.RotationItems.size()))
            return shown;
        const QString& line = rotation.RotationItems[size_t(position)];
        const qsizetype bar = line.indexOf(u'|');
        // A line without "|" is shown as text alone rather than failing.
        if (bar < 0)
            shown.text = line;
        else {
            // The split is at the first "|": "A|B|C" gives the title "A" and the text "B|C".
            shown.title = line.left(bar);
            shown.text = line.mid(bar + 1);
        }
        return shown;
    }
    // Any other kind gets no text from this source.
    default: return std::nullopt;
    }
}
