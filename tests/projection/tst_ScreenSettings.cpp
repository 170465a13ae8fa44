/*
 * Checks ScreenSettings and modMonitors against a temporary INI store. It covers settings written
 * by the three Save methods and read back by the three Read methods, the defaults of an empty
 * store, the ResetAllMode path, bad numbers and a missing background picture. modMonitors takes
 * its screen list from a lambda given to its constructor, so each test decides the layout it sees.
 * That is how the monitor table, the projector search and the first-run proposal are checked
 * without real displays.
 */
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "projection/ScreenSettings.h"
#include "projection/modMonitors.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_ScreenSettings : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreGivesDefaults();
    void everyKeyRoundTrips();
    void resetAllModeGivesResetColumn();
    void badNumberGivesItsDefaultAndTheRestIsRead();
    void missingBackgroundIsReplacedByTheShippedOne();
    void fontsAndColors();
    void monitorTable_data();
    void monitorTable();
    void refreshParameters_data();
    void refreshParameters();
    void firstRunProposal();

private:
    // Runs the parameters, font and colour reads in that order, with ResetAllMode set before any
    // read so each Read sees it. The QSize is what an empty store yields as the computer screen,
    // as emptyStoreGivesDefaults shows with {0, 0, 1600, 900}.
    static ScreenSettings read(SettingsStore& store, bool reset = false)
    {
        ScreenSettings s;
        s.ResetAllMode = reset;
        DataFolders folders;
        // Messages land in RecordingMessages rather than on screen, so a test can check what would
        // have been shown.
        RecordingMessages messages;
        s.ReadScreenParameters(store, folders, messages, QSize(1600, 900));
        s.ReadScreenFonts(store);
        s.ReadScreenColors(store);
        return s;
    }
};

// A store with no keys must give every field its default, including the projector placed next to
// the given computer size.
void tst_ScreenSettings::emptyStoreGivesDefaults()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    const ScreenSettings s = read(store);
    QCOMPARE(s.ComputerScreen, (ScreenRect {0, 0, 1600, 900}));
    // No stored projector: 1024 by 768 at the right of the computer screen.
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1600, 0, 1024, 768}));
    QCOMPARE(s.TopOffset, 300);
    QCOMPARE(s.BottomOffset, 300);
    QCOMPARE(s.LeftOffset, 300);
    QCOMPARE(s.RightOffset, 300);
    QCOMPARE(s.StartupDelayMinutes, 0);
    QCOMPARE(s.BackgroundFile, QString());
    QVERIFY(s.AutoLoadImage);
    QCOMPARE(s.FadeInterval, 2);
    QCOMPARE(s.FadeSteps, 10);
    QVERIFY(!s.UseTransition && !s.UseTransitionToBlank);
    QCOMPARE(s.DisplayTime, 15000.0);
    QVERIFY(!s.SingleMonitorMode);
    QCOMPARE(s.CalendarLimit, 14);
    QCOMPARE(s.BookForeColor[1], 0);
    QCOMPARE(s.BookForeColor[2], 16777215);
    QCOMPARE(s.BookBackColor[1], 16777215);
    QCOMPARE(s.BookBackColor[2], 4103209);
    // ShowSongKey is true and AutoScroll false here, while ResetAllMode gives the reverse of both,
    // as resetAllModeGivesResetColumn checks.
    QVERIFY(s.ShowSongKey);
    QCOMPARE(s.AutoShow, 0);
    QVERIFY(!s.AutoScroll);
    QVERIFY(s.TrackSongUsage);
    // The four-slot arrays are compared whole, slot 0 included, which is false in both.
    QCOMPARE(s.UseBook, (std::array<bool, 4> {false, true, true, true}));
    QCOMPARE(s.ShowBook, (std::array<bool, 4> {false, true, true, false}));
    QVERIFY(!s.DisplaySongNumbers && !s.ShowKeyOnProjector);
    QCOMPARE(s.ProjectionFont, ProjectionFontSettings {});
    QCOMPARE(s.ProjectionFont.Name, u"Candara"_s);
    QCOMPARE(s.ProjectionBackColor, 0);
    // With SingleMonitorMode off the divisor is 1, and the base size of 50 matches
    // ProjectionFont's default Size, checked again in fontsAndColors.
    QCOMPARE(s.SizeDivisor(), 1);
    QCOMPARE(s.BaseFontSize(), 50.0);
}

