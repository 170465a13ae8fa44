#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

class LineTable;
class modBible;
struct BibleQuery;

// One verse found by a word search.
struct BibleSearchHit {
    int running = 0; // running verse number
    int book = 0; // canonical
    int chapter = 0;
    int verse = 0;
    int adjacency = 0; // neighbouring query words that stand side by side in the verse
    QString text;
    std::vector<std::pair<int, int>> marks; // start and length in text of each matched word, once marked
};

struct BibleSearchResult {
    std::vector<BibleSearchHit> hits; // best first, at most the listed cap
    int total = 0; // every verse that matched
    int book = 0; // the book a leading abbreviation narrowed the search to; 0 for the whole Bible
    bool emptyQuery = true; // nothing to look for
    std::shared_ptr<const BibleQuery> query; // the words looked for
};

// Finds verses by their words. Words are compared after the song search's normalising (case, accents
// and punctuation dropped). A query lists words that must all occur in a verse, in any order;
// "quoted words" must stand together in that order; a trailing * matches any word beginning so. A
// first word that is a quick-select abbreviation narrows to its book when the words, that one included,
// are found nowhere (so "he" or "so" stay words, "jn" or "ps" name a book). Verses whose query
// words stand side by side come first, then canonical order.
//
// An inverted index (word -> running verse and word position) answers in well under a millisecond.
// It is built on a thread of its own after start-up; until it is ready a search reads the whole text,
// which gives the same answer, only slower.
class BibleSearch {
public:
    static constexpr int MaxListed = 300;

    explicit BibleSearch(const modBible& bible);
    // A translation's text: texts holds its verses in the Bible's running order, as Windows-1252 bytes.
    BibleSearch(const modBible& bible, const LineTable& texts);
    ~BibleSearch();
    BibleSearch(const BibleSearch&) = delete;
    BibleSearch& operator=(const BibleSearch&) = delete;

    // Builds the index on a background thread; later calls do nothing. The Bible must stay loaded and
    // unchanged while this object lives.
    void startIndexing();
    // Builds it on the calling thread (or waits for the background build).
    void buildIndex();
    bool indexReady() const { return m_index.load(std::memory_order_acquire) != nullptr; }
    // Bytes the index holds; 0 until it is ready.
    qsizetype indexMemoryBytes() const;

    // The query without the panel's leading "?" or "/".
    BibleSearchResult search(const QString& query, int maxListed = MaxListed) const;
    // The same answer from reading the text, whether or not the index is ready.
    BibleSearchResult scan(const QString& query, int maxListed = MaxListed) const;
    // Fills a listed verse's marks: apart from the search, since only what is shown needs them.
    void markWords(const BibleSearchResult& result, BibleSearchHit& hit) const;

    struct Index;

private:
    BibleSearchResult run(const QString& query, int maxListed, bool useIndex) const;

    const modBible& m_bible;
    const LineTable& m_texts;
    std::atomic<const Index*> m_index {nullptr};
    std::jthread m_builder;
};
