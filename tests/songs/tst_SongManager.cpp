/*
 * Tests the song manager end to end over a small library: typing and saving new songs, modifying,
 * renaming, deleting, importing files and the text rules they follow. `ManagerFixture` loads three
 * songs and keeps a `SongManager` bound to that book, its folders and its recorded messages. Each
 * test acts through `Save`, `DeleteSong` or `ImportFiles`, then compares records, index lines,
 * files on disk and the messages shown. Crash drills go through the `FileFaults` write rule:
 * `stopAtWrite` throws at the n-th write, `restart` builds a fresh book over the same files, and
 * `presence` counts a title in the index, the records and the song files. Most tests end with
 * `verifyReloads`, which checks that the files on disk give back what memory holds.
 */
#include "SongFixture.h"
#include "backup/SnapshotPort.h"
#include "base/FileFaults.h"
#include "songs/SongManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Mode = SongManager::Mode;
using Field = SongManager::Field;

namespace {
// The three usual songs, loaded, with a manager over them.
struct ManagerFixture : SongLibraryFixture {
    // The member is initialized after the base fixture, so `*book` already exists when the manager
    // takes its references to the book, folders and messages.
    SongManager manager {*book, folders, messages};
    // Leaves each test with a loaded three-song library, the rebuild flag off and no messages, so
    // any flag or message seen later comes from the action under test.
    ManagerFixture()
    {
        threeSongs();
        load();
        book->setRebuildDatabase(false); // the first load built the records
        messages.shown.clear();
    }
    // Records are one-based, from 1 to `songCount()`. The first record with an exactly equal title
    // wins, and 0 comes back when none matches.
    int recordOf(const QString& title) const
    {
        for (int i = 1; i <= book->songCount(); ++i)
            if (book->record(i).title() == title)
                return i;
        return 0;
    }
    // The record number and the title are looked up together from one title, so the two arguments
    // to `Save` always name the same song.
    SongManager::SaveResult save(Mode mode, const QString& selected, const SongManager::Entry& entry)
    {
        return manager.Save(mode, recordOf(selected), selected, entry);
    }
    // Saves are expected to leave this list empty, so a typed song leaves nothing behind for the
    // next start's import.
    QStringList inbox() const { return QDir(folders.newSongsFolder()).entryList(QDir::Files); }
    // The library read back from its files agrees with what is in memory.
    void verifyReloads()
    {
        // The count is taken before the reload so the reloaded library is compared against memory,
        // not against itself.
        const int count = book->songCount();
        messages.shown.clear();
        // The reload itself must raise no message; any warning text is printed if it does.
        QCOMPARE(load(), modSongBook::LoadResult::Loaded);
        QVERIFY2(messages.shown.empty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(book->songCount(), count);
        // One index line per record.
        QCOMPARE(book->indexCount(), count);
        // Every record must point at a file that exists; the failing path is printed.
        for (int i = 1; i <= count; ++i)
            QVERIFY2(QFile::exists(book->record(i).filePath()), qPrintable(book->record(i).filePath()));
    }
};

// Records each snapshot with the bytes a song file held at that moment.
struct SnapshotSpy : SnapshotPort {
    // Path of the song file whose bytes are copied at each snapshot; tests point it at the song
    // about to be replaced.
    QString watched;
    // One entry per call to `before`, in call order: the action and the watched file's bytes at
    // that moment.
    std::vector<std::pair<SnapshotAction, QByteArray>> taken;
    void before(SnapshotAction action, const QString&) override
    {
        // A missing watched file is recorded as empty bytes rather than failing the read.
        taken.emplace_back(action, QFile::exists(watched) ? readFile(watched) : QByteArray());
    }
};

// Thrown from the write seam: the program stops at that write as a kill would, nothing after it runs.
struct Stopped { };
// Makes the `at`-th write (counting from 1) throw `Stopped`, and lets every earlier write pass
// with no fault. With `at` = 3, writes 1 and 2 return `None` and write 3 throws.
void stopAtWrite(int at)
{
    // The rule is copied by value into the lambda, so the count lives in a shared heap int. Every
    // copy of the rule then counts the same writes.
    auto count = std::make_shared<int>(0);
    FileFaults::setWriteRule([=](const QString&) {
        if (++*count == at)
            throw Stopped();
        return FileFaults::Fault::None;
    });
}

// The next start after a stop: a fresh library over the same files, loaded, the inbox imported.
// Returns the messages the start showed.
QStringList restart(SongLibraryFixture& lib)
{
    // The rule is cleared first so the restart's own writes, such as finishing a journal, are not
    // stopped.
    FileFaults::setWriteRule({});
    lib.messages.shown.clear();
    // The old book is dropped; the new one knows only what the files on disk hold, as after a real
    // kill.
    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    NoProgress none;
    // The inbox import runs only after a successful load, as a start would do.
    if (lib.load() == modSongBook::LoadResult::Loaded)
        lib.book->ImportSong(none);
    // Drills compare this list to an empty one: a clean restart shows no message.
    return lib.messages.texts();
}

// How often a title is in the index, the records and among the song files' first lines.
std::array<int, 3> presence(const SongLibraryFixture& lib, const QString& title)
{
    // Counts start at zero. Expected results are `{1,1,1}` for a song present once and `{0,0,0}`
    // for one fully absent.
    std::array<int, 3> n {};
    for (const QString& line : lib.indexLines())
        n[0] += line.section(u'\t', 0, 0) == title;
    for (int i = 1; i <= lib.book->songCount(); ++i)
        n[1] += lib.book->record(i).title() == title;
    // Only `*.txt` files in the common folder are read. An empty file counts for no title.
    for (const QString& name : QDir(lib.common()).entryList({u"*.txt"_s}, QDir::Files)) {
        const QStringList lines = TextLines::read(lib.common() + name);
        n[2] += !lines.isEmpty() && lines.first() == title;
    }
    return n;
}

// The parameters come in the order tests type them, but the brace initializer must follow the
// `Entry` member order: title, numbers, key, verses, chorus.
SongManager::Entry entry(const QString& title, const QString& verses, const QString& chorus = {},
    std::array<QString, 3> numbers = {}, const QString& key = {})
{
    return {title, numbers, key, verses, chorus};
}
} // namespace

// Each `_data` slot fills a table that Qt Test runs its matching test against, once per row; the
// other slots run once.
class tst_SongManager : public QObject {
    Q_OBJECT
private slots:
    void titleAndKey_data();
    void titleAndKey();
    void songTextRules_data();
    void songTextRules();
    void inboxForm_data();
    void inboxForm();
    void saveNewSong();
    void typedSongKeepsItsOwnForm();
    void saveRefused_data();
    void saveRefused();
    void modifySong();
    void sharedNumberAsked_data();
    void sharedNumberAsked();
    void lettersBeyondTheCodePage_data();
    void lettersBeyondTheCodePage();
    void rename_data();
    void rename();
    void deleteThenSave();
    void deleteAnswerNo();
    void importFiles();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void importMovesOwnFilesCopiesOthers_data();
    void importMovesOwnFilesCopiesOthers();
    void importReadsEveryLineEnd_data();
    void importReadsEveryLineEnd();
    void replacedSongsAreNamedAndKept();
    void renameStoppedAtAnyWrite_data();
    void renameStoppedAtAnyWrite();
    void newSongStoppedAtAnyWrite_data();
    void newSongStoppedAtAnyWrite();
    void helpSamplesFollowTheRules();
};

// The `isKey` column picks which converter a row tests. Titles are trimmed and capitalized per
// word, a part in parentheses goes to capitals, and a tab becomes a space. Keys are trimmed and
// normalized, and a blank key is stored as "-".
void tst_SongManager::titleAndKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("isKey");
    QTest::newRow("title lower case with a part in parentheses")
        << u"  the old rugged cross (male voices) "_s << u"The Old Rugged Cross (MALE VOICES)"_s << false;
    QTest::newRow("title in mixed case") << u"hOLY gROUND"_s << u"Holy Ground"_s << false;
    QTest::newRow("tab in a title becomes a space") << u"a\tb"_s << u"A B"_s << false;
    QTest::newRow("key bb") << u"bb"_s << u"Bb"_s << true;
    QTest::newRow("key f# minor typed upper") << u"F# "_s << u"F#"_s << true;
    QTest::newRow("no key") << u"  "_s << u"-"_s << true;
}

