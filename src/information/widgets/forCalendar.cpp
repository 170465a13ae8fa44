/*
 * Edits the calendar events held by modCalendar in a dialog window. A File menu sits above two
 * pages of one size. On the main page, an event list, a removal checklist and the
 * predefined-events text share one place above the date, predefined choice, event text and check
 * box; the periodic page is shown in place of the main page. m_mode records which edit is open,
 * setListState and setEditState switch the menu items between browsing and editing, and each
 * change written to the store is followed by LoadList, which rereads the store and rebuilds every
 * list. The window will not close while "Discard" is enabled.
 */
#include "information/widgets/forCalendar.h"

#include "base/ErrorReport.h"
#include "information/CalendarRules.h"
#include "information/modCalendar.h"
#include "information/widgets/CalendarPeriodicPage.h"
#include "ui/AnchorLayout.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// The page size in twips, converted to pixels wherever it is used; the window's classic size adds
// the menu bar's height.
constexpr int PageWidthTw = 10485;
constexpr int PageHeightTw = 5640;

struct ItemText {
    const char16_t* name;
    const char16_t* caption;
};
// The entries must follow the order of the Item enumeration, because each action's position is the
// index that mnuFile_Click switches on.
constexpr std::array<ItemText, forCalendar::ItemCount> itemTexts {{
    {u"mnuNew", u"&New Event"},
    {u"mnuChange", u"&Change Event"},
    {u"mnuRemove", u"&Remove Event(s)"},
    {u"mnuPredefined", u"&Edit Predefined Events"},
    {u"mnuSave", u"&Save Event"},
    {u"mnuDiscard", u"&Discard Changes"},
    {u"mnuImport", u"&Import Events"},
    {u"mnuPeriodic", u"Define &Periodic Events"},
    {u"mnuClose", u"C&lose"},
}};

// Appended to the help text from CalendarRules before the file dialog opens.
const QString IcsHelp = u"An iCalendar file (.ics) exported from an online calendar can be imported too: its "
                        u"events from today to the end of the event time span are added, each only once."_s;

// Only a key whose whole text is one of the two characters counts; pasted text is filtered by
// txtEvent_Change instead.
bool refusedCharacter(const QString& text)
{
    return text == u"|"_s || text == u"\\"_s;
}
} // namespace

forCalendar::forCalendar(modCalendar& calendar, UserMessages& messages, TodayFunction today, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint)
    , m_calendar(calendar)
    , m_messages(messages)
    , m_today(std::move(today))
{
    setObjectName(u"forCalendar"_s);
    setWindowTitle(u"Calendar Events"_s);
    // A replaceable member; when it is empty, importEvents treats the choice as cancelled.
    chooseImportFile = [this] {
        return QFileDialog::getOpenFileName(
            this, u"Event File To Import"_s, QString(), u"Event files (*.txt *.ics);;All files (*)"_s);
    };

    menuBar = named(new QMenuBar(this), u"menuBar"_s);
    mnuFile = named(menuBar->addMenu(u"&File"_s), u"mnuFile"_s);
    for (int i = 0; i < ItemCount; ++i) {
        QAction* action = mnuFile->addAction(QString::fromUtf16(itemTexts[size_t(i)].caption));
        action->setObjectName(QString::fromUtf16(itemTexts[size_t(i)].name));
        connect(action, &QAction::triggered, this, [this, i] { mnuFile_Click(i); });
        mnuFileItems[size_t(i)] = action;
    }
    // The pages start below the menu bar, whose height comes from its size hint.
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, Twips::toPixels(PageWidthTw), menuHeight);

    buildMainPage();
    // The periodic page must exist before LoadList and FillRecurring run, because both also fill
    // its lists.
    fraPeriodic = new CalendarPeriodicPage(calendar, messages, m_today, this);
    for (QWidget* page : {fraMain, static_cast<QWidget*>(fraPeriodic)})
        page->setGeometry(0, menuHeight, Twips::toPixels(PageWidthTw), Twips::toPixels(PageHeightTw));
    fraPeriodic->hide();
    const QSize classic(Twips::toPixels(PageWidthTw), menuHeight + Twips::toPixels(PageHeightTw));
    auto* anchors = new AnchorLayout(this, this);
    anchors->setClassicSize(classic);
    anchors->add(menuBar, AnchorLayout::Wide);
    for (QWidget* page : {fraMain, static_cast<QWidget*>(fraPeriodic)})
        anchors->add(page, AnchorLayout::Grow);
    resize(classic);
    anchors->relayout();
    // A periodic save adds events to the store, so the lists are reread.
    connect(fraPeriodic, &CalendarPeriodicPage::saved, this, [this] { LoadList(); });
    // Undoes what showPeriodicPage did: the main page comes back and the menu is enabled again.
    connect(fraPeriodic, &CalendarPeriodicPage::done, this, [this] {
        fraPeriodic->hide();
        fraMain->show();
        mnuFile->setEnabled(true);
    });

    lblEvent->setText(
        u"Each event is limited to "_s + QString::number(CalendarRules::MaxEventLength) + u" characters."_s);
    // setListState runs after LoadList so that the change and remove items follow the freshly
    // loaded count; FillRecurring then settles the predefined item.
    LoadList();
    setListState();
    FillRecurring();
    lstEvent->setFocus();
}

