/*
 * A push button that paints itself. A shape code picks its outline path, and a style code picks a
 * flat or gradient fill, with optional edge lines. Back and fore colours switch to the hover pair
 * while the pointer is over an enabled button. setBackColor derives the hover back colour and
 * setForeColor copies itself into the hover fore colour, so hover colours must be set after the
 * base ones. Each setter repaints.
 */
#include "ui/ThemedButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Corner radius per shape code; codes 2 and 6 are tabs (rounded on one side only).
struct ShapeInfo {
    qreal radius;
    bool roundTop;
    bool roundBottom;
};

// Code 3 is a pill (radius half the height), 8 uses a third of the height and 4 is square; other
// codes get radius 3.
ShapeInfo shapeInfo(int shape, const QRectF& r)
{
    switch (shape) {
    case 1: return {5, true, true};
    case 2: return {7, true, false};
    case 3: return {r.height() / 2, true, true};
    case 4: return {0, false, false};
    case 5: return {9, true, true};
    case 6: return {7, false, true};
    case 7: return {3, true, false};
    case 8: return {r.height() / 3, true, true};
    default: return {3, true, true};
    }
}

// Traced clockwise from the end of the top-left corner. Each arc sweeps -90 degrees, and a side
// whose radius is 0 gets a plain square corner.
QPainterPath shapePath(const QRectF& r, const ShapeInfo& info)
{
    const qreal top = info.roundTop ? info.radius : 0;
    const qreal bottom = info.roundBottom ? info.radius : 0;
    QPainterPath path;
    path.moveTo(r.left() + top, r.top());
    path.lineTo(r.right() - top, r.top());
    if (top > 0)
        path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottom);
    if (bottom > 0)
        path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    path.lineTo(r.left() + bottom, r.bottom());
    if (bottom > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.lineTo(r.left(), r.top() + top);
    if (top > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    return path;
}

// Per-channel linear blend: t 0 gives a, t 1 gives b. The result is fully opaque.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t);
}

// The default back colour 240,240,240 has lightness 240, so its value is divided by 1.12, to about
// 214.
QColor hoverShade(const QColor& c)
{
    // Light colours darken a little and dark ones lighten, so hover shows on every theme.
    return c.lightness() > 128 ? c.darker(112) : c.lighter(135);
}

} // namespace

ThemedButton::ThemedButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    // Asks for hover events; enterEvent and leaveEvent keep the hot flag that paintEvent reads.
    setAttribute(Qt::WA_Hover);
    setBackColor(QColor(240, 240, 240));
    setForeColor(Qt::black);
}

void ThemedButton::setBackColor(const QColor& color)
{
    m_backColor = color;
    m_hoverBackColor = hoverShade(color);
    update();
}

void ThemedButton::setForeColor(const QColor& color)
{
    m_foreColor = color;
    m_hoverForeColor = color;
    update();
}

void ThemedButton::setColors(int vbBack, int vbFore)
{
    // Both codes go through vbColor and then the base setters, which reset both hover colours.
    setBackColor(vbColor(vbBack));
    setForeColor(vbColor(vbFore));
}

void ThemedButton::setHoverBackColor(const QColor& color)
{
    m_hoverBackColor = color;
    update();
}

void ThemedButton::setHoverForeColor(const QColor& color)
{
    m_hoverForeColor = color;
    update();
}

void ThemedButton::setButtonStyle(int style)
{
    m_style = style;
    update();
}

void ThemedButton::setButtonShape(int shape)
{
    // Out-of-range codes become 0, which draws with the default radius 3.
    m_shape = shape >= 0 && shape <= 8 ? shape : 0;
    update();
}

void ThemedButton::setValue(bool value)
{
    // Only true on an enabled button clicks; false does nothing.
    if (value && isEnabled())
        click();
}

QSize ThemedButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The text width includes any ampersand, plus 8 pixels a side, and 5 above and below the font
    // height.
    return QSize(fm.horizontalAdvance(text()) + 16, fm.height() + 10);
}

void ThemedButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void ThemedButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void ThemedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset lets 1-pixel lines fall on pixel centres under antialiasing.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const ShapeInfo info = shapeInfo(m_shape, r);
    const QPainterPath path = shapePath(r, info);

    const bool hot = m_hovered && isEnabled();
    QColor back = hot ? m_hoverBackColor : m_backColor;
    QColor fore = hot ? m_hoverForeColor : m_foreColor;
    // Pressing darkens whichever colour hover chose.
    if (isDown())
        back = back.darker(118);
    if (!isEnabled())
        fore = mix(fore, back, 0.6);

    // Style codes: 0 flat, 1 outlined, 2 raised, 3 soft gradient, 4 gradient with outline and more.
    if (m_style >= 3) {
        // While pressed, both stops use factor 100, which leaves the gradient flat.
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, back.lighter(isDown() ? 100 : 112));
        gradient.setColorAt(1, back.darker(isDown() ? 100 : 108));
        p.fillPath(path, gradient);
    } else {
        p.fillPath(path, back);
    }
    // Style 2 adds a light top line and a dark bottom line, both kept clear of the rounded
    // corners.
    if (m_style == 2) {
        p.setPen(QPen(back.lighter(150), 1));
        p.drawLine(r.topLeft() + QPointF(info.radius, 0), r.topRight() - QPointF(info.radius, 0));
        p.setPen(QPen(back.darker(160), 1));
        p.drawLine(r.bottomLeft() + QPointF(info.radius, 0), r.bottomRight() - QPointF(info.radius, 0));
    }
    // The outline is drawn for style 1 and styles 4 and up, not for style 3.
    if (m_style == 1 || m_style >= 4) {
        p.setPen(QPen(back.lightness() > 128 ? back.darker(150) : back.lighter(170), 1));
        p.drawPath(path);
    }
    if (hasFocus()) {
        QPen focusPen(fore, 1, Qt::DotLine);
        p.setPen(focusPen);
        p.setBrush(Qt::NoBrush);
        // The focus ring is inset 3 pixels, with its shape taken from the smaller rectangle, so a
        // pill keeps half the inner height.
        p.drawPath(shapePath(r.adjusted(3, 3, -3, -3), shapeInfo(m_shape, r.adjusted(3, 3, -3, -3))));
    }

    p.setPen(fore);
    p.setFont(font());
    // TextShowMnemonic underlines the access letter instead of showing the ampersand.
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    p.drawText(rect().adjusted(2, 0, -2, 0), flags, text());
}
