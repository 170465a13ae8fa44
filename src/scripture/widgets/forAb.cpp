/*
 * A tool window that lists the book abbreviation tips in a sorted list and fills the console with
 * a chosen one. Form_Load refills the list from the tips file in the program data folder. A click
 * on an entry emits abbreviationChosen with the abbreviation that QuickSelect takes from the
 * entry's text. Placement beside the console goes through the shared placement helpers, and
 * closing the window emits closed before the close is accepted.
 */
#include "scripture/widgets/forAb.h"

#include "base/Twips.h"
#include "scripture/QuickSelect.h"
#include "ui/WidgetHelpers.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The width is fixed at WidthTw twips converted to pixels, and the list fills the window with no
// margins.
forAb::forAb(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(u"forAb"_s);
    setWindowTitle(u"Book Abbrev."_s);
    lstAb = new QListWidget(this);
    lstAb->setObjectName(u"lstAb"_s);
    lstAb->setSortingEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lstAb);
    setFixedWidth(Twips::toPixels(WidthTw));
    connect(lstAb, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { emit abbreviationChosen(QuickSelect::abbreviationFromTip(item->text())); });
}

void forAb::Form_Load(const QString& programDataFolder)
{
    // Clearing first means a second load replaces the entries instead of adding them again.
    lstAb->clear();
    // The path is joined by plain concatenation, so programDataFolder must already end with a
    // separator.
    lstAb->addItems(QuickSelect::readTips(programDataFolder + TipsFile));
}

int forAb::leftBeside(const QRect& console, int keysWidth, int width, bool singleMonitorMode)
{
    return leftBesideConsole(console, keysWidth, width, singleMonitorMode);
}

void forAb::placeBeside(const QRect& console, int keysWidth, bool singleMonitorMode)
{
    placeBesideConsole(this, console, keysWidth, singleMonitorMode);
}

void forAb::closeEvent(QCloseEvent* event)
{
    emit closed();
    event->accept();
}