void forCalendar::buildMainPage()
{
    fraMain = named(new QWidget(this), u"fraMain"_s);
    lstEvent = named(new QListWidget(fraMain), u"lstEvent"_s);
    lstDelete = named(new QListWidget(fraMain), u"lstDelete"_s);
    // Sorting uses DeleteEntry's comparison of its sort keys, not the shown text.
    lstDelete->setSortingEnabled(true);
    txtRecurring = named(new QPlainTextEdit(fraMain), u"txtRecurring"_s);
    for (QWidget* w : std::initializer_list<QWidget*> {lstEvent, lstDelete, txtRecurring})
        placeTw(w, 120, 120, 10245, 3000);
    lstDelete->hide();
    txtRecurring->hide();

    auto* lblDate = new QLabel(u"Date:"_s, fraMain);
    placeTw(lblDate, 120, 3300, 600, 300);
    dtPick = named(new QDateEdit(fraMain), u"dtPick"_s);
    dtPick->setCalendarPopup(true);
    dtPick->setDisplayFormat(u"MM/dd/yyyy"_s);
    dtPick->setDate(m_today());
    placeTw(dtPick, 720, 3255, 1800, 375);
    auto* lblPredefined = new QLabel(u"Predefined Event:"_s, fraMain);
    placeTw(lblPredefined, 2760, 3300, 1500, 300);
    lstRegular = named(new QComboBox(fraMain), u"lstRegular"_s);
    placeTw(lstRegular, 4260, 3255, 6105, 375);
    auto* lblDetails = new QLabel(u"Event Details:"_s, fraMain);
    placeTw(lblDetails, 120, 3720, 2000, 300);
    txtEvent = named(new QPlainTextEdit(fraMain), u"txtEvent"_s);
    placeTw(txtEvent, 120, 4020, 10245, 960);
    lblEvent = named(new QLabel(fraMain), u"lblEvent"_s);
    placeTw(lblEvent, 120, 5100, 5000, 300);
    chkShow = named(new QCheckBox(u"Always show this event"_s, fraMain), u"chkShow"_s);
    placeTw(chkShow, 7200, 5085, 3165, 330);

    // The event list takes most of the extra height, the event's text the rest.
    auto* anchors = new AnchorLayout(fraMain, this);
    anchors->setClassicSize({Twips::toPixels(PageWidthTw), Twips::toPixels(PageHeightTw)});
    for (QWidget* w : std::initializer_list<QWidget*> {lstEvent, lstDelete, txtRecurring})
        anchors->add(w, {0, 0, 1, 0.7});
    for (QWidget* w : std::initializer_list<QWidget*> {lblDate, lblPredefined, lblDetails})
        anchors->add(w, {0, 0.7, 0, 0});
    anchors->addLine(dtPick, {0, 0.7, 0, 0});
    anchors->addLine(lstRegular, {0, 0.7, 1, 0});
    anchors->add(txtEvent, {0, 0.7, 1, 0.3});
    anchors->add(lblEvent, AnchorLayout::Below);
    anchors->add(chkShow, AnchorLayout::Corner);

    for (QWidget* box : {txtEvent, txtRecurring})
        box->installEventFilter(this);
    // Both signals lead to lstEvent_Click, so a move with the keyboard updates the check box just
    // as a click does.
    connect(lstEvent, &QListWidget::itemClicked, this, &forCalendar::lstEvent_Click);
    connect(lstEvent, &QListWidget::currentRowChanged, this, &forCalendar::lstEvent_Click);
    // itemChanged fires whenever a tick changes, which keeps the remove item in step with the
    // ticks.
    connect(lstDelete, &QListWidget::itemChanged, this, &forCalendar::lstDelete_ItemCheck);
    connect(lstRegular, &QComboBox::activated, this, &forCalendar::lstRegular_Click);
    connect(txtEvent, &QPlainTextEdit::textChanged, this, &forCalendar::txtEvent_Change);
}

