#pragma once

#include "app/StartupHost.h"
#include "app/modMain.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/Shell.h"
#include "console/DispatcherProjection.h"
#include "console/InterfaceColors.h"
#include "information/InformationDisplay.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ProjectorMonitor.h"
#include "projection/ScreenSettings.h"
#include "projection/modMonitors.h"
#include "scripture/BibleTranslations.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"
#include "songs/modSongBook.h"
#include "ui/MsgBoxEx.h"

#include <QObject>
#include <QPointer>
#include <memory>

class BackupWindows;
class DisplayTextWindows;
class forWait;
class ProjectionScreens;
class ServiceWindows;
class RemoteLink;
class SingleInstance;
class SongBookLibrary;
class SongWindows;
class forControl;
class forDisplaySettings;
class QMessageBox;

// The application object: owns one instance of each module and the windows, and carries out for the
// start-up and shutdown sequence what only windows can do.
class VersalumApp : public QObject, public StartupHost {
    Q_OBJECT
public:
    // programFolder: where the default files are; "" for the executable's own folder.
    explicit VersalumApp(const QString& programFolder, QObject* parent = nullptr);
    ~VersalumApp() override;

    // Raises the console when another copy asks for it.
    void listenTo(SingleInstance& guard);
    modMain::Outcome start();

    SettingsStore settings;
    DataFolders folders;
    WidgetMessages messages;
    ProcessLauncher launcher;
    ScreenSettings screens;
    modMain main;
    ProjectionState projectionState;
    ProjectionDispatcher dispatcher;
    modBible bible;
    ScriptureNavigation scripture;
    std::unique_ptr<BibleTranslations> translations; // once the folders are laid out
    modSongBook songs;
    modCalendar calendar;
    modVerses verses;
    QtRotationTimer rotationTimer; // tmrCalendar
    DispatcherProjection informationProjection {dispatcher, projectionState};
    InformationDisplay information;
    InterfaceColors interfaceColors;
    InterfaceSettings interfaceSettings;
    std::unique_ptr<ScreenSource> screenSource; // the attached monitors, from Qt
    modMonitors monitors;
    ProjectorMonitor projectorMonitor;

    // The menu's "&Projector Settings ...": hides the console and opens the dialog without waiting.
    void GetDisplaySettings();
    // After the dialog's save: the console comes back and the projection is rebuilt when it must be.
    void EndDisplaySettings(bool interfaceChanged);

    // StartupHost
    QRect monitorRect(int monitor) override;
    void ReadSettings() override;
    void clearTransientFlags() override;
    void openProjectorSettings() override;
    Progress& waitWindow() override;
    void LoadBible(Progress& progress) override;
    void UpdateFormColors() override;
    void hideConsole() override;
    void RestartProjectionScreen() override;
    void clearQuickSelect() override;
    void ShowControlPanel(bool startup) override;
    void HideAllText() override;
    QString messageText() override;
    QString prayerText() override;
    WindowState consoleWindowState() override;
    QPoint consolePosition() override;
    QSize consoleSize() override;
    bool savePositionOnExit() override;
    ProjectionFontSettings projectionFont() override;
    void ClearScreen() override;
    void CloseAllForms() override;

private:
    void raiseConsole();
    void consoleUnload();
    QRect computerRect() const;
    std::vector<PlatformScreen> consoleFirstScreens() const;
    ProjectionScreens& projectionScreens();
    void openDisplaySettings();
    void showNotice(const QString& text);

    QPointer<forControl> m_console;
    std::unique_ptr<SongBookLibrary> m_songLibrary;
    std::unique_ptr<SongWindows> m_songWindows;
    std::unique_ptr<BackupWindows> m_backup; // snapshots before big changes, "Restore…"
    QPointer<ServiceWindows> m_service; // owned by the console
    QPointer<DisplayTextWindows> m_displayText; // owned by the console
    std::unique_ptr<RemoteLink> m_remote;
    std::unique_ptr<ProjectionScreens> m_projection;
    QPointer<forDisplaySettings> m_displaySettings;
    QPointer<QMessageBox> m_notice;
    QPointer<forWait> m_wait;
    bool m_closing = false;
};