// Every field is set away from its default, saved through all three Save methods and read from a
// second store on the same file, so a value that lives only in memory fails here.
void tst_ScreenSettings::everyKeyRoundTrips()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    ScreenSettings s;
    s.ComputerScreen = {0, 0, 1920, 1080};
    s.ProjectorScreen = {1920, 10, 1280, 720};
    s.SingleMonitorMode = true;
    // A negative pad is stored and read back unchanged.
    s.TopOffset = -45;
    s.BottomOffset = 150;
    s.LeftOffset = 600;
    s.RightOffset = 615;
    s.StartupDelayMinutes = 3;
    s.AutoLoadImage = false;
    s.FadeInterval = 20;
    s.FadeSteps = 30;
    s.UseTransition = true;
    s.UseTransitionToBlank = true;
    s.DisplayTime = 12500;
    s.CalendarLimit = 30;
    s.BookForeColor = {0, 255, 65280};
    s.BookBackColor = {0, 1, 2};
    s.AutoShow = 3;
    s.TrackSongUsage = false;
    s.UseBook = {false, false, true, false};
    s.ShowBook = {false, false, false, true};
    s.DisplaySongNumbers = true;
    s.ProjectionFont = {u"Trebuchet MS"_s, 62.5, false, true, 255, 16711680, false, 45, false};
    s.ProjectionBackColor = 4103209;
    s.SaveScreenParameters(store);
    s.SaveScreenFonts(store);
    s.SaveScreenColors(store);
    // sync puts the INI on disk before the second SettingsStore opens the same path.
    store.sync();

    SettingsStore again(dir.filePath(u"s.ini"_s));
    const ScreenSettings r = read(again);
    QCOMPARE(r.ComputerScreen, s.ComputerScreen);
    QCOMPARE(r.ProjectorScreen, s.ProjectorScreen);
    QCOMPARE(r.SingleMonitorMode, true);
    // SizeDivisor is a method, so this checks what it computes from the values read back: 2 here,
    // against 1 for an empty store.
    QCOMPARE(r.SizeDivisor(), 2);
    QCOMPARE(r.TopOffset, -45);
    QCOMPARE(r.BottomOffset, 150);
    QCOMPARE(r.LeftOffset, 600);
    QCOMPARE(r.RightOffset, 615);
    QCOMPARE(r.StartupDelayMinutes, 3);
    QCOMPARE(r.AutoLoadImage, false);
    QCOMPARE(r.FadeInterval, 20);
    QCOMPARE(r.FadeSteps, 30);
    QVERIFY(r.UseTransition && r.UseTransitionToBlank);
    QCOMPARE(r.DisplayTime, 12500.0);
    QCOMPARE(r.CalendarLimit, 30);
    QCOMPARE(r.BookForeColor[1], 255);
    QCOMPARE(r.BookForeColor[2], 65280);
    QCOMPARE(r.BookBackColor[1], 1);
    QCOMPARE(r.BookBackColor[2], 2);
    QCOMPARE(r.AutoShow, 3);
    QCOMPARE(r.TrackSongUsage, false);
    QCOMPARE(r.UseBook, s.UseBook);
    QCOMPARE(r.ShowBook, s.ShowBook);
    QVERIFY(r.DisplaySongNumbers);
    QCOMPARE(r.ProjectionFont, s.ProjectionFont);
    QCOMPARE(r.ProjectionBackColor, 4103209);
    // The stored spellings, "#" and the old misspelling included.
    QSettings raw(dir.filePath(u"s.ini"_s), QSettings::IniFormat);
    // allKeys gives section/key paths, so each spelling is looked up with its section prefix, and
    // QVERIFY2 prints any key not found.
    const QStringList keys = raw.allKeys();
    for (const QString& key : {u"Display Settings/Use Single Montior In IDE"_s, u"Display Settings/Use Book #1"_s,
             u"Display Settings/Show Book #3"_s, u"Display Settings/Drop Shadow Offset"_s,
             u"Computer Settings/Book 2 Back Color"_s, u"Projector Settings/Startup Delay"_s})
        QVERIFY2(keys.contains(key), qPrintable(key));
    // A whole DisplayTime is written without a decimal point, and a fractional font size as it is.
    QCOMPARE(raw.value(u"Display Settings/Display Time"_s).toString(), u"12500"_s);
    QCOMPARE(raw.value(u"Display Settings/Font Size"_s).toString(), u"62.5"_s);
}

