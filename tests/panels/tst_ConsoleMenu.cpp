/*
 * Checks the console's main menu, tool tips, clickable headings, keystrokes window and about box
 * through their widgets. MenuRecorder stands in for every menu callback: each action appends one
 * word to calls, so a test can compare the exact order of side effects. Its running, panel and
 * shift fields are read back by the menu's query callbacks. The clipboard test reads the
 * application clipboard after each copy.
 */
#include "TestSupport.h"
#include "console/widgets/HeadingLabels.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/ToolTips.h"
#include "console/widgets/forAbout.h"
#include "console/widgets/forKeys.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Records the order of what the menu's items did.
struct MenuRecorder {
    // Every callback that acts appends one word here, and the tests compare the whole list with
    // the expected order.
    QStringList calls;
    // Starts true, so the first item triggered records "stop". stopAutomaticDisplay clears it, so
    // a later trigger in the same test records no stop.
    bool running = true;
    // Read back as a Panel by activePanel. The itemRules rows use 0 for the songs panel and 2 for
    // the information panel.
    int panel = 0;
    bool shift = false;
    // withWindows decides whether the five window callbacks are filled in. Left empty, their menu
    // items come up disabled, as itemsAndEnableState checks.
    MainMenuActions actions(bool withWindows)
    {
        MainMenuActions a;
        // The lambdas capture this, so the recorder must outlive any menu built from these
        // actions. Each test declares it before the menu to keep that order.
        a.automaticDisplayRunning = [this] { return running; };
        a.stopAutomaticDisplay = [this] {
            running = false;
            calls << u"stop"_s;
        };
        a.blank = [this] { calls << u"blank"_s; };
        a.hideConsole = [this] { calls << u"hide"_s; };
        a.activePanel = [this] { return Panel(panel); };
        a.shiftDown = [this] { return shift; };
        a.clearRebuildDatabase = [this] { calls << u"clearRebuild"_s; };
        // One callback takes the new state, so Disable and Enable record different words.
        a.setProjectionVisible = [this](bool on) { calls << (on ? u"projectionOn"_s : u"projectionOff"_s); };
        a.toggleKeystrokes = [this] { calls << u"keys"_s; };
        a.showAbout = [this] { calls << u"about"_s; };
        a.exit = [this] { calls << u"exit"_s; };
        if (withWindows) {
            a.manageSongs = [this] { calls << u"songs"_s; };
            a.exportAllSongs = [this] { calls << u"export"_s; };
            a.eventCalendar = [this] { calls << u"calendar"_s; };
            a.displayText = [this] { calls << u"text"_s; };
            a.displayFile = [this] { calls << u"file"_s; };
        }
        return a;
    }
};
} // namespace

class tst_ConsoleMenu : public QObject {
    Q_OBJECT
private slots:
    void itemsAndEnableState();
    void itemRules_data();
    void itemRules();
    void disableTogglesCaption();
    void toolTipsOnAndOff();
    void headingClipboard();
    void keystrokesWindow();
    void aboutBox();
};

