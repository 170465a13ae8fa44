/*
 * Tests the calendar module against real files in a temporary folder. Each test builds a Fixture
 * whose clock returns a fixed day and writes the calendar store, a drop-in, import or recurring
 * file byte for byte with CR LF line ends. It then calls one read, load, save, import or edit
 * method and compares the events in memory, the rotation list, the rewritten bytes and the
 * recorded messages. Dates come from VbConvert::shortDate relative to the fixed day, so the same
 * rows hold across month, year and leap-day edges. Queued answers in RecordingMessages stand in
 * for the operator's replies to questions.
 */
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/VbConvert.h"
#include "information/modCalendar.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A calendar on a temporary data folder with a fixed "today".
struct Fixture {
    // The settings file sits in the temporary documents folder, and the data folder is created at
    // once so a test can write the store before any calendar call. Members are built in
    // declaration order: docs exists before settings uses its path, and calendar comes last, after
    // folders, settings and messages.
    explicit Fixture(QDate day)
        : today(day)
        , settings(docs.path() + u"settings.ini"_s)
    {
        folders.ProgramDataFolder = docs.path() + u"data/"_s;
        folders.ProgramFolder = docs.path() + u"program/"_s;
        QDir().mkpath(folders.ProgramDataFolder);
    }
    // Full path of the calendar store inside the data folder.
    QString dta() const { return folders.ProgramDataFolder + modCalendar::CalendarFile; }
    // Short date of today plus offset days. For example, with today 2026-02-27, d(3) gives
    // "03/02/2026", the form the store writes.
    QString d(int offset) const { return VbConvert::shortDate(today.addDays(offset)); }
    void writeCalendar(const QByteArray& bytes) const { writeFile(dta(), bytes); }
    // Each string becomes Latin-1 followed by CR LF, the last one included, which is exactly what
    // the store writes back.
    QByteArray lines(const QStringList& list) const
    {
        QByteArray bytes;
        for (const QString& l : list)
            bytes += l.toLatin1() + "\r\n";
        return bytes;
    }

    TempDocuments docs;
    QDate today;
    DataFolders folders;
    SettingsStore settings;
    RecordingMessages messages;
    // The clock lambda reads today on every call, so the calendar sees the Fixture's day rather
    // than the system date.
    modCalendar calendar {folders, settings, messages, [this] { return today; }};
};
} // namespace

class tst_Calendar : public QObject {
    Q_OBJECT
private slots:
    void readDropsPastAndRewritesSorted_data();
    void readDropsPastAndRewritesSorted();
    void nurseryOnlyDroppedOnItsDay();
    void testDate_data();
    void testDate();
    void listedWithinLimitOrAlways_data();
    void listedWithinLimitOrAlways();
    void blankAndGarbageLines();
    void dropInReplacesStore();
    void loneRemainingEventStaysInFile();
    void missingFileKeepsLists();
    void editorSavesAndRemoves();
    void savedAlwaysListedEventWithBarIsReadBack();
    void everyWrittenEventReadsBack();
    void lineForms_data();
    void lineForms();
    void importAppendsCheckedLines();
    void importRefusedWritesNothing();
    void periodicBlockEndsWithEmptyLine();
    void fillRecurringDropsBlankLines();
    void recurFileCreatedAtStartUp();
};

// The rows put yesterday and a week ahead across month, year and leap-day boundaries.
void tst_Calendar::readDropsPastAndRewritesSorted_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("mid month") << QDate(2026, 3, 15);
    QTest::newRow("last day of January") << QDate(2026, 1, 31);
    QTest::newRow("New Year's Eve") << QDate(2025, 12, 31);
    QTest::newRow("New Year's Day") << QDate(2026, 1, 1);
    QTest::newRow("leap day") << QDate(2028, 2, 29);
}

