/*
 * Drives InformationDisplay through the button, list and timer handlers an operator would use, and
 * checks what reaches the fake projection, timer and settings. Each test builds a Fixture on 30
 * December 2025, writes event or verse data to the data folder, and selects that kind with
 * cboText_Click so the rotation is loaded from it. Time never passes on its own: a test advances
 * the rotation by calling the timer tick through fire, so every step is explicit. Message cleaning
 * and the Auto Show setting are also checked directly.
 */
#include "InformationFakes.h"
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/VbConvert.h"
#include "information/InformationDisplay.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A shared InformationFixture fixed on 30 December 2025 whose display panel is already active, so
// clicks act on the rotation at once.
struct Fixture : InformationFixture {
    Fixture()
        : InformationFixture(QDate(2025, 12, 30))
    {
        display.setPanelActive(true);
    }
    // Writes n events and chooses the Events kind; choosing the kind is what loads the written
    // file into the rotation, so the order of the two calls matters.
    void events(int n)
    {
        writeEvents(n);
        display.cboText_Click(InformationDisplay::EventsKind);
    }
    // Same as events: the verses must be written before the Verses kind is chosen, or the rotation
    // holds the old list.
    void verses(const QByteArray& bytes)
    {
        writeVerses(bytes);
        display.cboText_Click(InformationDisplay::VersesKind);
    }
};

// Fails the test when the rotation's timer is stopped, so a tick is only simulated where the real
// timer would fire.
void fire(FakeTimer& timer, InformationDisplay& display)
{
    QVERIFY(timer.enabled);
    display.tmrCalendarTimer();
}
} // namespace

class tst_InformationDisplay : public QObject {
    Q_OBJECT
private slots:
    void twoEventsAlternate();
    void oneVerseStays();
    void skipWhilePausedStaysPaused();
    void clickedEventPausesThenResumes();
    void holdOrSkipBeforeShowStepsTheChosenKind();
    void verseWithoutBarHasEmptyTitle();
    void cleanMessage_data();
    void cleanMessage();
    void showMessageStopsRotationAndStoresCleanText();
    void prayersAndShiftAlignment();
    void autoShowChoice();
    void editorsRefreshOnlyTheirKind();
};

void tst_InformationDisplay::twoEventsAlternate()
{
    Fixture f;
    f.events(2);
    // Two events make a rotation, so Pause and Skip are offered.
    QVERIFY(f.display.controls.cmdHold.enabled && f.display.controls.cmdSkip.enabled);
    QCOMPARE(f.display.rotation.lstEvents.size(), size_t(2));
    f.display.cmdShowEvents_Click();
    QCOMPARE(f.timer.interval, 15000);
    // Two ticks over two items wrap back to the first, giving the three texts below.
    fire(f.timer, f.display);
    fire(f.timer, f.display);
    QCOMPARE(f.texts(), QStringList({u"Event 1"_s, u"Event 2"_s, u"Event 1"_s}));
    QCOMPARE(f.projection.parts, QList<int>({1, 2, 1}));
    // The date reads in full, here across the year end.
    QCOMPARE(f.projection.shown[1].title, u"Thursday, January 1, 2026"_s);
    // Events are asserted to show with alignment 2, unlike the message's 0.
    QCOMPARE(f.projection.shown[1].alignment, 2);
}

void tst_InformationDisplay::oneVerseStays()
{
    Fixture f;
    f.verses("Psalms 100:4|Enter into his gates\r\n");
    // With a single verse there is nothing to rotate: Pause is disabled, Skip hidden, and showing
    // it starts no timer.
    QVERIFY(!f.display.controls.cmdHold.enabled);
    QVERIFY(f.display.controls.cmdShowVerses.enabled);
    QVERIFY(!f.display.controls.cmdSkip.visible);
    f.display.cmdShowVerses_Click();
    QVERIFY(!f.timer.enabled);
    QCOMPARE(f.projection.shown.size(), 1);
    QCOMPARE(f.projection.shown[0].title, u"Psalms 100:4"_s);
    QCOMPARE(f.projection.shown[0].text, u"Enter into his gates"_s);
}

void tst_InformationDisplay::skipWhilePausedStaysPaused()
{
    Fixture f;
    f.events(3);
    f.display.cmdShowEvents_Click();
    f.display.cmdHold_Click();
    QCOMPARE(f.display.controls.cmdHoldCaption, u"Res&ume"_s);
    QVERIFY(!f.timer.enabled);
    const int restarts = f.timer.restarts;
    // Skip while paused steps one item and restarts the timer count, yet leaves the timer
    // disabled, so the pause holds.
    f.display.cmdSkip_Click();
    QVERIFY(!f.timer.enabled);
    QCOMPARE(f.timer.restarts, restarts + 1);
    QCOMPARE(f.texts(), QStringList({u"Event 1"_s, u"Event 2"_s}));
    f.display.cmdHold_Click();
    QVERIFY(f.timer.enabled);
    QCOMPARE(f.display.controls.cmdHoldCaption, u"Pa&use"_s);
}

