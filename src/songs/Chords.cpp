/*
 * Reads, respells, transposes and prints chord names and ChordPro-style song sheets. parse turns a
 * chord name into a root pitch class, a quality kept as written and an optional bass, and name
 * writes it back with sharp or flat spellings, so transpose is parse, shift, then name. A lyric
 * line holds its words plus (character position, chord text) pairs, converted from and to inline
 * "[G]" brackets and from a chord row above a lyric row. parseSheet and format read and write
 * whole sheets of directives and parts, checkSheet returns the first problem as a message, and
 * transposeSheet shifts every chord by the interval between the sheet's key and a target key.
 */
#include "songs/Chords.h"

#include <QRegularExpression>
#include <array>

using namespace Qt::StringLiterals;

namespace Chords {

namespace {
// Indexed by pitch class from C = 0; the two tables differ only on the five black keys.
constexpr std::array<const char16_t*, 12> Sharps {
    u"C", u"C#", u"D", u"D#", u"E", u"F", u"F#", u"G", u"G#", u"A", u"A#", u"B"};
constexpr std::array<const char16_t*, 12> Flats {
    u"C", u"Db", u"D", u"Eb", u"E", u"F", u"Gb", u"G", u"Ab", u"A", u"Bb", u"B"};

// A note's letter and accidental at the start of text: its pitch class and the characters it took.
std::optional<std::pair<int, int>> note(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Pitch classes of the letters, indexed by letter minus 'A', so 'C' reads index 2 and gives 0.
    static constexpr int letters[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    // A lower-case letter is accepted here; parse refuses it, while keyRoot lets it through for
    // minor keys such as "a".
    const QChar letter = text[0].toUpper();
    if (letter < u'A' || letter > u'G')
        return std::nullopt;
    int pitch = letters[letter.unicode() - u'A'];
    int used = 1;
    if (text.size() > 1) {
        const QChar accidental = text[1];
        // Only one accidental is read, ASCII or Unicode; in "C##" the second '#' is left for the
        // caller.
        if (accidental == u'#' || accidental == u'\u266F')
            ++pitch, ++used;
        else if (accidental == u'b' || accidental == u'\u266D')
            --pitch, ++used;
    }
    // Adding 12 wraps the edges: "Cb" gives 0 - 1 = -1, then 11; "B#" gives 12, then 0.
    return std::pair {(pitch + 12) % 12, used};
}

int wrap(int pitch)
{
    // The double modulo keeps negative shifts in range: wrap(-3) is 9 and wrap(14) is 2.
    return ((pitch % 12) + 12) % 12;
}
} // namespace

std::optional<Chord> parse(const QString& text)
{
    const QString name = text.trimmed();
    const auto root = note(name);
    // A chord must begin with an upper-case letter, so "am" or "e" is not read as a chord.
    if (!root || !name[0].isUpper())
        return std::nullopt;
    Chord chord;
    chord.root = root->first;
    QString rest = name.mid(root->second);
    // The last slash separates the bass, which must be exactly one note: "G/B" gives bass 11,
    // while "G/Bm" fails because the note used fewer characters than the text holds.
    const qsizetype slash = rest.lastIndexOf(u'/');
    if (slash >= 0) {
        const QString bassText = rest.mid(slash + 1);
        const auto bass = note(bassText);
        if (!bass || bass->second != bassText.size())
            return std::nullopt;
        chord.bass = bass->first;
        rest = rest.left(slash);
    }
    // What may follow a root: minor, major, diminished, augmented, suspended, added notes and numbers.
    static const QRegularExpression quality(
        u"^(?:maj|min|dim|aug|sus|add|m|M|[0-9#b+\\-()\u00B0\u00F8\u0394\u266D\u266F]){0,12}$"_s);
    // Up to twelve tokens from the list, anchored at both ends; an empty rest matches, so "C"
    // alone is a chord with an empty quality, while "Cx" makes the whole text not a chord.
    if (!quality.match(rest).hasMatch())
        return std::nullopt;
    chord.quality = rest;
    return chord;
}

QString name(const Chord& chord, bool flats)
{
    const auto& names = flats ? Flats : Sharps;
    // Only root and bass are respelled from the table; the quality text is copied as it came.
    QString text = QString::fromUtf16(names[std::size_t(chord.root)]) + chord.quality;
    if (chord.bass >= 0)
        text += u'/' + QString::fromUtf16(names[std::size_t(chord.bass)]);
    return text;
}

QString transpose(const QString& text, int semitones, bool flats)
{
    auto chord = parse(text);
    // Text that is not a chord comes back unchanged, so anything else in a chord position survives
    // transposition.
    if (!chord)
        return text;
    chord->root = wrap(chord->root + semitones);
    if (chord->bass >= 0)
        chord->bass = wrap(chord->bass + semitones);
    return name(*chord, flats);
}

std::optional<int> keyRoot(const QString& key)
{
    const QString k = key.trimmed();
    const auto root = note(k);
    if (!root)
        return std::nullopt;
    const QString rest = k.mid(root->second);
    // A key is one note, optionally followed by "m" or "min" in any case; "Gmaj" or "G7" is
    // refused.
    if (!rest.isEmpty() && rest != u"m"_s && rest.compare(u"min"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return root->first;
}

bool isMinorKey(const QString& key)
{
    const QString k = key.trimmed();
    // Minor when the letter is lower-case or the key ends in "m" or "min"; an empty key is never
    // minor.
    return !k.isEmpty() && (k[0].isLower() || k.endsWith(u'm') || k.endsWith(u"min"_s, Qt::CaseInsensitive));
}

bool keyUsesFlats(const QString& key)
{
    const auto root = keyRoot(key);
    if (!root)
        return false;
    const QString k = key.trimmed();
    // A written accidental decides the spelling outright, before the natural-key rule below.
    if (k.size() > 1 && (k[1] == u'b' || k[1] == u'\u266D'))
        return true;
    if (k.size() > 1 && (k[1] == u'#' || k[1] == u'\u266F'))
        return false;
    // F major; D, G, C and F minor
    return isMinorKey(key) ? (*root == 2 || *root == 7 || *root == 0 || *root == 5) : *root == 5;
}

int interval(const QString& fromKey, const QString& toKey)
{
    const auto from = keyRoot(fromKey);
    const auto to = keyRoot(toKey);
    // An unreadable key on either side gives 0, which callers treat as no transposition; G to Bb
    // gives wrap(10 - 7) = 3.
    return from && to ? wrap(*to - *from) : 0;
}

Line fromInline(const QString& line)
{
    Line out;
    out.text.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'[') {
            // An unclosed '[' is kept as plain text; an empty "[]" is dropped with no chord added.
            const qsizetype end = line.indexOf(u']', i + 1);
            if (end > i) {
                const QString chord = line.mid(i + 1, end - i - 1).trimmed();
                if (!chord.isEmpty())
                    out.chords.emplace_back(int(out.text.size()), chord);
                i = end;
                continue;
            }
        }
        out.text += line[i];
    }
    return out;
}

QString toInline(const Line& line)
{
    QString out;
    int at = 0;
    for (const auto& [position, chord] : line.chords) {
        // Clamping to the last position and the text's end keeps the output whole when positions
        // are out of order or past the words; such chords land at the end.
        const int p = std::clamp(position, at, int(line.text.size()));
        out += QStringView(line.text).mid(at, p - at);
        out += u'[' + chord + u']';
        at = p;
    }
    out += QStringView(line.text).mid(at);
    return out;
}

Line transposeLine(const Line& line, int semitones, bool flats)
{
    Line out = line;
    // A shift by whole octaves, zero included, returns a copy with every chord spelled as written.
    if (semitones % 12 == 0)
        return out;
    for (auto& chord : out.chords)
        chord.second = transpose(chord.second, semitones, flats);
    return out;
}

std::pair<QString, QString> above(const Line& line)
{
    QString chords, words;
    int taken = 0; // characters of the words placed so far
    for (const auto& [position, chord] : line.chords) {
        const int p = std::clamp(position, taken, int(line.text.size()));
        words += QStringView(line.text).mid(taken, p - taken);
        taken = p;
        // A chord never touches the one before it: the words are stretched instead.
        const qsizetype column = std::max(words.size(), chords.isEmpty() ? 0 : chords.size() + 1);
        while (words.size() < column)
            words += u' ';
        chords = chords.leftJustified(column, u' ') + chord;
    }
    words += QStringView(line.text).mid(taken);
    return {chords, words};
}

Line fromChordRow(const QString& chordRow, const QString& lyricRow)
{
    Line out;
    // Both rows carry one leading character (".", " " or a verse digit), so columns match as they are.
    const QString lyric = lyricRow.isEmpty() ? QString() : lyricRow.mid(1);
    QString words = lyric;
    static const QRegularExpression token(u"\\S+"_s);
    // The match starts at offset 1, so the chord row's leading character is never read as a chord.
    for (auto it = token.globalMatch(chordRow, 1); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int column = int(m.capturedStart()) - 1;
        while (words.size() < column)
            words += u' ';
        // Unlike fromInline, any run of non-space characters counts as a chord, unchecked.
        out.chords.emplace_back(column, m.captured());
    }
    // Trailing spaces added for chords past the words stay, so every chord keeps its place.
    out.text = words;
    return out;
}

const Part* Sheet::part(const QString& label) const
{
    // Labels compare without case; the first matching part wins.
    for (const Part& p : parts)
        if (p.label.compare(label, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QString format(const Sheet& sheet)
{
    QStringList out;
    if (!sheet.title.isEmpty())
        out << u"{title: "_s + sheet.title + u'}';
    if (!sheet.key.isEmpty())
        out << u"{key: "_s + sheet.key + u'}';
    if (sheet.capo > 0)
        out << u"{capo: "_s + QString::number(sheet.capo) + u'}';
    for (const Part& part : sheet.parts) {
        // A label starting with 'C' or 'c' is written as a chorus, any other as a verse.
        const QString kind = part.label.startsWith(u'C', Qt::CaseInsensitive) ? u"chorus"_s : u"verse"_s;
        // The empty string puts a blank line before each part.
        out << QString() << u"{start_of_"_s + kind + u": "_s + part.label + u'}';
        for (const Line& line : part.lines)
            out << toInline(line);
        out << u"{end_of_"_s + kind + u'}';
    }
    return out.join(u'\n') + u'\n';
}

// "{start_of_verse: V1}": the directive's name and its value.
static const QRegularExpression& directivePattern()
{
    // Group 1 is the name, group 2 the optional value after a colon; the whole line must be one
    // directive, so text beside it makes it a lyric line.
    static const QRegularExpression pattern(
        u"^\\s*\\{\\s*([a-z_]+)\\s*(?::\\s*(.*?))?\\s*\\}\\s*$"_s, QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

Sheet parseSheet(const QString& text)
{
    Sheet sheet;
    const QRegularExpression& directive = directivePattern();
    Part* current = nullptr;
    for (QString line : text.split(u'\n')) {
        line.remove(u'\r');
        const QRegularExpressionMatch m = directive.match(line);
        if (m.hasMatch()) {
            const QString name = m.captured(1).toLower();
            const QString value = m.captured(2).trimmed();
            if (name == u"title" || name == u"t")
                sheet.title = value;
            else if (name == u"key")
                sheet.key = value;
            else if (name == u"capo")
                sheet.capo = std::clamp(value.toInt(), 0, 11);
            else if (name.startsWith(u"start_of_"_s) || name == u"sov" || name == u"soc") {
                // The directive's value becomes the label; empty or duplicate labels are kept
                // here, and checkSheet is what refuses them.
                sheet.parts.push_back({value, {}});
                current = &sheet.parts.back();
            } else if (name.startsWith(u"end_of_"_s) || name == u"eov" || name == u"eoc") {
                current = nullptr;
            }
            continue;
        }
        // Blank lines, lines outside any part and unknown directives are dropped silently.
        if (current && !line.trimmed().isEmpty())
            current->lines.push_back(fromInline(line));
    }
    return sheet;
}

std::optional<QString> checkSheet(const QString& text)
{
    const QRegularExpression& directive = directivePattern();
    // A label is V or C with a number from 1 to 99 and no leading zero.
    static const QRegularExpression label(u"^[VC]([1-9]\\d?)$"_s);
    const QStringList lines = text.split(u'\n');
    bool inPart = false;
    int parts = 0;
    QStringList labels;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(u'\r');
        const QString where = u"Line "_s + QString::number(i + 1) + u": "_s;
        const QRegularExpressionMatch m = directive.match(line);
        if (!m.hasMatch()) {
            if (!inPart && !line.trimmed().isEmpty())
                return where + u"\""_s + line.trimmed()
                    + u"\" is outside any part. Put it between a part's start, "
                      "such as {start_of_verse: V1}, and its end."_s;
            continue;
        }
        const QString name = m.captured(1).toLower();
        const QString value = m.captured(2).trimmed();
        // An empty key value passes; only a value that keyRoot cannot read is refused.
        if (name == u"key" && !value.isEmpty() && !keyRoot(value))
            return where + u"\""_s + value + u"\" is not a key. Write it as in the key box: G, Bb, F#m."_s;
        if (name.startsWith(u"start_of_"_s) || name == u"sov" || name == u"soc") {
            const QRegularExpressionMatch l = label.match(value);
            if (!l.hasMatch())
                return where + u"the part needs a label such as V1 (verse 1) or C2 (chorus 2): {"_s + name
                    + u": V1}."_s;
            if (labels.contains(value))
                return where + u"the part "_s + value + u" is there twice."_s;
            labels.append(value);
            inPart = true;
            ++parts;
        } else if (name.startsWith(u"end_of_"_s) || name == u"eov" || name == u"eoc") {
            inPart = false;
        }
    }
    // Only the first problem is reported, with lines numbered from 1; a sheet with no part fails
    // even when it holds nothing wrong.
    if (parts == 0)
        return u"The sheet holds no part. Each part begins with a line such as {start_of_verse: V1} or "
               "{start_of_chorus: C1} and ends with {end_of_verse} or {end_of_chorus}."_s;
    return std::nullopt;
}

Sheet transposeSheet(const Sheet& sheet, const QString& toKey)
{
    const int semitones = interval(sheet.key, toKey);
    // The same key, an octave or an unreadable key returns the sheet untouched, its key text
    // included.
    if (semitones == 0)
        return sheet;
    Sheet out = sheet;
    // Chords are spelled after the target key, so moving to F writes Bb rather than A#.
    const bool flats = keyUsesFlats(toKey);
    for (Part& part : out.parts)
        for (Line& line : part.lines)
            line = transposeLine(line, semitones, flats);
    out.key = toKey.trimmed();
    return out;
}

QString companionPath(const QString& songFile)
{
    const qsizetype dot = songFile.lastIndexOf(u'.');
    const qsizetype slash = songFile.lastIndexOf(u'/');
    // The extension is replaced only when the last dot comes after the last '/': "x/Song.txt"
    // becomes "x/Song.chords", while "a.b/Song" becomes "a.b/Song.chords".
    return (dot > slash ? songFile.left(dot) : songFile) + u".chords"_s;
}

} // namespace Chords
