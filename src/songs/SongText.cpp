/*
 * Turns song files into texts and parts and formats song data for the console. Raw bytes are
 * decoded as UTF-8 or else Windows-1252 and split into lines. readSongText then sorts those lines
 * into verse, chorus and notes texts joined by CR LF, and ProcessSong cuts those texts into
 * numbered parts held in fixed arrays indexed from 1, plus one PartLine per line. Alongside this
 * sit title casing, punctuation and accent stripping, export formatting, checks of typed keys and
 * keystroke filters for the search box and the letter jump.
 */
#include "songs/SongText.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "songs/SongRecord.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

static const QString CrLf = u"\r\n"_s;

static bool isWordSeparator(QChar c)
{
    // Whitespace and NUL end a word for titleCase; punctuation does not.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0);
}

QString titleCase(const QString& text)
{
    QString out = text;
    bool startOfWord = true;
    // A character is upper-cased when it starts the text or follows a separator and lower-cased
    // otherwise: "AMAZING grace" becomes "Amazing Grace".
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        out[i] = startOfWord ? c.toUpper() : c.toLower();
        startOfWord = isWordSeparator(c);
    }
    return out;
}

QString ConvertTitle(const QString& title)
{
    QString out = titleCase(VbConvert::trim(title));
    // The letter after a hyphen is raised again, since titleCase lowered it: "well-known" becomes
    // "Well-Known"; a hyphen before a space leaves the space.
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == u'-' && out[i + 1] != u' ')
            out[i + 1] = out[i + 1].toUpper();
    }
    return out;
}

static QChar plainLetter(QChar c)
{
    // Accented Latin-1 letters fold to their plain letter, such as 'é' to 'e'; every other
    // character is returned unchanged.
    switch (c.unicode()) {
    case u'À':
    case u'Á':
    case u'Â':
    case u'Ã':
    case u'Ä':
    case u'Å': return u'A';
    case u'à':
    case u'á':
    case u'â':
    case u'ã':
    case u'ä':
    case u'å': return u'a';
    case u'Ç': return u'C';
    case u'ç': return u'c';
    case u'È':
    case u'É':
    case u'Ê':
    case u'Ë': return u'E';
    case u'è':
    case u'é':
    case u'ê':
    case u'ë': return u'e';
    case u'Ì':
    case u'Í':
    case u'Î':
    case u'Ï': return u'I';
    case u'ì':
    case u'í':
    case u'î':
    case u'ï': return u'i';
    case u'Ñ': return u'N';
    case u'ñ': return u'n';
    case u'Ò':
    case u'Ó':
    case u'Ô':
    case u'Õ':
    case u'Ö': return u'O';
    case u'ò':
    case u'ó':
    case u'ô':
    case u'õ':
    case u'ö':
    case u'ø': return u'o';
    case u'Ù':
    case u'Ú':
    case u'Û':
    case u'Ü': return u'U';
    case u'ù':
    case u'ú':
    case u'û':
    case u'ü': return u'u';
    case u'Ý': return u'Y';
    case u'ý':
    case u'ÿ': return u'y';
    default: return c;
    }
}

static bool isStrippedPunctuation(QChar c)
{
    // ASCII punctuation, the tab and the curly single and double quotation marks are removed by
    // StripPunc.
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u'!':
    case u'?':
    case u';':
    case u':':
    case u'(':
    case u')':
    case u'-':
    case u'\'':
    case u'"':
    case u'\t':
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D: return true;
    default: return false;
    }
}

QString StripPunc(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Runs of spaces collapse first; the punctuation removal after it may leave two spaces again.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' && !out.isEmpty() && out.back() == u' ')
            continue;
        out += c;
    }
    QString result;
    result.reserve(out.size());
    // Kept characters have their accents folded, so "Jesús!" becomes "Jesus".
    for (QChar c : std::as_const(out)) {
        if (!isStrippedPunctuation(c))
            result += plainLetter(c);
    }
    return result;
}

QString decodeSongBytes(const QByteArray& bytes)
{
    // UTF-8 is tried first; bytes that asUtf8 rejects are read as Windows-1252.
    if (std::optional<QString> text = TextLines::asUtf8(bytes))
        return *text;
    return Cp1252::decode(bytes);
}

QStringList songLines(const QByteArray& bytes)
{
    return TextLines::splitText(decodeSongBytes(bytes));
}

