/*
 * Drives the real console widgets through ConsoleFixture with keys, clicks, menus and settings,
 * then checks what reached the fakes and the modules. Most checks read the projection's record of
 * (part, kind) pairs, the back-button presses, the manual timer's enabled flag, and widgets found
 * by object name. The make helper adds one song, writes events and rotation verses, starts the
 * console and waits until its window is active, so keys reach the focused widget. Tests that need
 * the Bible start with the shipped one. In the record, scripture shows as kind 2, the message as
 * 3, events as 4 and rotation verses as 5.
 */
#include "ConsoleFixture.h"
#include "base/VbConvert.h"
#include "console/widgets/HeadingLabels.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/forAbout.h"
#include "console/widgets/forKeys.h"
#include "information/widgets/InformationPanel.h"
#include "scripture/widgets/ScripturePanel.h"
#include "ui/ThemedButton.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using Changes = std::vector<std::pair<int, int>>;

// The fixture's data: events from tomorrow on, and rotation verses.
void writeEvents(ConsoleFixture& f, int count)
{
    // Event i falls i days after today, written with the short date format and ending in CR LF.
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += VbConvert::shortDate(QDate::currentDate().addDays(i)).toLatin1() + "|Event " + QByteArray::number(i)
            + "\r\n";
    writeFile(f.folders.ProgramDataFolder + modCalendar::CalendarFile, bytes);
}
void writeVerses(ConsoleFixture& f, int count)
{
    QByteArray bytes;
    // Verse i is written as "Psalms 23:i|Verse i" into the default theme's file.
    for (int i = 1; i <= count; ++i)
        bytes += "Psalms 23:" + QByteArray::number(i) + "|Verse " + QByteArray::number(i) + "\r\n";
    writeFile(f.folders.ProgramDataFolder + modVerses::DefaultTheme, bytes);
}
} // namespace

class tst_ConsolePanels : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ConsoleFixture> make(int events, int verses, bool withBible = false)
    {
        auto f = std::make_unique<ConsoleFixture>();
        f->library.add(u"Amazing Grace"_s, {101, 0, 0}, 3, 1);
        writeEvents(*f, events);
        writeVerses(*f, verses);
        f->start(false, withBible);
        f->console->ShowControlPanel(false);
        QApplication::setActiveWindow(f->console.get());
        // Keys and focus go nowhere on an inactive window: the test fails here rather than later.
        if (!QTest::qWaitForWindowActive(f->console.get()))
            QTest::qFail("the console window did not become active", __FILE__, __LINE__);
        return f;
    }
    void chooseInformation(ConsoleFixture& f, int kind)
    {
        // cboText rows are 0 message, 1 events, 2 verses. After the index is set, the panel's
        // click handler is called so the panel acts on the new kind.
        ctl<QComboBox>(*f.console, u"cboText"_s)->setCurrentIndex(kind);
        f.console->informationPanel()->cboText_Click();
    }
    void pick(QListWidget* list, int row)
    {
        // The item is first scrolled into view so its rectangle lies inside the viewport where the
        // click lands.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // The key goes to whatever widget has the focus, so each test first sets or checks the focus.
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods); }

private slots:
    void switchTabEnablesOnlyTheActivePanel_data();
    void switchTabEnablesOnlyTheActivePanel();
    void automaticDisplayAtStartup_data();
    void automaticDisplayAtStartup();
    void messageAndPrayersRestoredAndGiven();
    void scriptureThroughTheConsole();
    void historyDoubleClickShowsTheVerse();
    void historyDropDownIsNarrowAndStaysOpen();
    void keystrokesShowWholeLines();
    void verseFromTheOutsideBibleProgram();
    void headingLabels();
    void menuItemEnableStates_data();
    void menuItemEnableStates();
    void menuItemsAct();
    void toolTips_data();
    void toolTips();
    void informationThroughTheDispatcher();
    void altKSkipsWhileSkipCanAct();
    void altChordsNeverType_data();
    void altChordsNeverType();
    void shiftAltPressesLikeAShiftClick();
    void blankOrBlackStopsTheRotationForGood_data();
    void blankOrBlackStopsTheRotationForGood();
    void crossReferenceViewSurvivesPanelSwitch();
    void altQFromAnyPanelShowsTheVerse_data();
    void altQFromAnyPanelShowsTheVerse();
    void informationKeysStartTheirKind_data();
    void informationKeysStartTheirKind();
};

void tst_ConsolePanels::altQFromAnyPanelShowsTheVerse_data()
{
    QTest::addColumn<int>("panel");
    QTest::newRow("from the song panel") << 0;
    QTest::newRow("from the information panel") << 2;
    QTest::newRow("on the scripture panel") << 1;
}

