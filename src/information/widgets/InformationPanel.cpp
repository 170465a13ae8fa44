/*
 * Shows the information panel's controls and hands every user action to an InformationDisplay,
 * which holds the logic. After each call, applyControls copies the visibility, enabled state,
 * captions and tool tips left in the display's controls onto the widgets. The display can ask for
 * that refresh itself through its controlsChanged hook, which the constructor sets and the
 * destructor clears. Texts move between the boxes' LF form and the stored CR LF form through
 * toStored and toBox. While m_applying is set, the boxes' textChanged handlers stay silent, so
 * text the panel writes itself is not reported as an edit.
 */
#include "information/widgets/InformationPanel.h"

#include "base/Twips.h"
#include "information/InformationDisplay.h"
#include "ui/ThemedButton.h"
#include "ui/WidgetHelpers.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The boxes show lines ending in LF; the module keeps CR LF, as the settings store them.
QString toStored(const QString& boxText)
{
    // Existing CR LF pairs are collapsed first so they do not become CR CR LF; for example
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    QString text = boxText;
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
}

// Only CR LF pairs are shortened; a lone CR stays as it is.
QString toBox(const QString& stored)
{
    QString text = stored;
    return text.replace(u"\r\n"_s, u"\n"_s);
}

void apply(QWidget* w, const ControlState& state)
{
    w->setVisible(state.visible);
    w->setEnabled(state.enabled);
}

} // namespace

void InformationPanel::resizeEvent(QResizeEvent* event)
{
    fitToSize();
    QFrame::resizeEvent(event);
}

// The default Shift test reads the keyboard modifiers when it is called, not when the panel is
// built.
InformationPanel::InformationPanel(InformationDisplay& display, QWidget* parent, QWidget* cboTextParent)
    : QFrame(parent)
    , m_display(display)
    , m_shiftDown([] { return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); })
{
    setObjectName(u"picView2"_s);
    setAutoFillBackground(true);

    // The twip position depends on the parent: beside the tab button when cboTextParent is given,
    // at the panel's top otherwise.
    cboText = named(new QComboBox(cboTextParent ? cboTextParent : this), u"cboText"_s);
    cboText->addItems({u"Message"_s, u"Events"_s, u"Verses"_s, u"Prayers"_s});
    if (cboTextParent)
        placeTw(cboText, 10800, 7440, 1305, 375);
    else
        placeTw(cboText, 2805, 0, 1305, 375);

    // The two text boxes and the event list share one place, as do the four show buttons.
    txtMessage = named(new QPlainTextEdit(this), u"txtMessage"_s);
    txtPrayers = named(new QPlainTextEdit(this), u"txtPrayers"_s);
    lstEvents = named(new QListWidget(this), u"lstEvents"_s);
    // Which of the three overlapping widgets shows is decided only by applyControls.
    for (QWidget* w :
        {static_cast<QWidget*>(txtMessage), static_cast<QWidget*>(txtPrayers), static_cast<QWidget*>(lstEvents)})
        m_stretch.place(w, 120, 100, 4010, 1330, {0, 1, 0, 1});
    // Both boxes pass through eventFilter, which drops Ctrl+Backspace and selects all text on
    // focus.
    for (QPlainTextEdit* box : {txtMessage, txtPrayers}) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->installEventFilter(this);
    }
    cmdShowMessage = named(new ThemedButton(u"Show &Message"_s, this), u"cmdShowMessage"_s);
    cmdShowEvents = named(new ThemedButton(u"Show &Events"_s, this), u"cmdShowEvents"_s);
    cmdShowVerses = named(new ThemedButton(u"Show &Verses"_s, this), u"cmdShowVerses"_s);
    cmdShowPrayers = named(new ThemedButton(u"Show Pra&yers"_s, this), u"cmdShowPrayers"_s);
    for (QPushButton* b : {cmdShowMessage, cmdShowEvents, cmdShowVerses, cmdShowPrayers})
        m_stretch.place(b, 120, 1530, 1700, 375, {0, 0, 1, 1});
    cmdHold = named(new ThemedButton(InformationDisplay::PauseCaption, this), u"cmdHold"_s);
    m_stretch.place(cmdHold, 1900, 1530, 1080, 375, {1, 1, 1, 1});
    cmdSkip = named(new ThemedButton(u"S&kip"_s, this), u"cmdSkip"_s);
    m_stretch.place(cmdSkip, 3050, 1530, 1080, 375, {1, 1, 1, 1});

    // activated fires only for the user's choice, not for setCurrentIndex, which is why choose
    // calls cboText_Click itself.
    connect(cboText, &QComboBox::activated, this, [this] { cboText_Click(); });
    connect(cmdShowMessage, &QPushButton::clicked, this, [this] { cmdShowMessage_Click(); });
    connect(cmdShowEvents, &QPushButton::clicked, this, [this] { cmdShowEvents_Click(); });
    connect(cmdShowVerses, &QPushButton::clicked, this, [this] { cmdShowVerses_Click(); });
    connect(cmdShowPrayers, &QPushButton::clicked, this, [this] { cmdShowPrayers_Click(); });
    connect(cmdHold, &QPushButton::clicked, this, [this] { cmdHold_Click(); });
    connect(cmdSkip, &QPushButton::clicked, this, [this] { cmdSkip_Click(); });
    connect(lstEvents, &QListWidget::itemClicked, this, [this] { lstEvents_Click(); });
    // Each user edit reaches the display in stored form; afterwards only the matching show
    // button's enabled state is read back from the display.
    connect(txtMessage, &QPlainTextEdit::textChanged, this, [this] {
        if (m_applying)
            return;
        m_display.txtMessage_Change(toStored(txtMessage->toPlainText()));
        cmdShowMessage->setEnabled(m_display.controls.cmdShowMessage.enabled);
    });
    connect(txtPrayers, &QPlainTextEdit::textChanged, this, [this] {
        if (m_applying)
            return;
        m_display.txtPrayers_Change(toStored(txtPrayers->toPlainText()));
        cmdShowPrayers->setEnabled(m_display.controls.cmdShowPrayers.enabled);
    });

    // Until the console chooses, the message controls show and nothing can be pressed.
    m_display.cboText_Click(InformationDisplay::MessageKind);
    applyControls();
    m_display.controlsChanged = [this] { applyControls(); };
}

