#include "songs/modSongBook.h"

#include "backup/SnapshotPort.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/FileFaults.h"
#include "base/Progress.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"
#include "songs/ForeignSongFormats.h"
#include "songs/SongZip.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace modFileOps;

namespace {
const QString Module = u"modSongBook"_s;
const QString CrLf = u"\r\n"_s;
const QString NoFile = u"<NO FILE>"_s;
const QString NoTitle = u"<NO TITLE>"_s;
const QString NoLine = u"<NO LINE>"_s;

QString titlePart(const QString& indexLine)
{
    const qsizetype tab = indexLine.indexOf(u'\t');
    return tab < 0 ? indexLine : indexLine.left(tab);
}

// The numbers and key of an index line's bracket part; false when the line has no such part.
bool parseBracket(const QString& indexLine, std::array<int, 3>& numbers, QString& key)
{
    const qsizetype open = indexLine.indexOf(u'[');
    if (open < 0)
        return false;
    QString rest = indexLine.mid(open + 1);
    for (int k = 0; k < 3; ++k) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0)
            return false;
        numbers[k] = int(VbConvert::clampWhole(VbConvert::val(rest.left(comma)), -32768, 32767));
        rest = rest.mid(comma + 1);
    }
    key = rest.left(rest.size() - 1);
    if (key == u"-"_s)
        key.clear();
    return true;
}

// A name in the folder that no file has yet: "name.txt", "name (2).txt", ...
QString freeName(const QString& folder, const QString& name)
{
    if (!QFileInfo::exists(folder + name))
        return name;
    const QFileInfo info(name);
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

// Appends one line, first ending an unfinished last line so the two never run together.
void appendLine(const QString& path, const QString& line)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        file.seek(file.size() - 1);
        const QByteArray tail = file.read(1);
        const char last = tail.isEmpty() ? '\n' : tail[0];
        file.close();
        if (last != '\n' && last != '\r') {
            TextLines::append(path, {QString(), line});
            return;
        }
    }
    TextLines::append(path, {line});
}

// The record keeps a song's file path in Windows-1252: a letter it lacks loses its accent ("ě" -> "e"),
// and one with no such base letter (Greek, Korean) is written as its hexadecimal code.
QString cp1252FileName(const QString& name)
{
    bool representable = true;
    Cp1252::encode(name, &representable);
    if (representable)
        return name;
    QString result;
    for (const char32_t c : name.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        bool fits = true;
        Cp1252::encode(character, &fits);
        if (fits) {
            result += character;
            continue;
        }
        const QString base = character.normalized(QString::NormalizationForm_D).left(1);
        Cp1252::encode(base, &fits);
        result += fits && base != character ? base : QString::number(quint32(c), 16);
    }
    return result;
}

// The file name a title is stored under before any "_2" for a clash: its letters and digits in lower case,
// spaces and slashes as "_". `source` names the song in the message when no title is left.
QString baseSongFileName(const QString& title, const QString& source)
{
    QString F = cp1252FileName(StripPunc(title).toLower());
    if (F.trimmed().isEmpty())
        throw VersalumError(ErrorNumber::InvalidCall, u"The song has no title: "_s + source);
    F += u".txt"_s;
    F.replace(u' ', u'_').replace(u'/', u'_').replace(u'\\', u'_');
    return F;
}

// The song file name for a title: the given name, or "name_2.txt", "name_3.txt" ... when the file of
// that name holds another song (titles that differ only in punctuation or accents share a name).
// `planned` holds the names an import batch writes before this one, with the titles they will hold;
// titles are compared lower-cased. created says whether the name is new in the folder. ownFile, when given, is
// the song's own file (a song saved again may keep its name).
QString songFileFor(const QString& folder, const QString& name, const QString& lowerTitle,
    const QHash<QString, QString>& planned, bool& created, const QString& ownFile = {})
{
    const QString base = name.left(name.size() - 4); // without ".txt"
    QString candidate = name;
    created = false;
    for (int n = 2;; ++n) {
        const auto it = planned.constFind(candidate);
        if (it == planned.constEnd() && !ownFile.isEmpty() && folder + candidate == ownFile)
            return candidate;
        if (it != planned.constEnd()) {
            if (it.value() == lowerTitle)
                return candidate;
        } else {
            const QString path = folder + candidate;
            if (!QFileInfo::exists(path)) {
                created = true;
                return candidate;
            }
            try {
                const QStringList lines = songLines(TextLines::readBytes(path));
                if (!lines.isEmpty() && VbConvert::rtrim(lines[0]).toLower() == lowerTitle)
                    return candidate;
            } catch (const VersalumError&) {
                // unreadable: not ours to replace
            }
        }
        candidate = base + u'_' + QString::number(n) + u".txt"_s;
    }
}

// The title a song file's bytes show when read back, lower-cased, as songFileFor compares it.
QString storedTitle(const QByteArray& bytes)
{
    const QStringList lines = songLines(bytes);
    return lines.isEmpty() ? QString() : VbConvert::rtrim(lines[0]).toLower();
}

// Writes a file through a temporary one and a rename, without waiting for the disk: an import
// writes thousands of song files and makes them durable with one sync of their folder.
// newFile: the name is listed in the import's journal, so a crash part-way leaves a file the next start
// deletes; it is written in place (it must not exist yet), which saves a rename per song.
void writeUnsynced(const QString& path, const QByteArray& bytes, bool newFile = false)
{
#if defined(Q_OS_UNIX)
    FileFaults::checkWrite(path);
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = QFile::encodeName(info.path() + u"/."_s + info.fileName() + u".part"_s);
    int fd = -1;
    if (newFile) {
        fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            newFile = false; // someone made it meanwhile: it is replaced as any existing file is
    }
    if (!newFile)
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n;
    }
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (ok && !newFile && ::rename(temp.constData(), target.constData()) != 0)
        ok = false;
    if (!ok) {
        const QString reason = FileFaults::reasonFor(errno);
        ::unlink(newFile ? target.constData() : temp.constData());
        throw writeError(path, reason);
    }
#else
    Q_UNUSED(newFile);
    TextLines::writeBytes(path, bytes);
#endif
}

// The lines of an import file: LF (today's editors), CR LF and a lone CR all end a line.
QStringList importLines(const QByteArray& bytes)
{
    QString text = decodeSongBytes(bytes);
    text.replace(u"\r\n"_s, u"\r"_s).replace(u'\n', u'\r');
    return TextLines::splitText(text);
}

// Moves a file within one disk by a rename: its bytes are never rewritten, and it needs no free space.
// Throws VersalumError when it cannot be moved; the file is then where it was, untouched.
void moveAside(const QString& source, const QString& target)
{
    FileFaults::checkWrite(target);
    // Not QFile::rename: where a rename fails it falls back to copying the bytes.
    if (QFileInfo::exists(target))
        throw writeError(target, u"It cannot be moved there: a file of that name exists."_s);
#if defined(Q_OS_UNIX)
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        throw writeError(target, FileFaults::reasonFor(errno));
#else
    if (!QDir().rename(source, target))
        throw writeError(target, u"It cannot be moved there."_s);
#endif
}

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int bookNumber(const QString& text)
{
    return int(VbConvert::toWhole(VbConvert::val(text), -32768, 32767));
}
} // namespace

modSongBook::modSongBook(DataFolders& folders, SettingsStore& settings, UserMessages& messages)
    : m_folders(folders)
    , m_settings(settings)
    , m_messages(messages)
{
    SongRecords.resize(1);
    IndexLines.resize(1);
}

modSongBook::~modSongBook()
{
    for (std::thread& remover : m_removers)
        remover.join();
}

void modSongBook::writeRebuildable(const QString& path, const QByteArray& bytes)
{
    writeUnsynced(path, bytes);
}

QString modSongBook::songDataFile() const
{
    return m_folders.SongBookFolder + m_folders.FileNames[9];
}

QString modSongBook::songIndexFile() const
{
    return m_folders.SongBookFolder + m_folders.FileNames[11];
}

QString modSongBook::bookFile() const
{
    return m_folders.SongBookFolder + m_folders.FileNames[12];
}

QString modSongBook::lyricsFile() const
{
    return m_folders.SongBookFolder + m_folders.FileNames[10];
}

QString modSongBook::fingerprintFile() const
{
    return m_folders.SongBookFolder + u"fingerprint.dta"_s;
}

