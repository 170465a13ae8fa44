/*
 * Data-driven tests of the free functions that handle song text: title casing, punctuation
 * stripping, splitting a stored song file into verse, chorus and notes text, cutting those into
 * numbered parts, the export form, key rules, search-box key filtering, letter jumps, the
 * projected title and file decoding. Each _data slot defines rows whose columns the matching slot
 * reads with QFETCH or checks with QTEST. Every test feeds strings in and compares what comes out.
 * RecordingMessages catches the overflow messages from ProcessSong, and VersalumError carries the
 * error number when reading runs past the end of the lines.
 */
#include "TestSupport.h"
#include "base/ErrorReport.h"
#include "songs/SongSelection.h"
#include "songs/SongText.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Lines = QStringList;

class tst_SongText : public QObject {
    Q_OBJECT
private slots:
    void convertTitle_data();
    void convertTitle();
    void stripPunc_data();
    void stripPunc();
    void readSongText_data();
    void readSongText();
    void readSongTextRunsPastEnd_data();
    void readSongTextRunsPastEnd();
    void processSong_data();
    void processSong();
    void processSongListLines();
    void exportForm();
    void keys_data();
    void keys();
    void searchKeys_data();
    void searchKeys();
    void letterButtons_data();
    void letterButtons();
    void projectedTitle_data();
    void projectedTitle();
    void utf8SongFileIsRecognised();
};

void tst_SongText::convertTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // Each word gets a capital first letter and a lower-case rest, and the outer spaces are
    // trimmed.
    QTest::newRow("trimmed, mixed case") << u"  amAZing GRACE  "_s << u"Amazing Grace"_s;
    // The first word after an opening parenthesis stays lower case, while the words after it are
    // capitalised.
    QTest::newRow("parenthesis keeps lower case") << u"song (the lord's)"_s << u"Song (the Lord's)"_s;
    // A letter after a hyphen is capitalised; a hyphen at the end or before a space changes
    // nothing, and a tab separates words like a space.
    QTest::newRow("capital after hyphen") << u"well-known song"_s << u"Well-Known Song"_s;
    QTest::newRow("trailing hyphen stays") << u"ending-"_s << u"Ending-"_s;
    QTest::newRow("hyphen before space") << u"a - b"_s << u"A - B"_s;
    QTest::newRow("tab separates words") << u"one\ttwo"_s << u"One\tTwo"_s;
}

void tst_SongText::convertTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(ConvertTitle(title), expected);
}

void tst_SongText::stripPunc_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A run of spaces collapses to one, but removing a lone hyphen between spaces leaves both
    // spaces.
    QTest::newRow("runs of spaces collapse") << u"Hello,   world!"_s << u"Hello world"_s;
    QTest::newRow("hyphen between spaces leaves two") << u"a - b"_s << u"a  b"_s;
    // Accented letters lose their accents, except capital Ø, which is kept.
    QTest::newRow("accents replaced, capital O slash stays") << u"Café Ñandú Ø ø ÿ"_s << u"Cafe Nandu Ø o y"_s;
    // Curly and straight quotes and the tab are removed outright instead of being turned into
    // spaces.
    QTest::newRow("curly and straight quotes, tab")
        << u"\u201CLord\u201D \u2018it\u2019s\u2019\t\"x\""_s << u"Lord itsx"_s;
    QTest::newRow("case kept") << u"God's (Love)"_s << u"Gods Love"_s;
}

void tst_SongText::stripPunc()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StripPunc(text), expected);
}

