#include "projection/media/widgets/SlideLayer.h"

#include <QPainter>
#include <QWidget>

void SlideLayer::setSlideVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!visible)
        m_frame = QImage(); // a PDF page at 1080p is 8 MB: not kept behind the text
    m_window.update();
}

void SlideLayer::paint(QPainter& painter, const QSize& size) const
{
    if (!visible())
        return;
    if (m_frame.size() == size)
        painter.drawImage(0, 0, m_frame);
    else
        painter.drawImage(QRect(QPoint(0, 0), size), m_frame);
}