QString modSongBook::importJournalFile() const
{
    return m_folders.SongBookFolder + u"importing.dta"_s;
}

QString modSongBook::importReadingFile() const
{
    return m_folders.SongBookFolder + u"reading.dta"_s;
}

// Names the file the import is about to read. Not synced: after a crash of the whole machine the worst is
// a marker that names nothing, and a file that hangs the reader is set aside at the next start all the same.
void modSongBook::markReading(const QString& path) const
{
    QFile marker(importReadingFile());
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.write(path.toUtf8());
}

// A marker left by a program that died while reading an inbox file: the file goes to New/Failed/ so
// that it cannot stop every start that follows. The failure is returned for the import's report.
std::optional<ImportReport::Failure> modSongBook::setAsideUnfinishedRead(const QString& inbox)
{
    const QString markerPath = importReadingFile();
    if (!QFileInfo::exists(markerPath))
        return std::nullopt;
    QFile marker(markerPath);
    QByteArray named;
    if (marker.open(QIODevice::ReadOnly))
        named = marker.read(4096);
    marker.close();
    QFile::remove(markerPath);
    const QFileInfo file(QString::fromUtf8(named));
    if (named.isEmpty() || !file.isFile()
        || QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(QDir(inbox).absolutePath()))
        return std::nullopt; // a file from elsewhere (the song manager's Import) stays where the operator keeps it
    const QString failed = inbox + u"Failed/"_s;
    try {
        CreateDirectoryStruct(failed);
    } catch (const VersalumError&) {
        return std::nullopt;
    }
    if (!QFile::rename(file.absoluteFilePath(), failed + freeName(failed, file.fileName())))
        return std::nullopt;
    return ImportReport::Failure {file.fileName(), u"the program stopped while reading it"_s};
}

QString modSongBook::renameJournalFile() const
{
    return m_folders.SongBookFolder + u"renaming.dta"_s;
}

void modSongBook::beginRename(const RenameJournal& rename) const
{
    TextLines::writeBytes(renameJournalFile(),
        QStringList {rename.oldPath, rename.newPath, rename.oldTitle, rename.newIndexLine}.join(u'\n').toUtf8());
}

void modSongBook::endRename() const
{
    QFile::remove(renameJournalFile());
}

// A rename stopped part-way: the new song file is written whole before the library changes, so when it
// holds the new title the rename is finished (the index line renamed, the old file removed, the records
// rebuilt); otherwise the library was not touched yet and the rename is dropped. Every step can run again.
void modSongBook::finishRename()
{
    if (!QFileInfo::exists(renameJournalFile()))
        return;
    const QStringList fields = QString::fromUtf8(TextLines::readBytes(renameJournalFile())).split(u'\n');
    if (fields.size() == 4) {
        const RenameJournal rename {fields[0], fields[1], fields[2], fields[3]};
        const QString newTitle = titlePart(rename.newIndexLine).toUpper();
        bool forward = false;
        if (QFileInfo::exists(rename.newPath)) {
            const QStringList lines = songLines(TextLines::readBytes(rename.newPath));
            forward = !lines.isEmpty() && VbConvert::rtrim(StoredTitle::encode(lines[0])).toUpper() == newTitle;
        }
        if (forward) {
            const QString oldTitle = StoredTitle::encode(rename.oldTitle).toUpper();
            QStringList index = TextLines::read(songIndexFile());
            const bool renamed = std::any_of(index.cbegin(), index.cend(),
                [&](const QString& line) { return titlePart(line).toUpper() == newTitle; });
            bool changed = false;
            for (qsizetype i = index.size() - 1; i >= 0; --i) {
                if (titlePart(index[i]).toUpper() != oldTitle)
                    continue;
                if (renamed)
                    index.removeAt(i);
                else
                    index[i] = rename.newIndexLine;
                changed = true;
                break;
            }
            if (changed)
                TextLines::write(songIndexFile(), index);
            if (rename.oldPath != rename.newPath)
                QFile::remove(rename.oldPath);
            RebuildDatabase = true;
        }
    }
    endRename();
}

// ---------------------------------------------------------------------------------------------
// Loading

QStringList modSongBook::songFileNames() const
{
    return textFiles(m_folders.CommonSongFolder);
}

QString modSongBook::firstLine(const QString& fileName)
{
    const auto cached = m_firstLines.constFind(fileName);
    if (cached != m_firstLines.constEnd())
        return cached.value();
    const QString path = m_folders.CommonSongFolder + fileName;
    QByteArray bytes;
    char buffer[512];
#if defined(Q_OS_UNIX)
    // Every load reads the first line of every song file: plain system calls keep that cheap.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw pathFileAccessError(path);
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        const char* cr = static_cast<const char*>(std::memchr(buffer, '\r', size_t(n)));
        bytes.append(buffer, cr ? cr - buffer : n);
        if (cr)
            break;
    }
    ::close(fd);
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw pathFileAccessError(path);
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        const char* cr = static_cast<const char*>(std::memchr(buffer, '\r', size_t(n)));
        bytes.append(buffer, cr ? cr - buffer : n);
        if (cr)
            break;
    }
#endif
    const QString line = decodeSongBytes(bytes);
    m_firstLines.insert(fileName, line);
    return line;
}

int modSongBook::PreReadBookAl()
{
    m_matchTable.clear();
    const QStringList lines = TextLines::read(songIndexFile());
    int count = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        ++count;
        if (!line.contains(u'\t'))
            throw VersalumError(ErrorNumber::InvalidCall,
                u"Line "_s + QString::number(count) + u" of the song index has no tab: "_s + line);
        m_matchTable.push_back({NoFile, NoTitle, titlePart(line).toUpper(), line});
    }
    return count;
}

int modSongBook::CountSongFiles()
{
    const int indexed = int(m_matchTable.size());
    QHash<QString, int> firstEntry; // index title -> first entry with it
    for (int e = indexed - 1; e >= 0; --e)
        firstEntry.insert(m_matchTable[e].indexTitle, e);
    for (const QString& name : songFileNames()) {
        const QString title = VbConvert::rtrim(StoredTitle::encode(firstLine(name)).toUpper());
        const auto it = firstEntry.constFind(title);
        if (it != firstEntry.constEnd()) {
            m_matchTable[it.value()].fileName = name;
            m_matchTable[it.value()].fileTitle = title;
        } else {
            m_matchTable.push_back({name, title, NoTitle, NoLine});
        }
    }
    return int(m_matchTable.size());
}

bool modSongBook::UnzipTheFiles(const QString& zipBase, const QString& folder)
{
    bool ok = false;
    try {
        ok = unzipTextEntries(zipBase + u".zip"_s, folder);
    } catch (const VersalumError& e) {
        // A good archive that could not be written out is no invalid one: the operator hears why.
        m_messages.show(UserMessages::Icon::Information,
            u"The songs could not be unpacked from "_s + zipBase + u".zip:\r\n"_s + e.file() + u"\r\n"_s + e.reason());
        return false;
    }
    if (!ok)
        m_messages.show(UserMessages::Icon::Information, u"The zip file is invalid."_s);
    return ok;
}

modSongBook::ArchiveRestore modSongBook::restoreFromArchive(const QSet<QString>& missingTitles)
{
    ArchiveRestore result;
    const QString common = m_folders.CommonSongFolder;
    const QString zip = common + m_folders.FileNames[5] + u".zip"_s;
    if (!QFileInfo::exists(zip))
        return result;
    // A damaged archive restores nothing; its songs are then dropped as any missing ones.
    readTextEntries(zip, [&](const QString& name, const QByteArray& bytes) {
        const qsizetype cr = bytes.indexOf('\r');
        const QString title = VbConvert::rtrim(decodeSongBytes(cr < 0 ? bytes : bytes.left(cr)).toUpper());
        if (!missingTitles.contains(title) || result.held.contains(title))
            return;
        result.held.insert(title);
        if (!result.failure.isEmpty())
            return;
        try {
            // The match goes by title, so a name another file took meanwhile is no obstacle.
            TextLines::writeBytes(common + freeName(common, name), bytes);
            ++result.restored;
        } catch (const VersalumError& e) {
            result.failure = e.file() + u"\r\n"_s + e.reason();
        }
    });
    return result;
}

