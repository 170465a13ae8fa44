/*
 * Tests SongSelection against a FailingLibrary, which is a FakeSongLibrary whose readSong and
 * updateUsage can be made to throw, with every report caught by RecordingMessages instead of being
 * shown. Qt Test calls init before each test function, so each test starts with a freshly filled
 * three-song library and a new SongSelection pointed at it. The tests drive the selection the way
 * the panel does: chooseSong, then readCurrentSong, then splitParts, then showing and marking
 * parts. QSignalSpy counts the signals each step emits. Data-driven tests cover history kept
 * across a reload and the Cycle order read from a song's notes.
 */
#include "FakeSongLibrary.h"
#include "TestSupport.h"
#include "base/ErrorReport.h"
#include "songs/SongSelection.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using Change = SongButtonMarks::Change;
using Changes = std::vector<Change>;

// A library whose song files can fail to read and whose usage log can fail to write.
class FailingLibrary : public FakeSongLibrary {
public:
    // Record number whose readSong throws FileNotFound; tests set it to a number they then pass to
    // chooseSong, so that one song fails to read.
    int unreadable = 0;
    // When set, updateUsage throws PermissionDenied instead of writing the title to the usage log.
    bool usageFails = false;
    Texts readSong(int record) override
    {
        // Throwing here lets the tests check that SongSelection reports a read failure through the
        // message sink instead of letting it escape.
        if (record == unreadable)
            throw VersalumError(ErrorNumber::FileNotFound, u"File not found"_s);
        return FakeSongLibrary::readSong(record);
    }
    void updateUsage(const QString& title) override
    {
        if (usageFails)
            throw VersalumError(ErrorNumber::PermissionDenied, u"Permission denied"_s);
        FakeSongLibrary::updateUsage(title);
    }
};
} // namespace

// Registering these types lets QVariant carry them, so QSignalSpy can store partMarksChanged
// arguments and QFETCH can read the history column.
Q_DECLARE_METATYPE(Changes)
Q_DECLARE_METATYPE(std::vector<SongHistoryEntry>)

class tst_SongSelection : public QObject {
    Q_OBJECT
private:
    // Collects what would have been shown to the user; tests count its entries and inspect their
    // text.
    RecordingMessages messages;
    // A member object, not a pointer: init reassigns it in place, so the address handed to
    // setLibrary stays valid across every test.
    FailingLibrary library;
    // Recreated in init so that no choice, history, marks or rehearsal state carries over from one
    // test to the next.
    std::unique_ptr<SongSelection> selection;

private slots:
    void init()
    {
        messages.shown.clear();
        // Assigning a default object also turns unreadable back to 0 and usageFails back off.
        library = {};
        // 1 two verses and a chorus, key G; 2 chorus only, no key; 3 too many parts.
        library.add(u"Amazing Grace"_s, {12, 0, 0}, 2, 1);
        library.entries[0].key = u"G"_s;
        library.entries[0].notes = u"Sing slowly"_s;
        library.add(u"Blessed Assurance"_s, {100, 0, 0}, 0, 2);
        // "-" is the stored form of no key, so storedKey must report it as empty.
        library.entries[1].key = u"-"_s;
        library.add(u"Zion Long"_s, {0, 0, 0}, 3, 0);
        // Flags the third song as too long, so splitParts on it returns false.
        library.entries[2].overLong = true;
        // Built after the library is refilled, so the selection starts with no song chosen.
        selection = std::make_unique<SongSelection>(messages);
        selection->setLibrary(&library);
    }

    void choosingReadsAndSplitsTheSong();
    void searchChoiceReturnsToTheTitleSong();
    void unreadableOrOverLongSongListsNothing();
    void partMarksFollowWhatIsShown();
    void historyNewestFirstWithoutRepeats();
    void historyKeptAcrossReload_data();
    void historyKeptAcrossReload();
    void usageAndKeyReachTheLibrary();
    void cycleFollowsTheSongsOrder_data();
    void cycleFollowsTheSongsOrder();
    void orderPlaceFollowsPartsShownByHand();
    void rehearsalAndPracticeKeepTheUsageLogOff();
};

