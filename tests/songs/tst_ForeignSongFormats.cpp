/*
 * Tests the import of songs written in foreign formats (OpenLyrics, OpenSong, ChordPro, plain
 * text) into the program's own song files. Bytes are detected, read and converted through
 * ForeignSongs; readBack then passes the converted song through readSongText and ProcessSong as a
 * stored file would be. Library-level tests build a SongLibraryFixture, drop files into its inbox
 * and call ImportSong or ImportFiles, then inspect the stored files, the ImportReport and the
 * New/Failed folder. Several rows feed inputs built to be very large or repetitive and expect
 * either a quick result or a refusal naming the console's limits of 14 verses and 6 choruses.
 */
#include "SongFixture.h"
#include "base/ErrorReport.h"
#include "songs/ForeignSongFormats.h"
#include "songs/SongText.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

using namespace Qt::StringLiterals;
using ForeignSongs::Format;

namespace {
// The sample folder comes from the IMPORT_SAMPLES build macro; the slash lets file names be
// appended directly.
const QString Samples = QStringLiteral(IMPORT_SAMPLES) + u'/';
// The book names passed to every conversion; song.numbers is indexed in this order, so numbers[2]
// is the entry in "Red Book".
const std::array<QString, 3> Books {u"Songbook with Number"_s, u"Test book"_s, u"Red Book"_s};

QByteArray sample(const QString& name)
{
    return readFile(Samples + name);
}

QStringList sampleFiles()
{
    QStringList files;
    // Searches subfolders too and keeps only .xml and .cho files; sorting gives a fixed order
    // across platforms.
    QDirIterator it(Samples, {u"*.xml"_s, u"*.cho"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

ForeignSongs::Converted convertBytes(const QByteArray& bytes, const QString& name)
{
    // The file name is passed to detection as well, because some formats are recognised by name as
    // well as content.
    return ForeignSongs::convert(ForeignSongs::read(bytes, ForeignSongs::detect(bytes, name)), Books);
}

// The converted song read back the way the console reads a stored song file.
struct ReadBack {
    SongTexts texts;
    SongParts parts;
};
ReadBack readBack(const ForeignSongs::Converted& song)
{
    SilentMessages quiet;
    ReadBack back;
    // The title comes first and an empty line is appended after the body, rebuilding the line list
    // of a stored song file.
    back.texts = readSongText(QStringList {song.title} + song.body + QStringList {QString()}, false);
    back.parts = ProcessSong(back.texts.verseText, back.texts.chorusText, quiet);
    return back;
}

QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray bytes;
    // Reserving the full size first avoids repeated growth when building megabyte inputs.
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

// The body "1. first|line|line|..." of one verse of equal lines.
QString oneVerse(const QString& first, const QString& line, int lines)
{
    QStringList body {u"1. "_s + first};
    for (int i = 1; i < lines; ++i)
        body.append(line);
    return body.join(u'|');
}

QByteArray openLyrics(const QByteArray& properties, const QByteArray& lyrics,
    const QByteArray& root = "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" version=\"0.9\">")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + root
        + "<properties><titles><title>Test Song</title></titles>" + properties + "</properties><lyrics>" + lyrics
        + "</lyrics></song>\n";
}
} // namespace

class tst_ForeignSongFormats : public QObject {
    Q_OBJECT
private slots:
    void everySampleImports();
    void sampleParts_data();
    void sampleParts();
    void handMade_data();
    void handMade();
    void keys_data();
    void keys();
    void storedEncoding_data();
    void storedEncoding();
    void koreanSurvivesRestartAndDisplay();
    void exportedSongComesBackByteIdentical_data();
    void exportedSongComesBackByteIdentical();
    void oneReportNamesEveryFailedFile();
    void ownFormBeyondTheConsoleIsRefused();
    void fileThatStoppedTheProgramIsSetAside();
    void longFailureListIsCutShort();
};

// Every real file imports through the inbox in one batch, and the library loads them again unchanged.
void tst_ForeignSongFormats::everySampleImports()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QStringList files = sampleFiles();
    // The sample set holds 37 files; adding or removing a sample means changing this count and the
    // sum below.
    QCOMPARE(files.size(), 37);
    for (const QString& file : files)
        QFile::copy(file, lib.folders.newSongsFolder() + QFileInfo(file).fileName());

    QVERIFY(lib.book->ImportSong());
    // Failures are printed before the check so that a failing run shows which file failed and why.
    for (const ImportReport::Failure& failure : lib.book->lastImport().failed)
        qWarning() << failure.file << failure.reason;
    QVERIFY(lib.book->lastImport().failed.empty());
    // Four showcases share the title "Amazing Grace" with the library's song: they replace its file.
    QCOMPARE(lib.book->lastImport().added + lib.book->lastImport().replaced, 37);
    QVERIFY(lib.messages.shown.empty());
    const int count = lib.book->songCount();

    // A new modSongBook on the same folders and settings stands for the next program start.
    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->songCount(), count);
    QVERIFY(lib.messages.shown.empty()); // no song missing, none moved back to the inbox
    QCOMPARE(QDir(lib.folders.newSongsFolder()).entryList(QDir::Files), QStringList());
    // Records are numbered from 1; each must have verse or chorus text when read back, and the
    // title names any that do not.
    for (int r = 1; r <= lib.book->songCount(); ++r) {
        const SongTexts texts = lib.book->readSong(r);
        QVERIFY2(!texts.verseText.isEmpty() || !texts.chorusText.isEmpty(), qPrintable(lib.book->record(r).title()));
    }
}

