// The song library's state, its file names and the writers of the record file, the index and the book
// names; reading and exporting song text.
#include "songs/modSongBook.h"

#include "songs/Chords.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/TextLines.h"
#include "base/modFileOps.h"
#include "songs/SongBookShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace modFileOps;
using namespace SongBookShared;

namespace {
// Appends one line, first ending an unfinished last line so the two never run together.
void appendLine(const QString& path, const QString& line)
{
    // The file is opened only to peek at its last byte; a missing or empty file goes straight to
    // the plain append.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        file.seek(file.size() - 1);
        const QByteArray tail = file.read(1);
        const char last = tail.isEmpty() ? '\n' : tail[0];
        file.close();
        if (last != '\n' && last != '\r') {
            // The empty first entry ends the unfinished last line, so the new line starts on a
            // line of its own.
            TextLines::append(path, {QString(), line});
            return;
        }
    }
    TextLines::append(path, {line});
}
} // namespace

modSongBook::modSongBook(DataFolders& folders, SettingsStore& settings, UserMessages& messages)
    : m_folders(folders)
    , m_settings(settings)
    , m_messages(messages)
    , m_files(folders, settings, messages)
{
    // Slot 0 stays unused in both lists so records and index lines can be addressed from 1,
    // matching the counts.
    m_records.resize(1);
    m_indexLines.resize(1);
}

modSongBook::~modSongBook()
{
    // Each remover thread is joined before the members go away; destroying a joinable std::thread
    // would end the program.
    for (std::thread& remover : m_removers)
        remover.join();
}

int modSongBook::appendSong(const SongRecord& record)
{
    ++m_songCount;
    ++m_indexCount;
    // Trimming the list to m_songCount before push_back puts the new record exactly at the new
    // count; e.g. with 5 songs the count becomes 6, the list is cut to 6 slots (0..5), and the
    // record lands at index 6.
    m_records.resize(size_t(m_songCount));
    m_records.push_back(record);
    m_indexLines.resize(size_t(m_indexCount));
    m_indexLines.push_back(QString());
    return m_songCount;
}

void modSongBook::removeSong(int record)
{
    // Every record whose index line comes after the removed one moves up by one, so records keep
    // pointing at the right lines once that line is erased.
    const int line = m_records.at(size_t(record)).IndexLine();
    for (int i = 1; i <= m_songCount; ++i) {
        if (m_records[i].IndexLine() > line)
            m_records[i].setIndexLine(m_records[i].IndexLine() - 1);
    }
    m_records.erase(m_records.begin() + record);
    --m_songCount;
    // The index line is erased only when it is in range, so a record with no valid line still
    // leaves the index alone.
    if (line >= 1 && line <= m_indexCount) {
        m_indexLines.erase(m_indexLines.begin() + line);
        --m_indexCount;
    }
}

void modSongBook::restoreState(const State& state)
{
    // All four fields are replaced together, keeping the counts in step with the lists.
    m_records = state.records;
    m_indexLines = state.indexLines;
    m_songCount = state.songCount;
    m_indexCount = state.indexCount;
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

void modSongBook::writeRecords() const
{
    QByteArray bytes;
    // Records 1 to m_songCount are written back to back, each SongRecord::Size bytes long, with no
    // header or separator.
    bytes.reserve(qsizetype(m_songCount) * SongRecord::Size);
    for (int i = 1; i <= m_songCount; ++i)
        bytes.append(m_records[i].bytes(), SongRecord::Size);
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
    // Index line form: encoded title, a tab, then "[n1,n2,n3,key]"; book numbers 12, 0 and 5 with
    // key G give "…\t[12,0,5,G]".
    return StoredTitle::encode(record.title()) + u"\t["_s + QString::number(record.BookNumber(1)) + u','
        + QString::number(record.BookNumber(2)) + u',' + QString::number(record.BookNumber(3)) + u',' + key + u']';
}

bool modSongBook::UpdateSongData(int record)
{
    try {
        if (record < 1 || record >= int(m_records.size()))
            throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range"_s);
        QByteArray bytes = QFileInfo::exists(songDataFile()) ? TextLines::readBytes(songDataFile()) : QByteArray();
        // The file starts at record 1, so record r starts at (r - 1) × Size; record 3 starts at 2
        // × Size.
        const qsizetype offset = qsizetype(record - 1) * SongRecord::Size;
        // A file too short for this record is padded with zero bytes up to its end before the
        // record is copied in.
        if (bytes.size() < offset + SongRecord::Size)
            bytes.append(QByteArray(offset + SongRecord::Size - bytes.size(), '\0'));
        std::memcpy(bytes.data() + offset, m_records[record].bytes(), SongRecord::Size);
        TextLines::writeBytes(songDataFile(), bytes);
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"UpdateSongData"_s, Module, e);
        return false;
    }
}

