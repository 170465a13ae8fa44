/*
 * Tests the search file built from a song library, the order in which hits come back, and when
 * that file is rebuilt or read again. `searchLibrary` sets up five songs whose index entries give
 * each song up to three book numbers, and each test loads the library before calling
 * `BuildSongSearch`. `SearchLyrics` takes the text and three flags for which books are in use, and
 * returns title and record-number pairs. The last test checks that a search built after an import
 * writes the same file as a fresh program that reads every song file.
 */
#include "SongFixture.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

using Hits = std::vector<SongHit>;
// This registration lets `QTest` carry a whole list of expected hits in one data column.
Q_DECLARE_METATYPE(Hits)

namespace {
// Record numbers follow the file names' order.
void searchLibrary(SongLibraryFixture& lib)
{
    lib.song(u"a_grace_alone.txt"_s, {u"Grace Alone"_s, u"1. Holy is the Lord"_s, u""_s, u"Chorus: grace alone"_s});
    lib.song(u"b_holy_ground.txt"_s, {u"Holy Ground"_s, u"1. We are standing"_s, u"on holy ground"_s});
    lib.song(u"c_amazing_grace.txt"_s, {u"Amazing Grace"_s, u"1. Amazing grace how sweet the sound"_s});
    lib.song(
        u"d_be_thou_my_vision.txt"_s, {u"Be Thou My Vision"_s, u"1. Be thou my vision"_s, u"O Lord of my heart"_s});
    lib.song(u"e_infant_lowly.txt"_s, {u"Infant Lowly"_s, u"1. For his bed a cattle stall"_s});
    // The bracketed entries hold three book numbers and a key. Book number 12 appears in book 1
    // for songs 1 and 4, in book 2 for songs 2 and 4, and in book 3 for song 3, which the "12"
    // search rows rely on.
    lib.index({u"Grace Alone\t[12,0,0,-]"_s, u"Holy Ground\t[5,12,0,-]"_s, u"Amazing Grace\t[3,0,12,G]"_s,
        u"Be Thou My Vision\t[12,12,0,D]"_s, u"Infant Lowly\t[0,0,0,-]"_s});
    lib.books();
}
} // namespace

class tst_SongSearch : public QObject {
    Q_OBJECT
private slots:
    void searchFileIsExact();
    void search_data();
    void search();
    void staleSearchFileIsRebuilt();
    void changedSearchFileIsReread();
    void searchFileAfterImport_data();
    void searchFileAfterImport();
};

