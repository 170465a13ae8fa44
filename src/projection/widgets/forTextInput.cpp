/*
 * The Display Text window, whose DisplayTextTool holds the title and body and acts on every
 * button. Typing copies each box into the tool: the title as it is, and the body with its line
 * ends turned into \r\n. After a button has acted, the boxes are set back from the tool. The
 * clipboard reaches the tool through takeClipboard, which empties the clipboard as it reads it.
 * Closing the window always blanks the projector once, then stores the window position in twips
 * through the session and emits closed.
 */
#include "projection/widgets/forTextInput.h"

#include "base/Twips.h"
#include "projection/widgets/TextToolLayout.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// The clipboard's text, leaving the clipboard empty.
QString takeClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard the tool receives an empty text.
    if (!clipboard)
        return {};
    QString text = clipboard->text();
    clipboard->clear();
    return text;
}

// The body keeps the legacy line ends; the edit box shows plain ones.
QString boxText(QString text)
{
    // \r\n is replaced first; replacing \r first would turn "a\r\nb" into "a\n\nb" instead of
    // "a\nb".
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}
} // namespace

forTextInput::forTextInput(
    ProjectionPort& projection, SettingsStore& store, UserMessages& messages, TextToolHost host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_store(store)
    , m_session(std::move(host))
    , m_tool(projection, messages, takeClipboard)
{
    setObjectName(u"forTextInput"_s);
    setWindowTitle(u"Display Text"_s);

    QWidget* page = TextToolLayout::menuAndPage(this, menuBar, mnuFile);
    mnuClose = named(mnuFile->addAction(u"&Close"_s), u"mnuClose"_s);
    lblTitle = named(new QLabel(u"Title"_s, page), u"lblTitle"_s);
    // placeTw takes left, top, width and height in twips.
    placeTw(lblTitle, 150, 120, 2000, 285);
    txtTitle = named(new QLineEdit(page), u"txtTitle"_s);
    txtTitle->setToolTip(u" Title of text to display"_s);
    placeTw(txtTitle, 150, 405, 8040, 420);
    lblBody = named(new QLabel(u"Body"_s, page), u"lblBody"_s);
    placeTw(lblBody, 150, 945, 2000, 285);
    txtDisplay = named(new QPlainTextEdit(page), u"txtDisplay"_s);
    txtDisplay->setToolTip(u" Main body of text to display "_s);
    txtDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTw(txtDisplay, 150, 1230, 8040, 5130);

    const std::vector<QPushButton*> made = TextToolLayout::buttons(
        {
            {u"Show Text"_s, u" Show the text on the projection screen "_s},
            {u"Paste Into Body"_s, u" Paste clipboard into the body field "_s},
            {u"Erase All"_s, u" Clear Title and Body "_s},
            {u"Close"_s, u" Close the Display Text window "_s},
            {u"Paste Into Title"_s, u" Paste clipboard into the title field "_s},
            {u"Erase Title"_s, u" Clear the title field "_s},
            {u"Erase Body"_s, u" Clear the body field "_s},
            {u"Blank Screen"_s, u" Clear the projection screen "_s},
        },
        u"cmdText"_s, page);
    // The buttons are made in the order of the list above, so cmdText is indexed with
    // DisplayTextTool's button numbers. Each click passes its own index i.
    for (int i = 0; i < int(cmdText.size()); ++i) {
        cmdText[size_t(i)] = made[size_t(i)];
        connect(made[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdText_Click(i); });
    }
    // The two the operator uses most, large, under the body.
    cmdText[DisplayTextTool::ShowText]->setFont(TextToolLayout::largeFont());
    cmdText[DisplayTextTool::BlankScreen]->setFont(TextToolLayout::largeFont());
    placeTw(cmdText[DisplayTextTool::ShowText], 150, 6540, 3960, 780);
    placeTw(cmdText[DisplayTextTool::BlankScreen], 4230, 6540, 3960, 780);
    const std::array<int, 4> editRow {DisplayTextTool::PasteIntoTitle, DisplayTextTool::EraseTitle,
        DisplayTextTool::PasteIntoBody, DisplayTextTool::EraseBody};
    // The edit row starts at 150 twips and steps 2010 for buttons 1920 wide, leaving 90-twip gaps.
    // The fourth button (k 3) starts at 6180.
    for (size_t k = 0; k < editRow.size(); ++k)
        placeTw(cmdText[size_t(editRow[k])], 150 + int(k) * 2010, 7470, 1920, 450);
    placeTw(cmdText[DisplayTextTool::EraseAll], 150, 8070, 1920, 450);
    placeTw(cmdText[DisplayTextTool::Close], 6270, 8070, 1920, 450);

    txtTitle->installEventFilter(this);
    txtDisplay->installEventFilter(this);
    // The menu's Close takes the same path as the Close button.
    connect(mnuClose, &QAction::triggered, this, [this] { cmdText_Click(DisplayTextTool::Close); });
    connect(txtTitle, &QLineEdit::textChanged, this, &forTextInput::txtTitle_Change);
    connect(txtDisplay, &QPlainTextEdit::textChanged, this, &forTextInput::txtDisplay_Change);
}

void forTextInput::Form_Load()
{
    m_session.open();
}

void forTextInput::txtTitle_Change()
{
    m_tool.title = txtTitle->text();
}

void forTextInput::txtDisplay_Change()
{
    // The body's line ends are turned into \r\n on every edit, so the tool always holds the legacy
    // form.
    m_tool.body = txtDisplay->toPlainText().replace(u'\n', u"\r\n"_s);
}

void forTextInput::cmdText_Click(int index)
{
    const DisplayTextTool::After after = m_tool.cmdText_Click(index);
    // A box is set only when it differs, because setting it fires textChanged back into the tool
    // and resets the caret and the selection.
    if (txtTitle->text() != m_tool.title)
        txtTitle->setText(m_tool.title);
    // The box is compared with the body's \n form, since that is what the box holds.
    if (txtDisplay->toPlainText() != boxText(m_tool.body))
        txtDisplay->setPlainText(boxText(m_tool.body));
    if (after == DisplayTextTool::After::CloseWindow) {
        // The tool has already blanked the screen for Close, so closeEvent must not blank it a
        // second time.
        m_blanked = true;
        close();
        return;
    }
    cmdText[DisplayTextTool::ShowText]->setFocus();
}

bool forTextInput::eventFilter(QObject* watched, QEvent* event)
{
    // Both boxes select all their text when they get the focus, so typing replaces it.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtTitle)
            QTimer::singleShot(0, txtTitle, &QLineEdit::selectAll);
        else if (watched == txtDisplay)
            QTimer::singleShot(0, txtDisplay, &QPlainTextEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}

void forTextInput::closeEvent(QCloseEvent* event)
{
    // However the window goes, the projector is blanked first, as "Close" does.
    if (!m_blanked)
        m_tool.cmdText_Click(DisplayTextTool::BlankScreen);
    // The window position is stored in twips.
    m_session.close(m_store, int(Twips::fromPixels(x())), int(Twips::fromPixels(y())));
    event->accept();
    emit closed();
}

void forTextInput::setText(const QString& title, const QString& body)
{
    txtTitle->setText(title);
    // Setting the boxes fires their textChanged slots, which copy the new title and body into the
    // tool.
    txtDisplay->setPlainText(QString(body).replace(u"\r\n"_s, u"\n"_s));
}
