/*
 * Tests modMain's start-up and close. Main takes one of two roads. On the first-run road it runs
 * InitialRun, then stops at the projector settings dialog, whose save resumes through
 * MainContinue. On the normal road it lays out the data folders under documents, rolls out default
 * files from the program folder, loads the Bible through the host and shows the console. FakeHost
 * records what start-up asks of the windows, FakeLauncher records programs instead of starting
 * them, and RecordingSnapshots records snapshot actions. Fixture wires these into one modMain
 * around a temporary program folder that holds every default file. The file also tests modFileOps'
 * command-line parsing and desktop-entry writing.
 */
#include "TestSupport.h"
#include "app/StartupHost.h"
#include "app/modMain.h"
#include "backup/SnapshotPort.h"
#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/SettingsStore.h"
#include "base/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Records what start-up asks of the windows.
class FakeHost : public StartupHost {
public:
    QStringList calls;
    // Index 0 is unused, monitor 1 is 1920x1080 and monitor 2 is 1280x720. Setting monitors[2] to
    // an empty QRect makes a one-monitor machine.
    QRect monitors[3] = {{}, {0, 0, 1920, 1080}, {1920, 0, 1280, 720}};
    WindowState state = WindowState::Normal;
    bool savePosition = true;
    QPoint position {100, 200};
    QSize size {1280, 960};
    bool bibleFails = false;
    // Default failure: error 53 on kjv.txt. Only used when bibleFails is set; bibleFailureStops
    // overrides all four fields.
    int bibleError = 53;
    QString bibleErrorFile = u"kjv.txt"_s;
    QString bibleErrorReason;
    NoProgress progress;

    QRect monitorRect(int monitor) override { return monitors[monitor]; }
    void ReadSettings() override { calls << u"ReadSettings"_s; }
    void clearTransientFlags() override { }
    void openProjectorSettings() override { calls << u"openProjectorSettings"_s; }
    Progress& waitWindow() override { return progress; }
    // The call is recorded before the throw, so a failing load still appears in calls.
    void LoadBible(Progress&) override
    {
        calls << u"LoadBible"_s;
        if (bibleFails)
            throw VersalumError(bibleError, u"Error with "_s + bibleErrorFile, bibleErrorFile, bibleErrorReason);
    }
    void UpdateFormColors() override { calls << u"UpdateFormColors"_s; }
    void hideConsole() override { calls << u"hideConsole"_s; }
    void RestartProjectionScreen() override { calls << u"RestartProjectionScreen"_s; }
    void clearQuickSelect() override { }
    // The startup flag becomes part of the recorded name, so tests can look for "ShowControlPanel
    // 1".
    void ShowControlPanel(bool startup) override { calls << u"ShowControlPanel "_s + (startup ? u"1"_s : u"0"_s); }
    void HideAllText() override { calls << u"HideAllText"_s; }
    QString messageText() override { return u"Welcome"_s; }
    QString prayerText() override { return u"For the sick"_s; }
    WindowState consoleWindowState() override { return state; }
    QPoint consolePosition() override { return position; }
    QSize consoleSize() override { return size; }
    bool savePositionOnExit() override { return savePosition; }
    // These values come back in closeProgram as the Display settings: Tahoma, 12.5, not bold,
    // italic, font colour 255, shadow colour 65280.
    ProjectionFontSettings projectionFont() override { return {u"Tahoma"_s, 12.5, false, true, 255, 65280}; }
    void ClearScreen() override { calls << u"ClearScreen"_s; }
    void CloseAllForms() override { calls << u"CloseAllForms"_s; }
};

// Never starts anything: records what would have been started.
class FakeLauncher : public ProgramLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    std::vector<Start> started;
    // Reports success, so the caller goes on as if the program had started.
    bool startDetached(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        started.push_back({program, arguments, folder});
        return true;
    }
};

class RecordingSnapshots : public SnapshotPort {
public:
    std::vector<SnapshotAction> taken;
    // Only the action is kept; the path argument is ignored.
    void before(SnapshotAction action, const QString&) override { taken.push_back(action); }
};

// Moves a file's modification time into the past, so a default written afterwards in the program
// folder counts as newer.
void setAge(const QString& path, qint64 secondsAgo)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

// A program folder with every default file, a temporary documents folder and settings file.
struct Fixture {
    TempDocuments documents;
    QTemporaryDir program;
    QTemporaryDir home;
    // The settings file lives in its own temporary home. That home is also DesktopFolder, where
    // the first run writes versalum.desktop.
    SettingsStore settings {home.filePath(u"Versalum.ini"_s)};
    DataFolders folders;
    RecordingMessages messages;
    FakeLauncher launcher;
    FakeHost host;
    ScreenSettings screens;
    // Members are built in declaration order, so everything main refers to is built before it.
    // Moving main above them would hand it unbuilt objects.
    modMain main {settings, folders, messages, launcher, screens};

    Fixture()
    {
        folders.ProgramFolder = programFolder();
        // Presence is all most tests need, so each default file holds a single line.
        for (const char* name : {"songV2.dta", "filesV2", "tips.txt", "keys.txt"})
            writeFile(programFolder() + QLatin1String(name), "x\r\n");
        // Three lines already, so the first run's third-line repair leaves this file alone unless
        // a test rewrites it.
        writeFile(programFolder() + u"book.dta"_s, "Red Hymnal\r\nGreen Hymnal\r\nBlue Hymnal\r\n");
        main.ProgramFile = programFolder() + u"versalum"_s;
        main.DesktopFolder = home.path();
        main.setHost(&host);
    }
    QString programFolder() const { return program.path() + u'/'; }
    QString data(const QString& relative) const { return documents.path() + u"Orvanel/"_s + relative; }
    // Folders and file names as Main lays them out, without running the rest of it.
    void layOut()
    {
        folders.layOut();
        folders.SetFileNames();
    }
    void setFirstRun(bool firstRun) { settings.writeBool(SettingsSection::Computer, u"First Run"_s, firstRun); }
};

} // namespace

