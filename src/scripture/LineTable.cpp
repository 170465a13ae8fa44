#include "scripture/LineTable.h"

#include "base/TextLines.h"

#include <array>

void LineTable::clear()
{
    m_bytes.clear();
    m_starts.assign(1, 0);
}

QByteArrayView LineTable::bytes(qsizetype n) const
{
    if (n < 1 || n > count())
        return {};
    const qsizetype start = m_starts[size_t(n - 1)];
    qsizetype end = m_starts[size_t(n)];
    // Every CR ends a line, so a line's range ends with its CR LF, its lone CR, or nothing at the file's end.
    const char* data = m_bytes.constData();
    if (end > start && data[end - 1] == '\n' && end - 1 > start && data[end - 2] == '\r')
        end -= 2;
    else if (end > start && data[end - 1] == '\r')
        end -= 1;
    return QByteArrayView(data + start, end - start);
}

QString LineTable::string(qsizetype n) const
{
    if (n < 1 || n > count())
        return {};
    const QByteArrayView line = bytes(n);
    if (m_utf8)
        return QString::fromUtf8(line);
    QString text(line.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const char16_t* table = decodeTable();
    for (char b : line)
        *out++ = table[uchar(b)];
    return text;
}

qsizetype LineTable::memoryBytes() const
{
    return qsizetype(m_bytes.capacity()) + qsizetype(m_starts.capacity() * sizeof(quint32));
}

const char16_t* LineTable::decodeTable()
{
    // Built once through the same decoder as every other legacy file, so both readers agree.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t {};
        for (int b = 0; b < 256; ++b) {
            const QString s = TextLines::decode(QByteArray(1, char(b)));
            t[size_t(b)] = s.size() == 1 ? char16_t(s.at(0).unicode()) : char16_t(b);
        }
        return t;
    }();
    return table.data();
}
