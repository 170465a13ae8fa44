#include "scripture/BibleSearch.h"

#include "scripture/LineTable.h"
#include "scripture/modBible.h"
#include "songs/SongText.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace {

// A posting packs the running verse number above the word's position in the verse, so one sorted
// list orders by verse, then position. 21 bits hold any verse count the index table allows (66 books
// of 150 chapters of 176 verses); a verse longer than 2047 words keeps its later words at 2047.
constexpr int PositionBits = 11;
constexpr quint32 MaxPosition = (1u << PositionBits) - 1;
constexpr quint32 pack(int verse, quint32 position)
{
    return (quint32(verse) << PositionBits) | std::min(position, MaxPosition);
}
constexpr int verseOf(quint32 posting)
{
    return int(posting >> PositionBits);
}

enum class CharKind : quint8 { Separator, Dropped, Word };
struct FoldedByte {
    CharKind kind = CharKind::Separator;
    char byte = 0; // the folded Windows-1252 byte of a word character
};

// Windows-1252 byte of a character; -1 when the code page has none.
int encodeByte(QChar c)
{
    static const QHash<char16_t, quint8> reverse = [] {
        QHash<char16_t, quint8> map;
        const char16_t* table = LineTable::decodeTable();
        for (int b = 255; b >= 0; --b)
            map.insert(table[b], quint8(b));
        return map;
    }();
    const auto it = reverse.constFind(c.unicode());
    return it == reverse.constEnd() ? -1 : int(*it);
}

// Case, accents and punctuation go as the song search drops them; lower case first so that a capital
// without its own plain form still meets its small letter. A word character becomes its folded
// Windows-1252 byte; one the code page lacks is a word character no verse holds (byte -1).
std::pair<CharKind, int> foldOne(QChar c)
{
    if (c.isSpace())
        return {CharKind::Separator, 0};
    const QString f = StripPunc(QString(c.toLower())).toLower();
    if (f.isEmpty())
        return {CharKind::Dropped, 0};
    if (f.size() == 1 && f[0].isLetterOrNumber())
        return {CharKind::Word, encodeByte(f[0])};
    return {CharKind::Separator, 0};
}

std::pair<CharKind, int> foldChar(QChar c)
{
    // The first 256 characters are folded once.
    static const std::array<std::pair<CharKind, int>, 256> latin1 = [] {
        std::array<std::pair<CharKind, int>, 256> t;
        for (int k = 0; k < 256; ++k)
            t[size_t(k)] = foldOne(QChar(k));
        return t;
    }();
    return c.unicode() < 256 ? latin1[c.unicode()] : foldOne(c);
}

// What each byte of the text becomes: the folding of its character, through the same rule as a query.
const std::array<FoldedByte, 256>& foldTable()
{
    static const std::array<FoldedByte, 256> table = [] {
        std::array<FoldedByte, 256> t {};
        const char16_t* decode = LineTable::decodeTable();
        for (int b = 0; b < 256; ++b) {
            const auto [kind, folded] = foldChar(QChar(decode[b]));
            if (kind == CharKind::Dropped)
                t[size_t(b)].kind = CharKind::Dropped;
            else if (kind == CharKind::Word && folded >= 0)
                t[size_t(b)] = {CharKind::Word, char(folded)};
        }
        return t;
    }();
    return table;
}

// Calls onWord(start, length, folded word) for each word of a verse, start and length in bytes (which
// are the characters of the decoded text). Dropped punctuation joins ("LORD'S" is one word).
template <typename OnWord> void forEachWord(QByteArrayView line, std::string& folded, OnWord&& onWord)
{
    const auto& table = foldTable();
    qsizetype start = -1, last = -1;
    folded.clear();
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const FoldedByte f = i < line.size() ? table[uchar(line[i])] : FoldedByte {};
        if (f.kind == CharKind::Word) {
            if (start < 0)
                start = i;
            last = i;
            folded += f.byte;
        } else if (f.kind == CharKind::Separator && start >= 0) {
            onWord(start, last - start + 1, std::string_view(folded));
            folded.clear();
            start = -1;
        }
    }
}

// A character of a UTF-8 text (Greek, Cyrillic, Korean...) folded for the search: the first 256 as the
// Windows-1252 text folds them, the rest to lower case without accents (the base letter of a canonical
// decomposition whose other parts are combining marks; a Korean syllable stays whole).
struct WideFold {
    CharKind kind = CharKind::Separator;
    char16_t folded = 0;
};