class tst_modMain : public QObject {
    Q_OBJECT
private slots:
    void roads_data();
    void roads();
    void firstRunScreens_data();
    void firstRunScreens();
    void bookFileThirdLine_data();
    void bookFileThirdLine();
    void book2BackColor_data();
    void book2BackColor();
    void firstRunCancel_data();
    void firstRunCancel();
    void zipRules_data();
    void zipRules();
    void missingDefaultFile_data();
    void missingDefaultFile();
    void songFileIsPutBack();
    void newerDefaultFileIsRolledOut();
    void upgradeKeepsWhatTheChurchMade();
    void bibleFailureStops_data();
    void bibleFailureStops();
    void unconvertibleSettingIsReported();
    void autoUpdate_data();
    void autoUpdate();
    void closeProgram_data();
    void closeProgram();
    void parseCommandLine_data();
    void parseCommandLine();
    void desktopEntry();
    void desktopEntryOfInstalledProgram_data();
    void desktopEntryOfInstalledProgram();
};

void tst_modMain::roads_data()
{
    QTest::addColumn<QString>("firstRun");
    QTest::addColumn<bool>("firstRoad");
    // A null string leaves the key absent. "True" takes the first-run road again; "False" and "0"
    // take the normal road.
    QTest::newRow("never run: first-run road") << QString() << true;
    QTest::newRow("stored True: first-run road again") << u"True"_s << true;
    QTest::newRow("stored False: normal road") << u"False"_s << false;
    QTest::newRow("stored 0: normal road") << u"0"_s << false;
}

void tst_modMain::roads()
{
    QFETCH(QString, firstRun);
    QFETCH(bool, firstRoad);
    Fixture f;
    // isNull, not isEmpty, decides whether the key is written, so the "never run" row really has
    // no key.
    if (!firstRun.isNull())
        f.settings.write(SettingsSection::Computer, u"First Run"_s, firstRun);

    // Both roads return Running. The first-run road stops after opening the projector settings
    // dialog.
    QCOMPARE(f.main.Main(), modMain::Outcome::Running);

    for (const char* sub : {"Song Book V2/New", "Versalum/Song Usage", "Common Song Files V2", "Common Bible Files"})
        QVERIFY2(QFileInfo(f.data(QLatin1String(sub))).isDir(), sub);
    QCOMPARE(f.main.FirstRunSetup, firstRoad);
    QCOMPARE(f.main.NetNewSongsFolder, u"/New Songs A/"_s);
    QCOMPARE(f.main.DataVersion, u"V2"_s);
    if (firstRoad) {
        QCOMPARE(f.messages.texts(), QStringList {modMain::FirstRunText});
        // The first-run road reads settings and opens the dialog, but does not yet write "First
        // Run"; the stored value is unchanged.
        QCOMPARE(f.host.calls, (QStringList {u"ReadSettings"_s, u"openProjectorSettings"_s}));
        QVERIFY(f.main.FirstRun);
        QCOMPARE(f.settings.read(SettingsSection::Computer, u"First Run"_s, u"absent"_s),
            firstRun.isNull() ? u"absent"_s : firstRun);
        QVERIFY(QFile::exists(f.home.filePath(u"versalum.desktop"_s)));
        // The song files are rolled out before book.dta is read.
        QVERIFY(QFile::exists(f.data(u"Common Song Files V2/filesV2.zip"_s)));
        // The dialog's save resumes on the normal road.
        f.host.calls.clear();
        // Stands in for the dialog's save. The rest of the road must then match the normal road's
        // calls.
        QCOMPARE(f.main.MainContinue(), modMain::Outcome::Running);
    } else {
        QVERIFY(f.messages.texts().isEmpty());
        QVERIFY(!QFile::exists(f.home.filePath(u"versalum.desktop"_s)));
        // The normal road starts with ReadSettings. Removing it lets both branches compare the
        // same tail.
        f.host.calls.removeFirst(); // ReadSettings
    }
    // The order is fixed: the Bible loads before the colours and the projection, and the console
    // is shown last with startup true.
    QCOMPARE(f.host.calls,
        (QStringList {u"LoadBible"_s, u"UpdateFormColors"_s, u"RestartProjectionScreen"_s, u"ShowControlPanel 1"_s}));
    QVERIFY(!f.main.FirstRun);
    QVERIFY(f.main.ProjectionRestartPending);
    // Whichever road was taken, "First Run" ends as "False", so the next start takes the normal
    // road.
    QCOMPARE(f.settings.read(SettingsSection::Computer, u"First Run"_s), u"False"_s);
    QVERIFY(QFile::exists(f.data(u"Versalum/tips.txt"_s)));
    QVERIFY(QFile::exists(f.data(u"Versalum/keys.txt"_s)));
    QVERIFY(QFile::exists(f.data(u"Song Book V2/songV2.dta"_s)));
}

