/*
 * Tests SettingsStore, the Settings key accessors and the VbConvert conversions. Each store test
 * works on its own file in a QTemporaryDir. Some tests make a store inside braces and then open a
 * second store on the same path, so the second store can only see what the first put in the file.
 * Values that do not convert fall back to the caller's default and are collected as readable notes
 * through takeBadValues. The VbConvert cases pin down parsing, half-to-even rounding, overflow at
 * a field's edge, and month/day/year dates.
 */
#include "TestSupport.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/VbConvert.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

class tst_Settings : public QObject {
    Q_OBJECT
private slots:
    void readBool_data();
    void readBool();
    void readInt_data();
    void readInt();
    void keysCompareWithoutCase();
    void keysWithSpacesAndHashRoundTrip();
    void absentKeyGivesDefaultAndWritesNothing();
    void unconvertibleValueReportsTheKey();
    void settingKeyDefaultsAndFallback();
    void settingKeysKeepTheirStoredText_data();
    void settingKeysKeepTheirStoredText();
    void val_data();
    void val();
    void wholeNumbers_data();
    void wholeNumbers();
    void dates();
};

void tst_Settings::readBool_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    // True in any letter case, -1 and another number such as 7 read as true; 0 and False in mixed
    // case read as false.
    QTest::newRow("True") << u"True"_s << true;
    QTest::newRow("true") << u"true"_s << true;
    QTest::newRow("TRUE") << u"TRUE"_s << true;
    QTest::newRow("-1") << u"-1"_s << true;
    QTest::newRow("any other number") << u"7"_s << true;
    QTest::newRow("0") << u"0"_s << false;
    QTest::newRow("False") << u"fAlSe"_s << false;
}

void tst_Settings::readBool()
{
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    store.write(SettingsSection::Computer, u"First Run"_s, stored);
    // The default is the opposite of the expected value, so a read that fell back to the default
    // instead of parsing would fail the comparison.
    QCOMPARE(store.readBool(SettingsSection::Computer, u"First Run"_s, !expected), expected);
}

void tst_Settings::readInt_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << u"300"_s << 300;
    QTest::newRow("negative") << u"-1"_s << -1;
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 12.6
    // rounds to the nearest whole number, 13.
    QTest::newRow("half rounds to even, down") << u"2.5"_s << 2;
    QTest::newRow("half rounds to even, up") << u"3.5"_s << 4;
    QTest::newRow("negative half") << u"-2.5"_s << -2;
    QTest::newRow("fraction") << u"12.6"_s << 13;
}

void tst_Settings::readInt()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    store.write(SettingsSection::Display, u"Fade Interval"_s, stored);
    QCOMPARE(store.readInt(SettingsSection::Display, u"Fade Interval"_s, 0), expected);
}

void tst_Settings::keysCompareWithoutCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"s.ini"_s);
    {
        SettingsStore store(path);
        store.write(u"Computer Settings"_s, u"Net Drive"_s, u"/mnt/share"_s);
        // This write differs from the first only in letter case, so it replaces the same entry
        // rather than adding one.
        store.write(u"COMPUTER SETTINGS"_s, u"net drive"_s, u"/mnt/other"_s);
    }
    SettingsStore store(path);
    // A lookup in yet another letter case finds the last value written, and the file text holds
    // Drive just once, so only one line was stored.
    QCOMPARE(store.read(u"computer settings"_s, u"NET DRIVE"_s), u"/mnt/other"_s);
    // One key, not two spellings of it.
    QCOMPARE(QString::fromLatin1(readFile(path)).count(u"Drive"_s, Qt::CaseInsensitive), 1);
}

void tst_Settings::keysWithSpacesAndHashRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"s.ini"_s);
    {
        SettingsStore store(path);
        // A key with a hash, and a value with a semicolon, comma, equals sign and hash, must come
        // back unchanged after the file is reopened.
        store.writeBool(SettingsSection::Display, u"Use Book #1"_s, false);
        store.write(SettingsSection::Computer, u"Message"_s, u"Welcome; all, are = welcome #1"_s);
        // The double is stored as the text 12.5, which the plain read below returns.
        store.writeDouble(SettingsSection::Display, u"Font Size"_s, 12.5);
    }
    SettingsStore store(path);
    QCOMPARE(store.readBool(SettingsSection::Display, u"use book #1"_s, true), false);
    QCOMPARE(store.read(SettingsSection::Computer, u"Message"_s), u"Welcome; all, are = welcome #1"_s);
    QCOMPARE(store.read(SettingsSection::Display, u"Font Size"_s), u"12.5"_s);
}

void tst_Settings::absentKeyGivesDefaultAndWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"s.ini"_s);
    {
        SettingsStore store(path);
        QCOMPARE(store.read(SettingsSection::Computer, u"Net Drive"_s, u"/"_s), u"/"_s);
        QCOMPARE(store.readInt(SettingsSection::Computer, u"X"_s, 42), 42);
        // Reading an absent key returns the given default without creating the key, so after the
        // store is gone the file is still empty.
        QVERIFY(!store.contains(SettingsSection::Computer, u"X"_s));
    }
    QVERIFY(readFile(path).isEmpty());
}

// A bad value gives the default and is noted once, in plain words naming the key.
void tst_Settings::unconvertibleValueReportsTheKey()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    store.write(SettingsSection::Computer, u"Auto Update"_s, u"yes"_s);
    // 1e300 is a valid number that does not fit an int, so it earns a different note from the text
    // big, which is no number at all.
    store.write(SettingsSection::Display, u"Fade Interval"_s, u"1e300"_s);
    store.write(SettingsSection::Display, u"Font Size"_s, u"big"_s);
    // Each bad value is read twice, yet the list below holds one note per key, in the order first
    // met, each naming the default passed at that read.
    for (int read = 0; read < 2; ++read) {
        QCOMPARE(store.readBool(SettingsSection::Computer, u"auto update"_s, true), true);
        QCOMPARE(store.readInt(SettingsSection::Display, u"Fade Interval"_s, 40), 40);
        QCOMPARE(store.readDouble(SettingsSection::Display, u"Font Size"_s, 12.5), 12.5);
    }
    QCOMPARE(store.takeBadValues(),
        (QStringList {u"\"Auto Update\" under \"Computer Settings\" is \"yes\", which is not True or False; \"True\" "
                      u"is used instead."_s,
            u"\"Fade Interval\" under \"Display Settings\" is \"1e300\", which is not a number of a usable size; "
            u"\"40\" is used instead."_s,
            u"\"Font Size\" under \"Display Settings\" is \"big\", which is not a number; \"12.5\" is used instead."_s}));
    // Read again with a different default after the notes were taken, the same bad key adds no new
    // note.
    store.readBool(SettingsSection::Computer, u"Auto Update"_s, false);
    QVERIFY(store.takeBadValuesMessage().isEmpty()); // told once per run
}

void tst_Settings::settingKeyDefaultsAndFallback()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    // Absent: the key's own default, and nothing stored.
    QVERIFY(!Settings::GetSongsFromNet.isStored(store));
    // Each key carries its own default: TrackSongUsage is true, the net drive is "/", and ShowBook
    // differs by book, false for book 3 and true for book 2.
    QCOMPARE(Settings::TrackSongUsage.read(store), true);
    QCOMPARE(Settings::netDrive(store), u"/"_s);
    QCOMPARE(Settings::ShowBook(3).read(store), false);
    QCOMPARE(Settings::ShowBook(2).read(store), true);
    // A text that is no flag: the default.
    store.write(SettingsSection::Computer, u"get songs from net"_s, u"yes"_s);
    // The entry was written with a lowercase key, yet the accessor finds it; its text yes is no
    // flag, so read and readOrDefault both give the default false.
    QVERIFY(Settings::GetSongsFromNet.isStored(store));
    QCOMPARE(Settings::GetSongsFromNet.read(store), false);
    QCOMPARE(Settings::GetSongsFromNet.readOrDefault(store), false);
    // Written in the store's classic form, read back through the same key.
    Settings::GetSongsFromNet.write(store, true);
    // The accessor stores a flag as the text True.
    QCOMPARE(store.read(SettingsSection::Computer, u"Get Songs From Net"_s), u"True"_s);
    QCOMPARE(Settings::GetSongsFromNet.read(store), true);
    Settings::NetDrive.write(store, u"/mnt/church"_s);
    // netDrive appends a trailing slash, so /mnt/church is read back as /mnt/church/.
    QCOMPARE(Settings::netDrive(store), u"/mnt/church/"_s);
}

