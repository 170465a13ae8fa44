#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class DataFolders;
class SnapshotPort;

// A newer program brings a newer song index (songV2.dta). The church's own index is never replaced by it:
// the shipped songs it lacks are added to it, once per shipped index, and everything else stays as it is.
namespace ShippedLibraryMerge {

// What a merge adds to the church's index.
struct Addition {
    QStringList lines; // index lines to append, in shipped order
    QStringList titles; // their titles as the operator reads them
};

// The shipped songs whose titles (letter case aside) the user's index lacks. With the index merged last
// time, a song it already held is left out: the user had it and removed it. Each number is kept where no
// song of the user's index (nor one added before it) holds it in that book, else it becomes 0; the key is
// kept. Lines without a title and a tab are ignored.
Addition newSongs(
    const QStringList& user, const QStringList& shipped, const std::optional<QStringList>& lastMerged = std::nullopt);

// Where the shipped index last merged is kept: "shippedV2.dta" in the song book folder.
QString recordFile(const DataFolders& folders);

// Run at start after the default files are rolled out: when the program folder's songV2.dta differs from
// the one merged last, takes a snapshot (only when there is something to add), appends the new songs to
// the user's songV2.dta (its own lines kept byte for byte) and keeps the shipped index as merged. Their
// song files come from the shipped archive when the library is read. Returns the titles added; throws
// VersalumError when a file cannot be read or written (the user's index is then as it was).
QStringList run(const DataFolders& folders, SnapshotPort* snapshots);

// The one message of a merge that added songs.
QString message(const QStringList& titles);

} // namespace ShippedLibraryMerge