void tst_Calendar::readDropsPastAndRewritesSorted()
{
    QFETCH(QDate, today);
    Fixture f(today);
    // Unsorted input, with yesterday's event placed between two current ones.
    f.writeCalendar(f.lines({f.d(7) + u"|Picnic"_s, f.d(-1) + u"|Yesterday's supper"_s, f.d(0) + u"|Choir"_s}));
    f.calendar.ReadCalendar();
    // Only the event dated before today is dropped; an event dated today still counts as current.
    QCOMPARE(f.calendar.EventCount, 2);
    // The store is rewritten in date order.
    QCOMPARE(readFile(f.dta()), f.lines({f.d(0) + u"|Choir"_s, f.d(7) + u"|Picnic"_s}));
}

void tst_Calendar::nurseryOnlyDroppedOnItsDay()
{
    Fixture f(QDate(2026, 4, 30));
    // The capitalised "Nursery closed" dated today should go. The same text a day later and the
    // lower-case "nursery open" should stay.
    f.writeCalendar(f.lines({f.d(0) + u"|Nursery closed"_s, f.d(0) + u"|nursery open"_s, f.d(1) + u"|Nursery closed"_s,
        f.d(0) + u"|Bake sale"_s, f.d(0) + u"|Advent"_s}));
    f.calendar.ReadCalendar();
    // Same-day events come out ordered by their texts; the lower-case "nursery" is kept.
    QCOMPARE(readFile(f.dta()),
        f.lines({f.d(0) + u"|Advent"_s, f.d(0) + u"|Bake sale"_s, f.d(0) + u"|nursery open"_s,
            f.d(1) + u"|Nursery closed"_s}));
}

void tst_Calendar::testDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // With today as 12/31/2025, a date is accepted only if it is today or later, so tomorrow is
    // accepted across the year end.
    QTest::newRow("today") << u"12/31/2025"_s << true;
    QTest::newRow("tomorrow across the year") << u"01/01/2026"_s << true;
    QTest::newRow("yesterday") << u"12/30/2025"_s << false;
    QTest::newRow("padded field") << u"01/01/2026"_s.leftJustified(10) << true;
    QTest::newRow("not a date") << u"Soon"_s << false;
    QTest::newRow("impossible date") << u"02/30/2026"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_Calendar::testDate()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    Fixture f(QDate(2025, 12, 31));
    QCOMPARE(f.calendar.TestDate(text), expected);
}

void tst_Calendar::listedWithinLimitOrAlways_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("listed");
    // Each row's line is "+N" days ahead, then the separator and the text. A backslash separator
    // marks an always-listed event.
    QTest::newRow("today") << u"+0|Choir"_s << true;
    // 14 days ahead is the last day inside the listing limit; 15 falls outside it.
    QTest::newRow("14 days ahead") << u"+14|Fourteen"_s << true;
    QTest::newRow("15 days ahead") << u"+15|Fifteen"_s << false;
    QTest::newRow("always-listed 40 days ahead") << u"+40\\Harvest supper"_s << true;
}

void tst_Calendar::listedWithinLimitOrAlways()
{
    QFETCH(QString, line);
    QFETCH(bool, listed);
    Fixture f(QDate(2025, 12, 20));
    // Finds the first "|" or "\" to split off the offset. For "+14|Fourteen", sep is 3 and mid(1,
    // 2) is "14", so stored becomes d(14) + "|Fourteen".
    const int sep = int(line.indexOf(QRegularExpression(u"[|\\\\]"_s)));
    const QString stored = f.d(line.mid(1, sep - 1).toInt()) + line.mid(sep);
    // A second event far ahead makes the store rewrite and keeps the pair apart from the limit.
    f.writeCalendar(f.lines({stored, f.d(200) + u"|Far away"_s}));
    RotationState rotation;
    f.calendar.LoadEvents(rotation);
    QCOMPARE(f.calendar.EventCount, 2); // stored either way
    // The event enters the rotation only within the limit or when always listed.
    QCOMPARE(rotation.RotationCount, listed ? 1 : 0);
    QCOMPARE(int(rotation.lstEvents.size()), rotation.RotationCount);
    if (listed) {
        // The listed text is the ten-character date, a colon in place of the separator, then the
        // text. Its itemData of 1 is the event's index in the 1-based arrays.
        QCOMPARE(rotation.lstEvents[0].text, stored.left(10) + u':' + stored.mid(11));
        QCOMPARE(rotation.lstEvents[0].itemData, 1);
    }
    QCOMPARE(rotation.RotationItems.size(), size_t(3)); // entry 0 plus both texts
    // Loading leaves the event's line in the file as it was written.
    QVERIFY(readFile(f.dta()).contains(stored.toLatin1() + "\r\n"));
}

