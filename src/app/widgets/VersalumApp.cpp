#include "app/widgets/VersalumApp.h"

#include "app/VbConvert.h"
#include "app/modFileOps.h"
#include "app/widgets/SingleInstance.h"
#include "app/widgets/StandInWindows.h"
#include "ui/forWait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

VersalumApp::VersalumApp(const QString& programFolder, QObject* parent)
    : QObject(parent)
    , main(settings, folders, messages, launcher)
{
    folders.ProgramFolder
        = modFileOps::AddLastSlash(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder);
    main.ProgramFile = QCoreApplication::applicationFilePath();
    main.DesktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    main.setHost(this);
}

VersalumApp::~VersalumApp()
{
    delete m_projection;
    delete m_displaySettings;
    delete m_wait;
    delete m_console;
}

void VersalumApp::listenTo(SingleInstance& guard)
{
    connect(&guard, &SingleInstance::raiseRequested, this, &VersalumApp::raiseConsole);
}

modMain::Outcome VersalumApp::start()
{
    return main.Main();
}

void VersalumApp::raiseConsole()
{
    QWidget* window = m_console && m_console->isVisible() ? static_cast<QWidget*>(m_console.data())
                                                          : static_cast<QWidget*>(m_displaySettings.data());
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// Stand-in for the monitor scan of the projection module, which replaces it: monitor 1 is the primary
// screen, monitor 2 the next one.
QRect VersalumApp::monitorRect(int monitor)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (monitor == 1)
        return primary ? primary->geometry() : QRect();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            return screen->geometry();
    }
    return QRect();
}

void VersalumApp::ReadSettings()
{
    main.ReadScreenParameters();
}

void VersalumApp::clearTransientFlags() { }

void VersalumApp::openProjectorSettings()
{
    m_displaySettings = new StandInDisplaySettings(
        main, messages,
        [this] {
            if (main.MainContinue() == modMain::Outcome::Ended)
                QCoreApplication::quit();
        },
        [] { QCoreApplication::quit(); });
    m_displaySettings->show();
    m_displaySettings->raise();
    m_displaySettings->activateWindow();
}

Progress& VersalumApp::waitWindow()
{
    if (!m_wait)
        m_wait = new forWait(m_console);
    m_wait->show();
    return *m_wait;
}

// Stand-in for the scripture module's Bible load, which replaces it.
void VersalumApp::LoadBible(Progress& progress)
{
    progress.setLabel(u"Reading Bible Files ..."_s);
}

// Stand-in for the console's colouring, whose first use loads the console window.
void VersalumApp::UpdateFormColors()
{
    if (!m_console)
        m_console = new StandInConsole([this] { consoleUnload(); });
}

void VersalumApp::hideConsole()
{
    if (m_console)
        m_console->hide();
}

QRect VersalumApp::computerRect() const
{
    const ScreenRecord& s = main.ComputerScreen;
    return QRect(s.X, s.Y, s.W, s.H);
}

// Stand-in for the projection module's rebuild of the cover and projection windows, which replaces it.
void VersalumApp::RestartProjectionScreen()
{
    delete m_projection;
    const ScreenRecord& p = main.ProjectorScreen;
    QRect rect(p.X, p.Y, p.W, p.H);
    if (main.SingleMonitorMode) {
        const QRect screen = monitorRect(1);
        rect = QRect(screen.topLeft(), screen.size() / 2);
    }
    m_projection = new StandInProjection(rect);
    m_projection->show();
    if (main.SingleMonitorMode && m_console) {
        const QRect screen = monitorRect(1);
        m_console->move(
            screen.right() - m_console->frameGeometry().width(), screen.bottom() - m_console->frameGeometry().height());
        m_console->show();
        m_console->raise();
    }
}

void VersalumApp::clearQuickSelect() { }

// Stand-in for the console's ShowControlPanel, which replaces it.
void VersalumApp::ShowControlPanel(bool startup)
{
    Q_UNUSED(startup);
    if (m_wait)
        m_wait->close();
    UpdateFormColors();
    m_console->show();
    m_console->raise();
    m_console->activateWindow();
}

void VersalumApp::HideAllText() { }

QString VersalumApp::messageText()
{
    return m_console ? m_console->txtMessage->toPlainText() : QString();
}

QString VersalumApp::prayerText()
{
    return m_console ? m_console->txtPrayers->toPlainText() : QString();
}

StartupHost::WindowState VersalumApp::consoleWindowState()
{
    if (!m_console || m_console->isMinimized())
        return WindowState::Minimized;
    return m_console->isMaximized() ? WindowState::Maximized : WindowState::Normal;
}

QPoint VersalumApp::consolePosition()
{
    return m_console ? m_console->pos() : QPoint();
}

// The interface settings' flag starts false at every start; its dialog sets it.
bool VersalumApp::savePositionOnExit()
{
    return false;
}

// Stand-in for the projection font of the projector settings, which replaces it: the stored values.
ProjectionFontKeys VersalumApp::projectionFont()
{
    ProjectionFontKeys font;
    const QString& display = SettingsSection::Display;
    try {
        font.name = settings.read(display, u"Font Name"_s, font.name);
        font.size = settings.readDouble(display, u"Font Size"_s, font.size);
        font.bold = settings.readBool(display, u"Font Bold"_s, font.bold);
        font.italic = settings.readBool(display, u"Font Italic"_s, font.italic);
        font.color = settings.readInt(display, u"Font Color"_s, int(font.color));
        font.shadowColor = settings.readInt(display, u"Shadow Color"_s, int(font.shadowColor));
    } catch (const std::exception&) {
        // the values read so far stand; the rest keep their defaults
    }
    return font;
}

void VersalumApp::ClearScreen() { }

void VersalumApp::CloseAllForms()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != m_console && window->isVisible())
            window->close();
    }
}

void VersalumApp::consoleUnload()
{
    if (m_closing)
        return;
    m_closing = true;
    main.CloseProgram();
    QCoreApplication::quit();
}
