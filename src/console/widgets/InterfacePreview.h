#pragma once

#include "console/InterfaceColors.h"

#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;
class ThemedButton;

// The interface dialog's preview ("picForm"): an active and an inactive sample panel with their tabs,
// part buttons, push buttons and text samples, and the four special buttons, drawn in the working
// colours. Clicking a sample asks for the colour it shows.
class InterfacePreview : public QFrame {
    Q_OBJECT
public:
    explicit InterfacePreview(QWidget* parent = nullptr);

    // SetFormTheme: every sample in its colours.
    void paint(const InterfaceColors& colors);

    // Sample 0 is on the active panel, 1 on the inactive one.
    std::array<QFrame*, 2> picPanel {}; // picActive, picInActive
    std::array<QLabel*, 2> lblHeading {}; // lblActive, lblInactive
    std::array<ThemedButton*, 2> cmdTab {}; // cmdActiveTab, cmdInactiveTab
    std::array<ThemedButton*, 2> cmdCurrent {};
    std::array<ThemedButton*, 2> cmdPlayed {};
    std::array<ThemedButton*, 6> cmdButton {}; // 0, 1 on the panels; 2..5 the special buttons
    std::array<QLineEdit*, 2> txtSample {};
    std::array<QLineEdit*, 2> txtSearch {};
    std::array<QLineEdit*, 2> txtType {};

signals:
    // The colour number of the sample clicked.
    void colorClicked(int n);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildPanel(int side);
    void clicks(QWidget* sample, int n);
};
