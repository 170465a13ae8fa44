#pragma once

#include "backup/SnapshotPort.h"

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>
#include <vector>

class DataFolders;
class Progress;

// The kinds of data a snapshot holds. A restore puts back exactly the kinds its snapshot holds, so
// bringing back last week's calendar leaves today's songs alone.
enum class SnapshotPart { Songs = 1, Calendar = 2, Themes = 4 };
Q_DECLARE_FLAGS(SnapshotParts, SnapshotPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(SnapshotParts)

// One zip of the "Backups" folder as the Restore window lists it.
struct SnapshotInfo {
    QString fileName;
    QDateTime taken;
    QString action; // the action's name part of the file name
    QString detail; // what the action was about; empty in snapshots of older versions
    SnapshotParts parts;
    int songs = 0;
    int favourites = 0;
    int events = 0;
    int themes = 0;
    bool damaged = false;
    QString problem; // why a damaged one cannot be restored
    QByteArray hash;
};

// Snapshots of the data files as zips in the "Backups" folder of the program data folder, named by date,
// time and action ("2026-12-13_09-30-05_song-import.zip"); retention; restore. Thread-safe: a snapshot
// captured on the window thread may be written on another.
class Snapshots {
public:
    static inline const QString FolderName = QStringLiteral("Backups");
    static constexpr int KeepLatest = 30;
    static constexpr int KeepDays = 14;
    // What a snapshot must leave free on its disk: never the one that fills it.
    static constexpr qint64 KeepFreeBytes = 100LL * 1024 * 1024;

    // Free bytes on the disk of a folder; negative when unknown.
    using FreeSpace = std::function<qint64(const QString& folder)>;
    using Clock = std::function<QDateTime()>;

    explicit Snapshots(const DataFolders& folders, FreeSpace freeSpace = {}, Clock clock = {});

    QString folder() const; // with a trailing "/"

    static SnapshotParts partsOf(SnapshotAction action);
    static QString nameOf(SnapshotAction action); // the file name's action part
    // "importing songs" for the name part "song-import", "deleting "Amazing Grace"" with its detail; the name
    // part itself when unknown.
    static QString describe(const QString& action, const QString& detail = {});

    struct File {
        QString entry; // "<data folder's name>/<file name>"
        QString path;
        QByteArray bytes;
        QDateTime modified;
        qint64 size = 0;
        SnapshotPart part = SnapshotPart::Songs;
    };
    struct Capture {
        SnapshotAction action = SnapshotAction::Restore;
        QString detail;
        SnapshotParts parts;
        QDateTime taken;
        std::vector<File> files;
        int songs = 0;
        int favourites = 0;
        int events = 0;
        int themes = 0;
        QByteArray hash; // of the names and bytes: an unchanged state is not saved twice
    };
    enum class Outcome {
        Ready, // captured, to be written
        Written,
        Unchanged, // the newest snapshot of these kinds holds the same files
        Nothing, // no file to keep
        LowSpace,
        Failed,
    };
    struct Result {
        Outcome outcome = Outcome::Nothing;
        QString fileName;
        QString message; // for LowSpace and Failed: what the operator is told
    };

    // Reads the files the action may touch into memory; the action may change them as soon as this returns.
    // Unchanged when the newest snapshot of the same kinds in the Backups folder (or one still being written)
    // holds the same bytes.
    Result capture(SnapshotAction action, Capture& out, const QString& detail = {});
    Result capture(SnapshotAction action, SnapshotParts parts, Capture& out, const QString& detail = {});
    // Writes the zip (through a temporary name, so a half-written one is never listed), then applies retention.
    Result write(const Capture& capture);
    Result take(SnapshotAction action, const QString& detail = {});

    // Newest first; damaged zips (also those with a file that could land outside the data folders) are listed
    // with their problem.
    QList<SnapshotInfo> list() const;
    // Which snapshots stay: the newest KeepLatest, the newest of each of the last KeepDays days, and the newest
    // that holds each kind of data (parts, when given, by the same index as taken).
    static std::vector<bool> kept(
        const std::vector<QDateTime>& taken, const QDateTime& now, const std::vector<SnapshotParts>& parts = {});
    void prune();

    struct RestoreResult {
        bool changed = false; // files were replaced: the program reloads the parts
        bool damaged = false; // the snapshot cannot be restored at all
        bool complete = false; // every file was put back
        QString problem; // why a damaged one cannot be restored
        SnapshotParts parts;
        QString message;
    };
    // Checks the whole zip, saves the present files in a new snapshot, then puts every file back: all are
    // written beside their targets first and renamed into place only when every one was written. Files
    // of the restored kinds that the snapshot does not hold are removed.
    // The staged files are named in a journal (JournalName in the Backups folder) before the first one is
    // renamed into place, so a restore cut off by a crash is finished at the next start.
    RestoreResult restore(const QString& fileName, Progress& progress);

    static inline const QString JournalName = QStringLiteral("restoring.dta");
    QString journalFile() const;
    // At start, before any data file is read: finishes a restore the journal names (or undoes it when its staged
    // files are not all there and none was put in place yet) and removes the hidden ".restoring" files a cut-off
    // restore left. message: what happened, for one message to the operator; empty when there was nothing.
    struct Recovery {
        bool found = false;
        bool finished = false; // the snapshot's files are in place; false: the files are as before the restore
        QString message;
    };
    Recovery finishInterruptedRestore();

private:
    struct Place {
        QString tag; // the folder's own name, the entries' first part
        QString folder;
    };
    struct Contents;
    struct Dated {
        QString fileName;
        QDateTime taken;
        QString action;
    };
    QList<Dated> datedZips() const; // newest first, unopened; the caller holds m_folderLock
    QList<Place> places() const;
    QString folderOfTag(const QString& tag) const;
    std::vector<File> presentFiles(SnapshotParts parts) const;
    bool readContents(const QString& path, Contents& contents, QString& problem) const;
    // Why an entry of a snapshot of these kinds may not come back; empty for a data file of its kinds.
    QString entryProblem(const QString& entry, SnapshotParts parts, const QList<Place>& known) const;
    // The data file a path names, when it is one a snapshot may write or remove.
    bool isDataFile(const QString& path) const;
    static QString stagedPath(const QString& target);
    // Renames the staged files into place and removes the files the snapshot did not hold; the files that
    // could not be put back.
    QStringList applyStaged(const std::vector<std::pair<QString, QString>>& staged, const QStringList& removed);
    SnapshotInfo infoOf(const QString& fileName, const QDateTime& taken, const QString& action) const;
    QByteArray newestHash(SnapshotParts parts) const;
    QString freeName(const QDateTime& taken, const QString& action) const;
    void pruneLocked();

    const DataFolders& m_folders;
    FreeSpace m_freeSpace;
    Clock m_clock;
    mutable QMutex m_folderLock; // one writer or reader of the Backups folder at a time
    mutable QMutex m_pendingLock;
    QList<QPair<int, QByteArray>> m_pending; // captured and not yet written, oldest first: parts and hash
};