namespace {
// An entry of the removal list, ordered by its text and then by its real date.
class DeleteEntry : public QListWidgetItem {
public:
    // A role of its own is needed because Qt::UserRole already holds the event number.
    static constexpr int SortRole = Qt::UserRole + 1;
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        return data(SortRole).toString() < other.data(SortRole).toString();
    }
};
} // namespace

// Event numbers start at 1. 0 means nothing is selected, and it is also the index saveEvent passes
// for a new event.
int forCalendar::selectedEvent() const
{
    const QListWidgetItem* item = lstEvent->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Rebuilds the event list, the periodic page's list and the removal checklist from events 1 to
// EventCount, after rereading the store.
void forCalendar::LoadList()
{
    m_calendar.ReadCalendar();
    lstEvent->clear();
    fraPeriodic->lstCurrent->clear();
    // Without the blocker, setCheckState would fire itemChanged, and so lstDelete_ItemCheck, for
    // every row added.
    const QSignalBlocker block(lstDelete);
    lstDelete->clear();
    for (int i = 1; i <= m_calendar.EventCount; ++i) {
        const QString entry = m_calendar.lstEventEntry(i);
        auto* item = new QListWidgetItem(entry, lstEvent);
        item->setData(Qt::UserRole, i);
        fraPeriodic->lstCurrent->addItem(entry);
        auto* check = new DeleteEntry(
            CalendarRules::lstDeleteEntry(m_calendar.EventTexts[i], m_calendar.EventDates[i].trimmed()));
        check->setData(Qt::UserRole, i);
        check->setData(
            DeleteEntry::SortRole, CalendarRules::lstDeleteSortKey(m_calendar.EventTexts[i], m_calendar.EventDates[i]));
        check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Unchecked);
        lstDelete->addItem(check);
    }
    const bool any = lstEvent->count() > 0;
    item(RemoveEvents)->setEnabled(any);
    item(ChangeEvent)->setEnabled(any);
    // Selecting row 0 fires currentRowChanged, which runs lstEvent_Click for the first event.
    if (any)
        lstEvent->setCurrentRow(0);
}

void forCalendar::FillRecurring()
{
    // Both predefined lists get the same lines; editing predefined events is offered only when
    // there is at least one.
    m_recurring = m_calendar.FillRecurring();
    for (QComboBox* list : {lstRegular, fraPeriodic->lstPerRegular}) {
        list->clear();
        list->addItems(m_recurring);
    }
    item(EditPredefined)->setEnabled(!m_recurring.isEmpty());
}

