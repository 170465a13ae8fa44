#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// What the song panel needs from the song library. The library module implements it through a
// small adapter; tests give a fake. Record numbers count from 1.
class SongLibraryPort {
public:
    struct Song {
        QString title; // trailing spaces already trimmed
        std::array<int, 3> bookNumbers; // 0: not in that book
        QString key; // as stored; "-" or empty for none
    };
    struct Texts {
        QString verseText;
        QString chorusText;
        QString notesText; // empty when the song has no notes
    };
    struct Parts {
        std::vector<QString> verses; // SongVerses(1..n) at 0..n-1
        std::vector<QString> choruses; // SongChoruses(1..n)
        bool overLong = false; // too many parts: the message was shown, nothing is listed
    };

    virtual ~SongLibraryPort() = default;

    // Reads the library, takes in new song files and builds the search lists (console load step).
    // false: a message was shown and the program must end.
    virtual bool loadLibrary() { return true; }

    virtual int songCount() const = 0;
    virtual Song song(int record) const = 0;
    virtual bool songFileExists(int record) const = 0;
    // The song's file (trailing spaces removed); "" when unknown.
    virtual QString songFilePath(int record) const
    {
        Q_UNUSED(record);
        return {};
    }
    // The song's chord sheet (Chords::format, read from beside its song file); "" when it has none.
    virtual QString chordSheet(int record) const
    {
        Q_UNUSED(record);
        return {};
    }
    virtual QString bookName(int book) const = 0; // book 0..2
    virtual bool bookInUse(int book) const = 0;

    virtual Texts readSong(int record) = 0;
    virtual Parts processSong(const QString& verseText, const QString& chorusText) = 0;

    // Results in their order: title and record number.
    virtual std::vector<std::pair<QString, int>> searchLyrics(const QString& text) = 0;
    // The search box's filter: the character to put into the box for a typed one, or nullopt to swallow it.
    virtual std::optional<QChar> filterSearchKey(const QString& textSoFar, QChar typed) const = 0;
    // The title-list position a letter button selects, or -1.
    virtual int letterJump(const QStringList& titles, int selected, int letter) const = 0;

    // Key box of the song `record`: Enter, and leaving the box. The key is stored when valid; the
    // result is what the box shows afterwards (the stored key again when refused).
    virtual QString keyEntered(int record, const QString& boxText) = 0;
    virtual QString keyLeft(int record, const QString& boxText) = 0;

    // Favourites file: the saved titles found in the title list, with their positions; and the list
    // written back (an empty list deletes the files).
    virtual std::vector<std::pair<QString, int>> loadFavorites(const QStringList& titleList) = 0;
    virtual void saveFavorites(const QStringList& titles) = 0;
    // Appends a usage line when tracking is on and the title differs from the last one written.
    virtual void updateUsage(const QString& title) = 0;
};
