/*
 * Drives the information panel through its message, events, verses and prayers kinds against the
 * fakes from InformationFixture. Fixture writes four events and two verses for today's date, and
 * makes the panel active with Shift always up. Every test switches kind through choose(), which
 * sets the combo and then runs its click handler. The tests read the timer's enabled flag directly
 * and call tmrCalendarTimer by hand, so nothing waits on real time.
 */
#include "InformationFakes.h"
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/VbConvert.h"
#include "information/InformationDisplay.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"
#include "information/widgets/InformationPanel.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
struct Fixture : InformationFixture {
    Fixture()
        : InformationFixture(QDate::currentDate())
    {
        // Read back as "Event 1" to "Event 4".
        writeEvents(4);
        writeVerses("John 3:16|For God\r\nJohn 1:1|In the beginning\r\n");
        panel.setShiftDown([] { return false; });
        panel.setPanelActive(true);
    }
    void choose(int kind)
    {
        panel.cboText->setCurrentIndex(kind);
        // The handler is called here so the kind's controls switch before the next line.
        panel.cboText_Click();
    }
    // A member of the derived struct, so it is built after the base's display it receives.
    InformationPanel panel {display, nullptr};
};
} // namespace

class tst_InformationPanel : public QObject {
    Q_OBJECT
private slots:
    void kindShowsItsControls_data();
    void kindShowsItsControls();
    void eventsRotateStepPauseResumeSkip();
    void clickedEventShowsAndPauses();
    void messageCleanedShownAndStored();
    void inactivePanelDisablesButtons();
};

void tst_InformationPanel::kindShowsItsControls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("message") << 0 << QStringList {u"txtMessage"_s, u"cmdShowMessage"_s};
    QTest::newRow("events") << 1 << QStringList {u"lstEvents"_s, u"cmdShowEvents"_s, u"cmdHold"_s, u"cmdSkip"_s};
    // Verses get a hold button but no skip.
    QTest::newRow("verses, no skip") << 2 << QStringList {u"cmdShowVerses"_s, u"cmdHold"_s};
    QTest::newRow("prayers") << 3 << QStringList {u"txtPrayers"_s, u"cmdShowPrayers"_s};
}

void tst_InformationPanel::kindShowsItsControls()
{
    QFETCH(int, kind);
    QFETCH(QStringList, visible);
    Fixture f;
    // Shown first, because isVisible is false for every child of a hidden window.
    f.panel.show();
    f.choose(kind);
    const QStringList all {u"txtMessage"_s, u"txtPrayers"_s, u"lstEvents"_s, u"cmdShowMessage"_s, u"cmdShowEvents"_s,
        u"cmdShowVerses"_s, u"cmdShowPrayers"_s, u"cmdHold"_s, u"cmdSkip"_s};
    for (const QString& name : all) {
        auto* w = f.panel.findChild<QWidget*>(name);
        // A missing widget fails with its name.
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->isVisible(), visible.contains(name));
    }
}

void tst_InformationPanel::eventsRotateStepPauseResumeSkip()
{
    Fixture f;
    f.choose(InformationDisplay::EventsKind);
    QCOMPARE(f.panel.lstEvents->count(), 4);
    auto* show = f.panel.findChild<QPushButton*>(u"cmdShowEvents"_s);
    auto* hold = f.panel.findChild<QPushButton*>(u"cmdHold"_s);
    auto* skip = f.panel.findChild<QPushButton*>(u"cmdSkip"_s);
    QVERIFY(show->isEnabled() && hold->isEnabled() && skip->isEnabled());
    show->click();
    // The Show click starts the rotation timer.
    QVERIFY(f.timer.enabled);
    // One manual tick. Together with the click, two events have been projected in order, as kind
    // 4.
    f.display.tmrCalendarTimer();
    QCOMPARE(f.texts(), QStringList({u"Event 1"_s, u"Event 2"_s}));
    QCOMPARE(f.projection.kinds.last(), 4);
    hold->click();
    QCOMPARE(hold->text(), u"Res&ume"_s);
    QVERIFY(!f.timer.enabled);
    skip->click(); // shows the next item, stays paused
    QCOMPARE(f.texts().last(), u"Event 3"_s);
    QVERIFY(!f.timer.enabled);
    // Resuming restores the caption and restarts the timer.
    hold->click();
    QCOMPARE(hold->text(), u"Pa&use"_s);
    QVERIFY(f.timer.enabled);

    // Verses: kind 5, title the reference.
    f.choose(InformationDisplay::VersesKind);
    // Switching kind stops the rotation and resets the hold caption.
    QVERIFY(!f.timer.enabled);
    QCOMPARE(hold->text(), u"Pa&use"_s);
    f.panel.findChild<QPushButton*>(u"cmdShowVerses"_s)->click();
    QCOMPARE(f.projection.kinds.last(), 5);
    QCOMPARE(f.projection.shown.last().title, u"John 3:16"_s);
}

void tst_InformationPanel::clickedEventShowsAndPauses()
{
    Fixture f;
    f.choose(InformationDisplay::EventsKind);
    f.panel.show();
    QListWidget* list = f.panel.lstEvents;
    // Clicks the centre of row 2, the third event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    // The click hides the projection once, shows only that event and pauses the rotation.
    QCOMPARE(f.projection.hidden, 1);
    QCOMPARE(f.texts(), QStringList({u"Event 3"_s}));
    QCOMPARE(f.panel.cmdHold->text(), u"Res&ume"_s);
    f.panel.cmdHold->click();
    // After resuming, the next tick goes on from the clicked event.
    f.display.tmrCalendarTimer();
    QCOMPARE(f.texts().last(), u"Event 4"_s);
}

void tst_InformationPanel::messageCleanedShownAndStored()
{
    Fixture f;
    f.choose(InformationDisplay::MessageKind);
    auto* show = f.panel.findChild<QPushButton*>(u"cmdShowMessage"_s);
    // An empty message keeps Show disabled.
    QVERIFY(!show->isEnabled());
    // Outer blanks, runs of spaces and empty lines are all dropped from this text.
    f.panel.txtMessage->setPlainText(u"\n  Welcome  to   church  \n\n\nCoffee after \n"_s);
    QVERIFY(show->isEnabled());
    show->click();
    QCOMPARE(f.projection.kinds, QList<int>({3}));
    // Projected and stored in settings with CRLF, while the box keeps "\n".
    QCOMPARE(f.texts(), QStringList({u"Welcome to church\r\nCoffee after"_s}));
    QCOMPARE(f.panel.txtMessage->toPlainText(), u"Welcome to church\nCoffee after"_s);
    QCOMPARE(f.settings.read(SettingsSection::Computer, u"Message"_s), u"Welcome to church\r\nCoffee after"_s);

    // Blanks alone count as empty.
    f.panel.txtMessage->setPlainText(u"   "_s);
    QVERIFY(!show->isEnabled());
}

void tst_InformationPanel::inactivePanelDisablesButtons()
{
    Fixture f;
    f.choose(InformationDisplay::EventsKind);
    // An inactive panel disables the three buttons and the list, and reactivating it enables them
    // again.
    f.panel.setPanelActive(false);
    for (QPushButton* b : {f.panel.cmdShowEvents, f.panel.cmdHold, f.panel.cmdSkip})
        QVERIFY(!b->isEnabled());
    QVERIFY(!f.panel.lstEvents->isEnabled());
    f.panel.setPanelActive(true);
    QVERIFY(f.panel.cmdShowEvents->isEnabled() && f.panel.lstEvents->isEnabled());
}

QTEST_MAIN(tst_InformationPanel)
#include "tst_InformationPanel.moc"