void tst_ForeignSongFormats::sampleParts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("verses");
    QTest::addColumn<int>("choruses");
    QTest::addColumn<QString>("firstChorusLine");
    QTest::addColumn<QString>("note"); // a line the notes hold
    QTest::addColumn<QString>("key");
    // numbers is the three song.numbers values joined by commas, one per name in Books.
    QTest::addColumn<QString>("numbers");

    QTest::newRow("hymn with chorus and verse order")
        << u"openlyrics/songs/It Is Well With My Soul.xml"_s << u"It Is Well With My Soul"_s << 4 << 1
        << u"It is well, (it is well,)"_s << u"Song Order: V1 C V2 C V3 C V4 C"_s << QString() << u"0,0,0"_s;
    QTest::newRow("0.8 showcase: languages merged, ending as a verse, song book")
        << u"openlyrics/examples/complex.xml"_s << u"Amazing Grace"_s << 3 << 1 << u"Line content."_s
        << u"Song Book: Songbook with Letters in Entry Name 153c"_s << u"C#"_s << u"48,0,0"_s;
    QTest::newRow("0.9 chords around words, instrument part skipped")
        << u"openlyrics/examples/laboratory.xml"_s << u"Laboratory Rat"_s << 2 << 0 << QString()
        << u"Song Order: V1 V2"_s << QString() << u"0,1,0"_s;
    QTest::newRow("key the rules do not know is noted")
        << u"openlyrics/examples/test0.8-convert.xml"_s << u"Testing 0.8 To 0.9 Converting"_s << 4 << 0 << QString()
        << u"Key: Esm"_s << QString() << u"0,0,0"_s;
    QTest::newRow("line breaks as formatting tags")
        << u"openlyrics/examples/format2.xml"_s << u"Jezu Kriste, Štědrý Kněže"_s << 6 << 0 << QString()
        << u"Author: M. Jan Hus"_s << QString() << u"0,0,0"_s;
    QTest::newRow("bridge becomes a second chorus")
        << u"openlyrics/songs/Hava Nagila.xml"_s << u"הבה נגילה"_s << 1 << 2 << u"הבה נרננה"_s
        << u"Also Known As: Hava Nagila; Hava naguila; Let Us Rejoice; Réjouissons-nous"_s << QString() << u"0,0,0"_s;
    QTest::newRow("ChordPro: chorus recalled, chords dropped")
        << u"chordpro/swinglow.cho"_s << u"Swing Low Sweet Chariot"_s << 1 << 1 << u"Swing low, sweet chariot,"_s
        << u"Song Order: C V1 C"_s << QString() << u"0,0,0"_s;
}

void tst_ForeignSongFormats::sampleParts()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(int, verses);
    QFETCH(int, choruses);
    QFETCH(QString, firstChorusLine);
    QFETCH(QString, note);
    QFETCH(QString, key);
    QFETCH(QString, numbers);

    const ForeignSongs::Converted song = convertBytes(sample(file), file);
    QCOMPARE(ConvertTitle(song.title), title);
    const ReadBack back = readBack(song);
    QCOMPARE(back.parts.SongVerseCount, verses);
    QCOMPARE(back.parts.SongChorusCount, choruses);
    // Chorus parts are numbered from 1, so SongChoruses[1] is the first chorus; only its first CR
    // LF line is compared.
    if (choruses > 0)
        QCOMPARE(back.parts.SongChoruses[1].split(u"\r\n"_s).first(), firstChorusLine);
    QVERIFY2(back.texts.notesText.split(u"\r\n"_s).contains(note), qPrintable(back.texts.notesText));
    QCOMPARE(song.key, key);
    // Builds the same comma-joined form as the numbers column.
    QCOMPARE(u"%1,%2,%3"_s.arg(song.numbers[0]).arg(song.numbers[1]).arg(song.numbers[2]), numbers);
}

