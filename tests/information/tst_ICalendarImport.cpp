#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "information/ICalendarImport.h"
#include "information/modCalendar.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {
// A calendar of the given VEVENT bodies.
QByteArray calendarOf(const QList<QByteArray>& events)
{
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Versalum tests//EN\r\n";
    for (const QByteArray& event : events)
        ics += "BEGIN:VEVENT\r\n" + event + "END:VEVENT\r\n";
    return ics + "END:VCALENDAR\r\n";
}

// An event at 7 PM from the fixture's today, repeating by the rule.
QByteArray ruled(const QByteArray& rule, const QByteArray& summary = "Prayer")
{
    return "UID:" + summary + "@test\r\nDTSTART:20261130T190000\r\nSUMMARY:" + summary + "\r\nRRULE:" + rule + "\r\n";
}
} // namespace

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

    // An override or exclusion naming a day that does not exist (month 24) excludes nothing: the series is
    // read whole, and the impossible day never reaches the arithmetic of moments.
    void impossibleExcludedDayIsIgnored()
    {
        const QByteArray ics = calendarOf({ruled("FREQ=WEEKLY;COUNT=2"),
            "UID:Prayer@test\r\nRECURRENCE-ID:40522418T190000\r\nDTSTART:20261201T183000\r\nSUMMARY:Prayer\r\n",
            "UID:Other@test\r\nDTSTART:20261202T190000\r\nEXDATE:20262418T190000\r\nSUMMARY:Other\r\n"});
        const auto result = ICalendarImport::readEvents(ics, today, today.addDays(14), chicago);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(result.lines.contains(u"11/30/2026|7:00 PM Prayer"_s));
        QVERIFY(result.lines.contains(u"12/07/2026|7:00 PM Prayer"_s));
        QVERIFY(result.lines.contains(u"12/02/2026|7:00 PM Other"_s));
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

    // Events are dates. A rule repeating within a day is read as a daily one; a rule that names a date
    // that never exists is refused before libical would hunt for it (SECONDLY on 30 February kept it
    // inside one call for hours). Each row ends at once, whatever the rule.
    void rulesAreDates_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("lines"); // within today and 14 days ahead
        QTest::addColumn<QString>("refused"); // the reason, empty when read

        const QString never = u"its rule names a date that never exists"_s;
        QTest::newRow("every second on 30 February")
            << QByteArray("FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30") << 0 << never;
        QTest::newRow("every minute on 30 February")
            << QByteArray("FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30") << 0 << never;
        QTest::newRow("hourly on 30 February, twice")
            << QByteArray("FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30;COUNT=2") << 0 << never;
        QTest::newRow("daily on 30 February") << QByteArray("FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30") << 0 << never;
        QTest::newRow("31 April") << QByteArray("FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=31") << 0 << never;
        QTest::newRow("day 366 in February") << QByteArray("FREQ=YEARLY;BYMONTH=2;BYYEARDAY=366") << 0 << never;
        QTest::newRow("the first Monday on the 15th")
            << QByteArray("FREQ=MONTHLY;BYDAY=1MO;BYMONTHDAY=15") << 0 << never;
        QTest::newRow("29 February exists") << QByteArray("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29") << 0 << QString();
        QTest::newRow("the last day of any month") << QByteArray("FREQ=MONTHLY;BYMONTHDAY=-1") << 1 << QString();
        QTest::newRow("every second, eleven months ahead") << QByteArray("FREQ=SECONDLY;BYMONTH=10") << 0 << QString();
        QTest::newRow("hourly: once a day") << QByteArray("FREQ=HOURLY") << 15 << QString();
        QTest::newRow("every minute for ever: once a day") << QByteArray("FREQ=MINUTELY") << 15 << QString();
        QTest::newRow("every 2880 minutes: every other day")
            << QByteArray("FREQ=MINUTELY;INTERVAL=2880") << 8 << QString();
        QTest::newRow("five hours: one day") << QByteArray("FREQ=HOURLY;COUNT=5") << 1 << QString();
        QTest::newRow("weekly") << QByteArray("FREQ=WEEKLY") << 3 << QString();
    }
    void rulesAreDates()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, lines);
        QFETCH(QString, refused);
        const auto result = ICalendarImport::readEvents(calendarOf({ruled(rule)}), today, today.addDays(14), chicago);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.lines.size(), lines);
        if (refused.isEmpty()) {
            QVERIFY(result.refused.isEmpty());
            for (const QString& line : result.lines)
                QVERIFY2(line.endsWith(u"|7:00 PM Prayer"_s), qPrintable(line));
        } else {
            QCOMPARE(result.refused.size(), 1);
            QVERIFY2(result.refused[0].startsWith(u"Prayer (line 4): "_s + refused), qPrintable(result.refused[0]));
        }
    }

    // An event libical cannot wholly read is left out and named with its line and libical's reason; the
    // others come in. Dates before today and after the span are counted, not dropped without a word.
    void badEventLeftOutOthersRead()
    {
        const QByteArray broken = "UID:broken@test\r\nDTSTART:20261203T1900\r\nSUMMARY:Broken\r\n"; // no seconds
        const QByteArray data = calendarOf({"UID:choir@test\r\nDTSTART:20261203T190000\r\nSUMMARY:Choir\r\n", broken,
            "UID:prayer@test\r\nDTSTART:20261101T190000\r\nSUMMARY:Prayer\r\nRRULE:FREQ=WEEKLY\r\n",
            "UID:old@test\r\nDTSTART;VALUE=DATE:20261001\r\nSUMMARY:Old\r\n",
            "UID:far@test\r\nDTSTART;VALUE=DATE:20270601\r\nSUMMARY:Far\r\n"});
        const int line = int(data.left(data.indexOf("BEGIN:VEVENT\r\n" + broken)).count('\n')) + 1;
        const auto result = ICalendarImport::readEvents(data, today, today.addDays(14), chicago);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.lines,
            QStringList(
                {u"12/03/2026|7:00 PM Choir"_s, u"12/06/2026|7:00 PM Prayer"_s, u"12/13/2026|7:00 PM Prayer"_s}));
        QCOMPARE(result.refused.size(), 1);
        QVERIFY2(result.refused[0].startsWith(u"Broken (line %1): "_s.arg(line)), qPrintable(result.refused[0]));
        QVERIFY2(result.refused[0].contains(u"DTSTART"_s), qPrintable(result.refused[0]));
        QCOMPARE(result.earlier, 5 + 1); // the Sundays of November and the October event
        QCOMPARE(result.later, 2); // the weekly prayer goes on, and the event in June
    }

    // Files built to break the reader are refused before libical sees them, with the reason.
    void hostileStructure_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        const QString deep = u"Its blocks (BEGIN: ... END:) are nested more than 8 deep."_s;
        // 300,000 nested blocks (6 MB) made libical's recursive error count overflow the stack.
        QByteArray nested = "BEGIN:VCALENDAR\r\n";
        for (int i = 0; i < 300000; ++i)
            nested += "BEGIN:X-A\r\n";
        QTest::newRow("300,000 nested blocks") << nested << deep;
        QByteArray folded = "BEGIN:VCALENDAR\r\n";
        for (int i = 0; i < 20; ++i)
            folded += "BEG\r\n IN:X-A\r\n";
        QTest::newRow("nested blocks with folded BEGIN lines") << folded << deep;
        QByteArray bare = "BEGIN:VCALENDAR\r";
        for (int i = 0; i < 20; ++i)
            bare += "begin:x-a\r";
        QTest::newRow("nested blocks ended by lone CRs, in lower case") << bare << deep;
        QByteArray large = calendarOf({ruled("FREQ=WEEKLY")});
        large.insert(large.indexOf("END:VEVENT"), "DESCRIPTION:" + QByteArray(17 * 1024 * 1024, 'x') + "\r\n");
        QTest::newRow("17 MB") << large << u"It is larger than 16 MB, more than a calendar of events needs."_s;
    }
    void hostileStructure()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        QCOMPARE(ICalendarImport::structureProblem(data), error);
        const auto result = ICalendarImport::readEvents(data, today, today.addDays(14), chicago);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
    }

    // The worker's reading ends when the operator cancels or the deadline passes, and adds nothing.
    void cancelAndDeadlineStopTheReading()
    {
        QFile file(fixture(u"parish.ics"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        std::atomic_bool cancel {true};
        auto result = ICalendarImport::readEvents(data, today, today.addDays(14), chicago, {&cancel});
        QVERIFY(!result.ok);
        QVERIFY(result.cancelled);
        QVERIFY(result.lines.isEmpty());
        QCOMPARE(result.error, u"The reading was cancelled."_s);

        result = ICalendarImport::readEvents(data, today, today.addDays(14), chicago, {nullptr, -1});
        QVERIFY(result.ok); // no deadline
        cancel = false;
        result = ICalendarImport::readEvents(data, today, today.addDays(14), chicago, {&cancel, 0});
        QVERIFY(!result.ok);
        QVERIFY(!result.cancelled);
        QCOMPARE(result.error, u"Reading it took longer than 0 seconds."_s);
    }

    // One import adds at most MaxImportEvents events, the earliest, and says how many were left out; a
    // refused rule is named. A year of weekly events still comes in whole. The reading runs on a worker
    // while the window's wait turns.
    void importIsCapped()
    {
        SettingsStore settings(docs.path() + u"long-span.ini"_s);
        Settings::CalendarLimit.write(settings, 400);
        RecordingMessages messages;
        modCalendar calendar(folders, settings, messages, [this] { return today; });
        calendar.setLocalZone(chicago);
        int waits = 0;
        calendar.setReadingWait([&waits](const std::function<bool()>& done, const std::function<void()>&) {
            ++waits;
            while (!done())
                QThread::msleep(5);
        });
        QList<QByteArray> events;
        for (int i = 0; i < 30; ++i)
            events.append(ruled("FREQ=MINUTELY", "Vigil " + QByteArray::number(i)));
        events.append(ruled("FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30", "Never"));
        const QString path = docs.path() + u"flood.ics"_s;
        writeFile(path, calendarOf(events));
        messages.answers = {UserMessages::Ok, UserMessages::No};
        QVERIFY(calendar.importEvents(path));
        QCOMPARE(waits, 1);
        QCOMPARE(calendar.EventCount, modCalendar::MaxImportEvents);
        QCOMPARE(messages.texts().first(),
            u"2000 events were added to the calendar.\r\n10030 events were left out: one import adds at most 2000 "
            "events.\r\n30 events go on after 01/04/2028, the end of the calendar's span: their later dates were not "
            "added.\r\n1 event in the file was not read:\r\nNever (line 184): its rule names a date that never exists "
            "(FREQ=SECONDLY;BYMONTHDAY=30;BYMONTH=2)"_s); // the rule as libical writes it
        QCOMPARE(calendar.EventDates[calendar.EventCount].trimmed(), u"02/04/2027"_s); // the 67th day holds the 2000th

        QVERIFY(QFile::remove(dta()));
        Settings::CalendarLimit.write(settings, 365);
        writeFile(path, calendarOf({ruled("FREQ=WEEKLY", "Choir")}));
        messages.shown.clear();
        messages.answers = {UserMessages::Ok, UserMessages::No};
        QVERIFY(calendar.importEvents(path));
        QCOMPARE(messages.texts().first(),
            u"53 events were added to the calendar.\r\n1 event goes on after 11/30/2027, the end of the calendar's "
            "span: its later dates were not added."_s);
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
            (QStringList {u"9 events were added to the calendar.\r\n1 event was already in it.\r\n9 dates before "
                          "today were not added.\r\n4 events go on after 12/14/2026, the end of the calendar's span: "
                          "their later dates were not added."_s,
                u"Delete the import file?"_s}));
        QCOMPARE(calendar.EventCount, 11);
        const QByteArray once = readFile(dta());
        QCOMPARE(once.count("Choir practice"), 1);

        messages.shown.clear();
        messages.answers = {UserMessages::Ok, UserMessages::Yes};
        const QString path = copyOf(u"parish.ics"_s);
        QVERIFY(calendar.importEvents(path));
        QCOMPARE(messages.texts().first(),
            u"0 events were added to the calendar.\r\n10 events were already in it.\r\n9 dates before today were not "
            "added.\r\n4 events go on after 12/14/2026, the end of the calendar's span: their later dates were not "
            "added."_s);
        QCOMPARE(readFile(dta()), once);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(tst_ICalendarImport)
#include "tst_ICalendarImport.moc"
