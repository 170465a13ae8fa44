/*
 * Drives the forCalendar editor window and its periodic page through QTest, over a modCalendar
 * that reads event and predefined-text files from a throwaway data folder. Each Fixture fixes the
 * date at Monday 28 December 2026 and shows the window. Tests trigger "&File" items by
 * forCalendar::Item, then check which items are enabled, which list is visible, the recorded
 * messages and the bytes written back. File choice goes through the window's chooseImportFile hook
 * and questions take queued RecordingMessages answers, so nothing waits on a person.
 */
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "information/CalendarRules.h"
#include "information/modCalendar.h"
#include "information/widgets/CalendarPeriodicPage.h"
#include "information/widgets/forCalendar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Dates are MM/DD/YYYY. The third event uses a backslash instead of a bar, which marks the
// always-listed flag that changeKeepsOrderByDate checks survives a rewrite.
const QByteArray ThreeEvents = "12/30/2026|Choir\r\n01/05/2027|Council meeting\r\n01/20/2027\\Harvest supper\r\n";
// Character 160 is the no-break space that joins date and text in each event row.
const QChar Nbsp(160);

// The editor on Monday 28 December 2026 with a calendar and predefined texts of its own.
struct Fixture {
    // An empty events argument writes no calendar file at all, while the predefined-text file is
    // always written.
    explicit Fixture(const QByteArray& events = ThreeEvents, const QByteArray& recur = "Choir\r\nPotluck\r\n")
        : settings(docs.path() + u"settings.ini"_s)
    {
        folders.ProgramDataFolder = docs.path() + u"data/"_s;
        QDir().mkpath(folders.ProgramDataFolder);
        if (!events.isEmpty())
            writeFile(dta(), events);
        writeFile(folders.ProgramDataFolder + modCalendar::RecurFile, recur);
        // Both the window and calendar read the date through a lambda over today, so both agree on
        // the fixed day. The window is shown so that visibility checks on its children mean
        // something.
        window = std::make_unique<forCalendar>(calendar, messages, [this] { return today; });
        window->show();
    }
    QString dta() const { return folders.ProgramDataFolder + modCalendar::CalendarFile; }
    void trigger(forCalendar::Item item) const { window->item(item)->trigger(); }
    // One character per action in mnuFileItems order, for example "111100111" for the list state.
    QString enabledItems() const
    {
        QString flags;
        for (const QAction* action : window->mnuFileItems)
            flags += action->isEnabled() ? u'1' : u'0';
        return flags;
    }
    static QStringList texts(const QListWidget* list)
    {
        QStringList entries;
        for (int row = 0; row < list->count(); ++row)
            entries << list->item(row)->text();
        return entries;
    }
    static QStringList texts(const QComboBox* list)
    {
        QStringList entries;
        for (int row = 0; row < list->count(); ++row)
            entries << list->itemText(row);
        return entries;
    }
    // Ticks every removal row whose text starts with the prefix. Rows start with the event text,
    // so the prefix matches text and not date.
    void tick(const QString& startOfEntry) const
    {
        for (int row = 0; row < window->lstDelete->count(); ++row)
            if (window->lstDelete->item(row)->text().startsWith(startOfEntry))
                window->lstDelete->item(row)->setCheckState(Qt::Checked);
    }

    TempDocuments docs;
    const QDate today {2026, 12, 28};
    DataFolders folders;
    SettingsStore settings;
    RecordingMessages messages;
    modCalendar calendar {folders, settings, messages, [this] { return today; }};
    std::unique_ptr<forCalendar> window;
};
} // namespace

