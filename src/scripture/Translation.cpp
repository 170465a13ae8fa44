/*
 * Reads, checks and writes a translation file: a signature line, key=value header lines ended by
 * an empty line, one body line per King James verse position, then extra verses written as "book
 * chapter verse", a tab and the text. parseHeader serves readHeader, which looks only at the
 * file's start, and parse, which hands the body to a LineTable and indexes the extra verses by
 * place. Lookups go through the King James data kept by parse: a place it numbers reads a body
 * line, any other place the extra verses. write produces this layout, in Windows-1252 when every
 * text fits and UTF-8 otherwise.
 */
#include "scripture/Translation.h"

#include "scripture/modBible.h"

#include <QFile>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Windows-1252 byte of each character the code page holds; 0 where it has none (NUL is never text).
const QHash<char16_t, char>& encodeTable()
{
    // Built once on first use by reversing LineTable's decode table; looping from 255 down means
    // that where two bytes decode to the same character the lower byte, inserted last, wins.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        const char16_t* decode = LineTable::decodeTable();
        for (int b = 255; b >= 1; --b)
            map.insert(decode[b], char(b));
        return map;
    }();
    return table;
}

// The text in Windows-1252; with lossy false, nullopt when a character has no byte there.
std::optional<QByteArray> toWindows1252(QStringView text, bool lossy)
{
    const auto& table = encodeTable();
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Characters below 0x80 are the same byte in Windows-1252 and skip the table.
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        const auto it = table.constFind(c.unicode());
        if (it == table.constEnd()) {
            // Strict mode gives up at the first character without a byte; write relies on this to
            // switch to UTF-8.
            if (!lossy)
                return std::nullopt;
            out += '?';
        } else {
            out += *it;
        }
    }
    return out;
}

QString where(const QString& name, qsizetype line)
{
    return name + u", line "_s + QString::number(line) + u": "_s;
}

struct HeaderRead {
    TranslationHeader header;
    qsizetype bodyStart = 0; // byte after the empty line
    qsizetype lines = 0; // header lines, the empty one included
};

std::optional<HeaderRead> parseHeader(const QByteArray& bytes, const QString& name, QString* error)
{
    // Reported line numbers are 1-based and count the signature line.
    const auto fail = [&](qsizetype line, const QString& why) -> std::optional<HeaderRead> {
        if (error)
            *error = where(name, line) + why;
        return std::nullopt;
    };
    HeaderRead read;
    qsizetype pos = 0;
    qsizetype line = 0;
    bool signature = false;
    bool sawEncoding = false;
    while (true) {
        const qsizetype end = bytes.indexOf('\n', pos);
        // A header with no empty line ends here, reported at the line after the last complete one.
        if (end < 0)
            return fail(line + 1, u"the file ends inside its header"_s);
        ++line;
        QByteArray text = bytes.mid(pos, end - pos);
        // Both CRLF and LF line endings are accepted.
        if (text.endsWith('\r'))
            text.chop(1);
        pos = end + 1;
        if (!signature) {
            if (text != Translation::Signature)
                return fail(line, u"not a Versalum Bible file"_s);
            signature = true;
            continue;
        }
        if (text.isEmpty())
            break;
        const qsizetype equals = text.indexOf('=');
        // equals <= 0 rejects a line with no '=' as well as one starting with it, whose key would
        // be empty.
        if (equals <= 0)
            return fail(line, u"a header line without \"=\""_s);
        const QByteArray key = text.left(equals);
        const QString value = QString::fromUtf8(text.mid(equals + 1)).trimmed();
        TranslationHeader& h = read.header;
        bool ok = true;
        // Keys not listed are ignored, and ok stays true for every non-numeric key.
        if (key == "Name")
            h.name = value;
        else if (key == "Abbreviation")
            h.abbreviation = value;
        else if (key == "Language")
            h.language = value;
        else if (key == "Licence")
            h.licence = value;
        else if (key == "Verses")
            h.verses = value.toInt(&ok);
        else if (key == "Extra")
            h.extra = value.toInt(&ok);
        else if (key == "Encoding") {
            sawEncoding = true;
            if (value.compare(u"utf-8"_s, Qt::CaseInsensitive) == 0)
                h.utf8 = true;
            else if (value.compare(u"windows-1252"_s, Qt::CaseInsensitive) != 0)
                return fail(line, u"unknown encoding \""_s + value + u'"');
        }
        // The check runs after every line, so a negative Verses or Extra fails on the line that
        // set it, with the same message as an unreadable number.
        if (!ok || h.verses < 0 || h.extra < 0)
            return fail(line, u"not a number: "_s + value);
    }
    // Abbreviation and Encoding are required; a missing name falls back to the abbreviation.
    if (read.header.abbreviation.isEmpty())
        return fail(line, u"the header names no abbreviation"_s);
    if (!sawEncoding)
        return fail(line, u"the header names no encoding"_s);
    if (read.header.name.isEmpty())
        read.header.name = read.header.abbreviation;
    // bodyStart points past the empty line, and lines counts every header line including the
    // signature and the empty one, so parse can turn body line numbers into file line numbers.
    read.bodyStart = pos;
    read.lines = line;
    return read;
}

} // namespace