// Alt+Q, a reference, Enter, Enter: the verse is on the screen, whichever panel the operator was on.
void tst_ConsolePanels::altQFromAnyPanelShowsTheVerse()
{
    QFETCH(int, panel);
    auto f = make(0, 1, true);
    forControl& c = *f->console;
    c.SwitchTab(Panel(panel));
    // Alt+Q switches to scripture and focuses the quick input. The first Return moves the focus to
    // the update button, and the second shows the verse.
    key(Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(c.activePanel(), Panel::Scripture);
    QCOMPARE(QApplication::focusWidget(), f->find<QWidget>(u"txtInput"_s));
    QTest::keyClicks(QApplication::focusWidget(), u"ps 23 1"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    QCOMPARE(f->projection.changes.back(), (std::pair<int, int> {0, 2}));
    QCOMPARE(f->navigation->projectedText(0, ContentKind::Scripture)->title, u"Psalms 23:1"_s);
}

void tst_ConsolePanels::informationKeysStartTheirKind_data()
{
    QTest::addColumn<int>("listed"); // the kind cboText is on
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shown"); // the content kind on the screen at once
    QTest::newRow("Alt+E from the message") << 0 << int(Qt::Key_E) << int(ContentKind::CalendarEvent);
    QTest::newRow("Alt+V from the events") << 1 << int(Qt::Key_V) << int(ContentKind::RotationVerse);
    QTest::newRow("Alt+E from the verses") << 2 << int(Qt::Key_E) << int(ContentKind::CalendarEvent);
    QTest::newRow("Alt+E on the events") << 1 << int(Qt::Key_E) << int(ContentKind::CalendarEvent);
}

// The information panel's show keys start their kind at once, whatever kind the list was on.
void tst_ConsolePanels::informationKeysStartTheirKind()
{
    QFETCH(int, listed);
    QFETCH(int, key);
    QFETCH(int, shown);
    // Three events and three verses mean each kind has more than one item to rotate.
    auto f = make(3, 3);
    forControl& c = *f->console;
    c.SwitchTab(Panel::Information);
    chooseInformation(*f, listed);
    ctl<QComboBox>(c, u"cboText"_s)->setFocus();
    this->key(key, Qt::AltModifier);
    // The show is checked with QTRY, which keeps retrying until the record has an entry.
    QTRY_VERIFY(!f->projection.changes.empty());
    QCOMPARE(f->projection.changes.back().second, shown);
    // The kind is shown at once, and its rotation is left running with Pause on offer.
    QVERIFY(f->timer.enabled);
    QCOMPARE(f->find<ThemedButton>(u"cmdHold"_s)->text(), InformationDisplay::PauseCaption);
}

void tst_ConsolePanels::switchTabEnablesOnlyTheActivePanel_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    // These are the information panel's controls, all disabled whenever another panel is active.
    const QStringList info {u"cmdShowMessage"_s, u"cmdShowEvents"_s, u"cmdShowVerses"_s, u"cmdShowPrayers"_s,
        u"cmdHold"_s, u"cmdSkip"_s, u"lstEvents"_s};
    QTest::newRow("scripture") << 1 << 1 << QStringList {u"cmdScroll0"_s, u"cmdScroll1"_s, u"cmdUpdate"_s}
                               << QStringList {u"cmdV1"_s, u"cmdCycle"_s} + info;
    QTest::newRow("information, two events")
        << 2 << 1 << QStringList {u"cmdShowEvents"_s, u"cmdHold"_s, u"cmdSkip"_s, u"lstEvents"_s}
        << QStringList {u"cmdUpdate"_s, u"cmdScroll1"_s, u"cmdV1"_s};
    // A single verse has nothing to rotate, so Pause stays off.
    QTest::newRow("information, one verse: no pause")
        << 2 << 2 << QStringList {u"cmdShowVerses"_s} << QStringList {u"cmdHold"_s, u"cmdUpdate"_s};
    QTest::newRow("information, empty message") << 2 << 0 << QStringList {} << QStringList {u"cmdShowMessage"_s};
    QTest::newRow("songs after information")
        << 0 << 1 << QStringList {u"cmdV1"_s, u"cmdCycle"_s} << QStringList {u"cmdUpdate"_s} + info;
}

void tst_ConsolePanels::switchTabEnablesOnlyTheActivePanel()
{
    QFETCH(int, panel);
    QFETCH(int, kind);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    // Two events and one verse. The test switches to information first so each row also covers
    // leaving it.
    auto f = make(2, 1);
    chooseInformation(*f, kind);
    f->console->SwitchTab(Panel::Information);
    f->console->SwitchTab(Panel(panel));
    for (const QString& name : enabled)
        QVERIFY2(f->find<QWidget>(name)->isEnabled(), qPrintable(name));
    for (const QString& name : disabled)
        QVERIFY2(!f->find<QWidget>(name)->isEnabled(), qPrintable(name));
}

void tst_ConsolePanels::automaticDisplayAtStartup_data()
{
    QTest::addColumn<int>("autoShow");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<bool>("running");
    // Title and text of the start-up box, joined by "|" as the stub below records them.
    const QString box = u"Bypass Auto Display|Click the OK button to bypass the automatic display of %1."_s;
    // Answer 0 lets the automatic display go ahead on the information panel. A message is shown
    // once without a rotation, while events and verses leave the timer running.
    QTest::newRow("message, box left alone") << 1 << 0 << box.arg(u"messages"_s) << 2 << QList<int> {3} << false;
    QTest::newRow("message, OK bypasses") << 1 << 1 << box.arg(u"messages"_s) << 0 << QList<int> {} << false;
    QTest::newRow("events, box left alone") << 2 << 0 << box.arg(u"events"_s) << 2 << QList<int> {4} << true;
    QTest::newRow("events, OK bypasses") << 2 << 1 << box.arg(u"events"_s) << 0 << QList<int> {} << false;
    QTest::newRow("verses, box left alone") << 3 << 0 << box.arg(u"verses"_s) << 2 << QList<int> {5} << true;
    // Prayers with no typed text ask nothing and show nothing.
    QTest::newRow("prayers, none typed: no box") << 4 << 0 << QString() << 0 << QList<int> {} << false;
    QTest::newRow("nothing chosen") << 0 << 0 << QString() << 0 << QList<int> {} << false;
}

void tst_ConsolePanels::automaticDisplayAtStartup()
{
    QFETCH(int, autoShow);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(int, panel);
    QFETCH(QList<int>, kinds);
    QFETCH(bool, running);
    ConsoleFixture f;
    writeEvents(f, 2);
    writeVerses(f, 2);
    f.store.writeInt(SettingsSection::Computer, u"Auto Show"_s, autoShow);
    f.store.write(SettingsSection::Computer, u"Message"_s, u"Welcome"_s);
    f.start();
    QString seen;
    // The stub answers only a five-second box with the row's answer, and any other box with -1.
    f.console->setTimedMessageBox([&](QWidget*, const QString& text, const QString& title, int seconds) {
        seen = title + u"|"_s + text;
        return seconds == 5 ? answer : -1;
    });
    f.console->ShowControlPanel(true);
    QCOMPARE(seen, asked);
    QCOMPARE(int(f.console->activePanel()), panel);
    QList<int> projected;
    for (const auto& change : f.projection.changes)
        projected << change.second;
    QCOMPARE(projected, kinds);
    QCOMPARE(f.timer.enabled, running);
    if (autoShow > 0)
        QCOMPARE(ctl<QComboBox>(*f.console, u"cboText"_s)->currentIndex(), autoShow - 1);
}

void tst_ConsolePanels::messageAndPrayersRestoredAndGiven()
{
    ConsoleFixture f;
    f.store.write(SettingsSection::Computer, u"Message"_s, u"Line 1\r\nLine 2"_s);
    f.store.write(SettingsSection::Computer, u"Prayer"_s, u"For the sick"_s);
    f.start();
    f.console->ShowControlPanel(false);
    // The stored CR LF shows as plain line breaks in the editor.
    QCOMPARE(f.find<QPlainTextEdit>(u"txtMessage"_s)->toPlainText(), u"Line 1\nLine 2"_s);
    f.find<QPlainTextEdit>(u"txtPrayers"_s)->setPlainText(u"For the sick\nFor travellers"_s);
    // Shutdown stores them as they stand, lines ending in CR LF.
    QCOMPARE(f.console->messageText(), u"Line 1\r\nLine 2"_s);
    QCOMPARE(f.console->prayerText(), u"For the sick\r\nFor travellers"_s);
}

void tst_ConsolePanels::scriptureThroughTheConsole()
{
    auto f = make(0, 2, true);
    forControl& c = *f->console;
    ScripturePanel& s = *c.scripturePanel();
    // The shipped Bible lists all 66 books.
    QCOMPARE(s.lstBook->count(), 66);
    // A rotation runs; showing a verse stops it.
    c.SwitchTab(Panel::Information);
    chooseInformation(*f, 2);
    f->find<ThemedButton>(u"cmdShowVerses"_s)->click();
    QVERIFY(f->timer.enabled);
    // A song verse is marked as shown so the test can see that showing scripture clears the mark.
    f->song().selection.setShownPart(PartKind::Verse, f->song().selection.SongVersePosition());

    c.SwitchTab(Panel::Scripture);
    f->find<QLineEdit>(u"txtInput"_s)->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), u"john 3 36"_s);
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f->find<QWidget>(u"cmdUpdate"_s));
    key(Qt::Key_Return);
    QCOMPARE(f->projection.changes.back(), (std::pair<int, int> {0, 2}));
    QCOMPARE(f->navigation->projectedText(0, ContentKind::Scripture)->title, u"John 3:36"_s);
    QVERIFY(!f->timer.enabled);
    QVERIFY(f->song().selection.SongPartKind().isEmpty());

    // Alt+N: the next verse, across the chapter's end.
    key(Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(f->navigation->projectedText(0, ContentKind::Scripture)->title, u"John 4:1"_s);
    // Three records so far: the rotation verse, then one for each scripture step. Each later step
    // adds exactly one more.
    QCOMPARE(f->projection.changes.size(), std::size_t(3));
    // Alt+P back: only the final verse is projected.
    key(Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(f->navigation->projectedText(0, ContentKind::Scripture)->title, u"John 3:36"_s);
    QCOMPARE(f->projection.changes.size(), std::size_t(4));
    // Songs active: the first step on the scripture panel shows the verse without moving.
    c.SwitchTab(Panel::Song);
    c.SwitchTab(Panel::Scripture);
    s.cmdScroll[1]->click();
    QCOMPARE(f->navigation->projectedText(0, ContentKind::Scripture)->title, u"John 3:36"_s);
    QCOMPARE(f->projection.changes.size(), std::size_t(5));
}

void tst_ConsolePanels::historyDoubleClickShowsTheVerse()
{
    auto f = make(0, 1, true);
    forControl& c = *f->console;
    ScripturePanel& s = *c.scripturePanel();
    c.SwitchTab(Panel::Scripture);
    s.cmdUpdate->click(); // Genesis 1:1
    pick(s.lstBook, 18); // Psalms
    pick(s.lstChap, 22);
    s.cmdUpdate->click(); // Psalms 23:1
    // The history holds the newest verse first, so row 1 is Genesis 1:1.
    QCOMPARE(s.cboVerseHistory->count(), 2);
    const std::size_t shown = f->projection.changes.size();

    // One click on an entry selects it after a double-click's wait, without showing.
    s.cboVerseHistory->showPopup();
    QAbstractItemView* view = s.cboVerseHistory->view();
    const QPoint genesis = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, genesis);
    // The single click takes effect only after the double-click wait, hence QTRY. Book 1 is
    // Genesis.
    QTRY_COMPARE(f->navigation->CurrentBook, 1);
    QCOMPARE(f->projection.changes.size(), shown);
    QVERIFY(!view->isVisible());

    // A double-click shows it.
    pick(s.lstBook, 18);
    s.cboVerseHistory->showPopup();
    // A press and a double-press together form the event sequence of a real double-click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, genesis);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, genesis);
    QCOMPARE(f->navigation->CurrentBook, 1);
    QCOMPARE(f->projection.changes.size(), shown + 1);
    QCOMPARE(f->navigation->projectedText(0, ContentKind::Scripture)->title, u"Genesis 1:1"_s);
    QVERIFY(!view->isVisible());
}

