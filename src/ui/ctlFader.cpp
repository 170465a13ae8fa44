/*
 * A horizontal slider with a 0..100 range that reports every value change as Scrolling and the end
 * of each move as Change. A left press outside the knob jumps there through valueAt before the
 * base class takes over the drag. A double click resets to m_default. Releasing a navigation key
 * reports Change once, after the base class has moved the value.
 */
#include "ui/ctlFader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

ctlFader::ctlFader(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 100);
    setTickPosition(QSlider::TicksBelow);
    // valueChanged also fires for setValue calls made by the program, so Scrolling follows every
    // move, not only the user's.
    connect(this, &QSlider::valueChanged, this, &ctlFader::Scrolling);
    connect(this, &QSlider::sliderReleased, this, [this] { emit Change(value()); });
}

int ctlFader::valueAt(const QPoint& position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The knob's centre goes under the pointer.
    const int span = groove.width() - handle.width();
    // Example: groove at x 0 and 200 wide, knob 20 wide, so span is 180; a press at x 110 gives at
    // 100, which maps to about 56 of 0..100.
    const int at = position.x() - groove.x() - handle.width() / 2;
    // The floor of 1 keeps the span from being zero when the knob fills the groove.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), at, std::max(span, 1), option.upsideDown);
}

void ctlFader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        // A press beside the knob moves it there at once, then the drag goes on from it.
        if (!handle.contains(event->position().toPoint()))
            setValue(valueAt(event->position().toPoint()));
    }
    // Runs after the jump, so the knob now lies under the pointer and the base class starts the
    // drag from it.
    QSlider::mousePressEvent(event);
}

void ctlFader::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_default != 0 && isEnabled()) {
        setValue(std::clamp(m_default, minimum(), maximum()));
        // Change is emitted even when the value already equals the default, though setValue then
        // emits no Scrolling.
        emit Change(value());
        event->accept();
        return;
    }
    QSlider::mouseDoubleClickEvent(event);
}

void ctlFader::keyReleaseEvent(QKeyEvent* event)
{
    // The base class moves the value first, so Change reports the value after the key.
    QSlider::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // While a key is held, only the final release reports, not each repeat.
        if (!event->isAutoRepeat())
            emit Change(value());
        break;
    default: break;
    }
}
