#pragma once

#include "information/Today.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class CalendarPeriodicPage;
class modCalendar;
class UserMessages;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

// "Calendar Events": the editor of the dated announcements the information panel shows. The main page
// lists, adds, changes and removes events, keeps the predefined texts and imports event files; the
// periodic page makes series from a predefined text. Closing refuses while an edit or removal is open.
class forCalendar : public QWidget {
    Q_OBJECT
public:
    forCalendar(modCalendar& calendar, UserMessages& messages, TodayFunction today, QWidget* parent = nullptr);

    // The "&File" menu's items, in menu order.
    enum Item {
        NewEvent,
        ChangeEvent,
        RemoveEvents,
        EditPredefined,
        SaveEvent,
        DiscardChanges,
        ImportEvents,
        PeriodicEvents,
        Close,
        ItemCount
    };
    static inline const QString DontSaveCaption = QStringLiteral("&Don't Save");
    static inline const QString DontDeleteCaption = QStringLiteral("&Don't Delete");

    QAction* item(Item which) const { return mnuFileItems[size_t(which)]; }

    // The open-file dialog of "&Import Events"; an empty answer ends the import. Tests replace it.
    std::function<QString()> chooseImportFile;

    QMenuBar* menuBar;
    QMenu* mnuFile;
    std::array<QAction*, ItemCount> mnuFileItems {};
    QWidget* fraMain;
    QListWidget* lstEvent;
    QListWidget* lstDelete;
    QPlainTextEdit* txtRecurring;
    QDateEdit* dtPick;
    QComboBox* lstRegular;
    QPlainTextEdit* txtEvent;
    QLabel* lblEvent;
    QCheckBox* chkShow;
    CalendarPeriodicPage* fraPeriodic;

signals:
    // The editor closed: the console shows again and the information panel re-reads the events.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void mnuFile_Click(int index);
    void lstEvent_Click();
    void lstDelete_ItemCheck();
    void lstRegular_Click();
    void txtEvent_Change();

private:
    enum class Mode { None, New, Change, Predefined };
    void buildMainPage();
    void LoadList();
    void FillRecurring();
    void setListState();
    void setEditState();
    void beginEdit(Mode mode);
    void saveEvent();
    void discardChanges();
    void removeEvents();
    void importEvents();
    // Keeps the window answering while an iCalendar file is read: after a moment a progress window
    // with "Cancel" shows until the reading is done.
    void waitForReading(const std::function<bool()>& done, const std::function<void()>& cancel);
    void showPeriodicPage();
    int selectedEvent() const;

    modCalendar& m_calendar;
    UserMessages& m_messages;
    TodayFunction m_today;
    QStringList m_recurring;
    Mode m_mode = Mode::None;
};