void tst_ForeignSongFormats::handMade_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The format is stored as an int because the column type must be registered with the test
    // framework; the enum is cast back for comparison.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("body"); // the stored body, lines joined by "|"; empty: the import fails
    QTest::addColumn<QString>("reason"); // the failure's reason
    const QByteArray twoLines = "<verse name=\"v1\"><lines>First line<br/>second line</lines></verse>";

    QTest::newRow("OpenLyrics without namespace")
        << u"a.xml"_s << openLyrics({}, twoLines, "<song version=\"0.8\">") << int(Format::OpenLyrics)
        << u"1. First line|second line"_s << QString();
    QTest::newRow("OpenLyrics with a wrong namespace")
        << u"a.xml"_s << openLyrics({}, twoLines, "<song xmlns=\"http://example.com/songs\">")
        << int(Format::OpenLyrics) << u"1. First line|second line"_s << QString();
    // The row name calls the three leading bytes a BOM; every newline is then turned into CR LF
    // and the lines carry indentation, yet the same two-line body is expected.
    QTest::newRow("lines split by newlines, BOM, CR LF") << u"a.xml"_s
                                                         << "\xEF\xBB\xBF"
            + openLyrics({}, "<verse name=\"v1\">\r\n<lines>\r\n   First line\r\n   second line\r\n</lines></verse>")
                  .replace("\n", "\r\n") << int(Format::OpenLyrics)
                                                         << u"1. First line|second line"_s << QString();
    QTest::newRow("Windows-1252 saved under a UTF-8 declaration")
        << u"a.xml"_s
        << openLyrics({}, "<verse name=\"v1\"><lines>Jes\xFAs, Se\xF1or<br/>\x93gloria\x94</lines></verse>")
        << int(Format::OpenLyrics) << u"1. Jesús, Señor|“gloria”"_s << QString();
    // v1a and v1b become verses 1 and 2, c2 and b become choruses 1 and 2, and "v1" in the order
    // expands to both of its halves, so the order reads V1 V2 C1 C2 V1 V2.
    QTest::newRow("verse names v1a, c2 and b, with their order")
        << u"a.xml"_s
        << openLyrics("<verseOrder>v1 c2 b v1</verseOrder>",
               "<verse name=\"v1a\"><lines>one a</lines></verse><verse name=\"v1b\"><lines>one b</lines></verse>"
               "<verse name=\"c2\"><lines>refrain</lines></verse><verse name=\"b\"><lines>bridge</lines></verse>")
        << int(Format::OpenLyrics)
        << u"0. Song Order: V1 V2 C1 C2 V1 V2||1. one a||2. one b||Chorus #1: refrain||Chorus #2: bridge"_s
        << QString();
    QTest::newRow("an empty <lines/> is no verse")
        << u"a.xml"_s << openLyrics({}, "<verse name=\"v1\"><lines/></verse>" + twoLines) << int(Format::OpenLyrics)
        << u"1. First line|second line"_s << QString();
    // The comment and chord inside the words vanish, joining "Gr" and "ace"; only the book name in
    // Books is kept as a song-book note, with its entry "12a" as written.
    QTest::newRow("comments and chords dropped, authors and song books kept")
        << u"a.xml"_s
        << openLyrics("<authors><author type=\"words\">Ann</author></authors><copyright>2001 Them</copyright>"
                      "<ccliNo>123</ccliNo><songbooks><songbook name=\"RED-book!\" entry=\"12\"/>"
                      "<songbook name=\"Songbook with Number\" entry=\"12a\"/></songbooks>",
               "<verse name=\"v1\"><lines><comment>softly</comment>Gr<chord name=\"D\"/>ace<br/>here</lines></verse>")
        << int(Format::OpenLyrics)
        << u"0. Words: Ann|Copyright: 2001 Them|CCLI: 123|Song Book: Songbook with Number 12a||1. Grace|here"_s
        << QString();
    QTest::newRow("a title only") << u"a.xml"_s << openLyrics({}, {}) << int(Format::OpenLyrics) << QString()
                                  << u"it has a title but no verses or chorus"_s;
    QTest::newRow("damaged XML") << u"a.xml"_s << openLyrics({}, "<verse name=\"v1\"><lines>x</verse>")
                                 << int(Format::OpenLyrics) << QString() << u"the XML is damaged at line 2"_s;
    // Detection calls this OpenSong, so the refusal comes from the reader, which names the first
    // element.
    QTest::newRow("XML that is no song") << u"page.xml"_s << QByteArray("<html><body>Hello</body></html>")
                                         << int(Format::OpenSong) << QString()
                                         << u"it is XML but not a song (its first element is <html>)"_s;
    QTest::newRow("OpenSong") << u"Open Song"_s
                              << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song><title>Open Song</title>"
                                            "<author>A. Writer</author><hymn_number>Red Book 12</hymn_number>"
                                            "<key>Bb</key><presentation>V1 C V2 C</presentation><lyrics>[V1]\n"
                                            ".G     C\n First line\n second line\n[C]\n;softly\n Chorus line\n"
                                            "[V2]\n Third line|fourth line</lyrics></song>")
                              << int(Format::OpenSong)
                              << u"0. Song Order: V1 C V2 C|Author: A. Writer||1. First line|second line||"
                                 "2. Third line|fourth line||Chorus: Chorus line"_s
                              << QString();
    // With no book name before the number, it cannot be matched against Books and is kept only as
    // a note.
    QTest::newRow("OpenSong hymn number without a book is noted")
        << u"Other"_s
        << QByteArray("<song><title>Other</title><hymn_number>123</hymn_number><lyrics>[V]\n1words\n1more\n"
                      "2second</lyrics></song>")
        << int(Format::OpenSong) << u"0. Hymn Number: 123||1. words|more||2. second"_s << QString();
    // In the expected body, the "#" line is dropped, {chorus} recalls the chorus into the song
    // order, the line after {eoc} becomes verse 2, and the empty line within the chorus is not
    // kept.
    QTest::newRow("ChordPro directives")
        << u"song.cho"_s
        << QByteArray("{t: Pro Song}\n{st: Trad.}\n{key: Am}\n# a comment\n{comment: gently}\n{sov}\n[Am]First "
                      "[G]line\nsecond\n{eov}\n\n{soc}\n[C]Sing [G] it\n\nloud\n{eoc}\nThird line\n{chorus}\n")
        << int(Format::ChordPro)
        << u"0. Song Order: V1 C V2 C|Subtitle: Trad.||1. First line|second||2. Third line||Chorus: Sing it|loud"_s
        << QString();
    QTest::newRow("ChordPro recognised without its extension")
        << u"song.txt"_s << QByteArray("{title: Pro Song}\r\n[G]Only [C]words\r\n") << int(Format::ChordPro)
        << u"1. Only words"_s << QString();
    QTest::newRow("ChordPro with chords only")
        << u"chords.cho"_s << QByteArray("{title: Chords}\n[G] [C] [D]\n[Em]\n") << int(Format::ChordPro) << QString()
        << u"it has a title but no verses or chorus"_s;
    // The plain-text reader takes labelled parts, the repeated "Chorus" label only adds to the
    // order, and the footer lines after the last part go into the notes.
    QTest::newRow("plain text with labels and a licence footer")
        << u"sheet.txt"_s
        << QByteArray("Great Song\r\n\r\nVerse 1:\r\nLine one\r\nLine two\r\n\r\nChorus:\r\nSing it\r\nLoud\r\n\r\n"
                      "Verse 2\r\nLine three\r\nLine four\r\n\r\nChorus\r\n\r\nCCLI Song # 12345\r\nJane Writer\r\n"
                      "\xA9 2001 Some Music\r\nCCLI License # 998877\r\n")
        << int(Format::PlainText)
        << u"0. Song Order: V1 C V2 C|CCLI Song # 12345|Jane Writer|© 2001 Some Music|CCLI License # 998877||"
           "1. Line one|Line two||2. Line three|Line four||Chorus: Sing it|Loud"_s
        << QString();
    // Without labels, blank lines separate verses, while "Refrain" and "Bridge:" start choruses 1
    // and 2.
    QTest::newRow("plain text unlabelled, bridge and refrain")
        << u"sheet.txt"_s
        << QByteArray("Easy Song\n\nfirst\nverse\n\nRefrain\nla la\n\nsecond\nverse\n\nBridge: oh\nyes\n")
        << int(Format::PlainText) << u"1. first|verse||2. second|verse||Chorus #1: la la||Chorus #2: oh|yes"_s
        << QString();
    QTest::newRow("the program's own export form")
        << u"song.txt"_s << QByteArray("Song\r\n\r\n1. \r\nA\r\nB\r\n\r\n2.\r\nC\r\n\r\nChorus:\r\nD\r\n")
        << int(Format::PlainText) << u"1. A|B||2. C||Chorus: D"_s << QString();
    // Files built to stall the readers: each is read in time linear in its size, so these rows end at once.
    const QByteArray spaces(300, ' ');
    // 3,426 lines of "{a", 300 spaces, "}x" (1 MB): almost a directive, tried on every line by detection.
    QTest::newRow("a megabyte of near-directives with runs of spaces")
        << u"song.txt"_s << repeated("{a" + spaces + "}x\r\n", 3426) << int(Format::PlainText)
        << oneVerse(u"{a }x"_s, u"{a }x"_s, 3425) << QString();
    QTest::newRow("near-directives after a title directive")
        << u"song.txt"_s << "{title: Spaces}\n" + repeated("{a" + spaces + "}x\n", 3000) << int(Format::ChordPro)
        << oneVerse(u"{a }x"_s, u"{a }x"_s, 3000) << QString();
    QTest::newRow("a line of 200,000 unclosed chord brackets")
        << u"brackets.cho"_s << "{title: Brackets}\n" + QByteArray(200000, '[') + "x\n"
        << int(Format::ChordPro) << u"1. "_s + QString(200000, u'[') + u'x' << QString();
    QTest::newRow("labels followed by runs of spaces")
        << u"sheet.txt"_s << "Spaced\n\n" + repeated("Verse" + spaces + "x\nline\n\n", 3000) << int(Format::PlainText)
        << QString() << u"it has more than 14 verses, more than the console can show"_s;
    QTest::newRow("a hymn number of 100,000 separators") << u"Numbered"_s
                                                         << "<song><title>Numbered</title><hymn_number>Red Book"
            + QByteArray(100000, '#') + "12</hymn_number><lyrics>[V1]\n words</lyrics></song>"
                                                         << int(Format::OpenSong) << u"1. words"_s << QString();
    // 100,000 verses (789 KB as plain text) took 37 s through lists searched once per verse; the console
    // shows 14 verses and 6 choruses, so such a song is refused with the reason.
    QTest::newRow("100,000 verses of plain text")
        << u"long.txt"_s << "Long\n\n" + repeated("la la\nla\n\n", 100000) << int(Format::PlainText) << QString()
        << u"it has more than 14 verses, more than the console can show"_s;
    QTest::newRow("100,000 ChordPro verses")
        << u"long.cho"_s << "{title: Long}\n" + repeated("[G]la la\n\n", 100000) << int(Format::ChordPro) << QString()
        << u"it has more than 14 verses, more than the console can show"_s;
    // One "[V]" part plus 100,000 numbered parts gives the 100,001 verses the reason names.
    QTest::newRow("100,000 OpenSong parts")
        << u"Long"_s
        << "<song><title>Long</title><lyrics>" + repeated("[V]\n la\n", 1) +
            [] {
                QByteArray parts;
                for (int i = 0; i < 100000; ++i)
                    parts += "[V" + QByteArray::number(i) + "]\n la\n";
                return parts;
            }()
            + "</lyrics></song>"
        << int(Format::OpenSong) << QString() << u"it has 100001 verses, more than the 14 the console can show"_s;
    // Names c0 to c99999 are 100,000 choruses, more than the 6 the console shows.
    QTest::newRow("100,000 OpenLyrics choruses") << u"a.xml"_s << openLyrics({}, [] {
        QByteArray parts;
        for (int i = 0; i < 100000; ++i)
            parts += "<verse name=\"c" + QByteArray::number(i) + "\"><lines>la</lines></verse>";
        return parts;
    }()) << int(Format::OpenLyrics) << QString() << u"it has 100000 choruses, more than the 6 the console can show"_s;
    // Fifteen blank-separated lines are one verse past the limit of 14, while the next row shows
    // that 14 verses and 6 choruses are accepted.
    QTest::newRow("fifteen verses") << u"sheet.txt"_s << "Fifteen\n\n" + repeated("la\n\n", 15)
                                    << int(Format::PlainText) << QString()
                                    << u"it has more than 14 verses, more than the console can show"_s;
    QTest::newRow("seven choruses")
        << u"sheet.txt"_s
        << QByteArray("Seven\n\nverse\n\nChorus 1\na\n\nChorus 2\nb\n\nChorus 3\nc\n\nChorus 4\nd\n\n"
                      "Chorus 5\ne\n\nChorus 6\nf\n\nChorus 7\ng\n")
        << int(Format::PlainText) << QString() << u"it has more than 6 choruses, more than the console can show"_s;
    QTest::newRow("fourteen verses and six choruses fit")
        << u"sheet.txt"_s
        << "Full\n\n" + repeated("la\n\n", 14)
            + "Chorus 1\na\n\nChorus 2\nb\n\nChorus 3\nc\n\nChorus 4\nd\n\nChorus 5\ne\n\nChorus 6\nf\n"
        << int(Format::PlainText)
        << u"1. la||2. la||3. la||4. la||5. la||6. la||7. la||8. la||9. la||10. la||11. la||12. la||13. la||14. la||"
           "Chorus #1: a||Chorus #2: b||Chorus #3: c||Chorus #4: d||Chorus #5: e||Chorus #6: f"_s
        << QString();
    // A second line in brackets marks the program's own form, which ForeignSongs only detects;
    // handMade stops after the detection check for it.
    QTest::newRow("the program's own import form is left to its reader")
        << u"song.txt"_s << QByteArray("Song\r\n[1,0,0,G]\r\n1. A\r\nB\r\n") << int(Format::Versalum) << QString()
        << QString();
}

