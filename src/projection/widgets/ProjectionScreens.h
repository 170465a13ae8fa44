#pragma once

#include <functional>
#include <memory>

class forCover;
class forProjection;
class ProjectionDispatcher;
class ScreenSettings;
class SettingsStore;
class UserMessages;
struct ProjectionState;

// Owns the projection window and its cover, and rebuilds them when the screen settings change.
class ProjectionScreens {
public:
    ProjectionScreens(ScreenSettings& settings, ProjectionState& state, ProjectionDispatcher& dispatcher,
        SettingsStore& store, UserMessages& messages);
    ~ProjectionScreens();

    // Unloads and rebuilds both windows with the current settings and shows them.
    void RestartProjectionScreen();
    // Unloads both windows (shutdown, or before a rebuild).
    void unload();

    forProjection* projection() const { return m_projection.get(); }
    forCover* cover() const;

    // In single-monitor mode the console comes back to the front after a rebuild.
    std::function<void()> showConsole;

private:
    ScreenSettings& m_settings;
    ProjectionState& m_state;
    ProjectionDispatcher& m_dispatcher;
    SettingsStore& m_store;
    UserMessages& m_messages;
    std::unique_ptr<forProjection> m_projection;
};
