/*
 * Adapts modSongBook to the SongLibraryPort interface used by the song panel. Each override
 * forwards to the book, to free functions of the song code, or to the user messages and progress
 * window. It converts the book's records, texts and hits into the port's own types. The adapter
 * holds only references, so the book, messages and progress must outlive it. loadLibrary must run
 * before the record-based calls have songs to report.
 */
#pragma once

#include "console/SongPanelPorts.h"

class modSongBook;
class Progress;
class UserMessages;

// The song panel's view of the song library module.
class SongBookLibrary : public SongLibraryPort {
public:
    SongBookLibrary(modSongBook& book, UserMessages& messages, Progress& progress)
        : m_book(book)
        , m_messages(messages)
        , m_progress(progress)
    {
    }

    bool loadLibrary() override;
    int songCount() const override;
    Song song(int record) const override;
    bool songFileExists(int record) const override;
    QString songFilePath(int record) const override;
    QString bookName(int book) const override;
    bool bookInUse(int book) const override;
    Texts readSong(int record) override;
    Parts processSong(const QString& verseText, const QString& chorusText) override;
    std::vector<std::pair<QString, int>> searchLyrics(const QString& text) override;
    std::optional<QChar> filterSearchKey(const QString& textSoFar, QChar typed) const override;
    int letterJump(const QStringList& titles, int selected, int letter) const override;
    QString keyEntered(int record, const QString& boxText) override;
    QString keyLeft(int record, const QString& boxText) override;
    std::vector<std::pair<QString, int>> loadFavorites(const QStringList& titleList) override;
    void saveFavorites(const QStringList& titles) override;
    void updateUsage(const QString& title) override;
    QString chordSheet(int record) const override;

private:
    modSongBook& m_book;
    UserMessages& m_messages;
    Progress& m_progress;
};