void tst_modMain::firstRunScreens_data()
{
    QTest::addColumn<QRect>("monitor2");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QRect>("projector");
    QTest::newRow("second monitor: projector defaults to it")
        << QRect(1920, 0, 1280, 720) << false << QRect(1920, 0, 1280, 720);
    QTest::newRow("one monitor: practice mode on monitor 1") << QRect() << true << QRect(0, 0, 1920, 1080);
}

void tst_modMain::firstRunScreens()
{
    QFETCH(QRect, monitor2);
    QFETCH(bool, single);
    QFETCH(QRect, projector);
    Fixture f;
    f.host.monitors[2] = monitor2;
    f.layOut();
    QCOMPARE(f.main.InitialRun(), modMain::Outcome::Running);
    QCOMPARE(f.main.SingleMonitorMode, single);
    QCOMPARE(f.main.ComputerScreen, (ScreenRect {0, 0, 1920, 1080}));
    const ScreenRect& p = f.main.ProjectorScreen;
    QCOMPARE(QRect(p.X, p.Y, p.W, p.H), projector);
    // What the settings dialog saves is what the next start reads.
    f.main.SaveScreenParameters();
    ScreenSettings next;
    next.ReadScreenParameters(f.settings, f.folders, f.messages, QSize(1920, 1080));
    QCOMPARE(next.ProjectorScreen, f.main.ProjectorScreen);
    QCOMPARE(next.SingleMonitorMode, single);
}

void tst_modMain::bookFileThirdLine_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("reported");
    // Two lines gain "Blue Hymnal" as a third, with or without a final line end. Three lines stay
    // as they are. One line or an empty file ends the start with error 62 and leaves the file
    // untouched.
    QTest::newRow("two lines gain Blue Hymnal") << QByteArray("Red Hymnal\r\nGreen Hymnal\r\n")
                                                << QByteArray("Red Hymnal\r\nGreen Hymnal\r\nBlue Hymnal\r\n") << false;
    QTest::newRow("two lines without a last line end")
        << QByteArray("Red Hymnal\r\nGreen Hymnal") << QByteArray("Red Hymnal\r\nGreen Hymnal\r\nBlue Hymnal\r\n")
        << false;
    QTest::newRow("three lines stay as they are")
        << QByteArray("A\r\nB\r\nC\r\n") << QByteArray("A\r\nB\r\nC\r\n") << false;
    QTest::newRow("one line is reported") << QByteArray("Red Hymnal\r\n") << QByteArray("Red Hymnal\r\n") << true;
    QTest::newRow("empty file is reported") << QByteArray() << QByteArray() << true;
}

void tst_modMain::bookFileThirdLine()
{
    QFETCH(QByteArray, book);
    QFETCH(QByteArray, after);
    QFETCH(bool, reported);
    Fixture f;
    f.layOut();
    const QString path = writeFile(f.data(u"Song Book V2/book.dta"_s), book);

    // Run the first-run road twice: the file gains its third line only once.
    for (int run = 0; run < 2; ++run) {
        f.messages.shown.clear();
        f.host.calls.clear();
        const modMain::Outcome outcome = f.main.InitialRun();
        QCOMPARE(readFile(path), after);
        if (reported) {
            QCOMPARE(outcome, modMain::Outcome::Ended);
            QCOMPARE(f.messages.texts().size(), 1);
            QVERIFY2(
                f.messages.texts()[0].startsWith(u"Error in procedure InitialRun of modMain\r\nError number: 62"_s),
                qPrintable(f.messages.texts()[0]));
            // A reported book file ends InitialRun before the projector settings dialog opens.
            QVERIFY(!f.host.calls.contains(u"openProjectorSettings"_s));
        } else {
            QCOMPARE(outcome, modMain::Outcome::Running);
            QCOMPARE(f.messages.texts(), QStringList {modMain::FirstRunText});
        }
    }
    // "Use Book #3" and "Show Book #3" are written as "False" only when a third line was really
    // added. Otherwise the keys stay absent and read as an empty string.
    const bool gained = !reported && book != after;
    QCOMPARE(f.settings.read(SettingsSection::Display, u"Use Book #3"_s), gained ? u"False"_s : QString());
    QCOMPARE(f.settings.read(SettingsSection::Display, u"Show Book #3"_s), gained ? u"False"_s : QString());
    if (gained) {
        // The settings dialog's save stores what the start-up holds in memory: book 3 stays off.
        f.main.SaveScreenParameters();
        QCOMPARE(f.settings.read(SettingsSection::Display, u"Use Book #3"_s), u"False"_s);
        QCOMPARE(f.settings.read(SettingsSection::Display, u"Show Book #3"_s), u"False"_s);
    }
}

void tst_modMain::book2BackColor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("color");
    // The second line of book.dta picks book 2's back colour. "Red" gives 91, "Green" 91*256 =
    // 23296, "Blue" 61*65536 = 3997696. Red is tested first, the match is case-sensitive, and no
    // match keeps the value already there.
    QTest::newRow("Red") << u"Red Hymnal"_s << qint64(91);
    QTest::newRow("Green") << u"Green Hymnal"_s << qint64(91 * 256);
    QTest::newRow("Blue is 61, not 91") << u"The Blue Book"_s << qint64(61 * 65536);
    QTest::newRow("Red wins over Blue") << u"Blue and Red"_s << qint64(91);
    QTest::newRow("lower case does not match") << u"red hymnal"_s << qint64(4103209);
    QTest::newRow("no colour keeps the current one") << u"Hymns of Faith"_s << qint64(4103209);
}

