// The search file lyrics.dta and the search over it.
#include "songs/modSongBook.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The lines of the search text keep a lyric line without its verse or chorus number.
const QStringList& cleaningPrefixes()
{
    static const QStringList prefixes = [] {
        QStringList list;
        for (int n = 0; n <= 19; ++n)
            list.append(QString::number(n) + u". "_s);
        list.append(u"Chorus: "_s);
        for (int n = 1; n <= 6; ++n)
            list.append(u"Chorus #"_s + QString::number(n) + u": "_s);
        return list;
    }();
    return prefixes;
}

QString cleanLyricLine(const QString& line)
{
    QString text = line;
    if (text.contains(u". "_s) || text.contains(u": "_s)) {
        for (const QString& prefix : cleaningPrefixes()) {
            if (text.contains(prefix)) {
                text = text.mid(prefix.size());
                break;
            }
        }
    }
    text = StripPunc(text).toLower();
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

const char* findBytes(const char* haystack, size_t size, const char* needle, size_t length)
{
#if defined(__GLIBC__)
    return static_cast<const char*>(::memmem(haystack, size, needle, length));
#else
    const char* end = haystack + size;
    const char* hit = std::search(haystack, end, std::boyer_moore_horspool_searcher(needle, needle + length));
    return hit == end ? nullptr : hit;
#endif
}

} // namespace

// lyrics.dta in memory: the titles, the lower-cased search titles and the search texts, each kind in
// one buffer (Windows-1252 bytes, one "\n" after each song) so one pass of a byte search tests them all.
struct modSongBook::LyricsIndex {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    std::vector<QString> titles;
    std::vector<int> records;
    QByteArray titleBuffer;
    std::vector<qsizetype> titleStarts; // one more than songs: the end
    QByteArray textBuffer;
    std::vector<qsizetype> textStarts;

    int groups() const { return int(titles.size()); }

    void parse(const QByteArray& bytes)
    {
        std::vector<std::pair<qsizetype, qsizetype>> lines; // start, length
        const char* data = bytes.constData();
        const qsizetype n = bytes.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (data[i] == '\r') {
                lines.emplace_back(start, i - start);
                if (i + 1 < n && data[i + 1] == '\n')
                    ++i;
                start = i + 1;
            }
        }
        if (start < n)
            lines.emplace_back(start, n - start);
        const size_t count = lines.size() / 4;
        titles.reserve(count);
        records.reserve(count);
        titleStarts.reserve(count + 1);
        textStarts.reserve(count + 1);
        textBuffer.reserve(n);
        for (size_t g = 0; g < count; ++g) {
            const auto &l1 = lines[4 * g], &l2 = lines[4 * g + 1], &l3 = lines[4 * g + 2], &l4 = lines[4 * g + 3];
            titles.push_back(StoredTitle::decode(Cp1252::decode(data + l1.first, l1.second)));
            records.push_back(int(
                VbConvert::clampWhole(VbConvert::val(Cp1252::decode(data + l3.first, l3.second)), INT_MIN, INT_MAX)));
            titleStarts.push_back(titleBuffer.size());
            titleBuffer += Cp1252::encode(Cp1252::decode(data + l2.first, l2.second).toLower());
            titleBuffer += '\n';
            textStarts.push_back(textBuffer.size());
            textBuffer.append(data + l4.first, l4.second);
            textBuffer += '\n';
        }
        titleStarts.push_back(titleBuffer.size());
        textStarts.push_back(textBuffer.size());
    }

    // Calls hit(g) once for every song g below limit whose text contains the word, in song order.
    static void scan(const QByteArray& buffer, const std::vector<qsizetype>& starts, int limit, const QByteArray& word,
        const std::function<void(int)>& hit)
    {
        const char* base = buffer.constData();
        const qsizetype end = limit < int(starts.size()) ? starts[size_t(limit)] : buffer.size();
        if (word.isEmpty()) {
            for (int g = 0; g < limit && g + 1 < int(starts.size()); ++g)
                hit(g);
            return;
        }
        qsizetype pos = 0;
        while (pos < end) {
            const char* found = findBytes(base + pos, size_t(end - pos), word.constData(), size_t(word.size()));
            if (!found)
                break;
            const qsizetype at = found - base;
            const int g = int(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
            // A match must stay inside one song's text.
            if (at + word.size() < starts[size_t(g) + 1]) {
                hit(g);
                pos = starts[size_t(g) + 1];
            } else {
                pos = at + 1;
            }
        }
    }
};

