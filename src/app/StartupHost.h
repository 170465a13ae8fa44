#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

struct ProjectionFontSettings;

class Progress;

// What start-up and shutdown ask of the windows and of the modules that own the loading steps.
// The application object implements it; tests pass a fake that records the calls.
class StartupHost {
public:
    enum class WindowState { Normal, Minimized, Maximized };

    virtual ~StartupHost() = default;

    // Monitor scan: the rectangle of monitor 1 or 2 in pixels; monitor 2 has width 0 when absent.
    virtual QRect monitorRect(int monitor) = 0;
    // Reads the screen, projection and interface settings; each step reports its own errors.
    virtual void ReadSettings() = 0;
    // Clears the console's transient flags and the song manager's open flag.
    virtual void clearTransientFlags() = 0;
    // Opens the projector settings dialog without waiting; its save resumes start-up.
    virtual void openProjectorSettings() = 0;

    virtual Progress& waitWindow() = 0;
    virtual void LoadBible(Progress& progress) = 0;
    // Colours the console; its first use loads the console (songs, search, calendar, verses).
    virtual void UpdateFormColors() = 0;
    virtual void hideConsole() = 0;
    // Rebuilds the cover and projection windows on the projector rectangle.
    virtual void RestartProjectionScreen() = 0;
    virtual void clearQuickSelect() = 0;
    virtual void ShowControlPanel(bool startup) = 0;

    // Shutdown.
    virtual void HideAllText() = 0;
    virtual QString messageText() = 0;
    virtual QString prayerText() = 0;
    virtual WindowState consoleWindowState() = 0;
    // The console's top-left corner in pixels.
    virtual QPoint consolePosition() = 0;
    // The console's size in pixels (of the window as it is when neither minimised nor maximised).
    virtual QSize consoleSize() = 0;
    virtual bool savePositionOnExit() = 0;
    // The font the projection shows; shutdown stores it.
    virtual ProjectionFontSettings projectionFont() = 0;
    virtual void ClearScreen() = 0;
    virtual void CloseAllForms() = 0;
};