void tst_ConsolePanels::historyDropDownIsNarrowAndStaysOpen()
{
    auto f = make(0, 1, true);
    forControl& c = *f->console;
    ScripturePanel& s = *c.scripturePanel();
    c.SwitchTab(Panel::Scripture);
    pick(s.lstBook, 18); // Psalms
    pick(s.lstChap, 118);
    s.cmdUpdate->click(); // Psalms 119:1, a long verse
    // The same verse is shown twice, and the history keeps at least one entry for it.
    s.cmdUpdate->click();
    QComboBox* history = s.cboVerseHistory;
    QVERIFY(history->count() >= 1);
    QVERIFY(history->itemData(0, Qt::ToolTipRole).toString().contains(u"undefiled"_s));
    history->showPopup();
    QAbstractItemView* view = history->view();
    QVERIFY(view->isVisible());
    // As wide as the box (its frame aside), not as wide as the verse text.
    QVERIFY2(view->window()->width() <= history->width() + 8, qPrintable(QString::number(view->window()->width())));
    // The release of the click that opened it is no pick: the list stays open.
    const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, first);
    // The wait lasts past the double-click interval, so a delayed pick would have closed the list
    // by now.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(view->isVisible());
    history->hidePopup();
}

void tst_ConsolePanels::keystrokesShowWholeLines()
{
    QTemporaryDir dir;
    writeFile(dir.path() + u"/"_s + forKeys::KeysFile,
        "Keys\r\n  Alt+K               skip to the next event while Skip is shown; otherwise Black Screen\r\n");
    forKeys keys;
    keys.Form_Load(dir.path() + u"/"_s);
    keys.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keys));
    // A horizontal scroll range of 0 means even the long line needs no sideways scrolling.
    QCOMPARE(keys.txtKeys->horizontalScrollBar()->maximum(), 0);
}

