#pragma once

#include "songs/ImportReport.h"
#include "songs/SongLibraryFiles.h"
#include "songs/SongRecord.h"
#include "songs/SongText.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class DataFolders;
class SnapshotPort;
class Progress;
class SettingsStore;
class UserMessages;

// The song library: the index, the records, the book names, the search file, favourites, usage and
// keys. One instance lives for the whole run; the song panel and the song manager call it. Its work is
// kept in files by topic: loading (SongLibraryLoad.cpp), the import and its journals (SongImport.cpp),
// the search (SongSearch.cpp), favourites, usage and keys (SongLibraryFiles), the writers here.
class modSongBook {
public:
    modSongBook(DataFolders& folders, SettingsStore& settings, UserMessages& messages);
    ~modSongBook();
    modSongBook(const modSongBook&) = delete;
    modSongBook& operator=(const modSongBook&) = delete;

    // --- Library state. Record and index-line numbers count from 1.
    int songCount() const { return m_songCount; }
    const SongRecord& record(int r) const { return m_records.at(size_t(r)); }
    const std::vector<SongRecord>& records() const { return m_records; } // entry 0 unused
    int indexCount() const { return m_indexCount; }
    const QString& indexLine(int line) const { return m_indexLines.at(size_t(line)); }
    const std::array<QString, 3>& bookNames() const { return m_bookNames; }
    // Changes in memory only; the writers below save them.
    void setRecord(int r, const SongRecord& record) { m_records.at(size_t(r)) = record; }
    void setIndexLine(int line, const QString& text) { m_indexLines.at(size_t(line)) = text; }
    void setBookName(int book, const QString& name) { m_bookNames.at(size_t(book)) = name; }
    // Adds the record and an empty index line after the last ones; returns the new record's number (its
    // index line is the new indexCount()).
    int appendSong(const SongRecord& record);
    // Takes song `record` out with its index line: record numbers after it and the index lines after
    // its line move down by one. Memory only.
    void removeSong(int record);
    // The records and the index lines, to put back when a write fails.
    struct State {
        std::vector<SongRecord> records;
        std::vector<QString> indexLines;
        int songCount = 0;
        int indexCount = 0;
    };
    State state() const { return {m_records, m_indexLines, m_songCount, m_indexCount}; }
    void restoreState(const State& state);

    // The library must be read again from the song files (a change, an import, a restore).
    bool rebuildDatabase() const { return m_rebuildDatabase; }
    void setRebuildDatabase(bool rebuild) { m_rebuildDatabase = rebuild; }
    // While the song manager is open, readSong keeps a song's notes block in its verse text.
    bool songManagerOpen() const { return m_songManagerOpen; }
    void setSongManagerOpen(bool open) { m_songManagerOpen = open; }
    // Songs the last import added and songs whose text it replaced.
    int newSongCount() const { return m_newSongCount; }
    int replacedSongCount() const { return m_replacedSongCount; }
    void clearImportCounts() { m_newSongCount = m_replacedSongCount = 0; }

    // --- Loading.
    enum class LoadResult { Loaded, EndProgram };
    // Checks the song files against the index and reads or rebuilds the records. EndProgram: a
    // message or error report was shown and the program must close. Other failures throw VersalumError
    // for the caller's report. When the song folder, the index and the record file are as the last full
    // check left them (fingerprintFile()), the check is skipped and the records are trusted.
    LoadResult ReadSongLibrary(Progress& progress);
    // Whether the last ReadSongLibrary trusted the records of an unchanged library.
    bool libraryUnchanged() const { return m_libraryUnchanged; }
    // Start-up calls this just before it loads the Bible: the library's fingerprint is taken and the
    // record and index files are read on a helper thread meanwhile, for the ReadSongLibrary that follows.
    // That load then stands for the library as it was a moment earlier; it checks the library itself
    // when more than a few seconds have passed or the song folder, the index or the records changed.
    void PrefetchLibrary();
    // false: "The zip file is invalid." (or, for a good archive that could not be written out, the file
    // and the reason) was shown.
    bool UnzipTheFiles(const QString& zipBase, const QString& folder);
    // The missing-songs message: at most a few titles and a count of the rest.
    static QString missingSongsText(const QStringList& titles);

