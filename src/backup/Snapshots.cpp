/*
 * Takes, lists, prunes and restores zip snapshots of the song, calendar and theme files in the
 * data folders. capture() reads the matching files into memory and hashes them. It skips the
 * snapshot when space is low or when the newest snapshot of the same kinds holds the same state.
 * write() zips the files under a hidden temporary name, syncs it, renames it and prunes by age and
 * kind. Each archive comment carries the parts, counts and hash, so listing reads only the zip
 * directory. restore() first snapshots the present files, stages every file beside its target,
 * writes a journal and only then renames; finishInterruptedRestore() uses that journal at the next
 * start.
 */
#include "backup/Snapshots.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/FileFaults.h"
#include "base/Progress.h"
#include "base/TextLines.h"
#include "base/modFileOps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <numeric>
#include <optional>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// First line of every archive comment: commentFields gives nothing for a zip whose comment does
// not start with it, and such a zip counts as another program's.
const QString CommentHeader = u"Versalum snapshot"_s;
const QString TimeFormat = u"yyyy-MM-dd_HH-mm-ss"_s;
// Limits checked only on restore: an entry over 256 MiB, or entries adding up to over 4 GiB, make
// readContents refuse the archive before it inflates more.
constexpr zip_uint64_t MaxEntryBytes = 256ULL * 1024 * 1024;
constexpr zip_uint64_t MaxTotalBytes = 4ULL * 1024 * 1024 * 1024;

// Where a data file lives decides which kinds it can belong to.
enum class Where { Songs, Library, Data };

struct ActionName {
    SnapshotAction action;
    const char16_t* name;
    const char16_t* description;
    const char16_t* withDetail; // %1: what the action was about
};
// The name goes into the file name and into the comment's action field, so it must fit
// namePattern's [a-z-]+. The description is shown when there is no detail, and withDetail when
// there is one.
constexpr ActionName ActionNames[] = {
    {SnapshotAction::SongImport, u"song-import", u"importing songs", u"importing %1"},
    {SnapshotAction::SongRename, u"song-rename", u"renaming a song", u"renaming %1"},
    {SnapshotAction::SongDelete, u"song-delete", u"deleting a song", u"deleting %1"},
    {SnapshotAction::LibraryRebuild, u"library-rebuild", u"rebuilding the song library",
        u"rebuilding the song library (%1)"},
    {SnapshotAction::HymnalSettings, u"hymnal-settings", u"saving the hymnal settings",
        u"saving the hymnal settings: %1"},
    {SnapshotAction::CalendarImport, u"calendar-import", u"importing calendar events",
        u"importing the calendar events of %1"},
    {SnapshotAction::PeriodicEvents, u"periodic-events", u"adding periodic events", u"adding %1"},
    {SnapshotAction::ThemeDelete, u"theme-delete", u"deleting a theme", u"deleting the theme %1"},
    {SnapshotAction::Restore, u"restore", u"restoring a snapshot", u"restoring %1"},
    {SnapshotAction::ShippedMerge, u"shipped-merge", u"adding the hymns of a program update",
        u"adding the hymns of a program update: %1"},
};
// A detail longer than this is cut: it is one line of the Restore list.
constexpr qsizetype MaxDetail = 200;
// First line of the restore journal; a journal without it is not trusted to decide anything beyond
// completing files whose content checks out.
const QString JournalHeader = u"Versalum restore"_s;

// Group 1 is the time stamp in TimeFormat and group 2 the action; the optional _n is freeName's
// counter. Zips in the folder that do not match are never listed, pruned or compared.
const QRegularExpression& namePattern()
{
    static const QRegularExpression pattern(
        u"^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})_([a-z-]+)(?:_\\d+)?\\.zip$"_s);
    return pattern;
}

struct PartName {
    SnapshotPart part;
    const char16_t* name;
};
// The words of the comment's parts field. kept() goes through the kinds in this order, and
// partsText writes them in this order too.
constexpr PartName PartNames[]
    = {{SnapshotPart::Songs, u"songs"}, {SnapshotPart::Calendar, u"calendar"}, {SnapshotPart::Themes, u"themes"}};

const QString ChordsSuffix = u".chords"_s;

bool isChords(const QString& entry)
{
    return entry.endsWith(ChordsSuffix, Qt::CaseInsensitive);
}

// Which kind a file of a data folder belongs to; none for a file no snapshot keeps.
std::optional<SnapshotPart> kindOf(Where where, const QString& name)
{
    // Compared in lower case, so "Hymn.TXT" and "hymn.txt" are both songs, and a library file
    // matches whatever case it has on disk.
    const QString lower = name.toLower();
    switch (where) {
    case Where::Songs:
        // A song's chords live beside it: a restore must bring back the pair, never words without chords.
        if (lower.endsWith(u".txt"_s) || isChords(lower))
            return SnapshotPart::Songs;
        break;
    case Where::Library:
        // Only the library's song file named for the present data version and two fixed files are
        // kept; a song file of another data version is not.
        if (lower == (u"song"_s + DataFolders::DataVersion + u".dta"_s).toLower() || lower == u"songdatabase.dta"_s
            || lower == u"book.dta"_s)
            return SnapshotPart::Songs;
        break;
    case Where::Data:
        if (lower == u"favorites.txt"_s || lower == u"favorites.bak"_s)
            return SnapshotPart::Songs;
        if (lower == u"calendar.dta"_s)
            return SnapshotPart::Calendar;
        if (lower.endsWith(u".pal"_s) || lower.endsWith(u".vrs"_s))
            return SnapshotPart::Themes;
        break;
    }
    return std::nullopt;
}

// Exact string comparison with the configured folders; any folder other than the song and library
// folders is judged by the data folder's rules.
Where whereOf(const QString& folder, const DataFolders& folders)
{
    if (folder == folders.CommonSongFolder)
        return Where::Songs;
    if (folder == folders.SongBookFolder)
        return Where::Library;
    return Where::Data;
}

