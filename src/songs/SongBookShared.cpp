/*
 * File helpers for the song library. They take the title of an index line, find a file name not
 * yet in a folder and list a folder's text files. They also write a file without syncing it, in
 * place when new or through a hidden temporary file and a rename, and move a file by a rename
 * only. On platforms other than Unix the write uses TextLines::writeBytes and the move uses
 * QDir::rename.
 */
#include "songs/SongBookShared.h"

#include "base/ErrorReport.h"
#include "base/FileFaults.h"
#include "base/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace SongBookShared {

QString titlePart(const QString& indexLine)
{
    const qsizetype tab = indexLine.indexOf(u'\t');
    // A line without a tab is all title.
    return tab < 0 ? indexLine : indexLine.left(tab);
}

QString freeName(const QString& folder, const QString& name)
{
    if (!QFileInfo::exists(folder + name))
        return name;
    const QFileInfo info(name);
    // If "Hymn.txt" exists, "Hymn (2).txt", "Hymn (3).txt" and so on are tried until one is free.
    // completeBaseName keeps inner dots, so "a.b.txt" gives "a.b (2).txt".
    for (int n = 2;; ++n) {
        const QString candidate = info.completeBaseName() + u" ("_s + QString::number(n) + u")."_s + info.suffix();
        if (!QFileInfo::exists(folder + candidate))
            return candidate;
    }
}

QStringList textFiles(const QString& folder)
{
    return QDir(folder).entryList({u"*.txt"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void writeUnsynced(const QString& path, const QByteArray& bytes, bool newFile)
{
#if defined(Q_OS_UNIX)
    FileFaults::checkWrite(path);
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    // The temporary file sits in the target's own folder, hidden by a leading dot, so the rename
    // stays within one file system.
    const QByteArray temp = QFile::encodeName(info.path() + u"/."_s + info.fileName() + u".part"_s);
    int fd = -1;
    if (newFile) {
        // O_EXCL makes the open fail when the name already exists, so a new file never overwrites
        // one.
        fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            newFile = false; // someone made it meanwhile: it is replaced as any existing file is
    }
    if (!newFile)
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A write interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero or fewer bytes ends the loop as a failure.
        ok = n > 0;
        done += n;
    }
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    // Readers see either the old file or the whole new one, never a partial write.
    if (ok && !newFile && ::rename(temp.constData(), target.constData()) != 0)
        ok = false;
    if (!ok) {
        // The reason is read from errno before the unlink can change it. The partial file is then
        // removed.
        const QString reason = FileFaults::reasonFor(errno);
        ::unlink(newFile ? target.constData() : temp.constData());
        throw writeError(path, reason);
    }
#else
    Q_UNUSED(newFile);
    TextLines::writeBytes(path, bytes);
#endif
}

void moveAside(const QString& source, const QString& target)
{
    FileFaults::checkWrite(target);
    // Not QFile::rename: where a rename fails it falls back to copying the bytes.
    if (QFileInfo::exists(target))
        throw writeError(target, u"It cannot be moved there: a file of that name exists."_s);
#if defined(Q_OS_UNIX)
    // A plain rename fails across disks instead of copying, so the source is left whole.
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        throw writeError(target, FileFaults::reasonFor(errno));
#else
    if (!QDir().rename(source, target))
        throw writeError(target, u"It cannot be moved there."_s);
#endif
}

} // namespace SongBookShared