void tst_modMain::book2BackColor()
{
    QFETCH(QString, name);
    QFETCH(qint64, color);
    Fixture f;
    f.layOut();
    writeFile(f.data(u"Song Book V2/book.dta"_s), "Hymnal\r\n" + name.toLatin1() + "\r\nThird\r\n");
    // The 7s show which entries start-up overwrites: fore[1] becomes 0, back[1] and fore[2] become
    // 16777215, while back[2] depends on the row.
    f.screens.BookForeColor = {7, 7, 7};
    f.screens.BookBackColor = {7, 7, 4103209};
    QCOMPARE(f.main.InitialRun(), modMain::Outcome::Running);
    QCOMPARE(qint64(f.screens.BookBackColor[2]), color);
    QCOMPARE(f.screens.BookForeColor[1], 0);
    QCOMPARE(f.screens.BookBackColor[1], 16777215);
    QCOMPARE(f.screens.BookForeColor[2], 16777215);
    // Held in memory only until the settings dialog saves them.
    QVERIFY(!f.settings.contains(SettingsSection::Computer, u"Book 2 Back Color"_s));
}

void tst_modMain::firstRunCancel_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("Yes keeps the dialog") << int(UserMessages::Yes) << true;
    QTest::newRow("No quits") << int(UserMessages::No) << false;
}

void tst_modMain::firstRunCancel()
{
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    Fixture f;
    // The queued answer is consumed by the one question box. Yes returns true to keep the dialog
    // open; No returns false to quit.
    f.messages.answers.push_back(answer);
    QCOMPARE(f.main.confirmFirstRunCancel(), staysOpen);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].icon, UserMessages::Icon::Question);
    QCOMPARE(f.messages.shown[0].buttons, UserMessages::Buttons::YesNo);
    QCOMPARE(f.messages.shown[0].text, modMain::CancelFirstRunText);
    // Neither answer writes "First Run", so the next start asks again.
    QVERIFY(!f.settings.contains(SettingsSection::Computer, u"First Run"_s));
}

void tst_modMain::zipRules_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QByteArray>("plainAfter");
    QTest::addColumn<bool>("zipAfter");
    // The zip ends up gone in every case. With both files the plain one wins. A lone zip becomes
    // filesV2 with the zip's bytes. The common song folder then receives that file as filesV2.zip,
    // or nothing when neither file exists.
    QTest::newRow("both: the zip is deleted") << true << true << QByteArray("plain") << false;
    QTest::newRow("zip only: renamed to filesV2") << true << false << QByteArray("zip") << false;
    QTest::newRow("plain only: kept") << false << true << QByteArray("plain") << false;
    QTest::newRow("neither: nothing to roll out") << false << false << QByteArray() << false;
}

void tst_modMain::zipRules()
{
    QFETCH(bool, zip);
    QFETCH(bool, plain);
    QFETCH(QByteArray, plainAfter);
    QFETCH(bool, zipAfter);
    Fixture f;
    f.layOut();
    const QString p = f.programFolder() + u"filesV2"_s;
    // The fixture wrote a filesV2, so it is removed first and each row sets up only its own files.
    QFile::remove(p);
    if (zip)
        writeFile(p + u".zip"_s, "zip");
    if (plain)
        writeFile(p, "plain");

    QCOMPARE(f.main.MainContinue(), modMain::Outcome::Running);
    QCOMPARE(readFile(p), plainAfter);
    QCOMPARE(QFile::exists(p + u".zip"_s), zipAfter);
    // The common song folder receives the archive under its ".zip" name.
    QCOMPARE(readFile(f.data(u"Common Song Files V2/filesV2.zip"_s)), plainAfter);
    QVERIFY(f.messages.texts().isEmpty());
}

void tst_modMain::missingDefaultFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tips.txt") << u"tips.txt"_s;
    QTest::newRow("keys.txt") << u"keys.txt"_s;
    // "Nowhere" means the file is missing from the program folder and there is no library copy to
    // put back either.
    QTest::newRow("songV2.dta nowhere") << u"songV2.dta"_s;
    QTest::newRow("book.dta nowhere") << u"book.dta"_s;
}

void tst_modMain::missingDefaultFile()
{
    QFETCH(QString, name);
    Fixture f;
    // The normal road checks the default files. Any missing one ends the start with an Information
    // box, before the Bible is loaded.
    f.setFirstRun(false);
    QVERIFY(QFile::remove(f.programFolder() + name));
    QCOMPARE(f.main.Main(), modMain::Outcome::Ended);
    QCOMPARE(f.messages.texts(),
        QStringList {u"The program needs the following file:\r\n"_s + name + u"\r\nThe specified file is missing."_s});
    QCOMPARE(f.messages.shown[0].icon, UserMessages::Icon::Information);
    QVERIFY(!f.host.calls.contains(u"LoadBible"_s));
}

void tst_modMain::songFileIsPutBack()
{
    Fixture f;
    f.setFirstRun(false);
    f.layOut();
    // When the program folder lacks songV2.dta but the library holds one, the library copy is put
    // back silently and the start goes on.
    QVERIFY(QFile::remove(f.programFolder() + u"songV2.dta"_s));
    writeFile(f.data(u"Song Book V2/songV2.dta"_s), "library");
    QCOMPARE(f.main.Main(), modMain::Outcome::Running);
    QCOMPARE(readFile(f.programFolder() + u"songV2.dta"_s), QByteArray("library"));
    QVERIFY(f.messages.texts().isEmpty());
    QVERIFY(f.host.calls.contains(u"ShowControlPanel 1"_s));
}