void tst_SongText::readSongText_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<bool>("managerOpen");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QString>("chorus");
    QTest::addColumn<QString>("notes");

    const Lines full {u"Title"_s, u"0. Song Order: V1 V2 C"_s, u"Play softly"_s, u""_s, u"1. First a"_s, u"First b"_s,
        u""_s, u"2. Second a"_s, u""_s, u"Chorus #1: Chorus one"_s, u"more one"_s, u""_s, u"Chorus #2: Chorus two"_s};
    // Verse text keeps its number prefixes, chorus headings are dropped, and blocks are joined
    // with CRLF with their blank lines kept.
    QTest::newRow("notes, two verses, two numbered choruses")
        << full << false << u"1. First a\r\nFirst b\r\n\r\n2. Second a"_s
        << u"Chorus one\r\nmore one\r\n\r\nChorus two"_s
        << u"Special Notes About This Song\r\nSong Order: V1 V2 C\r\nPlay softly"_s;
    // With the manager open, the notes block is left in the verse text, and notes stay empty.
    QTest::newRow("song manager keeps the notes as a verse") << Lines {u"T"_s, u"0. Notes"_s, u""_s, u"1. Verse"_s}
                                                             << true << u"0. Notes\r\n\r\n1. Verse"_s << u""_s << u""_s;
    QTest::newRow("blank lines before the first verse skipped")
        << Lines {u"T"_s, u""_s, u""_s, u"1. Verse"_s} << false << u"1. Verse"_s << u""_s << u""_s;
    // Coro works as a chorus heading, with or without a number.
    QTest::newRow("Coro heading and numbered Coro") << Lines {u"T"_s, u"Coro: Canto"_s, u""_s, u"Coro #2: Otro"_s}
                                                    << false << u""_s << u"Canto\r\n\r\nOtro"_s << u""_s;
    // A line starting with a tab is joined to the line before with one space; the spaces on either
    // side of the join are dropped.
    QTest::newRow("tab continues the line before") << Lines {u"T"_s, u"1. A long line   "_s, u"\t   wrapped here"_s}
                                                   << false << u"1. A long line wrapped here"_s << u""_s << u""_s;
    QTest::newRow("capital CHORUS is no heading") << Lines {u"T"_s, u"1. Verse"_s, u""_s, u"CHORUS: loud"_s} << false
                                                  << u"1. Verse\r\n\r\nCHORUS: loud"_s << u""_s << u""_s;
    // A digit, colon and space inside a chorus lyric are removed, turning "John 3: 16" into "John
    // 16".
    QTest::newRow("digit colon space inside a chorus lyric is removed")
        << Lines {u"T"_s, u"Chorus: John 3: 16 says"_s} << false << u""_s << u"John 16 says"_s << u""_s;
    // A heading with nothing after it still opens the chorus text, so that text begins with an
    // empty line.
    QTest::newRow("bare heading gives an empty first chorus") << Lines {u"T"_s, u"1. v"_s, u""_s, u"Chorus:"_s,
        u"c line"_s} << false << u"1. v"_s << u"\r\nc line"_s << u""_s;
    // Once a chorus has started, a later numbered line is chorus text, not a verse.
    QTest::newRow("lines after the first chorus belong to the chorus")
        << Lines {u"T"_s, u"Chorus: c"_s, u""_s, u"3. late verse"_s} << false << u""_s << u"c\r\n\r\n3. late verse"_s
        << u""_s;
}

void tst_SongText::readSongText()
{
    QFETCH(Lines, lines);
    QFETCH(bool, managerOpen);
    // The leading :: selects the free function, since this slot has the same name.
    const SongTexts texts = ::readSongText(lines, managerOpen);
    QTEST(texts.verseText, "verse");
    QTEST(texts.chorusText, "chorus");
    QTEST(texts.notesText, "notes");
}

void tst_SongText::readSongTextRunsPastEnd_data()
{
    QTest::addColumn<Lines>("lines");
    // Both rows run out of lines while more are expected; readSongText must throw InputPastEnd.
    QTest::newRow("title only") << Lines {u"Title"_s};
    QTest::newRow("notes block to the end") << Lines {u"Title"_s, u"0. Notes"_s, u"more"_s};
}

void tst_SongText::readSongTextRunsPastEnd()
{
    QFETCH(Lines, lines);
    try {
        ::readSongText(lines, false);
        QFAIL("no error");
    } catch (const VersalumError& e) {
        QCOMPARE(e.number(), ErrorNumber::InputPastEnd);
    }
}

// Builds count numbered verses such as "1. v1" separated by blank lines, for the verse-limit rows.
static QString numbered(int count, const QString& word)
{
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts << QString::number(i) + u". "_s + word + QString::number(i);
    return parts.join(u"\r\n\r\n"_s);
}

// Chorus bodies c1 to cN without headings; the caller joins them with blank lines.
static QStringList chorusTexts(int count)
{
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts << u"c"_s + QString::number(i);
    return parts;
}