    // --- Writers. Errors are reported; false then.
    // Writes the record of song `record` into songdatabase.dta.
    bool UpdateSongData(int record);
    // Sets index line `line` from song `record` and appends it to the index.
    bool AppendSongBook(int record, int line);
    // Sets index line `line` from song `record` with `key` ("-" when empty) and writes the index anew.
    bool UpdateSongBook(int record, int line, const QString& key);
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
    // Imports folder + fileName (folder ends in "/") and commits the library. false when it failed;
    // lastImport() says why. ownForm: the file is in the program's own import form whatever it looks like
    // (the song manager's typed song), never read as another program's format.
    bool ReadImportSong(const QString& folder, const QString& fileName, bool ownForm = false);
    // Imports the files (full paths) as one batch: Versalum's own import form, OpenLyrics, ChordPro,
    // OpenSong or plain text, each recognised by its content. Imported files are deleted; a file that
    // fails stays where it is. Returns the report (also kept as lastImport()); shows nothing itself.
    ImportReport ImportFiles(const QStringList& paths, Progress& progress);
    // What the last import did; callers show its text once (UserMessages) when worth telling.
    const ImportReport& lastImport() const { return m_lastImport; }
    // Inbox files larger than this are no song: refused before reading.
    static constexpr qint64 MaxImportFileSize = 1024 * 1024;
    // Moves the net drive's new songs in when asked to, then imports every file of the inbox (any
    // name: the content says what it is) as one batch: the song files are written, then the record file and the index
    // once, then the inbox files are deleted. Until the library is committed the inbox files stay, so a crash loses
    // nothing and the next start imports them again. Returns true when anything was imported (rebuildDatabase() is
    // then set).
    bool ImportSong(Progress& progress);
    bool ImportSong();
    // Where a crash must leave the library whole; tests throw from the crash point to stop there.
    enum class ImportStage { SongFilesWritten, LibraryCommitted };
    void setImportCrashPoint(std::function<void(ImportStage)> crashPoint)
    {
        m_importCrashPoint = std::move(crashPoint);
    }
    // Takes a snapshot before the import, the rebuild and the song manager's big changes; none when unset.
    SnapshotPort* snapshots() const { return m_snapshots; }
    void setSnapshots(SnapshotPort* snapshots) { m_snapshots = snapshots; }
    // Writes every song in export form into the folder (default: "Songs" in the home folder), and the chords of
    // those that have them as ChordPro files of the same name (".cho").
    // Throws VersalumError on the first song that cannot be read or written.
    void ExportAll(const QString& targetFolder = {});

    // --- Search.
    // Writes lyrics.dta anew from the song files.
    void BuildSongSearch(Progress& progress);
    // Whether lyrics.dta is the search file built for the library as the last load found it unchanged:
    // then building it again would write the same bytes.
    bool SongSearchCurrent() const;
    // Number search over the books in use, else title matches then lyric matches. A missing or
    // stale lyrics.dta is rebuilt first.
    std::vector<SongHit> SearchLyrics(const QString& searchText, const std::array<bool, 3>& useBook);
    std::vector<SongHit> SearchLyrics(const QString& searchText); // books in use from the settings
    std::array<bool, 3> useBooks() const;

    // --- Favourites and usage (SongLibraryFiles).
    bool SaveFavorite(const QStringList& entries) { return m_files.SaveFavorite(entries); }
    std::vector<SongHit> LoadFavorites(const QStringList& titleList) { return m_files.LoadFavorites(titleList); }
    bool UpdateUsage(const QString& selectedTitle, const QDate& today = QDate::currentDate())
    {
        return m_files.UpdateUsage(selectedTitle, today);
    }
    QString usageFile(int year) const { return m_files.usageFile(year); }
    QString wholeTitleUsageFile(int year) const { return m_files.wholeTitleUsageFile(year); }
    const QString& lastUsageTitle() const { return m_files.lastUsageTitle(); }
    void setLastUsageTitle(const QString& title) { m_files.setLastUsageTitle(title); }

    // --- Keys of song `record`. Each returns the text the key box shows afterwards.
    // Enter in either box: saves when valid. consoleBox: the console shows no key as an empty box,
    // the song manager as "-".
    QString keyEntered(int record, const QString& boxText, bool consoleBox);
    QString keyLeftConsole(int record, const QString& boxText); // leaving the console's box: saves when valid
    QString keyLeftManager(int record, const QString& boxText) const; // leaving the manager's box: never saves

    QString songDataFile() const; // songdatabase.dta
    QString songIndexFile() const; // songV2.dta
    QString bookFile() const; // book.dta
    QString lyricsFile() const; // lyrics.dta
    QString fingerprintFile() const; // the state of the last full library check
    QString importJournalFile() const; // song files an unfinished import created
    QString importReadingFile() const; // the inbox file an import is reading (reading.dta)
    SettingsStore& settings() const { return m_settings; }
    // A song's rename, journalled before its first write so that a stop part-way is finished or undone
    // by the next load: exactly one of the two titles is then in the library and on disk.
    struct RenameJournal {
        QString oldPath, newPath, oldTitle;
        QString newIndexLine;
    };
    QString renameJournalFile() const;
    void beginRename(const RenameJournal& rename) const; // throws VersalumError
    void endRename() const;

private:
    std::vector<SongRecord> m_records; // entry 0 unused
    int m_songCount = 0;
    std::vector<QString> m_indexLines; // entry 0 unused
    int m_indexCount = 0;
    std::array<QString, 3> m_bookNames;
    bool m_rebuildDatabase = false;
    bool m_songManagerOpen = false;
    int m_newSongCount = 0;
    int m_replacedSongCount = 0;
    bool m_libraryUnchanged = false;
    ImportReport m_lastImport;
    std::function<void(ImportStage)> m_importCrashPoint;
    SnapshotPort* m_snapshots = nullptr;