QString modSongBook::missingSongsText(const QStringList& titles)
{
    // A box taller than the screen would hide its own OK button: a few names, then a count.
    constexpr int Listed = 10;
    QString text = u"The following song(s) are not on the hard drive:"_s + CrLf;
    for (qsizetype i = 0; i < titles.size() && i < Listed; ++i)
        text += CrLf + titles[i] + CrLf;
    if (titles.size() > Listed)
        text += CrLf + u"... and "_s + QString::number(titles.size() - Listed) + u" more"_s + CrLf;
    return text + CrLf + u"The program will continue without the missing song(s)."_s;
}

QSet<QString> modSongBook::inboxTitles() const
{
    QSet<QString> titles;
    const QString inbox = m_folders.newSongsFolder();
    for (const QString& name : QDir(inbox).entryList(QDir::Files)) {
        try {
            titles.insert(VbConvert::rtrim(StoredTitle::encode(readImport(inbox, name, false).title)).toUpper());
        } catch (const std::exception&) {
            // a file the import will refuse brings no song back
        }
    }
    return titles;
}

void modSongBook::moveIntoInbox(const QString& source, const QString& name) const
{
    const QString inbox = m_folders.newSongsFolder();
    CreateDirectoryStruct(inbox);
    const QString target = inbox + freeName(inbox, name);
    try {
        moveAside(source, target);
        return;
    } catch (const VersalumError&) {
        // another disk (the net drive): copied, and the source removed only once the copy is whole
    }
    if (!replaceFile(source, target))
        throw pathFileAccessError(target);
    QFile::remove(source);
}

modSongBook::LoadResult modSongBook::ReadSongLibrary(Progress& progress)
{
    const QString common = m_folders.CommonSongFolder;
    m_firstLines.clear();
    LibraryUnchanged = false;
    finishRename();
    const Prefetched prefetched = takePrefetched();
    // Nothing changed since the last full check: its records are trusted without opening every song.
    if (!RebuildDatabase && !QFileInfo::exists(importJournalFile()) && QFileInfo::exists(fingerprintFile())) {
        const QByteArray current = prefetched.takenMs > 0 ? prefetched.fingerprint : libraryFingerprint();
        if (!current.isEmpty() && storedFingerprint().value(0) == current
            && readUnchangedLibrary(progress, prefetched.filesRead ? &prefetched : nullptr)) {
            LibraryUnchanged = true;
            return LoadResult::Loaded;
        }
    }
    // A reload the program asked for reads back its own change, whose snapshot was taken before it: only a
    // library changed behind the program's back is kept first.
    if (!RebuildDatabase)
        snapshotBefore(snapshots, SnapshotAction::LibraryRebuild);
    // Song files an import wrote before it stopped short of its commit; their inbox files are still there.
    QSet<QString> unfinishedImport;
    if (QFileInfo::exists(importJournalFile())) {
        const QByteArray journal = TextLines::readBytes(importJournalFile());
        for (const QByteArray& name : journal.split('\n')) {
            if (!name.isEmpty())
                unfinishedImport.insert(QString::fromUtf8(name));
        }
    }
    // Titles the packed songs hold among those found missing: their index lines are never dropped.
    QSet<QString> archiveHeld;
    bool restoreTried = false;
    // Titles whose text waits in the inbox (a save stopped between the library and the song file): the
    // import at the end of the load brings them back, so they are not reported missing.
    std::optional<QSet<QString>> waiting;
    for (;;) {
        // An empty song folder is filled from the packed songs.
        if (songFileNames().isEmpty()) {
            if (!UnzipTheFiles(common + m_folders.FileNames[5], common))
                return LoadResult::EndProgram;
            // An archive without songs would empty the index below: it is refused like a damaged one.
            if (songFileNames().isEmpty()) {
                m_messages.show(UserMessages::Icon::Information, u"The zip file is invalid."_s);
                return LoadResult::EndProgram;
            }
            RebuildDatabase = true;
            const QFileInfo packed(m_folders.ProgramFolder + m_folders.FileNames[5]);
            if (packed.exists())
                m_settings.write(SettingsSection::Computer, u"Last Song Unzip"_s,
                    packed.lastModified().toString(u"M/d/yyyy h:mm:ss AP"_s));
        }
        if (!QFileInfo::exists(songDataFile()))
            RebuildDatabase = true;
        for (const QString& file : {songIndexFile(), bookFile()}) {
            if (QFileInfo::exists(file))
                continue;
            const QString name = QFileInfo(file).fileName();
            if (Copy_If_Missing(m_folders.ProgramFolder + name, file) == -1)
                throw VersalumError(ErrorNumber::FileNotFound, fileMissingText(name));
            RebuildDatabase = true;
        }

        try {
            IndexCount = PreReadBookAl();
        } catch (const VersalumError& e) {
            m_messages.report(u"PreReadBookAl"_s, Module, e);
            return LoadResult::EndProgram;
        }
        try {
            SongCount = CountSongFiles();
        } catch (const VersalumError& e) {
            m_messages.report(u"CountSongFiles"_s, Module, e);
            return LoadResult::EndProgram;
        }

        QStringList missing;
        QSet<QString> missingTitles;
        for (const MatchEntry& entry : m_matchTable) {
            if (entry.indexTitle == NoTitle && entry.fileName != NoFile) {
                // A song file without an index line comes back through the import; one that an unfinished
                // import wrote comes back from the inbox file it was made of.
                if (unfinishedImport.contains(entry.fileName))
                    QFile::remove(common + entry.fileName);
                else
                    moveIntoInbox(common + entry.fileName, entry.fileName);
                m_firstLines.remove(entry.fileName);
                --SongCount;
            } else if (entry.indexTitle != NoTitle && entry.fileName == NoFile) {
                missingTitles.insert(entry.indexTitle);
            }
        }
        if (missingTitles.isEmpty())
            break;
        // A first unpack cut short (a crash, a full disk) leaves songs missing while the archive is
        // still there: they are unpacked again, once per load.
        if (!restoreTried) {
            restoreTried = true;
            const ArchiveRestore restore = restoreFromArchive(missingTitles);
            archiveHeld = restore.held;
            if (!restore.failure.isEmpty())
                m_messages.inform(u"Some songs could not be unpacked again from "_s + m_folders.FileNames[5]
                    + u".zip:\r\n"_s + restore.failure
                    + u"\r\nThey stay in the song list and are unpacked at the next start."_s);
            if (restore.restored > 0) {
                m_matchTable.clear();
                m_firstLines.clear();
                continue;
            }
        }
        if (!waiting)
            waiting = inboxTitles();
        bool dropped = false;
        for (const MatchEntry& entry : m_matchTable) {
            if (entry.indexTitle != NoTitle && entry.fileName == NoFile && !archiveHeld.contains(entry.indexTitle)) {
                dropped = true;
                if (!waiting->contains(entry.indexTitle))
                    missing.append(titleCase(StoredTitle::decode(entry.indexTitle)));
            }
        }
        if (!dropped)
            break;
        if (!missing.isEmpty())
            m_messages.inform(missingSongsText(missing));
        QStringList kept;
        for (const MatchEntry& entry : m_matchTable) {
            if (entry.indexTitle != NoTitle && (entry.fileName != NoFile || archiveHeld.contains(entry.indexTitle)))
                kept.append(entry.indexLine);
        }
        TextLines::write(songIndexFile(), kept);
        m_matchTable.clear();
    }
    m_matchTable.clear();
    QFile::remove(importJournalFile());

    readBookNames();
    readIndexLines();

    QByteArray records;
    if (!RebuildDatabase) {
        records = TextLines::readBytes(songDataFile());
        if (records.size() / SongRecord::Size != SongCount || !recordsWhole(records))
            RebuildDatabase = true;
    }

    SongCount = 0;
    SongRecords.assign(1, SongRecord());
    if (RebuildDatabase) {
        rebuildRecords(songFileNames());
        writeRecords();
    } else {
        readRecords(records, progress);
    }
    m_firstLines.clear();
    storeFingerprint();
    return LoadResult::Loaded;
}

void modSongBook::readIndexLines()
{
    takeIndexLines(TextLines::read(songIndexFile()));
}

void modSongBook::takeIndexLines(const QStringList& lines)
{
    IndexLines.assign(1, QString());
    IndexLines.reserve(size_t(lines.size()) + 1);
    for (const QString& line : lines) {
        if (!line.isEmpty())
            IndexLines.push_back(line);
    }
    IndexCount = int(IndexLines.size()) - 1;
}