class tst_forCalendar : public QObject {
    Q_OBJECT
private slots:
    // Which "&File" items are enabled, in menu order: New, Change, Remove, Edit Predefined, Save, Discard,
    // Import, Periodic, Close.
    void stateTable_data()
    {
        // Each row gives the calendar file, the predefined-text file, steps applied in order, and
        // the expected enabled flags.
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<QByteArray>("recur");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("enabled");
        const QByteArray recur = "Choir\r\n";
        QTest::newRow("list state") << ThreeEvents << recur << QStringList {} << u"111100111"_s;
        // Every edit state enables only Save and Discard, in positions five and six.
        QTest::newRow("edit state: new event") << ThreeEvents << recur << QStringList {u"new"_s} << u"000011000"_s;
        QTest::newRow("edit state: change event")
            << ThreeEvents << recur << QStringList {u"change"_s} << u"000011000"_s;
        QTest::newRow("edit state: predefined events")
            << ThreeEvents << recur << QStringList {u"predefined"_s} << u"000011000"_s;
        // While removing, Discard is on at once, but Remove is enabled only after a row is ticked.
        QTest::newRow("removal state, nothing ticked")
            << ThreeEvents << recur << QStringList {u"remove"_s} << u"000001000"_s;
        QTest::newRow("removal state, one ticked")
            << ThreeEvents << recur << QStringList {u"remove"_s, u"tick"_s} << u"001001000"_s;
        // With no events and only a blank predefined line, New, Import, Periodic and Close are
        // enabled.
        QTest::newRow("no events, empty recur.txt")
            << QByteArray() << QByteArray("\r\n") << QStringList {} << u"100000111"_s;
        // The list state itself offers the predefined texts, so an empty list can be filled.
        QTest::newRow("no events, empty recur.txt, after a discard")
            << QByteArray() << QByteArray("\r\n") << QStringList {u"new"_s, u"discard"_s} << u"100100111"_s;
    }
    void stateTable()
    {
        QFETCH(QByteArray, events);
        QFETCH(QByteArray, recur);
        QFETCH(QStringList, steps);
        Fixture f(events, recur);
        // Steps run in list order; an unknown step name does nothing.
        for (const QString& step : steps) {
            if (step == u"new"_s)
                f.trigger(forCalendar::NewEvent);
            else if (step == u"change"_s)
                f.trigger(forCalendar::ChangeEvent);
            else if (step == u"predefined"_s)
                f.trigger(forCalendar::EditPredefined);
            else if (step == u"remove"_s)
                f.trigger(forCalendar::RemoveEvents);
            else if (step == u"tick"_s)
                f.tick(u"Choir"_s);
            else if (step == u"discard"_s)
                f.trigger(forCalendar::DiscardChanges);
        }
        QTEST(f.enabledItems(), "enabled");
        const bool removing = steps.contains(u"remove"_s);
        // The removal list is shown only while removing; the event list is hidden both then and
        // while editing predefined texts.
        QCOMPARE(f.window->lstDelete->isVisible(), removing);
        QCOMPARE(f.window->lstEvent->isVisible(), !removing && !steps.contains(u"predefined"_s));
        // The Discard caption depends on the state: DontDeleteCaption in removal, DontSaveCaption
        // after a discard, and the plain caption otherwise.
        QCOMPARE(f.window->item(forCalendar::DiscardChanges)->text(),
            removing ? forCalendar::DontDeleteCaption
                     : (steps.contains(u"discard"_s) ? forCalendar::DontSaveCaption : u"&Discard Changes"_s));
    }

    // The removal list reads each whole text and then its date; one text on several dates comes in date
    // order across the turn of the year.
    void removalListReadsWholeTextsInDateOrder()
    {
        // A leading time such as "7:00" moves behind the text. The two "Sunday School" rows are
        // ordered by date: 12/31/2026 comes before 03/07/2027, although "03" sorts before "12" as
        // text.
        Fixture f("03/07/2027|Sunday School for all ages\r\n12/31/2026|Sunday School for all ages\r\n"
                  "01/10/2027|7:00 Bible study\r\n");
        f.trigger(forCalendar::RemoveEvents);
        QCOMPARE(Fixture::texts(f.window->lstDelete),
            QStringList({u"Bible study 7:00 - 01/10/2027"_s, u"Sunday School for all ages - 12/31/2026"_s,
                u"Sunday School for all ages - 03/07/2027"_s}));
    }