static QString pastEnd()
{
    return u"Input past end of file"_s;
}

SongTexts readSongText(const QStringList& lines, bool songManagerOpen)
{
    // The first line is never read as song text, so fewer than two lines count as reading past the
    // end.
    if (lines.size() < 2)
        throw VersalumError(ErrorNumber::InputPastEnd, pastEnd());
    SongTexts texts;
    bool inVerses = false, inChoruses = false;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QString line = lines[n];
        // A line starting with "0." opens a notes block that runs to the next empty line; with no
        // empty line after it, the read fails. mid(3) drops the "0. " lead, and a later block
        // replaces an earlier one.
        if (line.startsWith(u"0."_s) && !songManagerOpen) {
            QStringList block {line};
            for (++n;; ++n) {
                if (n >= lines.size())
                    throw VersalumError(ErrorNumber::InputPastEnd, pastEnd());
                if (lines[n].isEmpty())
                    break;
                block.append(lines[n]);
            }
            texts.notesText = u"Special Notes About This Song"_s + CrLf + block.join(CrLf).mid(3);
            continue;
        }
        // Blank lines before the first text line are skipped.
        if (!inVerses && !inChoruses && line.isEmpty())
            continue;
        // A line starting with "Chorus" or "Coro" switches to the chorus text for the rest of the
        // file; there is no way back to verses. Its head is cut by length: "Chorus: " is 8
        // characters and "Coro: " is 6.
        const bool chorusHead = line.startsWith(u"Chorus"_s);
        const bool coroHead = !chorusHead && line.startsWith(u"Coro"_s);
        const bool toChorus = chorusHead || coroHead || inChoruses;
        QString& target = toChorus ? texts.chorusText : texts.verseText;
        if (toChorus)
            inChoruses = inChoruses || chorusHead || coroHead;
        else
            inVerses = true;
        // A line with a tab continues the line before it.
        if (line.contains(u'\t')) {
            // Trimmed in place: a copy of the whole text per such line made long songs quadratic.
            target.chop(std::min<qsizetype>(2, target.size()));
            while (target.endsWith(u' '))
                target.chop(1);
            target += u' ';
            // The first character is dropped whatever it is, then leading spaces: "Amazing
            // grace\r\n" followed by "\thow sweet" gives "Amazing grace how sweet\r\n".
            line = VbConvert::ltrim(line.mid(1));
        }
        if (chorusHead)
            target += line.mid(8);
        else if (coroHead)
            target += line.mid(6);
        else
            target += line;
        target += CrLf;
    }
    for (QString* text : {&texts.verseText, &texts.chorusText}) {
        // A trailing blank line and then the final CR LF are removed, so neither text ends with a
        // line break.
        if (text->endsWith(u"\r\n\r\n"_s))
            text->chop(4);
        if (text->endsWith(CrLf))
            text->chop(2);
    }
    for (int k = 1; k <= 6; ++k)
        texts.chorusText.remove(QString::number(k) + u": "_s);
    return texts;
}

QString SongParts::part(int kind, int number) const
{
    // Kind 0 is verses and kind 1 is choruses; the arrays are indexed by part number directly, so
    // slot 0 is unused.
    if (kind == 0 && number >= 1 && number <= SongVerseCount)
        return SongVerses[number];
    if (kind == 1 && number >= 1 && number <= SongChorusCount)
        return SongChoruses[number];
    return {};
}

static QStringList splitCrLf(const QString& text)
{
    // An empty text gives no lines rather than one empty line, so it yields no parts.
    return text.isEmpty() ? QStringList() : text.split(CrLf);
}

static bool startsWithDigit(const QString& line)
{
    return !line.isEmpty() && line[0] >= u'0' && line[0] <= u'9';
}

