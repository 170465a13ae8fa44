#include "songs/ForeignSongFormats.h"

#include "songs/Chords.h"

#include "base/ErrorReport.h"
#include "songs/SongText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace ForeignSongs {

namespace {

[[noreturn]] void notASong(const QString& reason)
{
    throw VersalumError(ErrorNumber::InvalidCall, reason);
}

// Spaces, tabs and line breaks inside a line become one space; the line is trimmed.
QString simplified(const QString& line)
{
    return line.simplified();
}

// A part's label kind from its name: bridges and pre-choruses are sung like a chorus, so they become one.
bool chorusName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    return n.startsWith(u'c') || n.startsWith(u'b') || n.startsWith(u'p') || n.startsWith(u'r');
}

// The parts of a song being read, found by name in constant time: a file of many thousand parts is read
// in linear time.
class Parts {
public:
    // stopBeyondConsole: for readers whose parts never merge, the reading stops as soon as the song has
    // more verses or choruses than the console shows, instead of reading the rest of a huge file.
    explicit Parts(ForeignSong& song, bool stopBeyondConsole = false)
        : m_song(song)
        , m_stop(stopBeyondConsole)
    {
    }
    // Adds a part, or the lines to an earlier part of the same name (the same verse in another language).
    // chordLines, when given, are the lines with their chords inline, one for each of lines.
    void add(const QString& name, bool chorus, const QStringList& lines, const QStringList& chordLines = {})
    {
        QStringList kept, keptChords;
        bool anyChord = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString l = simplified(lines[i]);
            if (l.isEmpty())
                continue;
            kept.append(l);
            const QString withChords = i < chordLines.size() ? chordLines[i].trimmed() : l;
            anyChord = anyChord || withChords.contains(u'[');
            keptChords.append(withChords);
        }
        if (!anyChord)
            keptChords.clear();
        if (const Part* part = find(name)) {
            Part& earlier = m_song.parts[size_t(part - m_song.parts.data())];
            // Another language's lines carry no chords of their own: the chords stay with the first.
            if (!earlier.chordLines.isEmpty())
                earlier.chordLines += kept;
            earlier.lines += kept;
            return;
        }
        if (m_stop && !kept.isEmpty()) {
            if (!chorus && ++m_verses > SongParts::MaxVerses)
                notASong(u"it has more than %1 verses, more than the console can show"_s.arg(SongParts::MaxVerses));
            if (chorus && ++m_choruses > SongParts::MaxChoruses)
                notASong(u"it has more than %1 choruses, more than the console can show"_s.arg(SongParts::MaxChoruses));
        }
        m_at.insert(name, m_song.parts.size());
        m_song.parts.push_back({name, chorus, kept, keptChords});
    }
    const Part* find(const QString& name) const
    {
        const auto it = m_at.constFind(name);
        return it == m_at.cend() ? nullptr : &m_song.parts[*it];
    }

private:
    ForeignSong& m_song;
    bool m_stop = false;
    int m_verses = 0;
    int m_choruses = 0;
    QHash<QString, size_t> m_at;
};