    void saveChecksDateAndText_data()
    {
        // An empty message means the save is accepted; focus names the widget expected to take
        // focus after a refusal.
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("yesterday") << -1 << u"Picnic"_s << u"The event's date must be in the future."_s << u"dtPick"_s;
        QTest::newRow("blank") << 0 << u"   "_s << u"The event cannot be blank."_s << u"txtEvent"_s;
        QTest::newRow("today is accepted") << 0 << u"Picnic"_s << QString() << QString();
    }
    void saveChecksDateAndText()
    {
        QFETCH(int, days);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        f.trigger(forCalendar::NewEvent);
        f.window->dtPick->setDate(f.today.addDays(days));
        f.window->txtEvent->setPlainText(text);
        f.trigger(forCalendar::SaveEvent);
        if (message.isEmpty()) {
            QVERIFY(f.messages.shown.empty());
            // Today's Picnic comes before all three stored events, so it becomes row 0.
            QCOMPARE(f.window->lstEvent->item(0)->text(), u"12/28/2026"_s + Nbsp + u"Picnic"_s);
            QCOMPARE(f.enabledItems(), u"111100111"_s);
            return;
        }
        QCOMPARE(f.messages.texts(), QStringList {message});
        QTEST(f.window->focusWidget()->objectName(), "focus");
        // A refused save leaves the calendar file as it was.
        QCOMPARE(readFile(f.dta()), ThreeEvents);
        QCOMPARE(f.enabledItems(), u"000011000"_s); // the edit stays open for a correction
    }

    void eventTextRefusesBarsAndLength()
    {
        Fixture f;
        f.trigger(forCalendar::NewEvent);
        // Typed bars and backslashes are dropped, since they separate date and text in the file.
        QTest::keyClicks(f.window->txtEvent, u"Bring | a dish \\ along"_s);
        QCOMPARE(f.window->txtEvent->toPlainText(), u"Bring  a dish  along"_s);
        // Pasted text is cut to 300 characters, and the bar beyond them is dropped as well.
        f.window->txtEvent->setPlainText(QString(310, u'x') + u'|');
        QCOMPARE(f.window->txtEvent->toPlainText(), QString(300, u'x'));
        f.window->lstRegular->setCurrentIndex(1);
        // The signal is emitted by hand because setCurrentIndex alone does not emit activated;
        // choosing entry 1 replaces the text with "Potluck".
        emit f.window->lstRegular->activated(1);
        QCOMPARE(f.window->txtEvent->toPlainText(), u"Potluck"_s);
    }

    void changeKeepsOrderByDate()
    {
        Fixture f;
        // Row 0 is Choir on 12/30/2026; moving it to 01/10/2027 places it between the other two
        // events.
        f.window->lstEvent->setCurrentRow(0);
        f.trigger(forCalendar::ChangeEvent);
        QCOMPARE(f.window->txtEvent->toPlainText(), u"Choir"_s);
        QCOMPARE(f.window->dtPick->date(), QDate(2026, 12, 30));
        f.window->dtPick->setDate(QDate(2027, 1, 10));
        f.trigger(forCalendar::SaveEvent);
        QCOMPARE(Fixture::texts(f.window->lstEvent),
            (QStringList {u"01/05/2027"_s + Nbsp + u"Council meeting"_s, u"01/10/2027"_s + Nbsp + u"Choir"_s,
                u"01/20/2027"_s + Nbsp + u"Harvest supper"_s}));
        // The always-listed flag of the event that was not changed survives the rewrite.
        QCOMPARE(readFile(f.dta()),
            QByteArray("01/05/2027|Council meeting\r\n01/10/2027|Choir\r\n01/20/2027\\Harvest supper\r\n"));
    }