void tst_Calendar::blankAndGarbageLines()
{
    Fixture f(QDate(2026, 6, 1));
    // The input mixes blank and whitespace-only lines, a line with no separator, no date or a
    // non-date, an empty text, a one-digit short date, and trailing binary bytes with no line end.
    f.writeCalendar("06/02/2026|First\r\n\r\n   \r\nno separator here\r\n|no date\r\nSoon|not a date\r\n"
                    "06/03/2026|\r\n6/4/2026|Short date\r\n06/05/2026|After the blank\r\n\x01\xff\x80garbage");
    f.calendar.ReadCalendar();
    // Three events survive. The short date is rewritten as 06/04/2026, and the dated line with
    // empty text is neither kept nor rejected.
    QCOMPARE(f.calendar.EventCount, 3);
    QCOMPARE(
        readFile(f.dta()), QByteArray("06/02/2026|First\r\n06/04/2026|Short date\r\n06/05/2026|After the blank\r\n"));
    // What could not be understood is kept aside, and the operator hears of it once.
    QCOMPARE(readFile(f.folders.ProgramDataFolder + modCalendar::RejectedFile),
        QByteArray("no separator here\r\n|no date\r\nSoon|not a date\r\n\x01\xff\x80garbage\r\n"));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    // The count in the message matches the four lines moved to the rejected file; blank lines are
    // not counted.
    QVERIFY(f.messages.shown[0].text.startsWith(u"4 line(s) of calendar.dta could not be read."_s));
    // A second read adds no message.
    f.calendar.ReadCalendar();
    QCOMPARE(f.messages.shown.size(), size_t(1));
}

void tst_Calendar::dropInReplacesStore()
{
    Fixture f(QDate(2026, 6, 1));
    f.writeCalendar(f.lines({f.d(1) + u"|Old one"_s, f.d(2) + u"|Old two"_s}));
    // The drop-in holds events in reverse date order, one of them always listed.
    writeFile(f.folders.ProgramDataFolder + modCalendar::DropInFile,
        f.lines({f.d(5) + u"|New two"_s, f.d(3) + u"\\New one"_s}));
    f.calendar.ReadCalendar();
    // Reading consumes the drop-in: the file is deleted.
    QVERIFY(!QFile::exists(f.folders.ProgramDataFolder + modCalendar::DropInFile));
    // The old events are replaced, not merged, and the new ones are sorted by date.
    QCOMPARE(readFile(f.dta()), f.lines({f.d(3) + u"\\New one"_s, f.d(5) + u"|New two"_s}));
    // The backslash event sorts first, so its flag sits at index 1.
    QCOMPARE(f.calendar.EventAlwaysListed[1], 1);
}

void tst_Calendar::loneRemainingEventStaysInFile()
{
    Fixture f(QDate(2026, 1, 1));
    // One past and one current event.
    const QByteArray bytes = f.lines({f.d(-1) + u"|Watch night"_s, f.d(3) + u"|Epiphany"_s});
    f.writeCalendar(bytes);
    RotationState rotation;
    f.calendar.LoadEvents(rotation);
    // After the past event is dropped a single event remains in memory.
    QCOMPARE(f.calendar.EventCount, 1);
    QCOMPARE(f.calendar.EventTexts[1], u"Epiphany"_s);
    // With one event left the store is not rewritten, so the past line stays on disk.
    QCOMPARE(readFile(f.dta()), bytes);
}

void tst_Calendar::missingFileKeepsLists()
{
    Fixture f(QDate(2026, 1, 1));
    f.writeCalendar(f.lines({f.d(1) + u"|A"_s, f.d(2) + u"|B"_s}));
    f.calendar.ReadCalendar();
    QFile::remove(f.dta());
    f.calendar.ReadCalendar();
    // Deleting the file between reads keeps the two events already loaded, and no message is
    // shown.
    QCOMPARE(f.calendar.EventCount, 2);
    QVERIFY(f.messages.shown.empty());
}

