/*
 * Owns the program's services and builds its windows when they are first needed, serving as
 * modMain's host for start-up and shutdown. The constructor passes the shared settings, folders,
 * screen settings, projection state and dispatcher to each service. start hands control to
 * modMain::Main, and the other public methods are reached through the host set here. The console,
 * its menu windows and the projection screens are created lazily. The projector settings dialog
 * can open before any console exists, so its callbacks check for one. Monitor 1 always means the
 * monitor the console is on.
 */
#include "app/widgets/VersalumApp.h"

#include "base/SettingKeys.h"

#include "app/SongBookLibrary.h"
#include "app/widgets/BackupWindows.h"
#include "app/widgets/DisplayTextWindows.h"
#include "app/widgets/InformationWindows.h"
#include "app/widgets/RemoteLink.h"
#include "app/widgets/ServiceWindows.h"
#include "app/widgets/SingleInstance.h"
#include "app/widgets/SongWindows.h"
#include "app/widgets/TopLevelWindows.h"
#include "base/ErrorReport.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/forControl.h"
#include "console/widgets/forInterface.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/QtScreenSource.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forDisplaySettings.h"
#include "projection/widgets/forProjection.h"
#include "scripture/widgets/ScripturePanel.h"
#include "songs/SongSelection.h"
#include "ui/forWait.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

VersalumApp::VersalumApp(const QString& programFolder, QObject* parent)
    : QObject(parent)
    , main(settings, folders, messages, launcher, screens)
    , dispatcher(screens, projectionState, settings, messages)
    , bible(folders)
    , scripture(bible)
    , songs(folders, settings, messages)
    , calendar(folders, settings, messages, [] { return QDate::currentDate(); })
    , verses(folders, settings, messages)
    , information(calendar, verses, settings, messages, rotationTimer, informationProjection)
    , screenSource(std::make_unique<QtScreenSource>())
    , monitors([this] { return consoleFirstScreens(); })
    , projectorMonitor(screens, *screenSource)
{
    // Scripture and information texts both reach the projection through the dispatcher.
    dispatcher.addSource(&scripture);
    dispatcher.addSource(&information);
    // Each timeout of the rotation timer advances the information calendar.
    rotationTimer.setTimeout([this] { information.tmrCalendarTimer(); });
    // An empty programFolder falls back to the executable's folder; either way the path ends in a
    // slash.
    folders.ProgramFolder
        = modFileOps::AddLastSlash(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder);
    main.ProgramFile = QCoreApplication::applicationFilePath();
    main.DesktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    main.setHost(this);
    // The backup windows are made here, before any settings are read, because ReadSettings calls
    // finishInterruptedRestore on them first.
    m_backup = std::make_unique<BackupWindows>(folders, messages, songs, calendar);
    main.setSnapshots(m_backup->port());
}