// Records whose line ends are not where they belong are damaged: the file is rebuilt.
bool modSongBook::recordsWhole(const QByteArray& records) const
{
    const qsizetype whole = records.size() / SongRecord::Size;
    for (qsizetype r = 0; r < whole; ++r) {
        const char* end = records.constData() + r * SongRecord::Size + 270;
        if (end[0] != '\r' || end[1] != '\n')
            return false;
    }
    return true;
}

void modSongBook::readRecords(const QByteArray& records, Progress& progress)
{
    progress.setLabel(u"Reading The Songs ..."_s);
    progress.setRange(0, IndexCount);
    const int count = int(records.size() / SongRecord::Size);
    SongRecords.assign(1, SongRecord());
    SongRecords.reserve(size_t(count) + 1);
    const int step = std::max(1, count / 100);
    for (int i = 1; i <= count; ++i) {
        SongRecords.push_back(SongRecord::fromBytes(records.constData() + qsizetype(i - 1) * SongRecord::Size));
        if (i % step == 0 || i == count)
            progress.setValue(i, QString::number(i));
    }
    SongCount = count;
}

// The unchanged library: what the full check would find, read without it. false: the record file
// turned out damaged, and the full check must run.
bool modSongBook::readUnchangedLibrary(Progress& progress, const Prefetched* prefetched)
{
    const QByteArray records = prefetched ? prefetched->records : TextLines::readBytes(songDataFile());
    if (!recordsWhole(records))
        return false;
    readBookNames();
    if (prefetched)
        takeIndexLines(prefetched->indexLines);
    else
        readIndexLines();
    readRecords(records, progress);
    return true;
}

void modSongBook::PrefetchLibrary()
{
    if (m_prefetch.valid())
        return;
    try {
        m_prefetch = std::async(std::launch::async, [this] {
            // Only reads: the folders are laid out, and nothing else of this object is touched.
            Prefetched prefetched;
            prefetched.takenMs = monotonicMs();
            prefetched.state = prefetchState();
            prefetched.fingerprint = libraryFingerprint();
            try {
                prefetched.records = TextLines::readBytes(songDataFile());
                prefetched.indexLines = TextLines::read(songIndexFile());
                prefetched.filesRead = true;
            } catch (const VersalumError&) {
                // the load reads them itself and reports what fails
            }
            return prefetched;
        });
    } catch (const std::system_error&) {
        // no thread to be had: the load does it all itself
    }
}

// The prefetched library, when it is recent and the song folder, the index and the record file are as
// it found them; else nothing, and the load checks the library itself.
modSongBook::Prefetched modSongBook::takePrefetched()
{
    constexpr qint64 FreshMs = 5000; // longer only when something waited, such as the monitor delay
    if (!m_prefetch.valid())
        return {};
    Prefetched prefetched = m_prefetch.get();
    if (prefetched.takenMs == 0 || monotonicMs() - prefetched.takenMs > FreshMs || prefetched.state.isEmpty()
        || prefetched.state != prefetchState())
        return {};
    return prefetched;
}

// What stat says of the song folder (entries added, removed or renamed change its times), the index and
// the record file. Empty when one of them is missing.
QByteArray modSongBook::prefetchState() const
{
    QByteArray state;
    for (const QString& path : {m_folders.CommonSongFolder, songIndexFile(), songDataFile()}) {
        const QByteArray identity = modFileOps::FileIdentity(path);
        if (identity.isEmpty())
            return {};
        state += identity;
    }
    return state;
}

// Names, sizes and times of every entry of the song folder, and of the index and the record file, as
// one digest. Empty when the library cannot be trusted this way: no song files, a file missing, or a
// file changed so recently that a further change might keep its time.
QByteArray modSongBook::libraryFingerprint() const
{
    constexpr qint64 RecentNs = 2'000'000'000; // coarser than any file system's time stamps
    const qint64 recent = QDateTime::currentMSecsSinceEpoch() * 1'000'000 - RecentNs;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QFile::encodeName(m_folders.CommonSongFolder + u'\n' + songIndexFile() + u'\n' + songDataFile()));
    bool trusted = true;
    int songFiles = 0;
    auto add = [&](const QByteArray& name, qint64 size, qint64 modifiedNs, quint64 id) {
        const qint64 numbers[] = {size, modifiedNs, qint64(id)};
        hash.addData(name);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(numbers), sizeof numbers));
        if (modifiedNs > recent)
            trusted = false;
    };
#if defined(Q_OS_UNIX)
    auto statFile = [&](const QString& path) {
        struct stat st { };
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            trusted = false;
            return;
        }
        add(QFile::encodeName(path), st.st_size, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            st.st_ino);
    };
    DIR* dir = ::opendir(QFile::encodeName(m_folders.CommonSongFolder).constData());
    if (!dir)
        return {};
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st { };
        if (::fstatat(fd, name, &st, 0) != 0) {
            trusted = false; // gone while listing
            break;
        }
        const size_t length = std::strlen(name);
        if (S_ISREG(st.st_mode) && length > 4 && ::strcasecmp(name + length - 4, ".txt") == 0)
            ++songFiles;
        add(QByteArray(name, qsizetype(length) + 1), st.st_size,
            qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, st.st_ino);
    }
    ::closedir(dir);
#else
    auto statFile = [&](const QString& path) {
        const QFileInfo info(path);
        if (!info.exists()) {
            trusted = false;
            return;
        }
        add(path.toUtf8(), info.size(), info.lastModified().toMSecsSinceEpoch() * 1'000'000, 0);
    };
    QDirIterator it(m_folders.CommonSongFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile() && info.suffix().compare(u"txt"_s, Qt::CaseInsensitive) == 0)
            ++songFiles;
        add(info.fileName().toUtf8() + '\0', info.size(), info.lastModified().toMSecsSinceEpoch() * 1'000'000, 0);
    }
#endif
    statFile(songIndexFile());
    statFile(songDataFile());
    if (!trusted || songFiles == 0)
        return {};
    return hash.result().toHex();
}

// fingerprint.dta: the library's fingerprint, and the stamp of the search file built for it.
QList<QByteArray> modSongBook::storedFingerprint() const
{
    QFile file(fingerprintFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

// lyrics.dta as built for the library of the given fingerprint: its size, time and identity.
QByteArray modSongBook::searchStamp(const QByteArray& fingerprint) const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(fingerprint);
#if defined(Q_OS_UNIX)
    struct stat st { };
    if (::stat(QFile::encodeName(lyricsFile()).constData(), &st) != 0)
        return {};
    const qint64 numbers[]
        = {st.st_size, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, qint64(st.st_ino)};
#else
    const QFileInfo info(lyricsFile());
    if (!info.exists())
        return {};
    const qint64 numbers[] = {info.size(), info.lastModified().toMSecsSinceEpoch(), 0};
#endif
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(numbers), sizeof numbers));
    return hash.result().toHex();
}

void modSongBook::stampSearchFile() const
{
    const QByteArray fingerprint = storedFingerprint().value(0);
    const QByteArray stamp = searchStamp(fingerprint);
    if (fingerprint.isEmpty() || stamp.isEmpty())
        return;
    try {
        writeUnsynced(fingerprintFile(), fingerprint + '\n' + stamp);
    } catch (const VersalumError&) {
        // without the stamp the next start builds the search file again
    }
}

bool modSongBook::SongSearchCurrent() const
{
    if (!LibraryUnchanged)
        return false;
    const QList<QByteArray> stored = storedFingerprint();
    return stored.size() >= 2 && !stored[1].isEmpty() && stored[1] == searchStamp(stored[0]);
}

// Kept after every full check, so that the next start can skip it when nothing changed.
void modSongBook::storeFingerprint() const
{
    const QByteArray fingerprint = libraryFingerprint();
    try {
        if (fingerprint.isEmpty())
            QFile::remove(fingerprintFile());
        else
            writeUnsynced(fingerprintFile(), fingerprint);
    } catch (const VersalumError&) {
        // without it the next start checks the library in full
        QFile::remove(fingerprintFile());
    }
}

void modSongBook::readBookNames()
{
    QStringList lines = TextLines::read(bookFile());
    if (lines.size() < 2)
        throw VersalumError(ErrorNumber::InputPastEnd, u"Input past end of file: "_s + bookFile());
    if (lines.size() == 2) {
        lines.append(u"Blue Hymnal"_s);
        Settings::UseBook(3).write(m_settings, false);
        Settings::ShowBook(3).write(m_settings, false);
        TextLines::write(bookFile(), lines);
    }
    for (int b = 0; b < 3; ++b) {
        QString name = lines[b];
        while (name.startsWith(u' '))
            name.remove(0, 1);
        BookNames[b] = VbConvert::rtrim(name);
    }
}

