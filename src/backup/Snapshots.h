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
    // "importing songs" for the name part "song-import"; the name part itself when unknown.
    static QString describe(const QString& action);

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
    Result capture(SnapshotAction action, Capture& out);
    Result capture(SnapshotAction action, SnapshotParts parts, Capture& out);
    // Writes the zip (through a temporary name, so a half-written one is never listed), then applies retention.
    Result write(const Capture& capture);
    Result take(SnapshotAction action);

    // Newest first; damaged zips are listed with their problem.
    QList<SnapshotInfo> list() const;
    // Which snapshots stay: the newest KeepLatest, and the newest of each of the last KeepDays days.
    static std::vector<bool> kept(const std::vector<QDateTime>& taken, const QDateTime& now);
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
    RestoreResult restore(const QString& fileName, Progress& progress);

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
    SnapshotInfo infoOf(const QString& fileName, const QDateTime& taken, const QString& action) const;
    QByteArray newestHash(SnapshotParts parts);
    QString freeName(const QDateTime& taken, const QString& action) const;
    void pruneLocked();

    const DataFolders& m_folders;
    FreeSpace m_freeSpace;
    Clock m_clock;
    mutable QMutex m_folderLock; // one writer or reader of the Backups folder at a time
    QMutex m_hashLock;
    QHash<int, QByteArray> m_lastHash; // by parts: the newest snapshot's hash
};
