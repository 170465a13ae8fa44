/*
 * Tests that BibleSearch finds the same verses with its word index as a plain reading of kjv.txt,
 * and that scanning the text before the index is built gives the same answer. Expected hits come
 * from plainWords and plainMatch, which lower-case the text, strip it with StripPunc and split it
 * into words, then check every word and any phrase in the verses of one book or of the whole
 * Bible. The shipped Bible is loaded once and shared by every test through shipped(). Further
 * cases cover empty or impossible queries, result limits and word marks, a changed fixture Bible
 * with accents and a very long verse, and building the index on a background thread.
 */
#include "LoadedBible.h"
#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "scripture/BibleSearch.h"
#include "scripture/modBible.h"
#include "songs/SongText.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

LoadedBible& shipped()
{
    // A function-local static, so the shipped Bible files are read once, on first use, and kept
    // for the rest of the run.
    static LoadedBible loaded(nullptr, modFileOps::AddLastSlash(sourceDataFolder()));
    return loaded;
}

// What a verse must hold, read straight from the file: every word (a trailing * for a beginning) and
// the phrase's words one after another, in the given book or anywhere.
struct PlainQuery {
    // A word ending in '*' matches any verse word that starts with the text before the star.
    QStringList words;
    QStringList phrase;
    // 0 means the whole Bible; any other value limits the expected verses to that book.
    int book = 0;
};

// The plain reading the index must agree with: kjv.txt line by line, lower case, punctuation and
// accents dropped as the song search drops them, cut into words at everything else.
QList<QStringList> plainWords()
{
    // Built once on first call; entry v - 1 holds the words of running verse v.
    static const QList<QStringList> verses = [] {
        QList<QStringList> out;
        static const QRegularExpression nonWord(u"[^\\p{L}\\p{N}]+"_s);
        for (const QString& line : TextLines::split(readFile(sourceDataFolder() + u"/kjv.txt"_s)))
            out.append(StripPunc(line.toLower()).split(nonWord, Qt::SkipEmptyParts));
        return out;
    }();
    return verses;
}

bool plainMatch(const QStringList& verse, const PlainQuery& q)
{
    // Every listed word must be found, and the first one missing rejects the verse before the
    // phrase is checked.
    for (const QString& w : q.words) {
        const bool found = w.endsWith(u'*')
            ? std::any_of(verse.begin(), verse.end(), [&](const QString& v) { return v.startsWith(w.chopped(1)); })
            : verse.contains(w);
        if (!found)
            return false;
    }
    if (q.phrase.isEmpty())
        return true;
    // The phrase must appear as a contiguous run of words. For a 2-word phrase in a 5-word verse,
    // start positions 0 to 3 are tried.
    for (qsizetype k = 0; k + q.phrase.size() <= verse.size(); ++k)
        if (verse.mid(k, q.phrase.size()) == q.phrase)
            return true;
    return false;
}

QString reference(const modBible& bible, const BibleSearchHit& hit)
{
    // Formats a hit as "Name chapter:verse", the same form as the expected first hit in the data
    // rows.
    return bible.BookRecords[size_t(hit.book)].Name + u' ' + QString::number(hit.chapter) + u':'
        + QString::number(hit.verse);
}

} // namespace

// Registers PlainQuery so QTest data columns can hold it.
Q_DECLARE_METATYPE(PlainQuery)

class tst_BibleSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void shippedText_data();
    void shippedText();
    void emptyOrImpossible_data();
    void emptyOrImpossible();
    void marksAndRanking();
    void anyBibleFiles();
    void backgroundBuild();
};

void tst_BibleSearch::initTestCase()
{
    // Makes sure the shipped Bible loaded before any test depends on it.
    QVERIFY(shipped().bible->totalVerses() > 31000);
}

