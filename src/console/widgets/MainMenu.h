#pragma once

#include "projection/ProjectionContent.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// What the main menu's items act on. An item whose window is not given stays disabled.
struct MainMenuActions {
    std::function<bool()> automaticDisplayRunning;
    std::function<void()> stopAutomaticDisplay;
    std::function<void()> blank; // the "Blank Screen" button
    std::function<void()> hideConsole;
    std::function<Panel()> activePanel;
    std::function<bool()> shiftDown;
    std::function<void()> clearRebuildDatabase;
    std::function<void(bool)> setProjectionVisible; // the cover and projection windows
    std::function<void()> toggleKeystrokes;
    std::function<bool(const QString&)> openDocument; // false when nothing could open it
    std::function<void()> showAbout;
    std::function<void()> exit;

    // Windows that open from the menu.
    std::function<void()> projectorSettings;
    std::function<void()> interfaceSettings;
    std::function<void()> remoteSettings; // the stage view and phone remote
    std::function<void()> manageSongs;
    std::function<void()> exportAllSongs;
    std::function<void()> manageHymnals;
    std::function<void()> displayText; // sets TextWindowOpen itself
    std::function<void()> displayFile;
    std::function<void()> eventCalendar;
    std::function<void()> scriptureRotation;
    std::function<void()> serviceOrder; // beside the console, which stays
    std::function<void()> openSlides; // a PDF or pictures chosen, added to the service order and shown
    std::function<void()> restoreSnapshots;
};

// The pop-up main menu behind the console's menu button: every item with its rule (a running automatic
// display stops first; some items blank the screen or hide the console before their window opens).
class MainMenu : public QObject {
    Q_OBJECT
public:
    enum Item {
        ProjectorSettings,
        InterfaceSettings,
        RemoteSettings,
        ManageSongs,
        ManageHymnals,
        DisplayText,
        DisplayFile,
        EventCalendar,
        ScriptureRotation,
        ServiceOrder,
        OpenSlides,
        Restore,
        Disable,
        Information,
        Help,
        About,
        Exit,
        ItemCount
    };
    static inline const QString DisableCaption = QStringLiteral("Disa&ble");
    static inline const QString EnableCaption = QStringLiteral("Ena&ble");
    static inline const QString ManualFile = QStringLiteral("Versalum Manual.pdf");

    // programFolder: where the manual is, with a trailing "/".
    MainMenu(MainMenuActions actions, const QString& programFolder, QWidget* parent);

    QMenu* mnuX;
    QAction* item(Item which) const { return m_items[size_t(which)]; }

    // Enables each item whose window is present (and "&Help" while the manual exists).
    void refreshEnabled();
    // Opens the menu at 9300, 60 twips in the console's coordinates.
    void popup(QWidget* console);
    // False when the manual could not be opened.
    bool openManual();
    QString manualPath() const { return m_programFolder + ManualFile; }

    // Lets the windows that come later join: an item becomes enabled once its action is set.
    MainMenuActions& actions() { return m_actions; }

private slots:
    void mnuX_Click(int index);

private:
    void blank();
    MainMenuActions m_actions;
    QString m_programFolder;
    std::array<QAction*, ItemCount> m_items {};
};