void tst_ConsolePanels::verseFromTheOutsideBibleProgram()
{
    auto f = make(0, 1, true);
    // Each entry pairs a window title with a second string. The verse is read from the second
    // window's title.
    f->windows = {{u"Versalum"_s, u"versalum"_s}, {u" Romans 8:28 - theWord"_s, u"TheWord"_s}};
    f->console->SwitchTab(Panel::Scripture);
    QTest::mouseClick(f->find<QLabel>(u"lblVerseSearch"_s), Qt::LeftButton);
    QLineEdit* input = f->find<QLineEdit>(u"txtInput"_s);
    // The title's reference is put into the quick input with spaces in place of the colon, and the
    // input gets the focus.
    QCOMPARE(input->text(), u"Romans 8 28"_s);
    QCOMPARE(QApplication::focusWidget(), input);
    key(Qt::Key_Return);
    QCOMPARE(f->navigation->VerseReference, u"Romans 8:28"_s);
    // No outside program: nothing changes.
    f->windows.clear();
    QTest::mouseClick(f->find<QLabel>(u"lblVerseSearch"_s), Qt::LeftButton);
    QCOMPARE(f->navigation->VerseReference, u"Romans 8:28"_s);
}

void tst_ConsolePanels::headingLabels()
{
    auto f = make(0, 1, true);
    ScripturePanel& s = *f->console->scripturePanel();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Book row 11 is 2 Kings, and rows 2 and 4 give chapter 3, verse 5.
    pick(s.lstBook, 11);
    pick(s.lstChap, 2);
    pick(s.lstVerse, 4);
    QTest::mouseClick(f->find<QLabel>(u"lblBibleBookHead"_s), Qt::LeftButton);
    QCOMPARE(clipboard->text(), u"2 Kings 3:5"_s);
    // The history heading: empty history, empty clipboard; "History" adds the verse without showing it.
    QTest::mouseClick(f->find<QLabel>(u"lblBibleChapterHead"_s), Qt::LeftButton);
    QCOMPARE(clipboard->text(), QString());
    QTest::mouseClick(f->find<QLabel>(u"lblBibleHistory"_s), Qt::LeftButton);
    QVERIFY(f->projection.changes.empty());
    QTest::mouseClick(f->find<QLabel>(u"lblBibleChapterHead"_s), Qt::LeftButton);
    QCOMPARE(clipboard->text(), u"2 Kings 3:5 - "_s + f->navigation->VerseText + u"\r\n"_s);
    // "Verse" heading and Shift-click on the preview: the verse joins the rotation's file.
    QTest::mouseClick(f->find<QLabel>(u"lblBibleVerseHead"_s), Qt::LeftButton);
    QPlainTextEdit* preview = f->find<QPlainTextEdit>(u"txtVerse"_s);
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseClick(preview->viewport(), Qt::LeftButton); // without Shift: nothing
    const QByteArray line = "2 Kings 3:5|" + f->navigation->VerseText.toLatin1() + "\r\n";
    // The line is there twice because the "Verse" heading and the Shift-click each add it once,
    // while the plain click adds nothing. That gives the written verse plus two, matching
    // RotationVerseCount of 3.
    QCOMPARE(readFile(f->folders.ProgramDataFolder + modVerses::DefaultTheme), "Psalms 23:1|Verse 1\r\n" + line + line);
    QCOMPARE(f->verses.RotationVerseCount, 3);
    // The song title heading copies the selected title.
    f->song().lstTitle->setCurrentRow(0);
    QTest::mouseClick(f->find<QLabel>(u"lblSongTitleHead"_s), Qt::LeftButton);
    QCOMPARE(clipboard->text(), u"Amazing Grace"_s);
}