void tst_Calendar::editorSavesAndRemoves()
{
    Fixture f(QDate(2026, 2, 27));
    // A past date and a blank text are refused, each with its own message, in that order.
    QVERIFY(!f.calendar.saveEvent(0, f.today.addDays(-1), u"Late"_s, false));
    QVERIFY(!f.calendar.saveEvent(0, f.today, u"   "_s, false));
    QCOMPARE(f.messages.texts(),
        QStringList({u"The event's date must be in the future."_s, u"The event cannot be blank."_s}));
    // The text is trimmed, the CR LF becomes a single space and the backslash is removed, giving
    // "Spring fair all day". It is stored with the backslash separator because it is always
    // listed.
    QVERIFY(f.calendar.saveEvent(0, f.today.addDays(3), u"  Spring fair\r\nall day\\  "_s, true));
    QVERIFY(f.calendar.saveEvent(0, f.today, u"Today"_s, false));
    // Today's event, saved second, is written first because the store is ordered by date.
    QCOMPARE(readFile(f.dta()), QByteArray("02/27/2026|Today\r\n03/02/2026\\Spring fair all day\r\n"));
    // The list entry joins date and text with a no-break space.
    QCOMPARE(f.calendar.lstEventEntry(1), u"02/27/2026\u00A0Today"_s);

    // The first confirmation is answered No, so nothing is removed; the repeated call then deletes
    // event 1, today's.
    f.messages.answers = {UserMessages::No};
    QVERIFY(!f.calendar.removeEvents({1}));
    QCOMPARE(f.messages.shown.back().text, u"Are you sure you want to delete this event?"_s);
    QVERIFY(f.calendar.removeEvents({1}));
    QCOMPARE(readFile(f.dta()), QByteArray("03/02/2026\\Spring fair all day\r\n"));
    QCOMPARE(f.calendar.EventCount, 1);
}

void tst_Calendar::savedAlwaysListedEventWithBarIsReadBack()
{
    // In an always-listed event's line the reader takes everything before the first "|" as the date, so a
    // "|" pasted into its text would make the stored event unreadable: it is dropped like a "\".
    Fixture f(QDate(2026, 2, 27));
    // A second event makes the store hold two lines.
    QVERIFY(f.calendar.saveEvent(0, f.today.addDays(1), u"Other"_s, false));
    QVERIFY(f.calendar.saveEvent(0, f.today.addDays(2), u"Fair | bake sale"_s, true));
    f.calendar.ReadCalendar();
    QCOMPARE(f.calendar.EventCount, 2);
    // The bar is removed and the spaces around it remain, so the text has two spaces.
    QCOMPARE(f.calendar.EventTexts[2], u"Fair  bake sale"_s);
    QCOMPARE(f.calendar.EventAlwaysListed[2], 1);
    QVERIFY(f.messages.texts().isEmpty());
}

