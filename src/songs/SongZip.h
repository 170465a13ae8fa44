#pragma once

#include <QString>

// Unpacks every "*.txt" entry of a zip archive into one folder, without the entries' folder paths,
// replacing files of the same name. Entries never land outside the folder. Returns false, having
// written nothing, when the archive cannot be opened, is not a zip archive, or would expand beyond a
// sane size; false also when an entry turns out damaged while it is inflated (entries already written
// stay).
bool unzipTextEntries(const QString& zipPath, const QString& folder);

namespace SongZip {
constexpr qint64 MaxEntryBytes = 16 * 1024 * 1024;
constexpr qint64 MaxTotalBytes = 1024LL * 1024 * 1024;
} // namespace SongZip
