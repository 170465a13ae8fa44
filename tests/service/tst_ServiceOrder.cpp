/*
 * Checks ServiceOrder: parsing and formatting of service lines, resolving items into steps,
 * stepping through them, edits, part orders, Bible ranges, song renames, saving and loading, and
 * media items. lookup gives fixed answers in place of the song library and the Bible: known songs
 * with their verse and chorus counts, and verse counts for two chapters of John. Items are added,
 * then resolve fills each item's parts, or marks it missing, from those answers. Stepping only has
 * parts to walk after that. walk drives nextStep and setPosition together to list every step as
 * "item:label".
 */
#include "TestSupport.h"
#include "base/ErrorReport.h"
#include "service/ServiceOrder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Hymn 12 has three verses and one chorus, "Doxology" one verse; John 3 has 36 verses, John 4 54; the book
// ends there.
ServiceLookup lookup()
{
    ServiceLookup l;
    // A title not matched here returns nullopt, which resolve turns into a missing item.
    l.song = [](const QString& title) -> std::optional<ServiceLookup::Song> {
        if (title == u"Hymn 12"_s)
            return ServiceLookup::Song {12, 3, 1};
        if (title == u"Doxology"_s)
            return ServiceLookup::Song {5, 1, 0};
        if (title == u"Ordered"_s) // its own order names a bridge (C2) and a part it lacks (V4)
            return ServiceLookup::Song {7, 2, 2, u"V1 C1 V2 C1 V4 C2 C1"_s};
        return std::nullopt;
    };
    // Any other chapter, John 5 included, is one the Bible lacks; that ends ranges running past
    // John 4.
    l.chapterVerses = [](const ScriptureRange& r, int chapter) -> std::optional<int> {
        if (r.book == u"John"_s && chapter == 3)
            return 36;
        if (r.book == u"John"_s && chapter == 4)
            return 54;
        return std::nullopt;
    };
    return l;
}

ServiceItem make(ServiceItem::Kind kind, const QString& text, const QString& order = {})
{
    ServiceItem item;
    item.kind = kind;
    item.text = text;
    item.partOrder = order;
    return item;
}

// Every step from the start to the end, as "item:label".
QStringList walk(ServiceOrder& order)
{
    QStringList steps;
    // Ends when nextStep returns nothing. setPosition moves onto each step, so the next call looks
    // past it. A song part's label is like "V1", a verse is "16" or "3:35" when the range crosses
    // chapters, and a single-step item has "".
    while (const auto next = order.nextStep()) {
        order.setPosition(*next);
        steps << u"%1:%2"_s.arg(next->item).arg(order.item(next->item).parts.at(std::size_t(next->part)).label());
    }
    return steps;
}
} // namespace

class tst_ServiceOrder : public QObject {
    Q_OBJECT
private slots:
    void stepping_data();
    void stepping();
    void steppingBack();
    void editsKeepTheCurrentItem();
    void partOrder_data();
    void partOrder();
    void songsOwnOrder_data();
    void songsOwnOrder();
    void range_data();
    void range();
    void songRenamed_data();
    void songRenamed();
    void fileRoundTrip();
    void damagedLinesSkippedWithAMessage();
    void unreadableFileChangesNothing();
    void newFileNames();
    void mediaItems_data();
    void mediaItems();
    void missingMediaIsSteppedOver();
    void mediaLinesAreCommentsToOlderReaders();
};