WideFold foldWideOne(char16_t code)
{
    const QChar c(code);
    if (code < 256) {
        const auto [kind, byte] = foldChar(c);
        if (kind != CharKind::Word)
            return {kind, 0};
        return {kind, byte >= 0 ? LineTable::decodeTable()[byte] : code};
    }
    if (c.isSurrogate())
        return {CharKind::Word, code}; // beyond the first plane: kept as written
    if (c.isSpace())
        return {CharKind::Separator, 0};
    const QString stripped = StripPunc(QString(c.toLower()));
    if (stripped.isEmpty())
        return {CharKind::Dropped, 0};
    QChar base = stripped.size() == 1 ? stripped[0] : c;
    while (base.decompositionTag() == QChar::Canonical) {
        const QString parts = base.decomposition();
        if (parts.isEmpty() || !std::all_of(parts.begin() + 1, parts.end(), [](QChar part) { return part.isMark(); }))
            break;
        base = parts[0];
    }
    base = base.toCaseFolded(); // final sigma meets sigma
    if (base.isLetterOrNumber())
        return {CharKind::Word, base.unicode()};
    // A combining mark typed apart joins its letter, as punctuation inside a word does.
    return {base.isMark() ? CharKind::Dropped : CharKind::Separator, 0};
}

WideFold foldWide(char16_t code)
{
    // The whole first plane is folded once, on the first search of a UTF-8 text.
    static const std::vector<WideFold> table = [] {
        std::vector<WideFold> t(65536);
        for (size_t k = 0; k < t.size(); ++k)
            t[k] = foldWideOne(char16_t(k));
        return t;
    }();
    return table[code];
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// One character of UTF-8 at i: its code point and length in bytes (a broken sequence reads as U+FFFD, one
// byte long, so a damaged line still ends).
std::pair<char32_t, qsizetype> decodeUtf8(QByteArrayView line, qsizetype i)
{
    const uchar lead = uchar(line[i]);
    const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > line.size())
        return {0xFFFD, 1};
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (qsizetype k = 1; k < length; ++k) {
        const uchar next = uchar(line[i + k]);
        if ((next & 0xC0) != 0x80)
            return {0xFFFD, 1};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

// forEachWord for a UTF-8 text: words folded to UTF-8, start and length in characters (UTF-16 units) of
// the decoded text.
template <typename OnWord> void forEachWordUtf8(QByteArrayView line, std::string& folded, OnWord&& onWord)
{
    qsizetype start = -1, end = -1, unit = 0;
    folded.clear();
    for (qsizetype i = 0; i <= line.size();) {
        WideFold f;
        qsizetype bytes = 1;
        int units = 1;
        if (i < line.size()) {
            char32_t code = 0;
            std::tie(code, bytes) = decodeUtf8(line, i);
            if (code >= 0x10000) {
                f = {CharKind::Word, 0};
                units = 2;
            } else {
                f = foldWide(char16_t(code));
            }
            if (f.kind == CharKind::Word && units == 1)
                code = f.folded;
            if (f.kind == CharKind::Word) {
                if (start < 0)
                    start = unit;
                end = unit + units;
                appendUtf8(folded, code);
            }
        }
        if (f.kind == CharKind::Separator && start >= 0) {
            onWord(start, end - start, std::string_view(folded));
            folded.clear();
            start = -1;
        }
        unit += units;
        i += bytes;
    }
}

template <typename OnWord> void eachWord(bool utf8, QByteArrayView line, std::string& folded, OnWord&& onWord)
{
    if (utf8)
        forEachWordUtf8(line, folded, onWord);
    else
        forEachWord(line, folded, onWord);
}

struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
};

} // namespace

struct BibleSearch::Index {
    std::vector<std::string> words; // sorted as bytes, so a prefix is one run
    std::vector<quint32> starts; // postings of word k: [starts[k], starts[k + 1])
    std::vector<quint32> postings;

    qsizetype memoryBytes() const
    {
        qsizetype bytes = qsizetype(sizeof(Index) + words.capacity() * sizeof(std::string)
            + (starts.capacity() + postings.capacity()) * sizeof(quint32));
        for (const std::string& w : words)
            if (w.capacity() > std::string().capacity()) // beyond the short-string buffer
                bytes += qsizetype(w.capacity() + 1);
        return bytes;
    }

