/*
 * Splits the console's growth past its classic size between the panels by fixed shares, and
 * derives the console's minimum size from the interface font size.
 */
#include "console/ConsoleLayout.h"

#include <algorithm>
#include <cmath>

namespace {
// lround rounds halves away from zero: share(0.55, 101) = lround(55.55) = 56.
int share(double part, int extra)
{
    return int(std::lround(part * extra));
}
} // namespace

ConsoleLayout ConsoleLayout::forSize(QSize window)
{
    ConsoleLayout l;
    // Each dimension clamps at 0, so a window smaller than Classic yields no negative shares.
    l.extra = QSize(std::max(0, window.width() - Classic.width()), std::max(0, window.height() - Classic.height()));
    l.songWidth = share(SongShare, l.extra.width());
    // Taking the remainder keeps the two widths summing to the extra width despite rounding: 101
    // splits as 56 and 45.
    l.sideWidth = l.extra.width() - l.songWidth;
    l.scriptureHeight = share(ScriptureShare, l.extra.height());
    l.informationHeight = l.extra.height() - l.scriptureHeight;
    l.titleWidth = share(TitleShare, l.songWidth);
    return l;
}

QSize ConsoleLayout::minimumSize(int fontSize, QSize available)
{
    // Font 12 gives growth 12/9 ≈ 1.333, so 832x692 becomes 1109x923; a font of 9 or less keeps
    // growth 1.0.
    const double growth = std::max(1.0, double(fontSize) / ClassicFontSize);
    QSize size(int(std::lround(Classic.width() * growth)), int(std::lround(Classic.height() * growth)));
    if (available.isValid())
        size = size.boundedTo(available);
    // expandedTo comes last, so even a screen smaller than Classic still yields Classic.
    return size.expandedTo(Classic);
}