// Cuts one text into parts; false when the text has more parts than the limit allows.
template <size_t N>
static bool cutParts(const QString& text, int limit, bool chorus, std::array<QString, N>& parts, int& count)
{
    QString collecting;
    // Parts fill from slot 1. A blank line closes part j, and one met while j is already at the
    // limit fails, so the limit-th part can only be the last. Two blank lines in a row store and
    // count an empty part.
    int j = 1;
    const QStringList lines = splitCrLf(text);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty()) {
            if (j == limit)
                return false;
            parts[j] = collecting;
            collecting.clear();
            ++count;
            ++j;
        } else if (chorus) {
            // In choruses the first line and any line starting with a digit begin the part afresh,
            // dropping what was collected before.
            if (n == 0 || startsWithDigit(line))
                collecting = line + CrLf;
            else
                collecting += line + CrLf;
        } else if (startsWithDigit(line)) {
            // A verse line starting with a digit loses everything up to its first space: "2. Then
            // sings" becomes "Then sings"; a line without a space is kept whole.
            const qsizetype space = line.indexOf(u' ');
            collecting += (space < 0 ? line : line.mid(space + 1)) + CrLf;
        } else if (line[0] == u'{') {
            // A line starting with '{' restarts the part, dropping the lines collected before it.
            collecting = line + CrLf;
        } else {
            collecting += line + CrLf;
        }
    }
    if (!collecting.isEmpty()) {
        parts[j] = collecting;
        ++count;
    }
    return true;
}

template <size_t N> static void fillLines(const std::array<QString, N>& parts, int count, std::vector<PartLine>& lines)
{
    // Each line of parts 1..count becomes a PartLine carrying its part number.
    for (int v = 1; v <= count; ++v) {
        for (const QString& piece : splitCrLf(parts[v]))
            lines.push_back({piece, v});
    }
}

SongParts ProcessSong(const QString& verseText, const QString& chorusText, UserMessages& messages)
{
    SongParts parts;
    // Verses are cut before choruses; a failure returns at once with overLong set, no lines filled
    // and, for verses, the choruses not cut.
    if (!cutParts(verseText, SongParts::MaxVerses, false, parts.SongVerses, parts.SongVerseCount)) {
        messages.inform(u"This song has more than 14 verses. No more will be added."_s);
        parts.overLong = true;
        return parts;
    }
    if (!cutParts(chorusText, SongParts::MaxChoruses, true, parts.SongChoruses, parts.SongChorusCount)) {
        messages.inform(u"This song has more than 6 choruses. No more will be added."_s);
        parts.overLong = true;
        return parts;
    }
    fillLines(parts.SongVerses, parts.SongVerseCount, parts.verseLines);
    fillLines(parts.SongChoruses, parts.SongChorusCount, parts.chorusLines);
    return parts;
}

QString exportText(const QString& fileText)
{
    QString text = fileText;
    // Counting down matters: "4. " is inside "14. ", so higher numbers must be rewritten first.
    // Verse 1 follows with a break before as well as after, and "11. " no longer holds "1. " by
    // then.
    for (int k = 14; k >= 2; --k)
        text.replace(QString::number(k) + u". "_s, QString::number(k) + u"."_s + CrLf);
    for (int k = 3; k >= 1; --k) {
        const QString head = u"Chorus #"_s + QString::number(k) + u": "_s;
        text.replace(head, head + CrLf);
    }
    text.replace(u"1. "_s, CrLf + u"1. "_s + CrLf);
    for (const QString& word : {u"Chorus"_s, u"Coro"_s}) {
        const QString head = word + u": "_s;
        // When a blank line already comes before some "Chorus: " or "Coro: ", each such head only
        // gets a break after it; otherwise each gets one before as well.
        if (text.contains(CrLf + CrLf + head))
            text.replace(head, word + u":"_s + CrLf);
        else
            text.replace(head, CrLf + word + u":"_s + CrLf);
    }
    // Continuation lines marked by a tab are joined back with one space.
    text.replace(u" \r\n\t"_s, u" "_s);
    text.replace(u"\r\n\t"_s, u" "_s);
    return text;
}

QString exportFileName(const QString& songFileName)
{
    const QString name = VbConvert::rtrim(songFileName);
    const qsizetype dash = name.indexOf(u'-');
    // The name up to its first dash gets ".txt": "123-abc" gives "123.txt"; a name without a dash
    // is returned trimmed and without ".txt".
    return dash < 0 ? name : name.left(dash) + u".txt"_s;
}