void tst_SongSelection::choosingReadsAndSplitsTheSong()
{
    QSignalSpy chosen(selection.get(), &SongSelection::currentSongChanged);
    QSignalSpy texts(selection.get(), &SongSelection::textsChanged);
    QSignalSpy parts(selection.get(), &SongSelection::partsChanged);
    QVERIFY(!selection->readCurrentSong()); // nothing chosen yet

    // The third argument true marks a choice from the title list; false marks a search result, as
    // the next test shows.
    selection->chooseSong(1, 4, true);
    QCOMPARE(chosen.size(), 1);
    QVERIFY(selection->readCurrentSong());
    QCOMPARE(selection->song().title, u"Amazing Grace"_s);
    QCOMPARE(selection->storedKey(), u"G"_s);
    QCOMPARE(selection->notesText(), u"Sing slowly"_s);
    QVERIFY(selection->splitParts());
    QCOMPARE(selection->SongVerseCount(), 2);
    QCOMPARE(selection->SongChorusCount(), 1);
    // Part text ends with CRLF; a number past the count, or zero, gives an empty string.
    QCOMPARE(selection->partText(PartKind::Verse, 2), u"Amazing Grace verse 2\r\n"_s);
    QCOMPARE(selection->partText(PartKind::Chorus, 1), u"Amazing Grace chorus 1\r\n"_s);
    QCOMPARE(selection->partText(PartKind::Verse, 3), QString());
    QCOMPARE(selection->partText(PartKind::Chorus, 0), QString());
    // Reading and splitting each emit exactly one signal, so a repeated emit would show up here.
    QCOMPARE(texts.size(), 1);
    QCOMPARE(parts.size(), 1);

    // "-" is the stored form of no key.
    selection->chooseSong(2, 1, true);
    QVERIFY(selection->readCurrentSong());
    QCOMPARE(selection->storedKey(), QString());
    // Neither song raised a message, including the one stored with no key.
    QVERIFY(messages.shown.empty());
}

void tst_SongSelection::searchChoiceReturnsToTheTitleSong()
{
    selection->chooseSong(1, 4, true);
    // A search choice changes CurrentSong but keeps the last title-list song and its position,
    // which returnToTitleSong later restores.
    selection->chooseSong(2, 0, false); // a search result
    QCOMPARE(selection->CurrentSong(), 2);
    QCOMPARE(selection->SelectedTitlePosition(), 0);
    QCOMPARE(selection->LastTitleSong(), 1);
    QCOMPARE(selection->LastTitlePosition(), 4);
    selection->readCurrentSong();
    // clearTexts empties the texts that were read but leaves the chosen song in place, so
    // returnToTitleSong still has a song to go back to.
    selection->clearTexts();
    QCOMPARE(selection->verseText(), QString());
    selection->returnToTitleSong();
    QCOMPARE(selection->CurrentSong(), 1);
}

void tst_SongSelection::unreadableOrOverLongSongListsNothing()
{
    selection->chooseSong(1, 0, true);
    selection->readCurrentSong();
    selection->splitParts();
    QCOMPARE(selection->SongVerseCount(), 2);

    // An unreadable file is reported once and leaves no parts of the song before.
    library.unreadable = 2;
    selection->chooseSong(2, 1, true);
    // The read failure is reported, yet readCurrentSong still returns true; the split afterwards
    // yields zero parts instead of keeping song 1's two verses.
    QVERIFY(selection->readCurrentSong());
    QCOMPARE(messages.shown.size(), std::size_t(1));
    // The report's text names ShowTheSong as the place of the failure.
    QVERIFY(messages.shown[0].text.contains(u"ShowTheSong"_s));
    QVERIFY(selection->splitParts());
    QCOMPARE(selection->SongVerseCount(), 0);
    QCOMPARE(selection->SongChorusCount(), 0);

    selection->chooseSong(3, 2, true);
    selection->readCurrentSong();
    // The over-long third song makes splitParts fail, and it leaves no verses from the song
    // before.
    QVERIFY(!selection->splitParts());
    QCOMPARE(selection->SongVerseCount(), 0);
}