void modSongBook::BuildSongSearch(Progress& progress)
{
    try {
        QFile::remove(lyricsFile());
        m_lyrics.reset();
        progress.setLabel(u"Building Song Search ..."_s);
        progress.setRange(0, m_songCount);
        QString out;
        const int step = std::max(1, m_songCount / 100);
        for (int i = 1; i <= m_songCount; ++i) {
            if (i % step == 0 || i == m_songCount)
                progress.setValue(i, QString::number(i));
            QStringList lines;
            bool exists = false;
            const QByteArray bytes = songBytesForSearch(m_records[i].filePath(), exists);
            if (exists)
                lines = songLines(bytes);
            // A song whose file is gone keeps its place, so entry n stays record n.
            const QString title = lines.isEmpty() ? m_records[i].title() : lines[0];
            const QString searchTitle = StripPunc(title);
            // The title as the library files keep it, so a search result shows it whole.
            out += StoredTitle::encode(VbConvert::rtrim(title)) + u"\r\n"_s + searchTitle + u"\r\n "_s
                + QString::number(i) + u" \r\n "_s + searchTitle.toLower() + u' ';
            for (qsizetype n = 1; n < lines.size(); ++n) {
                if (lines[n].startsWith(u"0."_s)) {
                    // The operator's notes are no lyrics.
                    while (n + 1 < lines.size() && !lines[n + 1].startsWith(u"1."_s)
                        && !lines[n + 1].startsWith(u"Chorus"_s) && !lines[n + 1].startsWith(u"Coro"_s))
                        ++n;
                    continue;
                }
                const QString cleaned = cleanLyricLine(lines[n]);
                if (!cleaned.isEmpty())
                    out += u' ' + cleaned;
            }
            out += u"\r\n"_s;
        }
        const QByteArray bytes = Cp1252::encode(out);
        // A search file lost to a power cut is rebuilt: its stamp or its length no longer match.
        writeRebuildable(lyricsFile(), bytes);
        stampSearchFile();
        auto index = std::make_shared<LyricsIndex>();
        index->parse(bytes);
        const QFileInfo info(lyricsFile());
        index->path = info.filePath();
        index->size = info.size();
        index->modified = info.lastModified();
        m_lyrics = std::move(index);
    } catch (const VersalumError& e) {
        m_messages.report(u"BuildSongSearch"_s, u"modSongBook"_s, e);
    }
    m_writtenSongs.clear();
    progress.close();
}

void modSongBook::keepWrittenSongs(const std::vector<ImportItem>& items)
{
    for (const ImportItem& item : items) {
        if (item.outcome != ImportItem::Outcome::Imported)
            continue;
        const QString path = m_folders.CommonSongFolder + item.songFile;
        m_writtenSongs.insert(path, {item.bytes, modFileOps::FileIdentity(path)});
    }
}

// The bytes of a song file, from memory when the import wrote it and nobody has replaced or touched it since
// (any write changes its change time).
QByteArray modSongBook::songBytesForSearch(const QString& path, bool& exists) const
{
    const QByteArray identity = modFileOps::FileIdentity(path);
    exists = !identity.isEmpty();
    if (!exists)
        return {};
    const auto written = m_writtenSongs.constFind(path);
    if (written != m_writtenSongs.constEnd() && written->identity == identity)
        return written->bytes;
    return TextLines::readBytes(path);
}

bool modSongBook::lyricsCurrent() const
{
    if (!m_lyrics || m_lyrics->path != lyricsFile())
        return false;
    const QFileInfo info(lyricsFile());
    return info.exists() && info.size() == m_lyrics->size && info.lastModified() == m_lyrics->modified;
}

void modSongBook::loadLyrics()
{
    m_lyrics.reset();
    const QFileInfo info(lyricsFile());
    if (info.exists()) {
        auto index = std::make_shared<LyricsIndex>();
        index->parse(TextLines::readBytes(lyricsFile()));
        index->path = info.filePath();
        index->size = info.size();
        index->modified = info.lastModified();
        if (index->groups() >= m_songCount)
            m_lyrics = std::move(index);
    }
    // A missing or short search file is built again rather than failing the search.
    if (!m_lyrics) {
        NoProgress none;
        BuildSongSearch(none);
    }
}