InformationPanel::~InformationPanel()
{
    // Cleared so that the display cannot call applyControls on a destroyed panel.
    m_display.controlsChanged = nullptr;
}

void InformationPanel::applyControls()
{
    const PanelControls& c = m_display.controls;
    apply(txtMessage, c.txtMessage);
    apply(txtPrayers, c.txtPrayers);
    apply(lstEvents, c.lstEvents);
    apply(cmdShowMessage, c.cmdShowMessage);
    apply(cmdShowEvents, c.cmdShowEvents);
    apply(cmdShowVerses, c.cmdShowVerses);
    apply(cmdShowPrayers, c.cmdShowPrayers);
    apply(cmdHold, c.cmdHold);
    apply(cmdSkip, c.cmdSkip);
    // The boxes stay usable for typing while the panel is inactive; only the buttons follow it.
    txtMessage->setEnabled(c.txtMessage.visible);
    txtPrayers->setEnabled(c.txtPrayers.visible);
    cmdHold->setText(c.cmdHoldCaption);
    // Tool tips are set only while tips are on and only from non-empty texts.
    if (m_display.toolTipsOn) {
        if (!c.cmdHold.toolTip.isEmpty())
            cmdHold->setToolTip(c.cmdHold.toolTip);
        if (!c.cmdSkip.toolTip.isEmpty())
            cmdSkip->setToolTip(c.cmdSkip.toolTip);
    }
    const bool active = m_display.panelActive();
    // Inactive, the boxes leave the tab order (only a click reaches them).
    txtMessage->setFocusPolicy(active ? Qt::StrongFocus : Qt::ClickFocus);
    txtPrayers->setFocusPolicy(active ? Qt::StrongFocus : Qt::ClickFocus);
}

void InformationPanel::setToolTipsOn(bool on)
{
    m_display.toolTipsOn = on;
    applyControls();
}

void InformationPanel::setPanelActive(bool active)
{
    m_display.setPanelActive(active);
    applyControls();
}

// The boxes are filled with m_applying set, so nothing is reported mid-load. Both texts are then
// reported once after the flag is cleared, so the display holds the boxes' normalised form before
// applyControls reads the states.
void InformationPanel::loadTexts()
{
    m_applying = true;
    txtMessage->setPlainText(toBox(m_display.txtMessage));
    txtPrayers->setPlainText(toBox(m_display.txtPrayers));
    m_applying = false;
    m_display.txtMessage_Change(toStored(txtMessage->toPlainText()));
    m_display.txtPrayers_Change(toStored(txtPrayers->toPlainText()));
    applyControls();
}

// Writes the display's fields directly; unlike an edit, this runs none of the display's change
// handling.
void InformationPanel::storeTexts()
{
    m_display.txtMessage = toStored(txtMessage->toPlainText());
    m_display.txtPrayers = toStored(txtPrayers->toPlainText());
}

// Rebuilt from the display's rotation list each time; each row carries its entry's itemData under
// Qt::UserRole.
void InformationPanel::fillEvents()
{
    lstEvents->clear();
    for (const EventListEntry& entry : m_display.rotation.lstEvents) {
        auto* item = new QListWidgetItem(entry.text, lstEvents);
        item->setData(Qt::UserRole, entry.itemData);
    }
}