void tst_InformationDisplay::clickedEventPausesThenResumes()
{
    Fixture f;
    f.events(5);
    f.display.cmdShowEvents_Click();
    // The list index is zero-based: index 2 is "Event 3". The click pauses the rotation, which is
    // why the caption then reads Resume.
    f.display.lstEvents_Click(2);
    QCOMPARE(f.projection.hidden, 1);
    QCOMPARE(f.texts().last(), u"Event 3"_s);
    QVERIFY(!f.timer.enabled);
    QCOMPARE(f.display.controls.cmdHoldCaption, u"Res&ume"_s);
    f.display.cmdHold_Click();
    // Resuming continues from the clicked item, so the next tick shows "Event 4", not "Event 2".
    fire(f.timer, f.display);
    QCOMPARE(f.texts().last(), u"Event 4"_s);
    // Choosing another kind stops the rotation.
    f.display.cboText_Click(InformationDisplay::MessageKind);
    QVERIFY(!f.timer.enabled);
    QCOMPARE(f.display.rotation.RotationPosition, 0);
}

void tst_InformationDisplay::holdOrSkipBeforeShowStepsTheChosenKind()
{
    // After the verses have run, choosing Events and pressing Skip or Pause before "Show Events"
    // steps through the events, not through the verse kind left from before.
    Fixture f;
    f.verses("A 1:1|First verse\r\nB 2:2|Second verse\r\n");
    f.display.cmdShowVerses_Click();
    f.events(3);
    // Skip here must follow the kind chosen by events(3), not the verse rotation that ran before
    // it.
    f.display.cmdSkip_Click();
    QCOMPARE(f.projection.kinds.last(), 4);
    QCOMPARE(f.texts().last(), u"Event 1"_s);
    f.display.cmdHold_Click();
    fire(f.timer, f.display);
    QCOMPARE(f.projection.kinds.last(), 4);
    QCOMPARE(f.texts().last(), u"Event 2"_s);

    // At start-up nothing has run yet: Pause on the verses steps through verses, never a song.
    Fixture fresh;
    fresh.verses("A 1:1|First verse\r\nB 2:2|Second verse\r\n");
    // On a fresh display nothing has been shown yet, so Pause and the tick that follows must use
    // the chosen verses.
    fresh.display.cmdHold_Click();
    fire(fresh.timer, fresh.display);
    QCOMPARE(fresh.projection.kinds, QList<int>({5}));
    QCOMPARE(fresh.texts(), QStringList({u"First verse"_s}));
}

void tst_InformationDisplay::verseWithoutBarHasEmptyTitle()
{
    Fixture f;
    // The title is split at the first bar only, a line with no bar has an empty title, and the
    // empty last line still counts as an item, so the count is 3.
    f.verses("A|first|with bar\r\nno bar at all\r\n\r\n");
    QCOMPARE(f.display.rotation.RotationCount, 3);
    f.display.cmdShowVerses_Click();
    fire(f.timer, f.display);
    fire(f.timer, f.display);
    QCOMPARE(f.projection.shown[0].title, u"A"_s);
    QCOMPARE(f.projection.shown[0].text, u"first|with bar"_s);
    QCOMPARE(f.projection.shown[1].title, QString());
    QCOMPARE(f.projection.shown[1].text, u"no bar at all"_s);
    QCOMPARE(f.projection.shown[2].text, QString());
}

void tst_InformationDisplay::cleanMessage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    // Each row gives typed text and the cleaned result; line feeds alone count as line breaks,
    // blank lines are dropped, and runs of spaces shrink to one.
    QTest::newRow("blank lines") << u"One\r\n\r\n\r\nTwo"_s << u"One\r\nTwo"_s;
    QTest::newRow("trailing spaces on lines") << u"One   \r\nTwo "_s << u"One\r\nTwo"_s;
    QTest::newRow("doubled spaces") << u"One    two  three"_s << u"One two three"_s;
    QTest::newRow("leading and trailing line breaks") << u"\r\n  \r\n One\r\nTwo\r\n  \r\n"_s << u"One\r\nTwo"_s;
    QTest::newRow("line feeds from the text box") << u"One \n\nTwo\n"_s << u"One\r\nTwo"_s;
    // Text of spaces only cleans to an empty string, which also disables the message's show
    // button.
    QTest::newRow("spaces only") << u"    "_s << QString();
}

void tst_InformationDisplay::cleanMessage()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QCOMPARE(InformationDisplay::CleanMessage(typed), cleaned);
}

