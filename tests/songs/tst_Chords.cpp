/*
 * Tests chord handling: moving single chords and whole chord sheets between keys, laying chords
 * above words, and checking typed sheets. They also check how chords are taken from ChordPro,
 * OpenLyrics and OpenSong files during import. Most slots are data-driven, with the _data slot
 * adding rows that the matching slot fetches and compares. The last test uses SongLibraryFixture
 * to import a file into a real library and checks the companion ".chords" file written beside the
 * song file.
 */
#include "SongFixture.h"
#include "songs/Chords.h"
#include "songs/ForeignSongFormats.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_Chords : public QObject {
    Q_OBJECT
private slots:
    void transposeChord_data();
    void transposeChord();
    void keys_data();
    void keys();
    void sheetAcrossKeysBothWays_data();
    void sheetAcrossKeysBothWays();
    void chordsAboveTheWords();
    void typedSheetChecked_data();
    void typedSheetChecked();
    void importKeepsChords_data();
    void importKeepsChords();
    void companionBesideAnUnchangedSongFile();
};

void tst_Chords::transposeChord_data()
{
    QTest::addColumn<QString>("chord");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<bool>("flats");
    QTest::addColumn<QString>("moved");
    // Columns: the chord, the semitones to move it, whether the result is spelled with flats, and
    // the expected chord.
    QTest::newRow("major up") << u"G"_s << 2 << false << u"A"_s;
    QTest::newRow("slash chord down, flats") << u"D/F#"_s << -2 << true << u"C/E"_s;
    QTest::newRow("minor seventh from a flat") << u"Bbm7"_s << 1 << false << u"Bm7"_s;
    QTest::newRow("minor seventh to a flat") << u"F#m7"_s << 1 << true << u"Gm7"_s;
    QTest::newRow("sus") << u"Asus4"_s << 3 << true << u"Csus4"_s;
    QTest::newRow("half-diminished down") << u"C#m7b5"_s << -1 << false << u"Cm7b5"_s;
    // 13 semitones is an octave plus one, so E7 moves one step to F7.
    QTest::newRow("dominant seventh over the octave") << u"E7"_s << 13 << false << u"F7"_s;
    // Eb up 6 lands on A, which has no accidental, so the sharp spelling shows no sign.
    QTest::newRow("sharps") << u"Eb"_s << 6 << false << u"A"_s;
    QTest::newRow("flats") << u"E"_s << 6 << true << u"Bb"_s;
    // Both the root and the bass move: G down 7 is C and B down 7 is E.
    QTest::newRow("slash bass both ways") << u"G/B"_s << -7 << false << u"C/E"_s;
    // Text that is not a chord, such as "N.C.", a repeat mark or a section label, is returned
    // unchanged.
    QTest::newRow("no chord stays") << u"N.C."_s << 3 << false << u"N.C."_s;
    QTest::newRow("a word stays") << u"x2"_s << 3 << false << u"x2"_s;
    QTest::newRow("a label in brackets stays") << u"Bridge"_s << 3 << false << u"Bridge"_s;
    QTest::newRow("major seventh, added ninth") << u"Cmaj7add9"_s << 2 << false << u"Dmaj7add9"_s;
}

void tst_Chords::transposeChord()
{
    QFETCH(QString, chord);
    QFETCH(int, semitones);
    QFETCH(bool, flats);
    QFETCH(QString, moved);
    QCOMPARE(Chords::transpose(chord, semitones, flats), moved);
}

void tst_Chords::keys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<bool>("toFlats");
    QTest::newRow("G to A") << u"G"_s << u"A"_s << 2 << false;
    // interval counts upward only: A up 10 semitones is G, not down 2.
    QTest::newRow("A to G") << u"A"_s << u"G"_s << 10 << false;
    QTest::newRow("G to F") << u"G"_s << u"F"_s << 10 << true;
    QTest::newRow("D to Eb") << u"D"_s << u"Eb"_s << 1 << true;
    // Lower-case names are minor keys; e up 10 is d, and d minor is spelled with flats.
    QTest::newRow("e minor to d minor") << u"e"_s << u"d"_s << 10 << true;
    QTest::newRow("Em to F#m") << u"Em"_s << u"F#m"_s << 2 << false;
    // An empty source key yields an interval of 0, so nothing is moved.
    QTest::newRow("unknown key: nothing moves") << u""_s << u"A"_s << 0 << false;
}

void tst_Chords::keys()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, semitones);
    QFETCH(bool, toFlats);
    QCOMPARE(Chords::interval(from, to), semitones);
    QCOMPARE(Chords::keyUsesFlats(to), toFlats);
}

