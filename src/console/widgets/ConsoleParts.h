/*
 * A passive widget that either outlines its rectangle or draws one centred line, in a single
 * settable colour that defaults to black.
 */
#pragma once

#include "ui/WidgetHelpers.h"

#include <QColor>
#include <QFrame>
#include <QPainter>
#include <QWidget>

// A frame shape or a line drawn in one border colour; it takes no clicks.
class ConsoleShape : public QWidget {
    Q_OBJECT
public:
    explicit ConsoleShape(const QString& name, QWidget* parent, bool line = false)
        : QWidget(parent)
        , m_line(line)
    {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor borderColor() const { return m_color; }
    void setBorderColor(const QColor& color)
    {
        m_color = color;
        // A new colour repaints through update().
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(m_color);
        if (m_line) {
            // Orientation follows the shape: a widget wider than it is tall gets a horizontal line
            // through its middle (100×3 draws at y = 1), and any other gets a vertical one.
            if (width() >= height())
                p.drawLine(0, height() / 2, width(), height() / 2);
            else
                p.drawLine(width() / 2, 0, width() / 2, height());
        } else {
            // Shrinking the rectangle by one pixel on the right and bottom keeps those edges of
            // the 1-pixel outline inside the widget.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    bool m_line;
    QColor m_color = Qt::black;
};