namespace SongKeys {

QString normalise(const QString& key)
{
    const QString k = VbConvert::rtrim(key);
    // The first character stays as typed and the rest is lowered: "BB" becomes "Bb", and "c#"
    // stays a minor key.
    return k.left(1) + k.mid(1).toLower();
}

bool inList(const QString& key, const QString& list)
{
    // An empty key is accepted; any other key passes when it appears anywhere in the list as a
    // substring.
    return key.isEmpty() || list.contains(key);
}

int filterKeyPress(int keyAscii)
{
    // A–G, a–g (which includes the flat 'b'), '#' and 8 for backspace pass; any other key becomes
    // 0.
    if ((keyAscii >= 'A' && keyAscii <= 'G') || (keyAscii >= 'a' && keyAscii <= 'g') || keyAscii == '#'
        || keyAscii == 8)
        return keyAscii;
    return 0;
}

std::optional<QString> enterKey(const QString& boxText)
{
    const QString key = normalise(boxText);
    if (!inList(key, LongList))
        return std::nullopt;
    return key;
}

std::optional<QString> leaveConsoleKey(const QString& boxText)
{
    const QString text = VbConvert::rtrim(boxText);
    QString head, tail;
    // Only one or two characters are checked, as a letter a–g in either case with an optional "b"
    // or "#": "F#" passes and "H" fails. Other lengths return an empty string, not nullopt.
    if (text.size() == 1 || text.size() == 2) {
        head = text.left(1);
        tail = text.mid(1);
    }
    if (!head.isEmpty()) {
        const QChar letter = head[0].toLower();
        if (letter < u'a' || letter > u'g' || !(tail.isEmpty() || tail == u"b"_s || tail == u"#"_s))
            return std::nullopt;
    }
    return head + tail;
}

std::optional<QString> leaveManagerKey(const QString& boxText)
{
    const QString key = normalise(boxText);
    if (!inList(key, ShortList))
        return std::nullopt;
    return key;
}

QString storedImportKey(const QString& key)
{
    // An empty key is stored as "-"; others get the first character as typed and the rest lowered,
    // without trimming.
    return key.isEmpty() ? u"-"_s : key.left(1) + key.mid(1).toLower();
}

QString helpText()
{
    return u"Use A through G (modified by b or # as needed) for major keys."_s + CrLf
        + u"Use a through g (modified by b or # as needed) for minor keys."_s;
}

} // namespace SongKeys

SearchKeyResult searchKeyPress(const QString& boxText, int keyAscii, bool listHasEntries)
{
    SearchKeyResult r;
    // Enter (13) never searches; it moves to the list only when the list has entries. Backspace
    // (8) is passed on.
    if (keyAscii == 13) {
        r.focusList = listHasEntries;
        r.skipSearch = true;
        return r;
    }
    if (keyAscii == 8) {
        r.keyAscii = 8;
        return r;
    }
    const bool isDigit = keyAscii >= '0' && keyAscii <= '9';
    const bool isUpper = keyAscii >= 'A' && keyAscii <= 'Z';
    const bool isLower = keyAscii >= 'a' && keyAscii <= 'z';
    // For a title search, an upper-case letter is lowered by adding 32, 'A' 65 becoming 'a' 97;
    // lower case, space and a first digit in an empty box pass, and other keys are not passed on,
    // skipping the search unless they are Escape (27) or a digit.
    if (!startsWithDigit(boxText)) {
        if (isUpper)
            r.keyAscii = keyAscii + 32;
        else if (isLower || keyAscii == ' ' || (isDigit && boxText.isEmpty()))
            r.keyAscii = keyAscii;
        else
            r.skipSearch = keyAscii != 27 && !isDigit;
        return r;
    }
    if (isDigit) {
        // For a number search, digits pass while the box holds at most 3 characters, so a number
        // has at most 4 digits.
        if (boxText.size() <= 3)
            r.keyAscii = keyAscii;
    } else if (!isUpper && !isLower && keyAscii != ' ' && keyAscii != 27) {
        r.skipSearch = true;
    }
    return r;
}

int letterJump(const QStringList& titles, int selected, int letter)
{
    // Letter 0..25 stands for 'A'..'Z'. On a title already starting with it, the search resumes
    // after the selection and wraps to the top: with titles A1, A2, B, selected 1 and letter 0,
    // nothing follows, so index 0 is found. -1 means no match.
    if (letter < 0 || letter > 25 || titles.isEmpty())
        return -1;
    const QChar l(u'A' + letter);
    const bool onLetter = selected >= 0 && selected < titles.size() && titles[selected].startsWith(l);
    const int start = onLetter ? selected + 1 : 0;
    for (int i = start; i < titles.size(); ++i) {
        if (titles[i].startsWith(l))
            return i;
    }
    for (int i = 0; i < start && i < titles.size(); ++i) {
        if (titles[i].startsWith(l))
            return i;
    }
    return -1;
}