void tst_ConsolePanels::menuItemEnableStates_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("enabled");
    // The windows of these items come later; until then they cannot be chosen.
    for (int item :
        {MainMenu::ProjectorSettings, MainMenu::InterfaceSettings, MainMenu::ManageSongs, MainMenu::ManageHymnals,
            MainMenu::DisplayText, MainMenu::DisplayFile, MainMenu::EventCalendar, MainMenu::ScriptureRotation})
        QTest::addRow("item %d: window not there yet", item) << item << false;
    QTest::newRow("disable") << int(MainMenu::Disable) << true;
    QTest::newRow("information") << int(MainMenu::Information) << true;
    // The fixture's program folder is empty, so no manual is there and Help stays disabled.
    QTest::newRow("help without the manual") << int(MainMenu::Help) << false;
    QTest::newRow("about") << int(MainMenu::About) << true;
    QTest::newRow("exit") << int(MainMenu::Exit) << true;
}

void tst_ConsolePanels::menuItemEnableStates()
{
    QFETCH(int, item);
    QFETCH(bool, enabled);
    ConsoleFixture f;
    f.start();
    ctl<ThemedButton>(*f.console, u"cmdMenu"_s)->click();
    QMenu* menu = f.console->mainMenu()->mnuX;
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(f.console->mainMenu()->item(MainMenu::Item(item))->isEnabled(), enabled);
    menu->hide();
}