bool modSongBook::AppendSongBook(int record, int line)
{
    try {
        if (record < 1 || record >= int(m_records.size()) || line < 1)
            throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range"_s);
        const QString text = indexLineFor(m_records[record], m_records[record].key());
        // A line past the end of the list grows it, so the new text can be stored at that
        // position.
        if (int(m_indexLines.size()) <= line)
            m_indexLines.resize(size_t(line) + 1);
        m_indexLines[line] = text;
        // Only the new line is appended to the file; the rest of the index file is not rewritten.
        appendLine(songIndexFile(), text);
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"AppendSongBook"_s, Module, e);
        return false;
    }
}

void modSongBook::writeIndex(int skipLine) const
{
    QStringList lines;
    // The loop stops at both the count and the list size, so a list shorter than the count is
    // never read past its end.
    for (int i = 1; i <= m_indexCount && i < int(m_indexLines.size()); ++i) {
        if (i != skipLine)
            lines.append(m_indexLines[i]);
    }
    TextLines::write(songIndexFile(), lines);
}

bool modSongBook::UpdateSongBook(int record, int line, const QString& key)
{
    try {
        if (record < 1 || record >= int(m_records.size()) || line < 1)
            throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range"_s);
        if (int(m_indexLines.size()) <= line)
            m_indexLines.resize(size_t(line) + 1);
        // An empty key is stored as "-", and the whole index file is rewritten from memory.
        m_indexLines[line] = indexLineFor(m_records[record], key.isEmpty() ? u"-"_s : key);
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
        for (int i = 1; i <= m_songCount; ++i) {
            if (m_records[i].IndexLine() >= removedLine)
                m_records[i].setIndexLine(m_records[i].IndexLine() - 1);
        }
        // The skipped record is dropped only when it is in range; the index-line renumbering above
        // runs either way.
        if (skipRecord > 0 && skipRecord <= m_songCount) {
            m_records.erase(m_records.begin() + skipRecord);
            --m_songCount;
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
        TextLines::write(bookFile(), {m_bookNames[0], m_bookNames[1], m_bookNames[2]});
        // The file is written with the skipped line left out before that line is erased from
        // memory; erasing first would make skipLine point at the line after it.
        writeIndex(skipLine);
        if (skipLine > 0 && skipLine <= m_indexCount) {
            m_indexLines.erase(m_indexLines.begin() + skipLine);
            --m_indexCount;
        }
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"SaveAllBookdata"_s, Module, e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Song text and export

SongTexts modSongBook::readSong(int record) const
{
    // Only records 1 to m_songCount can be read; anything else throws instead of reading outside
    // the list.
    if (record < 1 || record > m_songCount)
        throw VersalumError(ErrorNumber::SubscriptOutOfRange, u"Subscript out of range"_s);
    return readSongText(songLines(TextLines::readBytes(m_records[record].filePath())), m_songManagerOpen);
}

void modSongBook::ExportAll(const QString& targetFolder)
{
    // With no target folder given, the export goes to "Songs" in the home folder.
    const QString folder = AddLastSlash(targetFolder.isEmpty() ? QDir::homePath() + u"/Songs"_s : targetFolder);
    CreateDirectoryStruct(folder);
    const QString common = m_folders.CommonSongFolder;
    for (int i = 1; i <= m_songCount; ++i) {
        const QString path = m_records[i].filePath();
        const QString text = decodeSongBytes(TextLines::readBytes(path));
        // The name is taken relative to the common song folder when the file lies under it; the
        // next line then strips any folder part that is left.
        QString name = path.startsWith(common) ? path.mid(common.size()) : QFileInfo(path).fileName();
        name = QFileInfo(name).fileName(); // never a folder part
        TextLines::writeBytes(folder + exportFileName(name), Cp1252::encode(exportText(text) + CrLf));
        // The chords go out as ChordPro, which the sheet already is.
        const QString chords = Chords::companionPath(path);
        if (QFileInfo::exists(chords)) {
            // The chord file takes the export name with its last extension replaced by ".cho", and
            // its bytes are copied unchanged.
            const QString exported = exportFileName(name);
            TextLines::writeBytes(
                folder + exported.left(exported.lastIndexOf(u'.')) + u".cho"_s, TextLines::readBytes(chords));
        }
    }
}