std::optional<TranslationHeader> Translation::readHeader(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + u": "_s + file.errorString();
        return std::nullopt;
    }
    // A licence is one line; the whole header fits well within this.
    const QByteArray head = file.read(64 * 1024);
    const std::optional<HeaderRead> read = parseHeader(head, path, error);
    if (!read)
        return std::nullopt;
    return read->header;
}

bool Translation::load(const QString& path, const modBible& kjv, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + u": "_s + file.errorString();
        return false;
    }
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0) {
        if (error)
            *error = path + u": "_s + file.errorString();
        return false;
    }
    // The buffer was sized to the file; truncate keeps only what read returned.
    bytes.truncate(read);
    return parse(bytes, path, kjv, error);
}

bool Translation::parse(const QByteArray& bytes, const QString& name, const modBible& kjv, QString* error)
{
    const std::optional<HeaderRead> head = parseHeader(bytes, name, error);
    if (!head)
        return false;
    const auto fail = [&](qsizetype line, const QString& why) {
        if (error)
            *error = where(name, head->lines + line) + why;
        return false;
    };
    LineTable lines;
    lines.setUtf8(head->header.utf8);
    lines.assign(bytes.sliced(head->bodyStart));
    const int total = kjv.totalVerses();
    // The body needs one line per King James verse position plus the Extra count; the extra verses
    // follow at line total + 1 onward.
    if (lines.count() < total + head->header.extra)
        return fail(lines.count() + 1, u"the file ends before its last verse"_s);

    QHash<quint32, QString> extra;
    QHash<quint32, int> extraLast;
    QHash<int, int> extraChapters;
    for (int k = 1; k <= head->header.extra; ++k) {
        const QString text = lines.string(total + k);
        const qsizetype tab = text.indexOf(u'\t');
        const QStringList place = text.left(tab).split(u' ', Qt::SkipEmptyParts);
        bool okBook = false, okChapter = false, okVerse = false;
        const int book = place.size() == 3 ? place[0].toInt(&okBook) : 0;
        const int chapter = place.size() == 3 ? place[1].toInt(&okChapter) : 0;
        const int verse = place.size() == 3 ? place[2].toInt(&okVerse) : 0;
        // Each extra line needs exactly three numbers before a tab, the book within
        // modBible::MaxBooks and chapter and verse from 1 to 1000.
        if (tab < 0 || !okBook || !okChapter || !okVerse || book < 1 || book > modBible::MaxBooks || chapter < 1
            || chapter > 1000 || verse < 1 || verse > 1000)
            return fail(total + k, u"an extra verse without \"book chapter verse\" and a tab"_s);
        // An extra verse may only add a place the King James numbering lacks, since numbered
        // places are read from the main body.
        if (kjv.verseNumber(book, chapter, verse) != 0)
            return fail(total + k, u"an extra verse the King James numbering already holds"_s);
        // A repeated place keeps the later text. extraLast is keyed with verse 0, never a real
        // verse, to hold each chapter's highest extra verse; extraChapters holds each book's
        // highest extra chapter.
        extra.insert(key(book, chapter, verse), text.mid(tab + 1));
        int& last = extraLast[key(book, chapter, 0)];
        last = std::max(last, verse);
        int& lastChapter = extraChapters[book];
        lastChapter = std::max(lastChapter, chapter);
    }

    // Members change only after every check passed, so a failed parse leaves an earlier load
    // intact. The King James data is kept by pointer and must outlive this object.
    m_header = head->header;
    m_lines = std::move(lines);
    m_extra = std::move(extra);
    m_extraLast = std::move(extraLast);
    m_extraChapters = std::move(extraChapters);
    m_kjv = &kjv;
    return true;
}

