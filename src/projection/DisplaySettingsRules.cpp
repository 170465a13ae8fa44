/*
 * Turns the projector settings dialog's text fields into numbers and back, filters their keys, and
 * checks the four screen sizes before a save. FormFields fills the twelve fields from
 * ScreenSettings, and TakeFields reads them back through FieldNumber, so a field that holds no
 * number saves as 0. The fade-steps list maps to FadeSteps through StepsIndex and FadeStepsFor,
 * which undo each other for positions 0 to 4. PositionTest clamps the test window and its pads.
 */
#include "projection/DisplaySettingsRules.h"

#include "base/Twips.h"
#include "base/VbConvert.h"
#include "projection/ScreenSettings.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace DisplaySettingsRules {

bool AcceptsKey(int field, QChar key)
{
    // The code point check refuses digits of other scripts, which isDigit alone would accept.
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key == u'\b')
        return true;
    return key == u'-' && (field == TopPad || field == BottomPad);
}

int MaxLength(int field)
{
    return field == DisplayTimeField || field == CalendarLimitField ? 0 : 4;
}

int FieldNumber(const QString& text)
{
    const double value = VbConvert::val(text);
    // Values past ±2e9 or not finite count as 0, so the cast to int cannot overflow; otherwise
    // halves round to even, so 12.5 gives 12 and 13.5 gives 14.
    if (!std::isfinite(value) || std::abs(value) > 2e9)
        return 0;
    return int(VbConvert::roundHalfEven(value));
}

std::optional<SizeFailure> ValidateSizes(const Fields& fields, bool practiceMode)
{
    struct Check {
        int field;
        const char16_t* line;
    };
    static constexpr Check checks[] = {
        {ComputerWidth, u"The computer screen width cannot be 0. Please correct this."},
        {ComputerHeight, u"The computer screen height cannot be 0. Please correct this."},
        {ProjectorWidth, u"The projector screen width cannot be 0. Please correct this."},
        {ProjectorHeight, u"The projector screen height cannot be 0. Please correct this."},
    };
    for (const Check& check : checks) {
        // The projector checks are the last two entries, so ending the loop here skips exactly
        // those two in practice mode.
        if (practiceMode && (check.field == ProjectorWidth || check.field == ProjectorHeight))
            break;
        // Any value below 1 fails, including negative and fractional ones, and only the first
        // failing field is reported.
        if (VbConvert::val(fields[std::size_t(check.field)]) < 1) {
            return SizeFailure {check.field,
                QString::fromUtf16(check.line)
                    + u"\r\n\r\nEither enter the width and height manually, or click File then Refresh Parameters "
                      "to try to fill the width and height automatically.\r\n\r\nNote that when using the "
                      "program in single monitor practice mode, these restrictions do not apply."_s};
        }
    }
    return std::nullopt;
}

Fields FormFields(const ScreenSettings& s)
{
    Fields f;
    f[ComputerWidth] = QString::number(s.ComputerScreen.W);
    f[ComputerHeight] = QString::number(s.ComputerScreen.H);
    f[ProjectorWidth] = QString::number(s.ProjectorScreen.W);
    f[ProjectorHeight] = QString::number(s.ProjectorScreen.H);
    f[TopPad] = QString::number(s.TopOffset);
    f[BottomPad] = QString::number(s.BottomOffset);
    f[LeftPad] = QString::number(s.LeftOffset);
    f[RightPad] = QString::number(s.RightOffset);
    f[ShadowOffsetField] = QString::number(s.ProjectionFont.ShadowOffset);
    // DisplayTime is held in milliseconds and shown in seconds.
    f[DisplayTimeField] = VbConvert::numberText(s.DisplayTime / 1000);
    f[CalendarLimitField] = QString::number(s.CalendarLimit);
    f[ProjectorTop] = QString::number(s.ProjectorScreen.Y);
    return f;
}

void TakeFields(const Fields& f, ScreenSettings& s)
{
    s.ComputerScreen = {0, 0, FieldNumber(f[ComputerWidth]), FieldNumber(f[ComputerHeight])};
    // The projector's left edge is set to the computer screen's width, which places it just right
    // of the computer screen.
    s.ProjectorScreen = {s.ComputerScreen.W, FieldNumber(f[ProjectorTop]), FieldNumber(f[ProjectorWidth]),
        FieldNumber(f[ProjectorHeight])};
    s.TopOffset = FieldNumber(f[TopPad]);
    s.BottomOffset = FieldNumber(f[BottomPad]);
    s.LeftOffset = FieldNumber(f[LeftPad]);
    s.RightOffset = FieldNumber(f[RightPad]);
    s.ProjectionFont.ShadowOffset = FieldNumber(f[ShadowOffsetField]);
    // The display time is not rounded, so a fractional second such as 2.5 is kept as 2500 ms.
    s.DisplayTime = 1000 * VbConvert::val(f[DisplayTimeField]);
    s.CalendarLimit = FieldNumber(f[CalendarLimitField]);
    // An event span of 0, or one that is not a number, falls back to 14.
    if (s.CalendarLimit == 0)
        s.CalendarLimit = 14;
}

int StepsIndex(int fadeSteps)
{
    // For example, 30 steps gives 2, and 25 gives 1.5, which rounds to 2; values outside the list,
    // such as 70, clamp to 4.
    return std::clamp(int(VbConvert::roundHalfEven((fadeSteps - 10) / 10.0)), 0, 4);
}

int FadeStepsFor(int index)
{
    return index * 10 + 10;
}

} // namespace DisplaySettingsRules

void PositionTest::Test()
{
    width = std::max(width, MinWidth);
    height = std::max(height, MinHeight);
    // The pads are in twips, so the side limit is 800 pixels converted to twips.
    const int sideLimit = MinWidth * Twips::PerPixel;
    leftPad = std::clamp(leftPad, 0, sideLimit);
    rightPad = std::clamp(rightPad, 0, sideLimit);
    topPad = std::max(topPad, 0);
    bottomPad = std::max(bottomPad, 0);
}

int PositionTest::textLeft() const
{
    return Twips::toPixels(leftPad);
}

int PositionTest::textTop() const
{
    return Twips::toPixels(topPad);
}

int PositionTest::textWidth() const
{
    // Pads wider than the window give a width of 0, never a negative one.
    return std::max(0, width - Twips::toPixels(leftPad + rightPad));
}

int PositionTest::textHeight() const
{
    return std::max(0, height - Twips::toPixels(topPad + bottomPad));
}