void tst_modMain::newerDefaultFileIsRolledOut()
{
    Fixture f;
    f.setFirstRun(false);
    f.layOut();
    const QString target = writeFile(f.data(u"Versalum/tips.txt"_s), "old");
    const QString source = writeFile(f.programFolder() + u"tips.txt"_s, "new");
    QFile t(target);
    QVERIFY(t.open(QIODevice::ReadWrite));
    // The data copy is a day older than the program's, so Main replaces it with the program's
    // bytes.
    QVERIFY(t.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    t.close();
    QCOMPARE(f.main.Main(), modMain::Outcome::Running);
    QCOMPARE(readFile(target), QByteArray("new"));
    Q_UNUSED(source);
}

// A package upgrade gives every default file a newer time than the church's copies: the files only the
// program writes are replaced, what the operator made is kept, and the new shipped songs and themes join it.
void tst_modMain::upgradeKeepsWhatTheChurchMade()
{
    Fixture f;
    RecordingSnapshots snapshots;
    // Snapshots are recorded, so the test can check that one is taken only before a merge of
    // shipped songs.
    f.main.setSnapshots(&snapshots);
    f.setFirstRun(false);
    f.layOut();
    const QString program = f.programFolder();
    writeFile(program + u"songV2.dta"_s,
        "Amazing Grace\t[1,0,0,G]\r\nHoly, Holy, Holy\t[2,0,0,D]\r\nRock Of Ages\t[3,0,0,-]\r\n");
    writeFile(program + u"book.dta"_s, "Church Hymnal\r\nGreen Hymnal\r\nBlue Hymnal\r\n");
    writeFile(program + u"Default Colors$.pal"_s, "0\r\n1\r\n");
    // The first start rolls out the original defaults, which the church's own edits below then
    // overwrite.
    QCOMPARE(f.main.Main(), modMain::Outcome::Running);
    QVERIFY(f.messages.texts().isEmpty());

    // What the church made, as the windows and the import write it.
    const QString library = f.data(u"Song Book V2/"_s), data = f.data(u"Versalum/"_s);
    // The church changed Amazing Grace's second field to 12 and Holy's key to E, dropped Rock Of
    // Ages, and added Our Anthem as number 4.
    const QByteArray index = "Amazing Grace\t[1,12,0,G]\r\nHoly, Holy, Holy\t[2,0,0,E]\r\nOur Anthem\t[4,0,0,A]\r\n";
    const std::vector<std::pair<QString, QByteArray>> made {
        {library + u"songV2.dta"_s, index},
        {library + u"book.dta"_s, "St. Mark's Hymnal\r\nGreen Hymnal\r\nBlue Hymnal\r\n"},
        {data + u"verses.vrs"_s, "John 3:16|For God so loved the world\r\n"},
        {data + u"Easter.vrs"_s, "Luke 24:6|He is not here, but is risen\r\n"},
        {data + u"calendar.dta"_s, "12/24/2026\r\n7:00 PM Candlelight Service\r\n"},
        {data + u"Default Colors$.pal"_s, "5\r\n6\r\n"},
        {data + u"Our Colours.pal"_s, "7\r\n8\r\n"},
        {data + u"tips.txt"_s, "old tips"},
    };
    for (const auto& [path, bytes] : made) {
        writeFile(path, bytes);
        // Each church file is made a day old, so every default written after this counts as newer.
        setAge(path, 86400);
    }

    // The new version: every default newer, a new hymn whose number 4 the church's anthem holds, one whose
    // title differs only in letter case from the church's, a new colour theme.
    writeFile(program + u"songV2.dta"_s,
        "Amazing Grace\t[1,0,0,G]\r\nHoly, Holy, Holy\t[2,0,0,D]\r\nRock Of Ages\t[3,0,0,-]\r\n"
        "Great Is Thy Faithfulness\t[4,7,0,D]\r\nOUR ANTHEM\t[9,0,0,C]\r\nBe Thou My Vision\t[5,0,0,Eb]\r\n");
    writeFile(program + u"book.dta"_s, "Church Hymnal 2nd Edition\r\nGreen Hymnal\r\nBlue Hymnal\r\n");
    writeFile(program + u"verses.vrs"_s, "Psalms 100:4|Enter into his gates\r\n");
    writeFile(program + u"Default Colors$.pal"_s, "0\r\n2\r\n");
    writeFile(program + u"Harvest$.pal"_s, "3\r\n4\r\n");
    writeFile(program + u"tips.txt"_s, "new tips");

    // On this start tips.txt is replaced and songV2.dta is merged; every other church file stays
    // as it was. Great Is Thy Faithfulness joins with number 0, because Our Anthem holds 4. OUR
    // ANTHEM matches the church's title except for letter case and is not added. Be Thou My Vision
    // joins as shipped. Rock Of Ages does not come back.
    QCOMPARE(f.main.Main(), modMain::Outcome::Running);
    for (const auto& [path, bytes] : made) {
        if (path.endsWith(u"songV2.dta"_s) || path.endsWith(u"tips.txt"_s))
            continue;
        QVERIFY2(readFile(path) == bytes, qPrintable(path));
    }
    // Rock Of Ages was removed by the church after the first merge and stays away.
    QCOMPARE(readFile(library + u"songV2.dta"_s),
        index + "Great Is Thy Faithfulness\t[0,7,0,D]\r\nBe Thou My Vision\t[5,0,0,Eb]\r\n");
    // A colour theme that is new to the data folder is copied in; the church's Default Colors$.pal
    // keeps its bytes.
    QCOMPARE(readFile(data + u"Harvest$.pal"_s), QByteArray("3\r\n4\r\n"));
    QCOMPARE(readFile(data + u"tips.txt"_s), QByteArray("new tips"));
    // One message counts the added hymns and lists their titles, one per line.
    QCOMPARE(f.messages.texts(),
        QStringList {u"2 new hymns from the program's update were added to your library:\r\n"
                     u"Great Is Thy Faithfulness\r\nBe Thou My Vision"_s});
    // Exactly one snapshot, marked ShippedMerge, is taken before the merge.
    QCOMPARE(snapshots.taken, std::vector<SnapshotAction> {SnapshotAction::ShippedMerge});

    // Said once: the next start merges nothing.
    QCOMPARE(f.main.Main(), modMain::Outcome::Running);
    // The third start finds nothing new to merge: no second message, no second snapshot.
    QCOMPARE(f.messages.texts().size(), 1);
    QCOMPARE(snapshots.taken.size(), size_t(1));
}

void tst_modMain::bibleFailureStops_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason"); // as the error carries it
    QTest::addColumn<QString>("shown"); // the last line of the message
    // Errors 62 and 9 both read "empty or damaged"; 53 reads "missing". A reason carried by the
    // error is shown as it stands, with the full path.
    QTest::newRow("missing") << 53 << u"kjv.txt"_s << QString() << u"The specified file is missing."_s;
    QTest::newRow("empty or short") << 62 << u"kjv.txt"_s << QString() << u"The file is empty or damaged."_s;
    QTest::newRow("damaged count") << 9 << u"toc.txt"_s << QString() << u"The file is empty or damaged."_s;
    QTest::newRow("copy on a full disk") << 75 << u"/data/Common Bible Files/kjv.txt"_s
                                         << u"It cannot be written: the disk is full."_s
                                         << u"It cannot be written: the disk is full."_s;
}