void tst_SongManager::titleAndKey()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, isKey);
    // Both converters are static, so no library is needed for these rows.
    QCOMPARE(isKey ? SongManager::keyForSave(typed) : SongManager::titleForSave(typed), saved);
}

// Accepted rows show the allowed forms: a "0." notes line, numbered verses, a tab-led line
// continuing the one above, and numbered chorus headings. Each refused row names the first
// offending line of its box.
void tst_SongManager::songTextRules_data()
{
    QTest::addColumn<QString>("verses");
    QTest::addColumn<QString>("chorus");
    QTest::addColumn<QString>("problem"); // start of the message; empty: accepted
    QTest::newRow("two verses, notes and continuation")
        << u"0. Song Order: V1 C V2\n\n1. First line\n\tcontinued\nsecond\n\n2. Next"_s << u"Sing"_s << QString();
    QTest::newRow("chorus with numbered headings")
        << QString() << u"Chorus #1: One\nline\n\nChorus #2: Two"_s << QString();
    QTest::newRow("verse without number") << u"1. One\n\nTwo"_s << QString() << u"Line 3 of the verses"_s;
    QTest::newRow("number in the middle of a verse")
        << u"1. One\n10,000 reasons"_s << QString() << u"Line 2 of the verses"_s;
    QTest::newRow("chorus typed in the verse box")
        << u"1. One\n\nChorus: Two"_s << QString() << u"Line 3 of the verses"_s;
    QTest::newRow("tab with nothing to continue") << u"\tOne"_s << QString() << u"Line 1 of the verses"_s;
    QTest::newRow("heading in capitals") << QString() << u"CHORUS: Sing"_s << u"Line 1 of the chorus"_s;
    QTest::newRow("heading without space") << QString() << u"Chorus:Sing"_s << u"Line 1 of the chorus"_s;
    QTest::newRow("chorus line with a number") << QString() << u"Sing\n3 times"_s << u"Line 2 of the chorus"_s;
}

void tst_SongManager::songTextRules()
{
    QFETCH(QString, verses);
    QFETCH(QString, chorus);
    QFETCH(QString, problem);
    // The check returns nothing when the text is accepted, or a message with the field to focus.
    const auto found = SongManager::checkSongText(verses, chorus);
    if (problem.isEmpty()) {
        QVERIFY2(!found, found ? qPrintable(found->first) : "");
    } else {
        QVERIFY(found);
        QVERIFY2(found->first.startsWith(problem), qPrintable(found->first));
        // Every refused row has text in only one box, so the field is Chorus when the verses are
        // empty and Verses otherwise.
        QCOMPARE(found->second, verses.isEmpty() ? Field::Chorus : Field::Verses);
    }
}

// Rows show the inbox layout: title first, then the verses with trailing blank lines dropped, one
// blank line, then the chorus. The chorus gets a "Chorus: " heading unless it already begins with
// one, such as "Chorus #1:" or "Coro:". CR LF typed in a box counts as one line end.
void tst_SongManager::inboxForm_data()
{
    QTest::addColumn<QString>("verses");
    QTest::addColumn<QString>("chorus");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("verse and chorus") << u"1. A\nB\n\n"_s << u"C\r\nD\r\n"_s
                                      << QStringList {u"T"_s, u"1. A"_s, u"B"_s, QString(), u"Chorus: C"_s, u"D"_s};
    QTest::newRow("chorus only") << QString() << u"C"_s << QStringList {u"T"_s, u"Chorus: C"_s};
    QTest::newRow("chorus keeps its own heading")
        << u"1. A"_s << u"Chorus #1: C\n\nChorus #2: D"_s
        << QStringList {u"T"_s, u"1. A"_s, QString(), u"Chorus #1: C"_s, QString(), u"Chorus #2: D"_s};
    QTest::newRow("coro heading kept") << QString() << u"Coro: C"_s << QStringList {u"T"_s, u"Coro: C"_s};
}

void tst_SongManager::inboxForm()
{
    QFETCH(QString, verses);
    QFETCH(QString, chorus);
    QFETCH(QStringList, lines);
    // The title is fixed to "T" so only the body layout varies between rows.
    QCOMPARE(SongManager::inboxLines(u"T"_s, verses, chorus), lines);
}

