/*
 * File helpers for creating folder paths, testing existence (with wildcards and locked files),
 * copying only when the target is missing or older, writing staged files, taking a file's
 * fingerprint and flushing to disk. The copy helpers all go through replaceFile, which writes
 * through QSaveFile and then gives the copy the source's modification time. CompareFile compares
 * modification times at one-second resolution, and CopyNewerFiles turns the result into status
 * codes. Failures come back either as false with a reason string or as a thrown VersalumError.
 */
#include "base/modFileOps.h"

#include "base/ErrorReport.h"
#include "base/FileFaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace modFileOps {

QString AddLastSlash(const QString& path)
{
    // An empty path becomes "/".
    return path.endsWith(u'/') ? path : path + u'/';
}

void CreateDirectoryStruct(const QString& path)
{
    // An empty path or an existing folder needs no work.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    // The first folder name starts after the root, or after "//server/share/" on a network path.
    qsizetype start = 0;
    // For "//srv/share/a" creation starts at "a". "//srv" or "//srv/share" with no slash after the
    // share returns without creating anything.
    if (path.startsWith(u"//"_s)) {
        const qsizetype server = path.indexOf(u'/', 2);
        const qsizetype share = server < 0 ? -1 : path.indexOf(u'/', server + 1);
        if (share < 0)
            return;
        start = share + 1;
    } else if (path.startsWith(u'/')) {
        start = 1;
    } else if (path.size() >= 3 && path[1] == u':' && path[2] == u'/') {
        start = 3;
    }
    QString walked = path.left(start);
    while (start < path.size()) {
        qsizetype next = path.indexOf(u'/', start);
        if (next < 0)
            next = path.size();
        // "/a/b/c" walks "/a", "/a/b" and then "/a/b/c", creating each one that is missing.
        walked = path.left(next);
        start = next + 1;
        // In "a//b" the empty step yields "a/", which is skipped because "a" was just handled.
        if (walked.isEmpty() || walked.endsWith(u'/'))
            continue; // "a//b" walks onto the same folder
        QFileInfo info(walked);
        if (info.isDir())
            continue;
        // A failed mkdir is fine when the folder exists by now, for example made by another
        // process. Otherwise the first folder that could not be made is named in the error.
        if (!QDir().mkdir(walked) && !QFileInfo(walked).isDir())
            throw VersalumError(ErrorNumber::PathNotFound, u"Path not found: "_s + walked);
    }
}

bool Files_Exist(const QString& pattern)
{
    if (pattern.isEmpty())
        return false;
    const QFileInfo info(pattern);
    QDir dir(info.path());
    // Wildcards match only in the last name. The folder part is used as written.
    dir.setNameFilters({info.fileName()});
    // Only files match, hidden and system ones included, so a folder that fits the pattern does
    // not count.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    return !dir.entryList().isEmpty();
}