// A single file name: no path separator, no NUL, no "." or "..". A name taken from a zip or a
// journal therefore cannot reach another folder.
bool plainName(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}

// Counts shown in the Restore list: one favourite or one calendar event per line that is not
// blank.
int nonBlankLines(const QByteArray& bytes)
{
    const QStringList lines = TextLines::split(bytes);
    return int(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return !l.trimmed().isEmpty(); }));
}

QString megabytes(qint64 bytes)
{
    // Rounds up: 1 byte shows as 1 MB, and 1,048,577 bytes as 2 MB.
    return QLocale::c().toString((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

// Plain words for the codes a damaged or foreign file gives; any other code gets libzip's own text
// with a full stop added.
QString zipProblem(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP: return u"it is not a zip archive."_s;
    case ZIP_ER_INCONS: return u"the archive is cut short or changed."_s;
    case ZIP_ER_CRC: return u"its contents do not match their check sums."_s;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ: return u"it cannot be read."_s;
    default: {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&error)) + u'.';
        zip_error_fini(&error);
        return text;
    }
    }
}

// Discards the archive on every early return. write() sets archive to null after a successful
// zip_close, so a closed handle is never discarded.
struct ZipCloser {
    zip_t* archive;
    ~ZipCloser()
    {
        if (archive)
            zip_discard(archive);
    }
};

