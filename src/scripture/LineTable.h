#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <vector>

// The lines of one legacy text file, kept as the Windows-1252 bytes it was read as, plus where each
// line starts. A line is decoded only when asked for: loading costs no more than finding the line
// ends, and the text takes one byte a character. Lines are numbered from 1, as the running verse
// numbers are.
class LineTable {
public:
    // Lines end at CR LF or a lone CR; a lone LF stays in the line; an empty tail is no line.
    // onLine(count) runs after each line is found.
    template <typename OnLine> void assign(const QByteArray& bytes, OnLine&& onLine);
    void assign(const QByteArray& bytes)
    {
        assign(bytes, [](qsizetype) {});
    }
    void clear();
    // Lines decode as UTF-8 instead (a translation file that needs characters the code page lacks).
    void setUtf8(bool utf8) { m_utf8 = utf8; }
    bool utf8() const { return m_utf8; }

    qsizetype count() const { return qsizetype(m_starts.size()) - 1; }
    // Line n (1-based), decoded; "" outside 1..count.
    QString string(qsizetype n) const;
    // Line n's Windows-1252 bytes without its ending; empty outside 1..count.
    QByteArrayView bytes(qsizetype n) const;
    qsizetype memoryBytes() const;

    // The Windows-1252 character of each byte, as the legacy line reader decodes it.
    static const char16_t* decodeTable();

private:
    QByteArray m_bytes;
    bool m_utf8 = false;
    std::vector<quint32> m_starts {0}; // start of each line (its ending included), then the file's end
};

template <typename OnLine> void LineTable::assign(const QByteArray& bytes, OnLine&& onLine)
{
    m_bytes = bytes;
    m_starts.clear();
    m_starts.reserve(size_t(bytes.size() / 48 + 16));
    m_starts.push_back(0);
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    while (p < end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        if (!cr)
            break;
        p = cr + 1;
        if (p < end && *p == '\n')
            ++p;
        m_starts.push_back(quint32(p - begin));
        onLine(count());
    }
    // A last line without its ending still counts.
    if (p < end) {
        m_starts.push_back(quint32(end - begin));
        onLine(count());
    }
    m_starts.shrink_to_fit();
}