// Back to browsing: the event list shows again and the edit controls are disabled. Save and
// Discard go off, which also lets the window close.
void forCalendar::setListState()
{
    m_mode = Mode::None;
    lstEvent->show();
    lstEvent->setEnabled(true);
    lstDelete->hide();
    txtRecurring->hide();
    for (QWidget* w : std::initializer_list<QWidget*> {dtPick, txtEvent, lstRegular, chkShow})
        w->setEnabled(false);
    for (const Item i : {NewEvent, EditPredefined, ImportEvents, PeriodicEvents, Close})
        item(i)->setEnabled(true);
    const bool any = lstEvent->count() > 0;
    item(ChangeEvent)->setEnabled(any);
    item(RemoveEvents)->setEnabled(any);
    item(SaveEvent)->setEnabled(false);
    item(DiscardChanges)->setEnabled(false);
}

// Every menu item goes off except Save and Discard, so an edit must be finished or dropped first.
void forCalendar::setEditState()
{
    for (QAction* action : mnuFileItems)
        action->setEnabled(false);
    item(SaveEvent)->setEnabled(true);
    item(DiscardChanges)->setEnabled(true);
}

void forCalendar::mnuFile_Click(int index)
{
    // Any std::exception from an action is reported through UserMessages rather than leaving the
    // Qt slot.
    try {
        switch (index) {
        case NewEvent: beginEdit(Mode::New); break;
        case ChangeEvent:
            // Without a selected event, the item does nothing.
            if (selectedEvent() > 0)
                beginEdit(Mode::Change);
            break;
        case RemoveEvents: removeEvents(); break;
        case EditPredefined: beginEdit(Mode::Predefined); break;
        case SaveEvent: saveEvent(); break;
        case DiscardChanges: discardChanges(); break;
        case ImportEvents: importEvents(); break;
        case PeriodicEvents: showPeriodicPage(); break;
        case Close: close(); break;
        default: break;
        }
    } catch (const std::exception& e) {
        m_messages.report(u"mnuFile_Click"_s, u"forCalendar"_s, e);
    }
}

void forCalendar::beginEdit(Mode mode)
{
    m_mode = mode;
    setEditState();
    // Each predefined line is followed by an LF; the lines "A" and "B" give "A\nB\n". The event
    // list is swapped for that box, and the other edit controls stay disabled.
    if (mode == Mode::Predefined) {
        QString text;
        for (const QString& line : m_recurring)
            text += line + u'\n';
        txtRecurring->setPlainText(text);
        lstEvent->hide();
        txtRecurring->show();
        chkShow->setEnabled(false);
        txtRecurring->setFocus();
        return;
    }
    lstEvent->setEnabled(false);
    const bool predefined = !m_recurring.isEmpty();
    lstRegular->setEnabled(predefined);
    // setCurrentIndex does not emit activated, so the event text is not taken from the first
    // predefined entry until the user picks one.
    if (predefined)
        lstRegular->setCurrentIndex(0);
    dtPick->setEnabled(true);
    txtEvent->setEnabled(true);
    chkShow->setEnabled(true);
    const int selected = selectedEvent();
    if (mode == Mode::Change && selected > 0) {
        // The stored date is trimmed and read in the same MM/dd/yyyy form that the picker shows.
        dtPick->setDate(QDate::fromString(m_calendar.EventDates[selected].trimmed(), u"MM/dd/yyyy"_s));
        txtEvent->setPlainText(m_calendar.EventTexts[selected]);
        chkShow->setChecked(m_calendar.EventAlwaysListed[selected] != 0);
    } else {
        dtPick->setDate(m_today());
        txtEvent->clear();
        chkShow->setChecked(false);
    }
    dtPick->setFocus();
}