// Non-default values are stored, then read with ResetAllMode on. Screen rectangles, pads and book
// colours come from the store, while every other field checked below takes a fixed reset value
// whatever the store holds.
void tst_ScreenSettings::resetAllModeGivesResetColumn()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    ScreenSettings stored;
    stored.ComputerScreen = {0, 0, 1920, 1080};
    stored.ProjectorScreen = {1920, 0, 1280, 720};
    stored.TopOffset = 450;
    stored.BackgroundFile = u""_s;
    stored.StartupDelayMinutes = 4;
    stored.AutoLoadImage = false;
    stored.FadeInterval = 9;
    stored.FadeSteps = 50;
    stored.UseTransition = true;
    stored.SingleMonitorMode = true;
    stored.CalendarLimit = 60;
    stored.BookForeColor = {0, 255, 255};
    stored.TrackSongUsage = false;
    stored.UseBook = {false, false, false, false};
    stored.DisplaySongNumbers = true;
    stored.AutoShow = 2;
    stored.ProjectionFont.Name = u"Tahoma"_s;
    stored.ProjectionBackColor = 99;
    stored.SaveScreenParameters(store);
    stored.SaveScreenFonts(store);
    stored.SaveScreenColors(store);
    // These three keys are written straight to the store so the reset values have stored values to
    // override.
    store.write(SettingsSection::Computer, u"Show Song Key"_s, u"True"_s);
    store.write(SettingsSection::Computer, u"Auto Scroll"_s, u"False"_s);
    store.write(SettingsSection::Display, u"Show Key On Projector"_s, u"True"_s);

    const ScreenSettings r = read(store, true);
    // Screen sizes, pads and the song book colours stay as stored.
    QCOMPARE(r.ComputerScreen, stored.ComputerScreen);
    QCOMPARE(r.ProjectorScreen, stored.ProjectorScreen);
    QCOMPARE(r.TopOffset, 450);
    QCOMPARE(r.BookForeColor[1], 255);
    // The "Reset" column.
    QCOMPARE(r.StartupDelayMinutes, 0);
    QVERIFY(r.AutoLoadImage);
    QCOMPARE(r.FadeInterval, 2);
    QCOMPARE(r.FadeSteps, 10);
    QVERIFY(!r.UseTransition && !r.UseTransitionToBlank);
    QCOMPARE(r.DisplayTime, 15000.0);
    QVERIFY(!r.SingleMonitorMode);
    QCOMPARE(r.CalendarLimit, 14);
    // Reset gives ShowSongKey false and AutoScroll true, the opposite of an empty store's
    // defaults, so the two paths differ here.
    QVERIFY(!r.ShowSongKey);
    QVERIFY(r.AutoScroll);
    QCOMPARE(r.AutoShow, 0);
    QVERIFY(r.TrackSongUsage);
    QCOMPARE(r.UseBook, (std::array<bool, 4> {false, true, true, true}));
    QCOMPARE(r.ShowBook, (std::array<bool, 4> {false, true, true, false}));
    QVERIFY(!r.DisplaySongNumbers && !r.ShowKeyOnProjector);
    QCOMPARE(r.ProjectionFont, ProjectionFontSettings {});
    QCOMPARE(r.ProjectionBackColor, 0);
}

// A non-number under Top Offset must not stop the read. W still comes from the store, LeftOffset
// gets its default, no message is shown, and the bad value is recorded once in the store.
void tst_ScreenSettings::badNumberGivesItsDefaultAndTheRestIsRead()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    store.write(SettingsSection::Computer, u"W"_s, u"1280"_s);
    store.write(SettingsSection::Display, u"Top Offset"_s, u"lots"_s);
    ScreenSettings s;
    // Set to 7 so the check below proves the field was assigned by the read, not left as it was.
    s.LeftOffset = 7;
    DataFolders folders;
    RecordingMessages messages;
    s.ReadScreenParameters(store, folders, messages, QSize(1600, 900));
    QCOMPARE(s.ComputerScreen.W, 1280);
    QCOMPARE(s.LeftOffset, 300); // read past the bad value: the stored default, not the old 7
    QVERIFY(messages.texts().isEmpty());
    // The bad value is reported through the store's list, which takeBadValues returns, not through
    // messages.
    QCOMPARE(store.takeBadValues().size(), 1);
}