// Property: whatever events the store holds, the lines it writes read back as the same events, however
// their texts mix "\\" and "|".
void tst_Calendar::everyWrittenEventReadsBack()
{
    // Backslash and bar appear twice each so that they come up often in the random texts.
    const QString alphabet = u"ab Z\\|\\|/:-09\u00e9\u20ac."_s;
    // A fixed seed makes any failing round repeatable.
    QRandomGenerator random(20251225);
    for (int round = 0; round < 50; ++round) {
        // Today moves over 400 days from March 1, 2026, so leap and year edges are visited.
        Fixture f(QDate(2026, 3, 1).addDays(random.bounded(400)));
        using Event = std::tuple<QString, QString, int>;
        QList<Event> written;
        const int count = 1 + random.bounded(6);
        for (int i = 1; i <= count; ++i) {
            QString text;
            for (int n = 1 + random.bounded(25); n > 0; --n)
                text += alphabet[random.bounded(int(alphabet.size()))];
            // Each event is 1 to 60 days ahead with a random always-listed flag of 0 or 1.
            written.append({f.d(1 + random.bounded(60)), text, random.bounded(2)});
        }
        // The arrays are 1-based, so each is sized count + 1 and index 0 stays unused.
        f.calendar.EventCount = count;
        f.calendar.EventDates.resize(size_t(count) + 1);
        f.calendar.EventTexts.resize(size_t(count) + 1);
        f.calendar.EventAlwaysListed.resize(size_t(count) + 1);
        for (int i = 1; i <= count; ++i)
            std::tie(f.calendar.EventDates[size_t(i)], f.calendar.EventTexts[size_t(i)],
                f.calendar.EventAlwaysListed[size_t(i)])
                = written[i - 1];
        f.calendar.SaveCalendar();
        const QByteArray file = readFile(f.dta());

        // A fresh calendar reads the file, so nothing held in memory can stand in for what was
        // written.
        modCalendar reader {f.folders, f.settings, f.messages, [&f] { return f.today; }};
        reader.ReadCalendar();
        QList<Event> read;
        for (int i = 1; i <= reader.EventCount; ++i)
            read.append(
                {reader.EventDates[size_t(i)], reader.EventTexts[size_t(i)], reader.EventAlwaysListed[size_t(i)]});
        // The store reorders events by date, so both sides are sorted before they are compared.
        std::sort(written.begin(), written.end());
        std::sort(read.begin(), read.end());
        // On failure the written file is printed.
        QVERIFY2(read == written, file.constData());
        QVERIFY(f.messages.shown.empty());
    }
}

// Which event a stored line holds: the written form, and lines typed by hand in the older forms.
void tst_Calendar::lineForms_data()
{
    QTest::addColumn<QString>("line");
    // An empty text column means the line must yield no event.
    QTest::addColumn<QString>("text"); // empty: not read
    QTest::addColumn<bool>("always");
    QTest::newRow("import of both characters, as saved")
        << u"12/25/2026\\Carols \\ Choir | Band"_s << u"Carols \\ Choir | Band"_s << true;
    QTest::newRow("import of both characters, as imported")
        << u"12/25/2026|Carols \\ Choir | Band"_s << u"Carols \\ Choir | Band"_s << false;
    // A hand-typed one-digit date with "|" and a backslash in the text is read as always listed.
    QTest::newRow("short date typed by hand, \\ in the text") << u"12/5/2026|a \\ b"_s << u"a \\ b"_s << true;
}

void tst_Calendar::lineForms()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(bool, always);
    Fixture f(QDate(2026, 12, 1));
    f.writeCalendar(f.lines({line}));
    f.calendar.ReadCalendar();
    QCOMPARE(f.calendar.EventCount, text.isEmpty() ? 0 : 1);
    if (text.isEmpty())
        return;
    QCOMPARE(f.calendar.EventTexts[1], text);
    QCOMPARE(f.calendar.EventAlwaysListed[1], always ? 1 : 0);
}

void tst_Calendar::importAppendsCheckedLines()
{
    Fixture f(QDate(2026, 5, 10));
    // The store's last line has no line end and is still read.
    f.writeCalendar("05/20/2026|Kept"); // last line without its line end
    const QString import = writeFile(
        f.docs.path() + u"import.txt"_s, "05-12-2026|Dashes\r\n\r\n05/11/2026|Slashes\r\n01/01/2020|Long past\r\n");
    f.messages.answers = {UserMessages::Yes};
    QVERIFY(f.calendar.importEvents(import));
    QCOMPARE(f.messages.texts(), QStringList({u"Delete the import file?"_s}));
    // The church's own file goes only on an explicit Yes: Enter answers No.
    QCOMPARE(f.messages.shown.back().buttons, UserMessages::Buttons::YesNoDefaultNo);
    QVERIFY(!QFile::exists(import));
    // The past import line is dropped at the read, the blank line is skipped and the dashes become
    // slashes.
    QCOMPARE(f.calendar.EventCount, 3);
    QCOMPARE(readFile(f.dta()), QByteArray("05/11/2026|Slashes\r\n05/12/2026|Dashes\r\n05/20/2026|Kept\r\n"));
}

