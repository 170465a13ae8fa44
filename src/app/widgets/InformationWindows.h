#pragma once

#include "information/Today.h"
#include "information/widgets/forCalendar.h"
#include "information/widgets/forScripture.h"

#include <QObject>
#include <QPointer>
#include <QString>

class forControl;
class modCalendar;
class modVerses;
class UserMessages;
class InformationPanel;

// The calendar editor and the scripture rotation window, opened from the console's main menu: each is
// placed at the console's top-left corner while the console is hidden, and on closing shows the
// console again and lets the information panel take in the change.
class InformationWindows : public QObject {
    Q_OBJECT
public:
    InformationWindows(forControl& console, modCalendar& calendar, modVerses& verses, UserMessages& messages,
        TodayFunction today, QString dataFolder);
    ~InformationWindows() override;

    void openCalendar();
    void openScripture();
    forCalendar* calendarWindow() const { return m_calendarWindow; }
    forScripture* scriptureWindow() const { return m_scriptureWindow; }

private:
    void showConsole();
    // Made at the first call and deleted when closed; shown at the console's top-left corner. Closing
    // shows the console and tells the information panel through `edited`.
    template <typename Window, typename Make>
    void open(QPointer<Window>& window, Make make, void (InformationPanel::*edited)());

    forControl& m_console;
    modCalendar& m_calendar;
    modVerses& m_verses;
    UserMessages& m_messages;
    TodayFunction m_today;
    QString m_dataFolder;
    QPointer<forCalendar> m_calendarWindow;
    QPointer<forScripture> m_scriptureWindow;
};
