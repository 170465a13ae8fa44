#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "information/ICalendarImport.h"
#include "information/modCalendar.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// The parish fixture seen from Monday 30 November 2026 in Chicago, 14 days ahead.
class tst_ICalendarImport : public QObject {
    Q_OBJECT

    TempDocuments docs;
    DataFolders folders;
    const QDate today {2026, 11, 30};
    const QTimeZone chicago {"America/Chicago"};

    QString fixture(const QString& name) const { return QFINDTESTDATA(u"ics/"_s + name); }
    QString dta() const { return folders.ProgramDataFolder + modCalendar::CalendarFile; }
    // A copy in the data folder, since the import may delete its file.
    QString copyOf(const QString& name, const QString& as = {}) const
    {
        const QString path = docs.path() + (as.isEmpty() ? name : as);
        QFile::remove(path);
        QFile::copy(fixture(name), path);
        return path;
    }

private slots:
    void init()
    {
        folders.ProgramDataFolder = docs.path() + u"data/"_s;
        QDir(folders.ProgramDataFolder).removeRecursively();
        QDir().mkpath(folders.ProgramDataFolder);
    }

    void parishWeeksAhead()
    {
        QFile file(fixture(u"parish.ics"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto result = ICalendarImport::readEvents(file.readAll(), today, today.addDays(14), chicago);
        QVERIFY2(result.ok, qPrintable(result.error));
        const QStringList expected {
            u"11/30/2026|Food pantry"_s, // all-day, weekly from today: today counts
            u"12/01/2026|6:00 PM Elders meeting"_s, // midnight UTC is the evening before in Chicago
            u"12/02/2026|7:00 PM Bible study"_s, u"12/03/2026|7:00 PM Choir practice"_s,
            u"12/04/2026|7:00 PM Mission call with Berlin"_s, // 2 AM in Berlin
            u"12/06/2026|Advent wreath lighting"_s, u"12/07/2026|Food pantry"_s,
            u"12/07/2026|Potluck bring a dish, chairs tables Thank you"_s, // "|", "\" and the line break gone
            u"12/10/2026|6:30 PM Bible study"_s, // moved from Wednesday the 9th; the choir skips this week
            u"12/14/2026|Food pantry"_s, // the last day of the span
        };
        QCOMPARE(result.lines, expected);
    }

    void textIsCutAndTimed_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << u"Men's breakfast"_s << QTime(7, 30) << u"7:30 AM Men's breakfast"_s;
        QTest::newRow("noon") << u"Lunch"_s << QTime(12, 0) << u"12:00 PM Lunch"_s;
        QTest::newRow("blank summary stays blank") << u" \n "_s << QTime(9, 0) << QString();
        QTest::newRow("cut to 300") << QString(400, u'x') << QTime(19, 0)
                                    << (u"7:00 PM "_s + QString(400, u'x')).left(300);
    }
    void textIsCutAndTimed()
    {
        QFETCH(QString, summary);
        QFETCH(QTime, start);
        QTEST(ICalendarImport::eventText(summary, start), "text");
    }

    // A file libical cannot read adds nothing, says why, and is not offered for deletion.
    void unreadableFileAddsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a start that is no time") << u"bad-value.ics"_s;
        QTest::newRow("cut off before its end") << u"truncated.ics"_s;
    }
    void unreadableFileAddsNothing()
    {
        QFETCH(QString, name);
        writeFile(dta(), "12/24/2026|Carols\r\n");
        SettingsStore settings(docs.path() + u"settings.ini"_s);
        RecordingMessages messages;
        modCalendar calendar(folders, settings, messages, [this] { return today; });
        const QString path = copyOf(name);
        QVERIFY(!calendar.importEvents(path));
        QCOMPARE(readFile(dta()), QByteArray("12/24/2026|Carols\r\n"));
        QCOMPARE(messages.shown.size(), size_t(1));
        QVERIFY(messages.shown[0].text.startsWith(u"The file could not be read as an iCalendar file:\r\n"_s));
        QVERIFY(messages.shown[0].text.endsWith(u"\r\nNo events were imported."_s));
        QVERIFY(QFile::exists(path));
    }

    // Importing the same weekly export twice adds its events once; an event typed in by hand with the
    // same date and text is not doubled either. A ".txt" name with a calendar inside is still one.
    void secondImportAddsNothing()
    {
        writeFile(dta(), "12/03/2026|7:00 PM Choir practice\r\n12/24/2026|Carols\r\n");
        SettingsStore settings(docs.path() + u"settings.ini"_s);
        RecordingMessages messages;
        modCalendar calendar(folders, settings, messages, [this] { return today; });
        calendar.setLocalZone(chicago);
        messages.answers = {UserMessages::Ok, UserMessages::No};
        QVERIFY(calendar.importEvents(copyOf(u"parish.ics"_s, u"export.txt"_s)));
        QCOMPARE(messages.texts(),
            (QStringList {u"9 events were added to the calendar.\r\n1 event was already in it."_s,
                u"Delete the import file?"_s}));
        QCOMPARE(calendar.EventCount, 11);
        const QByteArray once = readFile(dta());
        QCOMPARE(once.count("Choir practice"), 1);

        messages.shown.clear();
        messages.answers = {UserMessages::Ok, UserMessages::Yes};
        const QString path = copyOf(u"parish.ics"_s);
        QVERIFY(calendar.importEvents(path));
        QCOMPARE(messages.texts().first(), u"0 events were added to the calendar.\r\n10 events were already in it."_s);
        QCOMPARE(readFile(dta()), once);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(tst_ICalendarImport)
#include "tst_ICalendarImport.moc"