void tst_BibleSearch::shippedText_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<PlainQuery>("plain");
    QTest::addColumn<QString>("first");

    QTest::newRow("one word") << u"faith"_s << PlainQuery {{u"faith"_s}, {}, 0} << u"Deuteronomy 32:20"_s;
    QTest::newRow("common word") << u"the"_s << PlainQuery {{u"the"_s}, {}, 0} << u"Genesis 1:1"_s;
    QTest::newRow("words side by side first")
        << u"mustard seed"_s << PlainQuery {{u"mustard"_s, u"seed"_s}, {}, 0} << u"Matthew 13:31"_s;
    QTest::newRow("words in any order") << u"seed mustard"_s << PlainQuery {{u"mustard"_s, u"seed"_s}, {}, 0}
                                        << u"Matthew 13:31"_s;
    QTest::newRow("phrase across a comma")
        << u"\"verily, verily\""_s << PlainQuery {{}, {u"verily"_s, u"verily"_s}, 0} << u"John 1:51"_s;
    QTest::newRow("accents and capitals")
        << u"JÉSUS wépt"_s << PlainQuery {{u"jesus"_s, u"wept"_s}, {}, 0} << u"John 11:35"_s;
    QTest::newRow("prefix") << u"bapti*"_s << PlainQuery {{u"bapti*"_s}, {}, 0} << u"Matthew 3:1"_s;
    QTest::newRow("apostrophe dropped") << u"lord's"_s << PlainQuery {{u"lords"_s}, {}, 0} << u"Genesis 19:2"_s;
    QTest::newRow("book abbreviation narrows")
        << u"jn love one another"_s << PlainQuery {{u"love"_s, u"one"_s, u"another"_s}, {}, 43} << u"John 13:34"_s;
    // "he" also names Hebrews, but the words are found as they stand.
    QTest::newRow("abbreviation that is a word")
        << u"he that believeth"_s << PlainQuery {{u"he"_s, u"that"_s, u"believeth"_s}, {}, 0} << u"Isaiah 28:16"_s;
    QTest::newRow("query of 500 characters")
        << u"love "_s.repeated(100) << PlainQuery {{u"love"_s}, {}, 0} << u"Genesis 27:4"_s;
}

void tst_BibleSearch::shippedText()
{
    QFETCH(QString, query);
    QFETCH(PlainQuery, plain);
    QFETCH(QString, first);
    const modBible& bible = *shipped().bible;
    BibleSearch search(bible);
    // The scan runs before buildIndex, so it uses the path that reads the text, and its result is
    // compared with the indexed search at the end.
    const BibleSearchResult scanned = search.scan(query);
    search.buildIndex();
    QVERIFY(search.indexReady());
    const BibleSearchResult result = search.search(query);

    // Every verse the plain reading finds, and no other.
    const QList<QStringList> verses = plainWords();
    std::vector<int> expected;
    // bookVerses gives a half-open range of running verse numbers; the whole Bible is written the
    // same way, from 1 to totalVerses() + 1.
    const auto [lo, hi] = plain.book ? bible.bookVerses(plain.book) : std::pair {1, bible.totalVerses() + 1};
    // Verses are added in ascending order, which std::binary_search below relies on.
    for (int v = lo; v < hi; ++v)
        if (plainMatch(verses[v - 1], plain))
            expected.push_back(v);
    QVERIFY(!expected.empty());
    QCOMPARE(result.total, int(expected.size()));
    QCOMPARE(result.book, plain.book);
    // The index must count every matching verse in total, but lists at most MaxListed of them.
    QCOMPARE(int(result.hits.size()), std::min(int(expected.size()), BibleSearch::MaxListed));
    for (const BibleSearchHit& hit : result.hits)
        QVERIFY2(std::binary_search(expected.begin(), expected.end(), hit.running), qPrintable(reference(bible, hit)));
    QCOMPARE(reference(bible, result.hits.front()), first);
    // Side by side first, then canonical order.
    for (size_t k = 1; k < result.hits.size(); ++k) {
        const BibleSearchHit& a = result.hits[k - 1];
        const BibleSearchHit& b = result.hits[k];
        // Adjacency must not rise from one hit to the next; hits with equal adjacency must follow
        // in running verse order.
        QVERIFY(a.adjacency > b.adjacency || (a.adjacency == b.adjacency && a.running < b.running));
    }
    // Reading the text before the index is ready gives the same answer.
    QCOMPARE(scanned.total, result.total);
    QCOMPARE(scanned.hits.size(), result.hits.size());
    for (size_t k = 0; k < result.hits.size(); ++k)
        QCOMPARE(scanned.hits[k].running, result.hits[k].running);
}

void tst_BibleSearch::emptyOrImpossible_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("empty");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("spaces and punctuation") << u"  , ; "_s << true;
    QTest::newRow("empty quotes") << u"\"\""_s << true;
    QTest::newRow("star alone") << u"*"_s << true;
    QTest::newRow("word not in the text") << u"zyzzyva"_s << false;
    QTest::newRow("character outside the code page") << u"λόγος"_s << false;
    QTest::newRow("phrase in the wrong order") << u"\"seed mustard\""_s << false;
    QTest::newRow("500 characters of one word") << u"a"_s.repeated(500) << false;
    QTest::newRow("abbreviation alone is a word") << u"jn"_s << false;
}