void tst_modMain::bibleFailureStops()
{
    QFETCH(int, error);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    Fixture f;
    f.setFirstRun(false);
    f.host.bibleFails = true;
    f.host.bibleError = error;
    f.host.bibleErrorFile = file;
    f.host.bibleErrorReason = reason;
    // A failed Bible load ends the start, names the file in the message, and the console is never
    // shown.
    QCOMPARE(f.main.Main(), modMain::Outcome::Ended);
    QCOMPARE(
        f.messages.texts(), QStringList {u"The program needs the following file:\r\n"_s + file + u"\r\n"_s + shown});
    QVERIFY(!f.host.calls.contains(u"ShowControlPanel 1"_s));
}

// Values that are no values: the program starts on the defaults and says so once, naming each key.
void tst_modMain::unconvertibleSettingIsReported()
{
    Fixture f;
    // None of these can be converted: "yes" is not a boolean, "maybe" is not one either, 1e300 is
    // no usable number for X, and W holds control characters.
    f.settings.write(SettingsSection::Computer, u"Auto Update"_s, u"yes"_s);
    f.settings.write(SettingsSection::Computer, u"First Run"_s, u"maybe"_s);
    f.settings.write(SettingsSection::Computer, u"X"_s, u"1e300"_s);
    f.settings.write(SettingsSection::Projector, u"W"_s, u"\x01\x7f wide"_s);
    QCOMPARE(f.main.Main(), modMain::Outcome::Running);
    QVERIFY(f.launcher.started.empty());
    // The unreadable "First Run" falls back to its default, True, so this start takes the
    // first-run road.
    QVERIFY(f.main.FirstRunSetup); // "First Run" defaults to True
    // The report of bad settings comes first and FirstRunText second.
    QCOMPARE(f.messages.texts().size(), 2);
    const QString bad = f.messages.texts()[0];
    QCOMPARE(f.messages.texts()[1], modMain::FirstRunText);
    QVERIFY2(bad.startsWith(u"Some settings in "_s + f.settings.fileName() + u" cannot be used:"_s), qPrintable(bad));
    for (const QString& line : {u"\"Auto Update\" under \"Computer Settings\" is \"yes\", which is not True or False; "
                                u"\"False\" is used instead."_s,
             u"\"First Run\" under \"Computer Settings\" is \"maybe\""_s,
             u"\"X\" under \"Computer Settings\" is \"1e300\""_s, u"\"W\" under \"Projector Settings\""_s})
        QVERIFY2(bad.contains(line), qPrintable(line));
    // Without a usable W, the projector takes its width from monitor 2.
    QCOMPARE(f.main.ProjectorScreen.W, 1280); // monitor 2's width
    // The dialog's save goes on; nothing is said twice.
    QCOMPARE(f.main.MainContinue(), modMain::Outcome::Running);
    // MainContinue adds no message, so the bad settings are reported once per start.
    QCOMPARE(f.messages.texts().size(), 2);
}