QByteArray Translation::write(
    TranslationHeader header, const std::vector<QString>& texts, const std::vector<ExtraVerse>& extra)
{
    QByteArray body;
    bool fits = true;
    int pass = 0;
    // Pass 0 tries Windows-1252 and stops at the first text that does not fit; pass 1 writes
    // UTF-8, which takes every text, so pass ends as 0 or 1 and names the body's encoding.
    for (; pass < 2; ++pass) {
        body.clear();
        fits = true;
        header.verses = 0;
        const auto add = [&](const QString& text) {
            QString line = text;
            // Line breaks inside a text become spaces, so each verse stays on one line and the
            // line count matches the positions parse expects.
            line.replace(u'\r', u' ').replace(u'\n', u' ');
            // Verses counts non-empty texts only; an empty text still writes an empty line, which
            // verseText reads as a verse the translation lacks.
            if (!line.isEmpty())
                ++header.verses;
            if (pass == 0) {
                const std::optional<QByteArray> encoded = toWindows1252(line, false);
                if (!encoded) {
                    fits = false;
                    return;
                }
                body += *encoded;
            } else {
                body += line.toUtf8();
            }
            body += "\r\n";
        };
        for (const QString& text : texts) {
            add(text);
            if (!fits)
                break;
        }
        for (const ExtraVerse& verse : extra) {
            if (!fits)
                break;
            add(QString::number(verse.book) + u' ' + QString::number(verse.chapter) + u' '
                + QString::number(verse.verse) + u'\t' + verse.text);
        }
        if (fits)
            break;
    }
    header.utf8 = pass == 1;
    // header is taken by value, so the counts and encoding set here change only the written copy.
    header.extra = int(extra.size());
    const auto value = [](const QString& text) { return QString(text).replace(u'\r', u' ').replace(u'\n', u' '); };
    QString head = QString::fromLatin1(Signature) + u"\r\n"_s;
    head += u"Name="_s + value(header.name) + u"\r\n"_s;
    head += u"Abbreviation="_s + value(header.abbreviation) + u"\r\n"_s;
    head += u"Language="_s + value(header.language) + u"\r\n"_s;
    head += u"Encoding="_s + (header.utf8 ? u"utf-8"_s : u"windows-1252"_s) + u"\r\n"_s;
    head += u"Licence="_s + value(header.licence) + u"\r\n"_s;
    head += u"Verses="_s + QString::number(header.verses) + u"\r\n"_s;
    head += u"Extra="_s + QString::number(header.extra) + u"\r\n\r\n"_s;
    // The header is always UTF-8, as parseHeader reads its values, whatever encoding the body
    // uses.
    return head.toUtf8() + body;
}

QString Translation::verseText(int book, int chapter, int verse) const
{
    if (!m_kjv)
        return {};
    // A nonzero running number marks a King James place; its empty line gives a null string, the
    // sign of a lacking verse, as does an extra place absent from m_extra. Before a successful
    // parse every lookup is null.
    if (const int running = m_kjv->verseNumber(book, chapter, verse)) {
        const QByteArrayView bytes = m_lines.bytes(running);
        return bytes.isEmpty() ? QString() : m_lines.string(running);
    }
    return m_extra.value(key(book, chapter, verse));
}

int Translation::chapterCount(int book) const
{
    const int kjv = m_kjv ? m_kjv->chapterCount(book) : 0;
    // Example: with 3 King James chapters and an extra verse in chapter 4, the count is 4;
    // verseCount takes the larger count the same way.
    return std::max(kjv, m_extraChapters.value(book));
}

int Translation::verseCount(int book, int chapter) const
{
    const int kjv = m_kjv ? m_kjv->verseCount(book, chapter) : 0;
    return std::max(kjv, m_extraLast.value(key(book, chapter, 0)));
}
