#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Unpacks every "*.txt" entry of a zip archive into one folder, without the entries' folder paths,
// replacing files of the same name. Entries never land outside the folder. Returns false, having
// written nothing, when the archive cannot be opened, is not a zip archive, or would expand beyond a
// sane size; false also when an entry turns out damaged while it is inflated (entries already written
// stay).
bool unzipTextEntries(const QString& zipPath, const QString& folder);
// The same checks and inflating, handing each entry's plain name and bytes to `each` instead.
bool readTextEntries(
    const QString& zipPath, const std::function<void(const QString& name, const QByteArray& bytes)>& each);

namespace SongZip {
constexpr qint64 MaxEntryBytes = 16 * 1024 * 1024;
constexpr qint64 MaxTotalBytes = 1024LL * 1024 * 1024;
} // namespace SongZip