void tst_modMain::autoUpdate_data()
{
    QTest::addColumn<bool>("autoUpdate");
    QTest::addColumn<bool>("programOnDrive");
    QTest::addColumn<QString>("updaterSetting");
    QTest::addColumn<bool>("handsOver");
    // Main hands over only when Auto Update is on and a program file lies on the net drive. The
    // updater is the "Updater Path" setting, or update-versalum in the program folder.
    QTest::newRow("on, program on the drive: updater starts") << true << true << QString() << true;
    QTest::newRow("on, updater path set") << true << true << u"/opt/tools/update versalum"_s << true;
    QTest::newRow("on, no program on the drive: normal start") << true << false << QString() << false;
    QTest::newRow("off, program on the drive: normal start") << false << true << QString() << false;
}

void tst_modMain::autoUpdate()
{
    QFETCH(bool, autoUpdate);
    QFETCH(bool, programOnDrive);
    QFETCH(QString, updaterSetting);
    QFETCH(bool, handsOver);
    Fixture f;
    QTemporaryDir drive;
    f.setFirstRun(false);
    f.settings.writeBool(SettingsSection::Computer, u"Auto Update"_s, autoUpdate);
    // Written without its last slash; NetDrive must gain one.
    f.settings.write(SettingsSection::Computer, u"Net Drive"_s, drive.path()); // without its last slash
    if (!updaterSetting.isEmpty())
        f.settings.write(SettingsSection::Computer, u"Updater Path"_s, updaterSetting);
    if (programOnDrive)
        writeFile(drive.filePath(u"versalum"_s), "new program");

    const modMain::Outcome outcome = f.main.Main();

    QCOMPARE(f.main.NetDrive, drive.path() + u'/');
    if (handsOver) {
        QCOMPARE(outcome, modMain::Outcome::Ended);
        QCOMPARE(f.launcher.started.size(), size_t(1));
        // The updater starts with no arguments, in its own folder.
        const QString updater = updaterSetting.isEmpty() ? f.programFolder() + u"update-versalum"_s : updaterSetting;
        QCOMPARE(f.launcher.started[0].program, updater);
        QVERIFY(f.launcher.started[0].arguments.isEmpty());
        QCOMPARE(f.launcher.started[0].workingFolder, QFileInfo(updater).path());
        // It hands over before any data folder is laid out.
        QVERIFY(!QFileInfo::exists(f.documents.path() + u"Orvanel"_s));
        QVERIFY(f.host.calls.isEmpty());
    } else {
        QCOMPARE(outcome, modMain::Outcome::Running);
        QVERIFY(f.launcher.started.empty());
        QVERIFY(f.host.calls.contains(u"ShowControlPanel 1"_s));
    }
}

void tst_modMain::closeProgram_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("savePosition");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("maximized");
    // The position is stored only for a normal window with saving asked for. Minimised or
    // maximised keeps the old position. A maximised window is remembered as "True" only when
    // saving is asked for.
    QTest::newRow("normal, asked: stored") << int(StartupHost::WindowState::Normal) << true << true << u"False"_s;
    QTest::newRow("normal, not asked") << int(StartupHost::WindowState::Normal) << false << false << u"False"_s;
    QTest::newRow("minimised keeps the old position")
        << int(StartupHost::WindowState::Minimized) << true << false << u"False"_s;
    QTest::newRow("maximised keeps the old position, is remembered maximised")
        << int(StartupHost::WindowState::Maximized) << true << false << u"True"_s;
    QTest::newRow("maximised, not asked") << int(StartupHost::WindowState::Maximized) << false << false << u"False"_s;
}

void tst_modMain::closeProgram()
{
    QFETCH(int, state);
    QFETCH(bool, savePosition);
    QFETCH(bool, stored);
    QFETCH(QString, maximized);
    Fixture f;
    f.settings.write(SettingsSection::Computer, u"X"_s, u"4500"_s);
    f.settings.write(SettingsSection::Computer, u"Y"_s, u"3000"_s);
    f.settings.write(SettingsSection::Computer, u"Console Width"_s, u"18000"_s);
    f.settings.write(SettingsSection::Computer, u"Console Maximized"_s, u"False"_s);
    f.host.state = StartupHost::WindowState(state);
    f.host.savePosition = savePosition;

    f.main.CloseProgram();

    const QString& c = SettingsSection::Computer;
    const QString& d = SettingsSection::Display;
    // Positions are stored in twips, 15 to a pixel. X 100 becomes 1500, width 1280 becomes 19200,
    // and Y 200 becomes 3000, the same as the old value, so both branches read 3000.
    QCOMPARE(f.settings.read(c, u"X"_s), stored ? u"1500"_s : u"4500"_s); // 100 pixels in twips
    QCOMPARE(f.settings.read(c, u"Y"_s), stored ? u"3000"_s : u"3000"_s);
    QCOMPARE(f.settings.read(c, u"Console Width"_s), stored ? u"19200"_s : u"18000"_s); // 1280 pixels in twips
    QCOMPARE(f.settings.read(c, u"Console Maximized"_s), maximized);
    // Message, prayer and projection font are written on every close, whatever the window state.
    QCOMPARE(f.settings.read(c, u"Message"_s), u"Welcome"_s);
    QCOMPARE(f.settings.read(c, u"Prayer"_s), u"For the sick"_s);
    QCOMPARE(f.settings.read(d, u"Font Name"_s), u"Tahoma"_s);
    QCOMPARE(f.settings.read(d, u"Font Size"_s), u"12.5"_s);
    QCOMPARE(f.settings.read(d, u"Font Bold"_s), u"False"_s);
    QCOMPARE(f.settings.read(d, u"Font Italic"_s), u"True"_s);
    QCOMPARE(f.settings.read(d, u"Font Color"_s), u"255"_s);
    QCOMPARE(f.settings.read(d, u"Shadow Color"_s), u"65280"_s);
    // The screen text is hidden and cleared before the forms close.
    QCOMPARE(f.host.calls, (QStringList {u"HideAllText"_s, u"ClearScreen"_s, u"CloseAllForms"_s}));
    QVERIFY(f.messages.texts().isEmpty());
}