void modSongBook::rebuildRecords(const QStringList& files)
{
    const QString common = m_folders.CommonSongFolder;
    QSet<QString> indexTitles;
    QStringList upperTitles;
    for (int i = 1; i <= IndexCount; ++i) {
        upperTitles.append(titlePart(IndexLines[i]).toUpper());
        indexTitles.insert(upperTitles.back());
    }
    QSet<QString> taken; // a second file with the same title would make a record the index cannot hold
    for (const QString& name : files) {
        const QString title = VbConvert::rtrim(StoredTitle::encode(firstLine(name)));
        const QString upper = title.toUpper();
        bool listed = indexTitles.contains(upper);
        for (qsizetype k = 0; !listed && k < upperTitles.size(); ++k)
            listed = upperTitles[k].contains(upper);
        if (!listed || taken.contains(upper))
            continue;
        taken.insert(upper);
        SongRecord record;
        ++SongCount;
        record.setSequenceNumber(SongCount);
        record.setFilePath(common + name);
        record.setTitle(title);
        SongRecords.push_back(record);
    }

    QHash<QString, int> exact, folded;
    for (int r = SongCount; r >= 1; --r) {
        const QString stored = StoredTitle::encode(SongRecords[r].title());
        exact.insert(stored, r);
        folded.insert(stored.toUpper(), r);
    }
    std::vector<bool> assigned(size_t(SongCount) + 1, false);
    for (int i = 1; i <= IndexCount; ++i) {
        std::array<int, 3> numbers {};
        QString key;
        if (!parseBracket(IndexLines[i], numbers, key))
            continue;
        const QString title = titlePart(IndexLines[i]);
        int r = exact.value(title, 0);
        // A title that differs only in letter case keeps its numbers and key.
        if (r == 0) {
            r = folded.value(title.toUpper(), 0);
            if (r > 0 && assigned[r])
                r = 0;
        }
        if (r == 0)
            continue;
        assigned[r] = true;
        for (int b = 1; b <= 3; ++b)
            SongRecords[r].setBookNumber(b, numbers[b - 1]);
        SongRecords[r].setKey(key);
        SongRecords[r].setIndexLine(i);
    }
}

void modSongBook::writeRecords() const
{
    QByteArray bytes;
    bytes.reserve(qsizetype(SongCount) * SongRecord::Size);
    for (int i = 1; i <= SongCount; ++i)
        bytes.append(SongRecords[i].bytes(), SongRecord::Size);
    // The atomic save replaces the old file only once the new one is complete.
    TextLines::writeBytes(songDataFile(), bytes);
}

// ---------------------------------------------------------------------------------------------
// Writers

void modSongBook::saveLibraryFiles() const
{
    writeRecords();
    writeIndex(0);
}

QString modSongBook::indexLineFor(const SongRecord& record, const QString& key)
{
    return StoredTitle::encode(record.title()) + u"\t["_s + QString::number(record.BookNumber(1)) + u','
        + QString::number(record.BookNumber(2)) + u',' + QString::number(record.BookNumber(3)) + u',' + key + u']';
}

bool modSongBook::UpdateSongData()
{
    try {
        if (CurrentSong < 1 || CurrentSong >= int(SongRecords.size()))
            throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range"_s);
        QByteArray bytes = QFileInfo::exists(songDataFile()) ? TextLines::readBytes(songDataFile()) : QByteArray();
        const qsizetype offset = qsizetype(CurrentSong - 1) * SongRecord::Size;
        if (bytes.size() < offset + SongRecord::Size)
            bytes.append(QByteArray(offset + SongRecord::Size - bytes.size(), '\0'));
        std::memcpy(bytes.data() + offset, SongRecords[CurrentSong].bytes(), SongRecord::Size);
        TextLines::writeBytes(songDataFile(), bytes);
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"UpdateSongData"_s, Module, e);
        return false;
    }
}

bool modSongBook::AppendSongBook()
{
    try {
        if (CurrentSong < 1 || CurrentSong >= int(SongRecords.size()) || CurrentIndexLine < 1)
            throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range"_s);
        const QString line = indexLineFor(SongRecords[CurrentSong], SongRecords[CurrentSong].key());
        if (int(IndexLines.size()) <= CurrentIndexLine)
            IndexLines.resize(size_t(CurrentIndexLine) + 1);
        IndexLines[CurrentIndexLine] = line;
        appendLine(songIndexFile(), line);
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"AppendSongBook"_s, Module, e);
        return false;
    }
}

void modSongBook::writeIndex(int skipLine) const
{
    QStringList lines;
    for (int i = 1; i <= IndexCount && i < int(IndexLines.size()); ++i) {
        if (i != skipLine)
            lines.append(IndexLines[i]);
    }
    TextLines::write(songIndexFile(), lines);
}

bool modSongBook::UpdateSongBook()
{
    try {
        if (CurrentSong < 1 || CurrentSong >= int(SongRecords.size()) || CurrentIndexLine < 1)
            throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range"_s);
        if (EditedKey.isEmpty())
            EditedKey = u"-"_s;
        if (int(IndexLines.size()) <= CurrentIndexLine)
            IndexLines.resize(size_t(CurrentIndexLine) + 1);
        IndexLines[CurrentIndexLine] = indexLineFor(SongRecords[CurrentSong], EditedKey);
        writeIndex(0);
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"UpdateSongBook"_s, Module, e);
        return false;
    }
}

bool modSongBook::SaveAllSongdatabas(int skipRecord, int removedLine)
{
    try {
        for (int i = 1; i <= SongCount; ++i) {
            if (SongRecords[i].IndexLine() >= removedLine)
                SongRecords[i].setIndexLine(SongRecords[i].IndexLine() - 1);
        }
        if (skipRecord > 0 && skipRecord <= SongCount) {
            SongRecords.erase(SongRecords.begin() + skipRecord);
            --SongCount;
        }
        writeRecords();
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"SaveAllSongdatabas"_s, Module, e);
        return false;
    }
}

