#pragma once

#include "base/Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cmath>
#include <vector>

// The shares of a panel's growth past its classic size that a control's edges take: left and right of the
// extra width, top and bottom of the extra height. {0, 1, 0, 0} widens a box with the panel; {1, 1, 0, 0}
// keeps a button's size and holds it to the right edge.
struct Grow {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// Places controls at their classic twip positions and moves their edges by rule when the panel grows, so the
// panel looks as it always did at its classic size and shares any extra room by the same rules every time.
class StretchLayout {
public:
    explicit StretchLayout(QSize classic)
        : m_classic(classic)
    {
    }

    // Places a control by twips at the classic size and remembers how it grows.
    void place(QWidget* w, int left, int top, int width, int height, Grow grow = {})
    {
        const QRect classic(
            Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
        for (Entry& e : m_entries)
            if (e.widget == w) {
                e.classic = classic;
                e.grow = grow;
                apply(e);
                return;
            }
        m_entries.push_back({w, classic, grow});
        apply(m_entries.back());
    }

    // A new classic place for a control, keeping the rule it was given.
    void replace(QWidget* w, int left, int top, int width, int height)
    {
        for (const Entry& e : m_entries)
            if (e.widget == w)
                return place(w, left, top, width, height, e.grow);
        place(w, left, top, width, height);
    }

    // Lays the controls out for a panel of this size (never smaller than the classic one); again after a font
    // change, which may make one-line boxes taller.
    void resizeTo(QSize panel, bool fontChanged = false)
    {
        const QSize extra(
            std::max(0, panel.width() - m_classic.width()), std::max(0, panel.height() - m_classic.height()));
        if (extra == m_extra && !fontChanged)
            return;
        m_extra = extra;
        for (Entry& e : m_entries)
            apply(e);
    }

    QSize extra() const { return m_extra; }
    QSize classic() const { return m_classic; }

    // One edge moved by its share of the extra room; every control rounds the same way, so shared edges meet.
    static int share(double part, int extra) { return int(std::lround(part * extra)); }

private:
    struct Entry {
        QPointer<QWidget> widget;
        QRect classic;
        Grow grow;
    };

    void apply(const Entry& e) const
    {
        if (!e.widget)
            return;
        const int l = e.classic.left() + share(e.grow.left, m_extra.width());
        const int r = e.classic.left() + e.classic.width() + share(e.grow.right, m_extra.width());
        const int t = e.classic.top() + share(e.grow.top, m_extra.height());
        int b = e.classic.top() + e.classic.height() + share(e.grow.bottom, m_extra.height());
        // A one-line box is never shorter than a line of its font: a larger interface font makes it taller
        // rather than cutting its text.
        if (qobject_cast<QComboBox*>(e.widget) || qobject_cast<QLineEdit*>(e.widget))
            b = std::max(b, t + e.widget->fontMetrics().height() + 2);
        e.widget->setGeometry(l, t, r - l, b - t);
    }

    QSize m_classic;
    QSize m_extra {0, 0};
    std::vector<Entry> m_entries;
};