    // The words beginning with (or equal to) a query word, as a range of word numbers.
    std::pair<size_t, size_t> find(const std::string& word, bool prefix) const
    {
        const auto lo = std::lower_bound(words.begin(), words.end(), word);
        if (!prefix)
            return lo != words.end() && *lo == word
                ? std::pair {size_t(lo - words.begin()), size_t(lo - words.begin()) + 1}
                : std::pair {size_t(0), size_t(0)};
        auto hi = lo;
        while (hi != words.end() && hi->compare(0, word.size(), word) == 0)
            ++hi;
        return {size_t(lo - words.begin()), size_t(hi - words.begin())};
    }
};

// A parsed query: its words in the order typed.
struct BibleQuery {
    struct Term {
        std::string word; // folded
        bool prefix = false;
        bool possible = true; // false: holds a character no verse can hold
        bool joined = false; // must stand right after the term before (inside quotes)
        bool loose = true; // typed outside quotes, without *
    };
    std::vector<Term> terms;

    bool utf8 = false; // words folded to UTF-8 for a UTF-8 text, else to Windows-1252 bytes

    explicit BibleQuery(const QString& text, bool utf8Text = false)
        : utf8(utf8Text)
    {
        // Accents typed as combining marks join their letters first.
        const bool combining = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x300; });
        const QString q = combining ? text.normalized(QString::NormalizationForm_C) : text;
        bool quoted = false, phraseStart = false;
        QString raw;
        const auto flush = [&] {
            addWord(raw, quoted, phraseStart);
            raw.clear();
        };
        for (QChar c : q) {
            if (c == u'"' || c == QChar(0x201C) || c == QChar(0x201D)) {
                flush();
                quoted = !quoted;
                phraseStart = quoted;
            } else if (c.isSpace()) {
                flush();
            } else {
                raw += c;
            }
        }
        flush();
    }

    void addWord(QString raw, bool quoted, bool& phraseStart)
    {
        bool prefix = false;
        while (raw.endsWith(u'*')) {
            raw.chop(1);
            prefix = true;
        }
        Term term;
        const auto finish = [&](bool last) {
            if (term.word.empty()) {
                term = {};
                return;
            }
            term.prefix = prefix && last;
            term.loose = !quoted && !term.prefix;
            term.joined = quoted && !phraseStart;
            phraseStart = false;
            terms.push_back(std::move(term));
            term = {};
        };
        if (utf8) {
            for (char32_t code : raw.toUcs4()) {
                const WideFold f = code >= 0x10000 ? WideFold {CharKind::Word, 0} : foldWide(char16_t(code));
                if (f.kind == CharKind::Word)
                    appendUtf8(term.word, code >= 0x10000 ? code : f.folded);
                else if (f.kind == CharKind::Separator)
                    finish(false);
            }
            finish(true);
            return;
        }
        for (QChar c : std::as_const(raw)) {
            const auto [kind, b] = foldChar(c);
            if (kind == CharKind::Word) {
                if (b < 0)
                    term.possible = false;
                term.word += char(b < 0 ? '?' : b);
            } else if (kind == CharKind::Separator) {
                finish(false);
            }
        }
        finish(true);
    }

    bool matches(const Term& t, std::string_view word) const
    {
        return t.prefix ? word.substr(0, t.word.size()) == t.word : word == t.word;
    }
};

