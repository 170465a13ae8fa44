#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class forCover;
class forProjection;
class ProjectionDispatcher;
class ProjectorMonitor;
class ScreenSettings;
class SettingsStore;
class UserMessages;
struct ProjectionState;

// Owns the projection window and its cover, rebuilds them when the screen settings change, and keeps
// them off every other monitor while the projector's own is disconnected.
class ProjectionScreens : public QObject {
    Q_OBJECT
public:
    ProjectionScreens(ScreenSettings& settings, ProjectionState& state, ProjectionDispatcher& dispatcher,
        SettingsStore& store, UserMessages& messages);
    ~ProjectionScreens() override;

    // Unloads and rebuilds both windows with the current settings and shows them. In single-monitor mode
    // the console comes back in front unless a dialog over it does the rebuild.
    void RestartProjectionScreen(bool bringConsoleBack = true);
    // Unloads both windows (shutdown, or before a rebuild).
    void unload();

    // Follows the projector's monitor: places the windows on it at every rebuild, hides them while it is
    // gone and puts them back when it returns.
    void setMonitor(ProjectorMonitor* monitor);
    // Shows or hides both windows for the operator ("Disa&ble", the settings dialog); a disconnected
    // projector keeps them hidden.
    void setProjectionVisible(bool visible);
    // Moves both windows to the projector rectangle of the settings.
    void moveToProjector();

    forProjection* projection() const { return m_projection.get(); }
    forCover* cover() const;

    // In single-monitor mode the console comes back to the front after a rebuild.
    std::function<void()> showConsole;
    // A notice to the operator that must not block (the projector was disconnected).
    std::function<void(const QString&)> notice;

private:
    void projectorLost();
    void projectorReturned();
    bool screenLost() const;

    ScreenSettings& m_settings;
    ProjectionState& m_state;
    ProjectionDispatcher& m_dispatcher;
    SettingsStore& m_store;
    UserMessages& m_messages;
    std::unique_ptr<forProjection> m_projection;
    ProjectorMonitor* m_monitor = nullptr;
    bool m_visibleByOperator = true;
};
