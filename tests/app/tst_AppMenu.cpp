// The main menu of the composed program: which items can be chosen and which window each opens. Windows built
// later join with a row of their own.
#include "TestSupport.h"
#include "app/widgets/VersalumApp.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/forControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;

// Stands in for the desktop's viewer.
class FakeViewer : public QObject {
    Q_OBJECT
public:
    // Every URL the program asked the desktop to open, in order.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class tst_AppMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void itemOpensItsWindow_data();
    void itemOpensItsWindow();
    void songHistoryOutlivesTheSongManager();

private:
    // All settings and folders of the run lie under this temporary home.
    QTemporaryDir m_home;
    std::unique_ptr<TempDocuments> m_docs;
    std::unique_ptr<VersalumApp> m_app;
    FakeViewer m_viewer;
    // Not owned; it is found among the top-level windows after the program starts.
    forControl* m_console = nullptr;
};

void tst_AppMenu::initTestCase()
{
    // The program's own store is the user's: here it lies in a temporary home.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // On Linux, QSettings looks for its files under XDG_CONFIG_HOME, so this keeps them inside the
    // temporary home too.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_s)));
    m_docs = std::make_unique<TempDocuments>();
    const QString program = m_home.filePath(u"program/"_s);
    QDir().mkpath(program);
    for (const QString& file : QDir(sourceDataFolder()).entryList(QDir::Files))
        QFile::copy(sourceDataFolder() + u'/' + file, program + file);
    // A stub file with a PDF header gives the Help item a real file to hand to the desktop.
    writeFile(program + MainMenu::ManualFile, "%PDF-1.4\n");
    {
        // The block destroys the store before the program starts and reads the same settings.
        SettingsStore store;
        // Stops the test before it could write to the user's real settings file.
        QVERIFY2(store.fileName().startsWith(m_home.path()), qPrintable(store.fileName()));
        store.writeBool(SettingsSection::Computer, u"First Run"_s, false);
        store.writeInt(SettingsSection::Projector, u"X"_s, 1920);
        store.writeInt(SettingsSection::Projector, u"W"_s, 1280);
        store.writeInt(SettingsSection::Projector, u"H"_s, 720);
    }
    // openUrl on any file URL now calls m_viewer's open slot by name, so Help records its URL
    // instead of starting a real viewer.
    QDesktopServices::setUrlHandler(u"file"_s, &m_viewer, "open");
    m_app = std::make_unique<VersalumApp>(program);
    QCOMPARE(m_app->start(), modMain::Outcome::Running);
    // The active window may not be the console, so every top-level window is also searched; the
    // last forControl found wins.
    m_console = qobject_cast<forControl*>(QApplication::activeWindow());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* console = qobject_cast<forControl*>(w))
            m_console = console;
    QVERIFY(m_console);
    // Waits for the event loop, because the console may be shown after start returns.
    QTRY_VERIFY(m_console->isVisible());
}

void tst_AppMenu::cleanupTestCase()
{
    // The handler is removed before the program is destroyed, so no later openUrl reaches the fake
    // viewer.
    QDesktopServices::unsetUrlHandler(u"file"_s);
    m_app.reset();
}

void tst_AppMenu::itemOpensItsWindow_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("window"); // the window it opens; "" for none
    QTest::newRow("projector settings") << int(MainMenu::ProjectorSettings) << true << u"forDisplaySettings"_s;
    QTest::newRow("interface settings") << int(MainMenu::InterfaceSettings) << true << u"forInterface"_s;
    QTest::newRow("remote") << int(MainMenu::RemoteSettings) << true << u"forRemote"_s;
    QTest::newRow("manage songs") << int(MainMenu::ManageSongs) << true << u"forUpdate"_s;
    QTest::newRow("manage hymnals") << int(MainMenu::ManageHymnals) << true << u"forSongBookInfo"_s;
    QTest::newRow("display text") << int(MainMenu::DisplayText) << true << u"forTextInput"_s;
    QTest::newRow("display file") << int(MainMenu::DisplayFile) << true << u"forFileInput"_s;
    QTest::newRow("event calendar") << int(MainMenu::EventCalendar) << true << u"forCalendar"_s;
    QTest::newRow("scripture rotation") << int(MainMenu::ScriptureRotation) << true << u"forScripture"_s;
    QTest::newRow("service order") << int(MainMenu::ServiceOrder) << true << u"forService"_s;
    QTest::newRow("restore") << int(MainMenu::Restore) << true << u"forRestore"_s;
    QTest::newRow("information: keystrokes") << int(MainMenu::Information) << true << u"forKeys"_s;
    QTest::newRow("about") << int(MainMenu::About) << true << u"forAbout"_s;
    QTest::newRow("help: the manual through the desktop") << int(MainMenu::Help) << true << QString();
    QTest::newRow("disable") << int(MainMenu::Disable) << true << QString();
}