std::array<bool, 3> modSongBook::useBooks() const
{
    std::array<bool, 3> use {true, true, true};
    for (int b = 0; b < 3; ++b)
        use[b] = Settings::UseBook(b + 1).readOrDefault(m_settings);
    return use;
}

std::vector<SongHit> modSongBook::SearchLyrics(const QString& searchText)
{
    return SearchLyrics(searchText, useBooks());
}

std::vector<SongHit> modSongBook::SearchLyrics(const QString& searchText, const std::array<bool, 3>& useBook)
{
    std::vector<SongHit> hits;
    try {
        bool numeric = true;
        double number = 0;
        try {
            number = VbConvert::toNumber(searchText);
        } catch (const VersalumError&) {
            numeric = false;
        }
        if (numeric) {
            for (int i = 1; i <= m_songCount; ++i) {
                for (int b = 1; b <= 3; ++b) {
                    if (useBook[b - 1] && m_records[i].BookNumber(b) == number)
                        hits.push_back({m_records[i].title(), i});
                }
            }
            return hits;
        }
        QString word = searchText;
        while (word.startsWith(u' '))
            word.remove(0, 1);
        word = VbConvert::rtrim(word).toLower();
        if (!lyricsCurrent())
            loadLyrics();
        if (!m_lyrics)
            return hits;
        bool representable = true;
        const QByteArray bytes = Cp1252::encode(word, &representable);
        if (!representable)
            return hits; // the search file cannot hold such a character
        const LyricsIndex& index = *m_lyrics;
        const int limit = std::min(m_songCount, index.groups());
        std::vector<bool> found(size_t(limit), false);
        auto add = [&](int g) {
            if (found[size_t(g)])
                return;
            found[size_t(g)] = true;
            hits.push_back({index.titles[size_t(g)], index.records[size_t(g)]});
        };
        QList<QByteArray> words = bytes.split(' ');
        words.removeAll(QByteArray());
        if (words.size() < 2) {
            LyricsIndex::scan(index.titleBuffer, index.titleStarts, limit, bytes, add);
            LyricsIndex::scan(index.textBuffer, index.textStarts, limit, bytes, add);
            return hits;
        }
        // Several words: first the songs holding them as typed (titles, then texts), then, below, those holding
        // every word in any order and on any line. The longest word, usually the rarest, is the one looked for
        // through the whole library; the phrase and the other words only in its songs, so the search costs
        // about what one word's does.
        std::stable_sort(
            words.begin(), words.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
        std::vector<char> candidate(size_t(limit), 0);
        auto mark = [&](int g) { candidate[size_t(g)] = 1; };
        LyricsIndex::scan(index.titleBuffer, index.titleStarts, limit, words.first(), mark);
        LyricsIndex::scan(index.textBuffer, index.textStarts, limit, words.first(), mark);
        auto holds = [](const QByteArray& buffer, const std::vector<qsizetype>& starts, int g, const QByteArray& w) {
            const qsizetype from = starts[size_t(g)];
            return findBytes(
                       buffer.constData() + from, size_t(starts[size_t(g) + 1] - from), w.constData(), size_t(w.size()))
                != nullptr;
        };
        for (int g = 0; g < limit; ++g)
            if (candidate[size_t(g)] && holds(index.titleBuffer, index.titleStarts, g, bytes))
                add(g);
        for (int g = 0; g < limit; ++g)
            if (candidate[size_t(g)] && holds(index.textBuffer, index.textStarts, g, bytes))
                add(g);
        for (int g = 0; g < limit; ++g) {
            if (!candidate[size_t(g)] || found[size_t(g)])
                continue;
            const bool all = std::all_of(words.begin() + 1, words.end(), [&](const QByteArray& w) {
                return holds(index.titleBuffer, index.titleStarts, g, w)
                    || holds(index.textBuffer, index.textStarts, g, w);
            });
            if (all)
                add(g);
        }
    } catch (const VersalumError& e) {
        m_messages.report(u"SearchLyrics"_s, u"forControl"_s, e);
    }
    return hits;
}