// The settings a snapshot keeps in its archive comment, so the list needs no inflating.
QHash<QString, QString> commentFields(zip_t* archive)
{
    int length = 0;
    const char* comment = zip_get_archive_comment(archive, &length, ZIP_FL_ENC_RAW);
    QHash<QString, QString> fields;
    if (!comment)
        return fields;
    const QStringList lines = QString::fromUtf8(comment, length).split(u'\n');
    if (lines.value(0).trimmed() != CommentHeader)
        return fields;
    for (const QString& line : lines.mid(1)) {
        const qsizetype equals = line.indexOf(u'=');
        // A line without "=", or starting with it, has no key and is skipped; a repeated key keeps
        // its last value.
        if (equals > 0)
            fields.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    // Added even when no field follows the header. An empty hash thus means only "not a snapshot
    // of this program" to infoOf and readContents.
    fields.insert(u"header"_s, CommentHeader);
    return fields;
}

SnapshotParts partsFromText(const QString& text)
{
    SnapshotParts parts;
    // Unknown words are ignored, so a comment that names no known part gives empty parts, and
    // every entry is then refused by entryProblem.
    for (const QString& word : text.split(u',', Qt::SkipEmptyParts))
        for (const PartName& p : PartNames)
            if (word.trimmed() == QString::fromUtf16(p.name))
                parts |= p.part;
    return parts;
}

QString partsText(SnapshotParts parts)
{
    // Comma-joined without spaces: songs and themes give "songs,themes", which partsFromText reads
    // back.
    QStringList words;
    for (const PartName& p : PartNames)
        if (parts.testFlag(p.part))
            words << QString::fromUtf16(p.name);
    return words.join(u',');
}

QByteArray sha1(const QByteArray& bytes)
{
    // Hex digits, as written in the journal's put lines and compared there against the staged and
    // target files.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

QString oneLine(QString text)
{
    // Collapses every run of whitespace, line breaks included, to one space. A text of more than
    // 200 characters keeps its first 199 plus an ellipsis, 200 in all.
    text = text.simplified();
    return text.size() > MaxDetail ? text.left(MaxDetail - 1) + u'\u2026' : text;
}

std::filesystem::path fsPath(const QString& path)
{
    // Encoded as QFile encodes names, so std::filesystem::rename sees the same bytes as the QFile
    // calls on the same path.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

// What readContents takes from an archive for a restore: the comment fields and every file with
// its bytes, its target path and its time.
struct Snapshots::Contents {
    SnapshotParts parts;
    QByteArray hash;
    QString action;
    QString detail;
    std::vector<File> files;
};

Snapshots::Snapshots(const DataFolders& folders, FreeSpace freeSpace, Clock clock)
    : m_folders(folders)
    , m_freeSpace(std::move(freeSpace))
    , m_clock(std::move(clock))
{
    // Without a given function, free space comes from the volume holding the folder; -1 stands for
    // unknown, and capture then skips the space check.
    if (!m_freeSpace)
        m_freeSpace = [](const QString& folder) {
            const QStorageInfo storage(folder);
            return storage.isValid() ? storage.bytesAvailable() : qint64(-1);
        };
    // Tests may pass their own clock; it dates snapshots and decides their age when pruning.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

QString Snapshots::folder() const
{
    // The folder is built by plain appending, and every path below adds file names to it directly.
    return m_folders.ProgramDataFolder + FolderName + u'/';
}

SnapshotParts Snapshots::partsOf(SnapshotAction action)
{
    // A restore's own snapshot covers every kind. Calendar and theme actions cover their kind, and
    // every other action covers the songs.
    switch (action) {
    case SnapshotAction::CalendarImport:
    case SnapshotAction::PeriodicEvents: return SnapshotPart::Calendar;
    case SnapshotAction::ThemeDelete: return SnapshotPart::Themes;
    case SnapshotAction::Restore: return SnapshotPart::Songs | SnapshotPart::Calendar | SnapshotPart::Themes;
    default: return SnapshotPart::Songs;
    }
}

QString Snapshots::nameOf(SnapshotAction action)
{
    for (const ActionName& a : ActionNames)
        if (a.action == action)
            return QString::fromUtf16(a.name);
    // An empty name for an action missing from the table.
    return QString();
}

QString Snapshots::describe(const QString& action, const QString& detail)
{
    for (const ActionName& a : ActionNames)
        if (action == QString::fromUtf16(a.name))
            return detail.isEmpty() ? QString::fromUtf16(a.description) : QString::fromUtf16(a.withDetail).arg(detail);
    // An action name not in the table, as from a foreign comment, is shown as it is, with the
    // detail after a space.
    return detail.isEmpty() ? action : action + u' ' + detail;
}

QList<Snapshots::Place> Snapshots::places() const
{
    QList<Place> list;
    // The tag is the folder's last name, so the entry "songs/x.txt" leads back to its folder
    // through folderOfTag. A folder with an empty setting is left out.
    for (const QString& folder : {m_folders.CommonSongFolder, m_folders.SongBookFolder, m_folders.ProgramDataFolder})
        if (!folder.isEmpty())
            list.append({QDir(folder).dirName(), folder});
    return list;
}

QString Snapshots::folderOfTag(const QString& tag) const
{
    for (const Place& place : places())
        if (place.tag == tag)
            return place.folder;
    return QString();
}

// Lists, folder by folder and in name order, the files whose kind is among parts; sizes and times
// come from the listing, and nothing is read yet.
std::vector<Snapshots::File> Snapshots::presentFiles(SnapshotParts parts) const
{
    std::vector<File> files;
    for (const Place& place : places()) {
        const Where where = whereOf(place.folder, m_folders);
        const QFileInfoList infos = QDir(place.folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& info : infos) {
            const std::optional<SnapshotPart> part = kindOf(where, info.fileName());
            if (!part || !parts.testFlag(*part))
                continue;
            File file;
            file.entry = place.tag + u'/' + info.fileName();
            file.path = info.filePath();
            file.modified = info.lastModified();
            file.size = info.size();
            file.part = *part;
            files.push_back(std::move(file));
        }
    }
    return files;
}

Snapshots::Result Snapshots::capture(SnapshotAction action, Capture& out, const QString& detail)
{
    return capture(action, partsOf(action), out, detail);
}

Snapshots::Result Snapshots::capture(SnapshotAction action, SnapshotParts parts, Capture& out, const QString& detail)
{
    // Reset first: on any outcome but Ready, out.files is empty and nothing is kept for write().
    out = Capture();
    out.action = action;
    out.detail = oneLine(detail);
    out.parts = parts;
    out.taken = m_clock();
    out.files = presentFiles(parts);
    const QString songsTag = QDir(m_folders.CommonSongFolder).dirName() + u'/';
    // A library without one song file is no state to go back to: restoring it would empty the song folder.
    const auto isSong = [&](const File& f) {
        return f.entry.startsWith(songsTag) && f.entry.endsWith(u".txt"_s, Qt::CaseInsensitive);
    };
    // With no song text at all, the song kinds are dropped from this snapshot, and out.parts
    // records that, so the comment never claims songs it does not hold.
    if (parts.testFlag(SnapshotPart::Songs) && std::none_of(out.files.begin(), out.files.end(), isSong)) {
        std::erase_if(out.files, [](const File& f) { return f.part == SnapshotPart::Songs; });
        out.parts.setFlag(SnapshotPart::Songs, false);
    }
    Result result;
    if (out.files.empty())
        return result; // Nothing
    const QString what = describe(nameOf(action), out.detail);

    qint64 total = 0;
    for (const File& file : out.files)
        total += file.size;
    // Before the first snapshot the folder does not exist yet, so the data folder it will be made
    // in is asked for its free space.
    const QString spaceFolder = QFileInfo::exists(folder()) ? folder() : m_folders.ProgramDataFolder;
    const qint64 free = m_freeSpace(spaceFolder);
    // Free space minus the files' total must stay at least KeepFreeBytes. For example, 500 MB free
    // and 30 MB of files leave 470 MB, which must reach it. A free space of -1 never skips.
    if (free >= 0 && free - total < KeepFreeBytes) {
        result.outcome = Outcome::LowSpace;
        result.message = u"There is not enough free disk space for a snapshot before "_s + what + u": "_s
            + megabytes(free) + u" MB are free, and a snapshot always leaves "_s + megabytes(KeepFreeBytes)
            + u" MB free."_s
            + u"\r\n\r\nThe change goes on without a snapshot. Free some disk space to have them again."_s;
        out.files.clear();
        return result;
    }

    // Sorted by entry, so the same files always give the same hash, whatever order the folders
    // were listed in.
    std::sort(out.files.begin(), out.files.end(), [](const File& a, const File& b) { return a.entry < b.entry; });
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (auto it = out.files.begin(); it != out.files.end();) {
        QFile file(it->path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A file removed between listing and reading is left out. Any other read failure gives
            // up the whole snapshot, and the message is shown.
            if (!file.exists()) { // gone since the listing
                it = out.files.erase(it);
                continue;
            }
            result.outcome = Outcome::Failed;
            result.message = u"No snapshot could be taken before "_s + what + u": "_s
                + QDir::toNativeSeparators(it->path) + u" could not be read ("_s + file.errorString() + u")."_s
                + u"\r\n\r\nThe change goes on without a snapshot."_s;
            out.files.clear();
            return result;
        }
        it->bytes = file.readAll();
        const QByteArray size = QByteArray::number(it->bytes.size());
        // Name, size and bytes are separated by NULs. Two sets of files that differ only in where
        // one file ends and the next begins therefore still hash apart.
        hash.addData(it->entry.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(size);
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(it->bytes);
        // Counts for the comment: song texts, favourites lines, calendar lines and theme files.
        // The library files and chords add to no count.
        switch (it->part) {
        case SnapshotPart::Songs:
            if (isSong(*it))
                ++out.songs;
            else if (it->entry.endsWith(u"/favorites.txt"_s, Qt::CaseInsensitive))
                out.favourites = nonBlankLines(it->bytes);
            break;
        case SnapshotPart::Calendar: out.events = nonBlankLines(it->bytes); break;
        case SnapshotPart::Themes: ++out.themes; break;
        }
        ++it;
    }
    // Every file vanished while being read: nothing to keep, and no message.
    if (out.files.empty())
        return result;
    out.hash = hash.result().toHex();
    // Same hash as the newest snapshot of exactly these parts: that state is already kept, so
    // nothing is written.
    if (out.hash == newestHash(out.parts)) {
        result.outcome = Outcome::Unchanged;
        out.files.clear();
        return result;
    }
    {
        // The next capture compares with this one even before it is written.
        QMutexLocker lock(&m_pendingLock);
        // Stored with the parts as an int, so newestHash matches only a capture of the very same
        // kinds.
        m_pending.append({int(out.parts), out.hash});
    }
    result.outcome = Outcome::Ready;
    return result;
}

// What is on disk decides, never a remembered hash: a snapshot removed by retention or by the operator is
// no reason to skip the next one.
QByteArray Snapshots::newestHash(SnapshotParts parts) const
{
    {
        QMutexLocker lock(&m_pendingLock);
        // Newest pending first: the latest capture of these parts still waiting for the writer
        // thread.
        for (auto it = m_pending.crbegin(); it != m_pending.crend(); ++it)
            if (it->first == int(parts))
                return it->second;
    }
    QMutexLocker lock(&m_folderLock);
    // datedZips is newest first, so the first sound zip of exactly these parts decides. A
    // restore's all-kinds snapshot is never compared with a songs-only capture.
    for (const Dated& zip : datedZips()) {
        const SnapshotInfo info = infoOf(zip.fileName, zip.taken, zip.action);
        if (!info.damaged && info.parts == parts)
            return info.hash;
    }
    return {};
}

QString Snapshots::freeName(const QDateTime& taken, const QString& action) const
{
    const QString stem = taken.toString(TimeFormat) + u'_' + action;
    QString name = stem + u".zip"_s;
    // Two snapshots of one action in the same second get "_2", "_3" and so on, which namePattern
    // accepts.
    for (int n = 2; QFileInfo::exists(folder() + name); ++n)
        name = stem + u'_' + QString::number(n) + u".zip"_s;
    return name;
}

Snapshots::Result Snapshots::write(const Capture& capture)
{
    Result result;
    const QString what = describe(nameOf(capture.action), capture.detail);
    // Its destructor runs on every return, failures included, so the pending hash is dropped once
    // the folder shows what became of it.
    struct Written {
        Snapshots* store;
        const Capture& capture;
        // Once written or failed, the zip on disk (or none) is what the next capture compares with.
        ~Written()
        {
            QMutexLocker lock(&store->m_pendingLock);
            store->m_pending.removeOne(qMakePair(int(capture.parts), capture.hash));
        }
    } pending {this, capture};
    const auto failed = [&](const QString& reason) {
        result.outcome = Outcome::Failed;
        result.message = u"The snapshot before "_s + what + u" could not be written to "_s
            + QDir::toNativeSeparators(folder()) + u":\r\n"_s + reason + u"\r\n\r\nThe change went on without it."_s;
        return result;
    };

    // Held through naming, writing, renaming and pruning, so freeName, retention and a listing
    // never see another write's half-done folder.
    QMutexLocker lock(&m_folderLock);
    try {
        modFileOps::CreateDirectoryStruct(folder());
    } catch (const VersalumError& e) {
        return failed(e.description());
    }
    const QString name = freeName(capture.taken, nameOf(capture.action));
    // A hidden ".part" name beside the final one: datedZips never lists it, and pruneLocked
    // deletes any left by a write that was cut off.
    const QString temp = folder() + u'.' + name + u".part"_s;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return failed(zipProblem(code));
    ZipCloser closer {archive};
    for (const File& file : capture.files) {
        // libzip does not copy the buffer here (freep 0): capture.files must live until zip_close,
        // which is where the bytes are read and deflated.
        zip_source_t* source = zip_source_buffer(archive, file.bytes.constData(), zip_uint64_t(file.bytes.size()), 0);
        const zip_int64_t index = source
            ? zip_file_add(archive, file.entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
            : -1;
        if (index < 0) {
            // A failed add leaves the source to the caller, so it is freed here before the
            // half-made file is removed.
            if (source)
                zip_source_free(source);
            const QString reason = QString::fromLocal8Bit(zip_strerror(archive));
            QFile::remove(temp);
            return failed(reason);
        }
        // Fast deflate: song text still shrinks to about a third, and the snapshot stays cheap.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
        // Keeps each file's modification time, which readContents gives back, so a restored file
        // carries the time it had when snapshotted.
        zip_file_set_mtime(archive, zip_uint64_t(index), time_t(file.modified.toSecsSinceEpoch()), 0);
    }
    // One key=value per line after the header. infoOf checks "files" against the entry count, and
    // newestHash reads "hash" without inflating anything.
    QStringList fields {CommentHeader, u"action="_s + nameOf(capture.action), u"parts="_s + partsText(capture.parts),
        u"files="_s + QString::number(capture.files.size()), u"songs="_s + QString::number(capture.songs),
        u"favourites="_s + QString::number(capture.favourites), u"events="_s + QString::number(capture.events),
        u"themes="_s + QString::number(capture.themes), u"hash="_s + QString::fromLatin1(capture.hash)};
    if (!capture.detail.isEmpty())
        fields << u"detail="_s + oneLine(capture.detail);
    const QByteArray comment = fields.join(u'\n').toUtf8();
    // A zip comment holds at most 65,535 bytes; the counts and a detail of at most 200 characters
    // keep it far below that.
    zip_set_archive_comment(archive, comment.constData(), zip_uint16_t(comment.size()));
    // zip_close is where the entries are deflated and the file is written; on failure the handle
    // stays open, and ZipCloser discards it.
    if (zip_close(archive) != 0) {
        const QString reason = QString::fromLocal8Bit(zip_strerror(archive));
        QFile::remove(temp);
        return failed(reason);
    }
    closer.archive = nullptr;
    // Durable before it takes its name: a snapshot is what a later restore relies on.
    if (!modFileOps::syncFile(temp)) {
        const QString reason = FileFaults::reasonFor(errno);
        QFile::remove(temp);
        return failed(reason);
    }
    // Only after the rename does the zip match namePattern and count for listing, comparing and
    // pruning.
    if (!QFile::rename(temp, folder() + name)) {
        QFile::remove(temp);
        return failed(u"the finished snapshot could not be renamed."_s);
    }
    // Pruned under the same lock, right after the write; retention may remove an old snapshot now
    // that a newer one exists.
    pruneLocked();
    result.outcome = Outcome::Written;
    result.fileName = name;
    return result;
}

// Capture and write on the caller's thread, for callers that need the final outcome at once.
Snapshots::Result Snapshots::take(SnapshotAction action, const QString& detail)
{
    Capture captured;
    const Result result = capture(action, captured, detail);
    return result.outcome == Outcome::Ready ? write(captured) : result;
}

// Reads only the zip directory and comment: the counts shown come from the comment. A problem
// marks this one entry as damaged; the list still shows it.
SnapshotInfo Snapshots::infoOf(const QString& fileName, const QDateTime& taken, const QString& action) const
{
    SnapshotInfo info;
    info.fileName = fileName;
    info.taken = taken;
    info.action = action;
    int code = 0;
    // ZIP_CHECKCONS also rejects a zip whose directory disagrees with its entries, as one cut
    // short would.
    zip_t* archive = zip_open(QFile::encodeName(folder() + fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        info.damaged = true;
        info.problem = zipProblem(code);
        return info;
    }
    ZipCloser closer {archive};
    const QHash<QString, QString> fields = commentFields(archive);
    if (fields.isEmpty()) {
        info.damaged = true;
        info.problem = u"it is not a snapshot of this program."_s;
        return info;
    }
    info.parts = partsFromText(fields.value(u"parts"_s));
    info.songs = fields.value(u"songs"_s).toInt();
    info.favourites = fields.value(u"favourites"_s).toInt();
    info.events = fields.value(u"events"_s).toInt();
    info.themes = fields.value(u"themes"_s).toInt();
    info.hash = fields.value(u"hash"_s).toLatin1();
    info.detail = fields.value(u"detail"_s);
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    // A count that differs from the comment's "files" marks the zip as damaged; a missing field
    // reads as 0.
    if (entries != fields.value(u"files"_s).toLongLong()) {
        info.damaged = true;
        info.problem
            = u"it holds "_s + QString::number(entries) + u" files instead of "_s + fields.value(u"files"_s) + u"."_s;
        return info;
    }
    // The names are in the zip's directory: checking them here costs no inflating, and a snapshot that would
    // write outside the data folders is never offered.
    const QList<Place> known = places();
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString problem = name ? entryProblem(QString::fromUtf8(name), info.parts, known)
                                     : zipProblem(zip_error_code_zip(zip_get_error(archive)));
        if (!problem.isEmpty()) {
            info.damaged = true;
            info.problem = problem;
            break;
        }
    }
    return info;
}

QString Snapshots::entryProblem(const QString& entry, SnapshotParts parts, const QList<Place>& known) const
{
    // Absolute forms of both systems are refused, a drive letter such as "C:" included.
    if (entry.startsWith(u'/') || entry.startsWith(u'\\') || (entry.size() > 1 && entry[1] == u':'))
        return u"it holds a file with an absolute path: "_s + entry;
    static const QRegularExpression separators(u"[/\\\\]"_s);
    // Split on either slash, so "songs\..\x" is caught just like "songs/../x".
    if (entry.split(separators).contains(u".."_s))
        return u"it holds a file that would be written outside the data folders: "_s + entry;
    // With no slash, slash is -1 and matches no place; with a leading one, slash is 0 and matches
    // none either. A name with a further slash fails plainName.
    const qsizetype slash = entry.indexOf(u'/');
    const QString tag = entry.left(slash);
    const QString name = entry.mid(slash + 1);
    QString target;
    for (const Place& place : known)
        if (slash > 0 && place.tag == tag)
            target = place.folder;
    // Only files of the data folders come back, and only into them.
    const std::optional<SnapshotPart> part
        = target.isEmpty() || !plainName(name) ? std::nullopt : kindOf(whereOf(target, m_folders), name);
    // The entry's kind must be one the comment's parts name: a songs-only zip holding calendar.dta
    // is refused.
    if (!part || !parts.testFlag(*part))
        return u"it holds a file that does not belong in a snapshot: "_s + entry;
    return {};
}

QList<Snapshots::Dated> Snapshots::datedZips() const
{
    QList<Dated> zips;
    for (const QString& name : QDir(folder()).entryList({u"*.zip"_s}, QDir::Files)) {
        const QRegularExpressionMatch match = namePattern().match(name);
        // Zips whose name fits the pattern but whose time stamp is not a real time are skipped
        // like foreign ones.
        const QDateTime taken = match.hasMatch() ? QDateTime::fromString(match.captured(1), TimeFormat) : QDateTime();
        if (taken.isValid())
            zips.append({name, taken, match.captured(2)});
    }
    // Newest first. For the same second, the larger name comes first, so "_3" comes before "_2".
    std::stable_sort(zips.begin(), zips.end(), [](const Dated& a, const Dated& b) {
        return a.taken != b.taken ? a.taken > b.taken : a.fileName > b.fileName;
    });
    return zips;
}

QList<SnapshotInfo> Snapshots::list() const
{
    QMutexLocker lock(&m_folderLock);
    QList<SnapshotInfo> list;
    for (const Dated& zip : datedZips())
        list.append(infoOf(zip.fileName, zip.taken, zip.action));
    return list;
}

// Retention keeps the KeepLatest newest, the newest of each calendar day younger than KeepDays,
// and the newest holding each kind. Many snapshots taken today leave only the KeepLatest newest.
std::vector<bool> Snapshots::kept(
    const std::vector<QDateTime>& taken, const QDateTime& now, const std::vector<SnapshotParts>& parts)
{
    std::vector<size_t> order(taken.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Stable, so snapshots with equal times keep the order they were given in.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return taken[a] > taken[b]; });
    std::vector<bool> keep(taken.size(), false);
    QSet<QDate> days;
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        if (k < size_t(KeepLatest))
            keep[i] = true;
        const QDate day = taken[i].date();
        // Age in calendar days: one from yesterday evening has age 1 all of today. One dated after
        // now has a negative age and gets no day's place.
        const qint64 age = day.daysTo(now.date());
        if (age >= 0 && age < KeepDays && !days.contains(day)) {
            keep[i] = true;
            days.insert(day);
        }
    }
    // A day of calendar imports must not push out the only copy of the songs.
    if (parts.size() == taken.size())
        for (const PartName& kind : PartNames)
            for (const size_t i : order)
                if (parts[i].testFlag(kind.part)) {
                    // Only the newest holder of each kind is kept this way: order runs newest
                    // first, and the break stops at it.
                    keep[i] = true;
                    break;
                }
    return keep;
}

void Snapshots::prune()
{
    QMutexLocker lock(&m_folderLock);
    pruneLocked();
}

void Snapshots::pruneLocked()
{
    QDir dir(folder());
    // Left by a write that was cut off.
    for (const QString& name : dir.entryList({u".*.part"_s}, QDir::Files | QDir::Hidden))
        dir.remove(name);
    const QList<Dated> zips = datedZips();
    std::vector<QDateTime> taken;
    for (const Dated& zip : zips)
        taken.push_back(zip.taken);
    // The kinds each holds, from the archive comments: a damaged one holds none.
    std::vector<SnapshotParts> parts;
    for (const Dated& zip : zips) {
        int code = 0;
        // A zip that cannot be opened counts as holding no kind, so only its age and place in the
        // order can keep it.
        zip_t* archive
            = zip_open(QFile::encodeName(folder() + zip.fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        ZipCloser closer {archive};
        parts.push_back(archive ? partsFromText(commentFields(archive).value(u"parts"_s)) : SnapshotParts());
    }
    const std::vector<bool> keep = kept(taken, m_clock(), parts);
    for (size_t i = 0; i < keep.size(); ++i)
        if (!keep[i])
            dir.remove(zips[qsizetype(i)].fileName);
}

// Reads a whole snapshot for restoring. The first problem, from the comment, an entry name, a size
// limit or the inflating, refuses the archive, and nothing is written.
bool Snapshots::readContents(const QString& path, Contents& contents, QString& problem) const
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        problem = zipProblem(code);
        return false;
    }
    ZipCloser closer {archive};
    const QHash<QString, QString> fields = commentFields(archive);
    if (fields.isEmpty()) {
        problem = u"it is not a snapshot of this program."_s;
        return false;
    }
    contents.parts = partsFromText(fields.value(u"parts"_s));
    contents.hash = fields.value(u"hash"_s).toLatin1();
    contents.action = fields.value(u"action"_s);
    contents.detail = fields.value(u"detail"_s);
    const QList<Place> known = places();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count != fields.value(u"files"_s).toLongLong()) {
        problem = u"it holds "_s + QString::number(count) + u" files instead of "_s + fields.value(u"files"_s) + u"."_s;
        return false;
    }
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Name and size must both be known: the name is checked, and the size bounds the read
        // below.
        if (zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)
            || !(st.valid & ZIP_STAT_SIZE)) {
            problem = zipProblem(zip_error_code_zip(zip_get_error(archive)));
            return false;
        }
        const QString entry = QString::fromUtf8(st.name);
        problem = entryProblem(entry, contents.parts, known);
        if (!problem.isEmpty())
            return false;
        const qsizetype slash = entry.indexOf(u'/');
        const QString target = folderOfTag(entry.left(slash));
        const QString name = entry.mid(slash + 1);
        total += st.size;
        // The running total grows before the check, so the entry that crosses 4 GiB stops the read
        // before it is inflated.
        if (st.size > MaxEntryBytes || total > MaxTotalBytes) {
            problem = u"its files are far larger than the program's data files."_s;
            return false;
        }
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            problem = u"the file "_s + entry + u" in it cannot be opened: "_s
                + zipProblem(zip_error_code_zip(zip_get_error(archive)));
            return false;
        }
        // One byte more than the size the zip states.
        QByteArray bytes(qsizetype(st.size) + 1, Qt::Uninitialized);
        // One byte more than promised: a file that inflates beyond its size is damaged too.
        const zip_int64_t read = zip_fread(file, bytes.data(), st.size + 1);
        const int fileError = zip_error_code_zip(zip_file_get_error(file));
        zip_fclose(file);
        // The read must give exactly the stated size: one byte short or the extra byte both mark
        // the entry as damaged.
        if (read < 0 || zip_uint64_t(read) != st.size) {
            problem
                = u"the file "_s + entry + u" in it is damaged: "_s + zipProblem(fileError ? fileError : ZIP_ER_INCONS);
            return false;
        }
        bytes.truncate(qsizetype(read));
        File restored;
        restored.entry = entry;
        restored.path = target + name;
        restored.bytes = std::move(bytes);
        if (st.valid & ZIP_STAT_MTIME)
            restored.modified = QDateTime::fromSecsSinceEpoch(st.mtime);
        contents.files.push_back(std::move(restored));
    }
    return true;
}