void tst_SongSelection::partMarksFollowWhatIsShown()
{
    QSignalSpy marks(selection.get(), &SongSelection::partMarksChanged);
    // Shows a part and marks its button (verses by number, choruses offset by 100), then gathers
    // every Change that partMarksChanged carried during that single step.
    auto show = [&](PartKind kind, int n) {
        marks.clear();
        selection->setShownPart(kind, n);
        selection->markPartButton(kind == PartKind::Verse ? n : 100 + n);
        Changes all;
        for (const QList<QVariant>& signal : marks)
            for (const Change& c : signal.at(0).value<Changes>())
                all.push_back(c);
        return all;
    };
    selection->chooseSong(1, 0, true);
    selection->readCurrentSong();
    selection->splitParts();

    // Each step gives the new button two Current changes; from the second step on, the button left
    // behind turns Shown when it was a verse and Normal when it was a chorus.
    QCOMPARE(show(PartKind::Verse, 1), (Changes {{1, PartButtonLook::Current}, {1, PartButtonLook::Current}}));
    // After verse 1 is shown, Cycle offers chorus 1.
    QCOMPARE(selection->nextCyclePart(), (SongPartRef {PartKind::Chorus, 1}));
    QCOMPARE(show(PartKind::Chorus, 1),
        (Changes {{101, PartButtonLook::Current}, {101, PartButtonLook::Current}, {1, PartButtonLook::Shown}}));
    QCOMPARE(show(PartKind::Verse, 2),
        (Changes {{2, PartButtonLook::Current}, {2, PartButtonLook::Current}, {101, PartButtonLook::Normal}}));
    // SongPartKind holds the letter of the kind last shown, while verse and chorus positions are
    // tracked separately.
    QCOMPARE(selection->SongPartKind(), u"V"_s);
    QCOMPARE(selection->SongVersePosition(), 2);
    QCOMPARE(selection->SongChorusPosition(), 1);

    // A blank resets the marks and positions but keeps the kind; scripture on the screen clears the kind.
    QSignalSpy reset(selection.get(), &SongSelection::partsReset);
    selection->resetParts();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(selection->LastMarkedButton(), 0);
    QCOMPARE(selection->SongVersePosition(), 0);
    QCOMPARE(selection->SongPartKind(), u"V"_s);
    selection->clearMarking();
    QCOMPARE(selection->SongPartKind(), QString());
    // With the kind cleared, Cycle starts again from verse 1.
    QCOMPARE(selection->nextCyclePart(), (SongPartRef {PartKind::Verse, 1}));

    // Splitting a new song forgets the kind shown.
    show(PartKind::Chorus, 1);
    selection->splitParts();
    QCOMPARE(selection->SongPartKind(), QString());
}

void tst_SongSelection::historyNewestFirstWithoutRepeats()
{
    QSignalSpy changed(selection.get(), &SongSelection::historyChanged);
    QVERIFY(!selection->addToHistory(u"Amazing Grace"_s, 0)); // no song yet
    selection->chooseSong(1, 0, true);
    QVERIFY(selection->addToHistory(u"Amazing Grace"_s, 0));
    selection->chooseSong(2, 1, true);
    QVERIFY(selection->addToHistory(u"Blessed Assurance"_s, 1));
    selection->chooseSong(1, 0, true);
    // A title already in the history adds nothing and returns false, so each title appears once,
    // newest first.
    QVERIFY(!selection->addToHistory(u"Amazing Grace"_s, 0));
    QCOMPARE(
        selection->history(), (std::vector<SongHistoryEntry> {{u"Blessed Assurance"_s, 1}, {u"Amazing Grace"_s, 0}}));
    // historyChanged fires only for the two real additions, not for the refused ones.
    QCOMPARE(changed.size(), 2);
    selection->clearHistory();
    QVERIFY(selection->history().empty());
    // Clearing the history emits once more.
    QCOMPARE(changed.size(), 3);
}

void tst_SongSelection::historyKeptAcrossReload_data()
{
    QTest::addColumn<QStringList>("titles"); // the title list after the library was read anew
    QTest::addColumn<std::vector<SongHistoryEntry>>("kept");
    const QString grace = u"Amazing Grace"_s, assurance = u"Blessed Assurance"_s;
    QTest::newRow("nothing changed") << QStringList {grace, assurance, u"Zion Long"_s}
                                     << std::vector<SongHistoryEntry> {{assurance, 1}, {grace, 0}};
    // A title inserted in front shifts each kept entry's position by one.
    QTest::newRow("a song added before them") << QStringList {u"Abide With Me"_s, grace, assurance}
                                              << std::vector<SongHistoryEntry> {{assurance, 2}, {grace, 1}};
    QTest::newRow("one deleted") << QStringList {grace, u"Zion Long"_s} << std::vector<SongHistoryEntry> {{grace, 0}};
    // Entries are matched by exact title, so a renamed song drops out of the history.
    QTest::newRow("one renamed") << QStringList {u"Amazing Grace (Newton)"_s, assurance}
                                 << std::vector<SongHistoryEntry> {{assurance, 1}};
    QTest::newRow("library emptied") << QStringList {} << std::vector<SongHistoryEntry> {};
}