// Background/File names a file that does not exist, and the program folder holds a picture under
// the name the reader falls back to.
void tst_ScreenSettings::missingBackgroundIsReplacedByTheShippedOne()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    DataFolders folders;
    // Both folders end in a slash because file names are appended to them directly, as the
    // comparison below does.
    folders.ProgramFolder = dir.filePath(u"program/"_s);
    folders.ProgramDataFolder = dir.filePath(u"data/"_s);
    // The data folder is created before the read; only the program folder gets a file.
    QDir().mkpath(folders.ProgramDataFolder);
    writeFile(folders.ProgramFolder + u"background.bmp"_s, "BM picture");
    store.write(SettingsSection::Background, u"File"_s, dir.filePath(u"gone.jpg"_s));
    store.write(SettingsSection::Display, u"Auto Load Image"_s, u"False"_s);
    ScreenSettings s;
    RecordingMessages messages;
    s.ReadScreenParameters(store, folders, messages, QSize(1600, 900));
    // The reader copies the picture from ProgramFolder into ProgramDataFolder, uses the copy, and
    // writes the copy's path back to Background/File.
    QCOMPARE(s.BackgroundFile, folders.ProgramDataFolder + u"background.bmp"_s);
    QCOMPARE(readFile(s.BackgroundFile), QByteArray("BM picture"));
    QCOMPARE(store.read(SettingsSection::Background, u"File"_s), s.BackgroundFile);
    // Falling back to that picture also turns Auto Load Image on, both in memory and in the store,
    // over the stored False.
    QVERIFY(s.AutoLoadImage);
    QCOMPARE(store.read(SettingsSection::Display, u"Auto Load Image"_s), u"True"_s);
}

void tst_ScreenSettings::fontsAndColors()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    store.write(SettingsSection::Display, u"Font Size"_s, u"44.5"_s);
    store.write(SettingsSection::Display, u"Font Bold"_s, u"False"_s);
    store.write(SettingsSection::Background, u"Custom Color"_s, u"255"_s);
    ScreenSettings s;
    s.ReadScreenFonts(store);
    s.ReadScreenColors(store);
    QCOMPARE(s.ProjectionFont.Size, 44.5);
    QVERIFY(!s.ProjectionFont.Bold);
    QCOMPARE(s.ProjectionBackColor, 255);
    // Same store and same ScreenSettings, now with ResetAllMode on. The stored 44.5, False and 255
    // are ignored, and the font and colour defaults return.
    s.ResetAllMode = true;
    s.ReadScreenFonts(store);
    s.ReadScreenColors(store);
    QCOMPARE(s.ProjectionFont.Size, 50.0);
    QVERIFY(s.ProjectionFont.Bold && s.ProjectionFont.TitleItalic && s.ProjectionFont.DropShadow);
    QCOMPARE(s.ProjectionFont.ShadowOffset, 30);
    QCOMPARE(s.ProjectionBackColor, 0);
}

using Layout = std::vector<PlatformScreen>;
using Rect4 = std::array<int, 4>;

// Each expected monitor rectangle is four ints; the rows show the second one placed relative to
// the computer's width of 1920.
void tst_ScreenSettings::monitorTable_data()
{
    QTest::addColumn<Layout>("screens");
    QTest::addColumn<int>("count");
    QTest::addColumn<Rect4>("monitor1");
    QTest::addColumn<Rect4>("monitor2");
    const QRect computer(0, 0, 1920, 1080);
    const QRect computerWork(0, 0, 1920, 1040);
    QTest::newRow("projector right") << Layout {{u"A"_s, computer, computerWork},
        {u"B"_s, QRect(1920, 0, 1280, 720), QRect(1920, 0, 1280, 720)}}
                                     << 3 << Rect4 {0, 1920, 0, 1080} << Rect4 {0, 1280, 0, 720};
    // A projector 1024 wide at x -1024 is expected from -2944 to -1920, which is its own edges
    // shifted 1920 further left.
    QTest::newRow("projector left") << Layout {{u"A"_s, computer, computerWork},
        {u"B"_s, QRect(-1024, 0, 1024, 768), QRect(-1024, 0, 1024, 768)}}
                                    << 3 << Rect4 {0, 1920, 0, 1080} << Rect4 {-2944, -1920, 0, 768};
    // With one screen, MonitorCount is still 2 and the second rectangle is all zeros.
    QTest::newRow("one screen") << Layout {{u"A"_s, computer, computerWork}} << 2 << Rect4 {0, 1920, 0, 1080}
                                << Rect4 {0, 0, 0, 0};
    // With three screens, the second rectangle follows B's work area (top 30), and C does not
    // appear in either rectangle.
    QTest::newRow("three screens") << Layout {{u"A"_s, computer, computerWork},
        {u"B"_s, QRect(1920, 0, 1280, 720), QRect(1920, 30, 1280, 690)},
        {u"C"_s, QRect(3200, 0, 800, 600), QRect(3200, 0, 800, 600)}}
                                   << 4 << Rect4 {0, 1920, 0, 1080} << Rect4 {0, 1280, 30, 690};
    // An empty list gives count 2 and two zero rectangles.
    QTest::newRow("no screens listed") << Layout {} << 2 << Rect4 {0, 0, 0, 0} << Rect4 {0, 0, 0, 0};
}

