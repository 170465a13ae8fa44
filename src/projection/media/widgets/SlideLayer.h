#pragma once

#include "projection/media/MediaSlides.h"

#include <QImage>

class QPainter;
class QWidget;

// The slide over the projection window's picture: a frame of the window's size (the page or picture
// letter-boxed on black), drawn as it is, so a step costs one copy of the frame.
class SlideLayer : public SlideOutput {
public:
    explicit SlideLayer(QWidget& window)
        : m_window(window)
    {
    }

    void setFrame(const QImage& frame) { m_frame = frame; }
    void setSlideVisible(bool visible) override;
    bool visible() const { return m_visible && !m_frame.isNull(); }
    // The frame on the screen; a null image while no slide is shown.
    QImage shown() const { return visible() ? m_frame : QImage(); }
    void paint(QPainter& painter, const QSize& size) const;

private:
    QWidget& m_window;
    QImage m_frame;
    bool m_visible = false;
};