void forCalendar::saveEvent()
{
    // The predefined text is saved as typed; FillRecurring then refreshes both combo boxes from
    // the store.
    if (m_mode == Mode::Predefined) {
        m_calendar.saveRecurring(txtRecurring->toPlainText());
        FillRecurring();
        setListState();
        return;
    }
    // 0 asks the store for a new event; a change passes the selected event's number.
    const int index = m_mode == Mode::Change ? selectedEvent() : 0;
    if (!m_calendar.saveEvent(index, dtPick->date(), txtEvent->toPlainText(), chkShow->isChecked())) {
        // When the store refuses the event, the edit stays open. Focus goes to the date if it lies
        // before today, otherwise to the text.
        if (dtPick->date() < m_today())
            dtPick->setFocus();
        else
            txtEvent->setFocus();
        return;
    }
    // Mode must be None before LoadList selects row 0, because lstEvent_Click acts only then.
    setListState();
    LoadList();
    txtEvent->clear();
}

void forCalendar::discardChanges()
{
    txtEvent->clear();
    // The removal checklist changes this caption, so it is set back here.
    item(DiscardChanges)->setText(DontSaveCaption);
    setListState();
}

void forCalendar::removeEvents()
{
    // Removal takes two presses: the first shows the checklist, the second removes what is ticked.
    if (lstDelete->isHidden()) {
        LoadList(); // no ticks left from an earlier removal
        lstEvent->hide();
        lstDelete->show();
        for (QAction* action : mnuFileItems)
            action->setEnabled(false);
        // Only Discard stays available, captioned for dropping the removal; Remove comes back
        // through lstDelete_ItemCheck once a row is ticked.
        item(DiscardChanges)->setEnabled(true);
        item(DiscardChanges)->setText(DontDeleteCaption);
        return;
    }
    // Event numbers are read from each item, not from its row, because the checklist is sorted
    // differently from the event list.
    QList<int> ticked;
    for (int row = 0; row < lstDelete->count(); ++row)
        if (lstDelete->item(row)->checkState() == Qt::Checked)
            ticked.append(lstDelete->item(row)->data(Qt::UserRole).toInt());
    // With nothing ticked, or a removal the store refuses, the checklist stays open as it is.
    if (ticked.isEmpty() || !m_calendar.removeEvents(ticked))
        return;
    item(DiscardChanges)->setText(DontSaveCaption);
    setListState();
    LoadList();
}

void forCalendar::importEvents()
{
    m_messages.inform(CalendarRules::importHelpText() + u"\r\n\r\n"_s + IcsHelp);
    const QString path = chooseImportFile ? chooseImportFile() : QString();
    if (path.isEmpty())
        return;
    // The wait callback is in place only for this import and is removed as soon as the import
    // returns.
    m_calendar.setReadingWait([this](const std::function<bool()>& done, const std::function<void()>& cancel) {
        waitForReading(done, cancel);
    });
    const bool imported = m_calendar.importEvents(path);
    m_calendar.setReadingWait({});
    if (imported)
        LoadList();
}

// Runs while the store reads a file: done tells whether reading has finished, and cancel asks it
// to stop. done is polled every 20 ms. A first loop lasts at most 300 ms; a file read in 100 ms
// ends it at the next poll. Otherwise a busy dialog stays up until done is true.
void forCalendar::waitForReading(const std::function<bool()>& done, const std::function<void()>& cancel)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, &loop, [&loop, &done] {
        if (done())
            loop.quit();
    });
    poll.start();
    // Most files are read at once: no window flashes, and the operator's clicks wait meanwhile.
    QTimer moment;
    moment.setSingleShot(true);
    connect(&moment, &QTimer::timeout, &loop, &QEventLoop::quit);
    moment.start(300);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    moment.stop();
    // The single-shot timer ended the first loop; a read that has finished by now returns with no
    // dialog.
    if (done())
        return;
    // With minimum and maximum both 0, the dialog shows a busy indicator instead of a percentage.
    QProgressDialog progress(u"Reading the calendar file ..."_s, u"Cancel"_s, 0, 0, this);
    progress.setObjectName(u"dlgReading"_s);
    progress.setWindowTitle(u"Import Events"_s);
    // Application modal, so other windows cannot be used while the read goes on.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // The window stays until the reading has stopped, which takes a moment after "Cancel".
    disconnect(&progress, &QProgressDialog::canceled, &progress, &QProgressDialog::cancel);
    // Cancel only asks the reader to stop; the loop still waits for the poll to see done.
    connect(&progress, &QProgressDialog::canceled, &loop, [&progress, &cancel] {
        cancel();
        progress.setLabelText(u"Stopping ..."_s);
    });
    progress.show();
    // The same loop and poll timer run again, now with user input allowed so that the Cancel
    // button works.
    loop.exec();
}