void tst_ConsoleMenu::itemsAndEnableState()
{
    QWidget console;
    MenuRecorder r;
    // "/nonexistent/" is the documents folder. With no manual there, Help stays disabled.
    MainMenu menu(r.actions(false), u"/nonexistent/"_s, &console);
    const QStringList captions {u"&Projector Settings ..."_s, u"&Interface Settings ..."_s, u"Remo&te ..."_s,
        u"&Manage Songs ..."_s, u"Manage H&ymnals ..."_s, u"&Display Text"_s, u"Display &File"_s,
        u"&Event Calendar ..."_s, u"&Scripture Rotation ..."_s, u"Service &Order ..."_s, u"Open PDF or Pi&ctures ..."_s,
        u"&Restore\u2026"_s, u"Disa&ble"_s, u"I&nformation"_s, u"&Help"_s, u"&About"_s, u"E&xit"_s};
    QStringList shown, enabled;
    // Separators carry no caption and are skipped before the captions are compared.
    for (QAction* a : menu.mnuX->actions()) {
        if (a->isSeparator())
            continue;
        shown << a->text();
        if (a->isEnabled())
            enabled << a->text();
    }
    QCOMPARE(shown, captions);
    // Each item has an access key of its own.
    QSet<QChar> keys;
    for (const QString& caption : captions) {
        // The access key is the character after '&', lower-cased. For example, "Remo&te ..." gives
        // 't'. A repeated key fails the check and names that caption.
        const QChar key = caption.at(caption.indexOf(u'&') + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(caption));
        keys.insert(key);
    }
    // Windows still to come are present and disabled; no manual, no Help.
    QCOMPARE(enabled, QStringList({u"Disa&ble"_s, u"I&nformation"_s, u"&About"_s, u"E&xit"_s}));

    // A file written at ManualFile enables Help, and actions(true) gives the window items their
    // callbacks.
    TempDocuments docs;
    writeFile(docs.path() + MainMenu::ManualFile, "%PDF");
    MainMenu withManual(r.actions(true), docs.path(), &console);
    QVERIFY(withManual.item(MainMenu::Help)->isEnabled());
    QVERIFY(withManual.item(MainMenu::ManageSongs)->isEnabled());
    QVERIFY(withManual.item(MainMenu::DisplayText)->isEnabled());
    QVERIFY(withManual.item(MainMenu::DisplayFile)->isEnabled());
    // MenuRecorder has no hymnal callback, so this item stays disabled even here.
    QVERIFY(!withManual.item(MainMenu::ManageHymnals)->isEnabled());
}

void tst_ConsoleMenu::itemRules_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("panel");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("calls");
    // Columns are item, active panel, Shift held and the expected calls. Each list begins with
    // "stop" because running starts true.
    QTest::newRow("manage songs: blank, hide, open")
        << int(MainMenu::ManageSongs) << 0 << false
        << QStringList {u"stop"_s, u"clearRebuild"_s, u"blank"_s, u"hide"_s, u"songs"_s};
    // With Shift held, Manage Songs exports instead: no rebuild, no blank and no hide.
    QTest::newRow("manage songs with Shift exports")
        << int(MainMenu::ManageSongs) << 0 << true << QStringList {u"stop"_s, u"export"_s};
    QTest::newRow("calendar from songs panel does not blank")
        << int(MainMenu::EventCalendar) << 0 << false << QStringList {u"stop"_s, u"hide"_s, u"calendar"_s};
    QTest::newRow("calendar from information panel blanks")
        << int(MainMenu::EventCalendar) << 2 << false << QStringList {u"stop"_s, u"blank"_s, u"hide"_s, u"calendar"_s};
    QTest::newRow("display text: blank, hide, open")
        << int(MainMenu::DisplayText) << 1 << false << QStringList {u"stop"_s, u"blank"_s, u"hide"_s, u"text"_s};
    QTest::newRow("display file: blank, hide, open")
        << int(MainMenu::DisplayFile) << 0 << false << QStringList {u"stop"_s, u"blank"_s, u"hide"_s, u"file"_s};
    QTest::newRow("information toggles keystrokes")
        << int(MainMenu::Information) << 1 << false << QStringList {u"stop"_s, u"keys"_s};
    QTest::newRow("exit") << int(MainMenu::Exit) << 1 << false << QStringList {u"stop"_s, u"exit"_s};
}

void tst_ConsoleMenu::itemRules()
{
    QFETCH(int, item);
    QFETCH(int, panel);
    QFETCH(bool, shift);
    QFETCH(QStringList, calls);
    QWidget console;
    MenuRecorder r;
    r.panel = panel;
    r.shift = shift;
    // actions(true) so every item in the rows has its callback.
    MainMenu menu(r.actions(true), u"/nonexistent/"_s, &console);
    // trigger() runs the item's handler at once, without opening the menu.
    menu.item(MainMenu::Item(item))->trigger();
    QCOMPARE(r.calls, calls);
    // Nothing to stop when the display is not running.
    r.calls.clear();
    menu.item(MainMenu::About)->trigger();
    QCOMPARE(r.calls, QStringList {u"about"_s});
}