namespace {

using Range = std::pair<const quint32*, const quint32*>;

bool holds(Range r, quint32 posting)
{
    return std::binary_search(r.first, r.second, posting);
}

// The verse's postings for each term, in query order: nullopt when a quoted run is broken, else how
// many neighbouring terms stand side by side.
std::optional<int> evaluate(const BibleQuery& query, const std::vector<Range>& ranges)
{
    const auto& terms = query.terms;
    int adjacency = 0;
    for (size_t i = 1; i < terms.size(); ++i) {
        bool side = false;
        for (const quint32* p = ranges[i - 1].first; p != ranges[i - 1].second && !side; ++p)
            side = (*p & MaxPosition) < MaxPosition && holds(ranges[i], *p + 1);
        if (side)
            ++adjacency;
    }
    // A quoted run holds only when one start carries all its words.
    for (size_t s = 0; s < terms.size(); ++s) {
        if (terms[s].joined || s + 1 >= terms.size() || !terms[s + 1].joined)
            continue;
        size_t e = s + 1;
        while (e < terms.size() && terms[e].joined)
            ++e;
        bool found = false;
        for (const quint32* p = ranges[s].first; p != ranges[s].second && !found; ++p) {
            found = true;
            for (size_t k = s + 1; k < e && found; ++k)
                found = (*p & MaxPosition) + (k - s) <= MaxPosition && holds(ranges[k], *p + quint32(k - s));
        }
        if (!found)
            return std::nullopt;
    }
    return adjacency;
}

struct Match {
    int adjacency;
    int verse;
};

// Galloping: the first posting at or after target.
const quint32* seek(const quint32* from, const quint32* end, quint32 target)
{
    size_t step = 1;
    const quint32* lo = from;
    while (lo + step < end && lo[step] < target) {
        lo += step;
        step *= 2;
    }
    return std::lower_bound(lo, std::min(lo + step + 1, end), target);
}

} // namespace

BibleSearch::BibleSearch(const modBible& bible)
    : BibleSearch(bible, bible.VerseTexts)
{
}

BibleSearch::BibleSearch(const modBible& bible, const LineTable& texts)
    : m_bible(bible)
    , m_texts(texts)
{
}

BibleSearch::~BibleSearch()
{
    if (m_builder.joinable()) {
        m_builder.request_stop();
        m_builder.join();
    }
    delete m_index.load();
}

namespace {

std::unique_ptr<BibleSearch::Index> buildFrom(const modBible& bible, const LineTable& texts, std::stop_token stop)
{
    const bool utf8 = texts.utf8();
    auto index = std::make_unique<BibleSearch::Index>();
    std::unordered_map<std::string, quint32, TransparentHash, std::equal_to<>> ids;
    ids.reserve(16384);
    std::vector<std::string> words;
    std::vector<quint32> tokenWord, tokenPosting;
    tokenWord.reserve(size_t(texts.count()) * 26);
    tokenPosting.reserve(tokenWord.capacity());
    std::string folded;
    for (int v = 1; v <= bible.totalVerses(); ++v) {
        if ((v & 1023) == 0 && stop.stop_requested())
            return nullptr;
        quint32 position = 0;
        eachWord(utf8, texts.bytes(v), folded, [&](qsizetype, qsizetype, std::string_view word) {
            auto it = ids.find(word);
            if (it == ids.end()) {
                it = ids.emplace(std::string(word), quint32(words.size())).first;
                words.emplace_back(word);
            }
            tokenWord.push_back(it->second);
            tokenPosting.push_back(pack(v, position++));
        });
    }
    ids = {};
    // Number the words in byte order, then lay the postings out word by word (a counting sort keeps
    // each word's postings in text order).
    std::vector<quint32> order(words.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = quint32(k);
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return words[a] < words[b]; });
    std::vector<quint32> rank(words.size());
    for (size_t k = 0; k < order.size(); ++k)
        rank[order[k]] = quint32(k);
    index->starts.assign(words.size() + 1, 0);
    for (quint32 w : tokenWord)
        ++index->starts[rank[w] + 1];
    for (size_t k = 1; k < index->starts.size(); ++k)
        index->starts[k] += index->starts[k - 1];
    index->postings.resize(tokenWord.size());
    std::vector<quint32> fill(index->starts.begin(), index->starts.end() - 1);
    for (size_t t = 0; t < tokenWord.size(); ++t)
        index->postings[fill[rank[tokenWord[t]]]++] = tokenPosting[t];
    index->words.reserve(words.size());
    for (quint32 k : order)
        index->words.push_back(std::move(words[k]));
    return index;
}

} // namespace

void BibleSearch::startIndexing()
{
    if (m_builder.joinable() || indexReady())
        return;
    m_builder = std::jthread([this](std::stop_token stop) {
        try {
            if (std::unique_ptr<Index> index = buildFrom(m_bible, m_texts, stop))
                m_index.store(index.release(), std::memory_order_release);
        } catch (const std::exception&) {
            // Without memory for the index the search keeps reading the text.
        }
    });
}

