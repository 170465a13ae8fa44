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
    console.mainMenu()->refreshEnabled();
}

InformationWindows::~InformationWindows()
{
    delete m_calendarWindow;
    delete m_scriptureWindow;
}

void InformationWindows::showConsole()
{
    m_console.show();
    m_console.raise();
    m_console.activateWindow();
}

void InformationWindows::openCalendar()
{
    if (!m_calendarWindow) {
        m_calendarWindow = new forCalendar(m_calendar, m_messages, m_today);
        m_calendarWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_calendarWindow, &forCalendar::closed, this, [this] {
            showConsole();
            m_console.informationPanel()->calendarEdited();
        });
    }
    present(m_calendarWindow);
}

void InformationWindows::openScripture()
{
    if (!m_scriptureWindow) {
        m_scriptureWindow = new forScripture(m_verses, m_messages, m_dataFolder);
        m_scriptureWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_scriptureWindow, &forScripture::closed, this, [this] {
            showConsole();
            m_console.informationPanel()->versesEdited();
        });
    }
    present(m_scriptureWindow);
}

void InformationWindows::present(QWidget* window)
{
    window->move(m_console.pos());
    window->show();
    window->raise();
    window->activateWindow();
}