// A full new save: the title is converted, the file is named from the title, and the file, the
// index and the record agree without a restart.
void tst_SongManager::saveNewSong()
{
    ManagerFixture lib;
    const auto result = lib.save(Mode::New, {},
        entry(u"god's (wonderful) love"_s, u"1. First verse line\n\tgoes on\n\n2. Second verse"_s, u"Sing His love"_s,
            {u"99"_s, QString(), u"4"_s}, u"eb"_s));
    // On failure the shown messages are printed to explain why.
    QVERIFY2(result.saved, qPrintable(lib.messages.texts().join(u'|')));
    QCOMPARE(lib.book->songCount(), 4);
    const SongRecord& r = lib.book->record(result.record);
    // "god's (wonderful) love" is expected to come out as "God's (WONDERFUL) LOVE".
    QCOMPARE(r.title(), u"God's (WONDERFUL) LOVE"_s);
    // Named as the import names it: record and file agree at once.
    QCOMPARE(r.filePath(), lib.common() + u"gods_wonderful_love.txt"_s);
    // The stored file is CR LF throughout, with a blank line before the chorus and the chorus
    // written under a "Chorus: " heading.
    QCOMPARE(readFile(r.filePath()),
        QByteArray("God's (WONDERFUL) LOVE\r\n1. First verse line\r\n\tgoes on\r\n\r\n2. Second verse\r\n\r\n"
                   "Chorus: Sing His love\r\n"));
    // Index entry for numbers `[99, blank, 4]` and key "eb": a blank number is written 0 and the
    // key becomes "Eb".
    QCOMPARE(lib.indexLines().last(), u"God's (WONDERFUL) LOVE\t[99,0,4,Eb]"_s);
    QVERIFY(lib.inbox().isEmpty());
    // The fixture cleared this flag, so only the save can have set it.
    QVERIFY(lib.book->rebuildDatabase());
    QVERIFY(lib.messages.shown.empty());
    lib.book->setSongManagerOpen(true);
    // Read back with the manager marked open, the chorus comes without the heading the file gave
    // it.
    const SongTexts back = lib.book->readSong(result.record);
    QCOMPARE(back.chorusText, u"Sing His love"_s);
    lib.verifyReloads();
}

// A typed song is stored as typed, even when it looks like another program's format.
void tst_SongManager::typedSongKeepsItsOwnForm()
{
    ManagerFixture lib;
    // A chord mark in brackets and a bare "1." line are neither converted nor refused.
    const auto result = lib.save(Mode::New, {}, entry(u"typed song"_s, u"1.\n[G] Lord of all\nour days"_s));
    QVERIFY2(result.saved, qPrintable(lib.messages.texts().join(u'|')));
    // No chorus was typed, so the file ends after the last verse line with no blank line or chorus
    // block.
    QCOMPARE(readFile(lib.book->record(result.record).filePath()),
        QByteArray("Typed Song\r\n1.\r\n[G] Lord of all\r\nour days\r\n"));
}

// Each row must be refused with one message and the cursor sent to the named field. `message` is
// the start of the expected text.
void tst_SongManager::saveRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("verses");
    QTest::addColumn<QString>("number1");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::newRow("no title") << int(Mode::New) << u"   "_s << u"1. A\nB"_s << QString()
                              << u"The song must have a title."_s << int(Field::Title);
    QTest::newRow("no text") << int(Mode::New) << u"New"_s << u"\n\n"_s << QString()
                             << u"The song must have either verses or a chorus."_s << int(Field::Verses);
    // Amazing Grace holds 12 in the first book, so a new song may not take it.
    QTest::newRow("number taken in book 1")
        << int(Mode::New) << u"New"_s << u"1. A\nB"_s << u"12"_s
        << u"There is already a song with that number in\r\nthe book Red Book. Please correct this, or\r\nleave the song number blank."_s
        << int(Field::Number1);
    // The title check ignores letter case: "amazing grace" clashes with "Amazing Grace".
    QTest::newRow("title of another song") << int(Mode::New) << u"amazing grace"_s << u"1. A\nB"_s << QString()
                                           << u"There is already a song titled 'Amazing Grace'."_s << int(Field::Title);
    QTest::newRow("one line of text") << int(Mode::New) << u"New"_s << u"1. A"_s << QString()
                                      << u"A song needs at least two lines of text."_s << int(Field::Verses);
    // `BookNumber` returns `qint16`, whose largest value is 32767, so 40000 cannot be held.
    QTest::newRow("number too big") << int(Mode::New) << u"New"_s << u"1. A\nB"_s << u"40000"_s
                                    << u"A song number must be"_s << int(Field::Number1);
    QTest::newRow("unnumbered verse") << int(Mode::Modify) << u"Amazing Grace"_s << u"A\nB"_s << QString()
                                      << u"Line 1 of the verses"_s << int(Field::Verses);
}

// The selected song is Amazing Grace in every row, so a refused Modify row must leave that song as
// it was.
void tst_SongManager::saveRefused()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, verses);
    QFETCH(QString, number1);
    QFETCH(QString, message);
    QFETCH(int, focus);
    ManagerFixture lib;
    // The data file and the index are captured first, so the test can show that a refusal writes
    // nothing at all.
    const QByteArray data = readFile(lib.book->songDataFile());
    const QStringList index = lib.indexLines();
    // Only the first book number varies between rows; the other two and the chorus stay blank.
    const auto result = lib.save(Mode(mode), u"Amazing Grace"_s, entry(title, verses, {}, {number1, {}, {}}));
    QVERIFY(!result.saved);
    QCOMPARE(int(result.focus), focus);
    // Exactly one message: a refusal reports a single problem, not a list.
    QCOMPARE(lib.messages.shown.size(), size_t(1));
    QVERIFY2(lib.messages.shown[0].text.startsWith(message), qPrintable(lib.messages.shown[0].text));
    QCOMPARE(readFile(lib.book->songDataFile()), data);
    QCOMPARE(lib.indexLines(), index);
    QCOMPARE(lib.book->songCount(), 3);
    QVERIFY(lib.inbox().isEmpty());
}