QString skipBom(const QString& text)
{
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

// XML as the file declares it; a file whose bytes do not match its declared encoding (Windows-1252
// saved under a UTF-8 declaration) is read again through the program's own decoding.
template <typename Parse> ForeignSong readXml(const QByteArray& bytes, Parse parse)
{
    QXmlStreamReader xml(bytes);
    ForeignSong song = parse(xml);
    if (!xml.hasError())
        return song;
    const QString firstError = u"the XML is damaged at line %1: %2"_s.arg(xml.lineNumber()).arg(xml.errorString());
    QXmlStreamReader decoded(skipBom(decodeSongBytes(bytes)));
    song = parse(decoded);
    if (decoded.hasError())
        notASong(firstError);
    return song;
}

// The root must be <song>, whatever its namespace.
bool songRoot(QXmlStreamReader& xml)
{
    if (!xml.readNextStartElement())
        return false;
    if (xml.name() == u"song")
        return true;
    notASong(u"it is XML but not a song (its first element is <"_s + xml.name().toString() + u">)"_s);
}

// --- OpenLyrics

// The text of one <lines> element: <br/> ends a line; without any <br/> the file's own line breaks do.
// Chords, comments and formatting tags are dropped, the words they wrap kept.
struct XmlLines {
    QStringList lines;
    QStringList chordLines; // the same with "[name]" where a chord stands
};
XmlLines readLines(QXmlStreamReader& xml)
{
    QString text;
    QString withChords;
    bool breaks = false;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            // OpenLP writes a line break inside a formatting tag as <tag name="br"/>.
            if (name == u"br" || (name == u"tag" && xml.attributes().value(u"name"_s) == u"br")) {
                text += QChar(0x2028);
                withChords += QChar(0x2028);
                breaks = true;
                xml.skipCurrentElement();
            } else if (name == u"comment") {
                xml.skipCurrentElement();
            } else {
                if (name == u"chord") {
                    // 0.8 names the chord whole; 0.9 gives its root, structure and bass apart.
                    const auto a = xml.attributes();
                    QString chord = a.value(u"name"_s).toString();
                    if (chord.isEmpty() && a.hasAttribute(u"root"_s)) {
                        chord = a.value(u"root"_s).toString() + a.value(u"structure"_s).toString();
                        if (a.hasAttribute(u"bass"_s))
                            chord += u'/' + a.value(u"bass"_s).toString();
                    }
                    chord.remove(u'[').remove(u']');
                    if (!chord.trimmed().isEmpty())
                        withChords += u'[' + chord.trimmed() + u']';
                }
                ++depth; // chord, tag, beat: keep what they wrap
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters) {
            text += xml.text();
            withChords += xml.text();
        }
    }
    if (breaks) {
        text.replace(u'\n', u' ').replace(u'\r', u' ');
        withChords.replace(u'\n', u' ').replace(u'\r', u' ');
        return {text.split(QChar(0x2028)), withChords.split(QChar(0x2028))};
    }
    return {text.split(u'\n'), withChords.split(u'\n')};
}

ForeignSong parseOpenLyrics(QXmlStreamReader& xml)
{
    ForeignSong song;
    song.format = Format::OpenLyrics;
    QStringList titles;
    QSet<QString> titleSet;
    QString originalTitle;
    Parts parts(song);
    if (!songRoot(xml))
        return song;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"title") {
            const QString title = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            if (title.isEmpty() || titleSet.contains(title))
                continue;
            titles.append(title);
            titleSet.insert(title);
            if (attributes.value(u"original"_s) == u"true" && originalTitle.isEmpty())
                originalTitle = title;
        } else if (name == u"author") {
            const QString author = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            const auto type = attributes.value(u"type"_s);
            const QString label = type == u"words" ? u"Words"_s
                : type == u"music"                 ? u"Music"_s
                : type == u"translation"           ? u"Translation"_s
                : type == u"arrangement"           ? u"Arrangement"_s
                                                   : u"Author"_s;
            if (!author.isEmpty())
                song.notes.append(label + u": "_s + author);
        } else if (name == u"copyright") {
            const QString text = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            if (!text.isEmpty())
                song.notes.append(u"Copyright: "_s + text);
        } else if (name == u"ccliNo") {
            const QString text = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            if (!text.isEmpty())
                song.notes.append(u"CCLI: "_s + text);
        } else if (name == u"publisher") {
            const QString text = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            if (!text.isEmpty())
                song.notes.append(u"Publisher: "_s + text);
        } else if (name == u"key") {
            song.key = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == u"verseOrder") {
            song.order = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements))
                             .toLower()
                             .split(u' ', Qt::SkipEmptyParts);
        } else if (name == u"songbook") {
            const QString book = simplified(attributes.value(u"name"_s).toString());
            if (!book.isEmpty())
                song.songbooks.push_back({book, simplified(attributes.value(u"entry"_s).toString())});
        } else if (name == u"comments") {
            while (xml.readNextStartElement()) {
                const QString text = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements));
                if (!text.isEmpty())
                    song.notes.append(u"Comment: "_s + text);
            }
        } else if (name == u"instrument" || name == u"format") {
            xml.skipCurrentElement(); // music without words; display tags
        } else if (name == u"verse") {
            const QString partName = attributes.value(u"name"_s).toString().trimmed().toLower();
            QStringList lines, chordLines;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"lines") {
                    XmlLines read = readLines(xml);
                    lines += read.lines;
                    chordLines += read.chordLines;
                } else {
                    xml.skipCurrentElement();
                }
            }
            parts.add(partName.isEmpty() ? u"v"_s : partName, chorusName(partName), lines, chordLines);
        }
    }
    song.title = originalTitle.isEmpty() ? titles.value(0) : originalTitle;
    for (const QString& title : std::as_const(titles)) {
        if (title != song.title)
            song.otherTitles.append(title);
    }
    return song;
}

