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
    QSize originalSize() const { return m_original.size(); }
    // The picture made ready for a screen of that size: the part of it that is shown, at the size it is
    // shown (the screen's size, or less when fitted whole); made again only when size, fit or pixel ratio
    // change. On a scaled screen it holds the screen's real pixels, so the picture stays sharp.
    const QPixmap& scaledTo(const QSize& size,
        BackgroundPictures::PictureFit fit = BackgroundPictures::PictureFit::Fill, double devicePixelRatio = 1.0) const;

    // Why a file cannot serve as a background (it is no picture this program reads, or it is cut short),
    // in the operator's words; empty when it can.
    static QString problemWith(const QString& file);

private:
    QPixmap m_original;
    mutable QPixmap m_scaled; // a cache: painting from const code refreshes it
    mutable QSize m_scaledFor;
    mutable BackgroundPictures::PictureFit m_scaledFit = BackgroundPictures::PictureFit::Fill;
    mutable double m_scaledRatio = 1.0;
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

// Draws the background, the picture (when shown; prepared by ScaledPicture for the picture's fit, and
// placed by it) and the six labels, back to front.
void paintPicture(QPainter& painter, const ProjectionPicture& picture, const QPixmap& image, const QSize& size);
// The six labels alone, back to front.
void paintLabels(QPainter& painter, const ProjectionPicture& picture);
// The labels on a transparent layer of that size, to be laid over a moving background.
QImage renderLabels(const ProjectionPicture& picture, const QSize& size, double devicePixelRatio = 1.0);
// The picture with its labels put away: the background alone, for a layer of words to go over.
ProjectionPicture withoutLabels(ProjectionPicture picture);
// Whether two pictures show the same words in the same places.
bool sameLabels(const ProjectionPicture& a, const ProjectionPicture& b);
// Where a picture prepared for a window of that size lies: the whole window, or centred when fitted.
QRect pictureTarget(const QSize& image, const QSize& size, BackgroundPictures::PictureFit fit);

} // namespace ProjectionText
