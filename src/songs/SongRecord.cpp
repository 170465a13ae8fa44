/*
 * Converts between Windows-1252 bytes and QString through lookup tables, writes title characters
 * the code page lacks as "&#N;" escapes, and reads and writes a 272-byte record's fields at fixed
 * offsets. The record's text setters go through setTextAt, which encodes with Cp1252, and setTitle
 * escapes through StoredTitle first; Title() undoes both steps. The tables are built once, on
 * first use, from TextLines::decode.
 */
#include "songs/SongRecord.h"

#include "base/TextLines.h"
#include "base/VbConvert.h"

#include <QHash>
#include <cstring>

using namespace Qt::StringLiterals;

namespace Cp1252 {

namespace {
struct Tables {
    std::array<char16_t, 256> toUnicode {};
    QHash<char16_t, char> fromUnicode;
    Tables()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString text = TextLines::decode(QByteArray(&byte, 1));
            // A byte the shared decoder does not turn into exactly one character reads as U+FFFD
            // and gets no reverse entry.
            toUnicode[b] = text.size() == 1 ? text[0].unicode() : char16_t(0xFFFD);
            // Bytes below 0x80 need no reverse entry, because encode copies ASCII directly.
            if (b >= 0x80 && text.size() == 1)
                fromUnicode.insert(text[0].unicode(), byte);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}
} // namespace

QString decode(const char* data, qsizetype size)
{
    // Most song text is plain ASCII: that needs no table.
    qsizetype i = 0;
    // Looks for the first byte at or above 0x80. Text that is all ASCII is decoded as Latin-1,
    // which agrees with 1252 below 0x80.
    while (i < size && uchar(data[i]) < 0x80)
        ++i;
    if (i == size)
        return QString::fromLatin1(data, size);
    const Tables& t = tables();
    // Each table entry is one UTF-16 unit, so the text holds exactly one character per byte.
    QString text(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype k = 0; k < size; ++k)
        out[k] = t.toUnicode[uchar(data[k])];
    return text;
}

QByteArray encode(const QString& text, bool* ok)
{
    // Writes one byte per UTF-16 unit, so a surrogate pair becomes two "?" bytes.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bool all = true;
    const Tables* t = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes[i] = char(c);
            continue;
        }
        // The tables are looked up only once a non-ASCII character appears.
        if (!t)
            t = &tables();
        const auto it = t->fromUnicode.constFind(c);
        if (it != t->fromUnicode.constEnd()) {
            bytes[i] = it.value();
        } else {
            bytes[i] = '?';
            all = false;
        }
    }
    if (ok)
        *ok = all;
    return bytes;
}

} // namespace Cp1252

namespace StoredTitle {

QString encode(const QString& title)
{
    bool representable = true;
    Cp1252::encode(title, &representable);
    if (representable)
        return title;
    QString stored;
    stored.reserve(title.size() + 16);
    // Works per code point, so a surrogate pair becomes one escape. For example, "Ωmega" is stored
    // as "&#937;mega".
    for (const char32_t c : title.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        bool fits = true;
        Cp1252::encode(character, &fits);
        stored += fits ? character : u"&#"_s + QString::number(quint32(c)) + u';';
    }
    return stored;
}

QString decode(const QString& stored)
{
    if (!stored.contains(u"&#"_s))
        return stored;
    QString title;
    title.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size();) {
        if (stored[i] == u'&' && i + 2 < stored.size() && stored[i + 1] == u'#') {
            const qsizetype end = stored.indexOf(u';', i + 2);
            bool number = false;
            // Only an escape of at most nine characters, "&#" plus up to seven digits and ";", is
            // read. Anything else yields code 0 and copies the "&" as it stands.
            const uint code = end > i + 2 && end - i <= 9 ? stored.mid(i + 2, end - i - 2).toUInt(&number) : 0;
            if (number && code > 0x7F && code <= 0x10FFFF) {
                const char32_t c = code;
                const QString character = QString::fromUcs4(&c, 1);
                bool fits = true;
                Cp1252::encode(character, &fits);
                // Only what encode writes is read back: a title that really holds "&#65;" keeps it.
                if (!fits) {
                    title += character;
                    i = end + 1;
                    continue;
                }
            }
        }
        title += stored[i];
        ++i;
    }
    return title;
}

} // namespace StoredTitle

void SongRecord::setTitle(const QString& text)
{
    QString title = text;
    QString stored = StoredTitle::encode(title);
    // Chops whole characters, two units for a surrogate pair, until the escaped form fits. For
    // example, 100 characters including one escaped "&#937;" make 105, so five ASCII characters
    // are chopped from the end.
    while (stored.size() > TitleWidth) {
        title.chop(title.size() > 1 && title.back().isLowSurrogate() ? 2 : 1);
        stored = StoredTitle::encode(title);
    }
    setTextAt(2, TitleWidth, stored);
}

SongRecord::SongRecord()
{
    // Spaces blank the text fields, then the numbers at offsets 0, 252 and 254..259 are zeroed and
    // CR LF closes the record at 270.
    m_bytes.fill(' ');
    setInt16At(0, 0);
    setInt16At(252, 0);
    for (int b = 1; b <= 3; ++b)
        setBookNumber(b, 0);
    m_bytes[270] = '\r';
    m_bytes[271] = '\n';
}

SongRecord SongRecord::fromBytes(const char* data)
{
    SongRecord record;
    // data must hold at least Size bytes.
    std::memcpy(record.m_bytes.data(), data, Size);
    return record;
}

qint16 SongRecord::int16At(int offset) const
{
    // Reads little-endian and signed, so bytes FF FF read as -1.
    return qint16(quint16(uchar(m_bytes[offset])) | quint16(uchar(m_bytes[offset + 1])) << 8);
}

void SongRecord::setInt16At(int offset, int value)
{
    // Only the low 16 bits are kept, so 70000 is stored as 4464.
    const quint16 v = quint16(qint16(value));
    m_bytes[offset] = char(v & 0xFF);
    m_bytes[offset + 1] = char(v >> 8);
}

QString SongRecord::textAt(int offset, int width) const
{
    return Cp1252::decode(m_bytes.data() + offset, width);
}

void SongRecord::setTextAt(int offset, int width, const QString& text)
{
    // The text is cut to width units before encoding, and encoding gives one byte per unit, so the
    // bytes never run past the field; the space fill pads a shorter text.
    const QByteArray bytes = Cp1252::encode(text.left(width));
    std::memset(m_bytes.data() + offset, ' ', width);
    std::memcpy(m_bytes.data() + offset, bytes.constData(), std::min<qsizetype>(bytes.size(), width));
}

QString SongRecord::title() const
{
    // Drops the stored padding. A title that really ends in spaces loses those spaces too.
    return VbConvert::rtrim(Title());
}

QString SongRecord::filePath() const
{
    return VbConvert::rtrim(FilePath());
}

QString SongRecord::key() const
{
    return VbConvert::rtrim(Key());
}