void tst_ConsolePanels::menuItemsAct()
{
    ConsoleFixture f;
    // Unlike make, this puts the keys file in the data folder, where the Keystrokes window reads
    // it.
    writeFile(f.folders.ProgramDataFolder + forKeys::KeysFile, "Keys\r\nAlt+B  blank\r\n");
    writeVerses(f, 2);
    f.start();
    forControl& c = *f.console;
    c.show();
    MainMenu& menu = *c.mainMenu();
    // A running rotation stops before any item acts; "Disa&ble" blanks and hides the projection.
    c.SwitchTab(Panel::Information);
    chooseInformation(f, 2);
    f.find<ThemedButton>(u"cmdShowVerses"_s)->click();
    QVERIFY(f.timer.enabled);
    menu.item(MainMenu::Disable)->trigger();
    QVERIFY(!f.timer.enabled);
    // "Disa&ble" presses screen button 0 and hides the projection, and its caption turns to
    // "Ena&ble".
    QCOMPARE(f.projection.backPresses, std::vector<int> {0});
    QCOMPARE(f.projectionVisible, std::vector<bool> {false});
    QCOMPARE(menu.item(MainMenu::Disable)->text(), u"Ena&ble"_s);
    menu.item(MainMenu::Disable)->trigger();
    QCOMPARE(f.projectionVisible, (std::vector<bool> {false, true}));

    // "I&nformation" toggles the Keystrokes window.
    menu.item(MainMenu::Information)->trigger();
    QVERIFY(c.keystrokesOpen());
    QVERIFY(c.keystrokesWindow()->isVisible());
    // The file's CR LF lines show as plain line breaks.
    QCOMPARE(c.keystrokesWindow()->txtKeys->toPlainText(), u"Keys\nAlt+B  blank"_s);
    menu.item(MainMenu::Information)->trigger();
    QVERIFY(!c.keystrokesOpen());
    // The window goes away only later, so the check retries.
    QTRY_VERIFY(!c.keystrokesWindow());

    QString about;
    // The hook receives the About dialog instead of it being shown, and the test reads the version
    // and title labels from it.
    c.setAboutBox([&about](QDialog* box) {
        about = box->findChild<QLabel*>(u"lblVersion"_s)->text() + u"|"_s
            + box->findChild<QLabel*>(u"lblTitle"_s)->text();
    });
    menu.item(MainMenu::About)->trigger();
    QCOMPARE(about, u"Version "_s + QString::fromLatin1(VERSALUM_VERSION) + u"|Versalum"_s);

    QSignalSpy closing(&c, &forControl::closing);
    menu.item(MainMenu::Exit)->trigger();
    QCOMPARE(closing.count(), 1);
}

void tst_ConsolePanels::toolTips_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_ConsolePanels::toolTips()
{
    QFETCH(bool, on);
    ConsoleFixture f;
    f.settings.ToolTips = on;
    // With BlackScreen on, the expected tip for cmdBack1 below is the black-screen one.
    f.settings.BlackScreen = true;
    f.start();
    const std::pair<const char16_t*, const char16_t*> tips[] = {
        {u"cmdV1", u" Show verse 1 (Alt-1). "},
        {u"cmdUpdate", u" Display the selected verse (Enter/Alt-S). "},
        {u"txtVerse", u" Currently selected Scripture. Shift-Click to add to Scripture rotation. "},
        {u"lstCross", u" Click to show cross reference. "},
        {u"cboText", u" Select Messages, Events, or Verses to display. "},
        {u"cmdShowPrayers", u" Display prayers (Alt-Y). "},
        {u"cmdMenu", u" Display the main menu. "},
        {u"cmdBack1", u" Show black screen (Alt-K). "},
    };
    for (const auto& [name, tip] : tips) {
        QWidget* w = f.find<QWidget>(QString::fromUtf16(name));
        QVERIFY2(w, qPrintable(QString::fromUtf16(name)));
        QCOMPARE(w->toolTip(), on ? QString::fromUtf16(tip) : QString());
    }
    // Skip's tip is checked only after the events kind is chosen.
    chooseInformation(f, 1);
    QCOMPARE(f.find<QWidget>(u"cmdSkip"_s)->toolTip(), on ? u" Skip to the next event (Alt-K). "_s : QString());
}

