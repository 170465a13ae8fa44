#pragma once

#include <QDateTime>
#include <QString>

class UserMessages;

// File and folder helpers used by every loading step. Paths use "/" inside the program.
namespace modFileOps {

// The path with "/" appended unless it already ends in one; "" becomes "/".
QString AddLastSlash(const QString& path);

// Creates every missing folder along the path; for "//server/share/..." the server and share are
// never created. Throws VersalumError 76 when a folder cannot be made.
void CreateDirectoryStruct(const QString& path);

// True for an existing file (not a folder), or for a file another program holds locked.
// A path with "*" or "?" asks Files_Exist.
bool File_Exists(const QString& path);
// Plain existence: files and folders alike.
bool FileExist(const QString& path);
// At least one file (hidden ones included) matches the wildcard pattern in its folder.
bool Files_Exist(const QString& pattern);

// -1 (true) when the source is missing; otherwise copies when the target is missing or older.
// Callers test only for -1. Throws on an unexpected failure after the source was found.
int Copy_If_File_Not_Exists(const QString& source, const QString& target);

// For files the operator changes (the song library, book names, themes, events): -1 when the source is
// missing; 0 when the target was missing and has been copied; 1 when the target exists and was left as it
// is, however old. Throws on a failed copy.
int Copy_If_Missing(const QString& source, const QString& target);

// Deletes the file when it exists; true when it did.
bool Kill_File_Exists(const QString& path, bool flag = false);

// Result codes of CopyNewerFiles.
enum CopyResult { CopyError = 0, SourceMissing = 1, TargetWasMissing = 2, TargetNotOlder = 3, TargetWasOlder = 4 };
// With copy false it only reports; nothing is written.
int CopyNewerFiles(const QString& source, const QString& target, bool copy);
// -1, 0 or 1 by last-write time to the second (1 when a is newer); 0 on an error.
int CompareFile(const QString& a, const QString& b);

// Copies a file over any existing target so that a failure leaves the old target intact. On failure
// reason, when given, says why in the operator's words.
bool replaceFile(const QString& source, const QString& target, QString* reason = nullptr);

// The staged half of a batch that replaces several files at once (a restore): the bytes go to a new file at
// staged, beside the target it will replace by a rename once the whole batch is written and syncFolder has
// made it durable. FileFaults is asked for target, the file a failure must leave alone. The flush is
// checked, so a full disk fails here rather than leaving a cut-short copy to be renamed; modified, when
// valid, becomes the copy's modification time. On failure nothing is left at staged and reason, when
// given, says why in the operator's words. (A single file is replaced whole by TextLines::writeBytes.)
bool writeStagedFile(const QString& staged, const QString& target, const QByteArray& bytes,
    const QDateTime& modified = {}, QString* reason = nullptr);

// What the file system says of a file or folder (device, inode, size, modification and change times), to
// tell later whether anything replaced or touched it. Empty when it is missing.
QByteArray FileIdentity(const QString& path);

// Makes every file written in the folder's file system durable: one wait for a batch of files written
// without their own (an import's song files, a restore's staged files) before they replace anything.
// false when the folder cannot be opened or the system reports a failed write-back.
bool syncFolder(const QString& folder);
// The same for one finished file written by a library of its own (a snapshot's zip), before a rename gives
// it its name. false when it cannot be opened or the system reports a failed write.
bool syncFile(const QString& path);

} // namespace modFileOps
