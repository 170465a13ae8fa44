/*
 * Shows the current theme's verses held by modVerses in a frameless window and lets the operator
 * reorder, remove, shuffle, save, load or delete themes. Every button and menu action asks the
 * module to change its list, then showList re-reads the module's themeList and resets the buttons
 * from the selected row. The file dialogs are std::function members set in the constructor, so
 * they can be swapped before use. The constructor hooks the module's verseAdded callback and the
 * destructor clears it again, and closing only emits closed.
 */
#include "information/widgets/forScripture.h"

#include "base/ErrorReport.h"
#include "information/modVerses.h"
#include "ui/AnchorLayout.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSizeGrip>

using namespace Qt::StringLiterals;

namespace {
// The window's width and the page's height in twips, turned into pixels by Twips::toPixels;
// together with the menu bar's height they make the classic size the anchor layouts scale from.
constexpr int WidthTw = 10605;
constexpr int PageHeightTw = 5700;
const QString VerseFilter = u"Verse Files (*.vrs)"_s;
} // namespace

forScripture::forScripture(modVerses& verses, UserMessages& messages, const QString& dataFolder, QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_verses(verses)
    , m_messages(messages)
    , m_dataFolder(dataFolder)
{
    setObjectName(u"forScripture"_s);
    setWindowTitle(u"Scripture Rotation"_s);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // A cancelled input dialog gives an empty string, which is passed on to newTheme unchanged.
    askThemeName = [this] {
        return QInputDialog::getText(this, u"Versalum"_s, u"What is the name of the new theme:"_s).trimmed();
    };
    // The dialog's default suffix adds ".vrs" when the typed name has no ending; a rejected dialog
    // or an empty selection gives an empty path.
    chooseSaveFile = [this](const QString& proposed) {
        QFileDialog dialog(this, u"Save the new theme"_s, m_dataFolder + proposed, VerseFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"vrs"_s);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    chooseOpenFile
        = [this] { return QFileDialog::getOpenFileName(this, u"Select the theme"_s, m_dataFolder, VerseFilter); };

    // The list cannot be edited and starts at the first name; ok stays false on cancel, and the
    // answer is then empty.
    chooseThemeToDelete = [this](const QStringList& names) {
        bool ok = false;
        const QString name
            = QInputDialog::getItem(this, u"Delete Theme"_s, u"Which theme is to be deleted?"_s, names, 0, false, &ok);
        return ok ? name : QString();
    };

    menuBar = named(new QMenuBar(this), u"menuBar"_s);
    mnuFile = named(menuBar->addMenu(u"&File"_s), u"mnuFile"_s);
    const std::array<QString, 3> captions {u"&New Theme"_s, u"&Save Theme"_s, u"&Load Theme"_s};
    // All three theme actions share mnuTheme_Click, told apart by i: 0 is New, 1 is Save and 2 is
    // Load. Their object names follow the same order, mnuTheme0 to mnuTheme2.
    for (int i = 0; i < 3; ++i) {
        mnuTheme[size_t(i)] = mnuFile->addAction(captions[size_t(i)]);
        mnuTheme[size_t(i)]->setObjectName(u"mnuTheme"_s + QString::number(i));
        connect(mnuTheme[size_t(i)], &QAction::triggered, this, [this, i] { mnuTheme_Click(i); });
    }
    mnuDeleteTheme = named(mnuFile->addAction(u"&Delete Theme"_s), u"mnuDeleteTheme"_s);
    connect(mnuDeleteTheme, &QAction::triggered, this, &forScripture::mnuDeleteTheme_Click);
    // Theme files come and go with Save Theme and with the operator's file manager.
    connect(
        mnuFile, &QMenu::aboutToShow, this, [this] { mnuDeleteTheme->setEnabled(!m_verses.otherThemes().isEmpty()); });
    mnuFile->addSeparator();
    mnuClose = mnuFile->addAction(u"&Close"_s);
    mnuClose->setObjectName(u"mnuClose"_s);
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
    // The menu bar is inset by one pixel on the left, top and right so that it stays inside the
    // box frame; the page starts at its height.
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(1, 1, Twips::toPixels(WidthTw) - 2, top - 1); // inside the frame, above the page

    auto* page = new QWidget(this);
    page->setGeometry(0, top, Twips::toPixels(WidthTw), Twips::toPixels(PageHeightTw));
    lblCurrentTheme = named(new QLabel(page), u"lblCurrentTheme"_s);
    lblCurrentTheme->setAlignment(Qt::AlignCenter);
    placeTw(lblCurrentTheme, 120, 120, 10365, 300);
    lstScripture = named(new QListWidget(page), u"lstScripture"_s);
    placeTw(lstScripture, 120, 480, 10365, 4515);
    cmdMove[0] = named(new QPushButton(u"Move Selected Verse &Up"_s, page), u"cmdMove0"_s);
    cmdMove[1] = named(new QPushButton(u"Move Selected Verse &Down"_s, page), u"cmdMove1"_s);
    cmdMove[0]->setToolTip(u" Move the selected verse up "_s);
    cmdMove[1]->setToolTip(u" Move the selected verse down "_s);
    cmdRandom = named(new QPushButton(u"Randomi&ze Scriptures"_s, page), u"cmdRandom"_s);
    cmdDelete = named(new QPushButton(u"&Remove Selected Verse"_s, page), u"cmdDelete"_s);
    // showList later sets this state from the selected row, so it starts disabled only until the
    // first list is shown.
    cmdDelete->setEnabled(false);
    placeTw(cmdMove[0], 120, 5145, 2490, 420);
    placeTw(cmdMove[1], 2745, 5145, 2490, 420);
    placeTw(cmdRandom, 5370, 5145, 2490, 420);
    placeTw(cmdDelete, 7995, 5145, 2490, 420);

    // The list takes any extra room; the buttons keep their size, spread along the bottom. The window has no
    // frame to drag, so a grip in its corner resizes it.
    const QSize classic(Twips::toPixels(WidthTw), top + Twips::toPixels(PageHeightTw));
    auto* inPage = new AnchorLayout(page, this);
    inPage->setClassicSize(page->size());
    inPage->add(lblCurrentTheme, AnchorLayout::Wide);
    inPage->add(lstScripture, AnchorLayout::Grow);
    for (int i = 0; i < 2; ++i)
        inPage->add(cmdMove[size_t(i)], {i / 3.0, 1, 0, 0});
    inPage->add(cmdRandom, {2 / 3.0, 1, 0, 0});
    inPage->add(cmdDelete, AnchorLayout::Corner);
    auto* grip = named(new QSizeGrip(this), u"gripSize"_s);
    // An 8 by 8 grip whose right and bottom edges lie one pixel inside the window, within the
    // frame line.
    grip->setGeometry(classic.width() - 9, classic.height() - 9, 8, 8);
    auto* anchors = new AnchorLayout(this, this);
    anchors->setClassicSize(classic);
    anchors->add(menuBar, AnchorLayout::Wide);
    anchors->add(page, AnchorLayout::Grow);
    anchors->add(grip, AnchorLayout::Corner);
    // The window takes its classic size before relayout, so the anchors place every child for that
    // size.
    resize(classic);
    anchors->relayout();

    // Each change of the selected row re-enables the move and remove buttons for the new row.
    connect(lstScripture, &QListWidget::currentRowChanged, this, &forScripture::lstScripture_Click);
    for (int i = 0; i < 2; ++i)
        connect(cmdMove[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
    connect(cmdDelete, &QPushButton::clicked, this, &forScripture::cmdDelete_Click);
    connect(cmdRandom, &QPushButton::clicked, this, &forScripture::cmdRandom_Click);

    // A verse added from the scripture panel shows here at once.
    m_verses.verseAdded = [this] {
        // The argument is read before showList clears the list, so it is the old row count. When
        // the refill added one entry, that count is the index of the new last row: 5 rows before
        // and 6 after gives row 5.
        m_verses.fillList();
        showList(lstScripture->count());
    };
    m_verses.fillList();
    showList();
    lstScripture->setFocus();
}

forScripture::~forScripture()
{
    // Without this, the module would still call into the destroyed window when a verse is added.
    m_verses.verseAdded = nullptr;
}

void forScripture::showList(int select)
{
    // Blocking the list's signals keeps clear, addItem and setCurrentRow from running
    // lstScripture_Click on every change; it runs once at the end instead.
    const QSignalBlocker block(lstScripture);
    lstScripture->clear();
    for (const QString& line : m_verses.themeList)
        lstScripture->addItem(modVerses::displayText(line));
    const int count = lstScripture->count();
    // Save Theme is only offered when the theme has at least one verse.
    mnuTheme[1]->setEnabled(count > 0);
    QString theme = m_verses.CurrentTheme();
    if (theme.endsWith(u".vrs"_s, Qt::CaseInsensitive))
        theme.chop(4);
    lblCurrentTheme->setText(u"Current theme: "_s + theme);
    // An out-of-range row is clamped: select 7 with 3 rows picks row 2. An empty list has no
    // current row, so the call below disables the move and remove buttons.
    if (count > 0)
        lstScripture->setCurrentRow(qBound(0, select, count - 1));
    lstScripture_Click();
}

void forScripture::lstScripture_Click()
{
    // currentRow is -1 when nothing is selected, which disables all of them.
    const int row = lstScripture->currentRow();
    cmdMove[0]->setEnabled(row > 0);
    // With 4 rows, row 3 cannot move down and row 0 cannot move up.
    cmdMove[1]->setEnabled(row >= 0 && row < lstScripture->count() - 1);
    cmdDelete->setEnabled(row >= 0);
}

void forScripture::cmdMove_Click(int index)
{
    // Index 0 moves the verse up. A negative result means nothing moved and the list is left as it
    // is; otherwise the moved verse stays selected at its new row.
    const int moved = m_verses.moveVerse(lstScripture->currentRow(), index == 0);
    if (moved >= 0)
        showList(moved);
}

void forScripture::cmdDelete_Click()
{
    const int row = lstScripture->currentRow();
    // After a removal the list is shown again with the first row selected.
    if (row >= 0 && m_verses.removeVerse(row))
        showList();
}

void forScripture::cmdRandom_Click()
{
    m_verses.shuffleList();
    showList();
}

void forScripture::mnuTheme_Click(int index)
{
    // An exception from the module is reported with the method's and the class's names, and the
    // window stays open.
    try {
        switch (index) {
        case 0: {
            // When no dialog is set, an empty name goes to newTheme.
            const QString name = askThemeName ? askThemeName() : QString();
            if (m_verses.newTheme(name))
                showList();
            break;
        }
        case 1: {
            const QString path = chooseSaveFile ? chooseSaveFile(m_verses.CurrentTheme()) : QString();
            // A cancelled dialog leaves the current theme as it is.
            if (!path.isEmpty() && m_verses.saveTheme(path))
                showList();
            break;
        }
        case 2: {
            const QString path = chooseOpenFile ? chooseOpenFile() : QString();
            if (!path.isEmpty()) {
                // loadTheme's result is not looked at: the list is shown again whatever the module
                // now holds.
                m_verses.loadTheme(path);
                showList();
            }
            break;
        }
        default: break;
        }
    } catch (const std::exception& e) {
        m_messages.report(u"mnuTheme_Click"_s, u"forScripture"_s, e);
    }
}

void forScripture::mnuDeleteTheme_Click()
{
    const QStringList names = m_verses.otherThemes();
    if (names.isEmpty() || !chooseThemeToDelete)
        return;
    // A cancelled choice passes an empty name to deleteTheme. Only a successful delete refreshes
    // the list, and the same row stays selected, clamped to the new length.
    if (m_verses.deleteTheme(chooseThemeToDelete(names)))
        showList(lstScripture->currentRow());
}

void forScripture::closeEvent(QCloseEvent* event)
{
    // Closing is never refused.
    event->accept();
    emit closed();
}
