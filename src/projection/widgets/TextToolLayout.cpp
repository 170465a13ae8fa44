/*
 * Builds the frame shared by the text tool windows: a menu bar on top, a page of fixed twip size
 * below it, and the window fixed to the size of both together.
 */
#include "projection/widgets/TextToolLayout.h"

#include "ui/WidgetHelpers.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace TextToolLayout {

QWidget* menuAndPage(QWidget* window, QMenuBar*& menuBar, QMenu*& mnuFile)
{
    menuBar = named(new QMenuBar(window), u"menuBar"_s);
    mnuFile = named(menuBar->addMenu(u"&File"_s), u"mnuFile"_s);
    // The page starts under the menu bar's natural height, so the window is that height plus the
    // page's; a 21-pixel bar puts the page at y = 21.
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, Twips::toPixels(WidthTw), top);
    auto* page = new QWidget(window);
    page->setGeometry(0, top, Twips::toPixels(WidthTw), Twips::toPixels(PageHeightTw));
    window->setFixedSize(Twips::toPixels(WidthTw), top + Twips::toPixels(PageHeightTw));
    return page;
}

std::vector<QPushButton*> buttons(const std::vector<ButtonText>& texts, const QString& prefix, QWidget* parent)
{
    std::vector<QPushButton*> made;
    for (const ButtonText& text : texts) {
        // Each name takes the index the button gets in the returned vector: the first is prefix0,
        // because made is still empty at that point.
        auto* button = named(new QPushButton(text.caption, parent), prefix + QString::number(made.size()));
        button->setToolTip(text.toolTip);
        made.push_back(button);
    }
    return made;
}

QFont largeFont()
{
    QFont font(u"Tahoma"_s);
    font.setPointSizeF(15.75);
    font.setBold(true);
    return font;
}

} // namespace TextToolLayout
