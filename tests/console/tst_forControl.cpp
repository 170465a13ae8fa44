#include "ConsoleFixture.h"
#include "base/Twips.h"
#include "console/widgets/ConsoleParts.h"
#include "ui/ThemedButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using Changes = std::vector<std::pair<int, int>>;

QColor windowColor(QWidget* w)
{
    return w->palette().color(QPalette::Window);
}
QColor textColor(QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}
} // namespace

class tst_forControl : public QObject {
    Q_OBJECT
private:
    // Songs: 1 "Amazing Grace" 3 verses 1 chorus; 2 "Be Thou My Vision" 2 verses; 3 "Blessed Assurance"
    // chorus only (3 choruses); 4 "Great Is Thy Faithfulness" 2 verses 2 choruses.
    std::unique_ptr<ConsoleFixture> make(bool show = true)
    {
        auto f = std::make_unique<ConsoleFixture>();
        f->library.add(u"Amazing Grace"_s, {101, 12, 0}, 3, 1, u"how sweet the sound"_s);
        f->library.add(u"Be Thou My Vision"_s, {1000, 101, 0}, 2, 0, u"o lord of my heart"_s);
        f->library.add(u"Blessed Assurance"_s, {100, 0, 0}, 0, 3, u"jesus is mine"_s);
        f->library.add(u"Great Is Thy Faithfulness"_s, {0, 0, 0}, 2, 2, u"o god my father sweet"_s);
        f->start();
        if (show) {
            f->console->ShowControlPanel(false);
            QApplication::setActiveWindow(f->console.get());
            // Keys and focus go nowhere on an inactive window: the test fails here rather than later.
            if (!QTest::qWaitForWindowActive(f->console.get()))
                QTest::qFail("the console window did not become active", __FILE__, __LINE__);
        }
        return f;
    }
    void choose(ConsoleFixture& f, const QString& title)
    {
        const auto items = f.song().lstTitle->findItems(title, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        f.song().lstTitle->setCurrentItem(items.first());
    }
    void doubleClickTitle(ConsoleFixture& f, const QString& title)
    {
        choose(f, title);
        QListWidget* list = f.song().lstTitle;
        const QRect r = list->visualItemRect(list->currentItem());
        // A real double-click: press, release, then the double-click press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    void key(ConsoleFixture& f, int k, Qt::KeyboardModifiers mods = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : f.console.get();
        QTest::keyClick(target, Qt::Key(k), mods);
    }

private slots:
    void switchTabEnablesAndColoursOnlyTheActivePanel();
    void ctrlTabCyclesThroughPanels();
    void accessKeysAndRoutingButtons();
    void coloursComeFromSettings();
    void cycleWalksVersesAndChoruses();
    void chorusOnlySongAndDigitKeys();
    void partButtonColours();
    void numberLists();
    void searchByNumberAndWords();
    void searchEscapeTwiceReturnsToSongBefore();
    void searchArrowsAndNoHits();
    void letterButtonsWrap();
    void favouritesAndHistory();
    void altChordsInTheSearchBox_data();
    void altChordsInTheSearchBox();
    void sharedNumbersListEachSong();
    void usageBeforeEachPart();
    void keyBox();
    void automaticDisplayBypass();
    void classicSizeIsTheSmallest();
    void sizeComesBack_data();
    void sizeComesBack();
    void growsWithTheWindow_data();
    void growsWithTheWindow();
    void throughTheDispatcher();
    void overLongSongFallsBackToFirstTitle();
};

void tst_forControl::switchTabEnablesAndColoursOnlyTheActivePanel()
{
    auto f = make();
    forControl& c = *f->console;
    QCOMPARE(c.activePanel(), Panel::Song);
    QVERIFY(f->find<ThemedButton>(u"cmdV1"_s)->isEnabled());
    QVERIFY(f->find<ThemedButton>(u"cmdCycle"_s)->isEnabled());
    QVERIFY(!f->find<ThemedButton>(u"cmdUpdate"_s)->isEnabled());
    QVERIFY(!f->find<ThemedButton>(u"cmdShowMessage"_s)->isEnabled());

    c.SwitchTab(Panel::Scripture);
    QVERIFY(!f->find<ThemedButton>(u"cmdV1"_s)->isEnabled());
    QVERIFY(!f->find<ThemedButton>(u"cmdC1"_s)->isEnabled());
    QVERIFY(!f->find<ThemedButton>(u"cmdCycle"_s)->isEnabled());
    for (const QString& name : {u"cmdScroll0"_s, u"cmdScroll1"_s, u"cmdUpdate"_s})
        QVERIFY2(f->find<ThemedButton>(name)->isEnabled(), qPrintable(name));
    const QColor inactive(105, 105, 105), inactiveText(173, 173, 173), active(240, 240, 240);
    QCOMPARE(windowColor(ctl<QWidget>(c, u"picView0"_s)), inactive);
    QCOMPARE(ctl<ThemedButton>(c, u"cmdTab0"_s)->backColor(), inactive);
    QCOMPARE(ctl<ThemedButton>(c, u"cmdTab0"_s)->foreColor(), inactiveText);
    QCOMPARE(windowColor(ctl<QWidget>(c, u"picView1"_s)), active);
    QCOMPARE(ctl<ThemedButton>(c, u"cmdTab1"_s)->foreColor(), QColor(0, 0, 0));
    QCOMPARE(textColor(f->find<QLabel>(u"lblSongTitleHead"_s)), inactiveText);
    QCOMPARE(textColor(f->find<QLabel>(u"lblSearch"_s)), inactiveText);
    QCOMPARE(textColor(f->find<QLabel>(u"lblBibleBookHead"_s)), QColor(0, 0, 0));
    QCOMPARE(f->find<ConsoleShape>(u"shpScripture"_s)->borderColor(), QColor(0, 0, 0));
    QCOMPARE(f->find<ConsoleShape>(u"shpSong0"_s)->borderColor(), inactiveText);

    // The information panel enables its show button only when there is something to show.
    c.SwitchTab(Panel::Information);
    QVERIFY(!f->find<ThemedButton>(u"cmdUpdate"_s)->isEnabled());
    QVERIFY(!f->find<ThemedButton>(u"cmdShowMessage"_s)->isEnabled());
    f->find<QPlainTextEdit>(u"txtMessage"_s)->setPlainText(u"Welcome"_s);
    c.SwitchTab(Panel::Information);
    QVERIFY(f->find<ThemedButton>(u"cmdShowMessage"_s)->isEnabled());
    c.SwitchTab(Panel::Song);
    QVERIFY(!f->find<ThemedButton>(u"cmdShowMessage"_s)->isEnabled());
    QVERIFY(f->find<ThemedButton>(u"cmdV1"_s)->isEnabled());
    QCOMPARE(windowColor(ctl<QWidget>(c, u"picView2"_s)), inactive);

    // A click on the active tab changes nothing but moves the focus.
    ctl<ThemedButton>(c, u"cmdTab0"_s)->click();
    QCOMPARE(c.activePanel(), Panel::Song);
    QCOMPARE(QApplication::focusWidget(), f->find<QWidget>(u"cmdCycle"_s));
}

void tst_forControl::ctrlTabCyclesThroughPanels()
{
    auto f = make();
    forControl& c = *f->console;
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        key(*f, Qt::Key_Tab, Qt::ControlModifier);
        seen << int(c.activePanel());
    }
    QCOMPARE(seen, (QList<int> {1, 2, 0}));
    key(*f, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c.activePanel(), Panel::Information);
    key(*f, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c.activePanel(), Panel::Scripture);
    // Plain Tab only moves the focus.
    key(*f, Qt::Key_Tab);
    QCOMPARE(c.activePanel(), Panel::Scripture);
}