void tst_SongSearch::searchFileIsExact()
{
    SongLibraryFixture lib;
    lib.song(u"holy_night.txt"_s,
        {u"O Holy Night!  "_s, u"0. Sing softly"_s, u"Only piano"_s, u""_s, u"1. O holy night, the stars"_s, u""_s,
            u"12. Twelve: here"_s, u""_s, u"Chorus: Fall on your knees!"_s, u"Coro: Cae"_s,
            u"\u201CJes\u00FAs\u201D"_s});
    lib.index({u"O Holy Night!\t[1,0,0,-]"_s});
    lib.books();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    NoProgress none;
    lib.book->BuildSongSearch(none);
    // Each entry ends its lines with CRLF: first the title without its trailing spaces, then the
    // title with punctuation turned into spaces, then the book numbers in use, then one lowercase
    // line of text. In that text line the section numbered 0, the verse numbers and the "Chorus:"
    // label are gone, and accents and punctuation are folded to plain letters and spaces.
    QCOMPARE(readFile(lib.book->lyricsFile()),
        QByteArray("O Holy Night!\r\nO Holy Night \r\n 1 \r\n o holy night   o holy night the stars twelve here "
                   "fall on your knees coro cae jesus\r\n"));
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongSearch::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("book3");
    QTest::addColumn<Hits>("hits");
    const SongHit grace {u"Grace Alone"_s, 1}, ground {u"Holy Ground"_s, 2}, amazing {u"Amazing Grace"_s, 3},
        vision {u"Be Thou My Vision"_s, 4}, infant {u"Infant Lowly"_s, 5};
    // "Holy Ground" matches in its title and comes first, while "Grace Alone" matches only in the
    // line "Holy is the Lord".
    QTest::newRow("title matches before lyric matches") << u"holy"_s << true << Hits {ground, grace};
    QTest::newRow("titles in record order") << u"grace"_s << true << Hits {grace, amazing};
    // "Holy Ground" holds "ound" in both its title and its text but appears once, and "Amazing
    // Grace" matches through "sound".
    QTest::newRow("part of a word, each song once") << u"ound"_s << true << Hits {ground, amazing};
    QTest::newRow("capital letters and spaces around") << u"  GRACE "_s << true << Hits {grace, amazing};
    QTest::newRow("words must stand together") << u"my heart"_s << true << Hits {vision};
    // Below the songs holding the words as typed: those holding every word, in any order, on any line.
    QTest::newRow("words in another order") << u"heart my"_s << true << Hits {vision};
    QTest::newRow("words on different lines") << u"vision heart"_s << true << Hits {vision};
    QTest::newRow("a word in the title, one in the text") << u"grace holy"_s << true << Hits {grace};
    QTest::newRow("words apart in two songs") << u"the grace"_s << true << Hits {grace, amazing};
    QTest::newRow("one word missing") << u"heart zebra"_s << true << Hits {};
    // "inf" must be searched as a word, not read as a number, so it finds only the title "Infant
    // Lowly".
    QTest::newRow("a word the number reader would take for infinity") << u"inf"_s << true << Hits {infant};
    // The search file holds no punctuation, so text that keeps a comma can never match.
    QTest::newRow("pasted punctuation never matches") << u"lord,"_s << true << Hits {};
    // Each use of the number counts as a hit: songs 1 to 3 each have 12 in one book in use, and
    // song 4 has it in books 1 and 2, so it appears twice.
    QTest::newRow("number in every book in use, twice for two books")
        << u"12"_s << true << Hits {grace, ground, amazing, vision, vision};
    // With book 3 switched off, "Amazing Grace", which has 12 only in book 3, drops out.
    QTest::newRow("number skips a book not in use") << u"12"_s << false << Hits {grace, ground, vision, vision};
    QTest::newRow("number nobody has") << u"999"_s << true << Hits {};
}

void tst_SongSearch::search()
{
    QFETCH(QString, text);
    QFETCH(bool, book3);
    QFETCH(Hits, hits);
    SongLibraryFixture lib;
    searchLibrary(lib);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    NoProgress none;
    lib.book->BuildSongSearch(none);
    const Hits found = lib.book->SearchLyrics(text, {true, true, book3});
    QCOMPARE(found.size(), hits.size());
    // Hits are compared in order, so these checks cover the ranking as well as the set of songs
    // found.
    for (size_t i = 0; i < hits.size(); ++i) {
        QCOMPARE(found[i].title, hits[i].title);
        QCOMPARE(found[i].number, hits[i].number);
    }
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongSearch::staleSearchFileIsRebuilt()
{
    SongLibraryFixture lib;
    searchLibrary(lib);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    NoProgress none;
    lib.book->BuildSongSearch(none);
    const QByteArray whole = readFile(lib.book->lyricsFile());
    // The file is cut just before the second song's entry, so song 4 can only be found once the
    // file is rebuilt.
    writeFile(lib.book->lyricsFile(), whole.left(whole.indexOf("Holy Ground")));
    const Hits found = lib.book->SearchLyrics(u"vision"_s, {true, true, true});
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].number, 4);
    // The search has to rebuild the file, and the rebuilt file must equal the one first written.
    QCOMPARE(readFile(lib.book->lyricsFile()), whole);
    QFile::remove(lib.book->lyricsFile());
    // A search file that is missing is built again on the next search.
    QCOMPARE(lib.book->SearchLyrics(u"vision"_s, {true, true, true}).size(), size_t(1));
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongSearch::changedSearchFileIsReread()
{
    SongLibraryFixture lib;
    searchLibrary(lib);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    NoProgress none;
    lib.book->BuildSongSearch(none);
    QCOMPARE(lib.book->SearchLyrics(u"zebra"_s, {true, true, true}).size(), size_t(0));
    QByteArray changed = readFile(lib.book->lyricsFile());
    // The changed text gives song 2 a word no song holds.
    changed.replace("standing", "zebra");
    writeFile(lib.book->lyricsFile(), changed);
    QFile file(lib.book->lyricsFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The modification time is moved past the build, and the search is expected to notice it and
    // read the file again.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    const Hits found = lib.book->SearchLyrics(u"zebra"_s, {true, true, true});
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].number, 2);
}