QString Snapshots::journalFile() const
{
    return folder() + JournalName;
}

// A hidden name beside its target, so the rename stays within one folder: "songs/Hymn.txt" stages
// as "songs/.Hymn.txt.restoring". Recovery accepts only this exact form.
QString Snapshots::stagedPath(const QString& target)
{
    const QFileInfo info(target);
    return info.path() + u"/."_s + info.fileName() + u".restoring"_s;
}

// The path must lie directly in one of the data folders and have a kind a snapshot keeps, so a
// journal line cannot make recovery touch any other file.
bool Snapshots::isDataFile(const QString& path) const
{
    const QFileInfo info(path);
    const QString folder = info.path() + u'/';
    for (const Place& place : places())
        if (place.folder == folder)
            return plainName(info.fileName()) && kindOf(whereOf(place.folder, m_folders), info.fileName());
    return false;
}

// Renames each staged file over its target, then deletes the files the snapshot did not hold. It
// returns every target still not as the snapshot has it; a failed rename deletes its staged copy.
QStringList Snapshots::applyStaged(const std::vector<std::pair<QString, QString>>& staged, const QStringList& removed)
{
    QStringList notReplaced;
    QSet<QString> folders;
    for (const auto& [temp, target] : staged) {
        folders.insert(QFileInfo(target).path());
        // Also what recovery meets when the rename ran before the stop; a staged copy missing for
        // another reason is not flagged here.
        if (!QFileInfo::exists(temp))
            continue; // put in place before the program stopped
        std::error_code error;
        try {
            FileFaults::checkWrite(target);
            std::filesystem::rename(fsPath(temp), fsPath(target), error);
        } catch (const VersalumError&) {
            error = std::make_error_code(std::errc::io_error);
        }
        if (error) {
            QFile::remove(temp);
            notReplaced << QDir::toNativeSeparators(target);
        }
    }
    // Files of these kinds made since then go: they were not there at the time (the new snapshot keeps them).
    for (const QString& path : removed) {
        folders.insert(QFileInfo(path).path());
        try {
            FileFaults::checkWrite(path);
            QFile::remove(path);
        } catch (const VersalumError&) {
        }
        // A failed removal is told by the file still being there, whatever the reason was.
        if (QFileInfo::exists(path))
            notReplaced << QDir::toNativeSeparators(path);
    }
    // Syncs each folder once after all renames and removals, so the new directory entries survive
    // a power loss.
    for (const QString& folder : folders)
        modFileOps::syncFolder(folder);
    return notReplaced;
}

