#pragma once

#include "songs/SongRecord.h"
#include "songs/SongText.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class DataFolders;
class Progress;
class SettingsStore;
class UserMessages;

// One entry of the search results or the favourites: a title and where it points.
struct SongHit {
    QString title;
    int number = 0; // a record number (search) or a title-list position (favourites)
    bool operator==(const SongHit& other) const = default;
};

// The song library: the index, the records, the book names, the search file, favourites, usage and
// keys. One instance lives for the whole run; the song panel and the song manager call it.
class modSongBook {
public:
    modSongBook(DataFolders& folders, SettingsStore& settings, UserMessages& messages);

    // --- Library state. Arrays count from 1; entry 0 is unused.
    std::vector<SongRecord> SongRecords;
    int SongCount = 0;
    std::vector<QString> IndexLines;
    int IndexCount = 0;
    std::array<QString, 3> BookNames;
    int CurrentSong = 0;
    int CurrentIndexLine = 0;
    QString EditedKey;
    bool RebuildDatabase = false;
    bool SongManagerOpen = false;
    int NewSongCount = 0;
    int ReplacedSongCount = 0;
    QString LastUsageTitle;

    // --- Loading.
    enum class LoadResult { Loaded, EndProgram };
    // Checks the song files against the index and reads or rebuilds the records. EndProgram: a
    // message or error report was shown and the program must close. Other failures throw VersalumError
    // for the caller's report.
    LoadResult ReadSongLibrary(Progress& progress);
    // false: "The zip file is invalid." was shown.
    bool UnzipTheFiles(const QString& zipBase, const QString& folder);

    // --- Writers for song CurrentSong / index line CurrentIndexLine. Errors are reported; false then.
    bool UpdateSongData();
    bool AppendSongBook();
    bool UpdateSongBook();
    // Deleting song skipRecord whose index line was removedLine: both arrays are compacted, so record
    // numbers after skipRecord and index lines after skipLine move down by one.
    bool SaveAllSongdatabas(int skipRecord, int removedLine);
    bool SaveAllBookdata(int skipLine);
    // The index line of a record: title, tab, "[n1,n2,n3,key]".
    static QString indexLineFor(const SongRecord& record, const QString& key);
    // Writes songdatabase.dta and the index anew from SongRecords and IndexLines, each atomically.
    // Throws VersalumError naming the file that could not be written.
    void saveLibraryFiles() const;
    // The name the import gives the stored file of a song titled `title` (already title-cased): the
    // title without punctuation, lower case, "_" for spaces, made unique against other songs' files.
    // ownFile (a path) may be replaced: the song's own file when it is renamed. Throws VersalumError
    // when the title leaves no name.
    QString songFileNameFor(const QString& title, const QString& ownFile = {}) const;

    // --- Song text.
    // The reading step of showing a song: the texts of record `record`. Throws VersalumError (missing
    // file, a file that ends too early); the caller reports it naming ShowTheSong.
    SongTexts readSong(int record) const;
    // Imports folder + fileName (folder ends in "/"). Errors are reported naming ReadImportSong; false then.
    bool ReadImportSong(const QString& folder, const QString& fileName);
    // Moves the net drive's new songs in when asked to, then imports every "*.txt" of the inbox.
    // Returns true when anything was imported (RebuildDatabase is then set).
    bool ImportSong();
    // Writes every song in export form into the folder (default: "Songs" in the home folder).
    // Throws VersalumError on the first song that cannot be read or written.
    void ExportAll(const QString& targetFolder = {});

    // --- Search.
    // Writes lyrics.dta anew from the song files.
    void BuildSongSearch(Progress& progress);
    // Number search over the books in use, else title matches then lyric matches. A missing or
    // stale lyrics.dta is rebuilt first.
    std::vector<SongHit> SearchLyrics(const QString& searchText, const std::array<bool, 3>& useBook);
    std::vector<SongHit> SearchLyrics(const QString& searchText); // books in use from the settings
    std::array<bool, 3> useBooks() const;

    // --- Favourites and usage.
    // Writes the entries to favorites.txt and copies it to favorites.bak; none deletes both. false on error.
    bool SaveFavorite(const QStringList& entries);
    // The favourites found in the title list (positions as numbers); recovers from favorites.bak when
    // favorites.txt is empty or unreadable.
    std::vector<SongHit> LoadFavorites(const QStringList& titleList);
    // Appends this year's usage line when tracking is on and the title differs from the last one.
    // Returns true when a line was written.
    bool UpdateUsage(const QString& selectedTitle, const QDate& today = QDate::currentDate());
    QString usageFile(int year) const;

    // --- Keys of song CurrentSong. Each returns the text the key box shows afterwards.
    // Enter in either box: saves when valid. consoleBox: the console shows no key as an empty box,
    // the song manager as "-".
    QString keyEntered(const QString& boxText, bool consoleBox);
    QString keyLeftConsole(const QString& boxText); // leaving the console's box: saves when valid
    QString keyLeftManager(const QString& boxText) const; // leaving the manager's box: never saves

    QString songDataFile() const; // songdatabase.dta
    QString songIndexFile() const; // songV2.dta
    QString bookFile() const; // book.dta
    QString lyricsFile() const; // lyrics.dta

private:
    struct MatchEntry {
        QString fileName;
        QString fileTitle;
        QString indexTitle;
        QString indexLine;
    };
    int PreReadBookAl();
    int CountSongFiles();
    QStringList songFileNames() const;
    QString firstLine(const QString& fileName);
    void readBookNames();
    void rebuildRecords(const QStringList& files);
    void readRecords(Progress& progress);
    void writeRecords() const;
    void writeIndex(int skipLine) const;
    QString shownKey(bool consoleBox) const;
    bool saveKey(const QString& key);
    void moveIntoInbox(const QString& source, const QString& name) const;
    void readImport(const QString& folder, const QString& fileName);

    struct LyricsIndex;
    void loadLyrics();
    bool lyricsCurrent() const;

    DataFolders& m_folders;
    SettingsStore& m_settings;
    UserMessages& m_messages;
    std::vector<MatchEntry> m_matchTable;
    QHash<QString, QString> m_firstLines; // file name -> first line, for one load
    std::shared_ptr<LyricsIndex> m_lyrics;
};
