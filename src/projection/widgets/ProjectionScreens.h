#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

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
    // Another window that lies on the projector (Display File's output, the position test): it hides while
    // the projector is gone and is not shown meanwhile. When the projector returns, fitToProjector puts it on
    // the projector's new rectangle and says whether it is still in use; if so and it was hidden for this, it
    // is shown again.
    void followProjector(QWidget* window, std::function<bool()> fitToProjector);

    forProjection* projection() const { return m_projection.get(); }
    forCover* cover() const;

    // In single-monitor mode the console comes back to the front after a rebuild.
    std::function<void()> showConsole;
    // A notice to the operator that must not block (the projector was disconnected), and its removal when
    // the projection is back.
    std::function<void(const QString&)> notice;
    std::function<void()> clearNotice;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void projectorLost();
    void projectorReturned();
    bool screenLost() const;
    void tell(const QString& text);

    struct Follower {
        QPointer<QWidget> window;
        std::function<bool()> fit;
        bool hiddenForProjector = false;
    };

    ScreenSettings& m_settings;
    ProjectionState& m_state;
    ProjectionDispatcher& m_dispatcher;
    SettingsStore& m_store;
    UserMessages& m_messages;
    std::unique_ptr<forProjection> m_projection;
    ProjectorMonitor* m_monitor = nullptr;
    std::vector<Follower> m_followers;
    bool m_visibleByOperator = true;
    bool m_toldLost = false; // the operator knows the projector is gone
};