void tst_Settings::settingKeysKeepTheirStoredText_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("storedSection");
    QTest::addColumn<QString>("storedKey");
    // row takes the section and key text straight from the setting object it is given, so any
    // accessor type with section and key members fits the same lambda.
    const auto row = [](const char* name, const auto& setting, const char* section, const char* key) {
        QTest::newRow(name) << setting.section << setting.key << QString::fromLatin1(section)
                            << QString::fromLatin1(key);
    };
    const char* computer = "Computer Settings";
    const char* display = "Display Settings";
    const char* projector = "Projector Settings";
    row("GetSongsFromNet", Settings::GetSongsFromNet, computer, "Get Songs From Net");
    row("AutoUpdate", Settings::AutoUpdate, computer, "Auto Update");
    row("NetDrive", Settings::NetDrive, computer, "Net Drive");
    row("TrackSongUsage", Settings::TrackSongUsage, computer, "Track Song Usage");
    row("ShowSongKey", Settings::ShowSongKey, computer, "Show Song Key");
    row("AutoShow", Settings::AutoShow, computer, "Auto Show");
    row("AutoScroll", Settings::AutoScroll, computer, "Auto Scroll");
    row("Message", Settings::Message, computer, "Message");
    row("Prayer", Settings::Prayer, computer, "Prayer");
    row("CurrentTheme", Settings::CurrentTheme, computer, "Current Theme");
    row("ShowKeyOnProjector", Settings::ShowKeyOnProjector, display, "Show Key On Projector");
    row("AutoLoadImage", Settings::AutoLoadImage, display, "Auto Load Image");
    row("CalendarLimit", Settings::CalendarLimit, display, "Calendar Limit");
    row("DisplayTime", Settings::DisplayTime, display, "Display Time");
    row("UseBook(1)", Settings::UseBook(1), display, "Use Book #1");
    row("ShowBook(3)", Settings::ShowBook(3), display, "Show Book #3");
    // The book colour keys live under Computer Settings with the book number inside the key text,
    // while the Use Book and Show Book keys under Display Settings end in #n.
    row("BookForeColor(2)", Settings::BookForeColor(2), computer, "Book 2 Fore Color");
    row("BookBackColor(1)", Settings::BookBackColor(1), computer, "Book 1 Back Color");
    row("FirstRun", Settings::FirstRun, computer, "First Run");
    row("UpdaterPath", Settings::UpdaterPath, computer, "Updater Path");
    row("LastSongUnzip", Settings::LastSongUnzip, computer, "Last Song Unzip");
    // The same short keys X and Y recur under three sections, so only the section tells them
    // apart.
    row("ComputerX", Settings::ComputerX, computer, "X");
    row("ComputerY", Settings::ComputerY, computer, "Y");
    row("ComputerW", Settings::ComputerW, computer, "W");
    row("ComputerH", Settings::ComputerH, computer, "H");
    row("ProjectorX", Settings::ProjectorX, projector, "X");
    row("ProjectorY", Settings::ProjectorY, projector, "Y");
    row("ProjectorW", Settings::ProjectorW, projector, "W");
    row("ProjectorH", Settings::ProjectorH, projector, "H");
    row("MonitorName", Settings::MonitorName, projector, "Monitor Name");
    row("MonitorManufacturer", Settings::MonitorManufacturer, projector, "Monitor Manufacturer");
    row("MonitorModel", Settings::MonitorModel, projector, "Monitor Model");
    row("MonitorSerialNumber", Settings::MonitorSerialNumber, projector, "Monitor Serial Number");
    row("StartupDelay", Settings::StartupDelay, projector, "Startup Delay");
    row("SingleMonitor", Settings::SingleMonitor, display, "Use Single Montior In IDE");
    row("TopOffset", Settings::TopOffset, display, "Top Offset");
    row("BottomOffset", Settings::BottomOffset, display, "Bottom Offset");
    row("LeftOffset", Settings::LeftOffset, display, "Left Offset");
    row("RightOffset", Settings::RightOffset, display, "Right Offset");
    row("FadeInterval", Settings::FadeInterval, display, "Fade Interval");
    row("FadeSteps", Settings::FadeSteps, display, "Fade Steps");
    row("UseTransition", Settings::UseTransition, display, "Use Transition");
    row("UseTransitionToBlank", Settings::UseTransitionToBlank, display, "Use Transition To Blank");
    row("DisplaySongNumbers", Settings::DisplaySongNumbers, display, "Display Song Numbers");
    row("BackgroundFile", Settings::BackgroundFile, "Background Settings", "File");
    row("BackgroundColor", Settings::BackgroundColor, "Background Settings", "Custom Color");
    row("FontName", Settings::FontName, display, "Font Name");
    row("FontSize", Settings::FontSize, display, "Font Size");
    row("FontBold", Settings::FontBold, display, "Font Bold");
    row("FontItalic", Settings::FontItalic, display, "Font Italic");
    row("FontColor", Settings::FontColor, display, "Font Color");
    row("ShadowColor", Settings::ShadowColor, display, "Shadow Color");
    row("DropShadow", Settings::DropShadow, display, "Drop Shadow");
    row("DropShadowOffset", Settings::DropShadowOffset, display, "Drop Shadow Offset");
    row("TitleItalic", Settings::TitleItalic, display, "Title Italic");
    row("TextToolX", Settings::TextToolX, "Text Settings", "X");
    row("TextToolY", Settings::TextToolY, "Text Settings", "Y");
    row("DisplayFileFolder", Settings::DisplayFileFolder, "Text Settings", "File Folder");
    row("TextAlignment", Settings::TextAlignment, display, "Text Alignment");
    row("VerticalAlignment", Settings::VerticalAlignment, display, "Vertical Alignment");
    row("PictureFit", Settings::PictureFit, "Background Settings", "Picture Fit");
    row("PictureImportFolder", Settings::PictureImportFolder, "Background Settings", "Import Folder");
    row("FontSizeNormal", Settings::FontSizeNormal, computer, "Font Size Normal");
    row("FontSizeLarge", Settings::FontSizeLarge, computer, "Font Size Large");
    row("BlackScreen", Settings::BlackScreen, computer, "Black Screen");
    row("ToolTips", Settings::ToolTips, computer, "Tool Tips");
    row("XRefButton", Settings::XRefButton, computer, "XRef Button");
    row("ButtonShape", Settings::ButtonShape, computer, "Button Shape");
    row("TabShape", Settings::TabShape, computer, "Tab Shape");
    row("ButtonStyle", Settings::ButtonStyle, computer, "Button Style");
    row("RemoteEnabled", Settings::RemoteEnabled, "Remote Settings", "Remote Enabled");
    row("RemotePort", Settings::RemotePort, "Remote Settings", "Port");
    row("RemoteListenAddress", Settings::RemoteListenAddress, "Remote Settings", "Listen Address");
    row("RemoteStageView", Settings::RemoteStageView, "Remote Settings", "Stage View");
    row("RemotePinSalt", Settings::RemotePinSalt, "Remote Settings", "PIN Salt");
    row("RemotePinHash", Settings::RemotePinHash, "Remote Settings", "PIN Hash");
}