// The display is told first. The event list is refilled only for the Events kind, the one kind
// that shows it.
void InformationPanel::cboText_Click()
{
    m_display.cboText_Click(cboText->currentIndex());
    if (cboText->currentIndex() == InformationDisplay::EventsKind)
        fillEvents();
    applyControls();
}

void InformationPanel::calendarEdited()
{
    m_display.calendarEdited();
    if (cboText->currentIndex() == InformationDisplay::EventsKind)
        fillEvents();
    applyControls();
}

void InformationPanel::versesEdited()
{
    m_display.versesEdited();
    applyControls();
}

// The display may rewrite the text while showing it. The result goes back into the box without
// being reported as an edit, and repaint draws it at once rather than on a later event loop pass.
void InformationPanel::cleanBox(QPlainTextEdit* box, const QString& cleaned)
{
    m_applying = true;
    box->setPlainText(toBox(cleaned));
    m_applying = false;
    box->repaint();
}

// The box text and the Shift state are handed over before the display acts, so it shows exactly
// what the box held at the click. Afterwards only the hold button's enabled state is refreshed.
void InformationPanel::cmdShowMessage_Click()
{
    m_display.txtMessage = toStored(txtMessage->toPlainText());
    m_display.ShiftDown = m_shiftDown();
    m_display.cmdShowMessage_Click();
    cleanBox(txtMessage, m_display.txtMessage);
    cmdHold->setEnabled(m_display.controls.cmdHold.enabled);
}

void InformationPanel::cmdShowPrayers_Click()
{
    m_display.txtPrayers = toStored(txtPrayers->toPlainText());
    m_display.ShiftDown = m_shiftDown();
    m_display.cmdShowPrayers_Click();
    cleanBox(txtPrayers, m_display.txtPrayers);
    cmdHold->setEnabled(m_display.controls.cmdHold.enabled);
}

void InformationPanel::cmdShowEvents_Click()
{
    m_display.cmdShowEvents_Click();
    applyControls();
}

void InformationPanel::cmdShowVerses_Click()
{
    m_display.cmdShowVerses_Click();
    applyControls();
}

void InformationPanel::cmdHold_Click()
{
    m_display.cmdHold_Click();
    cmdHold->setText(m_display.controls.cmdHoldCaption);
}

void InformationPanel::cmdSkip_Click()
{
    m_display.cmdSkip_Click();
}

void InformationPanel::lstEvents_Click()
{
    // currentRow is -1 when no row is selected; such clicks are ignored.
    const int row = lstEvents->currentRow();
    if (row < 0)
        return;
    // The row is passed as is, so the list rows must stay in the order fillEvents copied from the
    // rotation list.
    m_display.lstEvents_Click(row);
    cmdHold->setText(m_display.controls.cmdHoldCaption);
}

bool InformationPanel::showButtonEnabled(int index) const
{
    return m_display.showButtonEnabled(index);
}

// The message is written while m_applying is clear, so the box's textChanged handler reports it to
// the display as typing would. CR LF is shortened as in toBox.
void InformationPanel::choose(int kind, const std::optional<QString>& message)
{
    if (message) {
        QString text = *message;
        txtMessage->setPlainText(text.replace(u"\r\n"_s, u"\n"_s));
    }
    cboText->setCurrentIndex(kind);
    cboText_Click();
}

bool InformationPanel::pressSkip()
{
    if (!cmdSkip->isEnabled())
        return false;
    // click() emits clicked, so the operator's command runs the same handler as a mouse click.
    cmdSkip->click();
    return true;
}

// The index follows cboText's entries: 0 Message, 1 Events, 2 Verses, 3 Prayers. An index outside
// 0 to 3, or a disabled button, gives false without a click.
bool InformationPanel::pressShowButton(int index)
{
    static constexpr int count = 4;
    if (index < 0 || index >= count || !showButtonEnabled(index))
        return false;
    const std::array<QPushButton*, count> buttons {cmdShowMessage, cmdShowEvents, cmdShowVerses, cmdShowPrayers};
    buttons[size_t(index)]->click();
    return true;
}

bool InformationPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key; all other events, including the focus event after
    // selectAll, still reach the base class.
    if (watched == txtMessage || watched == txtPrayers) {
        auto* box = static_cast<QPlainTextEdit*>(watched);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Ctrl+Backspace (character 127) is ignored in both boxes.
            if (key->text() == QString(QChar(127))
                || (key->key() == Qt::Key_Backspace && key->modifiers().testFlag(Qt::ControlModifier)))
                return true;
        } else if (event->type() == QEvent::FocusIn) {
            // With everything selected on focus, typing replaces the whole text.
            box->selectAll();
        }
    }
    return QFrame::eventFilter(watched, event);
}