// --- OpenSong

// OpenSong's lyrics: "[V1]" headings, "." chord lines, ";" comments, lyric lines led by a space; a
// digit leading a line under a heading without number gives the verse ("[V]" then " 1..." " 2...").
void readOpenSongLyrics(ForeignSong& song, const QString& lyrics)
{
    QString heading = u"v"_s;
    struct Lines {
        QStringList lines;
        QStringList chordLines;
    };
    std::vector<std::pair<QString, Lines>> parts;
    QHash<QString, size_t> at;
    auto partFor = [&parts, &at](const QString& name) -> Lines& {
        const auto it = at.constFind(name);
        if (it != at.cend())
            return parts[*it].second;
        at.insert(name, parts.size());
        parts.push_back({name, {}});
        return parts.back().second;
    };
    QString chordRow; // the "." row over the next lyric row
    for (QString line : lyrics.split(u'\n')) {
        line.remove(u'\r');
        if (line.startsWith(u'.')) {
            chordRow = line;
            continue;
        }
        if (line.startsWith(u';'))
            continue;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            heading = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            partFor(heading);
            continue;
        }
        QString name = heading;
        const QString row = std::exchange(chordRow, QString());
        const QString withChords = row.isEmpty() ? QString() : Chords::toInline(Chords::fromChordRow(row, line));
        if (!line.isEmpty() && line[0].isDigit()) {
            name = heading + line[0];
            line = line.mid(1);
        }
        // "||" parts a slide, "|" a line: both are line ends here.
        line.replace(u"||"_s, u"|"_s);
        Lines& part = partFor(name);
        const QStringList pieces = line.split(u'|');
        for (const QString& piece : pieces) {
            part.lines.append(piece);
            // A chord row over a line cut in pieces cannot be placed on them: those pieces go without chords.
            part.chordLines.append(pieces.size() == 1 && !withChords.isEmpty() ? withChords : piece);
        }
    }
    Parts songParts(song);
    for (const auto& [name, lines] : std::as_const(parts))
        songParts.add(name, chorusName(name), lines.lines, lines.chordLines);
}

ForeignSong parseOpenSong(QXmlStreamReader& xml)
{
    ForeignSong song;
    song.format = Format::OpenSong;
    if (!songRoot(xml))
        return song;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        const QString value = simplified(text);
        if (name == u"title")
            song.title = value;
        else if (name == u"lyrics")
            readOpenSongLyrics(song, text);
        else if (name == u"author" && !value.isEmpty())
            song.notes.append(u"Author: "_s + value);
        else if (name == u"copyright" && !value.isEmpty())
            song.notes.append(u"Copyright: "_s + value);
        else if (name == u"ccli" && !value.isEmpty())
            song.notes.append(u"CCLI: "_s + value);
        else if (name == u"key")
            song.key = value;
        else if (name == u"capo")
            song.capo = std::clamp(value.toInt(), 0, 11);
        else if (name == u"presentation")
            song.order = value.toLower().split(u' ', Qt::SkipEmptyParts);
        else if (name == u"hymn_number" && !value.isEmpty()) {
            // "Red Hymnal 123" or "123": the book's name, then its number
            // Read from the end, without a pattern that could try every split of a long value.
            qsizetype end = value.size();
            if (end > 0 && value[end - 1].isLetter() && value[end - 1].unicode() < 128)
                --end;
            qsizetype digits = end;
            while (digits > 0 && value[digits - 1] >= u'0' && value[digits - 1] <= u'9')
                --digits;
            if (digits < end) {
                qsizetype name = digits;
                while (name > 0 && (value[name - 1].isSpace() || value[name - 1] == u'#' || value[name - 1] == u':'))
                    --name;
                song.songbooks.push_back({value.left(name).trimmed(), value.mid(digits)});
            } else {
                song.notes.append(u"Hymn Number: "_s + value);
            }
        }
    }
    return song;
}

// --- ChordPro

