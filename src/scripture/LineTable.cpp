#include "scripture/LineTable.h"

#include "app/TextLines.h"

#include <array>

void LineTable::clear()
{
    m_text.clear();
    m_starts.assign(1, 0);
}

QStringView LineTable::at(qsizetype n) const
{
    if (n < 1 || n > count())
        return {};
    const quint32 start = m_starts[size_t(n - 1)];
    return QStringView(m_text).sliced(start, m_starts[size_t(n)] - start);
}

qsizetype LineTable::memoryBytes() const
{
    return qsizetype(m_text.capacity()) * 2 + qsizetype(m_starts.capacity() * sizeof(quint32));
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