    // Writers (modSongBook.cpp).
    void writeRecords() const;
    void writeIndex(int skipLine) const;

    // Loading (SongLibraryLoad.cpp).
    struct MatchEntry {
        QString fileName;
        QString fileTitle;
        QString indexTitle;
        QString indexLine;
    };
    int PreReadBookAl();
    // The songs of the packed archive whose upper-cased titles are missing, unpacked again.
    struct ArchiveRestore {
        QSet<QString> held; // missing titles the archive holds, restored or not
        int restored = 0;
        QString failure; // the file and reason of the first write that failed
    };
    ArchiveRestore restoreFromArchive(const QSet<QString>& missingTitles);
    int CountSongFiles();
    QStringList songFileNames() const;
    QString firstLine(const QString& fileName);
    void readBookNames();
    void readIndexLines();
    bool recordsWhole(const QByteArray& records) const;
    struct Prefetched {
        qint64 takenMs = 0; // on a monotonic clock; 0: nothing usable
        QByteArray state; // the song folder, the index and the record file as stat saw them first
        QByteArray fingerprint;
        QByteArray records;
        QStringList indexLines;
        bool filesRead = false;
    };
    Prefetched takePrefetched();
    QByteArray prefetchState() const;
    bool readUnchangedLibrary(Progress& progress, const Prefetched* prefetched);
    void takeIndexLines(const QStringList& lines);
    void readRecords(const QByteArray& records, Progress& progress);
    QByteArray libraryFingerprint() const;
    QList<QByteArray> storedFingerprint() const;
    void storeFingerprint() const;
    QByteArray searchStamp(const QByteArray& fingerprint) const;
    void stampSearchFile() const;
    void rebuildRecords(const QStringList& files);

    // Keys (SongLibraryFiles.cpp).
    QString shownKey(int record, bool consoleBox) const;
    bool saveKey(int record, const QString& key);

    // The import and its journals (SongImport.cpp).
    void moveIntoInbox(const QString& source, const QString& name) const;
    QSet<QString> inboxTitles() const;
    void finishRename();
    // One inbox file on its way into the library.
    struct ImportItem {
        QString folder; // with "/"
        QString fileName; // in the folder
        QString reason; // why it failed
        bool ownForm = false; // never another program's format
        bool foreign = false; // read as another program's format: the operator's file is only copied
        enum class Outcome { Failed, Imported, Waiting } outcome = Outcome::Waiting;
        QString title; // T
        QString songFile; // F
        QByteArray bytes; // the stored song file
        int record = 0; // the record it adds, 0 when its title is already in the library
        QString replacedTitle; // the library song whose stored text it replaces
        std::array<int, 3> numbers {}; // book 3 only from other programs' files
        QString key;
        QByteArray chords; // the chord sheet beside the song file (UTF-8); empty: the file held no chords
    };
    ImportItem readImport(const QString& folder, const QString& fileName, bool ownForm) const;
    // snapshot: a snapshot is taken first when the batch holds several files or replaces a song's text.
    void importFiles(std::vector<ImportItem>& items, Progress& progress, bool snapshot = true);
    ImportReport reportOf(const std::vector<ImportItem>& items) const;
    void markReading(const QString& path) const;
    std::optional<ImportReport::Failure> setAsideUnfinishedRead(const QString& inbox);
    void retireImported(const QString& inbox, const std::vector<ImportItem>& items);
    void removeRetiredInboxes();
    void planSongFiles(std::vector<ImportItem>& items, QStringList& created) const;
    bool commitImport(const std::vector<ImportItem>& items, int firstRecord);

    // The search (SongSearch.cpp).
    struct LyricsIndex;
    // Replaces a file the library can rebuild (lyrics.dta) through a temporary file and a rename,
    // without waiting for the disk.
    static void writeRebuildable(const QString& path, const QByteArray& bytes);
    void loadLyrics();
    bool lyricsCurrent() const;
    // Song files the import wrote in this run, with their bytes and what the file system said of each
    // right after the write: the search build takes a song's text from here while the file is still
    // the one written, instead of reading thousands of files it has just written.
    struct WrittenSong {
        QByteArray bytes;
        QByteArray identity;
    };
    void keepWrittenSongs(const std::vector<ImportItem>& items);
    QByteArray songBytesForSearch(const QString& path, bool& exists) const;
    QHash<QString, WrittenSong> m_writtenSongs;

    DataFolders& m_folders;
    SettingsStore& m_settings;
    UserMessages& m_messages;
    SongLibraryFiles m_files;
    std::vector<MatchEntry> m_matchTable;
    QHash<QString, QString> m_firstLines; // file name -> first line, for one load
    std::shared_ptr<LyricsIndex> m_lyrics;
    std::future<Prefetched> m_prefetch;
    std::vector<std::thread> m_removers; // delete imported inbox files while the program goes on
    QSet<QString> m_removing;
};