    void removeAsksAndRemoves_data()
    {
        // ticked holds row prefixes to tick; the question is singular for one event and plural for
        // several.
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("left");
        const QString one = u"Are you sure you want to delete this event?"_s;
        const QString several = u"Are you sure you want to delete these events?"_s;
        QTest::newRow("one, Yes") << QStringList {u"Council"_s} << int(UserMessages::Yes) << one
                                  << QStringList {u"Choir"_s, u"Harvest supper"_s};
        QTest::newRow("two, Yes") << QStringList {u"Choir"_s, u"Harvest"_s} << int(UserMessages::Yes) << several
                                  << QStringList {u"Council meeting"_s};
        QTest::newRow("two, No") << QStringList {u"Choir"_s, u"Harvest"_s} << int(UserMessages::No) << several
                                 << QStringList {u"Choir"_s, u"Council meeting"_s, u"Harvest supper"_s};
    }
    void removeAsksAndRemoves()
    {
        QFETCH(QStringList, ticked);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        Fixture f;
        // The first trigger opens the removal list, and the second asks the question and acts on
        // the ticked rows.
        f.trigger(forCalendar::RemoveEvents);
        for (const QString& entry : ticked)
            f.tick(entry);
        f.messages.answers = {answer};
        f.trigger(forCalendar::RemoveEvents);
        QTEST(f.messages.texts().value(0), "question");
        QCOMPARE(f.calendar.EventCount, int(left.size()));
        QStringList texts;
        // EventTexts is read from index 1 up to EventCount.
        for (int i = 1; i <= f.calendar.EventCount; ++i)
            texts << f.calendar.EventTexts[i];
        QCOMPARE(texts, left);
        const bool removed = answer == UserMessages::Yes;
        // After Yes, the window leaves removal and Discard takes DontSaveCaption; after No, it
        // stays in removal.
        QCOMPARE(f.window->lstDelete->isVisible(), !removed);
        QCOMPARE(f.window->item(forCalendar::DiscardChanges)->text(),
            removed ? forCalendar::DontSaveCaption : forCalendar::DontDeleteCaption);
        QCOMPARE(f.window->lstEvent->count(), int(left.size()));
    }

    void predefinedTextsDropBlankLines()
    {
        // The blank line and the spaces-only line are dropped from the combo box, and the file is
        // rewritten without them on load.
        Fixture f(ThreeEvents, "Choir\r\n\r\nPotluck\r\n   \r\n");
        QCOMPARE(Fixture::texts(f.window->lstRegular), (QStringList {u"Choir"_s, u"Potluck"_s}));
        QCOMPARE(readFile(f.folders.ProgramDataFolder + modCalendar::RecurFile), QByteArray("Choir\r\nPotluck\r\n"));
        f.trigger(forCalendar::EditPredefined);
        QCOMPARE(f.window->txtRecurring->toPlainText(), u"Choir\nPotluck\n"_s);
        f.window->txtRecurring->setPlainText(u"Choir\n\nYouth group\n"_s);
        // Saving drops the blank line, refreshes both the main and the periodic combo box, and
        // returns to the event list.
        f.trigger(forCalendar::SaveEvent);
        QCOMPARE(
            readFile(f.folders.ProgramDataFolder + modCalendar::RecurFile), QByteArray("Choir\r\nYouth group\r\n"));
        QCOMPARE(Fixture::texts(f.window->lstRegular), (QStringList {u"Choir"_s, u"Youth group"_s}));
        QCOMPARE(Fixture::texts(f.window->fraPeriodic->lstPerRegular), (QStringList {u"Choir"_s, u"Youth group"_s}));
        QVERIFY(f.window->lstEvent->isVisible());
    }

    void importShowsHelpThenChecksLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("afterHelp");
        QTest::addColumn<int>("events");
        QTest::newRow("a one-digit month on the second line")
            << QByteArray("01/06/2027|Bake sale\r\n1/13/2027|Breakfast\r\n")
            << QStringList {CalendarRules::importErrorText({2})} << 3;
        // The blank line is skipped and dashes are accepted, so two events join the three: 5.
        QTest::newRow("good lines, dashes allowed")
            << QByteArray("01/06/2027|Bake sale\r\n\r\n01-13-2027|Breakfast\r\n")
            << QStringList {u"Delete the import file?"_s} << 5;
    }
    void importShowsHelpThenChecksLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, afterHelp);
        QFETCH(int, events);
        Fixture f;
        const QString path = writeFile(f.docs.path() + u"import.txt"_s, file);
        f.window->chooseImportFile = [&] { return path; };
        // Ok answers the help message, and No answers whether to delete the import file.
        f.messages.answers = {UserMessages::Ok, UserMessages::No};
        f.trigger(forCalendar::ImportEvents);
        const QStringList texts = f.messages.texts();
        // The help text is followed by a blank line and then mentions .ics files.
        QVERIFY(texts.value(0).startsWith(CalendarRules::importHelpText() + u"\r\n\r\n"_s));
        QVERIFY(texts.value(0).contains(u".ics"_s));
        QCOMPARE(texts.mid(1), afterHelp);
        QCOMPARE(f.window->lstEvent->count(), events);
        // The periodic page's list of current events is refreshed along with the main list.
        QCOMPARE(f.window->fraPeriodic->lstCurrent->count(), events);
    }

    // A long iCalendar reading (10 MB, some seconds in libical) leaves the window thread turning, shows a
    // progress window after a moment, and its "Cancel" stops the reading: nothing is added.
    void longReadingShowsProgressWithCancel()
    {
        Fixture f;
        // 120000 events give a file large enough for the reading to outlast the progress window's
        // delay.
        QByteArrayList parts {"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Versalum tests//EN\r\n"};
        for (int i = 0; i < 120000; ++i) {
            const QByteArray n = QByteArray::number(i);
            parts += "BEGIN:VEVENT\r\nUID:" + n + "@test\r\nDTSTART:20261230T190000\r\nSUMMARY:Event " + n
                + "\r\nEND:VEVENT\r\n";
        }
        parts += "END:VCALENDAR\r\n";
        const QString path = writeFile(f.docs.path() + u"big.ics"_s, parts.join());
        f.window->chooseImportFile = [&] { return path; };
        f.messages.answers = {UserMessages::Ok, UserMessages::Ok};
        int ticks = 0;
        // Heartbeat ticks can only be counted if the event loop keeps running during the reading.
        QTimer heartbeat;
        connect(&heartbeat, &QTimer::timeout, this, [&ticks] { ++ticks; });
        heartbeat.start(10);
        bool shown = false;
        QTimer watch;
        // Every 20 ms the watch looks for the visible progress dialog named dlgReading and clicks
        // its button once.
        connect(&watch, &QTimer::timeout, this, [&shown] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (!shown && dialog && dialog->objectName() == u"dlgReading"_s && dialog->isVisible()) {
                    shown = true;
                    if (auto* cancel = dialog->findChild<QPushButton*>())
                        cancel->click();
                }
            }
        });
        watch.start(20);
        f.trigger(forCalendar::ImportEvents);
        QVERIFY(shown);
        QVERIFY(ticks > 0);
        QCOMPARE(f.messages.texts().last(), u"The import was cancelled. No events were imported."_s);
        // Cancelling adds nothing, so only the three starting events stay listed.
        QCOMPARE(f.window->lstEvent->count(), 3);
    }

    // Series across the year end: the store drops a date that has passed (the month's date may fall
    // before the starting date), the rest reach both lists.
    void periodicSeries_data()
    {
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<int>("index");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("events");
        // Of the three result lines, 12/26/2026 is before today and is dropped by the store, so 3
        // + 2 = 5 events.
        QTest::newRow("the 4th Saturday of each month")
            << true << 3 << QDate(2027, 2, 15)
            << QStringList {u"12/26/2026|Potluck"_s, u"01/23/2027|Potluck"_s, u"02/27/2027|Potluck"_s} << 5;
        // Every 21 days from 12/28/2026 gives 01/18 and 02/08, all kept, so 3 + 3 = 6.
        QTest::newRow("every three weeks")
            << false << 2 << QDate(2027, 2, 10)
            << QStringList {u"12/28/2026|Potluck"_s, u"01/18/2027|Potluck"_s, u"02/08/2027|Potluck"_s} << 6;
        // An end before the start yields no lines and an InvalidSpanText message.
        QTest::newRow("ending before it starts") << false << 0 << QDate(2026, 12, 27) << QStringList {} << 3;
    }
    void periodicSeries()
    {
        QFETCH(bool, monthly);
        QFETCH(int, index);
        QFETCH(QDate, end);
        QFETCH(QStringList, lines);
        Fixture f;
        f.trigger(forCalendar::PeriodicEvents);
        CalendarPeriodicPage* page = f.window->fraPeriodic;
        QVERIFY(page->isVisible() && !f.window->mnuFile->isEnabled());
        page->lstPerRegular->setCurrentIndex(1);
        // optPeriod[0] selects monthly and optPeriod[1] weekly; each mode has its own pair of
        // start and end pickers.
        page->optPeriod[monthly ? 0 : 1]->setChecked(true);
        if (monthly) {
            page->lstNum->setCurrentIndex(index);
            page->lstDay->setCurrentIndex(6);
        } else {
            page->lstWeek->setCurrentIndex(index);
        }
        auto& pickers = monthly ? page->dtPickDay : page->dtPickWeek;
        QCOMPARE(pickers[0]->date(), f.today);
        pickers[0]->setDate(f.today.addDays(-3)); // a start before today becomes today
        QCOMPARE(pickers[0]->date(), f.today);
        pickers[1]->setDate(end);
        page->cmdPeriodCreate->click();
        if (lines.isEmpty()) {
            QCOMPARE(f.messages.texts(), QStringList {CalendarRules::InvalidSpanText});
            QCOMPARE(f.messages.shown[0].title, CalendarRules::InvalidSpanTitle);
            // After the invalid span, Save stays disabled.
            QVERIFY(!page->cmdPeriodSave->isEnabled());
            return;
        }
        // Result lines are shown one per line, as "date|text".
        QCOMPARE(page->txtResults->toPlainText(), lines.join(u'\n'));
        page->cmdPeriodSave->click();
        // Saving clears the results and disables Save again.
        QVERIFY(page->txtResults->toPlainText().isEmpty() && !page->cmdPeriodSave->isEnabled());
        QTEST(page->lstCurrent->count(), "events");
        // Done returns to the main frame and re-enables the File menu.
        page->cmdPeriodDone->click();
        QVERIFY(f.window->fraMain->isVisible() && f.window->mnuFile->isEnabled());
        QTEST(f.window->lstEvent->count(), "events");
    }

    // A date typed into either box takes, as one picked from the calendar does; the pair's rules apply when
    // the typing ends (applied at each keystroke, January's "01" read as a past date and reset the box).
    void periodicDateTyped_data()
    {
        // box selects the picker typed into: 0 is start, 1 is end. The expected dates are for both
        // boxes after Return.
        QTest::addColumn<int>("box");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("ending on") << 1 << QDate(2026, 12, 28) << QDate(2027, 1, 10);
        // Typing 01/10/2027 as the start also gives the end that date, as the test expects.
        QTest::newRow("starting on") << 0 << QDate(2027, 1, 10) << QDate(2027, 1, 10);
    }
    void periodicDateTyped()
    {
        QFETCH(int, box);
        Fixture f;
        f.trigger(forCalendar::PeriodicEvents);
        QDateEdit* picker = f.window->fraPeriodic->dtPickDay[size_t(box)];
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::MonthSection);
        // Typing begins at the month section, so "01102027" fills month, day and year.
        QTest::keyClicks(picker, u"01102027"_s);
        QTest::keyClick(picker, Qt::Key_Return);
        QTEST(f.window->fraPeriodic->dtPickDay[0]->date(), "start");
        QTEST(f.window->fraPeriodic->dtPickDay[1]->date(), "end");
    }

    void periodicNeedsPredefinedTexts()
    {
        // A predefined-text file holding only a blank line leaves no texts, so Periodic is refused
        // and the main frame stays.
        Fixture f(ThreeEvents, "\r\n");
        f.trigger(forCalendar::PeriodicEvents);
        QCOMPARE(f.messages.texts(),
            QStringList {u"Periodic events cannot be created if there are no predefined events."_s});
        QVERIFY(f.window->fraMain->isVisible() && f.window->mnuFile->isEnabled());
    }

    void closeWaitsForTheOpenEdit()
    {
        Fixture f;
        int closed = 0;
        QObject::connect(f.window.get(), &forCalendar::closed, f.window.get(), [&] { ++closed; });
        f.trigger(forCalendar::NewEvent);
        // While an edit is open, close() is refused and the window stays visible.
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());
        f.trigger(forCalendar::DiscardChanges);
        // After Discard, the Close item hides the window and emits closed exactly once.
        f.trigger(forCalendar::Close);
        QVERIFY(!f.window->isVisible());
        QCOMPARE(closed, 1);
    }
};

QTEST_MAIN(tst_forCalendar)
#include "tst_forCalendar.moc"