void tst_modMain::parseCommandLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");
    // A quoted program may hold blanks, and an unquoted one ends at the first blank. Runs of
    // blanks separate arguments. Shell syntax splits only at blanks and is never interpreted. The
    // working folder is the program's folder: empty when there is none, "/" for the root.
    QTest::newRow("quoted path with a blank")
        << u"\"/opt/My Tools/update\"  -q  \"two words\""_s << u"/opt/My Tools/update"_s
        << QStringList {u"-q"_s, u"two words"_s} << u"/opt/My Tools"_s;
    QTest::newRow("plain path ends at the first blank") << u"/usr/bin/xdg-open /tmp/a.pdf"_s << u"/usr/bin/xdg-open"_s
                                                        << QStringList {u"/tmp/a.pdf"_s} << u"/usr/bin"_s;
    QTest::newRow("shell syntax stays plain text") << u"/bin/echo $(rm -rf ~); ls"_s << u"/bin/echo"_s
                                                   << QStringList {u"$(rm"_s, u"-rf"_s, u"~);"_s, u"ls"_s} << u"/bin"_s;
    QTest::newRow("no folder: the current one") << u"update"_s << u"update"_s << QStringList() << QString();
    QTest::newRow("program in the root") << u"/update"_s << u"/update"_s << QStringList() << u"/"_s;
}

void tst_modMain::parseCommandLine()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    const modFileOps::ShellCommand command = modFileOps::parseCommandLine(commandLine);
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
    QCOMPARE(command.workingFolder, folder);
    FakeLauncher launcher;
    // With the recording launcher, AdvShell returns 33 and starts exactly the parsed program.
    QCOMPARE(modFileOps::AdvShell(commandLine, 1, launcher), 33);
    QCOMPARE(launcher.started.size(), size_t(1));
    QCOMPARE(launcher.started[0].program, program);
}

void tst_modMain::desktopEntry()
{
    QTemporaryDir desktop;
    // The path holds a $, quotes and a blank. In the Exec line each $ and quote is preceded by two
    // backslashes: one escapes it inside the quoted argument, and the desktop-entry string
    // escaping doubles that backslash.
    modFileOps::MakeLink(desktop.path(), u"/opt/Ver$a \"lum\"/versalum"_s);
    const QString path = desktop.filePath(u"versalum.desktop"_s);
    const QByteArray text = readFile(path);
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    QVERIFY(text.contains("\nType=Application\n"));
    QVERIFY(text.contains("\nName=Versalum\n"));
    QVERIFY2(text.contains("\nExec=\"/opt/Ver\\\\$a \\\\\"lum\\\\\"/versalum\"\n"), text.constData());
    // The entry file is made executable.
    QVERIFY(QFileInfo(path).isExecutable());
}

void tst_modMain::desktopEntryOfInstalledProgram_data()
{
    QTest::addColumn<QString>("binEntry"); // what <prefix>/bin/versalum is: "", "link", "other link", "copy"
    QTest::addColumn<bool>("launcher");
    QTest::newRow("installed: bin links to the program") << u"link"_s << true;
    QTest::newRow("no bin entry (build folder, copy)") << QString() << false;
    QTest::newRow("bin links to another program") << u"other link"_s << false;
    QTest::newRow("bin holds a separate copy") << u"copy"_s << false;
}

void tst_modMain::desktopEntryOfInstalledProgram()
{
    QFETCH(QString, binEntry);
    QFETCH(bool, launcher);
    QTemporaryDir prefix;
    const QString program = writeFile(prefix.filePath(u"lib/versalum/versalum"_s), "program");
    const QString bin = prefix.filePath(u"bin/versalum"_s);
    QVERIFY(QDir().mkpath(prefix.filePath(u"bin"_s)));
    if (binEntry == u"link"_s)
        QVERIFY(QFile::link(u"../lib/versalum/versalum"_s, bin));
    else if (binEntry == u"other link"_s)
        QVERIFY(QFile::link(writeFile(prefix.filePath(u"lib/other/versalum"_s), "other"), bin));
    else if (binEntry == u"copy"_s)
        QVERIFY(QFile::copy(program, bin));

    // The launcher is bin/versalum only when it is a link that resolves to this program. A link to
    // another program, a separate copy or no entry leaves the program's own path.
    QCOMPARE(modFileOps::launcherFor(program), launcher ? bin : program);
    const QByteArray text = modFileOps::desktopEntryText(program);
    const QString exec = u"\nExec=\""_s + (launcher ? bin : program) + u"\"\n"_s;
    QVERIFY2(text.contains(exec.toUtf8()), text.constData());
    // The working folder stays the program's own, where its default files lie.
    QVERIFY2(text.contains((u"\nPath="_s + prefix.filePath(u"lib/versalum"_s) + u'\n').toUtf8()), text.constData());
    // Only the installed launcher gets the Icon line.
    QCOMPARE(text.contains("\nIcon=versalum\n"), launcher);
}

// Start-up is exercised through the fake host, so no GUI application is needed.
QTEST_GUILESS_MAIN(tst_modMain)
#include "tst_modMain.moc"