bool modSongBook::SaveAllBookdata(int skipLine)
{
    try {
        TextLines::write(bookFile(), {BookNames[0], BookNames[1], BookNames[2]});
        writeIndex(skipLine);
        if (skipLine > 0 && skipLine <= IndexCount) {
            IndexLines.erase(IndexLines.begin() + skipLine);
            --IndexCount;
        }
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"SaveAllBookdata"_s, Module, e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Song text, import and export

SongTexts modSongBook::readSong(int record) const
{
    if (record < 1 || record > SongCount)
        throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range"_s);
    return readSongText(songLines(TextLines::readBytes(SongRecords[record].filePath())), SongManagerOpen);
}

// Reads and converts one import file; throws VersalumError, with a reason the operator can read, for a
// file that cannot be imported.
modSongBook::ImportItem modSongBook::readImport(const QString& folder, const QString& fileName, bool ownForm) const
{
    const QString path = folder + fileName;
    const QFileInfo info(path);
    if (info.exists() && info.size() > MaxImportFileSize)
        throw VersalumError(ErrorNumber::InvalidCall,
            u"the file is too large for a song (%1 MB)"_s.arg(double(info.size()) / (1024 * 1024), 0, 'f', 1));
    const QByteArray bytes = TextLines::readBytes(path);
    if (bytes.contains('\0'))
        throw VersalumError(ErrorNumber::InvalidCall, u"it is not a text file"_s);
    ImportItem item;
    item.folder = folder;
    item.fileName = fileName;
    QString title;
    QString body;
    const ForeignSongs::Format format
        = ownForm ? ForeignSongs::Format::Versalum : ForeignSongs::detect(bytes, fileName);
    item.foreign = format != ForeignSongs::Format::Versalum;
    if (item.foreign) {
        const ForeignSongs::Converted song = ForeignSongs::convert(ForeignSongs::read(bytes, format), BookNames);
        title = song.title;
        item.numbers = song.numbers;
        item.key = song.key;
        for (const QString& line : song.body)
            body += line + CrLf;
    } else {
        const QStringList lines = importLines(bytes);
        if (lines.size() < 3)
            throw VersalumError(ErrorNumber::InputPastEnd,
                lines.isEmpty()
                    ? u"the file is empty"_s
                    : u"it holds fewer than three lines: a title and at least two lines of words are needed"_s);
        title = lines[0];
        if (lines[1].startsWith(u'[')) {
            QString rest = lines[1].mid(1);
            for (int k = 0; k < 3; ++k) {
                const qsizetype comma = rest.indexOf(u',');
                if (comma < 0)
                    throw VersalumError(
                        ErrorNumber::InvalidCall, u"its second line is no valid number line: "_s + lines[1]);
                if (k < 2)
                    item.numbers[size_t(k)] = bookNumber(rest.left(comma));
                rest = rest.mid(comma + 1);
            }
            if (rest.size() != 1 && rest != u"-]"_s)
                item.key = rest.left(rest.size() - 1);
        } else {
            body = lines[1] + CrLf;
        }
        for (qsizetype n = 2; n < lines.size(); ++n) {
            const QString& line = lines[n];
            qsizetype start = 0; // leading spaces skipped in one step: removing them one by one was quadratic
            while (start < line.size() && line[start] == u' ')
                ++start;
            body += VbConvert::rtrim(line.mid(start)) + CrLf;
        }
        // The console's own limits (14 verses, 6 choruses): a longer song would be stored and never shown.
        std::optional<SongParts> parts;
        try {
            const SongTexts texts = readSongText(QStringList {title} + body.split(CrLf), false);
            SilentMessages silent;
            parts = ProcessSong(texts.verseText, texts.chorusText, silent);
        } catch (const VersalumError&) {
            // what the reading step cannot read is the console's to tell, as it always was
        }
        if (parts && parts->overLong)
            throw VersalumError(ErrorNumber::InvalidCall,
                parts->SongChorusCount == 0 // the verses were cut first: the choruses were never counted
                    ? u"it has more than %1 verses, more than the console can show"_s.arg(SongParts::MaxVerses)
                    : u"it has more than %1 choruses, more than the console can show"_s.arg(SongParts::MaxChoruses));
    }
    // The title must fit its record field and hold no tab, or the song would never match its index line.
    title.replace(u'\t', u' ');
    SongRecord fitted; // as much of the title as its record field holds
    fitted.setTitle(ConvertTitle(title));
    item.title = fitted.title();
    item.songFile = baseSongFileName(item.title, fileName);
    QString text = item.title + CrLf + body;
    while (text.endsWith(CrLf))
        text.chop(2);
    // Windows-1252 as always when every character fits; otherwise UTF-8 with its byte-order mark, which
    // every reader of song files recognises, so no character is lost.
    bool representable = true;
    item.bytes = Cp1252::encode(text + CrLf, &representable);
    if (!representable)
        item.bytes = QByteArray("\xEF\xBB\xBF") + (text + CrLf).toUtf8();
    return item;
}

// The song file of every item, and the record of every new title, decided in file order as if each
// file were imported and written before the next.
void modSongBook::planSongFiles(std::vector<ImportItem>& items, QStringList& created) const
{
    QHash<QString, int> titles; // lower-cased title -> first record with it
    titles.reserve(SongCount + qsizetype(items.size()));
    for (int r = SongCount; r >= 1; --r)
        titles.insert(SongRecords[size_t(r)].title().toLower(), r);
    QHash<QString, QString> planned;
    int record = SongCount;
    for (ImportItem& item : items) {
        if (item.outcome == ImportItem::Outcome::Failed)
            continue;
        // The title as the record holds it, so the same song imported again finds it, not adds it twice.
        SongRecord stored;
        stored.setTitle(item.title);
        const QString lowerTitle = stored.title().toLower();
        bool isNew = false;
        item.songFile = songFileFor(m_folders.CommonSongFolder, item.songFile, lowerTitle, planned, isNew);
        if (isNew)
            created.append(item.songFile);
        planned.insert(item.songFile, storedTitle(item.bytes));
        const int existing = titles.value(lowerTitle, 0);
        if (existing == 0) {
            item.record = ++record;
            titles.insert(lowerTitle, record);
        } else if (existing <= SongCount && QFileInfo::exists(SongRecords[size_t(existing)].filePath())) {
            // A song whose stored text this file overwrites: named in the report, kept in a snapshot.
            item.replacedTitle = SongRecords[size_t(existing)].title();
        }
    }
}

void modSongBook::importFiles(std::vector<ImportItem>& items, Progress& progress, bool snapshot)
{
    using Outcome = ImportItem::Outcome;
    const int count = int(items.size());
    progress.setLabel(u"Importing New Songs ..."_s);
    progress.setRange(0, 2 * count);

    // 1. Read and convert every file; nothing is written yet. The marker names the file being read, so
    // that one that stops the program is set aside at the next start instead of stopping it again.
    for (int i = 0; i < count; ++i) {
        ImportItem& item = items[size_t(i)];
        markReading(item.folder + item.fileName);
        try {
            item = readImport(item.folder, item.fileName, item.ownForm);
        } catch (const std::exception& e) {
            // Told once in the report after the batch, with the file's name.
            const auto* error = dynamic_cast<const VersalumError*>(&e);
            item.reason = error ? error->description() : QString::fromLocal8Bit(e.what());
            item.outcome = Outcome::Failed;
        }
        progress.setValue(i + 1, QString::number(i + 1));
    }
    QFile::remove(importReadingFile());
    const int firstRecord = SongCount;
    QStringList created;
    planSongFiles(items, created);
    // Before anything is written: a song whose text an import replaces is one Restore away.
    const bool replaces = std::any_of(
        items.cbegin(), items.cend(), [](const ImportItem& item) { return !item.replacedTitle.isEmpty(); });
    if (snapshot && (count > 1 || replaces)) {
        // The Restore list names the import by its size and the songs whose text it replaced.
        QString detail = count == 1 ? u"1 song"_s : QString::number(count) + u" songs"_s;
        QStringList replaced;
        for (const ImportItem& item : items)
            if (!item.replacedTitle.isEmpty())
                replaced << u'"' + VbConvert::trim(item.replacedTitle) + u'"';
        constexpr qsizetype Named = 3;
        if (!replaced.isEmpty())
            detail += u", replacing "_s + replaced.mid(0, Named).join(u", "_s);
        if (replaced.size() > Named)
            detail += u" and %1 more"_s.arg(replaced.size() - Named);
        snapshotBefore(snapshots, SnapshotAction::SongImport, detail);
    }

    // 2. The song files. The names of new ones go first into the journal: a crash before the commit
    // leaves them without an index line, and the next load deletes them instead of importing them twice.
    const QString common = m_folders.CommonSongFolder;
    try {
        if (!created.isEmpty())
            TextLines::writeBytes(importJournalFile(), created.join(u'\n').toUtf8());
    } catch (const VersalumError& e) {
        m_messages.report(u"ReadImportSong"_s, Module, e);
        return; // every file stays in the inbox
    }
    const QSet<QString> createdNames(created.cbegin(), created.cend());
    for (int i = 0; i < count; ++i) {
        ImportItem& item = items[size_t(i)];
        if (item.outcome == Outcome::Failed)
            continue;
        try {
            writeUnsynced(common + item.songFile, item.bytes, createdNames.contains(item.songFile));
            item.outcome = Outcome::Imported;
        } catch (const VersalumError& e) {
            // The disk refuses: this file is set aside, the rest wait in the inbox for the next start.
            item.reason = e.description();
            item.outcome = Outcome::Failed;
            break;
        }
        progress.setValue(count + i + 1, QString::number(i + 1));
    }
    // Without a committed library the written files wait in the inbox for the next start.
    auto keepInInbox = [&items] {
        for (ImportItem& item : items) {
            if (item.outcome == Outcome::Imported)
                item.outcome = Outcome::Waiting;
        }
    };
    try {
        // Durable once, before the library commits them.
        if (!syncFolder(common))
            throw VersalumError(75, u"Path/File access error: "_s + common);
    } catch (const VersalumError& e) {
        m_messages.report(u"ReadImportSong"_s, Module, e);
        keepInInbox();
        return;
    }
    if (importCrashPoint)
        importCrashPoint(ImportStage::SongFilesWritten);

    // 3. The library, once.
    if (!commitImport(items, firstRecord)) {
        keepInInbox();
        return;
    }
    keepWrittenSongs(items);
    if (importCrashPoint)
        importCrashPoint(ImportStage::LibraryCommitted);
    QFile::remove(importJournalFile());
    for (const ImportItem& item : items) {
        if (item.outcome != Outcome::Imported)
            continue;
        if (item.record > 0)
            ++NewSongCount;
        else
            ++ReplacedSongCount;
    }
}

// Adds the records of the new titles among the written items and writes the record file and the
// index each in one atomic save, as the one-song writers would have left them. false: reported.
bool modSongBook::commitImport(const std::vector<ImportItem>& items, int firstRecord)
{
    QStringList lines;
    for (const ImportItem& item : items) {
        if (item.outcome != ImportItem::Outcome::Imported || item.record == 0)
            continue;
        SongRecord record;
        record.setKey(SongKeys::storedImportKey(item.key));
        record.setTitle(item.title);
        record.setBookNumber(1, item.numbers[0]);
        record.setBookNumber(2, item.numbers[1]);
        record.setBookNumber(3, item.numbers[2]);
        record.setFilePath(m_folders.CommonSongFolder + item.songFile);
        ++SongCount;
        ++IndexCount;
        record.setIndexLine(IndexCount);
        SongRecords.resize(size_t(SongCount));
        SongRecords.push_back(record);
        if (int(IndexLines.size()) <= IndexCount)
            IndexLines.resize(size_t(IndexCount) + 1);
        IndexLines[size_t(IndexCount)] = indexLineFor(record, record.key());
        lines.append(IndexLines[size_t(IndexCount)]);
        CurrentSong = SongCount;
        CurrentIndexLine = IndexCount;
    }
    if (lines.isEmpty())
        return true;

    try {
        QByteArray bytes = QFileInfo::exists(songDataFile()) ? TextLines::readBytes(songDataFile()) : QByteArray();
        const qsizetype end = qsizetype(SongCount) * SongRecord::Size;
        if (bytes.size() < end)
            bytes.append(QByteArray(end - bytes.size(), '\0'));
        for (int r = firstRecord + 1; r <= SongCount; ++r)
            std::memcpy(
                bytes.data() + qsizetype(r - 1) * SongRecord::Size, SongRecords[size_t(r)].bytes(), SongRecord::Size);
        TextLines::writeBytes(songDataFile(), bytes);
    } catch (const VersalumError& e) {
        m_messages.report(u"UpdateSongData"_s, Module, e);
        RebuildDatabase = true;
        return false;
    }
    try {
        QByteArray bytes = QFileInfo::exists(songIndexFile()) ? TextLines::readBytes(songIndexFile()) : QByteArray();
        // A last line without its line end would run into the first new one.
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += "\r\n";
        bytes += TextLines::join(lines);
        TextLines::writeBytes(songIndexFile(), bytes);
    } catch (const VersalumError& e) {
        m_messages.report(u"AppendSongBook"_s, Module, e);
        RebuildDatabase = true;
        return false;
    }
    return true;
}

QString modSongBook::songFileNameFor(const QString& title, const QString& ownFile) const
{
    bool created = false;
    return songFileFor(
        m_folders.CommonSongFolder, baseSongFileName(title, title), title.toLower(), {}, created, ownFile);
}

ImportReport modSongBook::reportOf(const std::vector<ImportItem>& items) const
{
    ImportReport report;
    for (const ImportItem& item : items) {
        switch (item.outcome) {
        case ImportItem::Outcome::Imported:
            ++(item.record > 0 ? report.added : report.replaced);
            if (!item.replacedTitle.isEmpty())
                report.replacedTitles.append(item.replacedTitle);
            break;
        case ImportItem::Outcome::Failed: report.failed.push_back({item.fileName, item.reason}); break;
        case ImportItem::Outcome::Waiting: ++report.waiting; break;
        }
    }
    return report;
}

bool modSongBook::ReadImportSong(const QString& folder, const QString& fileName, bool ownForm)
{
    std::vector<ImportItem> items(1);
    items[0].folder = folder;
    items[0].fileName = fileName;
    items[0].ownForm = ownForm;
    NoProgress none;
    // The song manager's own save of one song: the operator's edit, no snapshot.
    importFiles(items, none, !ownForm);
    LastImport = reportOf(items);
    return items[0].outcome == ImportItem::Outcome::Imported;
}

ImportReport modSongBook::ImportFiles(const QStringList& paths, Progress& progress)
{
    NewSongCount = 0;
    ReplacedSongCount = 0;
    std::vector<ImportItem> items(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QFileInfo info(paths[i]);
        items[size_t(i)].folder = info.absolutePath() + u'/';
        items[size_t(i)].fileName = info.fileName();
    }
    importFiles(items, progress);
    // A file in the program's own import form is moved in: removed once it is in the library (one that
    // fails stays where it was). Another program's file is the church's export and holds what the
    // library does not keep (chords, metadata): it is only copied. Whatever sits in the inbox goes, or
    // the next start would import it again.
    const QString inbox = QDir(m_folders.newSongsFolder()).absolutePath() + u'/';
    for (const ImportItem& item : items) {
        if (item.outcome == ImportItem::Outcome::Imported && (!item.foreign || item.folder == inbox))
            QFile::remove(item.folder + item.fileName);
    }
    LastImport = reportOf(items);
    return LastImport;
}

bool modSongBook::ImportSong()
{
    NoProgress none;
    return ImportSong(none);
}

bool modSongBook::ImportSong(Progress& progress)
{
    const QString inbox = m_folders.newSongsFolder();
    const bool fromNet = Settings::GetSongsFromNet.readOrDefault(m_settings);
    if (fromNet) {
        // A drive that is not there must not stop the local import.
        try {
            const QString net = Settings::netDrive(m_settings) + u"New Songs A/"_s;
            for (const QString& name : textFiles(net))
                moveIntoInbox(net + name, name);
        } catch (const VersalumError&) {
        }
    }
    removeRetiredInboxes();
    LastImport = {};
    const std::optional<ImportReport::Failure> unfinished = setAsideUnfinishedRead(inbox);
    const auto reportUnfinished = [this, &unfinished] {
        if (!unfinished)
            return;
        LastImport.failed.insert(LastImport.failed.begin(), *unfinished);
        LastImport.failedFolder = u"New/Failed"_s;
    };
    // Every file dropped in counts, whatever its name: the content says what it is.
    const QStringList files = QDir(inbox).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty()) {
        reportUnfinished();
        RebuildDatabase = false;
        return false;
    }
    NewSongCount = 0;
    ReplacedSongCount = 0;
    std::vector<ImportItem> items(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        items[size_t(i)].folder = inbox;
        items[size_t(i)].fileName = files[i];
    }
    importFiles(items, progress);
    for (const ImportItem& item : items) {
        if (item.outcome == ImportItem::Outcome::Failed) {
            // A file that cannot be imported is set aside for the operator by a rename, never rewritten: on a
            // full disk a copy could leave an empty file. One that cannot be moved stays where it was.
            const QString failed = inbox + u"Failed/"_s;
            try {
                CreateDirectoryStruct(failed);
                moveAside(inbox + item.fileName, failed + freeName(failed, item.fileName));
            } catch (const VersalumError&) {
            }
        }
    }
    retireImported(inbox, items);
    LastImport = reportOf(items);
    if (!LastImport.failed.empty())
        LastImport.failedFolder = u"New/Failed"_s;
    reportUnfinished();
    const bool imported = NewSongCount > 0 || ReplacedSongCount > 0;
    if (imported)
        RebuildDatabase = true;
    return imported;
}

namespace {
const QString RetiredPrefix = u".imported-"_s;
}

// The inbox files were the journal until the library was committed; now they go. The inbox folder
// leaves in one rename, and what was not imported comes back, so the start does not wait for
// thousands of deletions: the retired folder is deleted alongside.
void modSongBook::retireImported(const QString& inbox, const std::vector<ImportItem>& items)
{
    QSet<QString> imported;
    for (const ImportItem& item : items) {
        if (item.outcome == ImportItem::Outcome::Imported)
            imported.insert(item.fileName);
    }
    if (imported.isEmpty())
        return;
    const QString retired
        = m_folders.SongBookFolder + RetiredPrefix + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'/';
    const QString folder = inbox.endsWith(u'/') ? inbox.chopped(1) : inbox;
    if (imported.size() < 100 || QFileInfo::exists(retired) || !QDir().rename(folder, retired.chopped(1))) {
        for (const QString& name : std::as_const(imported))
            QFile::remove(inbox + name);
        return;
    }
    QDir().mkpath(folder);
    const QStringList left
        = QDir(retired).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : left) {
        if (!imported.contains(name))
            QDir().rename(retired + name, inbox + name);
    }
    removeRetiredInboxes();
}

