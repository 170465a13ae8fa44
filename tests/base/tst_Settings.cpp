#include "TestSupport.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/VbConvert.h"

#include <QTest>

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
    void val_data();
    void val();
    void dates();
};

void tst_Settings::readBool_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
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
    QCOMPARE(store.readBool(SettingsSection::Computer, u"First Run"_s, !expected), expected);
}

void tst_Settings::readInt_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << u"300"_s << 300;
    QTest::newRow("negative") << u"-1"_s << -1;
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
        store.write(u"COMPUTER SETTINGS"_s, u"net drive"_s, u"/mnt/other"_s);
    }
    SettingsStore store(path);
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
        store.writeBool(SettingsSection::Display, u"Use Book #1"_s, false);
        store.write(SettingsSection::Computer, u"Message"_s, u"Welcome; all, are = welcome #1"_s);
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
        QVERIFY(!store.contains(SettingsSection::Computer, u"X"_s));
    }
    QVERIFY(readFile(path).isEmpty());
}

void tst_Settings::unconvertibleValueReportsTheKey()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    store.write(SettingsSection::Computer, u"Auto Update"_s, u"yes"_s);
    RecordingMessages messages;
    // A reading procedure catches the failure at its boundary and shows the standard report.
    try {
        store.readBool(SettingsSection::Computer, u"Auto Update"_s, false);
        QFAIL("no error");
    } catch (const VersalumError& e) {
        QCOMPARE(e.number(), 13);
        messages.report(u"Main"_s, u"modMain"_s, e, 30);
    }
    QCOMPARE(messages.texts(),
        QStringList {u"Error in procedure Main of modMain\r\nError number: 13\r\nError line: 30\r\n"
                     u"Error description: Type mismatch"_s});
}

void tst_Settings::settingKeyDefaultsAndFallback()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    // Absent: the key's own default, and nothing stored.
    QVERIFY(!Settings::GetSongsFromNet.isStored(store));
    QCOMPARE(Settings::TrackSongUsage.read(store), true);
    QCOMPARE(Settings::netDrive(store), u"/"_s);
    QCOMPARE(Settings::ShowBook(3).read(store), false);
    QCOMPARE(Settings::ShowBook(2).read(store), true);
    // A text that is no flag: read reports it, readOrDefault keeps the default.
    store.write(SettingsSection::Computer, u"get songs from net"_s, u"yes"_s);
    QVERIFY(Settings::GetSongsFromNet.isStored(store));
    QVERIFY_THROWS_EXCEPTION(VersalumError, Settings::GetSongsFromNet.read(store));
    QCOMPARE(Settings::GetSongsFromNet.readOrDefault(store), false);
    // Written in the store's classic form, read back through the same key.
    Settings::GetSongsFromNet.write(store, true);
    QCOMPARE(store.read(SettingsSection::Computer, u"Get Songs From Net"_s), u"True"_s);
    QCOMPARE(Settings::GetSongsFromNet.read(store), true);
    Settings::NetDrive.write(store, u"/mnt/church"_s);
    QCOMPARE(Settings::netDrive(store), u"/mnt/church/"_s);
}

void tst_Settings::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("leading blanks") << u"  12ab"_s << 12.0;
    QTest::newRow("no number") << u"x12"_s << 0.0;
    QTest::newRow("empty") << u""_s << 0.0;
    QTest::newRow("fraction") << u"-3.25"_s << -3.25;
    QTest::newRow("inner blanks") << u"1 2"_s << 12.0;
    QTest::newRow("hex") << u"&H1F"_s << 31.0;
    QTest::newRow("exponent") << u"1e3x"_s << 1000.0;
}

void tst_Settings::val()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(VbConvert::val(text), value);
}

void tst_Settings::dates()
{
    QCOMPARE(VbConvert::shortDate(QDate(2026, 3, 7)), u"03/07/2026"_s);
    QCOMPARE(VbConvert::longDate(QDate(2026, 12, 13)), u"Sunday, December 13, 2026"_s);
    QCOMPARE(VbConvert::parseShortDate(u"3-7-2026"_s), QDate(2026, 3, 7));
    QVERIFY(!VbConvert::parseShortDate(u"02/30/2026"_s).isValid());
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