void tst_ServiceOrder::stepping_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("steps");
    // Three verses and one chorus give the cycle V1 C1 V2 C1 V3 C1. The range gives one step per
    // verse, and the notice gives one unlabelled step.
    QTest::newRow("cycle order of a song, a range, a notice")
        << QStringList {u"song\tHymn 12"_s, u"scripture\tJohn 3:16-18"_s, u"notice\tWelcome"_s}
        << QStringList {u"0:V1"_s, u"0:C1"_s, u"0:V2"_s, u"0:C1"_s, u"0:V3"_s, u"0:C1"_s, u"1:16"_s, u"1:17"_s,
               u"1:18"_s, u"2:"_s};
    // A bare "C" counts as C1. V7 and C2 are parts the hymn lacks, so they are dropped.
    QTest::newRow("custom order; parts the song lacks are left out")
        << QStringList {u"song\tHymn 12\tV3 C V1 V7 C2"_s} << QStringList {u"0:V3"_s, u"0:C1"_s, u"0:V1"_s};
    // The missing song at item 0 yields no steps; Doxology has one verse and no chorus.
    QTest::newRow("a missing song is passed over")
        << QStringList {u"song\tGone Song"_s, u"song\tDoxology"_s, u"events"_s} << QStringList {u"1:V1"_s, u"2:"_s};
    QTest::newRow("a range past the chapter's end stops at its last verse")
        << QStringList {u"scripture\tJohn 3:35-40"_s} << QStringList {u"0:35"_s, u"0:36"_s};
    // John 5 is unknown and John 3:37 is past the chapter's 36 verses, so both items are missing.
    // Only the verses item at index 2 is stepped on.
    QTest::newRow("a reference the Bible lacks is missing")
        << QStringList {u"scripture\tJohn 5:1"_s, u"scripture\tJohn 3:37-4:2"_s, u"verses"_s} << QStringList {u"2:"_s};
    QTest::newRow("a range into the next chapter") << QStringList {u"scripture\tJohn 3:35-4:2"_s}
                                                   << QStringList {u"0:3:35"_s, u"0:3:36"_s, u"0:4:1"_s, u"0:4:2"_s};
    // Chapter 5 is unknown, so the range ends at the last verse of chapter 4.
    QTest::newRow("a range past the book's end stops at its last chapter")
        << QStringList {u"scripture\tJohn 4:53-7:1"_s} << QStringList {u"0:4:53"_s, u"0:4:54"_s};
    // A text item is one step even when its title is empty and only the body is given.
    QTest::newRow("a display text is one step") << QStringList {u"text\tWelcome\tCoffee after the service"_s,
        u"text\t\tBody only"_s} << QStringList {u"0:"_s, u"1:"_s};
}

void tst_ServiceOrder::stepping()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, steps);
    ServiceOrder order;
    for (const QString& line : lines)
        order.add(*ServiceOrder::parseLine(line));
    order.resolve(lookup());
    QCOMPARE(walk(order), steps);
    QVERIFY(!order.nextStep()); // the end stays the end
}

void tst_ServiceOrder::steppingBack()
{
    ServiceOrder order;
    order.add(make(ServiceItem::Kind::Song, u"Doxology"_s));
    order.add(make(ServiceItem::Kind::Song, u"Missing"_s));
    order.add(make(ServiceItem::Kind::Scripture, u"John 3:16-17"_s));
    order.resolve(lookup());
    // The unknown song resolves as missing, with no parts.
    QVERIFY(order.item(1).missing);
    // From the start there is no step before.
    QVERIFY(!order.previousStep());
    order.setPosition({2, 0});
    // {2, 0} is John 3:16; going back skips the missing item 1 and lands on Doxology's only part.
    QCOMPARE(order.previousStep(), (ServicePosition {0, 0})); // over the missing song to the last part before
    order.setPosition({2, 1});
    QCOMPARE(order.previousStep(), (ServicePosition {2, 0}));
    // An item chosen by a click starts at its first part.
    order.setCurrent(2);
    QCOMPARE(order.nextStep(), (ServicePosition {2, 0}));
    QCOMPARE(order.previousStep(), (ServicePosition {0, 0}));
}

void tst_ServiceOrder::editsKeepTheCurrentItem()
{
    ServiceOrder order;
    for (const QString& text : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
        order.add(make(ServiceItem::Kind::Notice, text));
    // The current item is "c" at index 2. Moving a to the end gives b c d a, with c at 1; moving
    // it back puts c at 2 again.
    order.setPosition({2, 0});
    order.move(0, 3); // b c d a
    QCOMPARE(order.position().item, 1);
    QCOMPARE(order.item(1).text, u"c"_s);
    order.move(3, 0); // a b c d
    QCOMPARE(order.position().item, 2);
    order.add(make(ServiceItem::Kind::Events, {}), 0);
    // An insert before the current item shifts its index to 3, still pointing at c.
    QCOMPARE(order.item(order.position().item).text, u"c"_s);
    order.remove(0);
    QCOMPARE(order.item(order.position().item).text, u"c"_s);
    order.remove(2);
    // Removing the current item itself resets the position to the default.
    QCOMPARE(order.position(), ServicePosition {});
}

void tst_ServiceOrder::partOrder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "!" for refused
    // The typed order is checked by its form only: "v1 c2" is stored although Hymn 12 has no
    // second chorus. A refusal keeps the earlier "V2"; an empty order is accepted and means the
    // cycle.
    QTest::newRow("chorus without a number") << u"V1 C V2 C V3"_s << u"V1 C1 V2 C1 V3"_s;
    QTest::newRow("lower case and extra spaces") << u"  v1   c2 "_s << u"V1 C2"_s;
    QTest::newRow("empty: the cycle order") << u""_s << u""_s;
    QTest::newRow("a word that is no part") << u"V1 Bridge"_s << u"!"_s;
    QTest::newRow("verse 0") << u"V0"_s << u"!"_s;
}

