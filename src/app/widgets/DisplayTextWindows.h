#pragma once

#include "console/DispatcherProjection.h"
#include "projection/DisplayText.h"
#include "projection/widgets/forFileInput.h"
#include "projection/widgets/forTextInput.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class ProjectionScreens;
class ScreenSettings;
class SettingsStore;
class UserMessages;
class forControl;

// Display Text and Display File as the console's menu opens them: each window at the console's corner
// while the console is hidden, TextWindowOpen on the console, the projection's background picture hidden
// and put back, and the console shown again on closing.
class DisplayTextWindows : public QObject {
    Q_OBJECT
public:
    struct Services {
        SettingsStore& settings;
        ScreenSettings& screens;
        UserMessages& messages;
        ProjectionDispatcher& dispatcher;
        ProjectionState& state;
        std::function<ProjectionScreens&()> projection;
    };
    DisplayTextWindows(forControl& console, Services services);
    ~DisplayTextWindows() override;

    void openDisplayText();
    void openDisplayFile();
    // Shows a title and a body as "Show Text" does, without opening the window: the service order's texts.
    // The window, when opened later, holds them.
    void showText(const QString& title, const QString& body);
    forTextInput* textWindow() const { return m_text; }
    forFileInput* fileWindow() const { return m_file; }

private:
    // "Blank Screen" of Display Text empties the labels; the projection shows it at once.
    class Projection : public DispatcherProjection {
    public:
        Projection(DisplayTextWindows& owner)
            : DispatcherProjection(owner.m_s.dispatcher, owner.m_s.state)
            , m_owner(owner)
        {
        }
        void HideAllText() override;

    private:
        DisplayTextWindows& m_owner;
    };

    TextToolHost host();
    forTextInput& ensureTextWindow();
    void place(QWidget* window);

    forControl& m_console;
    Services m_s;
    Projection m_projection {*this};
    QPointer<forTextInput> m_text;
    QPointer<forFileInput> m_file;
};
