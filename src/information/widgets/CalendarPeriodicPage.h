#pragma once

#include "information/Today.h"

#include <QStringList>
#include <QWidget>
#include <array>

class modCalendar;
class UserMessages;
class QComboBox;
class QDateEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The calendar editor's periodic page: one predefined text on the n-th weekday of every month, or every
// one to four weeks, between two dates; the lines are shown first and written by "&Save".
class CalendarPeriodicPage : public QWidget {
    Q_OBJECT
public:
    CalendarPeriodicPage(modCalendar& calendar, UserMessages& messages, TodayFunction today, QWidget* parent);

    // Shown afresh: first entries chosen, no lines, every picker on today.
    void start(const QStringList& predefinedTexts);

    QComboBox* lstPerRegular;
    std::array<QRadioButton*, 2> optPeriod {};
    QComboBox* lstNum;
    QComboBox* lstDay;
    QComboBox* lstWeek;
    std::array<QDateEdit*, 2> dtPickDay {};
    std::array<QDateEdit*, 2> dtPickWeek {};
    QPlainTextEdit* txtResults;
    QListWidget* lstCurrent;
    QPushButton* cmdPeriodCreate;
    QPushButton* cmdPeriodReset;
    QPushButton* cmdPeriodSave;
    QPushButton* cmdPeriodDone;

signals:
    // The generated lines were written to the store.
    void saved();
    void done();

private slots:
    void optPeriod_Click();
    void cmdPeriodCreate_Click();
    void cmdPeriodReset_Click();
    void cmdPeriodSave_Click();

private:
    void pairChanged(std::array<QDateEdit*, 2>& pair, bool startChanged);

    modCalendar& m_calendar;
    UserMessages& m_messages;
    TodayFunction m_today;
    QStringList m_lines;
};
