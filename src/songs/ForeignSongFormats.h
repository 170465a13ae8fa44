#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Song files written by other programs: OpenLyrics XML (0.8, 0.9), ChordPro, OpenSong XML and plain-text
// lyric sheets. Each is recognised by its content, read into a ForeignSong, and turned into the body of
// a Versalum import file, so every import road stores it as it stores its own songs.
namespace ForeignSongs {

enum class Format { Versalum, OpenLyrics, ChordPro, OpenSong, PlainText };
QString formatName(Format format);

// Which reader a file needs. Versalum: the program's own import form (a bracket line, or a body that
// begins with "1. ", "Chorus: ", "0. "), read as it always was.
Format detect(const QByteArray& bytes, const QString& fileName = {});

// One verse, chorus, bridge ... as the file labels it.
struct Part {
    QString name; // the file's own label, lower case ("v1", "c", "b", "chorus 2")
    bool chorus = false; // choruses, refrains, bridges and pre-choruses
    QStringList lines;
    // The same lines with their chords inline ("[G]Amazing [D/F#]grace"); empty when the file gives no chords.
    QStringList chordLines;
};

struct SongbookEntry {
    QString name;
    QString entry; // as written: "48", "153c", or empty
};

struct ForeignSong {
    Format format = Format::PlainText;
    QString title;
    QStringList otherTitles;
    std::vector<Part> parts; // file order; parts of the same name (other languages) already merged
    QStringList order; // part names in the order sung; empty when the file gives none
    QStringList notes; // "Words: ...", "Copyright: ...", "CCLI: ..." in the order found
    QString key; // as written in the file
    int capo = 0;
    std::vector<SongbookEntry> songbooks;
};

// The readers. Each throws VersalumError with a reason an operator can read when the file holds no song.
ForeignSong readOpenLyrics(const QByteArray& bytes);
ForeignSong readOpenSong(const QByteArray& bytes);
ForeignSong readChordPro(const QString& text);
ForeignSong readPlainText(const QString& text);
ForeignSong read(const QByteArray& bytes, Format format);

// A key as the key rules store it ("C#", "f#", "Bb"), or empty when the text is none of the keys
// the program knows.
QString mapKey(const QString& text);

// A song in Versalum's form, ready for the import.
struct Converted {
    QString title;
    QStringList body; // notes block, numbered verses, "Chorus: " / "Chorus #n: " choruses
    std::array<int, 3> numbers {}; // in song books 1..3, 0 for none
    QString key; // empty for none
    // The chord sheet kept beside the song file (Chords::format), "" when the file held no chords.
    QString chords;
};
// bookNames: the three hymnal names; a songbook whose name equals one of them (letter case and
// punctuation aside) and whose entry is a plain number sets the song's number in that book.
// Throws VersalumError when the song has no title or no lyrics, or more verses (14) or choruses (6) than the
// console can show.
Converted convert(const ForeignSong& song, const std::array<QString, 3>& bookNames);

} // namespace ForeignSongs
