/*
 * Holds the song panel's rules: zero-padded book numbers, fixed twip places for the book rows, the
 * classic Cycle's next part, the marking of the part buttons, and button colours chosen by
 * contrast ratio. Only SongButtonMarks keeps state, the button it marked last, which each call to
 * update compares with and replaces.
 */
#include "songs/SongPanelLogic.h"

#include "base/VbConvert.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

QString formatBookNumber(int number)
{
    // The number is padded to three digits: 7 gives "007" and 1234 stays "1234".
    return QString::number(number).rightJustified(3, u'0');
}

BookRowsLayout bookRowsLayout(const std::array<bool, 3>& inUse)
{
    BookRowsLayout layout;
    std::vector<int> used;
    for (int b = 0; b < 3; ++b)
        if (inUse[std::size_t(b)])
            used.push_back(b);
    // The number of books in use picks a row of tops, handed out in book order. With books 1 and 3
    // in use, listTop[0] is 1050 and listTop[2] is 1470, and the frame has top 985 and height 890.
    static const std::array<std::vector<int>, 4> tops = {{
        {},
        {1470},
        {1050, 1470},
        {600, 1020, 1440},
    }};
    static const std::array<std::pair<int, int>, 4> frames = {{{0, 0}, {1430, 445}, {985, 890}, {540, 1335}}};
    for (std::size_t i = 0; i < used.size(); ++i)
        layout.listTop[std::size_t(used[i])] = tops[used.size()][i];
    layout.frameVisible = !used.empty();
    layout.frameTop = frames[used.size()].first;
    layout.frameHeight = frames[used.size()].second;
    return layout;
}

std::optional<SongPartRef> nextCyclePart(
    const QString& kind, int versePosition, int chorusPosition, int verseCount, int chorusCount)
{
    // Steps to the next part and wraps after the last: position 0 gives 1, and position 3 of 3
    // gives 1.
    auto wrap = [](int position, int count) { return position + 1 > count ? 1 : position + 1; };
    if (verseCount <= 0 && chorusCount <= 0)
        return std::nullopt;
    // After a verse comes a chorus when the song has one, otherwise the next verse. For example,
    // with chorusPosition 2 of 2 the result is chorus 1.
    if (kind == u"V"_s) {
        if (chorusCount > 0)
            return SongPartRef {PartKind::Chorus, wrap(chorusPosition, chorusCount)};
        return SongPartRef {PartKind::Verse, wrap(versePosition, verseCount)};
    }
    if (kind == u"C"_s) {
        if (verseCount > 0)
            return SongPartRef {PartKind::Verse, wrap(versePosition, verseCount)};
        return SongPartRef {PartKind::Chorus, wrap(chorusPosition, chorusCount)};
    }
    // Any other kind, such as nothing shown yet, starts at verse 1, or at chorus 1 for a song
    // without verses.
    if (verseCount > 0)
        return SongPartRef {PartKind::Verse, 1};
    return SongPartRef {PartKind::Chorus, 1};
}

std::vector<SongButtonMarks::Change> SongButtonMarks::update(int n)
{
    std::vector<Change> changes;
    // The same button marked again only turns current again; the last-marked button stays.
    if (n == m_lastMarked && n != 0) {
        changes.push_back({n, PartButtonLook::Current});
        return changes;
    }
    if (n > 0)
        changes.push_back({n, PartButtonLook::Current});
    // Zero marks nothing and leaves both the previous button and m_lastMarked unchanged.
    if (n == 0)
        return changes;
    // A verse (1..19) stays marked as shown, and a chorus (100 + n) goes back to normal. For
    // example, update(3) then update(101) gives {101 Current} and then {3 Shown}.
    if (m_lastMarked >= 1 && m_lastMarked <= 19)
        changes.push_back({m_lastMarked, PartButtonLook::Shown});
    else if (m_lastMarked >= 20 && m_lastMarked <= 119)
        changes.push_back({m_lastMarked, PartButtonLook::Normal});
    m_lastMarked = n;
    return changes;
}

namespace {
double luminance(int color)
{
    const auto channel = [color](int shift) {
        const double c = ((color >> shift) & 0xFF) / 255.0;
        // Undoes the sRGB gamma of each channel. Shift 0 is red, because VB colour numbers keep
        // red in the low byte.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(0) + 0.7152 * channel(8) + 0.0722 * channel(16);
}

constexpr int Black = vbRgb(0, 0, 0);
constexpr int White = vbRgb(255, 255, 255);

int strongerAgainst(int back)
{
    // On a tie, black is chosen.
    return contrastRatio(Black, back) >= contrastRatio(White, back) ? Black : White;
}
} // namespace

double contrastRatio(int colorA, int colorB)
{
    const double a = luminance(colorA);
    const double b = luminance(colorB);
    // Adding 0.05 keeps the ratio finite: black on white gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

PartButtonColors partButtonColors(int panelBack, ButtonColors normal, ButtonColors active, ButtonColors shown)
{
    // This is the bar the current fill must clear: the better of the other two fills' contrast
    // with the panel, and never below 3.
    const double othersStandOut
        = std::max({3.0, contrastRatio(normal.back, panelBack), contrastRatio(shown.back, panelBack)});
    ButtonColors current = active;
    // Equalling the bar is not enough; the fill must stand out strictly more.
    if (contrastRatio(current.back, panelBack) <= othersStandOut)
        current.back = strongerAgainst(panelBack);
    if (contrastRatio(current.text, current.back) < 4.5)
        current.text = strongerAgainst(current.back);
    return {normal, current, shown};
}
