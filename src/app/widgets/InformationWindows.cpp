/*
 * Hooks the calendar editor and the scripture rotation window to the console's menu, and opens
 * both through one template. Each window is created on first use, deleted on closing, and moved to
 * the console's position whenever it opens. Its closed signal shows the console again and calls
 * the matching information panel method, calendarEdited or versesEdited, so the panel takes in the
 * edit.
 */
#include "app/widgets/InformationWindows.h"

#include "console/widgets/MainMenu.h"
#include "console/widgets/forControl.h"
#include "information/widgets/InformationPanel.h"
#include "information/widgets/forCalendar.h"
#include "information/widgets/forScripture.h"

InformationWindows::InformationWindows(forControl& console, modCalendar& calendar, modVerses& verses,
    UserMessages& messages, TodayFunction today, QString dataFolder)
    : QObject(&console)
    , m_console(console)
    , m_calendar(calendar)
    , m_verses(verses)
    , m_messages(messages)
    , m_today(std::move(today))
    , m_dataFolder(std::move(dataFolder))
{
    MainMenuActions& actions = console.mainMenu()->actions();
    actions.eventCalendar = [this] { openCalendar(); };
    actions.scriptureRotation = [this] { openScripture(); };
    // The menu's enabled state is refreshed after both callbacks are set.
    console.mainMenu()->refreshEnabled();
}

InformationWindows::~InformationWindows()
{
    // Only windows still open are deleted; closed ones have already nulled their guarded pointers.
    delete m_calendarWindow;
    delete m_scriptureWindow;
}

void InformationWindows::showConsole()
{
    m_console.show();
    m_console.raise();
    m_console.activateWindow();
}

template <typename Window, typename Make>
void InformationWindows::open(QPointer<Window>& window, Make make, void (InformationPanel::*edited)())
{
    // The closed connection is made together with the window, so each window lifetime gets exactly
    // one.
    if (!window) {
        window = make();
        window->setAttribute(Qt::WA_DeleteOnClose);
        connect(window, &Window::closed, this, [this, edited] {
            showConsole();
            (m_console.informationPanel()->*edited)();
        });
    }
    // The window is moved on every open, including when it already exists, so it always appears
    // where the console is now.
    window->move(m_console.pos());
    window->show();
    window->raise();
    window->activateWindow();
}

void InformationWindows::openCalendar()
{
    open(
        m_calendarWindow, [this] { return new forCalendar(m_calendar, m_messages, m_today); },
        &InformationPanel::calendarEdited);
}

void InformationWindows::openScripture()
{
    open(
        m_scriptureWindow, [this] { return new forScripture(m_verses, m_messages, m_dataFolder); },
        &InformationPanel::versesEdited);
}