// The menu stays off while the periodic page is shown; the page's done signal enables it again.
void forCalendar::showPeriodicPage()
{
    mnuFile->setEnabled(false);
    if (m_recurring.isEmpty()) {
        m_messages.inform(u"Periodic events cannot be created if there are no predefined events."_s);
        mnuFile->setEnabled(true);
        return;
    }
    fraPeriodic->start(m_recurring);
    fraMain->hide();
    fraPeriodic->show();
}

void forCalendar::lstEvent_Click()
{
    const int selected = selectedEvent();
    // Ignored while an edit or the removal checklist is open, so an edited check box keeps its
    // state; otherwise the box shows the selected event's flag.
    if (selected <= 0 || m_mode != Mode::None || lstDelete->isVisible())
        return;
    item(RemoveEvents)->setEnabled(true);
    item(ChangeEvent)->setEnabled(true);
    chkShow->setChecked(m_calendar.EventAlwaysListed[selected] != 0);
}

// In the checklist, the remove item is the confirmation, so it is enabled only while at least one
// row is ticked; the loop stops at the first tick.
void forCalendar::lstDelete_ItemCheck()
{
    bool any = false;
    for (int row = 0; row < lstDelete->count() && !any; ++row)
        any = lstDelete->item(row)->checkState() == Qt::Checked;
    item(RemoveEvents)->setEnabled(any);
}

void forCalendar::lstRegular_Click()
{
    // Replaces the whole event text; txtEvent_Change then applies its limits.
    txtEvent->setPlainText(lstRegular->currentText());
}

void forCalendar::txtEvent_Change()
{
    // Pasted text obeys the same rules as typed text: no "|" or "\", at most 300 characters.
    const QString text = txtEvent->toPlainText();
    QString kept = text;
    // Pasting "a|b\c", for example, leaves "abc"; the length limit applies after the removal.
    kept.remove(u'|').remove(u'\\');
    kept.truncate(CalendarRules::MaxEventLength);
    if (kept == text)
        return;
    // With signals blocked, setting the filtered text does not run this handler again; the cursor
    // then moves to the end.
    const QSignalBlocker block(txtEvent);
    txtEvent->setPlainText(kept);
    txtEvent->moveCursor(QTextCursor::End);
}

bool forCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtEvent || watched == txtRecurring) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (refusedCharacter(key->text()))
            return true;
        // A printable key is swallowed once the text has reached the limit, unless there is a
        // selection for it to replace. Backspace and other keys without printable text still pass.
        if (watched == txtEvent && !key->text().isEmpty() && key->text()[0].isPrint()
            && txtEvent->toPlainText().size() >= CalendarRules::MaxEventLength
            && !txtEvent->textCursor().hasSelection())
            return true;
    } else if (watched == txtEvent && event->type() == QEvent::FocusIn) {
        // With everything selected on focus, typing replaces the whole text.
        txtEvent->selectAll();
    }
    return QWidget::eventFilter(watched, event);
}

void forCalendar::closeEvent(QCloseEvent* event)
{
    // An edit or a removal is still open: it must be saved or dropped first.
    if (item(DiscardChanges)->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // closed is emitted only for a close that was accepted.
    emit closed();
}
