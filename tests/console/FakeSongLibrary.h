/*
 * An in-memory song library with record numbers starting at 1. Each Entry holds its parts as
 * ready-made strings, and the port methods answer from those entries. readSong and processSong
 * hand parts through the record number written as text. The rest of the class records what the
 * panel does, such as saved keys, favourites and usage, for tests to read. FakeProjection does the
 * same for the projection port.
 */
#pragma once

#include "console/SongPanelPorts.h"

#include <QStringList>
#include <vector>

// A small in-memory stand-in for the song library: songs with their parts given directly.
class FakeSongLibrary : public SongLibraryPort {
public:
    struct Entry {
        QString title;
        std::array<int, 3> numbers;
        QString key;
        std::vector<QString> verses;
        std::vector<QString> choruses;
        QString notes;
        QString lyrics; // searched words
        bool overLong = false;
        QString chords {}; // the chord sheet beside the song file
    };
    // Record n lives at index n - 1. Lookups through at() throw std::out_of_range for a record
    // outside 1..size.
    std::vector<Entry> entries; // record n at n - 1
    std::array<QString, 3> books {QStringLiteral("Red Hymnal"), QStringLiteral("Blue Book"), QStringLiteral("Third")};
    // The third book is not in use, so number searches ignore its numbers.
    std::array<bool, 3> inUse {true, true, false};
    QStringList favorites;
    QStringList savedFavorites;
    int favoriteSaves = 0;
    QStringList usage; // titles passed to updateUsage, in order
    std::vector<std::pair<int, QString>> savedKeys;

    // Verse n reads "Title verse n" with CR LF, and choruses read the same way. The return value
    // is the new record's number: the first add returns 1.
    int add(const QString& title, std::array<int, 3> numbers, int verses, int choruses, const QString& lyrics = {})
    {
        // The braces follow the field order, leaving key and notes empty. overLong and chords keep
        // their defaults.
        Entry e {title, numbers, QString(), {}, {}, QString(), lyrics};
        for (int v = 1; v <= verses; ++v)
            e.verses.push_back(QStringLiteral("%1 verse %2\r\n").arg(title).arg(v));
        for (int c = 1; c <= choruses; ++c)
            e.choruses.push_back(QStringLiteral("%1 chorus %2\r\n").arg(title).arg(c));
        entries.push_back(e);
        return int(entries.size());
    }

    int songCount() const override { return int(entries.size()); }
    Song song(int record) const override
    {
        const Entry& e = entries.at(std::size_t(record - 1));
        return {e.title, e.numbers, e.key};
    }
    // Every record counts as having a song file.
    bool songFileExists(int) const override { return true; }
    QString chordSheet(int record) const override { return entries.at(std::size_t(record - 1)).chords; }
    QString bookName(int book) const override { return books.at(std::size_t(book)); }
    bool bookInUse(int book) const override { return inUse.at(std::size_t(book)); }

