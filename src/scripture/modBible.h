#pragma once

#include "scripture/LineTable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

class DataFolders;
class Progress;
class VersalumError;

// A book by its canonical number: its name in the book list and where the list shows it.
struct BookRecord {
    QString Name;
    qint16 ListPosition = 0; // 1-based position in the book list
};

// One quick-select record of bookab.txt.
struct BookAbbreviation {
    QString Abbreviation; // lower case; a typed reference selects the record when it begins with it
    QString Text; // the second line, kept and never consulted
    qint16 ListPosition = 0; // 1-based book-list position; 0 or less: matching skips the record
    qint16 AltListPosition = 0;
};

// The King James text, its index and the quick-select and cross-reference tables, read once at
// start-up and read-only afterwards.
class modBible {
public:
    static constexpr int MaxBooks = 66;
    static constexpr int MaxChapters = 150; // a book
    static constexpr int MaxVerses = 176; // a chapter
    static constexpr int ProgressMaximum = 31102;
    static constexpr int ProgressStep = 50;

    static inline const std::array<QString, 7> BibleFileNames {
        QString(),
        QStringLiteral("kjv.txt"),
        QStringLiteral("book.txt"),
        QStringLiteral("toc.txt"),
        QStringLiteral("bookab.txt"),
        QStringLiteral("twsearchab.txt"),
        QStringLiteral("crossref.txt"),
    };

    explicit modBible(const DataFolders& folders)
        : m_folders(folders)
    {
    }

    // Copies missing files from the program folder, then reads all six. A needed file in neither
    // folder throws VersalumError 53 whose description is the bare file name; any other fault (a
    // file shorter than its counts require, a toc.txt beyond the index's capacity) throws with
    // another number. Either way start-up stops with startupStopText(). Missing cross-reference
    // files only clear CrossRefsAvailable: the console then keeps "XRef Button" off for the run.
    void LoadBible(Progress& progress);
    // The message start-up stops with after a failure of LoadBible: the file and why it cannot be used.
    static QString startupStopText(const VersalumError& error);

    // The index: VerseIndex(0,0,0) books, (0,0,b) chapters, (0,c,b) verses, (k,c,b) running number.
    // 0 for anything the files did not fill.
    int VerseIndex(int k, int c, int b) const;
    int bookCount() const { return m_bookCount; }
    int chapterCount(int book) const;
    int verseCount(int book, int chapter) const;
    int verseNumber(int book, int chapter, int verse) const; // running number; 0 when out of range
    int totalVerses() const { return m_totalVerses; }
    QString verseText(int book, int chapter, int verse) const
    {
        return VerseTexts.string(verseNumber(book, chapter, verse));
    }
    // Where a running verse number stands: canonical book, chapter, verse; all 0 when out of range.
    struct Place {
        int book = 0;
        int chapter = 0;
        int verse = 0;
    };
    Place versePlace(int running) const;
    // The running numbers of a book's verses: [first, end); empty when the book has none.
    std::pair<int, int> bookVerses(int book) const;
    // Book number 1..66 of a cross-reference abbreviation; 0 when the table does not hold it.
    int crossRefBook(const QString& abbreviation) const;

    // Bytes held by the loaded Bible (text buffers, line starts, index and tables).
    qsizetype memoryBytes() const;

    LineTable VerseTexts; // line n of kjv.txt
    std::array<BookRecord, MaxBooks + 1> BookRecords {}; // by canonical number, entry 0 unused
    std::array<qint16, MaxBooks + 1> BookOrder {}; // canonical number by list position
    std::vector<BookAbbreviation> BookAbbreviations; // in file order
    QString CrossRefBookTable; // 66 slots of 7 characters: abbreviation padded with spaces
    LineTable CrossRefLines; // line n of crossref.txt
    bool CrossRefsAvailable = false;

private:
    struct Chapter {
        qint16 verses = 0;
        int first = 0; // running number of verse 1
    };
    void readVerseTexts(const QString& folder, Progress& progress);
    void readBookNames(const QString& folder);
    void readIndex(const QString& folder, Progress& progress);
    void readAbbreviations(const QString& folder);
    void readCrossReferences(const QString& folder, Progress& progress);
    const Chapter* chapter(int book, int chapter) const;

    const DataFolders& m_folders;
    int m_bookCount = 0;
    int m_totalVerses = 0;
    std::array<int, MaxBooks + 2> m_bookFirstChapter {}; // into m_chapters; book b spans [b, b+1)
    std::vector<Chapter> m_chapters;
};