QString directiveName(const QString& name)
{
    static const QHash<QString, QString> shortForms {{u"t"_s, u"title"_s}, {u"st"_s, u"subtitle"_s},
        {u"soc"_s, u"start_of_chorus"_s}, {u"eoc"_s, u"end_of_chorus"_s}, {u"sov"_s, u"start_of_verse"_s},
        {u"eov"_s, u"end_of_verse"_s}, {u"sob"_s, u"start_of_bridge"_s}, {u"eob"_s, u"end_of_bridge"_s},
        {u"sot"_s, u"start_of_tab"_s}, {u"eot"_s, u"end_of_tab"_s}, {u"sog"_s, u"start_of_grid"_s},
        {u"eog"_s, u"end_of_grid"_s}, {u"c"_s, u"comment"_s}, {u"ci"_s, u"comment_italic"_s},
        {u"cb"_s, u"comment_box"_s}, {u"ns"_s, u"new_song"_s}};
    const QString n = name.trimmed().toLower();
    return shortForms.value(n, n);
}

// A directive line: "{name}", "{name: value}", "{name value}", "{name-selector: value}", with spaces
// anywhere between. Read by hand in one pass: a pattern with several runs of spaces side by side tried
// every way of sharing a long run of spaces between them, for every line of a file.
struct Directive {
    bool found = false;
    QString name;
    QString value; // trimmed
};

Directive directiveOf(const QString& line)
{
    Directive d;
    const qsizetype size = line.size();
    qsizetype end = size;
    while (end > 0 && line[end - 1].isSpace())
        --end;
    if (end == 0 || line[end - 1] != u'}')
        return d;
    --end; // the closing brace
    qsizetype i = 0;
    while (i < end && line[i].isSpace())
        ++i;
    if (i >= end || line[i] != u'{')
        return d;
    ++i;
    while (i < end && line[i].isSpace())
        ++i;
    const auto asciiLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const qsizetype nameStart = i;
    while (i < end && (asciiLetter(line[i]) || line[i] == u'_'))
        ++i;
    if (i == nameStart)
        return d;
    const qsizetype nameEnd = i;
    if (i < end && line[i] == u'-') {
        ++i;
        const qsizetype selector = i;
        while (i < end && asciiLetter(line[i]))
            ++i;
        if (i == selector)
            return d;
    }
    const qsizetype afterName = i;
    while (i < end && line[i].isSpace())
        ++i;
    if (i < end) {
        // a value needs a colon or a space after the name
        if (line[i] == u':')
            ++i;
        else if (i == afterName)
            return d;
    }
    d.found = true;
    d.name = line.mid(nameStart, nameEnd - nameStart);
    d.value = line.mid(i, end - i).trimmed();
    return d;
}

// "[chords]" taken out; a "[" without a "]" after it stays as written. One pass over the line.
QString withoutChords(const QString& line)
{
    if (!line.contains(u'['))
        return line;
    QString text;
    text.reserve(line.size());
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype open = line.indexOf(u'[', i);
        if (open < 0)
            break;
        const qsizetype close = line.indexOf(u']', open + 1);
        if (close < 0)
            break; // no "]" further on: the rest is kept whole
        text += QStringView(line).mid(i, open - i);
        i = close + 1;
    }
    text += QStringView(line).mid(i);
    return text;
}

// --- Plain text

struct Label {
    bool found = false;
    QString name; // "verse 1", "chorus", "1"
    bool chorus = false;
    QString rest; // text after "Verse 1:" on the same line
};

Label plainLabel(const QString& line)
{
    // Possessive runs of spaces: a line of a label and many spaces is read once, not once per way of
    // sharing the spaces between the runs.
    static const QRegularExpression word(u"^\\s*+(verse|chorus|refrain|bridge|pre-?chorus|tag|ending|intro|outro|"
                                         u"interlude|coda|coro|estrofa|vers|strophe)"
                                         "\\s*+(#?\\s*+\\d+[a-z]?)?\\s*+(?:[:.)]\\s*+(.*))?$"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(u"^\\s*+(\\d{1,2})\\.?\\s*+$"_s);
    Label label;
    auto match = word.match(line);
    if (match.hasMatch()) {
        const QString kind = match.captured(1).toLower();
        QString n = match.captured(2);
        n.remove(u'#').remove(u' ');
        label.found = true;
        label.chorus = kind == u"chorus" || kind == u"refrain" || kind == u"bridge" || kind.startsWith(u"pre")
            || kind == u"coro";
        label.name = kind + (n.isEmpty() ? QString() : u' ' + n.toLower());
        label.rest = match.captured(3).trimmed();
        return label;
    }
    match = number.match(line);
    if (match.hasMatch()) {
        label.found = true;
        label.name = u"verse "_s + QString::number(match.captured(1).toInt());
    }
    return label;
}

// The author, copyright and licence lines that licensing services put under the lyrics.
bool footerLine(const QString& line)
{
    static const QRegularExpression footer(
        u"©|\\(c\\)|copyright|ccli|public domain|all rights reserved|songselect|licen[cs]e|"
        "^words( and music)?\\b|^music\\b|^written by|^author|^admin\\.? by|www\\.|https?://"_s,
        QRegularExpression::CaseInsensitiveOption);
    return footer.match(line).hasMatch();
}

QList<QStringList> blocks(const QStringList& lines)
{
    QList<QStringList> result;
    QStringList block;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            if (!block.isEmpty())
                result.append(block);
            block.clear();
        } else {
            block.append(line);
        }
    }
    if (!block.isEmpty())
        result.append(block);
    return result;
}