void tst_ConsoleMenu::disableTogglesCaption()
{
    QWidget console;
    MenuRecorder r;
    // With nothing running, the triggers record no stop, leaving only the blank and projection
    // calls.
    r.running = false;
    MainMenu menu(r.actions(false), {}, &console);
    QAction* item = menu.item(MainMenu::Disable);
    // Each trigger blanks first, then switches projection. The caption flips while keeping the
    // access key 'b'.
    item->trigger();
    QCOMPARE(item->text(), u"Ena&ble"_s);
    item->trigger();
    QCOMPARE(item->text(), u"Disa&ble"_s);
    QCOMPARE(r.calls, QStringList({u"blank"_s, u"projectionOff"_s, u"blank"_s, u"projectionOn"_s}));
}

void tst_ConsoleMenu::toolTipsOnAndOff()
{
    QWidget console;
    QStringList names;
    // One child per tool-tip name, so SetTTT can find each widget by object name.
    for (const auto& [name, tip] : consoleToolTips())
        names << name;
    names << u"cmdBack1"_s;
    for (const QString& name : names)
        (new QWidget(&console))->setObjectName(name);
    // This widget gets a tip by hand. The empty check after SetTTT(false) requires it to be
    // cleared like the rest.
    console.findChild<QWidget*>(u"cmdBack1"_s)->setToolTip(u" Hide all text (Alt-K). "_s);
    SetTTT(&console, true);
    // Tips follow the widget name. The cmdLetter25 row showing Z means the letters are counted
    // from 0.
    QCOMPARE(console.findChild<QWidget*>(u"cmdV12"_s)->toolTip(), u" Show verse 12 (Alt-12). "_s);
    QCOMPARE(console.findChild<QWidget*>(u"cmdC6"_s)->toolTip(), u" Show chorus 6 (Ctrl-6). "_s);
    QCOMPARE(console.findChild<QWidget*>(u"cmdLetter25"_s)->toolTip(), u" Find a song starting with Z. "_s);
    QCOMPARE(console.findChild<QWidget*>(u"cmdUpdate"_s)->toolTip(), u" Display the selected verse (Enter/Alt-S). "_s);
    SetTTT(&console, false);
    for (const QString& name : names)
        QVERIFY2(console.findChild<QWidget*>(name)->toolTip().isEmpty(), qPrintable(name));

    // The main menu's projector settings item warns that opening them takes the words off the screen.
    QWidget withMenu;
    MenuRecorder r;
    MainMenu menu(r.actions(true), u"/nonexistent/"_s, &withMenu);
    // The menu shows its items' tips. SetTTT only changes the text they carry.
    QVERIFY(menu.mnuX->toolTipsVisible());
    SetTTT(&withMenu, true);
    QVERIFY(menu.item(MainMenu::ProjectorSettings)->toolTip().contains(u"takes the words off the screen"_s));
    SetTTT(&withMenu, false);
    // With tips off, the projector warning is gone.
    QVERIFY(!menu.item(MainMenu::ProjectorSettings)->toolTip().contains(u"words"_s));
}

void tst_ConsoleMenu::headingClipboard()
{
    QWidget console;
    for (const QString& name : {u"lblBibleBookHead"_s, u"lblBibleChapterHead"_s, u"lblSongTitleHead"_s})
        (new QLabel(name, &console))->setObjectName(name);
    // history and head are captured by reference, so changing them between calls changes what the
    // next copy reads.
    QString history;
    QString head = u"Title"_s;
    int rotationAdds = 0;
    HeadingActions a;
    a.verseReference = [] { return u"2 Kings 3:5"_s; };
    a.verseHistoryText = [&history] { return history; };
    a.titleHeadText = [&head] { return head; };
    a.selectedTitle = [] { return u" Amazing Grace "_s; };
    a.addVerseToRotation = [&rotationAdds] { ++rotationAdds; };
    HeadingLabels labels(a);
    labels.attach(&console);
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Clicking a heading label runs the handler attach() installed. The book heading copies the
    // verse reference.
    QTest::mouseClick(console.findChild<QLabel*>(u"lblBibleBookHead"_s), Qt::LeftButton);
    QCOMPARE(clipboard->text(), u"2 Kings 3:5"_s);
    // An empty history leaves the clipboard empty.
    QTest::mouseClick(console.findChild<QLabel*>(u"lblBibleChapterHead"_s), Qt::LeftButton);
    QCOMPARE(clipboard->text(), QString());
    history = u"John 3:16 - For God\r\n"_s;
    // 4 copies the verse history as it stands, CRLF included.
    labels.SpecialFunctions(4);
    QCOMPARE(clipboard->text(), history);
    // 0 copies the selected title with its surrounding spaces trimmed, while the heading reads
    // "Title".
    labels.SpecialFunctions(0);
    QCOMPARE(clipboard->text(), u"Amazing Grace"_s);
    head = u"Titles found"_s;
    // Once the heading reads "Titles found", 0 copies nothing.
    labels.SpecialFunctions(0);
    QCOMPARE(clipboard->text(), QString());
    // 5 adds the verse to the rotation, counted through rotationAdds.
    labels.SpecialFunctions(5);
    QCOMPARE(rotationAdds, 1);
}

