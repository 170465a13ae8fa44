#pragma once

#include "projection/ProjectionLayout.h"
#include "projection/TextFit.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QTextLayout>

class QPainter;

// A background picture scaled once per window size: painting then draws the kept copy as it is, so a
// 24-megapixel photo costs no more per fade step or verse than a plain colour.
class ScaledPicture {
public:
    // Loads the picture; false when the file cannot be read (an empty name loads none).
    bool load(const QString& file);
    bool isNull() const { return m_original.isNull(); }
    // The picture stretched to size; scaled again only when the size changes.
    const QPixmap& scaledTo(const QSize& size) const;

private:
    QPixmap m_original;
    mutable QPixmap m_scaled; // a cache: painting from const code refreshes it
};

// The one text layout of the projection: what the fit measures is exactly what the window draws.
namespace ProjectionText {

QFont qfont(const FontSpec& font);
// A stored colour (red + 256 × green + 65536 × blue) as a QColor.
QColor color(int stored);

// Lays out a text as it is drawn: line ends break lines, words wrap at widthPixels (one line per line end
// when widthPixels ≤ 0), lines stacked from y = 0. Returns the extent in pixels.
QSizeF layOut(QTextLayout& layout, const QString& text, const FontSpec& font, double widthPixels, int alignment);

// The measuring function of the fit, in twips.
TextExtent measure(const QString& text, const FontSpec& font, double widthTwips);

// Draws the background, the picture (stretched, when shown) and the six labels, back to front.
void paintPicture(QPainter& painter, const ProjectionPicture& picture, const QPixmap& image, const QSize& size);

} // namespace ProjectionText
