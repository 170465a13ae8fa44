#pragma once

#include "base/Twips.h"

#include <QColor>
#include <QFrame>
#include <QPainter>
#include <QWidget>

// Places a control by twips, the unit the console's layout is written in.
inline void placeTw(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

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
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(m_color);
        if (m_line) {
            if (width() >= height())
                p.drawLine(0, height() / 2, width(), height() / 2);
            else
                p.drawLine(width() / 2, 0, width() / 2, height());
        } else {
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    bool m_line;
    QColor m_color = Qt::black;
};