// The song manager and a restore read the library anew: the songs shown stay in the history at their
// new places in the title list, those no longer there go.
void tst_SongSelection::historyKeptAcrossReload()
{
    QFETCH(QStringList, titles);
    QFETCH(std::vector<SongHistoryEntry>, kept);
    selection->chooseSong(1, 0, true);
    selection->addToHistory(u"Amazing Grace"_s, 0);
    selection->chooseSong(2, 1, true);
    selection->addToHistory(u"Blessed Assurance"_s, 1);
    // The spy is made after the history is filled, so only keepHistory is counted; it emits once
    // even when nothing changes or everything is dropped.
    QSignalSpy changed(selection.get(), &SongSelection::historyChanged);
    selection->keepHistory(titles);
    QCOMPARE(selection->history(), kept);
    QCOMPARE(changed.size(), 1);
}

void tst_SongSelection::usageAndKeyReachTheLibrary()
{
    selection->chooseSong(1, 0, true);
    selection->readCurrentSong();
    // Trailing spaces are trimmed before the title reaches the library's usage log.
    selection->UpdateUsage(u"Amazing Grace   "_s);
    QCOMPARE(library.usage, QStringList {u"Amazing Grace"_s});
    library.usageFails = true;
    selection->UpdateUsage(u"Amazing Grace"_s); // reported, never thrown at the panel
    QCOMPARE(messages.shown.size(), std::size_t(1));
    // The report's text names UpdateUsage, and the failure does not escape the call.
    QVERIFY(messages.shown[0].text.contains(u"UpdateUsage"_s));

    // enterKey returns what ends up stored: "BB" is normalised to "Bb".
    QCOMPARE(selection->enterKey(u"BB"_s), u"Bb"_s);
    QCOMPARE(selection->storedKey(), u"Bb"_s);
    QCOMPARE(selection->enterKey(u"H"_s), u"Bb"_s); // refused: the stored key again
    // Leaving the box unchanged writes nothing.
    const std::size_t saves = library.savedKeys.size();
    QCOMPARE(selection->leaveKey(u"Bb"_s), u"Bb"_s);
    QCOMPARE(library.savedKeys.size(), saves);
    // A changed key is written through to the library, so song 1's entry now holds "d" exactly as
    // typed.
    QCOMPARE(selection->leaveKey(u"d"_s), u"d"_s);
    QCOMPARE(library.entries[0].key, u"d"_s);

    // Without a library nothing is stored and the box keeps its text.
    selection->setLibrary(nullptr);
    QVERIFY(!selection->hasSong());
    QCOMPARE(selection->enterKey(u"E"_s), u"E"_s);
}

void tst_SongSelection::cycleFollowsTheSongsOrder_data()
{
    QTest::addColumn<int>("verses");
    QTest::addColumn<int>("choruses");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("cycle"); // eight presses of Cycle from a new song
    QTest::newRow("no order: the classic cycle") << 2 << 2 << u"Sing slowly"_s << u"V1 C1 V2 C2 V1 C1 V2 C2"_s;
    // The order is played through and then starts over, so eight presses show the six listed parts
    // followed by V1 C1.
    QTest::newRow("imported: last chorus and a bridge")
        << 2 << 2 << u"Special Notes About This Song\r\nSong Order: V1 C1 V2 C1 C2 C1"_s
        << u"V1 C1 V2 C1 C2 C1 V1 C1"_s;
    // Lower case, commas and a bare C are accepted; a C without a number is read as chorus 1, and
    // the other note lines are ignored.
    QTest::newRow("typed in the manager, chorus without number, other notes around")
        << 3 << 1 << u"Special Notes About This Song\r\nKey of G\r\nsong order: v1, c, v2, c, v3, c, c\r\nCCLI: 123"_s
        << u"V1 C1 V2 C1 V3 C1 C1 V1"_s;
    // B, V5 and C3 do not exist in a song with two verses and one chorus, so they are skipped.
    QTest::newRow("a part the song lacks is left out")
        << 2 << 1 << u"Song Order: V1 C V2 C B V5 C3 C"_s << u"V1 C1 V2 C1 C1 V1 C1 V2"_s;
    // The words Verse and Chorus are read like V and C.
    QTest::newRow("written out in words")
        << 2 << 1 << u"Song Order: Verse 2 Chorus Verse 1"_s << u"V2 C1 V1 V2 C1 V1 V2 C1"_s;
    // When no listed part exists, the classic verse-chorus alternation is used.
    QTest::newRow("nothing usable: the classic cycle")
        << 1 << 1 << u"Song Order: B1 V9"_s << u"V1 C1 V1 C1 V1 C1 V1 C1"_s;
    QTest::newRow("chorus-only song, repeated chorus")
        << 0 << 2 << u"Song Order: C1 C1 C2"_s << u"C1 C1 C2 C1 C1 C2 C1 C1"_s;
}

