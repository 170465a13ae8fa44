// The import transaction: every inbox file read and converted, the song files written and synced once,
// the record file and the index committed once, then the inbox emptied. The journals that let a stop
// part-way be finished or undone at the next start live here too: importing.dta (song files an
// unfinished import created), reading.dta (the inbox file being read) and renaming.dta (a song's rename).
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
#include "songs/Chords.h"
#include "songs/ForeignSongFormats.h"
#include "songs/SongBookShared.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace modFileOps;
using namespace SongBookShared;

namespace {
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

// The lines of an import file: LF (today's editors), CR LF and a lone CR all end a line.
QStringList importLines(const QByteArray& bytes)
{
    QString text = decodeSongBytes(bytes);
    text.replace(u"\r\n"_s, u"\r"_s).replace(u'\n', u'\r');
    return TextLines::splitText(text);
}

int bookNumber(const QString& text)
{
    return int(VbConvert::toWhole(VbConvert::val(text), -32768, 32767));
}

const QString RetiredPrefix = u".imported-"_s;
} // namespace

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
            m_rebuildDatabase = true;
        }
    }
    endRename();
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
        const ForeignSongs::Converted song = ForeignSongs::convert(ForeignSongs::read(bytes, format), m_bookNames);
        title = song.title;
        item.numbers = song.numbers;
        item.key = song.key;
        item.chords = song.chords.toUtf8();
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
    titles.reserve(m_songCount + qsizetype(items.size()));
    for (int r = m_songCount; r >= 1; --r)
        titles.insert(m_records[size_t(r)].title().toLower(), r);
    QHash<QString, QString> planned;
    int record = m_songCount;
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
        } else if (existing <= m_songCount && QFileInfo::exists(m_records[size_t(existing)].filePath())) {
            // A song whose stored text this file overwrites: named in the report, kept in a snapshot.
            item.replacedTitle = m_records[size_t(existing)].title();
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
    const int firstRecord = m_songCount;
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
        snapshotBefore(m_snapshots, SnapshotAction::SongImport, detail);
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
            // The chords beside the song file; the song file stays as every copy of the program reads it. New
            // words without chords take away chords written for the old ones.
            const QString chords = Chords::companionPath(common + item.songFile);
            if (!item.chords.isEmpty())
                writeUnsynced(chords, item.chords, false);
            else if (QFileInfo::exists(chords))
                QFile::remove(chords);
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
    if (m_importCrashPoint)
        m_importCrashPoint(ImportStage::SongFilesWritten);

    // 3. The library, once.
    if (!commitImport(items, firstRecord)) {
        keepInInbox();
        return;
    }
    keepWrittenSongs(items);
    if (m_importCrashPoint)
        m_importCrashPoint(ImportStage::LibraryCommitted);
    QFile::remove(importJournalFile());
    for (const ImportItem& item : items) {
        if (item.outcome != Outcome::Imported)
            continue;
        if (item.record > 0)
            ++m_newSongCount;
        else
            ++m_replacedSongCount;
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
        ++m_songCount;
        ++m_indexCount;
        record.setIndexLine(m_indexCount);
        m_records.resize(size_t(m_songCount));
        m_records.push_back(record);
        if (int(m_indexLines.size()) <= m_indexCount)
            m_indexLines.resize(size_t(m_indexCount) + 1);
        m_indexLines[size_t(m_indexCount)] = indexLineFor(record, record.key());
        lines.append(m_indexLines[size_t(m_indexCount)]);
    }
    if (lines.isEmpty())
        return true;

    try {
        QByteArray bytes = QFileInfo::exists(songDataFile()) ? TextLines::readBytes(songDataFile()) : QByteArray();
        const qsizetype end = qsizetype(m_songCount) * SongRecord::Size;
        if (bytes.size() < end)
            bytes.append(QByteArray(end - bytes.size(), '\0'));
        for (int r = firstRecord + 1; r <= m_songCount; ++r)
            std::memcpy(
                bytes.data() + qsizetype(r - 1) * SongRecord::Size, m_records[size_t(r)].bytes(), SongRecord::Size);
        TextLines::writeBytes(songDataFile(), bytes);
    } catch (const VersalumError& e) {
        m_messages.report(u"UpdateSongData"_s, Module, e);
        m_rebuildDatabase = true;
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
        m_rebuildDatabase = true;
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
    m_lastImport = reportOf(items);
    return items[0].outcome == ImportItem::Outcome::Imported;
}

ImportReport modSongBook::ImportFiles(const QStringList& paths, Progress& progress)
{
    m_newSongCount = 0;
    m_replacedSongCount = 0;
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
    m_lastImport = reportOf(items);
    return m_lastImport;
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
    m_lastImport = {};
    const std::optional<ImportReport::Failure> unfinished = setAsideUnfinishedRead(inbox);
    const auto reportUnfinished = [this, &unfinished] {
        if (!unfinished)
            return;
        m_lastImport.failed.insert(m_lastImport.failed.begin(), *unfinished);
        m_lastImport.failedFolder = u"New/Failed"_s;
    };
    // Every file dropped in counts, whatever its name: the content says what it is.
    const QStringList files = QDir(inbox).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty()) {
        reportUnfinished();
        m_rebuildDatabase = false;
        return false;
    }
    m_newSongCount = 0;
    m_replacedSongCount = 0;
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
    m_lastImport = reportOf(items);
    if (!m_lastImport.failed.empty())
        m_lastImport.failedFolder = u"New/Failed"_s;
    reportUnfinished();
    const bool imported = m_newSongCount > 0 || m_replacedSongCount > 0;
    if (imported)
        m_rebuildDatabase = true;
    return imported;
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