void tst_BibleSearch::emptyOrImpossible()
{
    QFETCH(QString, query);
    QFETCH(bool, empty);
    BibleSearch search(*shipped().bible);
    search.buildIndex();
    // Both the indexed search and the scan must give no hits. emptyQuery separates queries with
    // nothing to search for from queries that simply match nothing.
    for (const BibleSearchResult& r : {search.search(query), search.scan(query)}) {
        QCOMPARE(r.emptyQuery, empty);
        QCOMPARE(r.total, 0);
        QVERIFY(r.hits.empty());
    }
}

void tst_BibleSearch::marksAndRanking()
{
    const modBible& bible = *shipped().bible;
    BibleSearch search(bible);
    search.buildIndex();
    // The second argument limits the list to 2 hits, while total still counts all 5 matching
    // verses.
    const BibleSearchResult r = search.search(u"mustard seed"_s, 2);
    QCOMPARE(r.total, 5);
    QCOMPARE(int(r.hits.size()), 2);
    BibleSearchHit hit = r.hits.front();
    QCOMPARE(hit.adjacency, 1);
    // hit is a copy taken from the result, and markWords fills that copy's marks as pairs of start
    // and length within hit.text.
    search.markWords(r, hit);
    QStringList marked;
    for (const auto& [start, length] : hit.marks)
        marked << hit.text.mid(start, length);
    QCOMPARE(marked, (QStringList {u"mustard"_s, u"seed"_s}));
    QVERIFY(hit.text.startsWith(u"Another parable put he forth"_s));
}

// Another Bible set: accents in the Windows-1252 text, joined words, a verse longer than positions go.
void tst_BibleSearch::anyBibleFiles()
{
    BibleFixture fixture;
    QStringList verses = TextLines::split(fixture.kjv);
    verses[0] = u"Au commencement, Élie créa le ciel; BEER-SHEBA et l'eau."_s;
    verses[1] = u"Le pain du ciel, et Noël."_s;
    // The third verse holds 2100 copies of "mot" before "fin depart", so the two final words come
    // after more than 2100 word positions.
    verses[2] = (u"mot "_s.repeated(2100) + u"fin depart"_s);
    fixture.kjv = TextLines::join(verses);
    LoadedBible loaded(&fixture);
    BibleSearch search(*loaded.bible);
    search.buildIndex();
    const auto first = [&](const QString& q) {
        const BibleSearchResult r = search.search(q);
        return r.hits.empty() ? 0 : r.hits.front().running;
    };
    // The search folds case and accents: "elie crea" and "ÉLIE" both find verse 1, which is
    // written "Élie créa".
    QCOMPARE(first(u"elie crea"_s), 1);
    QCOMPARE(first(u"ÉLIE"_s), 1);
    QCOMPARE(first(u"beersheba leau"_s), 1);
    QCOMPARE(first(u"noel"_s), 2);
    // "ciel" appears in both verse 1 and verse 2, so the total is 2.
    QCOMPARE(search.search(u"ciel"_s).total, 2);
    QCOMPARE(first(u"fin depart"_s), 3);
    // The quick-select abbreviation "gen" narrows to Genesis (verses 1 to 5 of the fixture).
    const BibleSearchResult narrowed = search.search(u"gen ciel"_s);
    QCOMPARE(narrowed.book, 1);
    QCOMPARE(narrowed.total, 2);
}

void tst_BibleSearch::backgroundBuild()
{
    {
        // Destroyed while building: the thread stops and nothing leaks or crashes.
        BibleSearch search(*shipped().bible);
        // The search object is destroyed at the closing brace while its indexing thread may still
        // be running.
        search.startIndexing();
    }
    BibleSearch search(*shipped().bible);
    search.startIndexing();
    // Until it is ready a search still answers, by reading.
    QCOMPARE(search.search(u"mustard seed"_s).total, 5);
    search.buildIndex(); // waits for the thread
    QVERIFY(search.indexReady());
    QVERIFY(search.indexMemoryBytes() > 0);
    QCOMPARE(search.search(u"mustard seed"_s).total, 5);
}

QTEST_GUILESS_MAIN(tst_BibleSearch)
#include "tst_BibleSearch.moc"
