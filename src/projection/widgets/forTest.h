#pragma once

#include "projection/DisplaySettingsRules.h"

#include <QWidget>

class QLabel;

// The position test's window on the projector: dark blue, with a green label marking the text area
// inside the pads. The operator moves and sizes it from the settings dialog until it fills the screen.
class forTest : public QWidget {
    Q_OBJECT
public:
    explicit forTest(int left);

    // Places the window and its text area from the test's values (the left edge stays).
    void place(const PositionTest& test);

    QLabel* lblWindow;

private:
    int m_left;
};