void tst_ServiceOrder::partOrder()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ServiceOrder order;
    order.add(make(ServiceItem::Kind::Song, u"Hymn 12"_s, u"V2"_s));
    QCOMPARE(order.setPartOrder(0, typed), stored != u"!"_s);
    QCOMPARE(order.item(0).partOrder, stored == u"!"_s ? u"V2"_s : stored);
}

void tst_ServiceOrder::range_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("start"); // "" when refused
    QTest::addColumn<int>("lastChapter");
    QTest::addColumn<int>("last");
    // start is rewritten as "Book chapter:verse". lastChapter equals the start chapter when the
    // range stays in one chapter.
    QTest::newRow("range") << u"John 3:16-18"_s << u"John 3:16"_s << 3 << 18;
    QTest::newRow("single verse") << u"Psalm 23:1"_s << u"Psalm 23:1"_s << 23 << 1;
    // Spaces may stand for the colon, and spaces around the dash are allowed.
    QTest::newRow("numbered book, spaces") << u"1 Cor 13 4 - 7"_s << u"1 Cor 13:4"_s << 13 << 7;
    QTest::newRow("book of several words, en dash")
        << u"Song of Solomon 2:1\u20133"_s << u"Song of Solomon 2:1"_s << 2 << 3;
    QTest::newRow("over chapters") << u"John 3:36-4:2"_s << u"John 3:36"_s << 4 << 2;
    // Dots may stand for colons; the start still comes back with a colon.
    QTest::newRow("over chapters, dots") << u"Gen 1.31 - 2.3"_s << u"Gen 1:31"_s << 2 << 3;
    // A range ending before it starts is refused, in one chapter or across two; so is a reference
    // with no verse.
    QTest::newRow("backwards range") << u"John 3:18-16"_s << u""_s << 0 << 0;
    QTest::newRow("backwards over chapters") << u"John 4:2-3:36"_s << u""_s << 0 << 0;
    QTest::newRow("no verse") << u"John 3"_s << u""_s << 0 << 0;
}

void tst_ServiceOrder::range()
{
    QFETCH(QString, reference);
    QFETCH(QString, start);
    QFETCH(int, lastChapter);
    QFETCH(int, last);
    const auto range = ServiceOrder::parseRange(reference);
    QCOMPARE(bool(range), !start.isEmpty());
    if (range) {
        QCOMPARE(range->start, start);
        QCOMPARE(range->lastChapter, lastChapter);
        QCOMPARE(range->lastVerse, last);
    }
}

void tst_ServiceOrder::songRenamed_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QStringList>("after"); // the items' lines as saved
    const QString to = u"Hymn 12"_s;
    // Song titles match in any case. Only song items are renamed: a notice with the same words
    // stays. renameSong returns how many items it changed.
    QTest::newRow("the title as held") << QStringList {u"song\tOld Hymn\tV2 C1"_s} << u"Old Hymn"_s << to << 1
                                       << QStringList {u"song\tHymn 12\tV2 C1"_s};
    QTest::newRow("held in another case")
        << QStringList {u"song\tOLD hymn"_s} << u"Old Hymn"_s << to << 1 << QStringList {u"song\tHymn 12"_s};
    QTest::newRow("every item of the song; others and notices of the same words stay")
        << QStringList {u"song\told hymn\tV1"_s, u"song\tDoxology"_s, u"notice\tOld Hymn"_s, u"song\tOld Hymn"_s}
        << u"Old Hymn"_s << to << 2
        << QStringList {u"song\tHymn 12\tV1"_s, u"song\tDoxology"_s, u"notice\tOld Hymn"_s, u"song\tHymn 12"_s};
    QTest::newRow("a song the order does not hold")
        << QStringList {u"song\tDoxology"_s} << u"Old Hymn"_s << to << 0 << QStringList {u"song\tDoxology"_s};
    // A change of case alone still counts and rewrites the item.
    QTest::newRow("only the case changed")
        << QStringList {u"song\tHYMN 12"_s} << u"HYMN 12"_s << to << 1 << QStringList {u"song\tHymn 12"_s};
}