void tst_SongSelection::cycleFollowsTheSongsOrder()
{
    QFETCH(int, verses);
    QFETCH(int, choruses);
    QFETCH(QString, notes);
    QFETCH(QString, cycle);
    // Replaces the library with a single song built from the row; the selection still points at
    // this same object.
    library = {};
    library.add(u"Ordered"_s, {0, 0, 0}, verses, choruses);
    library.entries[0].notes = notes;
    selection->chooseSong(1, 0, true);
    selection->readCurrentSong();
    selection->splitParts();
    QStringList shown;
    // Each press shows the part Cycle offered, as the panel would, so the next call starts from
    // it.
    for (int press = 0; press < 8; ++press) {
        const auto next = selection->nextCyclePart();
        // nextCyclePart returns an optional part, which must hold a value on every press.
        QVERIFY(next);
        selection->setShownPart(next->kind, next->number);
        shown << partLabel(next->kind, next->number);
    }
    QCOMPARE(shown.join(u' '), cycle);
}

void tst_SongSelection::orderPlaceFollowsPartsShownByHand()
{
    library = {};
    library.add(u"Ordered"_s, {0, 0, 0}, 2, 2);
    library.entries[0].notes = u"Song Order: V1 C1 V2 C1 C2 C1"_s;
    selection->chooseSong(1, 0, true);
    selection->readCurrentSong();
    selection->splitParts();
    // The operator jumps to the bridge by its button: Cycle goes on after it, to the last chorus.
    selection->setShownPart(PartKind::Chorus, 2);
    QCOMPARE(selection->nextCyclePart(), (SongPartRef {PartKind::Chorus, 1}));
    // The same part shown again keeps the place; a blank starts the order again, as the classic cycle does.
    selection->setShownPart(PartKind::Chorus, 1);
    selection->setShownPart(PartKind::Chorus, 1);
    // Showing chorus 1 after the bridge moves the place to the last chorus of the order; showing
    // it again leaves songOrderPosition at 5.
    QCOMPARE(selection->songOrderPosition(), 5);
    selection->resetParts();
    QCOMPARE(selection->nextCyclePart(), (SongPartRef {PartKind::Verse, 1}));
    // Scripture on the screen: the next Cycle starts the song's order from its beginning.
    selection->setShownPart(PartKind::Verse, 2);
    selection->clearMarking();
    QCOMPARE(selection->nextCyclePart(), (SongPartRef {PartKind::Verse, 1}));
}

void tst_SongSelection::rehearsalAndPracticeKeepTheUsageLogOff()
{
    bool practice = false;
    // The practice flag is read through the callback on each call, so changing the local variable
    // takes effect without setting it again.
    selection->setPracticeMode([&practice] { return practice; });
    QSignalSpy switched(selection.get(), &SongSelection::rehearsalChanged);
    selection->setRehearsal(true);
    selection->setRehearsal(true);
    // Setting the same rehearsal state twice emits rehearsalChanged only once.
    QCOMPARE(switched.size(), 1);
    selection->UpdateUsage(u"Amazing Grace"_s);
    selection->setRehearsal(false);
    practice = true;
    selection->UpdateUsage(u"Holy Ground"_s);
    // Neither the title given during rehearsal nor the one given in practice mode reached the
    // usage log.
    QVERIFY(library.usage.isEmpty());
    practice = false;
    selection->UpdateUsage(u"Blessed Assurance"_s);
    // With both rehearsal and practice off, usage is logged again.
    QCOMPARE(library.usage, QStringList {u"Blessed Assurance"_s});
}

QTEST_MAIN(tst_SongSelection)
#include "tst_SongSelection.moc"