void tst_Chords::sheetAcrossKeysBothWays_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("line");
    QTest::newRow("G, written in sharps") << u"G"_s << u"[G]Amazing [D/F#]grace how [Em7]sweet the [C]sound"_s;
    QTest::newRow("Bb, written in flats") << u"Bb"_s << u"[Bb]Amazing [F/A]grace how [Gm7]sweet the [Eb]sound"_s;
    QTest::newRow("E") << u"E"_s << u"[E]Amazing [B/D#]grace how [C#m7]sweet the [A]sound"_s;
    QTest::newRow("Db") << u"Db"_s << u"[Db]Amazing [Ab/C]grace how [Bbm7]sweet the [Gb]sound"_s;
}

// Each key's sheet is the one in G moved there, and moving it back gives G's sheet again.
void tst_Chords::sheetAcrossKeysBothWays()
{
    QFETCH(QString, key);
    QFETCH(QString, line);
    // The reference sheet in G has one part labelled V1 holding one inline line; each row's line
    // is this line moved to the row's key.
    Chords::Sheet inG {u"Amazing Grace"_s, u"G"_s, 0,
        {{u"V1"_s, {Chords::fromInline(u"[G]Amazing [D/F#]grace how [Em7]sweet the [C]sound"_s)}}}};
    const Chords::Sheet moved = Chords::transposeSheet(inG, key);
    QCOMPARE(Chords::toInline(moved.parts[0].lines[0]), line);
    QCOMPARE(moved.key, key);
    // Moving back to G must give a sheet equal to the original, so no spelling or chord detail is
    // lost on the round trip.
    QCOMPARE(Chords::transposeSheet(moved, u"G"_s), inG);
    // The sheet's text reads back as written.
    QCOMPARE(Chords::parseSheet(Chords::format(moved)), moved);
}

void tst_Chords::chordsAboveTheWords()
{
    // above returns the chord line and the word line, with each chord placed over the column where
    // its word starts.
    const auto [chords, words] = Chords::above(Chords::fromInline(u"[G]Amazing [D/F#]grace, [C]how [G]sweet"_s));
    // "Amazing " is 8 characters, so D/F# starts at column 8; "grace, " adds 7 for C at 15 and
    // "how " adds 4 for G at 19.
    QCOMPARE(chords, u"G       D/F#   C   G"_s);
    QCOMPARE(words, u"Amazing grace, how sweet"_s);
    // Two chords on one syllable: the words make room.
    const auto [close, stretched] = Chords::above(Chords::fromInline(u"A[Dsus4]m[D]en"_s));
    // Dsus4 sits over column 1 and needs 5 characters plus a space, so D moves to column 7 and
    // "en" is pushed there with spaces after "Am".
    QCOMPARE(close, u" Dsus4 D"_s);
    QCOMPARE(stretched, u"Am     en"_s);
}

void tst_Chords::importKeepsChords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("sheet");
    // In the expected sheet, unlabelled parts get V1 and C1 labels, a blank line sits between
    // blocks, and the title, key and capo directives come first.
    QTest::newRow("ChordPro") << QByteArray("{title: Grace}\n{key: G}\n{capo: 2}\n{start_of_verse}\n[G]Amazing "
                                            "[D/F#]grace\nhow [Em]sweet\n{end_of_verse}\n{start_of_chorus}\n[C]"
                                            "Praise [G7]Him\n{end_of_chorus}\n")
                              << u"{title: Grace}\n{key: G}\n{capo: 2}\n\n{start_of_verse: V1}\n[G]Amazing "
                                 u"[D/F#]grace\nhow [Em]sweet\n{end_of_verse}\n\n{start_of_chorus: C1}\n[C]Praise "
                                 u"[G7]Him\n{end_of_chorus}\n"_s;
    // The OpenLyrics chords are empty elements placed before the syllable they belong to; <br/>
    // splits the lines.
    QTest::newRow("OpenLyrics") << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n<song "
                                              "xmlns='http://openlyrics.info/namespace/2009/song' version='0.8'>"
                                              "<properties><titles><title>Grace</title></titles><key>D</key>"
                                              "</properties><lyrics><verse name='v1'><lines><chord name='D'/>Amazing "
                                              "<chord name='D/F#'/>grace<br/>how <chord name='Bm7'/>sweet"
                                              "</lines></verse></lyrics></song>")
                                << u"{title: Grace}\n{key: D}\n\n{start_of_verse: V1}\n[D]Amazing [D/F#]grace\nhow "
                                   u"[Bm7]sweet\n{end_of_verse}\n"_s;
    // OpenSong puts chords on a line starting with "." above the words line, whose leading space
    // marks it as words; the columns decide which word each chord lands on.
    QTest::newRow("OpenSong") << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n<song><title>Grace</title>"
                                            "<key>A</key><lyrics>[V1]\n.A       E/G#\n Amazing grace\n how sweet\n"
                                            "[C]\n.D\n Praise Him</lyrics></song>")
                              << u"{title: Grace}\n{key: A}\n\n{start_of_verse: V1}\n[A]Amazing [E/G#]grace\nhow "
                                 u"sweet\n{end_of_verse}\n\n{start_of_chorus: C1}\n[D]Praise Him\n{end_of_chorus}\n"_s;
    // A song with no chords gives an empty sheet string, so no companion sheet is written.
    QTest::newRow("no chords, no sheet") << QByteArray(
        "{title: Grace}\n{start_of_verse}\nAmazing grace\nhow sweet\n{end_of_verse}\n")
                                         << u""_s;
}