void tst_AppMenu::itemOpensItsWindow()
{
    QFETCH(int, item);
    QFETCH(bool, enabled);
    QFETCH(QString, window);
    MainMenu& menu = *m_console->mainMenu();
    // The item's enabled state is read while the menu is actually shown.
    menu.popup(m_console);
    QTRY_VERIFY(menu.mnuX->isVisible());
    QAction* action = menu.item(MainMenu::Item(item));
    QCOMPARE(action->isEnabled(), enabled);
    menu.mnuX->hide();
    // Every row is enabled at present, so each one goes on to trigger its item.
    if (!enabled)
        return;

    // A modal window is looked at and closed from inside its own event loop.
    QString seen;
    // A modal window blocks inside trigger in its own event loop; this timer still fires there
    // every 20 ms, records the window's object name and closes it, so trigger can return.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen = modal->objectName();
            modal->close();
        }
    });
    poll.start();
    // Cleared so the Help row can expect exactly one URL.
    m_viewer.opened.clear();
    action->trigger();
    // The window it opened: a child of the console, or a window of its own.
    const auto shown = [&window]() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == window && w->isVisible())
                return w;
        return nullptr;
    };
    // Waits until either the timer has seen a modal window or a modeless one of that name is
    // visible; rows with no window skip the wait.
    if (!window.isEmpty())
        QTRY_VERIFY(!seen.isEmpty() || shown());
    poll.stop();
    // When a modal window appeared, it must be the one the row expects.
    if (!seen.isEmpty())
        QCOMPARE(seen, window);

    switch (item) {
    case MainMenu::ProjectorSettings:
    case MainMenu::EventCalendar:
    case MainMenu::ScriptureRotation:
    case MainMenu::ManageSongs:
    case MainMenu::ManageHymnals:
    case MainMenu::ServiceOrder:
        // A window of its own beside the console (the song windows hide it): closing it brings the console back.
        if (QWidget* opened = shown())
            opened->close();
        // The console comes back only after the close has been handled, hence the waiting check.
        QTRY_VERIFY(m_console->isVisible());
        break;
    case MainMenu::DisplayText:
    case MainMenu::DisplayFile:
        // The console hides while the tool is open and the projection knows it.
        QVERIFY(!m_console->isVisible());
        QVERIFY(m_console->textWindowOpen());
        shown()->close();
        QVERIFY(!m_console->textWindowOpen());
        break;
    case MainMenu::Information:
        QTRY_VERIFY(m_console->keystrokesOpen());
        // Triggering the item a second time closes the Keystrokes window again.
        action->trigger();
        QTRY_VERIFY(!m_console->keystrokesOpen());
        break;
    case MainMenu::Help:
        QCOMPARE(m_viewer.opened.size(), 1);
        // The manual is opened from the program folder the app was started with.
        QCOMPARE(m_viewer.opened.front().toLocalFile(), m_app->folders.ProgramFolder + MainMenu::ManualFile);
        break;
    case MainMenu::Disable:
        // The first trigger turns the caption to Enable; the second restores Disable, so later
        // rows find the menu as it was.
        QCOMPARE(action->text(), MainMenu::EnableCaption);
        action->trigger();
        QCOMPARE(action->text(), MainMenu::DisableCaption);
        break;
    default: break;
    }
    // Every window gives the console back.
    QTRY_VERIFY(m_console->isVisible());
}

// The songs shown this service stay in the history when the song manager closes and the library is read anew.
void tst_AppMenu::songHistoryOutlivesTheSongManager()
{
    m_console->SwitchTab(Panel::Song);
    auto* titles = m_console->findChild<QListWidget*>(u"lstTitle"_s);
    auto* history = m_console->findChild<QComboBox*>(u"cboHistory"_s);
    auto* verse1 = m_console->findChild<QAbstractButton*>(u"cmdV1"_s);
    QVERIFY(titles && history && verse1);
    const auto entries = [history] {
        QStringList texts;
        for (int i = 0; i < history->count(); ++i)
            texts << history->itemText(i);
        return texts;
    };
    // Shows verse 1 of the second title, then of the first.
    for (int row : {1, 0}) {
        titles->setCurrentRow(row);
        verse1->click();
    }
    const QStringList before = entries();
    // The history lists the most recent song first: the first title, then the second.
    QCOMPARE(before, (QStringList {titles->item(0)->text(), titles->item(1)->text()}));

    m_console->mainMenu()->item(MainMenu::ManageSongs)->trigger();
    QWidget* manager = nullptr;
    // QTRY_VERIFY runs the lambda again until it returns a window, and the assignment keeps that
    // window.
    QTRY_VERIFY((manager = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"forUpdate"_s && w->isVisible())
                return w;
        // The cast gives both returns of the lambda the same type.
        return static_cast<QWidget*>(nullptr);
    }()));
    // "Refresh": the library is read anew when the window closes.
    manager->findChild<QAction*>(u"mnuRefresh"_s)->trigger();
    // Closing the manager triggers the re-read that Refresh asked for.
    manager->findChild<QAction*>(u"mnuClose"_s)->trigger();
    QTRY_VERIFY(m_console->isVisible());
    QCOMPARE(entries(), before);
    history->setCurrentIndex(1);
    // setCurrentIndex emits no activated, so the signal is emitted by hand, as a user's pick would
    // emit it.
    emit history->activated(1);
    // Picking the older history entry selects its song in the title list.
    QCOMPARE(titles->currentItem()->text(), before[1]);
}

QTEST_MAIN(tst_AppMenu)
#include "tst_AppMenu.moc"
