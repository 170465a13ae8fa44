/*
 * Tests the calendar rules that need no data folder: checking import lines and the texts shown
 * about them, generating monthly and weekly series as "MM/dd/yyyy|text" lines, refusing a reversed
 * span, building and sorting delete-list entries, and adjusting a date pair. Each data row gives
 * inputs and the exact strings expected, and messages are captured by RecordingMessages.
 */
#include "TestSupport.h"
#include "information/CalendarRules.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace CalendarRules;

class tst_CalendarRules : public QObject {
    Q_OBJECT
private slots:
    void importCheck_data();
    void importCheck();
    void importErrorMessage();
    void monthly_data();
    void monthly();
    void weekly_data();
    void weekly();
    void reversedSpanIsRefused();
    void deleteEntry_data();
    void deleteEntry();
    void deleteListOrder();
    void datePair();
};

void tst_CalendarRules::importCheck_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QList<int>>("wrong");
    QTest::addColumn<QStringList>("stored");
    // The same example line that ends the import help text.
    const QString ok = u"01/13/2015|Saturday breakfast has been cancelled."_s;
    QTest::newRow("valid line") << QStringList {ok} << QList<int> {} << QStringList {ok};
    // Wrong lines are numbered among non-empty lines only. The blank line is dropped from the
    // stored lines, and a wrong line still stays among them.
    QTest::newRow("one-digit month on the third non-empty line") << QStringList {ok, QString(), ok,
        u"1/13/2015|Breakfast"_s} << QList<int> {3} << QStringList {ok, ok, u"1/13/2015|Breakfast"_s};
    QTest::newRow("dashes become slashes")
        << QStringList {u"01-13-2015|Breakfast"_s} << QList<int> {} << QStringList {u"01/13/2015|Breakfast"_s};
    // 300 characters of text is the most accepted; 301 is refused.
    QTest::newRow("300 characters of text") << QStringList {u"01/13/2015|"_s + QString(300, u'x')} << QList<int> {}
                                            << QStringList {u"01/13/2015|"_s + QString(300, u'x')};
    QTest::newRow("301 characters of text") << QStringList {u"01/13/2015|"_s + QString(301, u'x')} << QList<int> {1}
                                            << QStringList {u"01/13/2015|"_s + QString(301, u'x')};
    QTest::newRow("no text") << QStringList {u"01/13/2015|"_s} << QList<int> {1} << QStringList {u"01/13/2015|"_s};
    // On import only "|" is accepted as the separator.
    QTest::newRow("backslash separator") << QStringList {u"01/13/2015\\x"_s} << QList<int> {1}
                                         << QStringList {u"01/13/2015\\x"_s};
    QTest::newRow("dots would be lost at the next read")
        << QStringList {u"01.13.2015|x"_s} << QList<int> {1} << QStringList {u"01.13.2015|x"_s};
    QTest::newRow("impossible date") << QStringList {u"13/45/2015|x"_s} << QList<int> {1}
                                     << QStringList {u"13/45/2015|x"_s};
    // A spaces-only line is counted and reported as wrong, unlike an empty line.
    QTest::newRow("spaces only counts as a line")
        << QStringList {u"  "_s, ok, u"x"_s} << QList<int> {1, 3} << QStringList {u"  "_s, ok, u"x"_s};
}

void tst_CalendarRules::importCheck()
{
    QFETCH(QStringList, file);
    QFETCH(QList<int>, wrong);
    QFETCH(QStringList, stored);
    const ImportCheck check = checkImportLines(file);
    QCOMPARE(check.wrongLines, wrong);
    QCOMPARE(check.lines, stored);
}

void tst_CalendarRules::importErrorMessage()
{
    QCOMPARE(importErrorText({3}),
        u"The import file has errors on the following line(s):\r\n 3\r\n"
        "The import file was not imported.\r\nPlease correct any mistakes and try again."_s);
    // Several line numbers are joined with a comma and a space.
    QVERIFY(importErrorText({1, 4, 12}).contains(u"\r\n 1, 4, 12\r\n"_s));
    QVERIFY(importHelpText().endsWith(u"\r\n\r\nExample:\r\n01/13/2015|Saturday breakfast has been cancelled."_s));
}

void tst_CalendarRules::monthly_data()
{
    // n is a zero-based ordinal (0 first, 3 fourth) and w a weekday where 1 is Sunday, 3 Tuesday
    // and 7 Saturday.
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("w");
    QTest::addColumn<QStringList>("expected");
    // 2nd Tuesday: January 13, February 10, March 10 (after the ending date, still made).
    QTest::newRow("2nd Tuesday, mid January to early March") << QDate(2026, 1,
        15) << QDate(2026, 3, 2) << 1 << 3 << QStringList {u"01/13/2026|E"_s, u"02/10/2026|E"_s, u"03/10/2026|E"_s};
    // The start of November 20 still yields November 1, because the whole starting month is
    // covered; January 3 falls before the January 5 end.
    QTest::newRow("1st Sunday when the 1st is a Sunday, across the year end") << QDate(2026, 11,
        20) << QDate(2027, 1, 5) << 0 << 1 << QStringList {u"11/01/2026|E"_s, u"12/06/2026|E"_s, u"01/03/2027|E"_s};
    // February 2028 has 29 days, and its fourth Saturday is the 26th.
    QTest::newRow("4th Saturday in a leap February")
        << QDate(2028, 2, 1) << QDate(2028, 2, 29) << 3 << 7 << QStringList {u"02/26/2028|E"_s};
}