void tst_ConsolePanels::informationThroughTheDispatcher()
{
    ConsoleFixture f;
    writeEvents(f, 2);
    f.library.add(u"Amazing Grace"_s, {101, 0, 0}, 3, 1);
    // Passing true connects the console and the information module to the real dispatcher. No fake
    // projection is used for what follows.
    f.start(true);
    forControl& c = *f.console;
    c.SwitchTab(Panel::Information);
    chooseInformation(f, 1);
    f.find<ThemedButton>(u"cmdShowEvents"_s)->click();
    QVERIFY(f.projectionState.rotationRunning());
    QCOMPARE(f.dispatcher.contentFor(1, ContentKind::CalendarEvent).text, u"Event 1"_s);
    // Calling the timer handler by hand advances the rotation to part 2.
    f.information.tmrCalendarTimer();
    QCOMPARE(f.dispatcher.contentFor(2, ContentKind::CalendarEvent).text, u"Event 2"_s);
    // A song verse stops the rotation through the projection's hooks.
    c.SwitchTab(Panel::Song);
    f.song().lstTitle->setCurrentRow(0);
    // Showing a song verse stops the rotation, both in the projection state and on the manual
    // timer.
    f.song().cmdV[1]->click();
    QVERIFY(!f.projectionState.rotationRunning());
    QVERIFY(!f.timer.enabled);
}

void tst_ConsolePanels::altKSkipsWhileSkipCanAct()
{
    auto f = make(3, 1);
    forControl& c = *f->console;
    c.SwitchTab(Panel::Information);
    chooseInformation(*f, 1);
    f->find<ThemedButton>(u"cmdShowEvents"_s)->click();
    ctl<QComboBox>(*f->console, u"cboText"_s)->setFocus();
    key(Qt::Key_K, Qt::AltModifier);
    // The show records event part 1, and Alt+K skips to part 2 without pressing a screen button.
    QCOMPARE(f->projection.changes, (Changes {{1, 4}, {2, 4}}));
    QVERIFY(f->projection.backPresses.empty());
    // Elsewhere Alt+K is the second screen button's.
    c.SwitchTab(Panel::Song);
    key(Qt::Key_K, Qt::AltModifier);
    // On the song panel Alt+K presses screen button 1, and nothing new is projected.
    QTRY_COMPARE(f->projection.backPresses, std::vector<int> {1});
    QCOMPARE(f->projection.changes.size(), std::size_t(2));
}

void tst_ConsolePanels::altChordsNeverType_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("panel"); // the active panel: the box's own buttons may be off
    QTest::addColumn<int>("key");
    QTest::newRow("message box, Alt+M on another panel") << u"txtMessage"_s << 0 << int(Qt::Key_M);
    QTest::newRow("song search box, Alt+W without results") << u"txtSearch"_s << 0 << int(Qt::Key_W);
    QTest::newRow("quick select, Alt+M") << u"txtInput"_s << 1 << int(Qt::Key_M);
    QTest::newRow("message box, Alt+Z bound to nothing") << u"txtMessage"_s << 2 << int(Qt::Key_Z);
}

