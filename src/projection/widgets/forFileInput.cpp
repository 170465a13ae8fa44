/*
 * Loads a text file and rolls it on a separate output window, with a speed fader, seven buttons
 * and a read-only view of the text. The constructor builds and wires the controls, and a
 * DisplayFileControl holds the state: each button goes through cmdPrompt_Click to that control,
 * then showState copies the control's button states and text into the widgets and starts or stops
 * the timer. Each timer tick passes one step to the control. Form_Load opens the session and
 * restores the stored speed, and closeEvent stops the roll, saves the speed and window position,
 * and unloads the output window.
 */
#include "projection/widgets/forFileInput.h"

#include "base/DataFolders.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/Twips.h"
#include "projection/widgets/TextToolLayout.h"
#include "projection/widgets/forDisplayFile.h"
#include "ui/WidgetHelpers.h"
#include "ui/ctlFader.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// One step of the roll per display frame of the screen the text rolls on.
int frameInterval(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    // A refresh rate of 1 Hz or less, or no screen, is taken as 60 Hz.
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    // Rounds one frame's length to milliseconds and keeps it within 4..40: 60 Hz gives 17 ms, 144
    // Hz gives 7, and 20 Hz (50 ms) is held to 40.
    return std::clamp(int(std::lround(1000.0 / rate)), 4, 40);
}
} // namespace

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the default window
// buttons, on a window of fixed size.
forFileInput::forFileInput(ScreenSettings& settings, SettingsStore& store, TextToolHost host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_settings(settings)
    , m_store(store)
    , m_session(std::move(host))
    , m_output(std::make_unique<forDisplayFile>(settings))
{
    setObjectName(u"forFileInput"_s);
    setWindowTitle(u"Display File"_s);
    // The clock starts before the control is made, because the control takes its time from this
    // clock's elapsed milliseconds.
    m_clock.start();
    m_control = std::make_unique<DisplayFileControl>(*m_output, [this] { return m_clock.elapsed(); });
    // The file dialog is kept in chooseFile so it can be replaced. It returns an empty string when
    // cancelled or when nothing was selected.
    chooseFile = [this] {
        QFileDialog dialog(this, u"Open File"_s, startFolder(), u"Text (*.txt)"_s);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(u"txt"_s);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };

    QWidget* page = TextToolLayout::menuAndPage(this, menuBar, mnuFile);
    mnuLoad = named(mnuFile->addAction(u"&Load file"_s), u"mnuLoad"_s);
    mnuClose = named(mnuFile->addAction(u"&Close"_s), u"mnuClose"_s);
    fraScroll = named(new QGroupBox(u" Scrolling Control "_s, page), u"fraScroll"_s);
    placeTw(fraScroll, 120, 60, 8100, 3120);
    lblSpeed = named(new QLabel(u"Scrolling Speed"_s, fraScroll), u"lblSpeed"_s);
    placeTw(lblSpeed, 240, 360, 3000, 300);
    lblSet = named(new QLabel(fraScroll), u"lblSet"_s);
    lblSet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTw(lblSet, 6360, 360, 1500, 300);
    hscFader = named(new ctlFader(fraScroll), u"hscFader"_s);
    hscFader->setRange(DisplayFileControl::MinSpeed, DisplayFileControl::MaxSpeed);
    hscFader->setTickInterval(10);
    hscFader->setPageStep(5);
    placeTw(hscFader, 240, 720, 7620, 500);

    const QString toggle = u" Toggle the screen scrolling "_s;
    const QString toStart = u" Returns the main window to the beginning of the text "_s;
    // Button i is wired to cmdPrompt_Click(i) and stored in cmdPrompt[i], so the list's order must
    // follow DisplayFileControl's button numbering.
    const std::vector<QPushButton*> made = TextToolLayout::buttons(
        {
            {u"Scroll Up"_s, toggle},
            {u"Scroll Dn"_s, toggle},
            {u"Pause"_s, toggle},
            {u"Reset Position"_s, toStart},
            {u"Clear Edit Window"_s, u" Clear display text "_s},
            {u"Close"_s, u" Close this window "_s},
            {u"Load File"_s, toStart},
        },
        u"cmdPrompt"_s, fraScroll);
    for (int i = 0; i < DisplayFileControl::ButtonCount; ++i) {
        cmdPrompt[size_t(i)] = made[size_t(i)];
        connect(made[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPrompt_Click(i); });
    }
    // The three that steer the roll, large, in the order the text moves: up, pause, down.
    const std::array<int, 3> steering {
        DisplayFileControl::ScrollUp, DisplayFileControl::Pause, DisplayFileControl::ScrollDn};
    for (size_t k = 0; k < steering.size(); ++k) {
        QPushButton* button = cmdPrompt[size_t(steering[k])];
        button->setFont(TextToolLayout::largeFont());
        // The buttons sit at 240, 2820 and 5400 twips, each 2460 wide, leaving 120 twips between
        // them.
        placeTw(button, 240 + int(k) * 2580, 1380, 2460, 700);
    }
    const std::array<int, 4> others {DisplayFileControl::LoadFile, DisplayFileControl::ResetPosition,
        DisplayFileControl::ClearEditWindow, DisplayFileControl::Close};
    for (size_t k = 0; k < others.size(); ++k)
        placeTw(cmdPrompt[size_t(others[k])], 240 + int(k) * 1935, 2280, 1815, 480);

    fraEdit = named(new QGroupBox(u" Edit Window "_s, page), u"fraEdit"_s);
    placeTw(fraEdit, 120, 3300, 8100, 5280);
    txtInput = named(new QPlainTextEdit(fraEdit), u"txtInput"_s);
    // The view is read-only: its text only ever comes from the control, through showState.
    txtInput->setReadOnly(true);
    txtInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTw(txtInput, 120, 300, 7860, 4860);

    tmrSet = named(new QTimer(this), u"tmrSet"_s);
    // A precise timer keeps the roll's steps close to the frame interval.
    tmrSet->setTimerType(Qt::PreciseTimer);

    connect(mnuLoad, &QAction::triggered, this, [this] { cmdPrompt_Click(DisplayFileControl::LoadFile); });
    connect(mnuClose, &QAction::triggered, this, [this] { cmdPrompt_Click(DisplayFileControl::Close); });
    connect(hscFader, &ctlFader::Scrolling, this, &forFileInput::hscFader_Scrolling);
    connect(tmrSet, &QTimer::timeout, this, &forFileInput::tmrSet_Timer);
    showState();
}

forFileInput::~forFileInput() = default;

void forFileInput::Form_Load()
{
    // The session opens first, then the stored speed is restored. The handler is called directly
    // so the control and the label get the speed whatever setValue emits.
    m_session.open();
    const int speed = DisplayFileControl::readSpeed(m_store);
    hscFader->setValue(speed);
    hscFader_Scrolling(speed);
}

void forFileInput::hscFader_Scrolling(int value)
{
    m_control->setSpeed(value);
    lblSet->setText(QString::number(value));
}

void forFileInput::cmdPrompt_Click(int index)
{
    // Close is not passed to the control: close() runs closeEvent, which does the stopping and
    // saving.
    if (index == DisplayFileControl::Close) {
        close();
        return;
    }
    // The control acts on the button first. For LoadFile this stops the roll before loadFile opens
    // the dialog.
    m_control->cmdPrompt_Click(index);
    if (index == DisplayFileControl::LoadFile)
        loadFile();
    showState();
}

void forFileInput::loadFile()
{
    showState(); // the timer stops before the dialog
    const QString file = chooseFile ? chooseFile() : QString();
    // Cancelled, or a file that cannot be read: nothing changes and nothing is said.
    if (file.isEmpty())
        return;
    // The folder is remembered as soon as a file is chosen, even if loading it then fails.
    Settings::DisplayFileFolder.write(m_store, QFileInfo(file).absolutePath());
    if (!m_control->loadFile(file))
        return;
    showState();
    // A negative focusButton means no button takes the focus.
    if (m_control->focusButton() >= 0)
        cmdPrompt[size_t(m_control->focusButton())]->setFocus();
}

// Uses the last folder if it still exists, else the special folder if it exists, else the home
// folder.
QString forFileInput::startFolder() const
{
    const QString last = Settings::DisplayFileFolder.read(m_store);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = DataFolders::SpecialFolderPath();
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void forFileInput::showState()
{
    for (int i = 0; i < DisplayFileControl::ButtonCount; ++i)
        cmdPrompt[size_t(i)]->setEnabled(m_control->enabled(DisplayFileControl::Button(i)));
    QString shown = m_control->txtInput();
    // Windows line ends become plain newlines. The text is set only when it differs, so unchanged
    // text keeps its cursor and scroll position.
    shown.replace(u"\r\n"_s, u"\n"_s);
    if (txtInput->toPlainText() != shown)
        txtInput->setPlainText(shown);
    // A running timer is left alone so its rhythm is not reset. A new timer's interval comes from
    // the screen of the output window, where the text rolls.
    if (m_control->timerOn() && !tmrSet->isActive()) {
        tmrSet->start(frameInterval(m_output.get()));
    } else if (!m_control->timerOn()) {
        tmrSet->stop();
    }
}

void forFileInput::tmrSet_Timer()
{
    m_control->tmrSet_Timer();
    // The label follows the fader's value on every tick.
    lblSet->setText(QString::number(hscFader->value()));
}

void forFileInput::closeEvent(QCloseEvent* event)
{
    // The roll stops before the speed and position are saved. The position is stored in twips,
    // converted from the window's pixel x and y.
    tmrSet->stop();
    m_control->stopTimer();
    DisplayFileControl::saveSpeed(m_store, hscFader->value());
    m_session.close(m_store, int(Twips::fromPixels(x())), int(Twips::fromPixels(y())));
    m_output->unload();
    event->accept();
    emit closed();
}