void tst_forControl::accessKeysAndRoutingButtons()
{
    auto f = make();
    forControl& c = *f->console;
    key(*f, Qt::Key_B, Qt::AltModifier);
    QTRY_COMPARE(f->projection.backPresses, (std::vector<int> {0}));
    key(*f, Qt::Key_K, Qt::AltModifier);
    QTRY_COMPARE(f->projection.backPresses, (std::vector<int> {0, 1}));
    key(*f, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), f->find<QWidget>(u"txtSearch"_s));
    key(*f, Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), f->find<QWidget>(u"cboFav"_s));
    key(*f, Qt::Key_Q, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), f->find<QWidget>(u"txtInput"_s));
    QCOMPARE(c.activePanel(), Panel::Scripture); // a reference typed there can be shown
    c.SwitchTab(Panel::Song);

    // Alt+N cycles the song on the song panel and does nothing to it on the scripture panel.
    choose(*f, u"Amazing Grace"_s);
    key(*f, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(f->projection.changes, (Changes {{1, 0}}));
    c.SwitchTab(Panel::Scripture);
    key(*f, Qt::Key_N, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(f->projection.changes.size(), std::size_t(1));
    // The part buttons of an inactive panel ignore their keys.
    key(*f, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(f->projection.changes.size(), std::size_t(1));

    // Alt+A adds the song to the favourites only while the button is enabled.
    c.SwitchTab(Panel::Song);
    key(*f, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(f->library.savedFavorites, QStringList {u"Amazing Grace"_s});
}

void tst_forControl::coloursComeFromSettings()
{
    ConsoleFixture f;
    f.library.add(u"Song"_s, {1, 0, 0}, 1, 0);
    f.store.write(SettingsSection::Computer, u"Active Color"_s, QString::number(vbRgb(10, 20, 30)));
    f.store.write(SettingsSection::Computer, u"Form Color"_s, QString::number(vbRgb(1, 2, 3)));
    f.store.write(SettingsSection::Computer, u"Button Background Color"_s, QString::number(vbRgb(50, 60, 70)));
    f.store.write(SettingsSection::Computer, u"Typing Background Color"_s, QString::number(vbRgb(9, 9, 99)));
    f.store.write(SettingsSection::Computer, u"Info Buttons Background Color"_s, QString::number(vbRgb(7, 7, 7)));
    f.store.write(SettingsSection::Computer, u"Black Button Background Color"_s, QString::number(vbRgb(0, 0, 1)));
    f.settings.BlackScreen = true;
    f.settings.ToolTips = true;
    f.start();
    forControl& c = *f.console;
    QCOMPARE(windowColor(ctl<QWidget>(c, u"picView0"_s)), QColor(10, 20, 30));
    QCOMPARE(windowColor(&c), QColor(1, 2, 3));
    QCOMPARE(f.find<ThemedButton>(u"cmdV1"_s)->backColor(), QColor(50, 60, 70));
    QCOMPARE(f.find<ThemedButton>(u"cmdMenu"_s)->backColor(), QColor(7, 7, 7));
    QCOMPARE(f.find<QLineEdit>(u"txtSearch"_s)->palette().color(QPalette::Base), QColor(9, 9, 99));
    QCOMPARE(f.find<QListWidget>(u"lstTitle"_s)->palette().color(QPalette::Base), QColor(255, 255, 255));
    QCOMPARE(ctl<ThemedButton>(c, u"cmdBack1"_s)->text(), u"Blac&k Screen"_s);
    QCOMPARE(ctl<ThemedButton>(c, u"cmdBack1"_s)->backColor(), QColor(0, 0, 1));
    QCOMPARE(ctl<ThemedButton>(c, u"cmdBack1"_s)->toolTip(), u" Show black screen (Alt-K). "_s);
    f.settings.BlackScreen = false;
    f.settings.ToolTips = false;
    c.SetTopButtons();
    QCOMPARE(ctl<ThemedButton>(c, u"cmdBack1"_s)->text(), u"Blan&k Screen"_s);
    QCOMPARE(ctl<ThemedButton>(c, u"cmdBack1"_s)->toolTip(), QString());
    QCOMPARE(ctl<ThemedButton>(c, u"cmdBack1"_s)->backColor(), QColor(240, 240, 240));
    // Tab buttons take the tab shape, the others the button shape.
    QCOMPARE(ctl<ThemedButton>(c, u"cmdTab0"_s)->buttonShape(), 2);
    QCOMPARE(f.find<ThemedButton>(u"cmdV1"_s)->buttonShape(), 0);
    QCOMPARE(f.find<ThemedButton>(u"cmdV1"_s)->buttonStyle(), 4);
}

void tst_forControl::cycleWalksVersesAndChoruses()
{
    auto f = make();
    doubleClickTitle(*f, u"Amazing Grace"_s);
    QCOMPARE(f->projection.changes, (Changes {{1, 0}}));
    for (std::size_t i = 2; i <= 7; ++i) {
        key(*f, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(f->projection.changes.size(), i);
    }
    QCOMPARE(f->projection.changes, (Changes {{1, 0}, {1, 1}, {2, 0}, {1, 1}, {3, 0}, {1, 1}, {1, 0}}));
    QCOMPARE(QApplication::focusWidget(), f->find<QWidget>(u"cmdCycle"_s));
    // The projection reads the title and the part's text from the song model.
    const auto shown = f->console->songSelection().projectedText(1, ContentKind::SongVerse);
    QVERIFY(shown);
    QCOMPARE(shown->title, u"Amazing Grace"_s);
    QCOMPARE(shown->text, u"Amazing Grace verse 1\r\n"_s);
    QCOMPARE(f->console->songSelection().projectedText(1, ContentKind::Scripture), std::nullopt);
}

void tst_forControl::chorusOnlySongAndDigitKeys()
{
    auto f = make();
    doubleClickTitle(*f, u"Blessed Assurance"_s);
    QCOMPARE(f->projection.changes, (Changes {{1, 1}}));
    QVERIFY(!f->find<ThemedButton>(u"cmdV1"_s)->isVisible());
    QVERIFY(f->find<ThemedButton>(u"cmdC3"_s)->isVisible());
    f->song().cmdCycle->click();
    f->song().cmdCycle->click();
    f->song().cmdCycle->click();
    QCOMPARE(f->projection.changes, (Changes {{1, 1}, {2, 1}, {3, 1}, {1, 1}}));
    f->projection.changes.clear();

    choose(*f, u"Be Thou My Vision"_s); // two verses, no chorus
    key(*f, Qt::Key_3, Qt::AltModifier);
    key(*f, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(f->projection.changes, Changes {});
    key(*f, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(f->projection.changes, (Changes {{2, 0}}));

    choose(*f, u"Great Is Thy Faithfulness"_s);
    key(*f, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(f->projection.changes, (Changes {{2, 0}, {2, 1}}));
}

void tst_forControl::partButtonColours()
{
    auto f = make();
    SongPanelControls p = f->song();
    // The default theme's light grey "Active Button" hardly stands out from the panel: the part on the
    // screen is black instead, the easiest button to find.
    const QColor normal(240, 240, 240), current(0, 0, 0), shown(95, 95, 95);
    choose(*f, u"Amazing Grace"_s);
    p.cmdV[1]->click();
    QCOMPARE(p.cmdV[1]->backColor(), current);
    p.cmdC[1]->click();
    QCOMPARE(p.cmdC[1]->backColor(), current);
    QCOMPARE(p.cmdV[1]->backColor(), shown);
    p.cmdV[2]->click();
    QCOMPARE(p.cmdC[1]->backColor(), normal);
    QCOMPARE(p.cmdV[2]->backColor(), current);
    p.cmdV[2]->click(); // the part on the screen again stays current
    QCOMPARE(p.cmdV[2]->backColor(), current);
    QCOMPARE(p.cmdV[1]->backColor(), shown);
    // A new song starts the cycle again.
    choose(*f, u"Great Is Thy Faithfulness"_s);
    QCOMPARE(p.selection.SongPartKind(), QString());
    QCOMPARE(p.selection.LastMarkedButton(), 0);
}

void tst_forControl::numberLists()
{
    auto f = make();
    SongPanelControls p = f->song();
    QStringList book1;
    for (int i = 0; i < p.cboNumber[0]->count(); ++i)
        book1 << p.cboNumber[0]->itemText(i);
    QCOMPARE(book1, (QStringList {u"---"_s, u"100"_s, u"1000"_s, u"101"_s}));
    QVERIFY(p.cboNumber[0]->isVisible());
    QVERIFY(!p.cboNumber[2]->isVisible()); // book 3 not in use
    QCOMPARE(f->find<QLabel>(u"lblSongBook0"_s)->text(), u"Red Hymnal:"_s);

    choose(*f, u"Great Is Thy Faithfulness"_s); // in no book
    QCOMPARE(p.cboNumber[0]->currentText(), u"---"_s);
    QCOMPARE(p.cboNumber[1]->currentText(), u"---"_s);
    QCOMPARE(f->console->songSelection().songNumberText(0), u"---"_s);

    // Choosing a number chooses its song; the other book shows its own number.
    p.cboNumber[0]->setCurrentIndex(2); // 1000
    emit p.cboNumber[0]->activated(p.cboNumber[0]->currentIndex());
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Be Thou My Vision"_s);
    QCOMPARE(p.cboNumber[1]->currentText(), u"101"_s);
    QCOMPARE(f->console->songSelection().songNumberText(1), u"101"_s);
    QCOMPARE(QApplication::focusWidget(), f->find<QWidget>(u"cmdCycle"_s));

    // Choosing "---" while the song has a number there puts the number back.
    p.cboNumber[0]->setCurrentIndex(0);
    emit p.cboNumber[0]->activated(p.cboNumber[0]->currentIndex());
    QCOMPARE(p.cboNumber[0]->currentText(), u"1000"_s);

    // Enter in a number list chooses the entry; letters cannot be typed there.
    p.cboNumber[0]->setFocus();
    p.cboNumber[0]->setCurrentIndex(1);
    QTest::keyClick(p.cboNumber[0], Qt::Key_Return);
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Blessed Assurance"_s);
}

void tst_forControl::searchByNumberAndWords()
{
    auto f = make();
    SongPanelControls p = f->song();
    p.txtSearch->setFocus();
    QTest::keyClicks(p.txtSearch, u"101"_s);
    QCOMPARE(p.txtSearch->text(), u"101"_s);
    QVERIFY(p.lstSearch->isVisible());
    QVERIFY(!p.lstTitle->isVisible());
    QCOMPARE(p.lstSearch->count(), 2); // 101 in book 1 and in book 2
    QCOMPARE(p.lblSongTitleHead->text(), u"Search Results"_s);
    QVERIFY(!p.cmdLetter[0]->isEnabled());
    QVERIFY(!p.cmdV[1]->isEnabled());
    QVERIFY(!p.cboNumber[0]->isEnabled());
    QVERIFY(!p.txtKey->isEnabled());
    QVERIFY(!ctl<ThemedButton>(*f->console, u"cmdMenu"_s)->isEnabled());
    QVERIFY(p.cmdReset->isEnabled());
    QCOMPARE(QApplication::focusWidget(), p.txtSearch);
    QTest::keyClicks(p.txtSearch, u"12"_s); // a fifth digit is refused
    QCOMPARE(p.txtSearch->text(), u"1011"_s);

    // Words: capitals become small letters, punctuation is refused.
    p.cmdReset->click();
    p.txtSearch->setFocus();
    QTest::keyClicks(p.txtSearch, u"SWE,et"_s);
    QCOMPARE(p.txtSearch->text(), u"sweet"_s);
    QCOMPARE(p.lstSearch->count(), 2);
    QCOMPARE(p.lstSearch->item(0)->text(), u"Amazing Grace"_s);
    // The first result is shown, with its result buttons.
    QVERIFY(p.cmdSelectSong[0]->isVisible());
    QVERIFY(p.cmdSelectSong[0]->isEnabled());
    QVERIFY(!p.cmdSelectSong[1]->isEnabled() || p.selection.SongChorusCount() > 0);
    // Enter goes to the results; Enter there picks the song and leaves search mode.
    QTest::keyClick(p.txtSearch, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), p.lstSearch);
    p.lstSearch->setCurrentRow(1);
    QTest::keyClick(p.lstSearch, Qt::Key_Return);
    QVERIFY(p.lstTitle->isVisible());
    QVERIFY(!p.lstSearch->isVisible());
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Great Is Thy Faithfulness"_s);
    QCOMPARE(p.lblSongTitleHead->text(), u"Title"_s);
    QVERIFY(p.cmdV[1]->isEnabled());
    QVERIFY(ctl<ThemedButton>(*f->console, u"cmdMenu"_s)->isEnabled());
    QCOMPARE(QApplication::focusWidget(), p.cmdCycle);

    // "Show Verse 1" picks the highlighted result and shows its first verse.
    p.txtSearch->setFocus();
    QTest::keyClicks(p.txtSearch, u"jesus"_s);
    QCOMPARE(p.lstSearch->count(), 1);
    QVERIFY(!p.cmdSelectSong[0]->isEnabled()); // a chorus-only song has no verse 1
    p.cmdSelectSong[1]->click();
    QCOMPARE(f->projection.changes.back(), (std::pair<int, int> {1, 1}));
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Blessed Assurance"_s);
}

void tst_forControl::searchEscapeTwiceReturnsToSongBefore()
{
    auto f = make();
    SongPanelControls p = f->song();
    choose(*f, u"Be Thou My Vision"_s);
    p.txtSearch->setFocus();
    QTest::keyClicks(p.txtSearch, u"o"_s);
    QVERIFY(p.lstSearch->isVisible());
    p.lstSearch->setCurrentRow(p.lstSearch->count() - 1);
    QCOMPARE(p.selection.CurrentSong(), 4);
    QTest::keyClick(p.txtSearch, Qt::Key_Escape);
    QCOMPARE(p.txtSearch->text(), QString());
    QVERIFY(p.lstSearch->isVisible());
    QTest::keyClick(p.txtSearch, Qt::Key_Escape);
    QVERIFY(!p.lstSearch->isVisible());
    QVERIFY(p.lstTitle->isVisible());
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Be Thou My Vision"_s);
    QCOMPARE(p.selection.CurrentSong(), 2);
    QCOMPARE(p.selection.SongVerseCount(), 2);
    QVERIFY(!p.cmdReset->isEnabled());
    QCOMPARE(QApplication::focusWidget(), p.txtSearch);
    // The arrow keys do nothing in the box.
    QTest::keyClick(p.txtSearch, Qt::Key_Down);
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Be Thou My Vision"_s);
}

void tst_forControl::searchArrowsAndNoHits()
{
    auto f = make();
    SongPanelControls p = f->song();
    // One line per title, the whole title as tool tip.
    QVERIFY(!p.lstTitle->wordWrap());
    QCOMPARE(p.lstTitle->item(0)->toolTip(), p.lstTitle->item(0)->text());
    p.txtSearch->setFocus();
    QTest::keyClicks(p.txtSearch, u"o"_s);
    const int hits = p.lstSearch->count();
    QVERIFY(hits >= 2);
    QCOMPARE(p.lstSearch->currentRow(), 0);
    // Up and Down in the box move through the results, each viewed as it is reached; the focus stays.
    QTest::keyClick(p.txtSearch, Qt::Key_Down);
    QCOMPARE(p.lstSearch->currentRow(), 1);
    QCOMPARE(p.selection.CurrentSong(), p.lstSearch->item(1)->data(Qt::UserRole).toInt());
    QCOMPARE(QApplication::focusWidget(), p.txtSearch);
    QTest::keyClick(p.txtSearch, Qt::Key_Up);
    QTest::keyClick(p.txtSearch, Qt::Key_Up);
    QCOMPARE(p.lstSearch->currentRow(), 0);
    // Narrowed to nothing: said plainly, the menu usable, and Backspace brings the hits back.
    QTest::keyClicks(p.txtSearch, u"zz"_s);
    QCOMPARE(p.lstSearch->count(), 1);
    QCOMPARE(p.lstSearch->item(0)->text(), SongPanel::NoSongsFound);
    QVERIFY(ctl<ThemedButton>(*f->console, u"cmdMenu"_s)->isEnabled());
    QTest::keyClick(p.txtSearch, Qt::Key_Down);
    QCOMPARE(p.lstSearch->currentRow(), -1);
    QTest::keyClick(p.txtSearch, Qt::Key_Backspace);
    QTest::keyClick(p.txtSearch, Qt::Key_Backspace);
    QCOMPARE(p.txtSearch->text(), u"o"_s);
    QCOMPARE(p.lstSearch->count(), hits);
    QVERIFY(!ctl<ThemedButton>(*f->console, u"cmdMenu"_s)->isEnabled());
}

void tst_forControl::letterButtonsWrap()
{
    auto f = make();
    SongPanelControls p = f->song();
    choose(*f, u"Great Is Thy Faithfulness"_s);
    p.cmdLetter[1]->click();
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Be Thou My Vision"_s);
    p.cmdLetter[1]->click();
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Blessed Assurance"_s);
    p.cmdLetter[1]->click();
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Be Thou My Vision"_s);
    p.cmdLetter[25]->click(); // no title with Z: nothing changes
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Be Thou My Vision"_s);
    QCOMPARE(p.selection.SongVerseCount(), 2);
}

void tst_forControl::favouritesAndHistory()
{
    ConsoleFixture fixture;
    fixture.library.favorites = {u"Gone Song"_s, u"Be Thou My Vision"_s};
    fixture.library.add(u"Amazing Grace"_s, {1, 0, 0}, 1, 0);
    fixture.library.add(u"Be Thou My Vision"_s, {2, 0, 0}, 1, 0);
    fixture.library.add(u"Come Thou Fount"_s, {3, 0, 0}, 1, 0);
    fixture.start();
    SongPanelControls p = fixture.song();
    QCOMPARE(p.cboFav->count(), 1); // a favourite no longer in the library is left out
    QCOMPARE(fixture.library.favoriteSaves, 0);

    choose(fixture, u"Come Thou Fount"_s);
    p.cmdFav[0]->click();
    choose(fixture, u"Amazing Grace"_s);
    p.cmdFav[0]->click();
    p.cmdFav[0]->click(); // already a favourite: nothing written
    QCOMPARE(fixture.library.favoriteSaves, 2);
    QCOMPARE(fixture.library.savedFavorites,
        (QStringList {u"Amazing Grace"_s, u"Be Thou My Vision"_s, u"Come Thou Fount"_s}));
    // Choosing a favourite chooses its song.
    p.cboFav->setCurrentIndex(2);
    emit p.cboFav->activated(2);
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Come Thou Fount"_s);
    p.cmdFav[1]->click();
    QCOMPARE(fixture.library.savedFavorites, (QStringList {u"Amazing Grace"_s, u"Be Thou My Vision"_s}));

    // History: newest first, each song once, keeping its first place.
    for (const QString& title : {u"Amazing Grace"_s, u"Come Thou Fount"_s, u"Amazing Grace"_s}) {
        choose(fixture, title);
        p.cmdV[1]->click();
    }
    QStringList history;
    for (int i = 0; i < p.cboHistory->count(); ++i)
        history << p.cboHistory->itemText(i);
    QCOMPARE(history, (QStringList {u"Come Thou Fount"_s, u"Amazing Grace"_s}));
    emit p.cboHistory->activated(1);
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Amazing Grace"_s);
}

void tst_forControl::altChordsInTheSearchBox_data()
{
    QTest::addColumn<QString>("before"); // typed into the box first
    // The chord delivered to the box itself while the console does not know the box has the focus, as
    // just after a dialog closed and gave the focus back.
    QTest::addColumn<bool>("straight");
    QTest::addColumn<int>("chord"); // with Alt
    QTest::addColumn<QString>("after"); // typed after the chord
    QTest::addColumn<QString>("text"); // the box at the end
    QTest::addColumn<bool>("searching");
    QTest::addColumn<int>("shown"); // parts put on the screen
    QTest::newRow("Alt+1 reaching the box")
        << QString() << true << int(Qt::Key_1) << QString() << QString() << false << 0;
    QTest::newRow("Alt+1 shows verse 1") << QString() << false << int(Qt::Key_1) << QString() << QString() << false
                                         << 1;
    QTest::newRow("Alt+A adds a favourite")
        << QString() << false << int(Qt::Key_A) << QString() << QString() << false << 0;
    QTest::newRow("Alt+R resets the search")
        << u"sweet"_s << false << int(Qt::Key_R) << QString() << QString() << false << 0;
    QTest::newRow("Alt+C replaces the old words")
        << u"sweet"_s << false << int(Qt::Key_C) << u"jesus"_s << u"jesus"_s << true << 0;
}

// An Alt chord is a command, never text: it types nothing into the search box, starts no search, and
// leaves the song's verse and chorus lists alone.
void tst_forControl::altChordsInTheSearchBox()
{
    QFETCH(QString, before);
    QFETCH(bool, straight);
    QFETCH(int, chord);
    QFETCH(QString, after);
    QFETCH(QString, text);
    QFETCH(bool, searching);
    QFETCH(int, shown);
    auto f = make();
    SongPanelControls p = f->song();
    auto* verses = p.find<QListWidget>(u"lstVerses"_s);
    choose(*f, u"Amazing Grace"_s);
    p.txtSearch->setFocus();
    QTest::keyClicks(p.txtSearch, before);
    if (chord == Qt::Key_C)
        p.cboFav->setFocus();
    if (straight)
        p.lstTitle->setFocus();
    // The press where the keyboard sends it, the release where the focus is by then.
    QWidget* target = straight ? p.txtSearch : QApplication::focusWidget();
    QTest::keyPress(target, Qt::Key(chord), Qt::AltModifier);
    QTest::keyRelease(straight ? target : QApplication::focusWidget(), Qt::Key(chord), Qt::AltModifier);
    QTest::qWait(300); // an access key presses its button after the button's animation
    QTest::keyClicks(QApplication::focusWidget(), after);
    QCOMPARE(p.txtSearch->text(), text);
    QCOMPARE(p.lstSearch->isVisible(), searching);
    QCOMPARE(int(f->projection.changes.size()), shown);
    if (!searching) {
        QCOMPARE(p.lstTitle->currentItem()->text(), u"Amazing Grace"_s);
        QVERIFY(verses->count() > 0);
        QVERIFY(p.cmdV[3]->isVisible());
    }
    if (chord == Qt::Key_A)
        QCOMPARE(f->library.savedFavorites, QStringList {u"Amazing Grace"_s});
}

// Two songs with one number in a book are both listed under it, each with its title.
void tst_forControl::sharedNumbersListEachSong()
{
    ConsoleFixture fixture;
    fixture.library.add(u"Amazing Grace"_s, {12, 5, 0}, 1, 0);
    fixture.library.add(u"Be Thou My Vision"_s, {12, 6, 0}, 1, 0);
    fixture.library.add(u"Come Thou Fount"_s, {13, 5, 0}, 1, 0);
    fixture.start();
    SongPanelControls p = fixture.song();
    const auto entries = [&p](int book) {
        QStringList texts;
        for (int e = 0; e < p.cboNumber[std::size_t(book)]->count(); ++e)
            texts << p.cboNumber[std::size_t(book)]->itemText(e);
        return texts;
    };
    QCOMPARE(entries(0),
        (QStringList {u"---"_s, u"012 \u2013 Amazing Grace"_s, u"012 \u2013 Be Thou My Vision"_s, u"013"_s}));
    QCOMPARE(
        entries(1), (QStringList {u"---"_s, u"005 \u2013 Amazing Grace"_s, u"005 \u2013 Come Thou Fount"_s, u"006"_s}));
    // Either song can be chosen by its entry, and a song chosen by title shows its own entry.
    for (int e : {2, 1}) {
        p.cboNumber[0]->setCurrentIndex(e);
        emit p.cboNumber[0]->activated(e);
        QCOMPARE(p.lstTitle->currentItem()->text(), e == 1 ? u"Amazing Grace"_s : u"Be Thou My Vision"_s);
    }
    choose(fixture, u"Come Thou Fount"_s);
    QCOMPARE(p.cboNumber[1]->currentText(), u"005 \u2013 Come Thou Fount"_s);
    QCOMPARE(p.cboNumber[0]->currentText(), u"013"_s);
}

void tst_forControl::usageBeforeEachPart()
{
    auto f = make();
    choose(*f, u"Amazing Grace"_s);
    f->song().cmdV[1]->click();
    f->song().cmdC[1]->click();
    // The library writes a usage line only when the title changes; the panel asks before every part.
    QCOMPARE(f->library.usage, (QStringList {u"Amazing Grace"_s, u"Amazing Grace"_s}));
    QCOMPARE(f->projection.changes.size(), std::size_t(2));
    // A running automatic display stops first; a verse also blanks the screen.
    f->projection.running = true;
    f->song().cmdV[2]->click();
    QCOMPARE(f->projection.stops, 1);
    QCOMPARE(f->projection.backPresses, std::vector<int> {0});
    f->projection.running = true;
    f->song().cmdC[1]->click();
    QCOMPARE(f->projection.stops, 2);
    QCOMPARE(f->projection.backPresses, std::vector<int> {0});
}

void tst_forControl::keyBox()
{
    ConsoleFixture fixture;
    fixture.store.writeBool(SettingsSection::Display, u"Show Key On Projector"_s, true);
    fixture.library.add(u"Amazing Grace"_s, {1, 0, 0}, 2, 0);
    fixture.library.entries[0].key = u"G"_s;
    fixture.start();
    fixture.console->ShowControlPanel(false);
    QApplication::setActiveWindow(fixture.console.get());
    QVERIFY(QTest::qWaitForWindowActive(fixture.console.get()));
    SongPanelControls p = fixture.song();
    QCOMPARE(p.txtKey->text(), u"G"_s);
    QCOMPARE(p.selection.projectedText(1, ContentKind::SongVerse)->title, u"Amazing Grace (Key: G)"_s);

    p.txtKey->setFocus();
    p.txtKey->clear();
    QTest::keyClicks(p.txtKey, u"BhB9"_s); // only A to G, a to g and # can be typed
    QCOMPARE(p.txtKey->text(), u"BB"_s);
    QTest::keyClick(p.txtKey, Qt::Key_Return);
    QCOMPARE(p.txtKey->text(), u"Bb"_s);
    QCOMPARE(fixture.library.savedKeys.back(), (std::pair<int, QString> {1, u"Bb"_s}));

    p.txtKey->clear();
    QTest::keyClicks(p.txtKey, u"D#"_s);
    QTest::keyClick(p.txtKey, Qt::Key_Return); // refused: the stored key comes back
    QCOMPARE(p.txtKey->text(), u"Bb"_s);
    QCOMPARE(fixture.library.savedKeys.size(), std::size_t(1));

    // Without "Show Song Key" the key controls are hidden and the title carries no key.
    fixture.settings.ShowSongKey = false;
    fixture.console->SetTopButtons();
    QVERIFY(!p.txtKey->isVisible());
    QVERIFY(!p.cmdKeyHelp->isVisible());
    QCOMPARE(p.selection.projectedText(1, ContentKind::SongVerse)->title, u"Amazing Grace"_s);
}

void tst_forControl::automaticDisplayBypass()
{
    auto f = make(false);
    forControl& c = *f->console;
    QStringList asked;
    int answer = 0;
    c.setTimedMessageBox([&](QWidget*, const QString& text, const QString& title, int seconds) {
        asked << title + u"|"_s + text + u"|"_s + QString::number(seconds);
        return answer;
    });
    f->store.write(SettingsSection::Computer, u"Message"_s, u"Welcome"_s);
    f->store.writeInt(SettingsSection::Computer, u"Auto Show"_s, 1);
    QSignalSpy shows(f->find<ThemedButton>(u"cmdShowMessage"_s), &QPushButton::clicked);
    c.ShowControlPanel(true); // the box closes by itself: the display starts
    QCOMPARE(asked,
        QStringList {u"Bypass Auto Display|Click the OK button to bypass the automatic display of "
                     u"messages.|5"_s});
    QCOMPARE(shows.count(), 1);
    QCOMPARE(c.activePanel(), Panel::Information);

    answer = UserMessages::Ok;
    c.ShowControlPanel(true);
    QCOMPARE(shows.count(), 1);
    QCOMPARE(c.activePanel(), Panel::Song);

    // Events with none loaded: no box, the song panel stays active.
    asked.clear();
    f->store.writeInt(SettingsSection::Computer, u"Auto Show"_s, 2);
    c.ShowControlPanel(true);
    QVERIFY(asked.isEmpty());
    QCOMPARE(c.activePanel(), Panel::Song);
    QCOMPARE(ctl<QComboBox>(c, u"cboText"_s)->currentText(), u"Events"_s);
}

void tst_forControl::classicSizeIsTheSmallest()
{
    auto f = make();
    const int width = f->console->width();
    QCOMPARE(width, 832);
    QCOMPARE(f->console->height(), 692);
    f->console->resize(500, 692);
    QCOMPARE(f->console->width(), width);
    QCOMPARE(f->console->windowTitle(), u"Versalum"_s);
}

void tst_forControl::sizeComesBack_data()
{
    QTest::addColumn<QPoint>("at"); // pixels
    QTest::addColumn<QSize>("stored"); // pixels
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("none stored") << QPoint(0, 0) << QSize(0, 0) << false << QSize(832, 692);
    QTest::newRow("smaller than the classic size") << QPoint(0, 0) << QSize(600, 400) << false << QSize(832, 692);
    QTest::newRow("larger than the monitor it opens on: fits it, not below classic")
        << QPoint(0, 0) << QSize(4000, 3000) << false
        << QSize(4000, 3000)
               .boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size())
               .expandedTo(QSize(832, 692));
    QTest::newRow("on no monitor: as stored") << QPoint(-9000, -9000) << QSize(1200, 900) << false << QSize(1200, 900);
    QTest::newRow("maximised") << QPoint(0, 0) << QSize(0, 0) << true << QSize();
}

// The console comes back at the size the operator left it, and maximised when it was.
void tst_forControl::sizeComesBack()
{
    QFETCH(QPoint, at);
    QFETCH(QSize, stored);
    QFETCH(bool, maximised);
    QFETCH(QSize, expected);
    ConsoleFixture f;
    f.settings.X = qRound(Twips::fromPixels(at.x()));
    f.settings.Y = qRound(Twips::fromPixels(at.y()));
    f.settings.ConsoleWidth = qRound(Twips::fromPixels(stored.width()));
    f.settings.ConsoleHeight = qRound(Twips::fromPixels(stored.height()));
    f.settings.ConsoleMaximized = maximised;
    f.start();
    f.console->ShowControlPanel(false);
    QCOMPARE(f.console->windowState().testFlag(Qt::WindowMaximized), maximised);
    if (!maximised)
        QCOMPARE(f.console->size(), expected);
}

void tst_forControl::growsWithTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("classic") << QSize(832, 692) << 9;
    QTest::newRow("classic, largest font") << QSize(832, 692) << 12;
    QTest::newRow("full HD") << QSize(1920, 1080) << 9;
    QTest::newRow("full HD, largest font") << QSize(1920, 1080) << 12;
    QTest::newRow("tall and narrow") << QSize(840, 1040) << 9;
}

// At any size: the panels and the controls on them stay inside their parents without overlapping, the lists
// grow, the buttons keep their size, the boxes are tall enough for their font, the routing buttons stay out
// of sight; at the classic size everything stands where it always has.
void tst_forControl::growsWithTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(int, fontSize);
    auto f = std::make_unique<ConsoleFixture>();
    f->library.add(u"Amazing Grace"_s, {101, 12, 0}, 3, 1, u"how sweet the sound"_s);
    f->settings.FontSizeNormal = fontSize;
    f->start();
    forControl& c = *f->console;
    c.ShowControlPanel(false);
    c.resize(size);
    // A larger font may make the smallest console larger than asked for.
    QCOMPARE(c.size(), size.expandedTo(c.minimumSize()));
    size = c.size();
    const bool classic = size == QSize(832, 692);

    // Visible controls of one parent (frames and lines excluded: they are drawn around the others).
    const auto visibleChildren = [](QWidget* parent) {
        QList<QWidget*> shown;
        for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(parent) && !qobject_cast<ConsoleShape*>(w) && !w->objectName().isEmpty())
                shown << w;
        return shown;
    };
    // A tab button stands over its panel's top edge, as a tab does.
    const auto tabOnItsPanel = [](QWidget* tab, QWidget* panel) {
        return tab->objectName().startsWith(u"cmdTab"_s) && panel->objectName().startsWith(u"picView"_s)
            && tab->objectName().back() == panel->objectName().back();
    };
    const auto noOverlaps = [&](QWidget* parent) {
        const QList<QWidget*> shown = visibleChildren(parent);
        for (QWidget* a : shown) {
            QVERIFY2(parent->rect().contains(a->geometry()),
                qPrintable(a->objectName() + u" outside "_s + parent->objectName()));
            for (QWidget* b : shown)
                QVERIFY2(
                    a == b || tabOnItsPanel(a, b) || tabOnItsPanel(b, a) || !a->geometry().intersects(b->geometry()),
                    qPrintable(a->objectName() + u" overlaps "_s + b->objectName()));
        }
    };
    QWidget* picArea = ctl<QWidget>(c, u"picArea"_s);
    for (const QString& panel : {u"picView0"_s, u"picView1"_s, u"picView2"_s}) {
        noOverlaps(ctl<QWidget>(c, panel));
        if (QTest::currentTestFailed())
            return;
    }
    noOverlaps(picArea);
    if (QTest::currentTestFailed())
        return;
    // The routing buttons work by their access keys but are never seen.
    for (const QString& name : {u"cmdExtra1"_s, u"cmdSetQuick"_s, u"cmdFavx"_s})
        QVERIFY(ctl<QWidget>(c, name)->x() >= c.width());

    const QSize grown = size - QSize(832, 692);
    const auto panelGrowth
        = [&](const QString& name, QSize classicSize) { return ctl<QWidget>(c, name)->size() - classicSize; };
    QCOMPARE(
        panelGrowth(u"picView0"_s, {526, 626}).width() + panelGrowth(u"picView1"_s, {283, 457}).width(), grown.width());
    QCOMPARE(panelGrowth(u"picView1"_s, {283, 457}).height() + panelGrowth(u"picView2"_s, {283, 134}).height(),
        grown.height());
    // Lists grow with the panels (by some share of the growth), buttons keep their size.
    struct Classic {
        QString name;
        QSize size;
        bool grows;
    };
    for (const Classic& w : std::initializer_list<Classic> {{u"lstTitle"_s, {252, 395}, true},
             {u"lstVerses"_s, {244, 200}, true}, {u"lstVerse"_s, {67, 200}, true}, {u"lstEvents"_s, {267, 89}, true},
             {u"txtVerse"_s, {267, 92}, true}, {u"cmdV1"_s, {32, 25}, false}, {u"cmdUpdate"_s, {74, 24}, false},
             {u"cmdHold"_s, {72, 25}, false}, {u"cmdBack1"_s, {138, 23}, false}, {u"cmdTab2"_s, {113, 30}, false}}) {
        const QSize now = ctl<QWidget>(c, w.name)->size();
        if (classic || !w.grows)
            QCOMPARE(now, w.size);
        else
            QVERIFY2(now.width() > w.size.width() || now.height() > w.size.height(), qPrintable(w.name));
    }
    // The lists and boxes take the interface font; one line of it fits in every box.
    QCOMPARE(ctl<QWidget>(c, u"lstEvents"_s)->font().pointSize(), fontSize);
    QCOMPARE(ctl<QWidget>(c, u"lstVerse"_s)->font().pointSize(), fontSize);
    for (const QString& name :
        {u"cboNumber0"_s, u"cboHistory"_s, u"txtSearch"_s, u"txtInput"_s, u"cboVerseHistory"_s, u"txtKey"_s})
        QVERIFY2(
            ctl<QWidget>(c, name)->height() >= ctl<QWidget>(c, name)->fontMetrics().height() + 2, qPrintable(name));
}

void tst_forControl::throughTheDispatcher()
{
    ConsoleFixture f;
    f.library.add(u"Amazing Grace"_s, {101, 12, 0}, 3, 1);
    f.library.entries[0].key = u"G"_s;
    f.store.writeBool(SettingsSection::Display, u"Show Key On Projector"_s, true);
    f.start(true);
    SongPanelControls p = f.song();
    forControl& c = *f.console;
    choose(f, u"Amazing Grace"_s);
    p.cmdC[1]->click();
    const ProjectedText chorus = f.dispatcher.contentFor(1, ContentKind::SongChorus);
    QCOMPARE(chorus.title, u"Amazing Grace (Key: G)"_s);
    QCOMPARE(chorus.text, u"Amazing Grace chorus 1\r\n"_s);
    QVERIFY(!f.projectionState.ScreenBlank);
    const ProjectionHooks& hooks = f.projectionState.hooks;
    QCOMPARE(chorus.songNumbers[0], u"101"_s);
    QCOMPARE(chorus.songNumbers[1], u"012"_s);
    QCOMPARE(hooks.activePanel(), Panel::Song);
    QVERIFY(!hooks.blackScreenOption());

    // Blank Screen on the song panel resets the buttons and the positions but not the part kind.
    p.cmdV[2]->click();
    ctl<ThemedButton>(c, u"cmdBack0"_s)->click();
    QVERIFY(f.projectionState.ScreenBlank);
    QCOMPARE(p.cmdV[2]->backColor(), QColor(240, 240, 240));
    QCOMPARE(p.cmdC[1]->backColor(), QColor(240, 240, 240));
    QCOMPARE(p.selection.SongVersePosition(), 0);
    QCOMPARE(p.selection.SongPartKind(), u"V"_s);
    QVERIFY(f.messages.shown.empty());
}

void tst_forControl::overLongSongFallsBackToFirstTitle()
{
    ConsoleFixture f;
    f.library.add(u"Amazing Grace"_s, {1, 0, 0}, 2, 0);
    f.library.add(u"Zion Long"_s, {2, 0, 0}, 3, 0);
    f.library.entries[1].overLong = true;
    f.start();
    choose(f, u"Zion Long"_s);
    QCOMPARE(f.song().lstTitle->currentItem()->text(), u"Amazing Grace"_s);
    QCOMPARE(f.song().selection.SongVerseCount(), 2);
}

QTEST_MAIN(tst_forControl)
#include "tst_forControl.moc"