Snapshots::RestoreResult Snapshots::restore(const QString& fileName, Progress& progress)
{
    RestoreResult result;
    // The restore checks the whole archive before touching anything, makes a snapshot of the
    // present files, then stages, journals and renames.
    progress.setLabel(u"Restoring the snapshot ..."_s);
    Contents contents;
    QString problem;
    if (!readContents(folder() + fileName, contents, problem)) {
        result.damaged = true;
        result.problem = problem;
        result.message = u"The snapshot \""_s + fileName + u"\" is damaged and cannot be restored: "_s + problem
            + u"\r\n\r\nNothing was changed."_s;
        return result;
    }
    result.parts = contents.parts;

    // The present files first, so the restore itself can be undone.
    Capture present;
    // The snapshot taken first holds exactly the kinds being restored, so restoring that snapshot
    // undoes this restore.
    Result saved = capture(SnapshotAction::Restore, contents.parts, present,
        u"the snapshot before "_s + describe(contents.action, contents.detail));
    if (saved.outcome == Outcome::Ready)
        saved = write(present);
    // Unchanged and Nothing go on: the present state is already kept, or there is nothing to lose.
    if (saved.outcome == Outcome::LowSpace || saved.outcome == Outcome::Failed) {
        // Only the reason: unlike other changes, the restore does not go on without its snapshot.
        result.message = u"The present files could not be kept in a snapshot first, so nothing was restored."_s
            + u"\r\n\r\n"_s + saved.message.section(u"\r\n\r\n"_s, 0, 0);
        return result;
    }
    const QString keptText = saved.outcome == Outcome::Written
        ? u"\r\n\r\nThe files as they were before are kept in the snapshot \""_s + saved.fileName + u"\"."_s
        : QString();

    const int steps = int(contents.files.size());
    // Staging fills the first half of the range, and the renames jump straight to the end.
    progress.setRange(0, 2 * steps);
    // Every file is written beside its target before any target changes.
    std::vector<std::pair<QString, QString>> staged; // temporary, target
    QStringList journal {JournalHeader, u"snapshot="_s + fileName, u"kept="_s + saved.fileName};
    QSet<QString> folders;
    const auto unstage = [&staged] {
        for (const auto& s : staged)
            QFile::remove(s.first);
    };
    // Any failure before the journal deletes what was staged so far; the targets have not been
    // touched.
    const auto nothingChanged = [&](const QString& path, const QString& reason) {
        unstage();
        result.message = u"The snapshot could not be restored: "_s + QDir::toNativeSeparators(path) + u"\r\n"_s + reason
            + u"\r\n\r\nNothing was changed."_s;
        return result;
    };
    for (const File& file : contents.files) {
        const QFileInfo target(file.path);
        const QString temp = stagedPath(file.path);
        QString reason;
        if (!modFileOps::writeStagedFile(temp, file.path, file.bytes, file.modified, &reason))
            return nothingChanged(file.path, reason);
        staged.emplace_back(temp, file.path);
        journal << u"put="_s + QString::fromLatin1(sha1(file.bytes)) + u'\t' + QString::number(file.bytes.size())
                + u'\t' + temp + u'\t' + file.path;
        folders.insert(target.path());
        progress.setValue(int(staged.size()), target.fileName());
    }
    // The staged files are made durable before the journal names them, or a crash could leave a
    // journal pointing at lost data.
    for (const QString& folder : folders)
        if (!modFileOps::syncFolder(folder))
            return nothingChanged(folder, FileFaults::reasonFor(errno));

    QSet<QString> restored;
    for (const File& file : contents.files)
        restored.insert(file.entry);
    // Snapshots from before chords were kept hold none: a song they bring back keeps its chords.
    const bool holdsChords = std::any_of(restored.cbegin(), restored.cend(), isChords);
    // For example, a snapshot holding no ".chords" entry but holding "songs/Hymn.txt" leaves
    // "songs/Hymn.chords" in place instead of removing it.
    const auto keptChords = [&](const QString& entry) {
        return !holdsChords && isChords(entry)
            && restored.contains(entry.left(entry.size() - ChordsSuffix.size()) + u".txt"_s);
    };
    QStringList removed;
    // Present files of the restored kinds that the snapshot lacks are removed, so each folder ends
    // up as it was when the snapshot was taken.
    for (const File& file : presentFiles(contents.parts))
        if (!restored.contains(file.entry) && !keptChords(file.entry)) {
            removed << file.path;
            journal << u"remove="_s + file.path;
        }
    // From here on a crash is finished at the next start: the journal names every staged file.
    try {
        // The journal is the point of no return: once it is on disk, a crash is completed at the
        // next start rather than undone.
        TextLines::writeBytes(journalFile(), journal.join(u'\n').toUtf8() + '\n');
    } catch (const VersalumError& e) {
        return nothingChanged(journalFile(), e.reason());
    }

    const QStringList notReplaced = applyStaged(staged, removed);
    progress.setValue(2 * steps, QString());
    result.changed = true;
    // applyStaged has renamed or deleted every staged copy by now, so the journal has nothing left
    // to finish.
    QFile::remove(journalFile());
    if (!notReplaced.isEmpty()) {
        result.message = u"Some files could not be put back:\r\n"_s + notReplaced.join(u"\r\n"_s) + keptText;
        return result;
    }
    result.complete = true;
    result.message = u"The snapshot was restored."_s + keptText;
    return result;
}