void tst_ForeignSongFormats::handMade()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QString, body);
    QFETCH(QString, reason);
    QCOMPARE(int(ForeignSongs::detect(bytes, name)), format);
    // Files in the program's own form are read elsewhere, so only the detected format is checked.
    if (format == int(Format::Versalum))
        return;
    // A non-empty reason means the conversion must throw VersalumError with a description starting
    // with that reason; returning normally fails the row.
    if (!reason.isEmpty()) {
        try {
            convertBytes(bytes, name);
            QFAIL("imported");
        } catch (const VersalumError& e) {
            QVERIFY2(e.description().startsWith(reason), qPrintable(e.description()));
        }
        return;
    }
    const ForeignSongs::Converted song = convertBytes(bytes, name);
    QCOMPARE(song.body.join(u'|'), body);
    // Only checks that readSongText and ProcessSong accept the stored form; the result is not
    // compared.
    readBack(song); // the stored form reads back without an error
    if (name == u"Open Song"_s) {
        QCOMPARE(song.key, u"Bb"_s);
        QCOMPARE(song.numbers[2], 12);
    }
    // The ChordPro key "Am" is a minor key, which mapKey writes in lower case.
    if (name == u"song.cho"_s)
        QCOMPARE(song.key, u"a"_s);
    if (body.contains(u"Grace|here"_s))
        QCOMPARE(song.numbers[2], 12); // "RED-book!" is "Red Book"; "12a" is noted, not guessed
}

