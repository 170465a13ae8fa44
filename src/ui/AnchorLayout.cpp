#include "ui/AnchorLayout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

AnchorLayout::AnchorLayout(QWidget* area, QWidget* window)
    : QObject(area)
    , m_area(area)
    , m_window(window)
    , m_classic(area->size())
{
    area->installEventFilter(this);
}

void AnchorLayout::add(QWidget* w, Share share)
{
    m_items.push_back({w, w->geometry(), share, false});
}

void AnchorLayout::addLine(QWidget* w, Share share)
{
    m_items.push_back({w, w->geometry(), share, true});
    w->installEventFilter(this);
}

int AnchorLayout::fontGrowth(const Item& item) const
{
    if (!item.widget)
        return 0;
    if (!item.line) // a page with controls of its own may need more room than it was placed with
        return std::max(0, item.widget->minimumHeight() - item.classic.height());
    // The font's height with the box's frame and margins: what the classic boxes give the classic font.
    const int need = item.widget->fontMetrics().height() + 8;
    return std::max(0, need - item.classic.height());
}

// How far a classic height moves down: the growth of every one-line box that ends above it. Boxes side by side
// on one row count once, by the tallest.
int AnchorLayout::shiftAt(int classicY) const
{
    std::vector<std::pair<int, int>> rows; // classic bottom, growth
    for (const Item& item : m_items) {
        const int grow = fontGrowth(item);
        if (grow == 0 || item.classic.bottom() >= classicY)
            continue;
        auto row = std::find_if(rows.begin(), rows.end(),
            [&](const auto& r) { return std::abs(r.first - item.classic.bottom()) < item.classic.height(); });
        if (row == rows.end())
            rows.emplace_back(item.classic.bottom(), grow);
        else
            row->second = std::max(row->second, grow);
    }
    int shift = 0;
    for (const auto& row : rows)
        shift += row.second;
    return shift;
}

QSize AnchorLayout::minimumAreaSize() const
{
    return {m_classic.width(), m_classic.height() + shiftAt(m_classic.height() + 1)};
}

void AnchorLayout::updateMinimum()
{
    const QSize minimum = minimumAreaSize();
    m_area->setMinimumSize(minimum);
    if (m_window == m_area) {
        if (m_area->width() < minimum.width() || m_area->height() < minimum.height())
            m_area->resize(m_area->size().expandedTo(minimum));
        return;
    }
    const QSize need = m_window->minimumSizeHint();
    if (need.isValid() && (m_window->width() < need.width() || m_window->height() < need.height()))
        m_window->resize(m_window->size().expandedTo(need));
}

void AnchorLayout::relayout()
{
    if (m_placing)
        return;
    m_placing = true;
    updateMinimum();
    const QSize minimum = minimumAreaSize();
    const int dx = std::max(0, m_area->width() - minimum.width());
    const int dy = std::max(0, m_area->height() - minimum.height());
    for (const Item& item : m_items) {
        if (!item.widget)
            continue;
        const QRect& c = item.classic;
        const int top = c.top() + shiftAt(c.top()) + int(std::lround(item.share.top * dy));
        // Only boxes take height: a button or label keeps its own, where it stands.
        int height = c.height() + int(std::lround(item.share.height * dy));
        if (item.line)
            height += fontGrowth(item);
        else if (item.share.height == 0)
            height = std::max(height, item.widget->minimumHeight());
        else if (item.share.height > 0)
            height = c.bottom() + 1 + shiftAt(c.bottom() + 1) - (c.top() + shiftAt(c.top()))
                + int(std::lround(item.share.height * dy));
        const int left = c.left() + int(std::lround(item.share.left * dx));
        const int width = c.width() + int(std::lround(item.share.width * dx));
        item.widget->setGeometry(left, top, width, height);
    }
    m_placing = false;
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        relayout();
    else if (watched != m_area && event->type() == QEvent::FontChange)
        relayout();
    return QObject::eventFilter(watched, event);
}
