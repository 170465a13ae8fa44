#pragma once

#include "information/RotationState.h"
#include "projection/ProjectionContent.h"
#include "projection/ProjectionPort.h"

#include <QString>
#include <QTimer>
#include <functional>

class modCalendar;
class modVerses;
class SettingsStore;
class UserMessages;

// The rotation timer tmrCalendar, injectable so that tests step it by hand.
class RotationTimer {
public:
    virtual ~RotationTimer() = default;
    // Restarts the count when the timer runs.
    virtual void setInterval(int milliseconds) = 0;
    // Switching on from off counts a full interval; switching on while on changes nothing.
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
};

// The real timer: a QTimer calling the given step.
class QtRotationTimer : public RotationTimer {
public:
    QtRotationTimer();
    void setTimeout(std::function<void()> step);
    void setInterval(int milliseconds) override;
    void setEnabled(bool on) override;
    bool isEnabled() const override;

private:
    QTimer m_timer;
    std::function<void()> m_step;
};

// What the information module asks of the projection (ProjectionChange, HideAllText).
using InformationProjection = ProjectionPort;

// The state of one control of the information panel, which the panel applies after each call.
struct ControlState {
    bool visible = false;
    bool enabled = false;
    QString toolTip;
};

struct PanelControls {
    ControlState txtMessage, cmdShowMessage, lstEvents, cmdShowEvents, cmdShowVerses, cmdHold, cmdSkip, txtPrayers,
        cmdShowPrayers;
    QString cmdHoldCaption = QStringLiteral("Pa&use");
};

// The information panel's logic: the four kinds of notices, the automatic rotation of events and
// verses on tmrCalendar, and the title and text of content kinds 3 to 6 for the dispatcher.
// Texts (txtMessage, txtPrayers) use CR LF between lines, as stored.
class InformationDisplay : public ContentSource {
public:
    InformationDisplay(modCalendar& calendar, modVerses& verses, SettingsStore& settings, UserMessages& messages,
        RotationTimer& timer, InformationProjection& projection);

    enum Kind { MessageKind = 0, EventsKind = 1, VersesKind = 2, PrayersKind = 3 }; // cboText entries

    static inline const QString PauseCaption = QStringLiteral("Pa&use");
    static inline const QString ResumeCaption = QStringLiteral("Res&ume");
    static inline const QString PrayerTitle = QStringLiteral("Prayer Requests");

    // "Display Time" in milliseconds; values under one second are taken as one second.
    int DisplayTime = 15000;
    void readSettings();
    // "Message" and "Prayer": read into the boxes at start-up, stored as they stand at shutdown.
    void loadStoredTexts();
    void storeTexts();

    RotationState rotation;
    PanelControls controls;
    // State the console sets.
    QString txtMessage;
    QString txtPrayers;
    bool ShiftDown = false;
    bool toolTipsOn = true;
    void setPanelActive(bool active);
    bool panelActive() const { return m_panelActive; }
    int cboTextIndex() const { return m_kind; }

    void EventCalendarState(bool on);
    void EventScriptureState(bool on);
    // The rotation stopped by something else than its own Pause (Blank, Black, a song, a verse, a menu action):
    // Pause and Skip stay off until Show Events or Show Verses starts it again, so nothing the operator did not
    // choose comes back on the screen.
    void stopRotation();
    bool rotationStopped() const { return m_stopped; }
    // The panel re-applies the controls when they change from outside its own buttons.
    std::function<void()> controlsChanged;
    // One rotation step: the next item, after the last the first.
    void tmrCalendarTimer();
    bool rotationRunning() const;

    void cboText_Click(int index);
    void cmdShowEvents_Click();
    void cmdShowVerses_Click();
    void cmdHold_Click();
    void cmdSkip_Click();
    // The clicked entry (0-based) is shown and the rotation pauses on it.
    void lstEvents_Click(int index);
    void cmdShowMessage_Click();
    void cmdShowPrayers_Click();
    void txtMessage_Change(const QString& text);
    void txtPrayers_Change(const QString& text);

    // Spaces at the ends and before line ends, blank lines, leading and trailing line breaks and
    // doubled spaces removed. Takes LF or CR LF, gives CR LF.
    static QString CleanMessage(const QString& text);

    // "Auto Show": 0 nothing, 1 message, 2 events, 3 verses, 4 prayers.
    int AutoShow() const;
    static inline const QString BypassTitle = QStringLiteral("Bypass Auto Display");
    static QString bypassText(int autoShow);
    // Whether the show button of a cboText kind is shown and enabled, and pressing it (nothing otherwise).
    bool showButtonEnabled(int index) const;
    void pressShowButton(int index);

    // The calendar editor closed: with "Events" chosen the list and the rotation follow the store, and
    // "Show Events" is enabled when an event lies within the calendar limit.
    void calendarEdited();
    // The rotation window closed: with "Verses" chosen the rotation takes the theme's verses. Another
    // kind keeps its own items (the event rotation counts the listed events, not the verses).
    void versesEdited();

    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override;

    // The stores behind the panel: the console reads them when it loads and adds rotation verses.
    modCalendar& calendar() const { return m_calendar; }
    modVerses& verses() const { return m_verses; }

private:
    void startRotation(ContentKind kind);
    void refreshEnabled();

    modCalendar& m_calendar;
    modVerses& m_verses;
    SettingsStore& m_settings;
    UserMessages& m_messages;
    RotationTimer& m_timer;
    InformationProjection& m_projection;
    bool m_panelActive = false;
    bool m_stopped = false; // stopped from outside: Pause and Skip off until a Show
    int m_kind = MessageKind;
};
