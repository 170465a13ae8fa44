#pragma once

#include "projection/TextFit.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

class ScreenSettings;
class SettingsStore;

// Where the rolling text's top is at any moment. The speed is the fader's value: twips per tick of the
// scroll timer the stored "Speed" values were chosen with, a timer asked for 1 ms that the system fired 64
// times a second. The place follows the time elapsed since the last change of speed or direction, so a
// slow or busy machine shows the text where it belongs, only in coarser steps.
class TextRoll {
public:
    static constexpr int TicksPerSecond = 64;

    // Stops the text at top (twips).
    void place(double top);
    // Stops the text at top with the direction back to up.
    void reset(double top);
    // Rolls on from where the text is now: direction +1 moves it up, −1 down.
    void run(qint64 nowMs, int direction);
    void stop(qint64 nowMs);
    void setSpeed(qint64 nowMs, int value);

    double top(qint64 nowMs) const;
    bool running() const { return m_running; }
    int direction() const { return m_direction; }
    int speed() const { return m_speed; }

private:
    double m_top = 0; // twips, at m_since
    qint64 m_since = 0;
    bool m_running = false;
    int m_direction = 1;
    int m_speed = 20;
};

// The output window forDisplayFile as the tool drives it; the widget implements it, tests fake it.
class DisplayFileOutput {
public:
    virtual ~DisplayFileOutput() = default;
    // Loads the window (IsLoaded) and lays out and shows the text (ShowText), its top 25 twips above the
    // bottom edge of the picture area.
    virtual void ShowText(const QString& text) = 0;
    // Closes the window (IsLoaded cleared).
    virtual void unload() = 0;
    virtual bool IsLoaded() const = 0;
    // Where the text starts: 25 twips above the picture area's bottom edge.
    virtual double startTop() const = 0;
    virtual void setTextTop(double twips) = 0;
    virtual void clearText() = 0;
};

// The Display File tool's rules: the button states, what each button does, the roll by the clock.
class DisplayFileControl {
public:
    // cmdPrompt(0..6), with their classic indexes.
    enum Button {
        ScrollUp = 0,
        ScrollDn = 1,
        Pause = 2,
        ResetPosition = 3,
        ClearEditWindow = 4,
        Close = 5,
        LoadFile = 6,
        ButtonCount
    };
    using Clock = std::function<qint64()>; // milliseconds, never going back

    static constexpr int MinSpeed = 0;
    static constexpr int MaxSpeed = 100;
    static constexpr int DefaultSpeed = 20;
    static inline const QString SpeedKey = QStringLiteral("Speed");

    DisplayFileControl(DisplayFileOutput& output, Clock clock);

    // The stored "Speed" (a text that is not a number gives the default), kept within the fader's range.
    static int readSpeed(const SettingsStore& store);
    static void saveSpeed(SettingsStore& store, int value);

    const QString& txtInput() const { return m_input; }
    // The text the output window shows; it always ends with CR LF.
    const QString& DisplayFileText() const { return m_displayText; }

    // The fader: the roll goes on from where it is at the new speed.
    void setSpeed(int value);
    int speed() const { return m_roll.speed(); }

    // "Load File", before its dialog: the roll stops.
    void stopTimer();
    // "Load File" with a chosen file: the whole file (UTF-8 when it is valid UTF-8, else Windows-1252) in
    // the edit window, an open output window closed. False, with nothing changed, when it cannot be read.
    bool loadFile(const QString& path);
    void loadText(const QString& text);

    // Every button but "Load File" and "Close": the output window opens first when it is closed and there
    // is text, then the button's own action.
    void cmdPrompt_Click(int index);
    // One display frame: the text where the clock says it is.
    void tmrSet_Timer();

    bool timerOn() const { return m_roll.running(); }
    int direction() const { return m_roll.direction(); }
    bool enabled(Button button) const { return m_enabled[size_t(button)]; }
    // The button that takes the focus after a load; -1 for none.
    int focusButton() const { return m_focus; }

private:
    void setButtonStates();
    void openOutput();

    DisplayFileOutput& m_output;
    Clock m_clock;
    TextRoll m_roll;
    QString m_input;
    QString m_displayText;
    std::array<bool, ButtonCount> m_enabled {};
    int m_focus = -1;
};

// DisplayFileTextHeight: the text's height (twips) wrapped at widthTw in the projection's bold font at the
// size the divisor gives, measured by the function that lays the text out for drawing, so the roll ends
// where the text really ends.
double DisplayFileTextHeight(
    const QString& text, const ScreenSettings& settings, double widthTw, const TextMeasure& measure);
// The output window's font: the projection font's name, bold, not italic, its size over the divisor.
FontSpec DisplayFileFont(const ScreenSettings& settings);
