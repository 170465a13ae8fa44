/*
 * Prepares projection text and fits its font: the quote and blank clean-ups rewrite the text, and
 * AdjustFontSize searches for the size at which it fits its box, asking the supplied TextMeasure
 * for each try.
 */
#include "projection/TextFit.h"

#include "base/ErrorReport.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QString crlf = u"\r\n"_s;
constexpr QChar straight = u'"';
constexpr QChar leftQuote = QChar(0x201C);
constexpr QChar rightQuote = QChar(0x201D);
constexpr QChar apostrophe = QChar(0x2019);
// The fit never goes below this size, so that a text too large for any size still ends.
constexpr double smallestSize = 1.0;
} // namespace

QString TypographicQuotes(QString text)
{
    if (text.isEmpty())
        return text;
    // Curly quotes are made straight first, so the rules below treat every quote alike whatever
    // the text arrived with.
    text.replace(leftQuote, straight);
    text.replace(rightQuote, straight);
    if (text.front() == straight)
        text.front() = leftQuote;
    // Order matters: the opening rules (at the start of the text, after a blank, after a line end)
    // must run before the last rule turns every remaining quote into a closing one. Example: He
    // said "go" now becomes He said “go” now.
    text.replace(u" \""_s, QString(u' ') + leftQuote);
    text.replace(crlf + straight, crlf + leftQuote);
    text.replace(straight + crlf, rightQuote + crlf);
    text.replace(straight, rightQuote);
    text.replace(u'\'', apostrophe);
    return text;
}

QString SongPanelCleanup(QString text)
{
    while (text.endsWith(crlf))
        text.chop(2);
    text.replace(crlf + u' ', crlf);
    text.replace(u' ' + crlf, crlf);
    return text;
}

double AdjustFontSize(const QString& text, double start, double boxHeight, double boxWidth, FontSpec font,
    const TextMeasure& measure, UserMessages* messages, TextExtent* finalExtent)
{
    int line = 10;
    // Every fit starts again from the base size: the label's font still holds the size of the last fit.
    font.size = start;
    const double base = start;
    double result = base;
    try {
        line = 20;
        TextExtent extent = measure(text, font, boxWidth);
        line = 30;
        if (boxHeight >= extent.height && boxWidth >= extent.width) {
            if (finalExtent)
                *finalExtent = extent;
            return start;
        }
        if (extent.height > boxHeight) {
            line = 40;
            // The first guess scales the size by the square root of the height ratio. Example:
            // start 40, a box of 2000 twips and a measured height of 8000 give a ratio of 0.25 and
            // a size of 20. The guess is held between smallestSize and start, then lowered 1 point
            // at a time until the text fits or the floor is reached.
            const double ratio = std::max(0.0, boxHeight) / extent.height;
            font.size = std::min(base, std::max(smallestSize, font.size * std::sqrt(ratio)));
            extent = measure(text, font, boxWidth);
            line = 50;
            while (extent.height > boxHeight && font.size - 1.0 >= smallestSize) {
                font.size -= 1.0;
                extent = measure(text, font, boxWidth);
            }
        }
        line = 60;
        result = font.size;
        if (finalExtent)
            *finalExtent = extent;
    } catch (const std::exception& error) {
        // Keeps the size font held when the throw happened, so a failure during the stepping
        // returns the last size tried.
        result = font.size;
        if (messages) {
            const auto* own = dynamic_cast<const VersalumError*>(&error);
            messages->show(UserMessages::Icon::Information,
                u"Error in AdjustFontSize of for Projection\r\nError number: "_s
                    + QString::number(own ? own->number() : 51) + u"\r\nError line: "_s + QString::number(line)
                    + u"\r\nError description: "_s + (own ? own->description() : QString::fromLocal8Bit(error.what())));
        }
    }
    return result;
}