// A song renamed in the library: the order follows it, so it is not missing and its file names the new title.
void tst_ServiceOrder::songRenamed()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, changed);
    QFETCH(QStringList, after);
    ServiceOrder order;
    for (const QString& line : lines)
        order.add(*ServiceOrder::parseLine(line));
    // The renames must leave the current item where it was.
    order.setCurrent(0);
    QCOMPARE(order.renameSong(from, to), changed);
    QStringList saved;
    for (const ServiceItem& item : order.items())
        saved << ServiceOrder::formatLine(item);
    QCOMPARE(saved, after);
    QCOMPARE(order.position().item, 0);
    // The new title is known to lookup, so after resolve no renamed item may be missing.
    order.resolve(lookup());
    for (const ServiceItem& item : order.items())
        QVERIFY2(!item.missing || item.text != to, qPrintable(item.text));
}

void tst_ServiceOrder::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Sunday.vso"_s);
    ServiceOrder order;
    order.add(make(ServiceItem::Kind::Song, u"Großer Gott, wir loben Dich"_s, u"V1 C1 V2"_s));
    order.add(make(ServiceItem::Kind::Scripture, u"John 3:16-18"_s));
    // A reading that names its translation.
    ServiceItem reading = make(ServiceItem::Kind::Scripture, u"John 3:16"_s);
    // A translation is saved as a third field on the scripture line, as the check on the file
    // shows.
    reading.translation = u"RV1909"_s;
    order.add(reading);
    // Outside Windows-1252, with a line break, a tab and a backslash that must not split or end the line.
    order.add(make(ServiceItem::Kind::Notice, u"Собрание в 18:00 — 教会\r\nBring\ta \\n friend"_s));
    order.add(make(ServiceItem::Kind::Events, {}));
    order.add(make(ServiceItem::Kind::Verses, {}));
    ServiceItem text = make(ServiceItem::Kind::Text, u"Offering"_s);
    text.body = u"Gifts\tat the door\r\n€ and ✝"_s;
    order.add(text);
    order.save(path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Eight lines: the header and seven items. The line break in the notice and in the text's body
    // is escaped and adds no CRLF.
    QCOMPARE(bytes.count("\r\n"), 8); // the header and one line per item
    // The non-ASCII song title is written as UTF-8.
    QVERIFY(bytes.contains("song\tGro\xc3\x9f"));
    QVERIFY(bytes.contains("scripture\tJohn 3:16\tRV1909\r\n"));

    RecordingMessages messages;
    ServiceOrder loaded;
    loaded.load(path, messages);
    // A clean file shows no message, and every field comes back as saved.
    QVERIFY(messages.shown.empty());
    QCOMPARE(loaded.count(), order.count());
    for (int i = 0; i < order.count(); ++i) {
        QCOMPARE(int(loaded.item(i).kind), int(order.item(i).kind));
        QCOMPARE(loaded.item(i).text, order.item(i).text);
        QCOMPARE(loaded.item(i).translation, order.item(i).translation);
        QCOMPARE(loaded.item(i).partOrder, order.item(i).partOrder);
        QCOMPARE(loaded.item(i).body, order.item(i).body);
    }
}

void tst_ServiceOrder::damagedLinesSkippedWithAMessage()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath(u"bad.vso"_s),
        "# comment\nsong\tHymn 12\nsong\tHymn 12\tV1 Bridge\nslide\tx\n\nscripture\tJohn\nnotice\tHello\r\ntext\t\t\n");
    RecordingMessages messages;
    ServiceOrder order;
    order.load(path, messages);
    QCOMPARE(order.count(), 2);
    QCOMPARE(order.item(1).text, u"Hello"_s);
    // One message for the whole file, listing every bad line.
    QCOMPARE(messages.texts(),
        QStringList {
            u"Some lines of the service order \"bad.vso\" could not be read and were left out (line 3, 4, 6, 8)."_s});
}

void tst_ServiceOrder::unreadableFileChangesNothing()
{
    ServiceOrder order;
    order.add(make(ServiceItem::Kind::Events, {}));
    RecordingMessages messages;
    // An unreadable file throws VersalumError and leaves the items loaded before it untouched.
    // Saving to a folder that does not exist throws as well.
    QVERIFY_THROWS_EXCEPTION(VersalumError, order.load(u"/nonexistent/x.vso"_s, messages));
    QCOMPARE(order.count(), 1);
    QVERIFY_THROWS_EXCEPTION(VersalumError, order.save(u"/nonexistent/x.vso"_s));
}