// The platform's nearest kin of a sharing violation: a file that exists but that we may not open
// because another process holds a mandatory lock on it.
static bool lockedByAnother(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK makes a locked file fail at once with EAGAIN instead of waiting on the lock.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // Any other failure, such as a missing file or a denied permission, means no.
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

bool File_Exists(const QString& path)
{
    // A pattern with "*" or "?" is answered by a directory listing instead.
    if (path.contains(u'*') || path.contains(u'?'))
        return Files_Exist(path);
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return true;
    // A path that is neither a file nor a folder according to QFileInfo still counts when opening
    // it fails only because of a lock.
    return !info.isDir() && lockedByAnother(path);
}

bool FileExist(const QString& path)
{
    // Unlike File_Exists, this is true for folders as well.
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool replaceFile(const QString& source, const QString& target, QString* reason)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = u"It cannot be copied: "_s + source + u" cannot be read."_s;
        return false;
    }
    try {
        // The write check throws VersalumError, and its reason is passed back to the caller.
        FileFaults::checkWrite(target);
    } catch (const VersalumError& e) {
        if (reason)
            *reason = e.reason();
        return false;
    }
    QSaveFile out(target);
    // errno is read when failed runs, so it must be called straight after the failing step.
    const auto failed = [&] {
        if (reason)
            *reason = FileFaults::reasonFor(errno, out.error(), out.errorString());
        return false;
    };
    if (!out.open(QIODevice::WriteOnly))
        return failed();
    while (!in.atEnd()) {
        // The source is copied in 1 MiB chunks, so large files are never held whole in memory.
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk together with an error means the read failed, not that the file ended.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            if (reason)
                *reason = u"It cannot be copied: "_s + source + u" cannot be read."_s;
            return false;
        }
        if (out.write(chunk) != chunk.size())
            return failed();
    }
    // commit() ignores a failed flush (a full disk) and would put a cut-short copy in place.
    if (!out.flush()) {
        // The reason is taken before cancelWriting, so it describes the flush failure.
        failed();
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return failed();
    // The copy carries the source's time, so the next start sees it as current, not newer.
    QFile copied(target);
    // The file is reopened only to set its time. If that fails the copy still counts as done.
    if (copied.open(QIODevice::ReadWrite))
        copied.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool writeStagedFile(
    const QString& staged, const QString& target, const QByteArray& bytes, const QDateTime& modified, QString* reason)
{
    try {
        FileFaults::checkWrite(target);
    } catch (const VersalumError& e) {
        if (reason)
            *reason = e.reason();
        return false;
    }
    QFile out(staged);
    // The bytes go straight into the staged path. The target is only checked for writability.
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    // An unchecked flush is where a full disk hides: the failure would show only in the staged file's size.
    written = written && out.flush();
    // errno is taken before setFileTime and close can change it.
    const int systemError = errno;
    if (written && modified.isValid())
        out.setFileTime(modified, QFileDevice::FileModificationTime);
    // The error details are read before close, which may reset them.
    const QFileDevice::FileError error = out.error();
    const QString errorText = out.errorString();
    out.close();
    if (!written) {
        if (reason)
            *reason = FileFaults::reasonFor(systemError, error, errorText);
        // A partly written staged file is removed so that nothing half-done remains.
        QFile::remove(staged);
        return false;
    }
    return true;
}

int Copy_If_File_Not_Exists(const QString& source, const QString& target)
{
    const QFileInfo info(source);
    // Returns -1 for a missing source or a folder, -2 for an empty target, and 0 after a copy.
    if (!info.exists() || info.isDir())
        return -1;
    if (!File_Exists(source))
        return -1;
    if (target.isEmpty())
        return -2;
    // Files_Exist treats the source name as a filter. If it matches nothing, 0 comes back without
    // copying.
    if (!Files_Exist(source))
        return 0;
    if (FileExist(target))
        return -CopyNewerFiles(source, target, true);
    QString reason;
    if (!replaceFile(source, target, &reason))
        throw writeError(target, reason);
    return 0;
}

int Copy_If_Missing(const QString& source, const QString& target)
{
    const QFileInfo info(source);
    if (!info.exists() || info.isDir() || !File_Exists(source))
        return -1;
    if (target.isEmpty())
        return -2;
    // Returns 1 when the target already exists, without comparing times.
    if (FileExist(target))
        return 1;
    QString reason;
    if (!replaceFile(source, target, &reason))
        throw writeError(target, reason);
    return 0;
}

// The second parameter is ignored. Missing paths and folders give false without any attempt to
// remove them.
bool Kill_File_Exists(const QString& path, bool)
{
    if (!FileExist(path) || QFileInfo(path).isDir())
        return false;
    return QFile::remove(path);
}

static QDateTime wholeSeconds(const QString& path, bool* ok)
{
    const QFileInfo info(path);
    *ok = info.exists();
    // The time is rebuilt from hours, minutes and seconds only, which drops the milliseconds.
    QDateTime t = info.lastModified().toLocalTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

int CompareFile(const QString& a, const QString& b)
{
    bool okA = false, okB = false;
    const QDateTime ta = wholeSeconds(a, &okA), tb = wholeSeconds(b, &okB);
    // If either file is missing, the two are reported as equal.
    if (!okA || !okB)
        return 0;
    // Times less than a second apart are equal even when they straddle a second's boundary.
    if (qAbs(QFileInfo(a).lastModified().msecsTo(QFileInfo(b).lastModified())) < 1000)
        return 0;
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

int CopyNewerFiles(const QString& source, const QString& target, bool copy)
{
    if (!File_Exists(source))
        return SourceMissing;
    if (!FileExist(target)) {
        // With copy false, only the status is reported and nothing is written.
        if (copy && !replaceFile(source, target))
            return CopyError;
        return TargetWasMissing;
    }
    // A target that is as new as the source, or newer, is left alone.
    if (CompareFile(source, target) <= 0)
        return TargetNotOlder;
    if (copy && !replaceFile(source, target))
        return CopyError;
    return TargetWasOlder;
}

QByteArray FileIdentity(const QString& path)
{
#if defined(Q_OS_UNIX)
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Device, inode, size and both change times in nanoseconds. If the file is replaced or
    // modified, at least one of them differs.
    const qint64 numbers[] = {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
        qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
#else
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const qint64 numbers[]
        = {info.size(), info.lastModified().toMSecsSinceEpoch(), info.metadataChangeTime().toMSecsSinceEpoch()};
#endif
    // These are the raw bytes of the qint64 values in native byte order, so compare a fingerprint
    // only with one taken on the same machine. A path that cannot be read gives an empty array.
    return QByteArray(reinterpret_cast<const char*>(numbers), sizeof numbers);
}

bool syncFolder(const QString& folder)
{
#if defined(Q_OS_LINUX)
    // O_DIRECTORY makes the open fail unless the path is a folder.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // syncfs flushes the whole filesystem that holds the folder, not only this one folder.
    const bool ok = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
#elif defined(Q_OS_UNIX)
    ::sync();
    return true;
#else
    Q_UNUSED(folder); // each file was saved and synced on its own
    return true;
#endif
}

bool syncFile(const QString& path)
{
#if defined(Q_OS_UNIX)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const int systemError = errno;
    if (fd >= 0)
        ::close(fd);
    // errno is restored after close, so a caller sees the error from open or fsync.
    errno = systemError;
    return ok;
#else
    QFile file(path);
    // Success requires that the file opens for writing and that Qt's flush succeeds.
    return file.open(QIODevice::ReadWrite) && file.flush();
#endif
}

} // namespace modFileOps