    // The texts carry the record number; processSong gives that record's parts back.
    Texts readSong(int record) override
    {
        // The verse text is the record number in decimal, the second text is empty, and the third
        // is the record's notes.
        return {QString::number(record), QString(), entries.at(std::size_t(record - 1)).notes};
    }
    Parts processSong(const QString& verseText, const QString&) override
    {
        // A text that is not a number gives 0 from toInt(). That falls outside the range, so the
        // result is empty Parts.
        const int record = verseText.toInt();
        if (record < 1 || record > songCount())
            return {};
        const Entry& e = entries[std::size_t(record - 1)];
        return {e.verses, e.choruses, e.overLong};
    }
    std::vector<std::pair<QString, int>> searchLyrics(const QString& text) override
    {
        std::vector<std::pair<QString, int>> out;
        bool number = false;
        // Number mode applies only when the whole text parses as an integer.
        const int n = text.toInt(&number);
        for (int i = 1; i <= songCount(); ++i) {
            const Entry& e = entries[std::size_t(i - 1)];
            if (number) {
                // There is one result per in-use book carrying the number, so a song numbered 101
                // in two in-use books appears twice. A search for "0" matches songs whose number
                // is 0 in an in-use book.
                for (int b = 0; b < 3; ++b)
                    if (inUse[std::size_t(b)] && e.numbers[std::size_t(b)] == n)
                        out.emplace_back(e.title, i);
            } else if (e.title.toLower().contains(text.trimmed()) || e.lyrics.contains(text.trimmed())) {
                out.emplace_back(e.title, i);
            }
        }
        return out;
    }
    std::optional<QChar> filterSearchKey(const QString& textSoFar, QChar typed) const override
    {
        // A digit is taken only while the text is empty or numeric and at most three characters
        // long. For example, "100" plus '0' passes, but "1000" plus '1' is refused.
        if (typed.isDigit())
            return (textSoFar.isEmpty() || textSoFar.at(0).isDigit()) && textSoFar.size() <= 3
                ? std::optional<QChar>(typed)
                : std::nullopt;
        // Once the text starts with a digit, letters and spaces are refused.
        if (!textSoFar.isEmpty() && textSoFar.at(0).isDigit())
            return std::nullopt;
        if (typed.isLetter())
            return typed.toLower();
        if (typed == u' ')
            return typed;
        return std::nullopt;
    }
    int letterJump(const QStringList& titles, int selected, int letter) const override
    {
        // letter counts from 'A' (0 is A). With titles {Amazing, Be Thou, Blessed} and letter 1,
        // selected 1 starts at 2 and returns 2. Selected 2 finds nothing after it, wraps around
        // and returns 1. No match gives -1.
        const QChar l(u'A' + letter);
        const int start
            = selected >= 0 && selected < titles.size() && titles[selected].startsWith(l) ? selected + 1 : 0;
        for (int i = start; i < titles.size(); ++i)
            if (titles[i].startsWith(l))
                return i;
        for (int i = 0; i < start; ++i)
            if (titles[i].startsWith(l))
                return i;
        return -1;
    }
    // Enter and leaving the box both take a key of the long list here; the real rules differ on leaving.
    QString keyEntered(int record, const QString& boxText) override
    {
        // The first character is kept as typed and the rest are lowered. "BB" becomes "Bb", and
        // "f#" stays "f#".
        const QString key = boxText.isEmpty() ? boxText : boxText.left(1) + boxText.mid(1).toLower();
        Entry& e = entries.at(std::size_t(record - 1));
        // The check is a substring search in the space-separated list. A key that fails returns
        // the stored key, with "-" given as empty, and nothing is saved or changed.
        if (!key.isEmpty()
            && !QStringLiteral("C G D A E B Cb F# Gb Db C# Ab Eb Bb F a e b f# c# g# ab d# eb bb a# f c g d")
                    .contains(key))
            return e.key == QStringLiteral("-") ? QString() : e.key;
        // An empty key skips the check. It is saved and stored like any accepted key.
        savedKeys.emplace_back(record, key);
        e.key = key;
        return key;
    }
    QString keyLeft(int record, const QString& boxText) override { return keyEntered(record, boxText); }
    std::vector<std::pair<QString, int>> loadFavorites(const QStringList& titleList) override
    {
        std::vector<std::pair<QString, int>> found;
        for (const QString& line : favorites) {
            // A favourite must match a title exactly. The pair holds the title and its row in
            // titleList, and favourites not found are dropped.
            const int at = int(titleList.indexOf(line));
            if (at >= 0)
                found.emplace_back(line, at);
        }
        return found;
    }
    void saveFavorites(const QStringList& titles) override
    {
        savedFavorites = titles;
        ++favoriteSaves;
    }
    void updateUsage(const QString& title) override { usage << title; }
};

// Records what the console asks the projection to show.
class FakeProjection : public ProjectionPort {
public:
    // The kind is stored as an int so tests can compare plain number pairs.
    std::vector<std::pair<int, int>> changes; // (part, kind)
    std::vector<int> backPresses;
    bool running = false;
    int stops = 0;
    void ProjectionChange(int part, ContentKind kind) override { changes.emplace_back(part, int(kind)); }
    void cmdBack_Click(int index) override { backPresses.push_back(index); }
    bool automaticDisplayRunning() const override { return running; }
    // Each stop both clears running and is counted, even when nothing was running.
    void stopAutomaticDisplay() override
    {
        running = false;
        ++stops;
    }
};