void tst_ForeignSongFormats::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("major") << u"G"_s << u"G"_s;
    QTest::newRow("sharp major") << u"C#"_s << u"C#"_s;
    QTest::newRow("flat with sign") << u"B♭"_s << u"Bb"_s;
    QTest::newRow("minor with m") << u"Am"_s << u"a"_s;
    QTest::newRow("minor written out") << u"F# minor"_s << u"f#"_s;
    // D# is spelled but is not one of the keys mapKey returns, so the result is empty, like a text
    // that is no key at all.
    QTest::newRow("not in the key list") << u"D#"_s << QString();
    QTest::newRow("not a key") << u"Esm"_s << QString();
}

void tst_ForeignSongFormats::keys()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(ForeignSongs::mapKey(text), key);
}

void tst_ForeignSongFormats::storedEncoding_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("utf8");
    // All characters in this row fit Windows-1252, so the file is stored without the UTF-8
    // byte-order mark.
    QTest::newRow("curly quotes and dashes stay Windows-1252") << u"Señor"_s << u"“Gloria” – al Señor"_s << false;
    QTest::newRow("Czech") << u"Jezu Kriste"_s << u"štědrý kněže"_s << true;
    QTest::newRow("Greek") << u"Κύριε"_s << u"Κύριε ἐλέησον"_s << true;
    QTest::newRow("emoji") << u"Joy"_s << u"Sing 🎵 loud"_s << true;
}