void tst_CalendarRules::monthly()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, n);
    QFETCH(int, w);
    QFETCH(QStringList, expected);
    QCOMPARE(monthlyEvents(start, end, n, w, u"E"_s), expected);
}

void tst_CalendarRules::weekly_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("expected");
    // Every k weeks from the start: Dec 20, then +14 days is Jan 3, and +28 is Jan 17, which
    // equals the end and is included.
    QTest::newRow("two weeks over 28 days across the year end")
        << QDate(2025, 12, 20) << 28 << 2 << QStringList {u"12/20/2025|E"_s, u"01/03/2026|E"_s, u"01/17/2026|E"_s};
    // The end is 13 days on, so the third week on the 15th is not made.
    QTest::newRow("every week, end one day short")
        << QDate(2026, 2, 1) << 13 << 1 << QStringList {u"02/01/2026|E"_s, u"02/08/2026|E"_s};
    QTest::newRow("same start and end") << QDate(2026, 2, 1) << 0 << 4 << QStringList {u"02/01/2026|E"_s};
}

void tst_CalendarRules::weekly()
{
    QFETCH(QDate, start);
    QFETCH(int, days);
    QFETCH(int, k);
    QFETCH(QStringList, expected);
    QCOMPARE(weeklyEvents(start, start.addDays(days), k, u"E"_s), expected);
}

void tst_CalendarRules::reversedSpanIsRefused()
{
    RecordingMessages messages;
    for (const bool monthly : {true, false}) {
        // A start after the end is refused for both kinds of series, with one message each.
        QVERIFY(!createPeriodicEvents(monthly, QDate(2026, 3, 2), QDate(2026, 3, 1), 0, 1, u"E"_s, messages));
    }
    QCOMPARE(messages.shown.size(), size_t(2));
    QCOMPARE(messages.shown[0].text, u"The starting date is after the ending date. Please correct this."_s);
    QCOMPARE(messages.shown[0].title, u"Invalid Date Span"_s);
    // Through createPeriodicEvents a weekly series with n 1 steps two weeks, giving March 1 and
    // March 15.
    const auto lines = createPeriodicEvents(false, QDate(2026, 3, 1), QDate(2026, 3, 15), 1, 0, u"E"_s, messages);
    QCOMPARE(*lines, QStringList({u"03/01/2026|E"_s, u"03/15/2026|E"_s}));
}

void tst_CalendarRules::deleteEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short text") << u"Picnic"_s << u"Picnic - 06/01/2026"_s;
    QTest::newRow("exactly 20 characters") << u"Twenty characters!!!"_s << u"Twenty characters!!! - 06/01/2026"_s;
    QTest::newRow("long text, never split")
        << u"Sunday School for all ages"_s << u"Sunday School for all ages - 06/01/2026"_s;
    // A leading time followed by a space moves behind the text; "24hours" has no space and stays
    // as it is.
    QTest::newRow("time first") << u"7:00 Prayer"_s << u"Prayer 7:00 - 06/01/2026"_s;
    QTest::newRow("digit without a space") << u"24hours"_s << u"24hours - 06/01/2026"_s;
}

void tst_CalendarRules::deleteEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(lstDeleteEntry(text, u"06/01/2026"_s), expected);
}

void tst_CalendarRules::deleteListOrder()
{
    // The same text on several dates comes in date order across years; texts keep their own order.
    const QStringList keys {lstDeleteSortKey(u"Choir"_s, u"12/06/2026"_s),
        lstDeleteSortKey(u"Choir"_s, u"03/07/2027"_s), lstDeleteSortKey(u"Choir"_s, u"01/03/2027"_s),
        lstDeleteSortKey(u"7:00 Bible study"_s, u"05/01/2027"_s)};
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(sorted, QStringList({keys[3], keys[0], keys[2], keys[1]}));
}

void tst_CalendarRules::datePair()
{
    const QDate today(2026, 1, 31);
    // With the flag true both dates become today; with it false the pair is returned unchanged.
    QCOMPARE(adjustDatePair(QDate(2026, 1, 1), QDate(2026, 3, 1), true, today), std::make_pair(today, today));
    QCOMPARE(adjustDatePair(QDate(2026, 2, 1), QDate(2026, 3, 1), false, today),
        std::make_pair(QDate(2026, 2, 1), QDate(2026, 3, 1)));
}

QTEST_GUILESS_MAIN(tst_CalendarRules)
#include "tst_CalendarRules.moc"
