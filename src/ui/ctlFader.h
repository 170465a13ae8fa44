#pragma once

#include <QSlider>

// The fader of Display File and of the interface settings: a horizontal slider whose knob jumps to where
// the left button presses (and follows the drag), and whose double click puts it back at `Default`.
class ctlFader : public QSlider {
    Q_OBJECT
public:
    explicit ctlFader(QWidget* parent = nullptr);

    // Where a double click puts the knob, kept within the range; 0 switches the double click off.
    int Default() const { return m_default; }
    void setDefault(int value) { m_default = value; }

signals:
    // Every move of the knob, by mouse, key or program (the classic fader's `Scrolling`).
    void Scrolling(int value);
    // A move ended: the button released, a key pressed, a double click (the classic fader's `Change`).
    void Change(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int valueAt(const QPoint& position) const;

    int m_default = 50;
};