// Deletes every retired inbox folder, also one a stopped program left behind: its songs are committed.
void modSongBook::removeRetiredInboxes()
{
    const QStringList retired
        = QDir(m_folders.SongBookFolder)
              .entryList({RetiredPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (retired.isEmpty())
        return;
    QStringList paths;
    for (const QString& name : retired) {
        if (!m_removing.contains(name))
            paths.append(m_folders.SongBookFolder + name);
        m_removing.insert(name);
    }
    if (paths.isEmpty())
        return;
    m_removers.emplace_back([paths] {
        for (const QString& path : paths)
            QDir(path).removeRecursively();
    });
}

void modSongBook::ExportAll(const QString& targetFolder)
{
    const QString folder = AddLastSlash(targetFolder.isEmpty() ? QDir::homePath() + u"/Songs"_s : targetFolder);
    CreateDirectoryStruct(folder);
    const QString common = m_folders.CommonSongFolder;
    for (int i = 1; i <= SongCount; ++i) {
        const QString path = SongRecords[i].filePath();
        const QString text = decodeSongBytes(TextLines::readBytes(path));
        QString name = path.startsWith(common) ? path.mid(common.size()) : QFileInfo(path).fileName();
        name = QFileInfo(name).fileName(); // never a folder part
        TextLines::writeBytes(folder + exportFileName(name), Cp1252::encode(exportText(text) + CrLf));
    }
}

// ---------------------------------------------------------------------------------------------
// Favourites and usage

bool modSongBook::SaveFavorite(const QStringList& entries)
{
    const QString favorites = m_folders.ProgramDataFolder + u"favorites.txt"_s;
    const QString backup = m_folders.ProgramDataFolder + u"favorites.bak"_s;
    try {
        if (entries.isEmpty()) {
            QFile::remove(favorites);
            QFile::remove(backup);
            return true;
        }
        TextLines::write(favorites, entries);
        if (!replaceFile(favorites, backup))
            throw pathFileAccessError(backup);
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"SaveFavorite"_s, Module, e);
        return false;
    }
}

std::vector<SongHit> modSongBook::LoadFavorites(const QStringList& titleList)
{
    const QString favorites = m_folders.ProgramDataFolder + u"favorites.txt"_s;
    const QString backup = m_folders.ProgramDataFolder + u"favorites.bak"_s;
    std::vector<SongHit> found;
    if (!QFileInfo::exists(favorites) && !QFileInfo::exists(backup))
        return found;
    QStringList lines;
    try {
        const QByteArray bytes = TextLines::readBytes(favorites);
        if (bytes.isEmpty())
            throw VersalumError(ErrorNumber::InputPastEnd, u"Input past end of file"_s);
        lines = TextLines::split(bytes);
    } catch (const VersalumError& e) {
        // An empty or missing file holds nothing to lose; an unreadable one may.
        const bool unreadable = e.number() != ErrorNumber::InputPastEnd && e.number() != ErrorNumber::FileNotFound;
        // Never deleted: the file the program could not read is kept aside for whoever can mend it.
        QString keptAs;
        if (unreadable) {
            keptAs = freeName(m_folders.ProgramDataFolder, u"favorites.unreadable.txt"_s);
            if (!QFile::rename(favorites, m_folders.ProgramDataFolder + keptAs))
                keptAs = u"favorites.txt"_s; // left where it is
        } else {
            QFile::remove(favorites);
        }
        const QString kept = unreadable
            ? u"\r\nThe unreadable file was kept as "_s + m_folders.ProgramDataFolder + keptAs + u"."_s
            : QString();
        if (!QFileInfo::exists(backup)) {
            if (unreadable)
                m_messages.inform(u"The list of favorite songs could not be read; there is no backup copy."_s + kept);
            return found;
        }
        try {
            lines = TextLines::read(backup);
        } catch (const VersalumError&) {
            return found;
        }
        // favorites.txt left in place (it could not be moved aside) is not replaced.
        if (!QFileInfo::exists(favorites))
            replaceFile(backup, favorites);
        m_messages.inform(
            u"The list of favorite songs could not be read; it was restored from its backup copy."_s + kept);
    }
    QHash<QString, int> positions;
    for (int p = int(titleList.size()) - 1; p >= 0; --p)
        positions.insert(titleList[p], p);
    for (const QString& line : std::as_const(lines)) {
        const auto it = positions.constFind(line);
        if (it != positions.constEnd())
            found.push_back({titleList[it.value()], it.value()});
    }
    return found;
}

QString modSongBook::usageFile(int year) const
{
    return m_folders.songUsageFolder() + u"%1 - Song Usage.txt"_s.arg(year, 4, 10, QChar(u'0'));
}

QString modSongBook::wholeTitleUsageFile(int year) const
{
    return m_folders.songUsageFolder() + u"%1 - Song Usage (UTF-8).txt"_s.arg(year, 4, 10, QChar(u'0'));
}

namespace {
QString usageDate(const QDate& day)
{
    return day.toString(u"MM-dd-yyyy"_s);
}
} // namespace

void modSongBook::logWholeTitle(const QString& title, const QDate& today)
{
    const QString path = wholeTitleUsageFile(today.year());
    const QString prefix = usageDate(today) + u" - "_s;
    if (m_usageDay != today) {
        // After a restart the same service date must not count its songs again.
        m_usageToday.clear();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : TextLines::splitText(QString::fromUtf8(file.readAll())))
                if (line.startsWith(prefix))
                    m_usageToday.insert(line.mid(prefix.size()));
        }
        m_usageDay = today;
    }
    if (m_usageToday.contains(title))
        return;
    TextLines::appendBytes(path, (prefix + title + u"\r\n"_s).toUtf8());
    m_usageToday.insert(title);
}