// The settings files of churches name their keys so: an accessor that changed its text would lose the setting.
void tst_Settings::settingKeysKeepTheirStoredText()
{
    // Each row compares the accessor's section and key with the literal texts listed in the data
    // function.
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, storedSection);
    QFETCH(QString, storedKey);
    QCOMPARE(section, storedSection);
    QCOMPARE(key, storedKey);
}

void tst_Settings::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // val skips leading blanks, ignores blanks inside the number, stops at the first character
    // that cannot continue it, and returns 0 when there is no number. It also reads &H as
    // hexadecimal (&H1F is 31) and accepts an exponent.
    QTest::newRow("leading blanks") << u"  12ab"_s << 12.0;
    QTest::newRow("no number") << u"x12"_s << 0.0;
    QTest::newRow("empty") << u""_s << 0.0;
    QTest::newRow("fraction") << u"-3.25"_s << -3.25;
    QTest::newRow("inner blanks") << u"1 2"_s << 12.0;
    QTest::newRow("hex") << u"&H1F"_s << 31.0;
    QTest::newRow("exponent") << u"1e3x"_s << 1000.0;
    // A hex value one past the 64-bit range comes back as the double 18446744073709551616, which
    // is 2 to the 64th.
    QTest::newRow("hex beyond 64 bits") << u"&H10000000000000000"_s << 18446744073709551616.0;
}