void tst_Calendar::importRefusedWritesNothing()
{
    Fixture f(QDate(2026, 5, 10));
    const QByteArray before("05/20/2026|Kept\r\n");
    f.writeCalendar(before);
    const QString import
        = writeFile(f.docs.path() + u"import.txt"_s, "05/12/2026|One\r\n\r\n05/13/2026|Two\r\n1/13/2026|Three\r\n");
    QVERIFY(!f.calendar.importEvents(import));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].icon, UserMessages::Icon::Exclamation);
    QVERIFY(f.messages.shown[0].text.contains(u"line(s):\r\n 3\r\nThe import"_s));
    // A refused import leaves the store and the import file untouched.
    QCOMPARE(readFile(f.dta()), before);
    QVERIFY(QFile::exists(import));
    // A missing import file returns false without any message.
    QVERIFY(!f.calendar.importEvents(f.docs.path() + u"missing.txt"_s)); // quietly
    QCOMPARE(f.messages.shown.size(), size_t(1));
}

void tst_Calendar::periodicBlockEndsWithEmptyLine()
{
    Fixture f(QDate(2026, 5, 10));
    f.writeCalendar("05/09/2026|Past\r\n");
    // The periodic lines are appended after the existing content, followed by an empty line.
    f.calendar.appendPeriodicEvents({u"05/12/2026|Men's breakfast"_s});
    // A single current event: the store does not rewrite, so the block is visible as appended.
    QCOMPARE(readFile(f.dta()), QByteArray("05/09/2026|Past\r\n05/12/2026|Men's breakfast\r\n\r\n"));
    // The past event is dropped at the read that follows, leaving one.
    QCOMPARE(f.calendar.EventCount, 1);
}

void tst_Calendar::fillRecurringDropsBlankLines()
{
    Fixture f(QDate(2026, 5, 10));
    // Blank and whitespace-only lines are dropped and trailing spaces trimmed, and the file is
    // rewritten that way.
    writeFile(f.calendar.recurPath(), "Choir practice\r\n\r\n   \r\nPotluck  \r\n");
    QCOMPARE(f.calendar.FillRecurring(), QStringList({u"Choir practice"_s, u"Potluck"_s}));
    QCOMPARE(readFile(f.calendar.recurPath()), QByteArray("Choir practice\r\nPotluck\r\n"));
    // The editor's text box separates lines with LF; the file keeps CR LF, one text a line.
    f.calendar.saveRecurring(u"Choir practice\nPotluck\nBake sale\n"_s);
    QCOMPARE(readFile(f.calendar.recurPath()), QByteArray("Choir practice\r\nPotluck\r\nBake sale\r\n"));
    QCOMPARE(f.calendar.FillRecurring(), QStringList({u"Choir practice"_s, u"Potluck"_s, u"Bake sale"_s}));
    // CR LF input is kept as it is, without doubling the CR.
    f.calendar.saveRecurring(u"Choir practice\r\nPotluck\r\n"_s);
    QCOMPARE(readFile(f.calendar.recurPath()), QByteArray("Choir practice\r\nPotluck\r\n"));
}

void tst_Calendar::recurFileCreatedAtStartUp()
{
    Fixture f(QDate(2026, 5, 10));
    // With no recurring file in the program folder, a file holding only CR LF is created. Reading
    // it yields nothing and rewrites it empty.
    f.calendar.ensureRecurFile(f.folders.ProgramFolder);
    QCOMPARE(readFile(f.calendar.recurPath()), QByteArray("\r\n"));
    QVERIFY(f.calendar.FillRecurring().isEmpty());
    QCOMPARE(readFile(f.calendar.recurPath()), QByteArray());

    Fixture g(QDate(2026, 5, 10));
    // A recurring file shipped in the program folder is taken over byte for byte.
    writeFile(g.folders.ProgramFolder + modCalendar::RecurFile, "Shipped\r\n");
    g.calendar.ensureRecurFile(g.folders.ProgramFolder);
    QCOMPARE(readFile(g.calendar.recurPath()), QByteArray("Shipped\r\n"));
}

QTEST_GUILESS_MAIN(tst_Calendar)
#include "tst_Calendar.moc"