QStringList textLines(const QString& text)
{
    QString t = skipBom(text);
    t.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    return t.split(u'\n');
}

bool nativeHeading(const QString& line)
{
    static const QRegularExpression heading(u"^(\\d+\\. \\S|(Chorus|Coro)(:| #\\d+:) \\S)"_s);
    return heading.match(line).hasMatch();
}

// Normalised for comparing hymnal names: letters and digits only, lower case.
QString bookKey(const QString& name)
{
    QString key;
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            key += c.toLower();
    }
    return key;
}

} // namespace

QString formatName(Format format)
{
    switch (format) {
    case Format::Versalum: return u"Versalum"_s;
    case Format::OpenLyrics: return u"OpenLyrics"_s;
    case Format::ChordPro: return u"ChordPro"_s;
    case Format::OpenSong: return u"OpenSong"_s;
    case Format::PlainText: return u"plain text"_s;
    }
    return {};
}

Format detect(const QByteArray& bytes, const QString& fileName)
{
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size()
        && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    if (start < bytes.size() && bytes[start] == '<') {
        // Both XML formats have a <song> root; only OpenLyrics puts its data under <properties>.
        const QByteArray head = bytes.left(4096);
        if (head.contains("<properties") || head.contains("openlyrics") || bytes.contains("<verse"))
            return Format::OpenLyrics;
        return Format::OpenSong;
    }
    const QStringList lines = textLines(decodeSongBytes(bytes));
    if (!lines.isEmpty() && directiveOf(lines[0]).found)
        return Format::ChordPro;
    // Versalum's own form first: a bracket line ("[12,0,0,G]"), or a body that begins like a stored song
    // (after its notes block, which the export form keeps as it is).
    static const QRegularExpression bracket(u"^\\[(\\d|[^\\]]*,)"_s);
    if (lines.size() > 1 && bracket.match(lines[1]).hasMatch())
        return Format::Versalum;
    qsizetype firstBody = 1;
    while (firstBody < lines.size() && lines[firstBody].isEmpty())
        ++firstBody;
    if (firstBody < lines.size() && lines[firstBody].startsWith(u"0."_s)) {
        while (firstBody < lines.size() && !lines[firstBody].isEmpty())
            ++firstBody;
        while (firstBody < lines.size() && lines[firstBody].isEmpty())
            ++firstBody;
    }
    if (firstBody < lines.size() && nativeHeading(lines[firstBody]))
        return Format::Versalum;
    const QString suffix = fileName.section(u'.', -1).toLower();
    if (suffix == u"cho" || suffix == u"chopro" || suffix == u"chordpro" || suffix == u"crd" || suffix == u"pro")
        return Format::ChordPro;
    static const QRegularExpression inlineChord(u"\\[[A-G][#b]?[^\\]\\s]{0,8}\\]"_s);
    static const QStringList known {u"title"_s, u"subtitle"_s, u"start_of_chorus"_s, u"start_of_verse"_s,
        u"start_of_bridge"_s, u"chorus"_s, u"comment"_s, u"key"_s, u"artist"_s, u"composer"_s, u"copyright"_s};
    for (const QString& line : lines) {
        if (line.contains(u'[') && inlineChord.match(line).hasMatch()) // the pattern only where it can match
            return Format::ChordPro;
        const Directive d = directiveOf(line);
        if (d.found && known.contains(directiveName(d.name)))
            return Format::ChordPro;
    }
    if (firstBody < lines.size())
        return Format::PlainText;
    return Format::Versalum; // a title alone: the import's own message says what is missing
}