// Verses are typed with CR LF and a trailing line end, while the chorus brings its own "Chorus:"
// heading with a bare LF.
void tst_SongManager::modifySong()
{
    ManagerFixture lib;
    // Another song's number is allowed when modifying: the check is for new songs only.
    const auto result = lib.save(Mode::Modify, u"Holy Holy Holy"_s,
        entry(u"Holy Holy Holy"_s, u"1. Holy holy holy\r\n\r\n2. Changed words\r\n"_s, u"Chorus: Amen\nAmen"_s,
            {u"12"_s, u"12"_s, QString()}, u"bb"_s));
    QVERIFY2(result.saved, qPrintable(lib.messages.texts().join(u'|')));
    QCOMPARE(lib.book->songCount(), 3);
    // The file comes out uniformly CR LF, the trailing line end adds no extra blank line, and the
    // heading is not doubled.
    QCOMPARE(readFile(lib.common() + u"holy_holy_holy.txt"_s),
        QByteArray("Holy Holy Holy\r\n1. Holy holy holy\r\n\r\n2. Changed words\r\n\r\nChorus: Amen\r\nAmen\r\n"));
    // The blank third number is written 0 and "bb" becomes "Bb".
    QVERIFY(lib.indexLines().contains(u"Holy Holy Holy\t[12,12,0,Bb]"_s));
    QCOMPARE(lib.book->record(result.record).key(), u"Bb"_s);
    lib.verifyReloads();
}

// Holy Holy Holy currently holds `[7,12,3]`, and Amazing Grace holds 12 in the first book. A
// question is expected only when a typed number in some book belongs to another song.
void tst_SongManager::sharedNumberAsked_data()
{
    QTest::addColumn<QStringList>("numbers"); // typed for "Holy Holy Holy" [7,12,3]
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("asked"); // the question's start; empty: none
    QTest::addColumn<bool>("saved");
    QTest::newRow("another song's number, confirmed")
        << QStringList {u"12"_s, u"12"_s, u"3"_s} << int(UserMessages::Yes)
        << u"Number 12 in the book Red Book already belongs to \"Amazing Grace\"."_s << true;
    QTest::newRow("another song's number, refused")
        << QStringList {u"12"_s, u"12"_s, u"3"_s} << int(UserMessages::No)
        << u"Number 12 in the book Red Book already belongs to \"Amazing Grace\"."_s << false;
    // Book 3 is given 12 here; the row checks only that the question names a book.
    QTest::newRow("in the third book") << QStringList {u"7"_s, u"12"_s, u"12"_s} << int(UserMessages::Yes)
                                       << u"Number 12 in the book "_s << true;
    // Its own numbers, or an unused one, raise no question, so the queued answer is never taken.
    QTest::newRow("its own numbers") << QStringList {u"7"_s, u"12"_s, u"3"_s} << int(UserMessages::No) << QString()
                                     << true;
    QTest::newRow("a free number") << QStringList {u"8"_s, u"12"_s, u"3"_s} << int(UserMessages::No) << QString()
                                   << true;
}

// A modified song given a number another song has in that book: the operator is asked, the other song
// named; both songs keep the number when the operator says yes.
void tst_SongManager::sharedNumberAsked()
{
    QFETCH(QStringList, numbers);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(bool, saved);
    ManagerFixture lib;
    const QStringList index = lib.indexLines();
    // The queued answer replies to the first Yes/No question the save asks.
    lib.messages.answers.push_back(answer);
    const auto result = lib.save(Mode::Modify, u"Holy Holy Holy"_s,
        entry(u"Holy Holy Holy"_s, u"1. Holy holy holy\n\n2. Early in the morning"_s, {},
            {numbers[0], numbers[1], numbers[2]}));
    QCOMPARE(result.saved, saved);
    if (asked.isEmpty()) {
        QVERIFY2(lib.messages.shown.empty(), qPrintable(lib.messages.texts().join(u'|')));
    } else {
        QCOMPARE(lib.messages.shown.size(), std::size_t(1));
        // The question must offer Yes and No, since the answer decides whether the save goes
        // ahead.
        QCOMPARE(lib.messages.shown[0].buttons, UserMessages::Buttons::YesNo);
        QVERIFY2(lib.messages.shown[0].text.startsWith(asked), qPrintable(lib.messages.shown[0].text));
        QVERIFY(lib.messages.shown[0].text.contains(u"Save \"Holy Holy Holy\" with the same number anyway?"_s));
    }
    if (saved) {
        // No key was typed, so the index shows "-" in the key place.
        QVERIFY(lib.indexLines().contains(u"Holy Holy Holy\t[%1,%2,%3,-]"_s.arg(numbers[0], numbers[1], numbers[2])));
    } else {
        // Saying No acts as a refusal: the cursor goes to the first number, and neither the index
        // nor the inbox changes.
        QCOMPARE(result.focus, Field::Number1);
        QCOMPARE(lib.indexLines(), index);
        QVERIFY(lib.inbox().isEmpty());
    }
}

// Hangul, an emoji outside the Basic Multilingual Plane, and Greek or macron letters: none of them
// can be written in Windows-1252.
void tst_SongManager::lettersBeyondTheCodePage_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("verses");
    QTest::newRow("Korean") << u"\uC8FC \uB2E4\uC2A4\uB9AC\uC2DC\uB294"_s
                            << u"1. \uC8FC \uB2E4\uC2A4\uB9AC\uC2DC\uB294\n\uC8FC\uB2D8"_s;
    QTest::newRow("emoji in the words") << u"joyful song"_s << u"1. Sing \U0001F3B5 aloud\nwith joy"_s;
    QTest::newRow("Greek title, accented words")
        << u"\u0394\u03CC\u03BE\u03B1"_s << u"1. Caf\u00E9 \u0101men\nlast line"_s;
}

// A song typed with letters beyond Windows-1252 is stored as the import stores it from another
// program's file: UTF-8 with its byte-order mark, under the import's file name.
void tst_SongManager::lettersBeyondTheCodePage()
{
    QFETCH(QString, title);
    QFETCH(QString, verses);
    ManagerFixture typed;
    // The same title and verses are saved by typing in one library and imported in a second one,
    // then the results are compared.
    const auto result = typed.save(Mode::New, {}, entry(title, verses));
    QVERIFY2(result.saved, qPrintable(typed.messages.texts().join(u'|')));
    const SongRecord& r = typed.book->record(result.record);
    const QByteArray stored = readFile(r.filePath());
    QVERIFY(stored.startsWith("\xEF\xBB\xBF"));

    // The same song through the import.
    ManagerFixture imported;
    QTemporaryDir outside;
    // Builds the file the import expects: a byte-order mark, the converted title, the verses with
    // LF turned into CR LF, and a final CR LF, all in UTF-8.
    const QString path = writeFile(outside.path() + u"/song.txt"_s,
        "\xEF\xBB\xBF"
            + (SongManager::titleForSave(title) + u"\r\n"_s + QString(verses).replace(u"\n"_s, u"\r\n"_s)).toUtf8()
            + "\r\n");
    NoProgress none;
    // The song is new in this library, so one song is added.
    QCOMPARE(imported.manager.ImportFiles({path}, none), 1);
    const int record = imported.recordOf(r.title());
    QVERIFY2(record > 0, qPrintable(imported.messages.texts().join(u'|')));
    // Both routes must pick the same file name and write the same bytes.
    QCOMPARE(QFileInfo(r.filePath()).fileName(), QFileInfo(imported.book->record(record).filePath()).fileName());
    QCOMPARE(stored, readFile(imported.book->record(record).filePath()));
    QCOMPARE(r.title(), imported.book->record(record).title());
    // Reloading the typed library must read the UTF-8 file back to the same title.
    typed.verifyReloads();
    QCOMPARE(typed.book->record(typed.recordOf(r.title())).title(), r.title());
}