void BibleSearch::buildIndex()
{
    if (m_builder.joinable()) {
        m_builder.join();
        m_builder = {};
    }
    if (!indexReady())
        m_index.store(buildFrom(m_bible, m_texts, {}).release(), std::memory_order_release);
}

qsizetype BibleSearch::indexMemoryBytes() const
{
    const Index* index = m_index.load(std::memory_order_acquire);
    return index ? index->memoryBytes() : 0;
}

BibleSearchResult BibleSearch::search(const QString& query, int maxListed) const
{
    return run(query, maxListed, true);
}

BibleSearchResult BibleSearch::scan(const QString& query, int maxListed) const
{
    return run(query, maxListed, false);
}

namespace {

struct Matches {
    std::vector<Match> found; // all of them, or with one term only the first `listed`
    int total = 0;
};

// The verses of [first, end) that hold every term, with their adjacency.
Matches matchWithIndex(const BibleSearch::Index& index, const BibleQuery& query, int first, int end, size_t listed)
{
    const auto& terms = query.terms;
    std::vector<Range> lists(terms.size());
    std::vector<std::vector<quint32>> merged(terms.size());
    for (size_t i = 0; i < terms.size(); ++i) {
        if (!terms[i].possible)
            return {};
        const auto [lo, hi] = index.find(terms[i].word, terms[i].prefix);
        if (lo == hi)
            return {};
        const quint32* base = index.postings.data();
        if (hi - lo == 1) {
            lists[i] = {base + index.starts[lo], base + index.starts[lo + 1]};
        } else {
            // A prefix: its words' postings in one sorted list.
            std::vector<quint32>& m = merged[i];
            m.assign(base + index.starts[lo], base + index.starts[hi]);
            std::sort(m.begin(), m.end());
            lists[i] = {m.data(), m.data() + m.size()};
        }
    }
    Matches out;
    if (lists.size() == 1) {
        // One word: nothing to rank, so only the listed verses are kept and the rest counted.
        const quint32* p = std::lower_bound(lists[0].first, lists[0].second, pack(first, 0));
        const quint32 stop = pack(end, 0);
        int last = 0;
        for (; p != lists[0].second && *p < stop; ++p) {
            const int verse = verseOf(*p);
            if (verse == last)
                continue;
            last = verse;
            if (size_t(out.total++) < listed)
                out.found.push_back({0, verse});
        }
        return out;
    }
    size_t driver = 0;
    for (size_t i = 1; i < lists.size(); ++i)
        if (lists[i].second - lists[i].first < lists[driver].second - lists[driver].first)
            driver = i;
    std::vector<Match>& matches = out.found;
    std::vector<const quint32*> cursor(lists.size());
    for (size_t i = 0; i < lists.size(); ++i)
        cursor[i] = std::lower_bound(lists[i].first, lists[i].second, pack(first, 0));
    std::vector<Range> ranges(lists.size());
    const quint32 stop = pack(end, 0);
    const quint32* d = cursor[driver];
    const quint32* const dEnd = lists[driver].second;
    while (d != dEnd && *d < stop) {
        const int verse = verseOf(*d);
        bool all = true;
        int ahead = verse;
        for (size_t i = 0; i < lists.size() && all; ++i) {
            const quint32* c = seek(cursor[i], lists[i].second, pack(verse, 0));
            cursor[i] = c;
            if (c == lists[i].second) {
                out.total = int(matches.size());
                return out;
            }
            if (verseOf(*c) != verse) {
                all = false;
                ahead = verseOf(*c);
                break;
            }
            const quint32* e = c;
            while (e != lists[i].second && verseOf(*e) == verse)
                ++e;
            ranges[i] = {c, e};
        }
        if (all) {
            if (const std::optional<int> adjacency = evaluate(query, ranges))
                matches.push_back({*adjacency, verse});
            ahead = verse + 1;
        }
        d = seek(d, dEnd, pack(ahead, 0));
    }
    out.total = int(matches.size());
    return out;
}

Matches matchByReading(const LineTable& texts, const BibleQuery& query, int first, int end)
{
    const auto& terms = query.terms;
    for (const auto& t : terms)
        if (!t.possible)
            return {};
    Matches out;
    std::vector<Match>& matches = out.found;
    std::vector<std::vector<quint32>> found(terms.size());
    std::vector<Range> ranges(terms.size());
    std::string folded;
    for (int v = first; v < end; ++v) {
        for (auto& f : found)
            f.clear();
        quint32 position = 0;
        eachWord(texts.utf8(), texts.bytes(v), folded, [&](qsizetype, qsizetype, std::string_view word) {
            for (size_t i = 0; i < terms.size(); ++i)
                if (query.matches(terms[i], word))
                    found[i].push_back(pack(v, position));
            ++position;
        });
        bool all = true;
        for (size_t i = 0; i < terms.size() && all; ++i) {
            all = !found[i].empty();
            ranges[i] = {found[i].data(), found[i].data() + found[i].size()};
        }
        if (!all)
            continue;
        if (const std::optional<int> adjacency = evaluate(query, ranges))
            matches.push_back({*adjacency, v});
    }
    out.total = int(matches.size());
    return out;
}

// The canonical book a query word names through the quick-select abbreviations; 0 when none.
int abbreviatedBook(const modBible& bible, const std::string& word, bool utf8)
{
    for (const BookAbbreviation& record : bible.BookAbbreviations) {
        if (record.ListPosition <= 0 || record.ListPosition > bible.bookCount())
            continue;
        const BibleQuery abbreviation(record.Abbreviation, utf8);
        if (abbreviation.terms.size() == 1 && abbreviation.terms[0].word == word)
            return bible.BookOrder[size_t(record.ListPosition)];
    }
    return 0;
}

} // namespace