ForeignSong readOpenLyrics(const QByteArray& bytes)
{
    return readXml(bytes, parseOpenLyrics);
}

ForeignSong readOpenSong(const QByteArray& bytes)
{
    return readXml(bytes, parseOpenSong);
}

ForeignSong readChordPro(const QString& text)
{
    ForeignSong song;
    song.format = Format::ChordPro;
    Parts parts(song, true);
    enum class Section { None, Verse, Chorus, Bridge, Skip } section = Section::None;
    QStringList block;
    QStringList chordBlock; // the block's lines with their chords
    int verses = 0, choruses = 0;
    QString lastChorus;
    auto flush = [&] {
        bool any = false;
        for (const QString& line : std::as_const(block))
            any = any || !simplified(line).isEmpty();
        if (any) {
            const bool chorus = section == Section::Chorus || section == Section::Bridge;
            const QString name = chorus ? u"c"_s + QString::number(++choruses) : u"v"_s + QString::number(++verses);
            parts.add(name, chorus, block, chordBlock);
            song.order.append(name);
            if (chorus)
                lastChorus = name;
        }
        block.clear();
        chordBlock.clear();
    };
    bool recalled = false;
    for (const QString& raw : textLines(text)) {
        if (raw.startsWith(u'#'))
            continue;
        const Directive directive = directiveOf(raw);
        if (directive.found) {
            const QString name = directiveName(directive.name);
            const QString value = simplified(directive.value);
            if (name == u"new_song" && !song.title.isEmpty())
                break; // a file of several songs: the first one
            if (name == u"title") {
                if (song.title.isEmpty())
                    song.title = value;
            } else if (name == u"subtitle" || name == u"artist" || name == u"composer" || name == u"lyricist"
                || name == u"arranger" || name == u"copyright" || name == u"ccli" || name == u"album") {
                static const QHash<QString, QString> labels {{u"subtitle"_s, u"Subtitle"_s}, {u"artist"_s, u"Artist"_s},
                    {u"composer"_s, u"Music"_s}, {u"lyricist"_s, u"Words"_s}, {u"arranger"_s, u"Arrangement"_s},
                    {u"copyright"_s, u"Copyright"_s}, {u"ccli"_s, u"CCLI"_s}, {u"album"_s, u"Album"_s}};
                if (!value.isEmpty())
                    song.notes.append(labels.value(name) + u": "_s + value);
            } else if (name == u"key") {
                song.key = value;
            } else if (name == u"capo") {
                song.capo = std::clamp(value.toInt(), 0, 11);
            } else if (name.startsWith(u"start_of_")) {
                flush();
                section = name == u"start_of_chorus" ? Section::Chorus
                    : name == u"start_of_bridge"     ? Section::Bridge
                    : name == u"start_of_verse"      ? Section::Verse
                                                     : Section::Skip;
            } else if (name.startsWith(u"end_of_")) {
                if (section != Section::Skip)
                    flush();
                block.clear();
                chordBlock.clear();
                section = Section::None;
            } else if (name == u"chorus") {
                flush();
                if (!lastChorus.isEmpty()) {
                    song.order.append(lastChorus);
                    recalled = true;
                }
            }
            continue; // comments and other directives show nothing on the screen
        }
        if (section == Section::Skip)
            continue;
        if (raw.trimmed().isEmpty()) {
            if (section == Section::None || section == Section::Verse)
                flush();
            continue;
        }
        const QString line = withoutChords(raw);
        if (!simplified(line).isEmpty()) {
            block.append(line);
            chordBlock.append(raw);
        }
    }
    flush();
    // Without {title} the first lyric line names the song, as a person would call it.
    if (song.title.isEmpty() && !song.parts.empty() && !song.parts.front().lines.isEmpty())
        song.title = song.parts.front().lines.front();
    // Sung in file order, each once: no order worth noting.
    if (!recalled)
        song.order.clear();
    return song;
}

