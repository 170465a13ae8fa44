#include "songs/ForeignSongFormats.h"

#include "base/ErrorReport.h"
#include "songs/SongText.h"

#include <QHash>
#include <QRegularExpression>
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

// Adds a part, or the lines to an earlier part of the same name (the same verse in another language).
void addPart(ForeignSong& song, const QString& name, bool chorus, const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        const QString l = simplified(line);
        if (!l.isEmpty())
            kept.append(l);
    }
    for (Part& part : song.parts) {
        if (part.name == name) {
            part.lines += kept;
            return;
        }
    }
    song.parts.push_back({name, chorus, kept});
}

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
QStringList readLines(QXmlStreamReader& xml)
{
    QString text;
    bool breaks = false;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            // OpenLP writes a line break inside a formatting tag as <tag name="br"/>.
            if (name == u"br" || (name == u"tag" && xml.attributes().value(u"name"_s) == u"br")) {
                text += QChar(0x2028);
                breaks = true;
                xml.skipCurrentElement();
            } else if (name == u"comment") {
                xml.skipCurrentElement();
            } else {
                ++depth; // chord, tag, beat: keep what they wrap
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        }
    }
    if (breaks) {
        text.replace(u'\n', u' ').replace(u'\r', u' ');
        return text.split(QChar(0x2028));
    }
    return text.split(u'\n');
}

ForeignSong parseOpenLyrics(QXmlStreamReader& xml)
{
    ForeignSong song;
    song.format = Format::OpenLyrics;
    QStringList titles;
    QString originalTitle;
    if (!songRoot(xml))
        return song;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"title") {
            const QString title = simplified(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            if (title.isEmpty() || titles.contains(title))
                continue;
            titles.append(title);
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
            QStringList lines;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"lines")
                    lines += readLines(xml);
                else
                    xml.skipCurrentElement();
            }
            addPart(song, partName.isEmpty() ? u"v"_s : partName, chorusName(partName), lines);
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
    QList<std::pair<QString, QStringList>> parts;
    auto partFor = [&parts](const QString& name) -> QStringList& {
        for (auto& part : parts) {
            if (part.first == name)
                return part.second;
        }
        parts.append({name, {}});
        return parts.back().second;
    };
    for (QString line : lyrics.split(u'\n')) {
        line.remove(u'\r');
        if (line.startsWith(u'.') || line.startsWith(u';'))
            continue;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            heading = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            partFor(heading);
            continue;
        }
        QString name = heading;
        if (!line.isEmpty() && line[0].isDigit()) {
            name = heading + line[0];
            line = line.mid(1);
        }
        // "||" parts a slide, "|" a line: both are line ends here.
        line.replace(u"||"_s, u"|"_s);
        for (const QString& piece : line.split(u'|'))
            partFor(name).append(piece);
    }
    for (const auto& [name, lines] : std::as_const(parts))
        addPart(song, name, chorusName(name), lines);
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
        else if (name == u"presentation")
            song.order = value.toLower().split(u' ', Qt::SkipEmptyParts);
        else if (name == u"hymn_number" && !value.isEmpty()) {
            // "Red Hymnal 123" or "123": the book's name, then its number
            static const QRegularExpression numbered(u"^(.*?)[\\s#:]*(\\d+[A-Za-z]?)$"_s);
            const auto match = numbered.match(value);
            if (match.hasMatch())
                song.songbooks.push_back({match.captured(1).trimmed(), match.captured(2)});
            else
                song.notes.append(u"Hymn Number: "_s + value);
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

const QRegularExpression& directivePattern()
{
    static const QRegularExpression pattern(
        u"^\\s*\\{\\s*([A-Za-z_]+)(?:-[A-Za-z]+)?\\s*(?:[:\\s]\\s*(.*?))?\\s*\\}\\s*$"_s);
    return pattern;
}

QString withoutChords(const QString& line)
{
    static const QRegularExpression chord(u"\\[[^\\]]*\\]"_s);
    QString text = line;
    text.remove(chord);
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
    static const QRegularExpression word(u"^\\s*(verse|chorus|refrain|bridge|pre-?chorus|tag|ending|intro|outro|"
                                         u"interlude|coda|coro|estrofa|vers|strophe)"
                                         "\\s*(#?\\s*\\d+[a-z]?)?\\s*(?:[:.)]\\s*(.*))?$"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(u"^\\s*(\\d{1,2})\\.?\\s*$"_s);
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
    const auto directive = [](const QString& line) { return directivePattern().match(line); };
    if (!lines.isEmpty() && directive(lines[0]).hasMatch())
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
        const auto match = directive(line);
        if (inlineChord.match(line).hasMatch()
            || (match.hasMatch() && known.contains(directiveName(match.captured(1)))))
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
    enum class Section { None, Verse, Chorus, Bridge, Skip } section = Section::None;
    QStringList block;
    int verses = 0, choruses = 0;
    QString lastChorus;
    auto flush = [&] {
        bool any = false;
        for (const QString& line : std::as_const(block))
            any = any || !simplified(line).isEmpty();
        if (any) {
            const bool chorus = section == Section::Chorus || section == Section::Bridge;
            const QString name = chorus ? u"c"_s + QString::number(++choruses) : u"v"_s + QString::number(++verses);
            addPart(song, name, chorus, block);
            song.order.append(name);
            if (chorus)
                lastChorus = name;
        }
        block.clear();
    };
    bool recalled = false;
    for (const QString& raw : textLines(text)) {
        if (raw.startsWith(u'#'))
            continue;
        const auto match = directivePattern().match(raw);
        if (match.hasMatch()) {
            const QString name = directiveName(match.captured(1));
            const QString value = simplified(match.captured(2));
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
        if (!simplified(line).isEmpty())
            block.append(line);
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
    QStringList footer;
    while (!parts.isEmpty()) {
        const QStringList& last = parts.back();
        bool isFooter = false;
        for (const QString& line : last)
            isFooter = isFooter || footerLine(line);
        if (!isFooter || plainLabel(last.front()).found)
            break;
        footer = last + footer;
        parts.removeLast();
    }
    for (const QString& line : std::as_const(footer))
        song.notes.append(simplified(line));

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
        bool known = false;
        for (const Part& part : song.parts)
            known = known || part.name == name;
        if (known && (block.isEmpty() || [&] {
                for (const Part& part : song.parts) {
                    if (part.name == name)
                        return part.lines == block;
                }
                return false;
            }())) {
            song.order.append(name); // a recall: "Chorus" again, alone or word for word
            repeated = true;
            continue;
        }
        if (known)
            name += u"'"_s; // the same label with other words: a part of its own
        addPart(song, name, chorus, block);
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
    return out;
}

} // namespace ForeignSongs