// `newFile` is the file the song should end up in. Case-only changes convert back to the current
// title "Amazing Grace", so nothing should be written.
void tst_SongManager::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("newFile"); // empty: nothing changes
    QTest::newRow("only letter case") << u"amazing GRACE"_s << QString();
    QTest::newRow("new title") << u"grace so amazing"_s << u"grace_so_amazing.txt"_s;
    // it_is_well.txt holds another song: it stays, the renamed song gets a free name.
    QTest::newRow("onto an existing file name") << u"It Is Well!"_s << u"it_is_well_2.txt"_s;
    // Punctuation is dropped from file names, so "Amazing Grace!" keeps its file while the title
    // itself changes.
    QTest::newRow("same file name, punctuation only") << u"Amazing Grace!"_s << u"amazing_grace.txt"_s;
}

void tst_SongManager::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, newFile);
    ManagerFixture lib;
    const QByteArray before = readFile(lib.common() + u"amazing_grace.txt"_s);
    const QByteArray otherSong = readFile(lib.common() + u"it_is_well.txt"_s);
    // A rename takes only the typed title; the verses are left empty.
    const auto result = lib.save(Mode::Rename, u"Amazing Grace"_s, entry(typed, {}));
    QVERIFY2(result.saved, qPrintable(lib.messages.texts().join(u'|')));
    QVERIFY(lib.messages.shown.empty());
    QCOMPARE(readFile(lib.common() + u"it_is_well.txt"_s), otherSong);
    if (newFile.isEmpty()) {
        QCOMPARE(readFile(lib.common() + u"amazing_grace.txt"_s), before);
        // A rename that changes nothing does not ask for a database rebuild.
        QVERIFY(!lib.book->rebuildDatabase());
        return;
    }
    // The expected title is built with the same conversion the save uses.
    const QString title = ConvertTitle(typed);
    QCOMPARE(lib.book->record(result.record).title(), title);
    QCOMPARE(lib.book->record(result.record).filePath(), lib.common() + newFile);
    const QByteArray renamed = readFile(lib.common() + newFile);
    // The renamed file starts with the new title and keeps the song's words.
    QVERIFY(renamed.startsWith(title.toLatin1() + "\r\n1. Amazing grace"));
    if (newFile != u"amazing_grace.txt"_s)
        QVERIFY(!QFile::exists(lib.common() + u"amazing_grace.txt"_s)); // one copy, not two
    // The song's numbers and key come through unchanged.
    QVERIFY(lib.indexLines().contains(title + u"\t[12,5,0,G]"_s));
    lib.verifyReloads();
}

void tst_SongManager::deleteThenSave()
{
    ManagerFixture lib;
    // A chord file with the song's base name is added, so the test can show the delete removes it
    // too.
    writeFile(lib.common() + u"amazing_grace.chords"_s, "[G]Amazing grace\n");
    // The title passed has a trailing space; the question shows it trimmed. No answer is queued.
    QVERIFY(lib.manager.DeleteSong(lib.recordOf(u"Amazing Grace"_s), u"Amazing Grace "_s));
    QCOMPARE(lib.messages.shown[0].text, u"Are you sure you want to delete 'Amazing Grace'?"_s);
    QCOMPARE(lib.messages.shown[0].icon, UserMessages::Icon::Question);
    QVERIFY(!QFile::exists(lib.common() + u"amazing_grace.txt"_s));
    QVERIFY(!QFile::exists(lib.common() + u"amazing_grace.chords"_s));
    // Deletes whatever record is now last. After the first delete, 2 remain, so this leaves 1.
    QVERIFY(lib.manager.DeleteSong(lib.book->songCount(), u"last"_s));
    QCOMPARE(lib.book->songCount(), 1);
    QCOMPARE(lib.indexLines(), QStringList {u"Holy Holy Holy\t[7,12,3,-]"_s});
    QCOMPARE(lib.book->record(1).IndexLine(), qint16(1));
    // A later save in the same window works on the compacted arrays.
    const auto result = lib.save(Mode::New, {}, entry(u"Fresh"_s, u"1. One\nTwo"_s, {}, {u"12"_s, {}, {}}));
    QVERIFY2(result.saved, qPrintable(lib.messages.texts().join(u'|')));
    // The new song lands right after the one survivor, as record 2.
    QCOMPARE(result.record, 2);
    QCOMPARE(lib.indexLines(), (QStringList {u"Holy Holy Holy\t[7,12,3,-]"_s, u"Fresh\t[12,0,0,-]"_s}));
    lib.verifyReloads();
}

void tst_SongManager::deleteAnswerNo()
{
    ManagerFixture lib;
    // The queued No answers the delete question.
    lib.messages.answers.push_back(UserMessages::No);
    // The song's record must survive the refusal, and so must its file.
    QVERIFY(!lib.manager.DeleteSong(1, u"Amazing Grace"_s));
    QCOMPARE(lib.book->songCount(), 3);
    QVERIFY(QFile::exists(lib.book->record(1).filePath()));
}