ForeignSong readPlainText(const QString& text)
{
    ForeignSong song;
    song.format = Format::PlainText;
    QStringList lines = textLines(text);
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        notASong(u"the file is empty"_s);
    song.title = simplified(lines.takeFirst());
    QList<QStringList> parts = blocks(lines);
    // The author, copyright and licence lines at the end.
    qsizetype footerStart = parts.size();
    while (footerStart > 0) {
        const QStringList& last = parts[footerStart - 1];
        bool isFooter = false;
        for (const QString& line : last)
            isFooter = isFooter || footerLine(line);
        if (!isFooter || plainLabel(last.front()).found)
            break;
        --footerStart;
    }
    for (qsizetype b = footerStart; b < parts.size(); ++b) {
        for (const QString& line : std::as_const(parts[b]))
            song.notes.append(simplified(line));
    }
    parts.resize(footerStart);
    Parts songParts(song, true);

    int verses = 0;
    bool repeated = false;
    for (QStringList block : std::as_const(parts)) {
        if (block.front().startsWith(u"0. "_s) || block.front() == u"0."_s) {
            // the notes block of Versalum's own export form
            QString first = block.takeFirst().mid(2).trimmed();
            song.notes = QStringList {first} + block + song.notes;
            continue;
        }
        Label label = plainLabel(block.front());
        if (!label.found && block.size() > 1) {
            // "Chorus #2:" of the export form
            static const QRegularExpression numbered(u"^\\s*(Chorus|Coro) #(\\d):\\s*$"_s);
            const auto match = numbered.match(block.front());
            if (match.hasMatch())
                label = {true, u"chorus "_s + match.captured(2), true, {}};
        }
        QString name;
        bool chorus = false;
        if (label.found) {
            block.removeFirst();
            if (!label.rest.isEmpty())
                block.prepend(label.rest);
            name = label.name;
            chorus = label.chorus;
        } else {
            name = u"verse "_s + QString::number(verses + 1);
        }
        if (!chorus)
            ++verses;
        const Part* knownPart = songParts.find(name);
        const bool known = knownPart != nullptr;
        if (known && (block.isEmpty() || knownPart->lines == block)) {
            song.order.append(name); // a recall: "Chorus" again, alone or word for word
            repeated = true;
            continue;
        }
        if (known)
            name += u"'"_s; // the same label with other words: a part of its own
        songParts.add(name, chorus, block);
        song.order.append(name);
    }
    if (!repeated)
        song.order.clear();
    return song;
}

ForeignSong read(const QByteArray& bytes, Format format)
{
    switch (format) {
    case Format::OpenLyrics: return readOpenLyrics(bytes);
    case Format::OpenSong: return readOpenSong(bytes);
    case Format::ChordPro: return readChordPro(decodeSongBytes(bytes));
    case Format::PlainText:
    case Format::Versalum: break;
    }
    return readPlainText(decodeSongBytes(bytes));
}

QString mapKey(const QString& text)
{
    static const QRegularExpression pattern(u"^([A-Ga-g])\\s*([#♯b♭]?)\\s*(m|min|minor|moll|-)?$"_s);
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    QString accidental = match.captured(2);
    if (accidental == u"♯")
        accidental = u"#"_s;
    else if (accidental == u"♭")
        accidental = u"b"_s;
    const bool minor = !match.captured(3).isEmpty();
    const QString root = match.captured(1);
    const QString key = (minor ? root.toLower() : root.toUpper()) + accidental;
    return SongKeys::inList(key, SongKeys::LongList) ? key : QString();
}