void tst_ServiceOrder::newFileNames()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // The name is built from the given date string. Once a file of that name exists, the next call
    // adds " (2)".
    const QString first = newServiceFile(folder, u"2026-12-13"_s);
    QCOMPARE(QFileInfo(first).fileName(), u"Service 2026-12-13.vso"_s);
    writeFile(first, "");
    QCOMPARE(QFileInfo(newServiceFile(folder, u"2026-12-13"_s)).fileName(), u"Service 2026-12-13 (2).vso"_s);
    // The services folder is the "Services" subfolder of the folder given, with a trailing slash.
    QCOMPARE(servicesFolder(u"/data/Versalum"_s), u"/data/Versalum/Services/"_s);
}

void tst_ServiceOrder::mediaItems_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path"); // in the temporary folder
    QTest::addColumn<QStringList>("files"); // made there first
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QStringList>("pictures"); // the pictures' names in step order

    const QStringList none;
    // The stubbed pdfPages reports 0 pages and "protected" for locked.pdf, 200 pages for long.pdf,
    // and 1 page for any other PDF.
    QTest::newRow("pdf of one page") << u"pdf"_s << u"one.pdf"_s << QStringList {u"one.pdf"_s} << 1 << QString()
                                     << none;
    QTest::newRow("pdf of 200 pages") << u"pdf"_s << u"long.pdf"_s << QStringList {u"long.pdf"_s} << 200 << QString()
                                      << none;
    QTest::newRow("pdf with a password") << u"pdf"_s << u"locked.pdf"_s << QStringList {u"locked.pdf"_s} << 0
                                         << u"protected"_s << none;
    QTest::newRow("pdf gone") << u"pdf"_s << u"gone.pdf"_s << none << 0 << u"the file is not there"_s << none;
    // The extension matches in any case.
    QTest::newRow("one picture") << u"pictures"_s << u"a.JPG"_s << QStringList {u"a.JPG"_s} << 1 << QString()
                                 << QStringList {u"a.JPG"_s};
    // The folder's pictures are sorted by the numbers in their names, so 10 comes after 2; the
    // text file is left out.
    QTest::newRow("folder, read as names are read")
        << u"pictures"_s << u"slides"_s
        << QStringList {u"slides/10.png"_s, u"slides/2.png"_s, u"slides/notes.txt"_s, u"slides/1.jpeg"_s} << 3
        << QString() << QStringList {u"1.jpeg"_s, u"2.png"_s, u"10.png"_s};
    QTest::newRow("folder without pictures") << u"pictures"_s << u"empty"_s << QStringList {u"empty/a.txt"_s} << 0
                                             << u"the folder holds no pictures"_s << none;
    QTest::newRow("picture gone") << u"pictures"_s << u"b.png"_s << none << 0 << u"the file is not there"_s << none;
}

void tst_ServiceOrder::mediaItems()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QStringList, files);
    QFETCH(int, steps);
    QFETCH(QString, problem);
    QFETCH(QStringList, pictures);
    QTemporaryDir dir;
    for (const QString& file : files) {
        // Paths such as "slides/10.png" need their subfolder made before the file is written.
        QDir().mkpath(QFileInfo(dir.filePath(file)).path());
        writeFile(dir.filePath(file), "x");
    }
    ServiceLookup l = lookup();
    l.pdfPages = [](const QString& pdf) {
        const QString name = QFileInfo(pdf).fileName();
        return name == u"locked.pdf"_s ? ServiceLookup::Pages {0, u"protected"_s}
                                       : ServiceLookup::Pages {name == u"long.pdf"_s ? 200 : 1, {}};
    };
    ServiceOrder order;
    order.add(make(kind == u"pdf"_s ? ServiceItem::Kind::Pdf : ServiceItem::Kind::Pictures, dir.filePath(path)));
    order.resolve(l);
    const ServiceItem& item = order.item(0);
    QCOMPARE(int(item.parts.size()), steps);
    // An item is missing exactly when it resolves to no steps; the problem text says why.
    QCOMPARE(item.missing, steps == 0);
    QCOMPARE(item.problem, problem);
    QStringList names;
    for (const QString& picture : item.pictures)
        names << QFileInfo(picture).fileName();
    QCOMPARE(names, pictures);
    // The caption ends with the file or folder name.
    QVERIFY(item.caption().endsWith(QFileInfo(path).fileName()));
}