BibleSearchResult BibleSearch::run(const QString& text, int maxListed, bool useIndex) const
{
    const Index* index = useIndex ? m_index.load(std::memory_order_acquire) : nullptr;
    BibleQuery query(text, m_texts.utf8());
    BibleSearchResult result;
    if (query.terms.empty())
        return result;
    result.emptyQuery = false;

    const size_t limit = size_t(std::max(maxListed, 0));
    const auto matchIn = [&](const BibleQuery& q, int first, int end) {
        return index ? matchWithIndex(*index, q, first, end, limit) : matchByReading(m_texts, q, first, end);
    };
    const int whole = m_bible.totalVerses() + 1;
    Matches matches = matchIn(query, 1, whole);
    if (matches.total == 0 && query.terms.size() >= 2 && query.terms[0].loose) {
        if (const int book = abbreviatedBook(m_bible, query.terms[0].word, query.utf8)) {
            BibleQuery narrowed = query;
            narrowed.terms.erase(narrowed.terms.begin());
            const auto [first, end] = m_bible.bookVerses(book);
            matches = matchIn(narrowed, first, end);
            query = std::move(narrowed);
            result.book = book;
        }
    }

    std::vector<Match>& found = matches.found;
    result.total = matches.total;
    const size_t listed = std::min(found.size(), limit);
    const auto better = [](const Match& a, const Match& b) {
        return a.adjacency != b.adjacency ? a.adjacency > b.adjacency : a.verse < b.verse;
    };
    // Matches come in canonical order; only side-by-side words reorder them.
    if (std::any_of(found.begin(), found.end(), [](const Match& m) { return m.adjacency > 0; }))
        std::partial_sort(found.begin(), found.begin() + qsizetype(listed), found.end(), better);

    result.hits.reserve(listed);
    for (size_t k = 0; k < listed; ++k) {
        BibleSearchHit hit;
        hit.running = found[k].verse;
        hit.adjacency = found[k].adjacency;
        const modBible::Place place = m_bible.versePlace(hit.running);
        hit.book = place.book;
        hit.chapter = place.chapter;
        hit.verse = place.verse;
        hit.text = m_texts.string(hit.running);
        result.hits.push_back(std::move(hit));
    }
    result.query = std::make_shared<const BibleQuery>(std::move(query));
    return result;
}

void BibleSearch::markWords(const BibleSearchResult& result, BibleSearchHit& hit) const
{
    hit.marks.clear();
    if (!result.query)
        return;
    const BibleQuery& query = *result.query;
    std::string folded;
    eachWord(m_texts.utf8(), m_texts.bytes(hit.running), folded,
        [&](qsizetype start, qsizetype length, std::string_view word) {
            for (const BibleQuery::Term& t : query.terms) {
                if (query.matches(t, word)) {
                    hit.marks.emplace_back(int(start), int(length));
                    break;
                }
            }
        });
}