void tst_Chords::importKeepsChords()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, sheet);
    const auto format = ForeignSongs::detect(file);
    // No book names are passed, because only the chords and body are checked here.
    const ForeignSongs::Converted song = ForeignSongs::convert(ForeignSongs::read(file, format), {});
    QCOMPARE(song.chords, sheet);
    // The song's words are as they were without chords.
    QVERIFY(song.body.join(u'\n').contains(u"Amazing grace"_s));
}

void tst_Chords::typedSheetChecked_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("problem"); // the start of the message; "" for a sheet that is fine
    // A complete verse of three lines, reused by several rows so that their line numbers follow
    // from it.
    const QString verse = u"{start_of_verse: V1}\n[G]Amazing grace\n{end_of_verse}\n"_s;
    QTest::newRow("fine, with a chorus and a key")
        << u"{key: Bb}\n{capo: 1}\n"_s + verse + u"{soc: C1}\n[Eb]Praise\n{eoc}\n"_s << QString();
    QTest::newRow("empty") << QString() << u"The sheet holds no part."_s;
    QTest::newRow("words outside a part")
        << verse + u"[C]stray line\n"_s << u"Line 4: \"[C]stray line\" is outside any part."_s;
    QTest::newRow("part without a label")
        << u"{start_of_verse}\nx\n{end_of_verse}\n"_s << u"Line 1: the part needs a label such as V1"_s;
    QTest::newRow("label of no part") << u"{start_of_verse: Bridge}\nx\n{end_of_verse}\n"_s
                                      << u"Line 1: the part needs a label such as V1"_s;
    QTest::newRow("label twice") << verse + verse << u"Line 4: the part V1 is there twice."_s;
    QTest::newRow("no key") << u"{key: H}\n"_s + verse << u"Line 1: \"H\" is not a key."_s;
}

void tst_Chords::typedSheetChecked()
{
    QFETCH(QString, sheet);
    QFETCH(QString, problem);
    const std::optional<QString> found = Chords::checkSheet(sheet);
    // An empty problem means checkSheet must return no message; otherwise the message only has to
    // start with the expected text.
    if (problem.isEmpty())
        QVERIFY2(!found, qPrintable(found.value_or(QString())));
    else
        QVERIFY2(found && found->startsWith(problem), qPrintable(found.value_or(u"(fine)"_s)));
}

// The import writes the chords beside the song file, which holds the words alone as before; a later import of
// the same song without chords takes the stale chords away.
void tst_Chords::companionBesideAnUnchangedSongFile()
{
    // The import needs a loaded library, so the three indexed songs are written and loaded first.
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QTemporaryDir inbox;
    const QString file = inbox.filePath(u"grace.cho"_s);
    writeFile(file,
        "{title: Chorded Grace}\n{key: G}\n{start_of_verse}\n[G]Amazing [D/F#]grace\nhow sweet\n{end_of_verse}\n");
    NoProgress none;
    // ImportFiles takes explicit paths, here a file outside the library's inbox.
    QCOMPARE(lib.book->ImportFiles({file}, none).added, 1);
    // The song file is named from the lower-cased title with underscores; it holds CR LF lines,
    // the verse numbered "1. ", and no chord brackets.
    QCOMPARE(readFile(lib.common() + u"chorded_grace.txt"_s),
        QByteArray("Chorded Grace\r\n1. Amazing grace\r\nhow sweet\r\n"));
    // The chords go to a file of the same base name with the ".chords" extension, read back here
    // as a sheet.
    const Chords::Sheet sheet
        = Chords::parseSheet(QString::fromUtf8(readFile(lib.common() + u"chorded_grace.chords"_s)));
    QCOMPARE(sheet.key, u"G"_s);
    QCOMPARE(Chords::toInline(sheet.part(u"V1"_s)->lines.at(0)), u"[G]Amazing [D/F#]grace"_s);

    writeFile(file, "{title: Chorded Grace}\n{start_of_verse}\nAmazing grace\nhow sweet\n{end_of_verse}\n");
    // The second import matches the same title, so it counts as a replacement, and with no chords
    // the old companion file must be gone.
    QCOMPARE(lib.book->ImportFiles({file}, none).replaced, 1);
    QVERIFY(!QFile::exists(lib.common() + u"chorded_grace.chords"_s));
}

QTEST_GUILESS_MAIN(tst_Chords)
#include "tst_Chords.moc"