void tst_ScreenSettings::monitorTable()
{
    QFETCH(Layout, screens);
    QFETCH(int, count);
    QFETCH(Rect4, monitor1);
    QFETCH(Rect4, monitor2);
    // The lambda captures the row's layout, so MyMonitorScan sees exactly these screens.
    modMonitors monitors([screens] { return screens; });
    monitors.MyMonitorScan();
    QCOMPARE(monitors.MonitorCount, count);
    QCOMPARE(monitors.Monitor1Rect, monitor1);
    QCOMPARE(monitors.Monitor2Rect, monitor2);
    // Slot 0 is the Virtual entry in every row and real screens start at 1, which is why
    // MonitorCount is one above the number of screens listed.
    QCOMPARE(monitors.Monitors[0].Device, u"Virtual"_s);
    if (!screens.empty()) {
        QCOMPARE(monitors.Monitors[1].Device, u"A"_s);
        // Screen A's work area, 1040 high, is smaller than its 1080-high rectangle, so
        // DiminishedWorkarea is true. MonitorRect and MonitorWorkArea give x, y, width and height.
        QVERIFY(monitors.Monitors[1].DiminishedWorkarea());
        QCOMPARE(monitors.MonitorRect(1), (Rect4 {0, 0, 1920, 1080}));
        QCOMPARE(monitors.MonitorWorkArea(1), (Rect4 {0, 0, 1920, 1040}));
    }
}

void tst_ScreenSettings::refreshParameters_data()
{
    QTest::addColumn<int>("screenCount");
    QTest::addColumn<bool>("practice");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("told");
    QTest::newRow("two monitors") << 2 << false << true << false;
    QTest::newRow("one monitor") << 1 << false << false << true;
    QTest::newRow("three monitors") << 3 << false << false << true;
    QTest::newRow("one monitor, practice mode") << 1 << true << false << false;
}

void tst_ScreenSettings::refreshParameters()
{
    QFETCH(int, screenCount);
    QFETCH(bool, practice);
    QFETCH(bool, found);
    QFETCH(bool, told);
    Layout screens;
    // Screens sit side by side from x 0. Screen 0 is the 1920 by 1080 computer and every other
    // screen is 1280 by 720, so in the three-monitor row screen 2 starts at x 3840.
    for (int i = 0; i < screenCount; ++i) {
        const QRect r(i * 1920, 0, i == 0 ? 1920 : 1280, i == 0 ? 1080 : 720);
        screens.push_back({QString::number(i), r, r});
    }
    modMonitors monitors([screens] { return screens; });
    RecordingMessages messages;
    const auto sizes = monitors.RefreshParameters(practice, messages);
    // The computer size is screen 0's in every row, found or not.
    QCOMPARE(sizes.computerWidth, 1920);
    QCOMPARE(sizes.computerHeight, 1080);
    QCOMPARE(sizes.projectorFound, found);
    if (found)
        QCOMPARE(std::pair(sizes.projectorWidth, sizes.projectorHeight), std::pair(1280, 720));
    // Only the two-monitor row finds a projector. With one or three monitors the information
    // message appears, unless practice mode is on.
    QCOMPARE(!messages.shown.empty(), told);
    if (told) {
        QCOMPARE(messages.shown[0].text,
            u"The projector monitor is not connected. The settings for it will not be correct."_s);
        QCOMPARE(messages.shown[0].title, u"Information"_s);
        QCOMPARE(messages.shown[0].icon, UserMessages::Icon::Information);
    }
}

// One screen gives single monitor mode with the projector set equal to the computer screen. Two
// screens give a projector of B's size.
void tst_ScreenSettings::firstRunProposal()
{
    const QRect a(0, 0, 1920, 1080);
    modMonitors one([a] { return Layout {{u"A"_s, a, a}}; });
    ScreenSettings s;
    one.ProposeFirstRunScreens(s);
    QVERIFY(s.SingleMonitorMode);
    QCOMPARE(s.ComputerScreen, (ScreenRect {0, 0, 1920, 1080}));
    QCOMPARE(s.ProjectorScreen, s.ComputerScreen);

    const QRect b(1920, 0, 1280, 720);
    modMonitors two([a, b] { return Layout {{u"A"_s, a, a}, {u"B"_s, b, b}}; });
    ScreenSettings t;
    two.ProposeFirstRunScreens(t);
    QVERIFY(!t.SingleMonitorMode);
    QCOMPARE(t.ProjectorScreen.W, 1280);
    QCOMPARE(t.ProjectorScreen.H, 720);
}

QTEST_GUILESS_MAIN(tst_ScreenSettings)
#include "tst_ScreenSettings.moc"
