#include "service/widgets/ServiceMiniature.h"

#include "base/ErrorReport.h"
#include "projection/ScreenSettings.h"
#include "service/ServiceConsole.h"

#include <QPainter>

using namespace Qt::StringLiterals;

ServiceMiniature::ServiceMiniature(QWidget* parent)
    : QWidget(parent)
{
    // Exactly the projection's shape, whatever room the window has: a box of another shape would draw the
    // picture smaller inside dark bars, as if the screen had wider margins.
    // The height follows the width the window's layout gives (a grid's height-for-width is only approximate).
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(120);
    fitHeight();
}

void ServiceMiniature::setPicture(const ProjectionPicture& picture, const QSize& projectionSize)
{
    if (m_note.isEmpty() && m_slide.isNull() && picture == m_picture && projectionSize == m_projectionSize)
        return;
    m_slide = QImage();
    m_picture = picture;
    m_projectionSize = projectionSize.isEmpty() ? QSize(1920, 1080) : projectionSize;
    fitHeight(); // another shape, another height
    m_note.clear();
    if (picture.imageFile != m_imageFile) {
        m_imageFile = picture.imageFile;
        m_image.load(m_imageFile);
    }
    update();
}

void ServiceMiniature::setSlide(const QImage& frame, const QSize& projectionSize)
{
    m_slide = frame;
    m_projectionSize = projectionSize.isEmpty() ? QSize(1920, 1080) : projectionSize;
    fitHeight();
    m_note.clear();
    update();
}

void ServiceMiniature::setVideoFrame(const QPixmap& frame)
{
    if (frame.cacheKey() == m_videoFrame.cacheKey())
        return;
    m_videoFrame = frame;
    if (m_image.isNull())
        update();
}

void ServiceMiniature::setNote(const QString& note)
{
    if (note == m_note)
        return;
    m_note = note;
    update();
}

QSize ServiceMiniature::sizeHint() const
{
    return {200, heightForWidth(200)};
}

int ServiceMiniature::heightForWidth(int width) const
{
    return m_projectionSize.width() > 0 ? width * m_projectionSize.height() / m_projectionSize.width() : width * 9 / 16;
}

void ServiceMiniature::fitHeight()
{
    const int height = heightForWidth(width());
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

void ServiceMiniature::resizeEvent(QResizeEvent*)
{
    fitHeight();
}

void ServiceMiniature::paintInto(QPainter& painter, const QSize& size) const
{
    if (!m_note.isEmpty()) {
        painter.fillRect(QRect(QPoint(0, 0), size), QColor(0x40, 0x40, 0x40));
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, m_note);
        return;
    }
    // The whole projection scaled into the box, keeping its shape; the rest of the box stays dark.
    const double scale
        = std::min(double(size.width()) / m_projectionSize.width(), double(size.height()) / m_projectionSize.height());
    const QSize drawn(qRound(m_projectionSize.width() * scale), qRound(m_projectionSize.height() * scale));
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    painter.save();
    painter.translate((size.width() - drawn.width()) / 2.0, (size.height() - drawn.height()) / 2.0);
    painter.setClipRect(QRect(QPoint(0, 0), drawn));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_slide.isNull()) {
        painter.drawImage(QRect(QPoint(0, 0), drawn), m_slide);
        painter.restore();
        return;
    }
    // The picture at the pixels the miniature really has (more than its size on a scaled screen).
    const QPixmap& image = m_image.scaledTo(drawn, m_picture.imageFit, painter.device()->devicePixelRatioF());
    painter.scale(scale, scale);
    // A video has no picture to read: its frame (the projection's size) stands in.
    ProjectionText::paintPicture(
        painter, m_picture, image.isNull() && !m_imageFile.isEmpty() ? m_videoFrame : image, m_projectionSize);
    painter.restore();
}

void ServiceMiniature::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintInto(painter, size());
}

QImage ServiceMiniature::render() const
{
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    paintInto(painter, size());
    return image;
}

ProjectionPicture previewPicture(const ProjectionLayout& live, const ProjectionState& liveState,
    ScreenSettings& settings, const ServicePreview& preview)
{
    ProjectionState state = liveState;
    state.hooks.activePanel = [panel = preview.panel] { return panel; };
    state.hooks.rotationRunning = [] { return false; };
    state.hooks.textWindowOpen = [] { return false; };
    state.hooks.closeAllForms = nullptr; // a preview that fails leaves the program alone
    SilentMessages messages;
    ProjectionLayout layout(settings, state, &ProjectionText::measure, messages);
    layout.picture = live.picture;
    layout.picture.imageVisible = settings.AutoLoadImage; // as every change sets it before the layout
    layout.formLeft = live.formLeft;
    layout.formTop = live.formTop;
    layout.formWidth = live.formWidth;
    layout.formHeight = live.formHeight;
    layout.SizeDivisor = live.SizeDivisor;
    layout.TextWidth = live.TextWidth;
    layout.TitleHeight = live.TitleHeight;
    QString title = preview.content.title;
    QString text = preview.content.text;
    layout.UpdateText(title, text, preview.content.alignment, preview.content.songNumbers, preview.content.columns);
    return layout.picture;
}