VersalumApp::~VersalumApp()
{
    // Objects that refer to the console are reset before it is deleted. The wait window, whose
    // parent is the console, goes before the console, and the song library the console uses goes
    // after it.
    m_remote.reset();
    m_songWindows.reset();
    delete m_displaySettings;
    m_projection.reset();
    delete m_wait;
    delete m_console;
    m_songLibrary.reset();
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
    // The visible console is brought forward; otherwise the projector settings dialog is, as on
    // the first run before there is a console. With neither, nothing happens.
    QWidget* window = m_console && m_console->isVisible() ? static_cast<QWidget*>(m_console.data())
                                                          : static_cast<QWidget*>(m_displaySettings.data());
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// The computer screen is the monitor the console is on; before the console exists, the one under the pointer,
// where the program's first window opens. Qt's primary screen is no guide: without a monitor flagged
// primary it is simply the first one listed, which may be the projector.
std::vector<PlatformScreen> VersalumApp::consoleFirstScreens() const
{
    // The point is the centre of the console's frame, or the pointer's position when the console
    // is absent or hidden.
    const QPoint console = m_console && m_console->isVisible() ? m_console->frameGeometry().center() : QCursor::pos();
    return MonitorChoice::ConsoleFirst(screenSource->screens(), console);
}

// Monitor 1 is the console's, monitor 2 the next one listed.
QRect VersalumApp::monitorRect(int monitor)
{
    const std::vector<PlatformScreen> list = consoleFirstScreens();
    // An out-of-range number gives an empty QRect, for example monitor 2 when only one screen is
    // listed.
    if (monitor < 1 || monitor > int(list.size()))
        return QRect();
    return list[std::size_t(monitor - 1)].geometry;
}

void VersalumApp::ReadSettings()
{
    // Before anything reads a data file (the song library's prefetch among them).
    m_backup->finishInterruptedRestore();
    // Passes monitor 1's size, which is an empty size when no screen is listed.
    screens.ReadScreenParameters(settings, folders, messages, monitorRect(1).size());
    // Colour and font errors are caught separately, so one failure does not stop the other or the
    // rest of the settings.
    try {
        screens.ReadScreenColors(settings);
    } catch (const std::exception& error) {
        messages.report(u"ReadScreenColors"_s, u"forDisplaySettings"_s, error);
    }
    try {
        screens.ReadScreenFonts(settings);
    } catch (const std::exception& error) {
        messages.report(u"ReadScreenFonts"_s, u"forDisplaySettings"_s, error);
    }
    information.readSettings();
    interfaceColors = ReadInterfaceColors(settings, messages);
    interfaceSettings = ReadInterfaceSettings(settings, folders, messages);
}

void VersalumApp::clearTransientFlags() { }

// The first run's road waits in the dialog; its save goes on with start-up.
void VersalumApp::openProjectorSettings()
{
    openDisplaySettings();
}

void VersalumApp::GetDisplaySettings()
{
    // A second request only brings the open dialog forward. Otherwise the console is hidden while
    // the dialog is open.
    if (m_displaySettings) {
        m_displaySettings->raise();
        m_displaySettings->activateWindow();
        return;
    }
    hideConsole();
    openDisplaySettings();
}

void VersalumApp::openDisplaySettings()
{
    // Every callback that uses the console checks it first, because on the first run the dialog
    // exists before the console does.
    DisplaySettingsContext context {screens, projectionState, settings, folders, messages, dispatcher,
        projectionScreens(), monitors, &projectorMonitor};
    context.activePanel = [this] { return m_console ? m_console->activePanel() : Panel::Song; };
    context.setActivePanel = [this](Panel panel) {
        if (m_console)
            m_console->overrideActivePanel(panel);
    };
    context.textWindowOpen = [this] { return m_console && m_console->textWindowOpen(); };
    context.setTextWindowOpen = [this](bool open) {
        if (m_console)
            m_console->setTextWindowOpen(open);
    };
    context.primaryScreen = [this] { return monitorRect(1).size(); };
    // The first run has no console yet: the dialog opens on the monitor that will be the console's.
    context.consoleGeometry = [this] { return m_console ? m_console->frameGeometry() : monitorRect(1); };
    // A first-run save continues start-up through MainContinue, and the application quits if that
    // ends the program.
    context.firstRunSaved = [this] {
        main.FirstRunSetup = false;
        if (main.MainContinue() == modMain::Outcome::Ended)
            QCoreApplication::quit();
    };
    context.saved = [this](bool interfaceChanged) { EndDisplaySettings(interfaceChanged); };
    // A cancel shows the console again and blanks the projection through the console's commands.
    context.cancelled = [this] {
        if (!m_console)
            return;
        m_console->show();
        m_console->commands().blank();
    };
    context.firstRunCancelStays = [this] { return main.confirmFirstRunCancel(); };
    context.quit = [] { QCoreApplication::quit(); };
    context.FirstRun = main.FirstRun;
    context.FirstRunSetup = main.FirstRunSetup;
    m_displaySettings = new forDisplaySettings(std::move(context));
    // Form_Load fills the dialog before it is shown and brought forward.
    m_displaySettings->Form_Load();
    m_displaySettings->show();
    m_displaySettings->raise();
    m_displaySettings->activateWindow();
}

void VersalumApp::EndDisplaySettings(bool interfaceChanged)
{
    main.FirstRunSetup = false;
    if (m_console)
        m_console->show();
    // Projection is restarted only outside the first run: a pending restart fades everything to
    // black, unloads the projection windows and shows the initial screen again. The pending flag
    // is cleared in every case.
    if (!main.FirstRun) {
        if (projectionState.ProjectionRestartPending) {
            projectionState.BlackShowing = false;
            dispatcher.FadeAllToBlack();
            projectionScreens().unload();
            main.ShowInitialScreen();
        }
        if (interfaceChanged && m_console)
            m_console->UpdateFormColors();
    }
    projectionState.ProjectionRestartPending = false;
}

// Tells the operator without stopping the service: the console keeps working under the notice.
void VersalumApp::showNotice(const QString& text)
{
    // One notice box is reused: a new text replaces the old one in a box that is already open.
    if (!m_notice) {
        m_notice = new QMessageBox(QMessageBox::Information, u"Versalum"_s, text, QMessageBox::Ok, m_console);
        m_notice->setObjectName(u"projectorNotice"_s);
        m_notice->setAttribute(Qt::WA_DeleteOnClose);
        m_notice->setWindowModality(Qt::NonModal);
    }
    m_notice->setText(text);
    m_notice->show();
    m_notice->raise();
    // Told during start-up, before the console is shown: raised again once it is, so it is not under it.
    QTimer::singleShot(0, m_notice, [notice = m_notice] {
        if (notice)
            notice->raise();
    });
}

Progress& VersalumApp::waitWindow()
{
    // The wait window is made with the console as parent, which is null before the console exists,
    // and it is shown on every call.
    if (!m_wait)
        m_wait = new forWait(m_console);
    m_wait->show();
    return *m_wait;
}

void VersalumApp::LoadBible(Progress& progress)
{
    // The song library checks its files on a helper thread meanwhile; the console reads it next.
    songs.PrefetchLibrary();
    // The console fills its book list from it when it loads.
    bible.LoadBible(progress);
    // Only the translations' headers are read now; a text is read when it is first chosen.
    translations = std::make_unique<BibleTranslations>(
        bible, folders.BibleFolder + u"Translations"_s, folders.ProgramFolder + u"translations"_s);
    translations->scan();
    scripture.setTranslations(translations.get());
    // A remembered translation since removed falls back to the King James text.
    scripture.setTranslation(Settings::BibleTranslation.read(settings));
    scripture.setSecondTranslation(Settings::SecondTranslation.read(settings));
    // Whenever either translation changes, both are written back. An empty main translation is
    // stored as the King James abbreviation.
    connect(&scripture, &ScriptureNavigation::translationChanged, this, [this] {
        Settings::BibleTranslation.write(
            settings, scripture.translation().isEmpty() ? BibleTranslations::KjvAbbreviation : scripture.translation());
        Settings::SecondTranslation.write(settings, scripture.secondTranslation());
    });
}

// The console's colouring; its first use loads the console window.
void VersalumApp::UpdateFormColors()
{
    // Everything in this block runs once, when the console is first needed; later calls only
    // recolour it.
    if (!m_console) {
        ConsoleServices services {settings, folders, messages, interfaceColors, interfaceSettings};
        services.bible = &bible;
        services.navigation = &scripture;
        services.information = &information;
        services.topLevelWindows = topLevelWindows;
        services.setProjectionVisible = [this](bool visible) { projectionScreens().setProjectionVisible(visible); };
        m_console = new forControl(std::move(services));
        m_console->attachProjection(dispatcher, projectionState);
        // waitWindow shows the wait window here, and ShowControlPanel closes it later.
        m_songLibrary = std::make_unique<SongBookLibrary>(songs, messages, waitWindow());
        m_console->setSongLibrary(m_songLibrary.get());
        // Single-monitor practice is no service: nothing goes into the usage logs.
        m_console->songSelection().setPracticeMode([this] { return screens.SingleMonitorMode; });
        // The calendar editor and the rotation window join the main menu; the console owns them.
        new InformationWindows(
            *m_console, calendar, verses, messages, [] { return QDate::currentDate(); }, folders.ProgramDataFolder);
        // Display Text and Display File join the menu; the console owns them.
        m_displayText = new DisplayTextWindows(*m_console,
            DisplayTextWindows::Services {settings, screens, messages, dispatcher, projectionState,
                [this]() -> ProjectionScreens& { return projectionScreens(); }});
        m_songWindows = std::make_unique<SongWindows>(SongWindows::Services {songs, folders, settings, screens,
            interfaceSettings, messages, [this]() -> Progress& { return waitWindow(); }});
        m_songWindows->attach(m_console, m_console->mainMenu()->actions());
        m_backup->attach(m_console, m_console->mainMenu()->actions(), m_songWindows.get(), verses);
        connect(m_console, &forControl::closing, this, &VersalumApp::consoleUnload);
        m_console->mainMenu()->actions().interfaceSettings = [this] {
            InterfaceDialogServices s {settings, folders, messages, interfaceColors, interfaceSettings};
            s.crossRefsAvailable = bible.CrossRefsAvailable;
            s.snapshots = m_backup->port();
            s.makeLink = [this] {
                // A missing desktop folder raises a VersalumError with PathNotFound before any
                // link is attempted.
                if (!QFileInfo(main.DesktopFolder).isDir())
                    throw VersalumError(ErrorNumber::PathNotFound, u"there is no desktop folder."_s);
                modFileOps::MakeLink(main.DesktopFolder, main.ProgramFile);
            };
            GetInterfaceSettings(*m_console, std::move(s));
        };
        m_console->mainMenu()->actions().projectorSettings = [this] { GetDisplaySettings(); };
        m_remote = std::make_unique<RemoteLink>(settings, dispatcher);
        m_remote->attach(*m_console, bible, scripture, information);
        m_console->mainMenu()->actions().remoteSettings = [this] { m_remote->openSettings(); };
        m_console->setStartupDelay(screens.StartupDelayMinutes);
        // The first argument is the program itself, and the rest are joined with spaces: the
        // arguments prog a b give "a b".
        QStringList words = QCoreApplication::arguments();
        if (!words.isEmpty())
            words.removeFirst();
        m_console->Form_Load(words.join(u' '), main.SingleMonitorMode);
        // After the load: the service order looks its songs up in the library just read.
        m_console->commands().setTextDisplay([this](const QString& title, const QString& body) {
            if (m_displayText)
                m_displayText->showText(title, body);
        });
        // Projection is reached through a callback because the projection screens may not exist
        // yet, and the callback gives null until they do.
        m_service = new ServiceWindows({*m_console, bible, settings, messages, folders.ProgramDataFolder, screens,
            projectionState, dispatcher, [this] { return m_projection ? m_projection->projection() : nullptr; }});
        // Song renames reach the service order after the manager has returned and the library has
        // been read again.
        connect(m_songWindows.get(), &SongWindows::songRenamed, m_service, &ServiceWindows::songRenamed);
        // The remote link asks whether a service is active and for its next part; with no service
        // window it gets false and an empty part.
        m_remote->attachService({[this] { return m_service && m_service->active(); },
            [this] { return m_service ? m_service->nextPart() : std::nullopt; }});
    }
    m_console->UpdateFormColors();
}

void VersalumApp::hideConsole()
{
    if (m_console)
        m_console->hide();
}

QRect VersalumApp::computerRect() const
{
    const ScreenRect& s = screens.ComputerScreen;
    return QRect(s.X, s.Y, s.W, s.H);
}

ProjectionScreens& VersalumApp::projectionScreens()
{
    // Built on first use and then kept. The callbacks let it show or close notices and bring the
    // console forward.
    if (!m_projection) {
        m_projection = std::make_unique<ProjectionScreens>(screens, projectionState, dispatcher, settings, messages);
        m_projection->setMonitor(&projectorMonitor);
        m_projection->notice = [this](const QString& text) { showNotice(text); };
        m_projection->clearNotice = [this] {
            if (m_notice)
                m_notice->close();
        };
        m_projection->showConsole = [this] {
            if (!m_console)
                return;
            const QRect screen = monitorRect(1);
            // Places the console in the bottom-right corner of monitor 1. A monitor at 0,0 sized
            // 1920x1080 with an 800x600 frame puts it at 1119,479, because right() and bottom()
            // are one less than x plus width and y plus height.
            m_console->move(screen.right() - m_console->frameGeometry().width(),
                screen.bottom() - m_console->frameGeometry().height());
            m_console->show();
            m_console->raise();
        };
    }
    return *m_projection;
}

void VersalumApp::RestartProjectionScreen()
{
    projectionScreens().RestartProjectionScreen();
    // The service windows, if they exist, are told after the projection screen has been rebuilt.
    if (m_service)
        m_service->projectionRebuilt();
}

void VersalumApp::clearQuickSelect()
{
    if (m_console)
        m_console->scripturePanel()->clearQuickSelect();
}

void VersalumApp::ShowControlPanel(bool startup)
{
    // The start-up wait window is closed first. UpdateFormColors then builds the console if it is
    // not built yet, so m_console is set below.
    if (m_wait)
        m_wait->close();
    UpdateFormColors();
    m_console->ShowControlPanel(startup);
}

void VersalumApp::HideAllText()
{
    dispatcher.HideAllText();
}

QString VersalumApp::messageText()
{
    // Before the console exists, the texts come from the information service.
    return m_console ? m_console->messageText() : information.txtMessage;
}

QString VersalumApp::prayerText()
{
    return m_console ? m_console->prayerText() : information.txtPrayers;
}

StartupHost::WindowState VersalumApp::consoleWindowState()
{
    // A missing console counts as minimized.
    if (!m_console || m_console->isMinimized())
        return WindowState::Minimized;
    return m_console->isMaximized() ? WindowState::Maximized : WindowState::Normal;
}

QPoint VersalumApp::consolePosition()
{
    return m_console ? m_console->pos() : QPoint();
}

QSize VersalumApp::consoleSize()
{
    return m_console ? m_console->size() : QSize();
}

// The interface settings' flag starts false at every start; its dialog sets it.
bool VersalumApp::savePositionOnExit()
{
    return interfaceSettings.SavePositionOnExit;
}

ProjectionFontSettings VersalumApp::projectionFont()
{
    return screens.ProjectionFont;
}

void VersalumApp::ClearScreen()
{
    // Nothing is cleared when the projection or its cover has not been made.
    if (m_projection && m_projection->cover())
        m_projection->cover()->ClearScreen();
}

void VersalumApp::CloseAllForms()
{
    // Every visible top-level widget except the console is closed.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != m_console && window->isVisible())
            window->close();
    }
}

void VersalumApp::consoleUnload()
{
    // The flag lets a second close request during shutdown do nothing, so CloseProgram runs only
    // once.
    if (m_closing)
        return;
    m_closing = true;
    main.CloseProgram();
    QCoreApplication::quit();
}
