#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// Fast Windows-1252 conversion for the fixed-width record fields and the search file: a table built
// once from the shared decoder, so both agree on every byte.
namespace Cp1252 {
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}
// Characters outside the code page become "?"; ok (when given) says whether all were representable.
QByteArray encode(const QString& text, bool* ok = nullptr);
} // namespace Cp1252

// A title in the 8-bit library files (the record's title field, the index line): every character that
// Windows-1252 lacks is written as "&#N;" (N its decimal code point), so a Greek or Korean title survives
// them and reads back whole. Titles that fit the code page are stored unchanged, byte for byte.
namespace StoredTitle {
QString encode(const QString& title);
QString decode(const QString& stored);
} // namespace StoredTitle

// One 272-byte record of songdatabase.dta. The record keeps its bytes as stored, so reading and
// writing it back is exact even for bytes no field accessor understands; the accessors decode and
// encode one field at a time (16-bit little-endian integers, space-padded Windows-1252 texts).
class SongRecord {
public:
    static constexpr int Size = 272;
    static constexpr int TitleWidth = 100;
    static constexpr int FilePathWidth = 150;
    static constexpr int KeyWidth = 10;

    // A cleared record: zero numbers, blank texts, CR LF at the end.
    SongRecord();
    static SongRecord fromBytes(const char* data);
    const char* bytes() const { return m_bytes.data(); }
    QByteArray toBytes() const { return QByteArray(m_bytes.data(), Size); }

    qint16 SequenceNumber() const { return int16At(0); }
    void setSequenceNumber(int value) { setInt16At(0, value); }
    // The text fields as stored, padding included (the program compares them with trailing spaces dropped).
    QString Title() const { return StoredTitle::decode(textAt(2, TitleWidth)); }
    QString FilePath() const { return textAt(102, FilePathWidth); }
    QString Key() const { return textAt(260, KeyWidth); }
    // A title whose stored form is too long loses whole characters at its end.
    void setTitle(const QString& text);
    void setFilePath(const QString& text) { setTextAt(102, FilePathWidth, text); }
    void setKey(const QString& text) { setTextAt(260, KeyWidth, text); }
    qint16 IndexLine() const { return int16At(252); }
    void setIndexLine(int value) { setInt16At(252, value); }
    // Book 1, 2 or 3.
    qint16 BookNumber(int book) const { return int16At(254 + 2 * (book - 1)); }
    void setBookNumber(int book, int value) { setInt16At(254 + 2 * (book - 1), value); }
    QByteArray LineEnd() const { return QByteArray(m_bytes.data() + 270, 2); }

    // Trailing spaces dropped: the forms every comparison uses.
    QString title() const;
    QString filePath() const;
    QString key() const;

    bool operator==(const SongRecord& other) const { return m_bytes == other.m_bytes; }

private:
    qint16 int16At(int offset) const;
    void setInt16At(int offset, int value);
    QString textAt(int offset, int width) const;
    void setTextAt(int offset, int width, const QString& text);

    std::array<char, Size> m_bytes;
};