void tst_SongSearch::searchFileAfterImport_data()
{
    QTest::addColumn<QString>("afterImport");
    QTest::newRow("the imported songs as written") << QString();
    QTest::newRow("an imported song rewritten before the build") << u"rewrite"_s;
    QTest::newRow("an imported song deleted before the build") << u"delete"_s;
}

// The search build takes the imported songs' texts from memory: it must write what reading every file
// would have written, also when a file changed after the import.
void tst_SongSearch::searchFileAfterImport()
{
    QFETCH(QString, afterImport);
    SongLibraryFixture lib;
    searchLibrary(lib);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    NoProgress none;
    lib.book->BuildSongSearch(none);
    const QString inbox = lib.folders.newSongsFolder();
    // This file carries an index line, giving the song book number 7.
    writeFile(inbox + u"1.txt"_s, "River Song\r\n[7,0,0,-]\r\n1. Down by the river\r\n");
    // Two files of one title: the song keeps the later text.
    writeFile(inbox + u"2.txt"_s, "Mountain Song\r\n1. Over the mountain\r\nand far away\r\n");
    // The titles differ only in capital letters, so both files count as one song, which leaves two
    // new songs.
    writeFile(inbox + u"3.txt"_s, "MOUNTAIN song\r\n1. A new verse, standing tall\r\nand far away\r\n");
    QVERIFY(lib.book->ImportSong());
    QCOMPARE(lib.book->newSongCount(), 2);
    // The same library in a program that imported nothing: it reads every song file.
    modSongBook reader(lib.folders, *lib.settings, lib.messages);
    // The second program reads the library before any rewrite or delete below, so it only sees
    // those changes when its own build reads the song files.
    QCOMPARE(reader.ReadSongLibrary(none), modSongBook::LoadResult::Loaded);
    if (afterImport == u"rewrite"_s)
        writeFile(lib.common() + u"river_song.txt"_s, "River Song\r\n1. Zebra crossing\r\n");
    else if (afterImport == u"delete"_s)
        QFile::remove(lib.common() + u"mountain_song.txt"_s);
    lib.book->BuildSongSearch(none);
    const QByteArray built = readFile(lib.book->lyricsFile());
    reader.BuildSongSearch(none);
    // Both programs must write byte-for-byte the same search file.
    QCOMPARE(built, readFile(reader.lyricsFile()));
    // The text of the first "Mountain Song" file was replaced by the later one and must never
    // reach the search file.
    QVERIFY(!built.contains("over the mountain"));
    QCOMPARE(built.contains("standing tall"), afterImport != u"delete"_s);
    QCOMPARE(built.contains("zebra"), afterImport == u"rewrite"_s);
    QCOMPARE(built.contains("down by the river"), afterImport != u"rewrite"_s);
    QVERIFY(lib.messages.shown.empty());
}

QTEST_GUILESS_MAIN(tst_SongSearch)
#include "tst_SongSearch.moc"