void tst_SongText::processSong_data()
{
    QTest::addColumn<QString>("verseText");
    QTest::addColumn<QString>("chorusText");
    QTest::addColumn<Lines>("verses");
    QTest::addColumn<Lines>("choruses");
    QTest::addColumn<QString>("message");

    // The number and dot are dropped from each verse, and every kept line ends with CRLF.
    QTest::newRow("number prefixes dropped")
        << u"1. Amazing grace\r\nhow sweet\r\n\r\n2. Twas grace"_s << u"Praise him"_s
        << Lines {u"Amazing grace\r\nhow sweet\r\n"_s, u"Twas grace\r\n"_s} << Lines {u"Praise him\r\n"_s} << QString();
    // A verse line that starts with a number loses that first word, so "10 thousand years" keeps
    // only "thousand years".
    QTest::newRow("lyric line starting with a number loses its first word")
        << u"1. a\r\n\r\n2. b\r\n10 thousand years"_s << QString() << Lines {u"a\r\n"_s, u"b\r\nthousand years\r\n"_s}
        << Lines {} << QString();
    // A line starting with a brace throws away what the verse held so far and starts the verse
    // again.
    QTest::newRow("brace line starts the verse afresh")
        << u"1. dropped\r\n{Bridge} kept"_s << QString() << Lines {u"{Bridge} kept\r\n"_s} << Lines {} << QString();
    // An extra blank line yields an empty verse between a and b.
    QTest::newRow("two blank lines give an empty verse")
        << u"1. a\r\n\r\n\r\n2. b"_s << QString() << Lines {u"a\r\n"_s, u""_s, u"b\r\n"_s} << Lines {} << QString();
    // In chorus text, a line starting with a digit throws away the chorus so far and keeps that
    // line whole.
    QTest::newRow("chorus line starting with a digit restarts the chorus")
        << QString() << u"first\r\nsecond\r\n3 times more"_s << Lines {} << Lines {u"3 times more\r\n"_s} << QString();
    // Fourteen verses is the most accepted; a fifteenth sets overLong and raises one message.
    QTest::newRow("14 verses fit") << numbered(14, u"v"_s) << QString() << Lines {} << Lines {} << QString();
    QTest::newRow("15 verses refused") << numbered(15, u"v"_s) << QString() << Lines {} << Lines {}
                                       << u"This song has more than 14 verses. No more will be added."_s;
    QTest::newRow("6 choruses fit") << QString() << chorusTexts(6).join(u"\r\n\r\n"_s) << Lines {}
                                    << Lines {u"c1\r\n"_s, u"c2\r\n"_s, u"c3\r\n"_s, u"c4\r\n"_s, u"c5\r\n"_s,
                                           u"c6\r\n"_s}
                                    << QString();
    QTest::newRow("7 choruses refused") << QString() << chorusTexts(7).join(u"\r\n\r\n"_s) << Lines {} << Lines {}
                                        << u"This song has more than 6 choruses. No more will be added."_s;
}

void tst_SongText::processSong()
{
    QFETCH(QString, verseText);
    QFETCH(QString, chorusText);
    QFETCH(Lines, verses);
    QFETCH(Lines, choruses);
    QFETCH(QString, message);
    RecordingMessages messages;
    const SongParts parts = ProcessSong(verseText, chorusText, messages);
    // Overflow rows check only the flag and the single message text.
    if (!message.isEmpty()) {
        QVERIFY(parts.overLong);
        QCOMPARE(messages.texts(), QStringList {message});
        return;
    }
    QVERIFY(messages.shown.empty());
    QVERIFY(!parts.overLong);
    // This row carries empty expected lists, so it checks the verse count and the last verse
    // directly.
    if (QByteArray(QTest::currentDataTag()) == "14 verses fit") {
        QCOMPARE(parts.SongVerseCount, 14);
        QCOMPARE(parts.SongVerses[14], u"v14\r\n"_s);
        return;
    }
    QCOMPARE(parts.SongVerseCount, verses.size());
    QCOMPARE(parts.SongChorusCount, choruses.size());
    // Verse and chorus arrays are indexed from 1, which is why expected lists are read at v - 1
    // and c - 1.
    for (int v = 1; v <= parts.SongVerseCount; ++v)
        QCOMPARE(parts.SongVerses[v], verses[v - 1]);
    for (int c = 1; c <= parts.SongChorusCount; ++c)
        QCOMPARE(parts.SongChoruses[c], choruses[c - 1]);
}