void tst_InformationDisplay::showMessageStopsRotationAndStoresCleanText()
{
    Fixture f;
    f.events(2);
    f.display.cmdShowEvents_Click();
    f.display.cboText_Click(InformationDisplay::MessageKind);
    f.display.txtMessage_Change(u"   "_s);
    QVERIFY(!f.display.showButtonEnabled(InformationDisplay::MessageKind));
    f.display.txtMessage_Change(u" Welcome  to\r\n\r\nworship \r\n"_s);
    QVERIFY(f.display.showButtonEnabled(InformationDisplay::MessageKind));
    // The timer is enabled by hand so the test proves that showing a message stops a running
    // rotation.
    f.timer.enabled = true; // as if a rotation still ran
    f.display.cmdShowMessage_Click();
    QVERIFY(!f.timer.enabled);
    QVERIFY(!f.display.controls.cmdHold.enabled);
    QCOMPARE(f.display.txtMessage, u"Welcome to\r\nworship"_s);
    QCOMPARE(f.projection.shown.last().title, QString());
    QCOMPARE(f.projection.shown.last().text, u"Welcome to\r\nworship"_s);
    QCOMPARE(f.projection.shown.last().alignment, 0);
    // The stored message is the cleaned text, not what was typed.
    QCOMPARE(f.settings.read(SettingsSection::Computer, u"Message"_s), u"Welcome to\r\nworship"_s);
}

void tst_InformationDisplay::prayersAndShiftAlignment()
{
    Fixture f;
    f.display.txtPrayers_Change(u"  The Smith family  "_s);
    // With Shift held the prayer text is projected with alignment 2.
    f.display.ShiftDown = true;
    const auto shown = f.display.projectedText(0, ContentKind::Prayers);
    QCOMPARE(shown->title, u"Prayer Requests"_s);
    QCOMPARE(shown->text, u"The Smith family"_s);
    QCOMPARE(shown->alignment, 2);
    // projectedText returns nothing for a song verse kind.
    QVERIFY(!f.display.projectedText(0, ContentKind::SongVerse));
    f.display.storeTexts();
    // Unlike the message, the stored prayer text keeps its spaces; only the projected copy is
    // trimmed.
    QCOMPARE(f.settings.read(SettingsSection::Computer, u"Prayer"_s), u"  The Smith family  "_s);
}

void tst_InformationDisplay::autoShowChoice()
{
    Fixture f;
    QCOMPARE(f.display.AutoShow(), 0);
    f.settings.write(SettingsSection::Computer, u"Auto Show"_s, u"3"_s);
    QCOMPARE(f.display.AutoShow(), 3);
    // A value out of the accepted range reads back as 0, the same as no setting.
    f.settings.write(SettingsSection::Computer, u"Auto Show"_s, u"9"_s);
    QCOMPARE(f.display.AutoShow(), 0);
    QCOMPARE(InformationDisplay::bypassText(2), u"Click the OK button to bypass the automatic display of events."_s);
    // No events: the show button is disabled and pressing it starts nothing.
    f.display.cboText_Click(InformationDisplay::EventsKind);
    QVERIFY(!f.display.showButtonEnabled(InformationDisplay::EventsKind));
    f.display.pressShowButton(InformationDisplay::EventsKind);
    QVERIFY(f.projection.shown.isEmpty());
    // Only the chosen kind's button can be pressed.
    f.verses("A|a\r\n");
    // With verses loaded but Events not chosen, the Events button stays disabled.
    QVERIFY(!f.display.showButtonEnabled(InformationDisplay::EventsKind));
    f.display.pressShowButton(InformationDisplay::VersesKind);
    QCOMPARE(f.texts(), QStringList({u"a"_s}));
}

// Closing the calendar editor or the rotation window refreshes the chosen kind only: verse items put
// into a chosen event rotation would make it count verses and step past its list.
void tst_InformationDisplay::editorsRefreshOnlyTheirKind()
{
    Fixture f;
    f.verses("A 1:1|a\r\nB 1:1|b\r\nC 1:1|c\r\n");
    f.events(2);
    // A verse is added while Events is chosen, so versesEdited must leave the two-event rotation
    // untouched.
    f.versesModule.AddVerse(u"D 1:1"_s, u"d"_s);
    f.display.versesEdited();
    QCOMPARE(f.display.rotation.RotationCount, 2);

    // An event 20 days ahead is stored but not listed; "Show Events" follows the listed ones.
    writeFile(f.folders.ProgramDataFolder + modCalendar::CalendarFile,
        VbConvert::shortDate(f.today.addDays(20)).toLatin1() + "|Far off\r\n");
    // The only event now lies outside the listed span, so the event rotation empties and Show
    // Events is disabled.
    f.display.calendarEdited();
    QCOMPARE(f.display.rotation.RotationCount, 0);
    QVERIFY(!f.display.controls.cmdShowEvents.enabled);

    f.display.cboText_Click(InformationDisplay::VersesKind);
    f.versesModule.AddVerse(u"E 1:1"_s, u"e"_s);
    // With Verses chosen, the calendar refresh leaves the verse rotation at its earlier four
    // items, including D.
    f.display.calendarEdited();
    QCOMPARE(f.display.rotation.RotationCount, 4);
    // Only the verse refresh reloads the list, taking in E as the fifth and last item.
    f.display.versesEdited();
    QCOMPARE(f.display.rotation.RotationCount, 5);
    QCOMPARE(f.display.rotation.RotationItems.back(), u"E 1:1|e"_s);
    QVERIFY(f.display.controls.cmdShowVerses.enabled);
}

QTEST_GUILESS_MAIN(tst_InformationDisplay)
#include "tst_InformationDisplay.moc"
