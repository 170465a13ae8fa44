#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// Chords for the band: chord names and their transposition, lines with chords at positions, and the chord
// sheet kept beside a song file ("amazing_grace.chords", UTF-8, in ChordPro form), so the song file itself stays
// as older copies of the program read it.
namespace Chords {

// "D/F#", "Bbm7", "Gsus4": a root (0 = C .. 11 = B), what follows it, and a bass note (-1 for none).
struct Chord {
    int root = 0;
    QString quality;
    int bass = -1;
    friend bool operator==(const Chord&, const Chord&) = default;
};
std::optional<Chord> parse(const QString& name);
QString name(const Chord& chord, bool flats);
// The chord moved by semitones (either way), spelt with sharps or flats; a text that is no chord stays as it is.
QString transpose(const QString& name, int semitones, bool flats);

// A key as the key box holds it ("G", "Bb", "f#" with a small letter for minor, "Gm" too): its root, or nullopt.
std::optional<int> keyRoot(const QString& key);
bool isMinorKey(const QString& key);
// Whether a key is written with flats (F, Bb, Eb … and d, g, c … minor); sharps otherwise.
bool keyUsesFlats(const QString& key);
// Semitones up from one key to another (0..11); 0 when either is unknown.
int interval(const QString& fromKey, const QString& toKey);

// One line of words with chords at character positions (ascending).
struct Line {
    QString text;
    std::vector<std::pair<int, QString>> chords;
    friend bool operator==(const Line&, const Line&) = default;
};
// "[G]Amazing [D/F#]grace" and back.
Line fromInline(const QString& line);
QString toInline(const Line& line);
Line transposeLine(const Line& line, int semitones, bool flats);
// The chords written above the words, for a fixed-width display: the chord row and the words, padded so that no
// chord runs into the next.
std::pair<QString, QString> above(const Line& line);
// OpenSong's pair: a chord row (with its leading ".") over a lyric row (with its leading space or digit).
Line fromChordRow(const QString& chordRow, const QString& lyricRow);

struct Part {
    QString label; // "V1", "C2"
    std::vector<Line> lines;
    friend bool operator==(const Part&, const Part&) = default;
};
struct Sheet {
    QString title;
    QString key; // the key the chords are written in; "" when unknown
    int capo = 0;
    std::vector<Part> parts;
    bool empty() const { return parts.empty(); }
    const Part* part(const QString& label) const;
    friend bool operator==(const Sheet&, const Sheet&) = default;
};
// The companion's text, ChordPro that other programs read as it is (the export is this text).
QString format(const Sheet& sheet);
// Reads a companion (or any ChordPro whose parts carry the labels "V1", "C1" …).
Sheet parseSheet(const QString& text);
// What stops a typed sheet from reaching the stage, naming its line: a part without a label such as "V1" or
// "C2", a label twice, words outside any part, an unknown key; nothing when the sheet is fine.
std::optional<QString> checkSheet(const QString& text);
// The sheet every line of it moved from its key to `toKey` (nothing moves when either key is unknown).
Sheet transposeSheet(const Sheet& sheet, const QString& toKey);
// "…/amazing_grace.txt" → "…/amazing_grace.chords".
QString companionPath(const QString& songFile);

} // namespace Chords