void tst_SongText::processSongListLines()
{
    RecordingMessages messages;
    // Each listed line carries the number of the verse it came from: the blank line that closes a
    // verse goes with that verse, the empty verse 2 gives no lines, and the last verse is numbered
    // 3.
    const SongParts parts = ProcessSong(u"1. a\r\nb\r\n\r\n\r\n3. c"_s, u"x"_s, messages);
    std::vector<PartLine> expected {{u"a"_s, 1}, {u"b"_s, 1}, {u""_s, 1}, {u"c"_s, 3}, {u""_s, 3}};
    QCOMPARE(parts.verseLines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(parts.verseLines[i].text, expected[i].text);
        QCOMPARE(parts.verseLines[i].part, expected[i].part);
    }
    QCOMPARE(parts.chorusLines.size(), size_t(2));
    // part(1, 1) yields the one chorus, while part(0, 4), past the three verses, yields an empty
    // string.
    QCOMPARE(parts.part(1, 1), u"x\r\n"_s);
    QCOMPARE(parts.part(0, 4), QString());
}

void tst_SongText::exportForm()
{
    // Export puts each verse and chorus heading on its own line and joins a tab continuation to
    // the line before with a space.
    const QString stored = u"Title\r\n1. One a\r\n\tcontinued\r\n\r\n12. Twelve\r\n\r\nChorus #1: C one\r\n\r\n"
                           u"Chorus #2: C two\r\n"_s;
    QCOMPARE(exportText(stored),
        u"Title\r\n\r\n1. \r\nOne a continued\r\n\r\n12.\r\nTwelve\r\n\r\nChorus #1: \r\nC one"
        u"\r\n\r\nChorus #2: \r\nC two\r\n"_s);
    QCOMPARE(exportText(u"T\r\n2. v\r\n\r\nChorus: c\r\n"_s), u"T\r\n2.\r\nv\r\n\r\nChorus:\r\nc\r\n"_s);
    QCOMPARE(exportText(u"T\r\nChorus: c\r\n"_s), u"T\r\n\r\nChorus:\r\nc\r\n"_s);
    // The export file name drops the trailing space and the "-2" suffix before the extension.
    QCOMPARE(exportFileName(u"amazing_grace-2.txt "_s), u"amazing_grace.txt"_s);
}

void tst_SongText::keys_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "<refused>" when the stored key comes back
    const QString refused = u"<refused>"_s;
    // On enter, lower-case bb is kept as typed, while BB is rewritten to Bb.
    QTest::newRow("enter bb is B-flat minor") << u"enter"_s << u"bb"_s << u"bb"_s;
    QTest::newRow("enter BB becomes Bb") << u"enter"_s << u"BB"_s << u"Bb"_s;
    // A sharp is accepted after a small letter or on its own, but refused after a capital.
    QTest::newRow("enter D# refused") << u"enter"_s << u"D#"_s << refused;
    QTest::newRow("enter d# accepted") << u"enter"_s << u"d#"_s << u"d#"_s;
    QTest::newRow("enter # alone accepted") << u"enter"_s << u"#"_s << u"#"_s;
    QTest::newRow("enter empty clears") << u"enter"_s << u""_s << u""_s;
    // Leaving the console box checks only letters: three letters clear the key, capitals are not
    // corrected, and BB is refused.
    QTest::newRow("leave console E# by letters") << u"console"_s << u"E#"_s << u"E#"_s;
    QTest::newRow("leave console three letters clears") << u"console"_s << u"Abb"_s << u""_s;
    QTest::newRow("leave console case kept") << u"console"_s << u"BB"_s << refused;
    QTest::newRow("leave console ab kept as typed") << u"console"_s << u"ab"_s << u"ab"_s;
    // The manager checks against a shorter list, which lacks F# but maps EB to Eb.
    QTest::newRow("leave manager F# refused by short list") << u"manager"_s << u"F#"_s << refused;
    QTest::newRow("leave manager EB becomes Eb") << u"manager"_s << u"EB"_s << u"Eb"_s;
}

void tst_SongText::keys()
{
    QFETCH(QString, rule);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // An empty optional means refused; value_or turns that into the marker used in the rows.
    std::optional<QString> result;
    if (rule == u"enter"_s)
        result = SongKeys::enterKey(typed);
    else if (rule == u"console"_s)
        result = SongKeys::leaveConsoleKey(typed);
    else
        result = SongKeys::leaveManagerKey(typed);
    QCOMPARE(result.value_or(u"<refused>"_s), stored);
}