Snapshots::Recovery Snapshots::finishInterruptedRestore()
{
    Recovery recovery;
    QString snapshot;
    QString keptName;
    std::vector<std::pair<QString, QString>> staged;
    QStringList removed;
    QStringList broken; // staged files cut short or missing while their target is not yet the snapshot's
    int done = 0; // already in place
    bool journalGood = false;
    // Reads the journal of a restore that was cut off, and completes or undoes it; it also sweeps
    // staged files left by a restore cut off before its journal.
    if (QFileInfo::exists(journalFile())) {
        recovery.found = true;
        QByteArray bytes;
        try {
            bytes = TextLines::readBytes(journalFile());
        } catch (const VersalumError&) {
        }
        const QStringList lines = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
        journalGood = lines.value(0) == JournalHeader;
        // A line without "=" has a key equal to the whole line, matches none of the keys and is
        // skipped.
        for (const QString& line : lines.mid(1)) {
            const qsizetype equals = line.indexOf(u'=');
            const QString key = line.left(equals);
            const QString value = line.mid(equals + 1);
            if (key == u"snapshot"_s) {
                snapshot = value;
            } else if (key == u"kept"_s) {
                keptName = value;
            } else if (key == u"remove"_s && isDataFile(value)) {
                removed << value;
            } else if (key == u"put"_s) {
                const QStringList f = value.split(u'\t');
                // Only the program's own staged names beside data files: the journal decides nothing else.
                if (f.size() != 4 || f[2] != stagedPath(f[3]) || !isDataFile(f[3])) {
                    journalGood = false;
                    continue;
                }
                const QByteArray hash = f[0].toLatin1();
                const qint64 size = f[1].toLongLong();
                const auto holds = [&](const QString& path) {
                    QFile file(path);
                    return file.open(QIODevice::ReadOnly) && file.size() == size && sha1(file.readAll()) == hash;
                };
                // A staged copy with the journaled size and hash is still to be renamed. With no
                // staged copy, a target holding that content was renamed already. Anything else is
                // broken.
                const bool stagedThere = QFileInfo::exists(f[2]);
                if (stagedThere && holds(f[2]))
                    staged.emplace_back(f[2], f[3]);
                else if (!stagedThere && holds(f[3]))
                    ++done; // renamed before the program stopped
                else
                    broken << QDir::toNativeSeparators(f[3]);
            }
        }
        if (!journalGood)
            broken << QDir::toNativeSeparators(journalFile());
    }

    QString message;
    const QString which = snapshot.isEmpty() ? QString() : u" \""_s + snapshot + u'"';
    // Completed when nothing is broken, or when some target already holds the snapshot's content.
    // With breakage and no rename done, no target was replaced; the sweep below deletes the staged
    // copies.
    if (recovery.found && (broken.isEmpty() || done > 0)) {
        // Part of the snapshot is in place: the rest follows, so no folder stays half of each.
        const QStringList notReplaced = applyStaged(staged, removed) + broken;
        recovery.finished = notReplaced.isEmpty();
        message = u"The program stopped in the middle of restoring the snapshot"_s + which + u". "_s;
        if (recovery.finished)
            message += u"The restore has now been finished: the files are as the snapshot holds them."_s;
        else
            message += u"The restore has now been finished as far as it could be; these files could not be put back:"_s
                + u"\r\n"_s + notReplaced.join(u"\r\n"_s);
        if (!keptName.isEmpty())
            message += u"\r\n\r\nThe files as they were before it are kept in the snapshot \""_s + keptName + u"\"."_s;
    } else if (recovery.found) {
        message = u"The program stopped in the middle of restoring the snapshot"_s + which
            + u", before any file was replaced. The restore was undone: the files are as they were before it."_s;
    }
    // Removed in either case, so the same recovery is not done or reported again at the next
    // start.
    if (recovery.found)
        QFile::remove(journalFile());

    // Staged files nothing names any more: a restore cut off while writing them, before its journal.
    bool leftovers = false;
    // The sweep also removes staged copies that the branch above did not apply, completing the
    // undo.
    for (const Place& place : places()) {
        QDir dir(place.folder);
        for (const QString& name : dir.entryList({u".*.restoring"_s}, QDir::Files | QDir::Hidden | QDir::System))
            leftovers = dir.remove(name) || leftovers;
    }
    // Without a journal, only leftover staged files show a restore was cut off; their targets were
    // never touched.
    if (!recovery.found && leftovers) {
        recovery.found = true;
        message = u"The program stopped in the middle of restoring a snapshot, before any file was replaced. "_s
            + u"The restore was undone: the files are as they were before it."_s;
    }
    recovery.message = message;
    return recovery;
}