void tst_ConsoleMenu::keystrokesWindow()
{
    TempDocuments docs;
    forKeys keys;
    // CRLF lines with a trailing line break.
    writeFile(docs.path() + forKeys::KeysFile, "Keys\r\n  Alt+B  blank\r\n");
    keys.Form_Load(docs.path());
    // Form_Load shows the text with "\n" breaks and drops the final break.
    QCOMPARE(keys.txtKeys->toPlainText(), u"Keys\n  Alt+B  blank"_s);
    QVERIFY(keys.txtKeys->isReadOnly());

    writeFile(docs.path() + forKeys::KeysFile, "");
    // Both an empty keys file and a folder without one throw VersalumError.
    QVERIFY_THROWS_EXCEPTION(VersalumError, keys.Form_Load(docs.path()));
    QVERIFY_THROWS_EXCEPTION(VersalumError, keys.Form_Load(docs.path() + u"missing/"_s));

    // The console's left edge is at 100 and it is 832 wide, so its right edge is at 932.
    const QRect console(100, 50, 832, 692);
    // Placed to the right, the result is 100 + 832 plus the second argument: 932, or 1132 with
    // 200. With true the window goes to the left: 100 − 200 − 339 = −439 for a window 339 wide.
    QCOMPARE(forKeys::leftBeside(console, 0, 339, false), 932);
    QCOMPARE(forKeys::leftBeside(console, 200, 339, false), 1132);
    QCOMPARE(forKeys::leftBeside(console, 0, 339, true), 100 - 339);
    QCOMPARE(forKeys::leftBeside(console, 200, 339, true), 100 - 200 - 339);
}

void tst_ConsoleMenu::aboutBox()
{
    QWidget owner;
    owner.setGeometry(10, 20, 832, 692);
    forAbout about;
    about.Init(&owner, u"Versalum"_s);
    QCOMPARE(about.windowTitle(), u"About"_s);
    QCOMPARE(about.lblTitle->text(), u"Versalum"_s);
    // versionText only adds the prefix. lblVersion is checked for the prefix alone, since the
    // running version is not fixed here.
    QCOMPARE(forAbout::versionText(u"8.0.854"_s), u"Version 8.0.854"_s);
    QVERIFY(about.lblVersion->text().startsWith(u"Version "_s));
    QCOMPARE(about.lblSongbook->text(), u"Hymnal version: V2"_s);
    QVERIFY(about.lblCredit->text().contains(u"openbible.info"_s));
    QVERIFY(about.lblCredit->text().contains(u"CC BY"_s));
    QVERIFY(about.lblLicence->text().contains(u"GNU General Public License, version 3"_s));
    // sizeText writes the rectangle as X, Y, W and H.
    QCOMPARE(forAbout::sizeText(QRect(10, 20, 832, 692)), u"X:10 Y:20 W:832 H:692"_s);
    about.show();
    // The box must be shown for isVisible to mean anything. lblSize starts hidden until lblShow is
    // clicked.
    QVERIFY(!about.lblSize->isVisible());
    QTest::mouseClick(about.lblShow, Qt::LeftButton);
    QVERIFY(about.lblSize->isVisible());
}

QTEST_MAIN(tst_ConsoleMenu)
#include "tst_ConsoleMenu.moc"
