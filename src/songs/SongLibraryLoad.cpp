// Reading the song library: the check of the song files against the index (reconciliation), the
// record file read or rebuilt, the fingerprint that lets an unchanged library skip that check, and the
// prefetch that reads it meanwhile at start.
#include "songs/modSongBook.h"

#include "backup/SnapshotPort.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"
#include "songs/SongBookShared.h"
#include "songs/SongZip.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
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
using namespace SongBookShared;

namespace {
const QString NoFile = u"<NO FILE>"_s;
const QString NoTitle = u"<NO TITLE>"_s;
const QString NoLine = u"<NO LINE>"_s;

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

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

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

modSongBook::LoadResult modSongBook::ReadSongLibrary(Progress& progress)
{
    const QString common = m_folders.CommonSongFolder;
    m_firstLines.clear();
    m_libraryUnchanged = false;
    finishRename();
    const Prefetched prefetched = takePrefetched();
    // Nothing changed since the last full check: its records are trusted without opening every song.
    if (!m_rebuildDatabase && !QFileInfo::exists(importJournalFile()) && QFileInfo::exists(fingerprintFile())) {
        const QByteArray current = prefetched.takenMs > 0 ? prefetched.fingerprint : libraryFingerprint();
        if (!current.isEmpty() && storedFingerprint().value(0) == current
            && readUnchangedLibrary(progress, prefetched.filesRead ? &prefetched : nullptr)) {
            m_libraryUnchanged = true;
            return LoadResult::Loaded;
        }
    }
    // A reload the program asked for reads back its own change, whose snapshot was taken before it: only a
    // library changed behind the program's back is kept first.
    if (!m_rebuildDatabase)
        snapshotBefore(m_snapshots, SnapshotAction::LibraryRebuild);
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
            m_rebuildDatabase = true;
            const QFileInfo packed(m_folders.ProgramFolder + m_folders.FileNames[5]);
            if (packed.exists())
                Settings::LastSongUnzip.write(m_settings, packed.lastModified().toString(u"M/d/yyyy h:mm:ss AP"_s));
        }
        if (!QFileInfo::exists(songDataFile()))
            m_rebuildDatabase = true;
        for (const QString& file : {songIndexFile(), bookFile()}) {
            if (QFileInfo::exists(file))
                continue;
            const QString name = QFileInfo(file).fileName();
            if (Copy_If_Missing(m_folders.ProgramFolder + name, file) == -1)
                throw VersalumError(ErrorNumber::FileNotFound, fileMissingText(name));
            m_rebuildDatabase = true;
        }

        try {
            m_indexCount = PreReadBookAl();
        } catch (const VersalumError& e) {
            m_messages.report(u"PreReadBookAl"_s, Module, e);
            return LoadResult::EndProgram;
        }
        try {
            m_songCount = CountSongFiles();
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
                --m_songCount;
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
    if (!m_rebuildDatabase) {
        records = TextLines::readBytes(songDataFile());
        if (records.size() / SongRecord::Size != m_songCount || !recordsWhole(records))
            m_rebuildDatabase = true;
    }

    m_songCount = 0;
    m_records.assign(1, SongRecord());
    if (m_rebuildDatabase) {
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
    m_indexLines.assign(1, QString());
    m_indexLines.reserve(size_t(lines.size()) + 1);
    for (const QString& line : lines) {
        if (!line.isEmpty())
            m_indexLines.push_back(line);
    }
    m_indexCount = int(m_indexLines.size()) - 1;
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
    progress.setRange(0, m_indexCount);
    const int count = int(records.size() / SongRecord::Size);
    m_records.assign(1, SongRecord());
    m_records.reserve(size_t(count) + 1);
    const int step = std::max(1, count / 100);
    for (int i = 1; i <= count; ++i) {
        m_records.push_back(SongRecord::fromBytes(records.constData() + qsizetype(i - 1) * SongRecord::Size));
        if (i % step == 0 || i == count)
            progress.setValue(i, QString::number(i));
    }
    m_songCount = count;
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
    if (!m_libraryUnchanged)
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
        m_bookNames[b] = VbConvert::rtrim(name);
    }
}

void modSongBook::rebuildRecords(const QStringList& files)
{
    const QString common = m_folders.CommonSongFolder;
    QSet<QString> indexTitles;
    QStringList upperTitles;
    for (int i = 1; i <= m_indexCount; ++i) {
        upperTitles.append(titlePart(m_indexLines[i]).toUpper());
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
        ++m_songCount;
        record.setSequenceNumber(m_songCount);
        record.setFilePath(common + name);
        record.setTitle(title);
        m_records.push_back(record);
    }

    QHash<QString, int> exact, folded;
    for (int r = m_songCount; r >= 1; --r) {
        const QString stored = StoredTitle::encode(m_records[r].title());
        exact.insert(stored, r);
        folded.insert(stored.toUpper(), r);
    }
    std::vector<bool> assigned(size_t(m_songCount) + 1, false);
    for (int i = 1; i <= m_indexCount; ++i) {
        std::array<int, 3> numbers {};
        QString key;
        if (!parseBracket(m_indexLines[i], numbers, key))
            continue;
        const QString title = titlePart(m_indexLines[i]);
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
            m_records[r].setBookNumber(b, numbers[b - 1]);
        m_records[r].setKey(key);
        m_records[r].setIndexLine(i);
    }
}