void tst_ServiceOrder::missingMediaIsSteppedOver()
{
    QTemporaryDir dir;
    const QString pdf = writeFile(dir.filePath(u"talk.pdf"_s), "x");
    ServiceLookup l = lookup();
    // Every PDF reports three pages, yet gone.pdf is still missing: a file that is not there
    // yields no steps whatever pdfPages says.
    l.pdfPages = [](const QString&) { return ServiceLookup::Pages {3, {}}; };
    ServiceOrder order;
    order.add(make(ServiceItem::Kind::Song, u"Doxology"_s));
    order.add(make(ServiceItem::Kind::Pdf, dir.filePath(u"gone.pdf"_s)));
    order.add(make(ServiceItem::Kind::Pdf, pdf));
    order.add(make(ServiceItem::Kind::Notice, u"Welcome"_s));
    order.resolve(l);
    // Page Down goes through the pages, past the missing file, and on to the next item.
    QCOMPARE(walk(order), (QStringList {u"0:V1"_s, u"2:"_s, u"2:"_s, u"2:"_s, u"3:"_s}));
    // Page Up from the notice comes back to the last page.
    QCOMPARE(order.previousStep(), (ServicePosition {2, 2}));
}

void tst_ServiceOrder::mediaLinesAreCommentsToOlderReaders()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"media.vso"_s);
    ServiceOrder order;
    order.add(make(ServiceItem::Kind::Song, u"Hymn 12"_s));
    // A tab inside the path must survive saving and loading.
    order.add(make(ServiceItem::Kind::Pdf, u"/talks/Sermon\tnotes.pdf"_s));
    order.add(make(ServiceItem::Kind::Pictures, u"/photos/Camp 2026"_s));
    order.save(path);
    const QString text = QString::fromUtf8(readFile(path));
    // A reader that skips lines starting with "#" sees only the song.
    QStringList seen;
    // PDF and picture items are saved on lines starting with "#", so a reader that skips such
    // lines sees only the song.
    for (const QString& line : text.split(u"\r\n"_s, Qt::SkipEmptyParts))
        if (!line.startsWith(u'#'))
            seen << line;
    QCOMPARE(seen, QStringList {u"song\tHymn 12"_s});

    RecordingMessages messages;
    ServiceOrder loaded;
    loaded.load(path, messages);
    QVERIFY(messages.shown.empty());
    QCOMPARE(loaded.count(), 3);
    QCOMPARE(int(loaded.item(1).kind), int(ServiceItem::Kind::Pdf));
    QCOMPARE(loaded.item(1).text, u"/talks/Sermon\tnotes.pdf"_s);
    QCOMPARE(loaded.item(2).text, u"/photos/Camp 2026"_s);

    // A kind a later program adds is a comment here; a damaged PDF line is named.
    writeFile(path, "#+video\t/a.mp4\n#+pdf\n#+pdf\t/b.pdf\n");
    loaded.load(path, messages);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(messages.texts(),
        QStringList {u"Some lines of the service order \"media.vso\" could not be read and were left out (line 2)."_s});
}

void tst_ServiceOrder::songsOwnOrder_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("parts");
    // Ordered's own order drops V4, which the song lacks, leaving V1 C1 V2 C1 C2 C1.
    QTest::newRow("the song's order, the part it lacks left out") << u"Ordered"_s << u""_s << u"V1 C1 V2 C1 C2 C1"_s;
    QTest::newRow("an order typed in the service wins") << u"Ordered"_s << u"V2 C2"_s << u"V2 C2"_s;
    QTest::newRow("a song without one: the cycle") << u"Hymn 12"_s << u""_s << u"V1 C1 V2 C1 V3 C1"_s;
}

void tst_ServiceOrder::songsOwnOrder()
{
    QFETCH(QString, title);
    QFETCH(QString, typed);
    QFETCH(QString, parts);
    ServiceOrder order;
    order.add(make(ServiceItem::Kind::Song, title, typed));
    order.resolve(lookup());
    // formatPartOrder writes the resolved parts back as the text of an order.
    QCOMPARE(ServiceOrder::formatPartOrder(order.item(0).parts), parts);
}

QTEST_GUILESS_MAIN(tst_ServiceOrder)
#include "tst_ServiceOrder.moc"
