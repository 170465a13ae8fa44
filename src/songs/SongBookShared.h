#pragma once

// Helpers that the files of modSongBook share (loading, import, writers, library files). Nothing
// outside the song library uses them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SongBookShared {

// The module name error reports give.
inline const QString Module = QStringLiteral("modSongBook");
inline const QString CrLf = QStringLiteral("\r\n");

// The title of an index line: everything before its tab.
QString titlePart(const QString& indexLine);
// A name in the folder that no file has yet: "name.txt", "name (2).txt", ...
QString freeName(const QString& folder, const QString& name);
// The "*.txt" files of a folder, by name, case aside.
QStringList textFiles(const QString& folder);

// Writes a file through a temporary one and a rename, without waiting for the disk: an import
// writes thousands of song files and makes them durable with one sync of their folder.
// newFile: the name is listed in the import's journal, so a crash part-way leaves a file the next start
// deletes; it is written in place (it must not exist yet), which saves a rename per song.
void writeUnsynced(const QString& path, const QByteArray& bytes, bool newFile = false);
// Moves a file within one disk by a rename: its bytes are never rewritten, and it needs no free space.
// Throws VersalumError when it cannot be moved; the file is then where it was, untouched.
void moveAside(const QString& source, const QString& target);

} // namespace SongBookShared