void tst_ConsolePanels::altChordsNeverType()
{
    QFETCH(QString, box);
    QFETCH(int, panel);
    QFETCH(int, key);
    auto f = make(1, 1);
    forControl& c = *f->console;
    c.SwitchTab(Panel(panel));
    QWidget* target = f->find<QWidget>(box);
    target->setFocus();
    QTest::keyClicks(target, u"abc"_s);
    auto text = [target] {
        if (auto* line = qobject_cast<QLineEdit*>(target))
            return line->text();
        return qobject_cast<QPlainTextEdit*>(target)->toPlainText();
    };
    const QString before = text();
    QVERIFY(before.endsWith(u"abc"_s));
    // Both Alt and Alt+Shift are tried, on boxes whose chord is disabled, unbound or belongs to
    // another control.
    this->key(key, Qt::AltModifier);
    this->key(key, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(text(), before);
}

void tst_ConsolePanels::shiftAltPressesLikeAShiftClick()
{
    auto f = make(1, 1);
    forControl& c = *f->console;
    c.SwitchTab(Panel::Information);
    chooseInformation(*f, 0);
    auto* box = f->find<QPlainTextEdit>(u"txtMessage"_s);
    box->setFocus();
    QTest::keyClicks(box, u"Welcome"_s);
    this->key(Qt::Key_M, Qt::AltModifier | Qt::ShiftModifier);
    // Alt+Shift+M shows the message as part 0 and leaves the typed text unchanged.
    QCOMPARE(f->projection.changes, (Changes {{0, 3}}));
    QCOMPARE(box->toPlainText(), u"Welcome"_s);
}

void tst_ConsolePanels::blankOrBlackStopsTheRotationForGood_data()
{
    QTest::addColumn<int>("kind"); // cboText: 1 events, 2 verses
    QTest::addColumn<bool>("pausedFirst");
    QTest::addColumn<int>("key");
    QTest::newRow("verses running, Alt+K blacks") << 2 << false << int(Qt::Key_K);
    QTest::newRow("verses paused, Alt+K blacks") << 2 << true << int(Qt::Key_K);
    QTest::newRow("events running, Alt+B blanks") << 1 << false << int(Qt::Key_B);
}

void tst_ConsolePanels::blankOrBlackStopsTheRotationForGood()
{
    QFETCH(int, kind);
    QFETCH(bool, pausedFirst);
    QFETCH(int, key);
    // Three of each kind, so the rotation has items left to skip to.
    auto f = make(3, 3);
    forControl& c = *f->console;
    c.SwitchTab(Panel::Information);
    chooseInformation(*f, kind);
    f->find<ThemedButton>(kind == 1 ? u"cmdShowEvents"_s : u"cmdShowVerses"_s)->click();
    auto* hold = f->find<ThemedButton>(u"cmdHold"_s);
    if (pausedFirst) {
        hold->click();
        QCOMPARE(hold->text(), InformationDisplay::ResumeCaption);
    }
    ctl<QComboBox>(*f->console, u"cboText"_s)->setFocus();
    // While events run on the information panel, Alt+K skips instead of blacking the screen, as
    // altKSkipsWhileSkipCanAct shows.
    if (kind == 1)
        c.SwitchTab(Panel::Song); // Alt+B and Alt+K reach the screen buttons, not Skip
    this->key(key, Qt::AltModifier);
    QTRY_VERIFY(!f->projection.backPresses.empty());
    // Stopped, and it says so: nothing left to pause, resume or skip until a Show starts it again.
    QVERIFY(!f->timer.enabled);
    QVERIFY(!hold->isEnabled());
    QVERIFY(!f->find<ThemedButton>(u"cmdSkip"_s)->isEnabled());
    QCOMPARE(hold->text(), InformationDisplay::PauseCaption);
    const std::size_t shown = f->projection.changes.size();
    // Clicking the disabled Pause neither starts the timer nor projects anything.
    hold->click();
    QVERIFY(!f->timer.enabled);
    QCOMPARE(f->projection.changes.size(), shown);
    // Show starts it again, with Pause working.
    c.SwitchTab(Panel::Information);
    f->find<ThemedButton>(kind == 1 ? u"cmdShowEvents"_s : u"cmdShowVerses"_s)->click();
    QVERIFY(f->timer.enabled);
    QVERIFY(hold->isEnabled());
}

void tst_ConsolePanels::crossReferenceViewSurvivesPanelSwitch()
{
    ConsoleFixture f;
    // The cross-reference setting puts lstCross in the place of the verse preview.
    f.settings.XRefButton = true;
    f.start(false, true);
    forControl& c = *f.console;
    c.ShowControlPanel(false);
    QApplication::setActiveWindow(&c);
    QVERIFY(QTest::qWaitForWindowActive(&c));
    ScripturePanel& s = *c.scripturePanel();
    QVERIFY(s.lstCross->isVisible() && !s.txtVerse->isVisible());
    c.SwitchTab(Panel::Scripture);
    pick(s.lstCross, 0);
    // The first cross reference of the starting verse is shown at once when picked.
    QCOMPARE(f.navigation->projectedText(0, ContentKind::Scripture)->title, u"Hebrews 11:3"_s);
    // Other panels disable the list; coming back, the view is still locked and the list takes the focus.
    c.SwitchTab(Panel::Song);
    QVERIFY(!s.lstCross->isEnabled());
    c.SwitchTab(Panel::Scripture);
    QVERIFY(s.lstCross->isEnabled());
    for (QWidget* w :
        {static_cast<QWidget*>(s.cmdUpdate), static_cast<QWidget*>(s.cmdScroll[1]), static_cast<QWidget*>(s.lstBook)})
        QVERIFY(!w->isEnabled());
    QCOMPARE(QApplication::focusWidget(), s.lstCross);
    // The reference box returns to the starting verse and unlocks the panel.
    QTest::mouseClick(s.lstCrossExit, Qt::LeftButton);
    // Exiting the cross references goes back to the starting verse, Genesis 1:1.
    QCOMPARE(f.navigation->VerseReference, u"Genesis 1:1"_s);
    QVERIFY(s.cmdUpdate->isEnabled() && s.lstBook->isEnabled());
}

QTEST_MAIN(tst_ConsolePanels)
#include "tst_ConsolePanels.moc"