void tst_SongManager::importFiles()
{
    ManagerFixture lib;
    QTemporaryDir outside;
    // The second line gives numbers and a key in brackets. The numbers go into the record, not
    // into the stored text.
    const QString a = writeFile(outside.path() + u"/a.txt"_s, "new song one\r\n[3,4,5,g]\r\n1. Line\r\n");
    // A title and only one line of words, which the import refuses.
    const QString bad = writeFile(outside.path() + u"/bad.txt"_s, "Too Short\r\n1. only\r\n");
    const QString inNew = writeFile(lib.folders.newSongsFolder() + u"waiting.txt"_s, "Waiting Song\r\n1. A\r\nB\r\n");
    // "it is well" matches an existing song, so it replaces that song rather than adding one.
    const QString replaced = writeFile(outside.path() + u"/it.txt"_s, "it is well\r\n1. New words\r\nhere\r\n");
    NoProgress none;
    // Four files are chosen. Two new songs are added (`a` and `inNew`), one existing song is
    // replaced, and one file fails; only the additions count.
    QCOMPARE(lib.manager.ImportFiles({a, bad, inNew, replaced}, none), 2);
    // One report for the batch: counts, then the file that failed with its reason.
    QCOMPARE(lib.messages.texts(),
        QStringList {
            u"2 songs have been added to the song book.\r\nIt Is Well was replaced by the imported copy.\r\n\r\n"
            "1 file could not be imported:\r\nbad.txt: it holds fewer than three lines: a title and at "
            "least two lines of words are needed"_s});
    // Files in the program's own import form are moved, not copied.
    QVERIFY(!QFile::exists(a) && !QFile::exists(inNew) && !QFile::exists(replaced)); // moved in
    QVERIFY(QFile::exists(bad)); // a file that failed stays where it was
    // 3 + 2 added; the replacement adds no record.
    QCOMPARE(lib.book->songCount(), 5);
    QVERIFY(readFile(lib.common() + u"it_is_well.txt"_s).contains("New words"));
    QVERIFY(lib.book->rebuildDatabase());

    lib.messages.shown.clear();
    // With one song the report uses the singular form and lists no replacements or failures.
    QCOMPARE(lib.manager.ImportFiles({writeFile(outside.path() + u"/c.txt"_s, "One More\r\n1. A\r\nB\r\n")}, none), 1);
    QCOMPARE(lib.messages.texts(), QStringList {u"1 song has been added to the song book."_s});
    lib.verifyReloads();
}

void tst_SongManager::failedWriteChangesNothing_data()
{
    // Each row makes the song folder or the index unwritable in a different way. Every row must
    // then leave the library exactly as it was.
    QTest::addColumn<QString>("fault");
    QTest::newRow("read-only song folder") << u"read-only"_s;
    // Binds whoever runs the test, the superuser too: no file can be made inside a plain file.
    QTest::newRow("song folder is not a folder") << u"not-a-folder"_s;
    QTest::newRow("index cannot be replaced") << u"index"_s;
}

void tst_SongManager::failedWriteChangesNothing()
{
    QFETCH(QString, fault);
    ManagerFixture lib;
    if (fault == u"read-only"_s) {
        // The superuser passes permission checks, so a read-only folder would not stop the write.
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        // Read and search but no write permission: files can be read but not created in the
        // folder.
        QFile::setPermissions(lib.common(), QFile::ReadOwner | QFile::ExeOwner);
    } else if (fault == u"not-a-folder"_s) {
        QDir(lib.common()).removeRecursively();
        // `common()` ends in a separator, so `chopped(1)` gives the folder's own path, where a
        // plain file is written instead.
        writeFile(lib.common().chopped(1), "a file where the songs belong");
    } else {
        // A folder where the index belongs: no atomic save can replace it, whoever runs the test.
        QFile::remove(lib.book->songIndexFile());
        // The folder is made at the index path itself, so any attempt to replace the index file
        // fails.
        QDir().mkpath(lib.book->songIndexFile());
    }
    const QByteArray data = readFile(lib.book->songDataFile());
    const auto result = lib.save(Mode::New, {}, entry(u"Typed Song"_s, u"1. One\nTwo"_s));
    // Permissions are restored before any check, because a failing `QVERIFY` returns at once and
    // would leave a folder the temporary directory cannot remove.
    QFile::setPermissions(lib.common(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!result.saved);
    QVERIFY2(lib.messages.shown.size() == 1, qPrintable(lib.messages.texts().join(u"||"_s)));
    const QString text = lib.messages.shown[0].text;
    // The message names the path that could not be written: the index file, or the song folder
    // without its trailing separator.
    QVERIFY2(
        text.contains(fault == u"index"_s ? lib.book->songIndexFile() : lib.common().chopped(1)), qPrintable(text));
    QVERIFY(text.endsWith(u"Nothing was changed; the song is still in the boxes."_s));
    QCOMPARE(lib.book->songCount(), 3);
    // `records()` holds one entry more than `songCount()`, and the failed save must not have added
    // one.
    QCOMPARE(int(lib.book->records().size()), 4);
    QCOMPARE(readFile(lib.book->songDataFile()), data);
    QVERIFY(lib.inbox().isEmpty());
    QVERIFY(!QFile::exists(lib.common() + u"typed_song.txt"_s));
}

// `moved` says whether the chosen file leaves its place. Only the program's own form is moved;
// OpenLyrics, ChordPro, OpenSong and plain text sheets are copied.
void tst_SongManager::importMovesOwnFilesCopiesOthers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("moved");
    QTest::newRow("own import form") << u"own.txt"_s << QByteArray("Own Song\r\n[3,0,0,G]\r\n1. One\r\nTwo\r\n")
                                     << u"Own Song"_s << true;
    QTest::newRow("OpenLyrics") << u"lyrics.xml"_s
                                << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" "
                                              "version=\"0.8\"><properties><titles><title>Xml Song</title></titles>"
                                              "</properties><lyrics><verse name=\"v1\"><lines>One<br/>Two</lines>"
                                              "</verse></lyrics></song>\n")
                                << u"Xml Song"_s << false;
    QTest::newRow("ChordPro") << u"chords.cho"_s << QByteArray("{title: Chord Song}\n[G]One line\n[C]two line\n")
                              << u"Chord Song"_s << false;
    // A file with no extension is still recognized, from its content alone.
    QTest::newRow("OpenSong, no extension")
        << u"Open Song"_s
        << QByteArray("<?xml version=\"1.0\"?>\n<song><title>Open Song</title><lyrics>[V1]\n One\n Two</lyrics></song>")
        << u"Open Song"_s << false;
    QTest::newRow("text sheet") << u"sheet.txt"_s << QByteArray("Sheet Song\n\nVerse 1\nOne line\nTwo line\n")
                                << u"Sheet Song"_s << false;
}

