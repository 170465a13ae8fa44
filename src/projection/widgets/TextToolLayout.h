#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QMenu;
class QMenuBar;
class QPushButton;

// What the two text tools' windows share: the size, a "&File" menu over a page laid out in twips, the
// indexed buttons with their tool tips, and the large bold font of the main buttons.
namespace TextToolLayout {

constexpr int WidthTw = 8340;
constexpr int PageHeightTw = 8700;

struct ButtonText {
    QString caption;
    QString toolTip;
};

// Puts the menu bar with its "&File" menu at the window's top and gives the page below it; the window
// takes its fixed size.
QWidget* menuAndPage(QWidget* window, QMenuBar*& menuBar, QMenu*& mnuFile);
// Buttons prefix0, prefix1, … in index order.
std::vector<QPushButton*> buttons(const std::vector<ButtonText>& texts, const QString& prefix, QWidget* parent);
// Tahoma 15.75 points, bold.
QFont largeFont();

} // namespace TextToolLayout