bool modSongBook::UpdateUsage(const QString& selectedTitle, const QDate& today)
{
    const bool track = Settings::TrackSongUsage.readOrDefault(m_settings);
    if (!track)
        return false;
    const QString title = VbConvert::rtrim(selectedTitle);
    bool written = false;
    try {
        CreateDirectoryStruct(m_folders.songUsageFolder());
        if (selectedTitle != LastUsageTitle) {
            // A title outside Windows-1252 keeps its "&#N;" codes instead of turning into unreadable bytes.
            TextLines::append(usageFile(today.year()), {usageDate(today) + u" - "_s + StoredTitle::encode(title)});
            LastUsageTitle = selectedTitle;
            written = true;
        }
        logWholeTitle(title, today);
    } catch (const VersalumError& e) {
        m_messages.report(u"UpdateUsage"_s, u"forControl"_s, e);
    }
    return written;
}

// ---------------------------------------------------------------------------------------------
// Keys

QString modSongBook::shownKey(bool consoleBox) const
{
    if (CurrentSong < 1 || CurrentSong > SongCount)
        return {};
    const QString key = SongRecords[CurrentSong].key();
    return consoleBox && key == u"-"_s ? QString() : key;
}

bool modSongBook::saveKey(const QString& key)
{
    if (CurrentSong < 1 || CurrentSong > SongCount)
        return false;
    EditedKey = key;
    if (SongRecords[CurrentSong].key() == key)
        return true; // nothing changed: no rewrite
    SongRecords[CurrentSong].setKey(key);
    return UpdateSongData() && UpdateSongBook();
}

QString modSongBook::keyEntered(const QString& boxText, bool consoleBox)
{
    const std::optional<QString> key = SongKeys::enterKey(boxText);
    if (!key)
        return shownKey(consoleBox);
    saveKey(*key);
    return consoleBox || !key->isEmpty() ? *key : u"-"_s;
}

QString modSongBook::keyLeftConsole(const QString& boxText)
{
    const std::optional<QString> key = SongKeys::leaveConsoleKey(boxText);
    if (!key)
        return shownKey(true);
    saveKey(*key);
    return *key;
}

QString modSongBook::keyLeftManager(const QString& boxText) const
{
    const std::optional<QString> key = SongKeys::leaveManagerKey(boxText);
    return key ? *key : shownKey(false);
}