// The program's own import files are moved in; another program's file is the church's export (chords,
// metadata the library does not keep): it is copied and stays as it was.
void tst_SongManager::importMovesOwnFilesCopiesOthers()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(bool, moved);
    ManagerFixture lib;
    QTemporaryDir outside;
    const QString path = writeFile(outside.path() + u'/' + name, bytes);
    NoProgress none;
    QCOMPARE(lib.manager.ImportFiles({path}, none), 1);
    QVERIFY2(lib.recordOf(title) > 0, qPrintable(lib.messages.texts().join(u'|')));
    // A moved file is gone; a copied file is still there.
    QCOMPARE(QFile::exists(path), !moved);
    if (!moved)
        QCOMPARE(readFile(path), bytes);
    // A file chosen from the inbox itself goes in either case, or the next start would import it again.
    const QString inInbox = writeFile(lib.folders.newSongsFolder() + name, bytes);
    // The title is already in the library from the first import, so this import replaces it and
    // adds nothing.
    QCOMPARE(lib.manager.ImportFiles({inInbox}, none), 0);
    QVERIFY(!QFile::exists(inInbox));
    lib.verifyReloads();
}

void tst_SongManager::importReadsEveryLineEnd_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray("\r");
}

// Today's editors write LF: the import reads any line end, and the stored file is CR LF all the same.
void tst_SongManager::importReadsEveryLineEnd()
{
    QFETCH(QByteArray, lineEnd);
    ManagerFixture lib;
    QTemporaryDir outside;
    // The fourth line has spaces on both sides, which the stored file drops. The bracket line
    // supplies book number 7 and key "D".
    const QByteArrayList lines {"Line Song", "[7,0,0,D]", "1. First line", "   second line  ", "", "Chorus: Sing"};
    // Every line, the last one too, ends with the row's line end.
    const QString path = writeFile(outside.path() + u"/line.txt"_s, lines.join(lineEnd) + lineEnd);
    NoProgress none;
    QCOMPARE(lib.manager.ImportFiles({path}, none), 1);
    const int record = lib.recordOf(u"Line Song"_s);
    QVERIFY2(record > 0, qPrintable(lib.messages.texts().join(u'|')));
    // The bracket line is read as numbers, not stored as text.
    QCOMPARE(lib.book->record(record).BookNumber(1), qint16(7));
    QCOMPARE(lib.book->record(record).key(), u"D"_s);
    // The stored file is CR LF whatever the source used, the bracket line is gone, and the blank
    // line before the chorus is kept.
    QCOMPARE(readFile(lib.book->record(record).filePath()),
        QByteArray("Line Song\r\n1. First line\r\nsecond line\r\n\r\nChorus: Sing\r\n"));
}

// An import over an existing title: a snapshot holds the old text before it is overwritten, and the
// report names the song; from the song manager and from the inbox at start alike.
void tst_SongManager::replacedSongsAreNamedAndKept()
{
    ManagerFixture lib;
    SnapshotSpy spy;
    // The spy is a local that outlives every import in this test.
    lib.book->setSnapshots(&spy);
    const QByteArray hymn = readFile(lib.common() + u"amazing_grace.txt"_s);
    // Snapshots copy Amazing Grace's file, the first song to be replaced.
    spy.watched = lib.common() + u"amazing_grace.txt"_s;
    QTemporaryDir outside;
    NoProgress none;

    // A new song alone takes no snapshot.
    QCOMPARE(lib.manager.ImportFiles({writeFile(outside.path() + u"/n.txt"_s, "New One\r\n1. A\r\nB\r\n")}, none), 1);
    QVERIFY(spy.taken.empty());

    lib.messages.shown.clear();
    const QString shortCopy = writeFile(outside.path() + u"/g.txt"_s, "amazing grace\r\n1. Only verse\r\nhere\r\n");
    // Replacing an existing title adds no song, so the count is 0.
    QCOMPARE(lib.manager.ImportFiles({shortCopy}, none), 0);
    QCOMPARE(spy.taken.size(), size_t(1));
    QCOMPARE(spy.taken[0].first, SnapshotAction::SongImport);
    // The snapshot holds the file's bytes from before the import overwrote them.
    QCOMPARE(spy.taken[0].second, hymn);
    QCOMPARE(lib.messages.texts(),
        QStringList {
            u"0 songs have been added to the song book.\r\nAmazing Grace was replaced by the imported copy."_s});
    QVERIFY(readFile(lib.common() + u"amazing_grace.txt"_s).contains("Only verse"));

    // The inbox at start: one replacement is told, not passed over as a routine import.
    spy.watched = lib.common() + u"holy_holy_holy.txt"_s;
    // The inbox file uses bare LF and replaces Holy Holy Holy at the next import.
    writeFile(lib.folders.newSongsFolder() + u"holy.txt"_s, "Holy Holy Holy\n1. One line\nonly\n");
    QVERIFY(lib.book->ImportSong(none));
    QCOMPARE(spy.taken.size(), size_t(2));
    // The second snapshot holds Holy Holy Holy's old words, which the new file lacks.
    QVERIFY(spy.taken[1].second.contains("Early in the morning"));
    QVERIFY(lib.book->lastImport().worthTelling());
    QCOMPARE(lib.book->lastImport().replacedTitles, QStringList {u"Holy Holy Holy"_s});

    // Many are cut short politely.
    ImportReport many;
    // 11 replacements but only 10 titles recorded. The report has a count line, 8 titles and a
    // closing line for the other 11 − 8 = 3, which makes 10 lines.
    many.replaced = 11;
    for (int i = 1; i <= 10; ++i)
        many.replacedTitles.append(u"Song %1"_s.arg(i));
    const QStringList text = many.text().split(u"\r\n"_s);
    QCOMPARE(text.size(), 10);
    QCOMPARE(text[1], u"Song 1 was replaced by the imported copy."_s);
    QCOMPARE(text.last(), u"... and 3 more songs were replaced."_s);
}

void tst_SongManager::renameStoppedAtAnyWrite_data()
{
    // Rows 1 to 5 stop at that write. Row 0 lets the rename finish, then rebuilds the state that
    // follows the last write.
    QTest::addColumn<int>("write"); // 0: stopped after the last write, before the old file was removed
    for (int write = 0; write <= 5; ++write)
        QTest::addRow("at write %d", write) << write;
}

