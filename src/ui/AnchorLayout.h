#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// Lets a window placed control by control in twips grow: at its classic size every control stands where it was
// placed; extra width and height go to the controls given a share of them (lists, text boxes), and the controls
// right of or below them move along. A one-line box whose font needs more height than it was placed with grows,
// and everything below it moves down by as much, so a larger interface font never cuts the text.
class AnchorLayout : public QObject {
public:
    // Shares of the window's extra width and height: move the left edge, move the top edge, widen, heighten.
    struct Share {
        double left;
        double top;
        double width;
        double height;
    };
    static constexpr Share Fixed {0, 0, 0, 0};
    static constexpr Share Right {1, 0, 0, 0};
    static constexpr Share Below {0, 1, 0, 0};
    static constexpr Share Corner {1, 1, 0, 0};
    static constexpr Share Grow {0, 0, 1, 1};
    static constexpr Share Wide {0, 0, 1, 0};
    static constexpr Share Tall {0, 0, 0, 1};

    // `area` holds the controls; `window` is the top-level window whose minimum size follows them.
    AnchorLayout(QWidget* area, QWidget* window);

    // Takes a placed control's current geometry as its classic place.
    void add(QWidget* w, Share share);
    // A one-line box (line edit, drop-down, spin or date box): grows to its font's height. A control added
    // with add() that holds controls of its own grows to its minimum height (an inner AnchorLayout's).
    void addLine(QWidget* w, Share share = Wide);

    // The area's size with nothing grown; its controls' classic places are relative to it.
    void setClassicSize(QSize size) { m_classic = size; }
    QSize classicSize() const { return m_classic; }
    // The smallest area that cuts no text: the classic size plus what the boxes' fonts add.
    QSize minimumAreaSize() const;
    // Places every control for the area's current size; called on every resize and font change.
    void relayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QPointer<QWidget> widget;
        QRect classic;
        Share share;
        bool line = false;
    };
    int fontGrowth(const Item& item) const;
    int shiftAt(int classicY) const;
    void updateMinimum();

    QWidget* m_area;
    QWidget* m_window;
    QSize m_classic;
    std::vector<Item> m_items;
    bool m_placing = false;
};