void tst_Settings::val()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(VbConvert::val(text), value);
}

// Outside text with numbers too big for their field: each conversion ends at the field's edge or fails
// with "Overflow", never wraps.
void tst_Settings::wholeNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("clamped"); // into -32768..32767
    QTest::addColumn<bool>("overflows");
    QTest::newRow("inside") << 12.5 << qint64(12) << false;
    QTest::newRow("top edge") << 32767.4 << qint64(32767) << false;
    // 32767.5 rounds half to even to 32768, one past the top, so clampWhole stops at 32767 while
    // toWhole fails.
    QTest::newRow("half past the top rounds out") << 32767.5 << qint64(32767) << true;
    QTest::newRow("twenty digits") << 99999999999999999999.0 << qint64(32767) << true;
    QTest::newRow("1e300") << 1e300 << qint64(32767) << true;
    QTest::newRow("-1e300") << -1e300 << qint64(-32768) << true;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(32767) << true;
    // A NaN clamps to 0 and fails the checked conversion.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0) << true;
}

// For each row, clampWhole must give the clamped value, and toWhole must give the same value or
// throw exactly when overflows is set. For magnitudes above 1e19, beyond the qint64 range of about
// 9.22e18, roundHalfEven must stop at that range's end.
void tst_Settings::wholeNumbers()
{
    QFETCH(double, value);
    QFETCH(qint64, clamped);
    QFETCH(bool, overflows);
    QCOMPARE(VbConvert::clampWhole(value, -32768, 32767), clamped);
    // toWhole signals an overflow by throwing VersalumError carrying ErrorNumber::Overflow and the
    // description Overflow; QVERIFY(!overflows) fails a row that should have thrown.
    try {
        QCOMPARE(VbConvert::toWhole(value, -32768, 32767), clamped);
        QVERIFY(!overflows);
    } catch (const VersalumError& e) {
        QVERIFY(overflows);
        QCOMPARE(e.number(), int(ErrorNumber::Overflow));
        QCOMPARE(e.description(), u"Overflow"_s);
    }
    // The 64-bit rounding itself stops at its ends.
    if (std::abs(value) > 1e19)
        QCOMPARE(VbConvert::roundHalfEven(value),
            value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min());
}

void tst_Settings::dates()
{
    // shortDate writes month/day/year with a two-digit month and day; longDate spells out the
    // weekday and the month.
    QCOMPARE(VbConvert::shortDate(QDate(2026, 3, 7)), u"03/07/2026"_s);
    QCOMPARE(VbConvert::longDate(QDate(2026, 12, 13)), u"Sunday, December 13, 2026"_s);
    // parseShortDate also accepts dashes and unpadded numbers, and gives an invalid QDate for a
    // day the month lacks, such as February 30.
    QCOMPARE(VbConvert::parseShortDate(u"3-7-2026"_s), QDate(2026, 3, 7));
    QVERIFY(!VbConvert::parseShortDate(u"02/30/2026"_s).isValid());
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
