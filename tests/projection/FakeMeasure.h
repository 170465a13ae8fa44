#pragma once

#include "projection/TextFit.h"

#include <QStringList>
#include <algorithm>

// A predictable font: every character is size × 10 twips wide, every line size × 20 twips high.
// Words wrap at the width like a label; CR LF breaks a line.
inline TextExtent fakeMeasure(const QString& text, const FontSpec& font, double width)
{
    const double charWidth = font.size * 10;
    const double lineHeight = font.size * 20;
    int lines = 0;
    double widest = 0;
    for (const QString& paragraph : text.split(QStringLiteral("\r\n"))) {
        double lineWidth = 0;
        ++lines;
        for (const QString& word : paragraph.split(u' ')) {
            const double w = word.size() * charWidth;
            const double withBlank = lineWidth == 0 ? w : lineWidth + charWidth + w;
            if (width > 0 && withBlank > width && lineWidth > 0) {
                widest = std::max(widest, lineWidth);
                ++lines;
                lineWidth = w;
            } else {
                lineWidth = withBlank;
            }
        }
        widest = std::max(widest, lineWidth);
    }
    return {widest, lines * lineHeight};
}