// A song is stored in Windows-1252 when it fits, else in UTF-8 with its byte-order mark: never "?".
void tst_ForeignSongFormats::storedEncoding()
{
    QFETCH(QString, title);
    QFETCH(QString, line);
    QFETCH(bool, utf8);
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    writeFile(lib.folders.newSongsFolder() + u"s.xml"_s,
        u"<song><properties><titles><title>%1</title></titles></properties><lyrics><verse name=\"v1\"><lines>%2<br/>"
        "end</lines></verse></lyrics></song>"_s.arg(title, line)
            .toUtf8());
    QVERIFY(lib.book->ImportSong());
    const QString text = title + u"\r\n1. "_s + line + u"\r\nend\r\n"_s;
    // The three fixture songs take records 1 to 3, so the imported song is record 4.
    const QByteArray stored = readFile(lib.book->record(4).filePath());
    // The expected file is the title, "1. " with the first line, and "end", each followed by CR
    // LF, in whichever encoding the row names.
    QCOMPARE(stored, utf8 ? "\xEF\xBB\xBF" + text.toUtf8() : Cp1252::encode(text));
    QCOMPARE(lib.book->record(4).title(), title);
}

// A Korean song is stored whole, found again at the next start, and shown in Korean.
void tst_ForeignSongFormats::koreanSurvivesRestartAndDisplay()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QString title = u"주 하나님 지으신 모든 세계"_s;
    writeFile(lib.folders.newSongsFolder() + u"korean.xml"_s,
        openLyrics({},
            "<verse name=\"v1\"><lines>주 하나님 지으신 모든 세계<br/>내 마음 속에 그리어 볼 때</lines></verse>"
            "<verse name=\"c\"><lines>주님의 높고 위대하심을<br/>내 영혼이 찬양하네</lines></verse>")
            .replace("Test Song", title.toUtf8()));
    QVERIFY(lib.book->ImportSong());

    // The next start: a new program on the same folders.
    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    lib.book->setRebuildDatabase(true); // the full check, file by file
    NoProgress none;
    QCOMPARE(lib.book->ReadSongLibrary(none), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->songCount(), 4);
    QVERIFY(lib.messages.shown.empty());
    QVERIFY(QDir(lib.folders.newSongsFolder()).entryList(QDir::Files).isEmpty());
    int record = 0;
    // The record is found by title, because its place among the four songs is not fixed by the
    // test.
    for (int r = 1; r <= lib.book->songCount(); ++r) {
        if (lib.book->record(r).title() == title)
            record = r;
    }
    QVERIFY(record > 0);
    const SongTexts texts = lib.book->readSong(record);
    SilentMessages quiet;
    const SongParts parts = ProcessSong(texts.verseText, texts.chorusText, quiet);
    QCOMPARE(parts.SongVerses[1], u"주 하나님 지으신 모든 세계\r\n내 마음 속에 그리어 볼 때\r\n"_s);
    QCOMPARE(parts.SongChoruses[1], u"주님의 높고 위대하심을\r\n내 영혼이 찬양하네\r\n"_s);
    // The index stays 8-bit text that any reader of the old files can open.
    bool representable = false;
    // The index text is decoded and encoded again as Windows-1252, and the flag tells whether
    // every character fit.
    Cp1252::encode(TextLines::decode(readFile(lib.book->songIndexFile())), &representable);
    QVERIFY(representable);
}

