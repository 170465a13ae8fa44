#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

// The lines of one legacy text file, decoded from Windows-1252 into a single buffer: a whole Bible
// file costs two bytes a character and four bytes a line, instead of one heap string per line.
// Lines are numbered from 1, as the running verse numbers are.
class LineTable {
public:
    // Lines end at CR LF or a lone CR; a lone LF stays in the line; an empty tail is no line.
    // onLine(count) runs after each line is stored.
    template <typename OnLine> void assign(const QByteArray& bytes, OnLine&& onLine);
    void assign(const QByteArray& bytes)
    {
        assign(bytes, [](qsizetype) {});
    }
    void clear();

    qsizetype count() const { return qsizetype(m_starts.size()) - 1; }
    // Line n (1-based); an empty view outside 1..count.
    QStringView at(qsizetype n) const;
    QString string(qsizetype n) const { return at(n).toString(); }
    qsizetype memoryBytes() const;

    // The Windows-1252 character of each byte, as the legacy line reader decodes it.
    static const char16_t* decodeTable();

private:
    QString m_text;
    std::vector<quint32> m_starts {0}; // start of each line, then the end of the last
};

template <typename OnLine> void LineTable::assign(const QByteArray& bytes, OnLine&& onLine)
{
    const char16_t* table = decodeTable();
    m_text.resize(bytes.size());
    m_starts.clear();
    m_starts.reserve(size_t(bytes.size() / 48 + 16));
    m_starts.push_back(0);
    char16_t* out = reinterpret_cast<char16_t*>(m_text.data());
    char16_t* const begin = out;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const end = p + bytes.size();
    while (p < end) {
        const uchar c = *p++;
        if (c == '\r') {
            if (p < end && *p == '\n')
                ++p;
            m_starts.push_back(quint32(out - begin));
            onLine(count());
        } else {
            *out++ = table[c];
        }
    }
    // A last line without its ending still counts.
    if (out - begin > qsizetype(m_starts.back())) {
        m_starts.push_back(quint32(out - begin));
        onLine(count());
    }
    m_text.truncate(out - begin);
    m_text.squeeze();
    m_starts.shrink_to_fit();
}
