/*
 * Reads a zip archive through libzip in two passes. The first pass stats every entry and keeps
 * only ".txt" entries whose folder-free name passes the name check, and it enforces the per-entry
 * and total size limits before any entry is inflated. The second pass inflates each kept entry and
 * hands its plain name and bytes to the callback. unzipTextEntries supplies a callback that writes
 * each entry into the target folder, so a refusal in the first pass leaves the folder untouched.
 */
#include "songs/SongZip.h"

#include "base/TextLines.h"
#include "base/modFileOps.h"

#include <QFile>
#include <vector>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// A kept entry: its archive index for the second pass, its name without folders, and the size its
// header claims.
struct Entry {
    zip_uint64_t index;
    QString name;
    zip_uint64_t size;
};

// The name without any folder part; either slash separates folders, since archives made on Windows
// may use backslashes.
QString plainName(const QString& entryName)
{
    // lastIndexOf gives -1 when there is no slash, so cut + 1 is 0 and the whole name is kept; for
    // "a\b/c.txt" cut is max(3, 1) = 3, giving "c.txt".
    const qsizetype cut = std::max(entryName.lastIndexOf(u'/'), entryName.lastIndexOf(u'\\'));
    return entryName.mid(cut + 1);
}

// Refuses names that are empty, "." or "..", or that hold a NUL or a colon, so a written path
// cannot step out of the target folder.
bool safeName(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(QChar(0)) && !name.contains(u':');
}

} // namespace

bool unzipTextEntries(const QString& zipPath, const QString& folder)
{
    const QString target = modFileOps::AddLastSlash(folder);
    return readTextEntries(
        zipPath, [&](const QString& name, const QByteArray& bytes) { TextLines::writeBytes(target + name, bytes); });
}

bool readTextEntries(
    const QString& zipPath, const std::function<void(const QString& name, const QByteArray& bytes)>& each)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open; a non-zip or broken file
    // gives a null archive.
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return false;
    // zip_discard closes the archive without writing anything back, and the guard runs on every
    // return below.
    struct Closer {
        zip_t* a;
        ~Closer() { zip_discard(a); }
    } closer {archive};

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
        return false;
    std::vector<Entry> entries;
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // ZIP_FL_ENC_GUESS lets libzip guess the stored name encoding and hand back UTF-8, which
        // fromUtf8 then decodes.
        if (zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0)
            return false;
        if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return false;
        const QString name = plainName(QString::fromUtf8(st.name));
        if (!name.endsWith(u".txt"_s, Qt::CaseInsensitive) || !safeName(name))
            continue;
        // One oversized entry refuses the whole archive rather than being skipped, so nothing is
        // handed on.
        if (st.size > zip_uint64_t(SongZip::MaxEntryBytes))
            return false;
        total += st.size;
        if (total > zip_uint64_t(SongZip::MaxTotalBytes))
            return false;
        entries.push_back({zip_uint64_t(i), name, st.size});
    }

    for (const Entry& entry : entries) {
        zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
        if (!file)
            return false;
        QByteArray bytes(qsizetype(entry.size) + 1, Qt::Uninitialized);
        // One byte more than the header promises: an entry that inflates beyond its size is damaged.
        const zip_int64_t read = zip_fread(file, bytes.data(), entry.size + 1);
        zip_fclose(file);
        // zip_fread returns -1 on error; any count other than the header size, including one byte
        // more from the spare slot, means damage.
        if (read < 0 || zip_uint64_t(read) != entry.size)
            return false;
        bytes.truncate(qsizetype(read));
        each(entry.name, bytes);
    }
    return true;
}