Converted convert(const ForeignSong& song, const std::array<QString, 3>& bookNames)
{
    Converted out;
    out.title = song.title;
    if (out.title.isEmpty())
        notASong(u"no song title was found in it"_s);

    // Verses numbered in file order, then the choruses; the labels the song order uses for them.
    QHash<QString, QString> labels;
    std::vector<const Part*> verses, choruses;
    for (const Part& part : song.parts) {
        if (part.lines.isEmpty())
            continue;
        (part.chorus ? choruses : verses).push_back(&part);
    }
    if (verses.empty() && choruses.empty())
        notASong(u"it has a title but no verses or chorus"_s);
    // The console holds 14 verses and 6 choruses: a longer song would be stored and then never shown.
    if (verses.size() > size_t(SongParts::MaxVerses))
        notASong(
            u"it has %1 verses, more than the %2 the console can show"_s.arg(verses.size()).arg(SongParts::MaxVerses));
    if (choruses.size() > size_t(SongParts::MaxChoruses))
        notASong(u"it has %1 choruses, more than the %2 the console can show"_s.arg(choruses.size())
                     .arg(SongParts::MaxChoruses));
    for (size_t v = 0; v < verses.size(); ++v)
        labels.insert(verses[v]->name, u"V"_s + QString::number(v + 1));
    for (size_t c = 0; c < choruses.size(); ++c)
        labels.insert(choruses[c]->name, choruses.size() == 1 ? u"C"_s : u"C"_s + QString::number(c + 1));

    QStringList notes;
    if (!song.order.isEmpty()) {
        QStringList order;
        for (const QString& name : song.order) {
            if (labels.contains(name)) {
                order.append(labels.value(name));
                continue;
            }
            // "v1" naming the parts "v1a" and "v1b" of a verse sung in two pieces
            for (const Part* part : verses) {
                if (part->name.startsWith(name) && part->name.size() == name.size() + 1 && part->name.back().isLetter())
                    order.append(labels.value(part->name));
            }
            for (const Part* part : choruses) {
                if (part->name.startsWith(name) && part->name.size() == name.size() + 1 && part->name.back().isLetter())
                    order.append(labels.value(part->name));
            }
        }
        if (!order.isEmpty())
            notes.append(u"Song Order: "_s + order.join(u' '));
    }
    if (!song.otherTitles.isEmpty())
        notes.append(u"Also Known As: "_s + song.otherTitles.join(u"; "_s));
    notes += song.notes;

    if (!song.key.isEmpty()) {
        out.key = mapKey(song.key);
        if (out.key.isEmpty())
            notes.append(u"Key: "_s + song.key);
    }
    static const QRegularExpression plainNumber(u"^\\d{1,5}$"_s);
    for (const SongbookEntry& entry : song.songbooks) {
        const QString key = bookKey(entry.name);
        int book = -1;
        for (int b = 0; b < 3 && !key.isEmpty(); ++b) {
            if (bookKey(bookNames[size_t(b)]) == key && bookKey(bookNames[size_t(b)]) != u"nobook")
                book = b;
        }
        const int number = plainNumber.match(entry.entry).hasMatch() ? entry.entry.toInt() : 0;
        if (book >= 0 && number > 0 && number <= 32767 && out.numbers[size_t(book)] == 0)
            out.numbers[size_t(book)] = number;
        else if (entry.name.isEmpty())
            notes.append(u"Hymn Number: "_s + entry.entry);
        else
            notes.append(u"Song Book: "_s + entry.name + (entry.entry.isEmpty() ? QString() : u' ' + entry.entry));
    }

    // The notes block: its first line carries the "0. " that marks it.
    for (qsizetype n = 0; n < notes.size(); ++n)
        out.body.append(n == 0 ? u"0. "_s + simplified(notes[n]) : simplified(notes[n]));
    if (!notes.isEmpty())
        out.body.append(QString());
    for (size_t v = 0; v < verses.size(); ++v) {
        const QStringList& lines = verses[v]->lines;
        out.body.append(QString::number(v + 1) + u". "_s + lines[0]);
        out.body += lines.mid(1);
        out.body.append(QString());
    }
    for (size_t c = 0; c < choruses.size(); ++c) {
        const QStringList& lines = choruses[c]->lines;
        const QString heading = choruses.size() == 1 ? u"Chorus: "_s : u"Chorus #"_s + QString::number(c + 1) + u": "_s;
        out.body.append(heading + lines[0]);
        out.body += lines.mid(1);
        out.body.append(QString());
    }
    while (!out.body.isEmpty() && out.body.back().isEmpty())
        out.body.removeLast();

    // The chords, by the labels the console gives the parts.
    Chords::Sheet sheet;
    const auto addChords = [&sheet](const Part* part, const QString& label) {
        if (part->chordLines.isEmpty())
            return;
        Chords::Part chordPart {label, {}};
        for (const QString& line : part->chordLines)
            chordPart.lines.push_back(Chords::fromInline(line));
        sheet.parts.push_back(std::move(chordPart));
    };
    for (size_t v = 0; v < verses.size(); ++v)
        addChords(verses[v], u"V"_s + QString::number(v + 1));
    for (size_t c = 0; c < choruses.size(); ++c)
        addChords(choruses[c], u"C"_s + QString::number(c + 1));
    if (!sheet.empty()) {
        sheet.title = out.title;
        sheet.key = out.key.isEmpty() ? song.key.trimmed() : out.key;
        sheet.capo = song.capo;
        out.chords = Chords::format(sheet);
    }
    return out;
}

} // namespace ForeignSongs