void tst_ForeignSongFormats::exportedSongComesBackByteIdentical_data()
{
    QTest::addColumn<QByteArray>("song");
    QTest::newRow("verses and one chorus") << QByteArray(
        "Amazing Grace\r\n1. Amazing grace how sweet the sound\r\nThat saved a wretch like me\r\n\r\n"
        "2. \x91Twas grace that taught\r\nmy heart to fear\r\n\r\nChorus: Praise the Lord\r\nfor ever\r\n");
    QTest::newRow("notes and two choruses") << QByteArray(
        "Amazing Grace\r\n0. Song Order: V1 C1 C2\r\nWords: John Newton\r\n\r\n1. Amazing grace\r\n"
        "how sweet\r\n\r\nChorus #1: Praise\r\nthe Lord\r\n\r\nChorus #2: Sing \x96 again\r\nand again\r\n");
}

// A Windows-1252 song written out by the export and imported again is the same file, byte for byte.
void tst_ForeignSongFormats::exportedSongComesBackByteIdentical()
{
    QFETCH(QByteArray, song);
    SongLibraryFixture lib;
    lib.threeSongs();
    // Overwrites the fixture's song with the row's bytes; the next line confirms that splitting
    // and joining gives the same bytes back.
    lib.song(u"amazing_grace.txt"_s, TextLines::split(song));
    QCOMPARE(readFile(lib.common() + u"amazing_grace.txt"_s), song);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QTemporaryDir exported;
    lib.book->ExportAll(exported.path());
    const QString file = exported.path() + u"/amazing_grace.txt"_s;
    // The exported file must be a different form from the stored one, so the byte match below is
    // made by the import.
    QVERIFY(readFile(file) != song);

    // Removing the stored file makes sure the bytes compared afterwards were written by the
    // import.
    QFile::remove(lib.common() + u"amazing_grace.txt"_s);
    NoProgress none;
    const ImportReport report = lib.book->ImportFiles({file}, none);
    QCOMPARE(report.replaced, 1);
    QCOMPARE(readFile(lib.common() + u"amazing_grace.txt"_s), song);
}

// One summary for the batch, naming each file that failed and why; the files wait in New/Failed.
void tst_ForeignSongFormats::oneReportNamesEveryFailedFile()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QString inbox = lib.folders.newSongsFolder();
    QFile::copy(Samples + u"openlyrics/songs/In The Garden.xml"_s, inbox + u"garden.xml"_s);
    // Binary bytes with an embedded zero, so the file cannot be taken as text.
    writeFile(inbox + u"photo.jpg"_s, QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11));
    // About 5 MB of one line, reported with its size in megabytes.
    writeFile(inbox + u"huge.txt"_s, "Huge\r\n1. " + QByteArray(5 * 1024 * 1024, 'a') + "\r\n");
    writeFile(inbox + u"page.xml"_s, "<html><body>not a song</body></html>");
    writeFile(inbox + u"lonely.txt"_s, "Only A Title\r\n");

    QVERIFY(lib.book->ImportSong());
    QVERIFY(lib.messages.shown.empty()); // nothing per file: the caller shows the report once
    const ImportReport& report = lib.book->lastImport();
    QCOMPARE(report.added, 1);
    QVERIFY(report.worthTelling());
    // Failures are listed in file-name order, each with its reason, after the count of added
    // songs.
    QCOMPARE(report.text(),
        u"1 song has been added to the song book.\r\n\r\n4 files could not be imported and were kept in "
        "\"New/Failed\":\r\nhuge.txt: the file is too large for a song (5.0 MB)\r\nlonely.txt: it holds fewer than "
        "three lines: a title and at least two lines of words are needed\r\npage.xml: it is XML but not a song (its "
        "first element is <html>)\r\nphoto.jpg: it is not a text file"_s);
    QCOMPARE(QDir(inbox + u"Failed"_s).entryList(QDir::Files),
        (QStringList {u"huge.txt"_s, u"lonely.txt"_s, u"page.xml"_s, u"photo.jpg"_s}));
}

