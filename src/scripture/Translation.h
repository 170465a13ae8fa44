#pragma once

#include "scripture/LineTable.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class modBible;

// What a translation file says of itself; the first lines of the file, read without its text.
struct TranslationHeader {
    QString name;
    QString abbreviation;
    QString language;
    QString licence;
    int verses = 0; // verses holding text, the extra ones included
    int extra = 0; // extra lines closing the file
    bool utf8 = false; // the verse lines are UTF-8, else Windows-1252 like kjv.txt
};

// A verse of a translation outside the King James scheme.
struct ExtraVerse {
    int book = 0;
    int chapter = 0;
    int verse = 0;
    QString text;
};

// One Bible translation besides the King James text. The file ("Versalum Bible 1") holds a header of
// "Key=Value" lines and an empty line, then one line per verse of the King James scheme in its running
// order, exactly as kjv.txt (an empty line is a verse the translation lacks), then the extra verses as
// "book chapter verse", TAB, text. The King James numbering stays the key: a verse is found by the
// King James running number, and the extra verses stay addressable after the last King James verse of
// their chapter.
class Translation {
public:
    static inline const QByteArray Signature = QByteArrayLiteral("Versalum Bible 1");
    static inline const QString FileSuffix = QStringLiteral(".vbible");

    // The header alone; nullopt and the reason ("file, line n: why") when the file is not one.
    static std::optional<TranslationHeader> readHeader(const QString& path, QString* error = nullptr);
    // The whole file; false and the reason when it cannot be used. kjv gives the verse scheme.
    bool load(const QString& path, const modBible& kjv, QString* error = nullptr);
    // The same from bytes already read (name is the file named in a message).
    bool parse(const QByteArray& bytes, const QString& name, const modBible& kjv, QString* error = nullptr);

    // The file's bytes for a translation held in memory (an import); the verses are Windows-1252 when
    // every character has a byte there, else UTF-8. texts is in running order (kjv.totalVerses() entries).
    static QByteArray write(
        TranslationHeader header, const std::vector<QString>& texts, const std::vector<ExtraVerse>& extra);

    const TranslationHeader& header() const { return m_header; }
    bool loaded() const { return m_kjv != nullptr; }
    // A verse's text; a null string when the translation lacks it.
    QString verseText(int book, int chapter, int verse) const;
    // The verses of a chapter: the King James count, or the last extra verse's number when higher.
    int verseCount(int book, int chapter) const;
    // The chapters of a book: the King James count, or the last chapter an extra verse opens when higher.
    int chapterCount(int book) const;
    // Line n of the verse text in the King James running order, for the word search: Windows-1252 bytes,
    // or UTF-8 ones (Greek, Cyrillic, Korean...) which the search folds character by character.
    const LineTable& searchTexts() const { return m_lines; }
    qsizetype memoryBytes() const { return m_lines.memoryBytes(); }

private:
    static quint32 key(int book, int chapter, int verse) { return quint32(book << 20 | chapter << 10 | verse); }

    const modBible* m_kjv = nullptr;
    TranslationHeader m_header;
    LineTable m_lines;
    QHash<quint32, QString> m_extra; // by key(book, chapter, verse)
    QHash<quint32, int> m_extraLast; // by key(book, chapter, 0): the highest extra verse
    QHash<int, int> m_extraChapters; // by book: the highest chapter holding an extra verse
};
