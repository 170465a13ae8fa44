#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class DataFolders;
class SettingsStore;
class UserMessages;

// One entry of the search results or the favourites: a title and where it points.
struct SongHit {
    QString title;
    int number = 0; // a record number (search) or a title-list position (favourites)
    bool operator==(const SongHit& other) const = default;
};

// The favourites file and the yearly song usage logs. The song library owns one and passes its calls
// on; the keys of songs, also saved from the console, are the library's own (they live in its records).
class SongLibraryFiles {
public:
    SongLibraryFiles(DataFolders& folders, SettingsStore& settings, UserMessages& messages);

    // Writes the entries to favorites.txt and copies it to favorites.bak; none deletes both. false on error.
    bool SaveFavorite(const QStringList& entries);
    // The favourites found in the title list (positions as numbers); recovers from favorites.bak when
    // favorites.txt is empty or unreadable.
    std::vector<SongHit> LoadFavorites(const QStringList& titleList);
    // Appends this year's usage line when tracking is on and the title differs from the last one
    // (a title the legacy file cannot hold is written with its "&#N;" codes, as the library files keep it).
    // Returns true when a line was written. The whole title also goes, once per song and date, into the
    // UTF-8 companion log that usage reports read.
    bool UpdateUsage(const QString& selectedTitle, const QDate& today = QDate::currentDate());
    QString usageFile(int year) const;
    QString wholeTitleUsageFile(int year) const;
    // The two logs' names in the usage folder: "2026 - Song Usage.txt", "2026 - Song Usage (UTF-8).txt".
    static QString usageFileName(int year);
    static QString wholeTitleUsageFileName(int year);
    // The title of the last usage line written in this run.
    const QString& lastUsageTitle() const { return m_lastUsageTitle; }
    void setLastUsageTitle(const QString& title) { m_lastUsageTitle = title; }

private:
    void logWholeTitle(const QString& title, const QDate& today);

    DataFolders& m_folders;
    SettingsStore& m_settings;
    UserMessages& m_messages;
    QString m_lastUsageTitle;
    // The titles in today's lines of the companion usage log, read from the file once a day.
    QDate m_usageDay;
    QSet<QString> m_usageToday;
};