// A song in the program's own form with more verses than the console shows is refused like any other.
void tst_ForeignSongFormats::ownFormBeyondTheConsoleIsRefused()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QString inbox = lib.folders.newSongsFolder();
    QByteArray verses = "Many Verses\r\n[0,0,0,-]\r\n";
    for (int v = 1; v <= 15; ++v)
        verses += QByteArray::number(v) + ". words\r\n\r\n";
    writeFile(inbox + u"many.txt"_s, verses);
    // Cutting the file just before "15. " leaves 14 verses, which fit, so exactly one of the two
    // files is added.
    writeFile(inbox + u"fourteen.txt"_s, verses.left(verses.indexOf("15. ")));
    QVERIFY(lib.book->ImportSong());
    const ImportReport& report = lib.book->lastImport();
    QCOMPARE(report.added, 1);
    QCOMPARE(report.failed.size(), size_t(1));
    QCOMPARE(report.failed[0].file, u"many.txt"_s);
    QCOMPARE(report.failed[0].reason, u"it has more than 14 verses, more than the console can show"_s);
}

// A file being read when the program died (reading.dta names it) is set aside in New/Failed at the
// next start, named in the report, and the other files come in; a marker naming a file outside the
// inbox (the song manager's Import) moves nothing.
void tst_ForeignSongFormats::fileThatStoppedTheProgramIsSetAside()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QString inbox = lib.folders.newSongsFolder();
    // 30 lines of near-directives make the file that the marker names as being read when the
    // program stopped.
    const QByteArray hang = repeated("{a" + QByteArray(300, ' ') + "}x\r\n", 30);
    writeFile(inbox + u"hang.txt"_s, hang);
    writeFile(inbox + u"good.txt"_s, "Good Song\r\n[0,0,0,-]\r\n1. words\r\n");
    // The marker file holds the inbox path of the file, in UTF-8.
    writeFile(lib.book->importReadingFile(), (inbox + u"hang.txt"_s).toUtf8());

    QVERIFY(lib.book->ImportSong());
    // The marker is removed once the import has handled it.
    QVERIFY(!QFile::exists(lib.book->importReadingFile()));
    const ImportReport& report = lib.book->lastImport();
    QCOMPARE(report.added, 1);
    QCOMPARE(report.failed.size(), size_t(1));
    QCOMPARE(report.failed[0].file, u"hang.txt"_s);
    QCOMPARE(report.failed[0].reason, u"the program stopped while reading it"_s);
    QCOMPARE(report.failedFolder, u"New/Failed"_s);
    QCOMPARE(readFile(inbox + u"Failed/hang.txt"_s), hang);

    // Alone in the inbox it is still reported.
    writeFile(inbox + u"again.txt"_s, hang);
    writeFile(lib.book->importReadingFile(), (inbox + u"again.txt"_s).toUtf8());
    // With only the marked file in the inbox nothing is added, so ImportSong returns false, yet
    // the file is still reported and set aside.
    QVERIFY(!lib.book->ImportSong());
    QCOMPARE(lib.book->lastImport().failed.size(), size_t(1));
    QCOMPARE(lib.book->lastImport().failed[0].file, u"again.txt"_s);
    QVERIFY(QFile::exists(inbox + u"Failed/again.txt"_s));

    QTemporaryDir elsewhere;
    const QString outside = elsewhere.path() + u"/mine.txt"_s;
    writeFile(outside, hang);
    // The marker names a file outside the inbox: the file stays where it is, no failure is
    // reported, and the marker is still removed.
    writeFile(lib.book->importReadingFile(), outside.toUtf8());
    QVERIFY(!lib.book->ImportSong());
    QVERIFY(lib.book->lastImport().failed.empty());
    QVERIFY(QFile::exists(outside));
    QVERIFY(!QFile::exists(lib.book->importReadingFile()));
}

// Hundreds of bad files still give a message that fits on the screen.
void tst_ForeignSongFormats::longFailureListIsCutShort()
{
    ImportReport report;
    // Twenty failures are more than the report lists in full.
    for (int i = 1; i <= 20; ++i)
        report.failed.push_back({u"file%1.txt"_s.arg(i), u"it is not a text file"_s});
    const QStringList lines = report.text().split(u"\r\n"_s);
    // Three lines before the list, 12 listed failures and one closing line; lines[3] is the first
    // failure.
    QCOMPARE(lines.size(), 1 + 1 + 1 + 12 + 1);
    QCOMPARE(lines[3], u"file1.txt: it is not a text file"_s);
    // 20 failures minus the 12 listed leaves 8 in the closing line.
    QCOMPARE(lines.last(), u"... and 8 more."_s);
}

QTEST_GUILESS_MAIN(tst_ForeignSongFormats)
#include "tst_ForeignSongFormats.moc"
