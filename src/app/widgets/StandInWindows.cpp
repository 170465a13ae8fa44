/*
 * Provides two plain widgets that take the places of the console and the projector settings
 * dialog. StandInConsole is a titled window with text boxes for the message and the prayer
 * requests, and closing it runs the unload callback. StandInDisplaySettings shows spin boxes for
 * the computer and projector screen rectangles held by modMain. On save it checks them, writes
 * them back and stores them; on the first run a save calls the saved callback and a cancel may
 * call quit. Its m_closing flag tells its own closes apart from the title bar's, which are turned
 * into a cancel.
 */
#include "app/widgets/StandInWindows.h"

#include "base/ErrorReport.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

StandInConsole::StandInConsole(std::function<void()> unload)
    : m_unload(std::move(unload))
{
    setObjectName(u"forControl"_s);
    setWindowTitle(u"Versalum"_s);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(u"Versalum"_s, this);
    QFont font = heading->font();
    font.setPointSize(20);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(u"Message"_s, this));
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(u"txtMessage"_s);
    layout->addWidget(txtMessage);
    layout->addWidget(new QLabel(u"Prayer Requests"_s, this));
    txtPrayers = new QPlainTextEdit(this);
    txtPrayers->setObjectName(u"txtPrayers"_s);
    layout->addWidget(txtPrayers);
    resize(640, 480);
}

// The close is always accepted, and the unload callback runs afterwards when one was given.
void StandInConsole::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_unload)
        m_unload();
}

namespace {
// Qt's default range of 0 to 99 could not hold a screen size. The 16-bit signed range also allows
// negative positions.
QSpinBox* sizeBox(const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(-32768, 32767);
    return box;
}

// Fills boxes in the order X, Y, Width, Height, so the caller's indices 0 to 3 are X, Y, W, H. The
// prefix Projector gives the boxes txtProjectorX, txtProjectorY, txtProjectorW and txtProjectorH
// inside the frame fraProjector.
QGroupBox* screenGroup(const QString& title, const QString& prefix, QSpinBox* (&boxes)[4], const ScreenRect& screen,
    bool marked, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(u"fra"_s + prefix);
    // While the first run waits for these sizes, red frames show what must be set.
    if (marked)
        group->setStyleSheet(u"QGroupBox { border: 2px solid red; margin-top: 1.2em; padding-top: 4px; }"
                             u"QGroupBox::title { subcontrol-origin: margin; left: 8px; }"_s);
    auto* form = new QFormLayout(group);
    const QString labels[4] = {u"X"_s, u"Y"_s, u"Width"_s, u"Height"_s};
    const QString keys[4] = {u"X"_s, u"Y"_s, u"W"_s, u"H"_s};
    const int values[4] = {screen.X, screen.Y, screen.W, screen.H};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = sizeBox(u"txt"_s + prefix + keys[i], group);
        boxes[i]->setValue(values[i]);
        form->addRow(labels[i], boxes[i]);
    }
    return group;
}
} // namespace

StandInDisplaySettings::StandInDisplaySettings(
    modMain& main, UserMessages& messages, std::function<void()> saved, std::function<void()> quit)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_main(main)
    , m_messages(messages)
    , m_saved(std::move(saved))
    , m_quit(std::move(quit))
{
    setObjectName(u"forDisplaySettings"_s);
    setWindowTitle(u"Projector Settings"_s);
    // The dialog is deleted once it has closed, so each opening builds a new one with fresh values
    // from modMain.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    fraComputer
        = screenGroup(u"Computer Screen"_s, u"Computer"_s, txtComputer, main.ComputerScreen, main.FirstRunSetup, this);
    fraProjector = screenGroup(
        u"Projector Screen"_s, u"Projector"_s, txtProjector, main.ProjectorScreen, main.FirstRunSetup, this);
    // The computer screen's place is where the console sits; the save keeps it at 0.
    txtComputer[0]->setEnabled(false);
    txtComputer[1]->setEnabled(false);
    groups->addWidget(fraComputer);
    groups->addWidget(fraProjector);
    layout->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    cmdSave = new QPushButton(u"Save And Close"_s, this);
    cmdSave->setObjectName(u"cmdSave"_s);
    cmdCancel = new QPushButton(u"Cancel And Close"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, &StandInDisplaySettings::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &StandInDisplaySettings::cmdCancel_Click);
}

void StandInDisplaySettings::cmdSave_Click()
{
    const ScreenRect computer {0, 0, txtComputer[2]->value(), txtComputer[3]->value()};
    const ScreenRect projector {
        txtProjector[0]->value(), txtProjector[1]->value(), txtProjector[2]->value(), txtProjector[3]->value()};
    // Every width and height must be above 0. A projector height of 0, for example, leaves the
    // dialog open with a message and stores nothing. Positions may take any value, negative ones
    // included.
    if (computer.W <= 0 || computer.H <= 0 || projector.W <= 0 || projector.H <= 0) {
        m_messages.inform(u"Please enter a width and a height above 0 for both screens."_s);
        return;
    }
    m_main.ComputerScreen = computer;
    m_main.ProjectorScreen = projector;
    m_main.SaveScreenParameters();
    // resume is read before FirstRunSetup is cleared. It depends on FirstRun, which this save
    // leaves unchanged.
    const bool resume = m_main.FirstRun;
    m_main.FirstRunSetup = false;
    // This is set before close(), so closeEvent accepts the close instead of treating it as a
    // cancel.
    m_closing = true;
    // Under WA_DeleteOnClose, close() only schedules the deletion, so m_saved is still valid
    // below.
    close();
    if (resume && m_saved)
        m_saved();
}

void StandInDisplaySettings::cmdCancel_Click()
{
    // On the first run the operator is asked to confirm. A true answer from confirmFirstRunCancel
    // keeps the dialog open and changes nothing.
    if (m_main.FirstRun && m_main.confirmFirstRunCancel())
        return;
    m_closing = true;
    close();
    // quit runs only on the first run. A later cancel just closes and keeps the sizes already
    // stored.
    if (m_main.FirstRun && m_quit)
        m_quit();
}

// The title bar's close button is a cancel.
void StandInDisplaySettings::closeEvent(QCloseEvent* event)
{
    // Closes started by cmdSave_Click or cmdCancel_Click pass. Any other close is refused and sent
    // through cmdCancel_Click, which may close again with m_closing set.
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    cmdCancel_Click();
}