void tst_SongText::searchKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("passed");
    QTest::addColumn<bool>("skipSearch");
    // keyAscii is the key the box receives, 0 when swallowed; skipSearch says whether the search
    // is skipped.
    QTest::newRow("capital becomes small") << u"gr"_s << int('A') << int('a') << false;
    QTest::newRow("space passes in words") << u"gr"_s << int(' ') << int(' ') << false;
    QTest::newRow("comma swallowed, no search") << u"gr"_s << int(',') << 0 << true;
    QTest::newRow("apostrophe swallowed") << u""_s << int('\'') << 0 << true;
    QTest::newRow("escape swallowed but searches on") << u"gr"_s << 27 << 0 << false;
    // An empty box takes a digit as the start of a number, up to four digits; once a number or
    // words have started, a key of the other kind is swallowed.
    QTest::newRow("digit starts a number") << u""_s << int('1') << int('1') << false;
    QTest::newRow("digit into words swallowed") << u"gr"_s << int('1') << 0 << false;
    QTest::newRow("fourth digit passes") << u"123"_s << int('4') << int('4') << false;
    QTest::newRow("fifth digit swallowed") << u"1234"_s << int('5') << 0 << false;
    QTest::newRow("letter into number swallowed") << u"12"_s << int('a') << 0 << false;
    QTest::newRow("backspace passes") << u"12"_s << 8 << 8 << false;
    // Enter, code 13, passes nothing, runs no search and is the only key that moves focus to the
    // list.
    QTest::newRow("enter never searches") << u"gr"_s << 13 << 0 << true;
}

void tst_SongText::searchKeys()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    const SearchKeyResult r = searchKeyPress(box, key, true);
    QTEST(r.keyAscii, "passed");
    QTEST(r.skipSearch, "skipSearch");
    QCOMPARE(r.focusList, key == 13);
}

void tst_SongText::letterButtons_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("letter");
    QTest::addColumn<int>("expected");
    // Titles: 0 Amazing, 1 Glory, 2 God Is, 3 great (small), 4 Holy
    QTest::newRow("first G from elsewhere") << 0 << 6 << 1;
    QTest::newRow("G again steps on") << 1 << 6 << 2;
    QTest::newRow("after the last G wraps to the first") << 2 << 6 << 1;
    // -1 means no title starts with the letter.
    QTest::newRow("no title with the letter") << 0 << 25 << -1;
    QTest::newRow("only capital letters match") << 4 << 7 << 4;
}

void tst_SongText::letterButtons()
{
    const QStringList titles {u"Amazing"_s, u"Glory"_s, u"God Is"_s, u"great"_s, u"Holy"_s};
    QFETCH(int, selected);
    QFETCH(int, letter);
    QTEST(letterJump(titles, selected, letter), "expected");
}

void tst_SongText::projectedTitle_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("showKey");
    QTest::addColumn<QString>("expected");
    // The title is trimmed, and the trimmed key is added in parentheses only when the option is on
    // and the key is neither empty nor "-".
    QTest::newRow("key shown") << u"G"_s << true << u"Amazing Grace (Key: G)"_s;
    QTest::newRow("no key") << QString() << true << u"Amazing Grace"_s;
    QTest::newRow("option off") << u"G"_s << false << u"Amazing Grace"_s;
    QTest::newRow("a dash is no key") << u"-"_s << true << u"Amazing Grace"_s;
    QTest::newRow("spaces around the key") << u" Eb "_s << true << u"Amazing Grace (Key: Eb)"_s;
}

// One title rule for the screen, the service order's miniature and the stage view.
void tst_SongText::projectedTitle()
{
    QFETCH(QString, key);
    QFETCH(bool, showKey);
    QTEST(SongSelection::projectedTitle(u"Amazing Grace   "_s, key, showKey), "expected");
}

void tst_SongText::utf8SongFileIsRecognised()
{
    // Windows-1252 bytes and UTF-8 bytes of the same text must decode alike; a UTF-8 byte order
    // mark is dropped and the line ends are removed.
    const QByteArray cp1252("Se\xF1or \x93Jes\xFAs\x94\r\n");
    const QByteArray utf8 = QString(u"Señor “Jesús”\r\n"_s).toUtf8();
    QCOMPARE(songLines(cp1252), QStringList {u"Señor “Jesús”"_s});
    QCOMPARE(songLines(utf8), QStringList {u"Señor “Jesús”"_s});
    QCOMPARE(songLines("\xEF\xBB\xBFplain\r\n"), QStringList {u"plain"_s});
}

// A GUI-less main, since these functions need no application window.
QTEST_GUILESS_MAIN(tst_SongText)
#include "tst_SongText.moc"
