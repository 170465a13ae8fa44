/*
 * Runs the scrolling display of a text file: DisplayFileControl turns button presses into calls on
 * a DisplayFileOutput, and a TextRoll gives the text's top edge at any moment. The roll stores a
 * top and the time it was taken, and works out the current top from the speed and direction only
 * when asked; every change first folds the motion so far into the stored top. The control keeps
 * the edit text, the button enabled flags and the focused button. It opens the output only on a
 * button's first use, and its timer tick pushes the roll's top to the output. The clock is passed
 * in, so the time can be set from outside.
 */
#include "projection/DisplayFile.h"

#include "base/SettingKeys.h"
#include "base/TextLines.h"
#include "projection/ScreenSettings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void TextRoll::place(double top)
{
    m_top = top;
    // place stops the roll but keeps the direction; reset also turns the direction back to up.
    m_running = false;
}

void TextRoll::reset(double top)
{
    place(top);
    m_direction = 1;
}

void TextRoll::run(qint64 nowMs, int direction)
{
    // The motion so far is folded in before the start time and the direction change, so the text
    // does not jump when it reverses or restarts.
    m_top = top(nowMs);
    m_since = nowMs;
    m_direction = direction < 0 ? -1 : 1;
    m_running = true;
}

void TextRoll::stop(qint64 nowMs)
{
    m_top = top(nowMs);
    m_since = nowMs;
    m_running = false;
}

void TextRoll::setSpeed(qint64 nowMs, int value)
{
    m_top = top(nowMs);
    m_since = nowMs;
    m_speed = value;
}

double TextRoll::top(qint64 nowMs) const
{
    if (!m_running)
        return m_top;
    // The elapsed milliseconds become ticks; at speed 3, two ticks move the top by 6.
    const double ticks = double(nowMs - m_since) * TicksPerSecond / 1000.0;
    // Direction 1 lowers the top, so the text moves up the screen; -1 moves it down.
    return m_top - double(m_speed) * m_direction * ticks;
}

namespace {
const SettingKey<int> Speed {SettingsSection::Text, DisplayFileControl::SpeedKey, DisplayFileControl::DefaultSpeed};
} // namespace

DisplayFileControl::DisplayFileControl(DisplayFileOutput& output, Clock clock)
    : m_output(output)
    , m_clock(std::move(clock))
{
    setButtonStates();
}

int DisplayFileControl::readSpeed(const SettingsStore& store)
{
    // A stored speed outside the range is clamped to the nearest limit.
    return std::clamp(Speed.readOrDefault(store), MinSpeed, MaxSpeed);
}

void DisplayFileControl::saveSpeed(SettingsStore& store, int value)
{
    Speed.write(store, value);
}

void DisplayFileControl::setSpeed(int value)
{
    m_roll.setSpeed(m_clock(), std::clamp(value, MinSpeed, MaxSpeed));
}

void DisplayFileControl::stopTimer()
{
    m_roll.stop(m_clock());
}

bool DisplayFileControl::loadFile(const QString& path)
{
    QString text;
    try {
        // A file that cannot be read returns false and leaves the current text and the output as
        // they are.
        text = TextLines::decodeUtf8OrLegacy(TextLines::readBytes(path));
    } catch (const std::exception&) {
        return false;
    }
    loadText(text);
    return true;
}

void DisplayFileControl::loadText(const QString& text)
{
    stopTimer();
    m_input = text;
    // The output is unloaded, so the next button press opens it with the new text.
    if (m_output.IsLoaded())
        m_output.unload();
    setButtonStates();
    // With text, the focus goes to Scroll Up; with none, no button has it.
    m_focus = m_input.isEmpty() ? -1 : ScrollUp;
}

// After every change of the edit window.
void DisplayFileControl::setButtonStates()
{
    const bool text = !m_input.isEmpty();
    m_enabled[ScrollUp] = text;
    m_enabled[ScrollDn] = text;
    m_enabled[ResetPosition] = text;
    m_enabled[ClearEditWindow] = text;
    // Pause is only offered while the text is running, and Load File only while the edit window is
    // empty.
    m_enabled[Pause] = false;
    m_enabled[LoadFile] = !text;
    m_enabled[Close] = true;
}

void DisplayFileControl::openOutput()
{
    // The text always ends with a line break before it is shown.
    if (!m_input.endsWith(u"\r\n"_s))
        m_input += u"\r\n"_s;
    m_displayText = m_input;
    m_output.ShowText(m_displayText);
    // The roll starts at the output's starting top and does not run until a scroll button is
    // pressed.
    m_roll.place(m_output.startTop());
    setButtonStates();
    m_enabled[ScrollUp] = false;
}

void DisplayFileControl::cmdPrompt_Click(int index)
{
    // Close and out-of-range indexes do nothing here.
    if (index == Close || index < 0 || index >= ButtonCount)
        return;
    if (index == LoadFile) {
        // Its file dialog follows; opening the output first would flash the old text on the projector.
        stopTimer();
        return;
    }
    m_focus = -1;
    // The first press of any other button opens the output with the edit text, unless the text is
    // empty.
    if (!m_output.IsLoaded() && !m_input.isEmpty())
        openOutput();
    const qint64 now = m_clock();
    switch (index) {
    case ScrollUp:
    case ScrollDn:
        // With nothing shown, the scroll buttons do nothing.
        if (!m_output.IsLoaded())
            break;
        m_roll.run(now, index == ScrollUp ? 1 : -1);
        // The button just pressed is disabled and the other one enabled, so the direction can be
        // reversed.
        m_enabled[ScrollUp] = index != ScrollUp;
        m_enabled[ScrollDn] = index != ScrollDn;
        m_enabled[Pause] = true;
        break;
    case Pause:
        m_roll.stop(now);
        m_enabled[ScrollUp] = true;
        m_enabled[ScrollDn] = true;
        m_enabled[Pause] = false;
        break;
    case ResetPosition:
        m_roll.reset(m_output.startTop());
        if (m_output.IsLoaded())
            m_output.setTextTop(m_output.startTop());
        m_enabled[ScrollUp] = true;
        m_enabled[ScrollDn] = true;
        m_enabled[Pause] = false;
        break;
    case ClearEditWindow:
        // Clearing freezes the roll where it stands and turns its direction back to up.
        m_roll.reset(m_roll.top(now));
        m_input.clear();
        m_displayText.clear();
        if (m_output.IsLoaded())
            m_output.clearText();
        setButtonStates();
        break;
    default: break;
    }
}

void DisplayFileControl::tmrSet_Timer()
{
    // A tick moves the text only while the roll runs and the output is shown.
    if (m_roll.running() && m_output.IsLoaded())
        m_output.setTextTop(m_roll.top(m_clock()));
}

FontSpec DisplayFileFont(const ScreenSettings& settings)
{
    // The projection font's size is divided by the settings' size divisor.
    return {settings.ProjectionFont.Name, settings.ProjectionFont.Size / settings.SizeDivisor(), true, false};
}

double DisplayFileTextHeight(
    const QString& text, const ScreenSettings& settings, double widthTw, const TextMeasure& measure)
{
    // Measures the text at the given width in twips with the display font and returns only its
    // height.
    return measure(text, DisplayFileFont(settings), widthTw).height;
}
