#include "projection/widgets/ProjectionText.h"

#include "base/Twips.h"
#include "projection/media/MediaSlides.h"
#include "ui/WidgetHelpers.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextOption>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ProjectionText {

QFont qfont(const FontSpec& font)
{
    QFont f(font.name);
    f.setPointSizeF(std::max(0.5, font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

QColor color(int stored)
{
    return vbColor(stored);
}

namespace {
Qt::Alignment qtAlignment(int alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// Line ends of the legacy text (CR LF, lone CR, lone LF) become the layout's forced line breaks.
QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(u"\r\n"_s, QString(QChar::LineSeparator));
    shown.replace(u'\r', QChar::LineSeparator);
    shown.replace(u'\n', QChar::LineSeparator);
    return shown;
}
} // namespace

constexpr double unbounded = 1 << 24;

QSizeF layOut(QTextLayout& layout, const QString& text, const FontSpec& font, double widthPixels, int alignment)
{
    const bool wrap = widthPixels > 0;
    layout.setText(displayText(text));
    layout.setFont(qfont(font));
    QTextOption option(wrap ? qtAlignment(alignment) : Qt::AlignLeft);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double height = 0;
    double width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(wrap ? widthPixels : unbounded);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return {width, height};
}

TextExtent measure(const QString& text, const FontSpec& font, double widthTwips)
{
    QTextLayout layout;
    const QSizeF size = layOut(layout, text, font, widthTwips / Twips::PerPixel, 0);
    return {size.width() * Twips::PerPixel, size.height() * Twips::PerPixel};
}

namespace {
void paintLabel(QPainter& painter, const ProjectionLabel& label, bool wraps)
{
    if (!label.visible || label.caption.isEmpty())
        return;
    const double left = label.left / Twips::PerPixel;
    const double top = label.top / Twips::PerPixel;
    const double width = label.width / Twips::PerPixel;
    if (label.opaque)
        painter.fillRect(QRectF(left, top, width, label.height / Twips::PerPixel), color(label.backColor));
    QTextLayout layout;
    layOut(layout, label.caption, label.font, wraps ? width : 0, label.alignment);
    painter.setPen(color(label.foreColor));
    double offset = 0;
    if (!wraps) {
        // A single-line box centres its caption in the width it was given.
        offset = (width - layout.lineAt(0).naturalTextWidth()) / 2;
    }
    layout.draw(&painter, QPointF(left + offset, top));
}
} // namespace

void paintPicture(QPainter& painter, const ProjectionPicture& picture, const QPixmap& image, const QSize& size)
{
    painter.fillRect(QRect(QPoint(0, 0), size), color(picture.backColor));
    if (picture.imageVisible && !image.isNull()) {
        // Placed by its size on the screen, which on a scaled screen is less than its pixels.
        const QRect target = pictureTarget(image.deviceIndependentSize().toSize(), size, picture.imageFit);
        if (image.deviceIndependentSize().toSize() == target.size())
            painter.drawPixmap(target.topLeft(), image);
        else
            painter.drawPixmap(target, image);
    }
    paintLabels(painter, picture);
}

void paintLabels(QPainter& painter, const ProjectionPicture& picture)
{
    paintLabel(painter, picture.lblText[1], true);
    paintLabel(painter, picture.lblColumn[1], true);
    paintLabel(painter, picture.lblTitle[1], true);
    paintLabel(painter, picture.lblText[0], true);
    paintLabel(painter, picture.lblColumn[0], true);
    paintLabel(painter, picture.lblTitle[0], true);
    paintLabel(painter, picture.lblSong[0], false);
    paintLabel(painter, picture.lblSong[1], false);
}

QImage renderLabels(const ProjectionPicture& picture, const QSize& size, double devicePixelRatio)
{
    // At the monitor's real pixels, so that words on a scaled screen stay as sharp as when drawn directly.
    QImage layer(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    paintLabels(painter, picture);
    return layer;
}

ProjectionPicture withoutLabels(ProjectionPicture picture)
{
    for (auto* labels : {&picture.lblSong, &picture.lblTitle, &picture.lblText})
        for (ProjectionLabel& label : *labels)
            label.visible = false;
    return picture;
}

bool sameLabels(const ProjectionPicture& a, const ProjectionPicture& b)
{
    return a.lblSong == b.lblSong && a.lblTitle == b.lblTitle && a.lblText == b.lblText;
}

QRect pictureTarget(const QSize& image, const QSize& size, BackgroundPictures::PictureFit fit)
{
    // A filled or stretched picture was made in the window's shape; a fitted one keeps its own and lies
    // in the middle (a miniature passes the picture made for its smaller size: it is placed the same way).
    if (fit != BackgroundPictures::PictureFit::Fit)
        return QRect(QPoint(0, 0), size);
    return BackgroundPictures::PicturePlacement(image, size, fit).target;
}

} // namespace ProjectionText

bool ScaledPicture::load(const QString& file)
{
    m_original = QPixmap();
    m_scaled = QPixmap();
    if (file.isEmpty())
        return true;
    return m_original.load(file);
}

const QPixmap& ScaledPicture::scaledTo(
    const QSize& size, BackgroundPictures::PictureFit fit, double devicePixelRatio) const
{
    if (m_original.isNull() || size.isEmpty()) {
        m_scaledFor = QSize();
        return m_scaled = QPixmap();
    }
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    if (m_scaledFor != size || m_scaledFit != fit || m_scaledRatio != ratio || m_scaled.isNull()) {
        const BackgroundPictures::Placement place = BackgroundPictures::PicturePlacement(m_original.size(), size, fit);
        const QPixmap shown = place.source == m_original.rect() ? m_original : m_original.copy(place.source);
        const QSize pixels(qRound(place.target.width() * ratio), qRound(place.target.height() * ratio));
        m_scaled = shown.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
        m_scaledFor = size;
        m_scaledFit = fit;
        m_scaledRatio = ratio;
    }
    return m_scaled;
}

QString ScaledPicture::problemWith(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return u"It cannot be read."_s;
    // A video is tried when it is shown: one the machine cannot decode is named then and the plain
    // background stays.
    if (MediaSlides::isVideo(file))
        return in.size() > 0 ? QString() : u"It is empty."_s;
    const QByteArray bytes = in.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The content decides, not the name's ending: a text file named ".png" is no picture.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty() || reader.read().isNull())
        return u"It is not a picture Versalum can show (BMP, JPEG, PNG or GIF)."_s;
    if (format == "jpeg" && BackgroundPictures::JpegCutShort(bytes))
        return u"The picture is cut short: the file ends before the picture does (copy it again from where it came)."_s;
    return {};
}
