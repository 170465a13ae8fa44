#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <optional>

class ScreenSettings;

// The projector settings dialog's rules that need no window: its number fields, their key filter and
// checks, what a save takes from them, and the position test's arithmetic.
namespace DisplaySettingsRules {

// txtInput(0) .. txtInput(11).
enum Field {
    ComputerWidth,
    ComputerHeight,
    ProjectorWidth,
    ProjectorHeight,
    TopPad,
    BottomPad,
    LeftPad,
    RightPad,
    ShadowOffsetField,
    DisplayTimeField,
    CalendarLimitField,
    ProjectorTop,
    FieldCount
};
using Fields = std::array<QString, FieldCount>;

// Digits (and backspace) only; a minus sign also in the top and bottom pads.
bool AcceptsKey(int field, QChar key);
// At most 4 characters, except the rotation time and the event span; 0 means no limit.
int MaxLength(int field);
// A field's value: its leading number rounded, 0 when there is none.
int FieldNumber(const QString& text);

// The first size check that fails: the field to focus and the whole message.
struct SizeFailure {
    int field;
    QString message;
};
std::optional<SizeFailure> ValidateSizes(const Fields& fields, bool practiceMode);

// The numbers the dialog shows for the settings (SetForm), and what a save takes back from them.
Fields FormFields(const ScreenSettings& settings);
void TakeFields(const Fields& fields, ScreenSettings& settings);

// cboSteps holds "10" .. "50": FadeSteps = position × 10 + 10.
int StepsIndex(int fadeSteps);
int FadeStepsFor(int index);

inline const QString PracticeModeText = QStringLiteral(
    "When using a single display for practice,\r\nthe projection screen is shown 1/2 size on the computer "
    "screen.\r\nThis is to allow you to practice the program without two monitors.");
inline const QString ResetAllQuestion = QStringLiteral("Are you sure you want to reset all projector settings??");

} // namespace DisplaySettingsRules

// The position test's window and pads: the window in pixels, the pads in twips.
struct PositionTest {
    int top = 0;
    int width = 0;
    int height = 0;
    int leftPad = 0;
    int rightPad = 0;
    int topPad = 0;
    int bottomPad = 0;
    bool darkBlue = true; // "Change Colors" swaps to yellow with a black text area

    static constexpr int MinWidth = 800;
    static constexpr int MinHeight = 600;
    static constexpr int TestBlue = 12582912;
    static constexpr int TextAreaGreen = 32768;

    // Raises the window to at least 800 × 600, and keeps the pads at 0 or more and the side pads at
    // 800 pixels at most.
    void Test();
    // The text area inside the window, in pixels.
    int textLeft() const;
    int textTop() const;
    int textWidth() const;
    int textHeight() const;
};