// A rename stopped at any write leaves exactly one of the two titles, in the index, the records and on
// disk, with the song's numbers and key.
void tst_SongManager::renameStoppedAtAnyWrite()
{
    QFETCH(int, write);
    ManagerFixture lib;
    const QByteArray grace = readFile(lib.common() + u"amazing_grace.txt"_s);
    // Row 0 sets no rule, so the rename runs to the end.
    if (write > 0)
        stopAtWrite(write);
    bool stopped = false;
    try {
        // A rename that is not stopped must finish without throwing.
        lib.save(Mode::Rename, u"Amazing Grace"_s, entry(u"renamed grace"_s, {}));
    } catch (const Stopped&) {
        stopped = true;
    }
    // The rule is cleared before the drill writes files of its own.
    FileFaults::setWriteRule({});
    if (write == 0) {
        // The state of a stop between the library's last write and the old file's removal.
        lib.book->beginRename({lib.common() + u"amazing_grace.txt"_s, lib.common() + u"renamed_grace.txt"_s,
            u"Amazing Grace"_s, u"Renamed Grace\t[12,5,0,G]"_s});
        writeFile(lib.common() + u"amazing_grace.txt"_s, grace);
    } else if (!stopped) {
        // A run that was not stopped is accepted only for row 5: the rename wrote fewer than 5
        // files.
        QVERIFY2(write > 4, "the rename wrote fewer files than the drill expects");
        return;
    }
    // The restart must finish or undo the rename without showing anything.
    QCOMPARE(restart(lib), QStringList());
    const std::array<int, 3> before = presence(lib, u"Amazing Grace"_s);
    const std::array<int, 3> after = presence(lib, u"Renamed Grace"_s);
    const std::array<int, 3> once {1, 1, 1}, none {0, 0, 0};
    // The restart must leave exactly one of the two titles, present in all three places. On
    // failure the six counts are printed.
    QVERIFY2((before == once && after == none) || (before == none && after == once),
        qPrintable(u"old %1 %2 %3, new %4 %5 %6"_s.arg(before[0])
                       .arg(before[1])
                       .arg(before[2])
                       .arg(after[0])
                       .arg(after[1])
                       .arg(after[2])));
    // Whichever title survived must still carry number 12 in the first book and key G.
    const int record = lib.recordOf(after == once ? u"Renamed Grace"_s : u"Amazing Grace"_s);
    QCOMPARE(lib.book->record(record).BookNumber(1), qint16(12));
    QCOMPARE(lib.book->record(record).key(), u"G"_s);
    // Once recovery is done, the journal is gone, so a later start does not replay it.
    QVERIFY(!QFile::exists(lib.book->renameJournalFile()));
    QCOMPARE(lib.book->songCount(), 3);
    lib.verifyReloads();
}

void tst_SongManager::newSongStoppedAtAnyWrite_data()
{
    QTest::addColumn<int>("write");
    // Rows stop the save at each of its first seven writes.
    for (int write = 1; write <= 7; ++write)
        QTest::addRow("at write %d", write) << write;
}

// A new song's save stopped at any write: no false "not on the hard drive" at the next start, and the
// song, where it comes back, comes back once with its numbers and key.
void tst_SongManager::newSongStoppedAtAnyWrite()
{
    QFETCH(int, write);
    ManagerFixture lib;
    stopAtWrite(write);
    bool stopped = false;
    try {
        // "d" should be stored as key "D" and 41 as the first book number.
        lib.save(
            Mode::New, {}, entry(u"Kill Test Song"_s, u"1. One line\nand another"_s, {}, {u"41"_s, {}, {}}, u"d"_s));
    } catch (const Stopped&) {
        stopped = true;
    }
    if (!stopped) {
        FileFaults::setWriteRule({});
        // Accepted only for rows beyond the save's own number of writes.
        QVERIFY2(write > 4, "the save wrote fewer files than the drill expects");
        return;
    }
    QCOMPARE(restart(lib), QStringList());
    const std::array<int, 3> n = presence(lib, u"Kill Test Song"_s);
    // The new song is either entirely absent or present once in the index, the records and the
    // files; nothing in between.
    QVERIFY(n == (std::array<int, 3> {0, 0, 0}) || n == (std::array<int, 3> {1, 1, 1}));
    if (n[0] == 1) {
        const SongRecord& r = lib.book->record(lib.recordOf(u"Kill Test Song"_s));
        QCOMPARE(r.BookNumber(1), qint16(41));
        QCOMPARE(r.key(), u"D"_s);
    }
    // A stopped save must not disturb a song it never touched.
    QCOMPARE(presence(lib, u"Amazing Grace"_s), (std::array<int, 3> {1, 1, 1}));
    lib.verifyReloads();
}

void tst_SongManager::helpSamplesFollowTheRules()
{
    // `rules(0)` is the help for import files and `rules(1)` the help for typed songs.
    const QString rules = SongManagerHelp::rules(0);
    QVERIFY(rules.startsWith(u"Please follow the patterns shown when creating a new song to import into the program. "_s
                             u"\r\n\r\nThe first line must be the title of the song.\r\n\r\n"_s));
    QVERIFY(rules.endsWith(u"For example, it might be:\r\n0. Song Order: V1 V2 C V3 V4 C"_s));
    QVERIFY(SongManagerHelp::rules(1).startsWith(u"Please follow the patterns shown when typing in a new song"_s));
    // Each import sample, read as a stored song, gives the parts its title promises.
    const std::array<std::pair<int, int>, 3> parts {{{2, 1}, {0, 1}, {1, 2}}};
    const auto samples = SongManagerHelp::samples(0);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Each sample's text is split into lines and read as a stored song, with `false` passed as
        // the second argument.
        const SongTexts texts = readSongText(TextLines::splitText(samples[i].text), false);
        RecordingMessages none;
        // Messages are recorded, not shown, so a sample that broke a rule would not block the
        // test.
        const SongParts p = ProcessSong(texts.verseText, texts.chorusText, none);
        QCOMPARE(std::make_pair(p.SongVerseCount, p.SongChorusCount), parts[i]);
        // Each sample must begin with its own title on the first line, as the rules require.
        QVERIFY(samples[i].text.startsWith(samples[i].title + u"\r\n"_s));
    }
}

// Runs the tests without a GUI application object, since nothing here needs widgets.
QTEST_GUILESS_MAIN(tst_SongManager)
#include "tst_SongManager.moc"
