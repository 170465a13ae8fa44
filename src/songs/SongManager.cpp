/*
 * Saves, renames and deletes songs in the library held by modSongBook, and also handles chord
 * sheets, file imports and reloads, keeping the library files and song files consistent when a
 * write fails. Save first checks the typed boxes: text rules, numbers and clashes. It then writes
 * the song with a number line into the new-songs inbox, updates the record and index line in
 * memory, saves the library files, and lets ReadImportSong turn the inbox file into the stored
 * song file. Each step that can fail puts the arrays back from a Snapshot taken before the change
 * and rewrites the library files from it. Rename records the move with beginRename before writing
 * the new file, and calls endRename only once the old file is gone or the change is undone.
 * setRebuildDatabase marks the library for ReloadIfChanged, while SongManagerHelp supplies the
 * help pages' rule text and sample songs.
 */
#include "songs/SongManager.h"
#include "songs/Chords.h"

#include "backup/SnapshotPort.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"
#include "songs/SongText.h"
#include "songs/modSongBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {
const QString CrLf = u"\r\n"_s;
// The UTF-8 byte-order mark: its presence decides whether keepTitle writes the title as UTF-8 or
// Windows-1252, and saves put it before text that Windows-1252 cannot hold.
const char* const Utf8Bom = "\xEF\xBB\xBF";
// Added to every save and rename failure message, since a refused save leaves the boxes as typed.
const QString KeptInBoxes = u"Nothing was changed; the song is still in the boxes."_s;

// The boxes give lines ending in LF; files and messages use CR LF. Both are accepted here.
QStringList boxLines(const QString& text)
{
    QString t = text;
    // CR LF is replaced before lone CR, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    t.replace(CrLf, u"\n"_s).replace(u'\r', u'\n');
    // Trailing line ends go so the split gives no empty last element: "1. a\n\n" gives ["1. a"].
    while (t.endsWith(u'\n'))
        t.chop(1);
    // An empty box splits into one empty string [""], which inboxLines checks for.
    QStringList lines = t.split(u'\n');
    // Only leading blank lines are dropped; blank lines inside stay, as they separate verse and
    // chorus blocks for checkSongText.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    return lines;
}

bool startsWithHeading(const QString& line)
{
    // Only a case-insensitive prefix is tested, so any line beginning with these letters counts as
    // a heading.
    return line.startsWith(u"chorus"_s, Qt::CaseInsensitive) || line.startsWith(u"coro"_s, Qt::CaseInsensitive);
}

// True when the path can be written: an existing file, or a new one in a writable folder.
bool writable(const QString& path)
{
    const QFileInfo info(path);
    // For an existing file, its own permission decides.
    if (info.exists())
        return info.isWritable();
    // For a new file, the folder must exist and be writable.
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isWritable();
}

// The import title-cases the first line, which would lower the parenthesised part again: the file
// gets the saved title back so that it agrees with the record after the next load too.
void keepTitle(const QString& path, const QString& title)
{
    try {
        // A VersalumError from the read or the write is swallowed by the catch below.
        const QByteArray bytes = TextLines::readBytes(path);
        // The first line ends at the first CR LF; with none, indexOf gives -1, end >= start fails
        // and the file is left alone.
        const qsizetype end = bytes.indexOf("\r\n");
        // A file in UTF-8 keeps its mark and its encoding.
        const qsizetype start = bytes.startsWith(Utf8Bom) ? qsizetype(std::strlen(Utf8Bom)) : 0;
        // The title is encoded the same way as the rest of the file, so the file stays in one
        // encoding.
        const QByteArray first = start > 0 ? title.toUtf8() : Cp1252::encode(title);
        // The file is rewritten only when its first line differs, and the bytes after the title
        // are kept as they are: with the mark, start is 3 and bytes 3 up to the CR are compared.
        if (end >= start && bytes.mid(start, end - start) != first)
            TextLines::writeBytes(path, bytes.left(start) + first + bytes.mid(end));
    } catch (const VersalumError&) {
        // the song is saved; only its title's letter case differs until it is saved again
    }
}

// The library's arrays, to put back when a write fails.
struct Snapshot {
    // A copy of the library's arrays taken at construction, so it must be built before the record
    // is changed.
    modSongBook::State state;

    explicit Snapshot(const modSongBook& b)
        : state(b.state())
    {
    }
    // Memory back as it was, and the files rewritten from it (they may have been replaced already).
    void restore(modSongBook& b) const
    {
        // Memory is restored first, so the files are rewritten from the old arrays.
        b.restoreState(state);
        try {
            b.saveLibraryFiles();
        } catch (const VersalumError&) {
            // the first write failed before replacing anything
        }
    }
};
} // namespace

// Only references are kept: the book, folders and messages must outlive the manager.
SongManager::SongManager(modSongBook& book, DataFolders& folders, UserMessages& messages)
    : m_book(book)
    , m_folders(folders)
    , m_messages(messages)
{
}

// ---------------------------------------------------------------------------------------------
// Text rules

QString SongManager::titleForSave(const QString& title)
{
    // Tabs become spaces, and the text is trimmed and then title-cased.
    QString t = titleCase(VbConvert::trim(QString(title).replace(u'\t', u' ')));
    const qsizetype open = t.indexOf(u'(');
    // Everything from the first "(" on is upper-cased, so a title ending "(live)" ends "(LIVE)";
    // without "(" the title-cased text stays.
    if (open >= 0)
        t = t.left(open) + t.mid(open).toUpper();
    // The cut to TitleWidth comes before rtrim, because the cut can end on a space.
    return VbConvert::rtrim(t.left(SongRecord::TitleWidth));
}

QString SongManager::keyForSave(const QString& key)
{
    // Trailing spaces go and letters are upper-cased before storedImportKey sees the key.
    const QString k = VbConvert::rtrim(key).toUpper();
    return SongKeys::storedImportKey(k);
}

QStringList SongManager::inboxLines(const QString& title, const QString& verseText, const QString& chorusText)
{
    // The title is the first line, as in an import file.
    QStringList lines {title};
    QStringList verses = boxLines(verseText);
    // An empty box gives [""] from boxLines, which counts as no verses at all.
    if (verses.size() == 1 && verses.first().isEmpty())
        verses.clear();
    QStringList chorus = boxLines(chorusText);
    if (chorus.size() == 1 && chorus.first().isEmpty())
        chorus.clear();
    lines += verses;
    if (!chorus.isEmpty()) {
        // A blank separator line goes between verses and chorus only when both are present.
        if (!verses.isEmpty())
            lines.append(QString());
        // A chorus typed with its own heading keeps it; a second one would become a lyric line.
        if (!startsWithHeading(chorus.first()))
            chorus.first().prepend(u"Chorus: "_s);
        lines += chorus;
    }
    return lines;
}

std::optional<std::pair<QString, SongManager::Field>> SongManager::checkSongText(
    const QString& verseText, const QString& chorusText)
{
    // A verse number, a period, then a space or the line end: "1. Amazing" and "12." match,
    // "1.Amazing" does not.
    static const QRegularExpression verseStart(u"^[0-9]+\\.( |$)"_s);
    // Unlike startsWithHeading this is case-sensitive and exact: "Chorus: " or "Coro: ",
    // optionally with " #1" to " #6" before the colon.
    static const QRegularExpression heading(u"^(Chorus|Coro)( #[1-6])?: "_s);
    // Builds the message and the box to focus; line numbers count from 1 after boxLines has
    // dropped leading blank lines.
    const auto problem = [](const QString& box, int line, const QString& text, const QString& rule, Field field) {
        return std::make_pair(
            u"Line "_s + QString::number(line) + u" of the "_s + box + u" (\""_s + text + u"\") "_s + rule, field);
    };

    // A block starts at the top of the box and after each blank line.
    bool blockStart = true;
    const QStringList verses = boxLines(verseText);
    for (qsizetype i = 0; i < verses.size(); ++i) {
        const QString& line = verses[i];
        const int n = int(i) + 1;
        if (line.isEmpty()) {
            blockStart = true;
            continue;
        }
        // A heading-like start is refused on any verse line, not only at the start of a block.
        if (startsWithHeading(line))
            return problem(u"verses"_s, n, line,
                u"begins like a chorus heading. Please type choruses in the chorus box."_s, Field::Verses);
        // A tab line continues the line above, so it cannot open a block.
        if (line.startsWith(u'\t')) {
            if (blockStart)
                return problem(u"verses"_s, n, line,
                    u"begins with a tab but has no line before it to continue. Please remove the tab."_s,
                    Field::Verses);
            continue;
        }
        // The first line of each block needs its verse number; any other line may not begin with a
        // digit.
        if (blockStart) {
            if (!verseStart.match(line).hasMatch())
                return problem(u"verses"_s, n, line,
                    u"must start with the verse number followed by a period, as in \"1. \". Verses are separated by one blank line."_s,
                    Field::Verses);
            blockStart = false;
        } else if (line[0].isDigit()) {
            return problem(u"verses"_s, n, line,
                u"begins with a number but is not the first line of a verse; the number would be lost. Please write it in words or move it."_s,
                Field::Verses);
        }
    }

    // The chorus box is walked with the same block tracking.
    blockStart = true;
    const QStringList chorus = boxLines(chorusText);
    for (qsizetype i = 0; i < chorus.size(); ++i) {
        const QString& line = chorus[i];
        const int n = int(i) + 1;
        if (line.isEmpty()) {
            blockStart = true;
            continue;
        }
        // A block may have no heading at all, but one that begins like a heading must have the
        // exact form.
        if (blockStart && startsWithHeading(line) && !heading.match(line).hasMatch())
            return problem(u"chorus"_s, n, line,
                u"must start with \"Chorus: \" for a single chorus or \"Chorus #n: \" where n is the chorus number, or have no heading at all."_s,
                Field::Chorus);
        if (line.startsWith(u'\t') && blockStart)
            return problem(u"chorus"_s, n, line,
                u"begins with a tab but has no line before it to continue. Please remove the tab."_s, Field::Chorus);
        // Unlike verses, a digit is refused at the start of any chorus line, block starts
        // included; empty lines were skipped above, so line[0] exists.
        if (line[0].isDigit())
            return problem(u"chorus"_s, n, line,
                u"begins with a number; the lines of the chorus before it would be lost. Please write it in words."_s,
                Field::Chorus);
        blockStart = false;
    }
    // nullopt means both boxes follow the rules.
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Save

bool SongManager::refuse(const QString& text, Field field, SaveResult& result) const
{
    // Shows the message and records which box gets the focus; callers then return result with
    // saved still false.
    m_messages.inform(text);
    result.focus = field;
    return false;
}

void SongManager::failed(const QString& what, const std::exception& error) const
{
    // A VersalumError gives its own description; any other exception falls back to what(), read in
    // the local 8-bit encoding.
    const auto* e = dynamic_cast<const VersalumError*>(&error);
    m_messages.show(UserMessages::Icon::Exclamation,
        what + CrLf + (e ? e->description() : QString::fromLocal8Bit(error.what())) + CrLf + CrLf + KeptInBoxes);
}

int SongManager::recordWithTitle(const QString& title, int except) const
{
    // Case is ignored and the given title loses trailing spaces; except skips one record, and 0
    // skips none since records count from 1.
    const QString lower = VbConvert::rtrim(title).toLower();
    for (int i = 1; i <= m_book.songCount(); ++i) {
        if (i != except && m_book.record(i).title().toLower() == lower)
            return i;
    }
    return 0;
}

SongManager::SaveResult SongManager::Save(Mode mode, int record, const QString& selectedTitle, const Entry& entry)
{
    SaveResult result;
    // An empty title is refused before the mode is looked at, so a rename needs one too.
    if (VbConvert::rtrim(entry.title).trimmed().isEmpty()) {
        refuse(u"The song must have a title."_s, Field::Title, result);
        return result;
    }
    // New needs no selected record; Modify and Rename need one from 1 to songCount.
    if (mode != Mode::New && (record < 1 || record > m_book.songCount())) {
        m_messages.inform(u"Please select a song first."_s);
        return result;
    }
    if (mode == Mode::Rename)
        return saveRename(record, selectedTitle, entry.title);
    return saveSong(mode, record, entry);
}

SongManager::SaveResult SongManager::saveRename(int record, const QString& selectedTitle, const QString& typedTitle)
{
    SaveResult result;
    // A rename changes only the title, by way of ConvertTitle: the text, key and numbers stay as
    // they are.
    const QString T
        = VbConvert::rtrim(ConvertTitle(QString(typedTitle).replace(u'\t', u' ')).left(SongRecord::TitleWidth));
    result.record = record;
    // Same title as the selected one: reported as saved, with no snapshot and no writes.
    if (T == VbConvert::trim(selectedTitle)) {
        result.saved = true; // nothing to do
        return result;
    }
    // The song's own record is skipped, so changing only the letter case of its title is not a
    // clash.
    if (recordWithTitle(T, record) > 0) {
        refuse(u"There is already a song titled '"_s + T + u"'. Please choose another title."_s, Field::Title, result);
        return result;
    }
    snapshotBefore(m_book.snapshots(), SnapshotAction::SongRename,
        u'"' + VbConvert::trim(selectedTitle) + u"\" → \""_s + T + u'"');
    SongRecord song = m_book.record(record);
    const QString oldPath = song.filePath();
    const QString oldTitle = song.title();
    QString newPath;
    QByteArray oldBytes;
    bool journalled = false;
    try {
        // The new path may equal oldPath when songFileNameFor gives back the same name.
        newPath = m_folders.CommonSongFolder + m_book.songFileNameFor(T, oldPath);
        // The old bytes are kept to write back if the library save fails when both paths are the
        // same.
        oldBytes = TextLines::readBytes(oldPath);
        QStringList lines = songLines(oldBytes);
        // An empty file gets one line to take the title; only the first line is replaced.
        if (lines.isEmpty())
            lines.append(QString());
        lines[0] = T;
        const QString text = lines.join(CrLf) + CrLf;
        bool representable = true;
        const QByteArray bytes = Cp1252::encode(text, &representable);
        // The journal first: a stop at any later write is finished or undone by the next load, so the
        // song is never there twice (old and new file) nor lost.
        SongRecord renamed = song;
        renamed.setTitle(T);
        // The journal holds the old and new paths, the old title and the renamed index line.
        m_book.beginRename({oldPath, newPath, oldTitle,
            modSongBook::indexLineFor(renamed, renamed.key().isEmpty() ? u"-"_s : renamed.key())});
        // From here on, every failure path must decide whether to close the journal.
        journalled = true;
        // A title or text beyond Windows-1252 is kept as the import keeps it: UTF-8 with its mark.
        TextLines::writeBytes(newPath, representable ? bytes : QByteArray(Utf8Bom) + text.toUtf8());
    } catch (const VersalumError& e) {
        // The library has not changed yet, so an open journal is closed.
        if (journalled)
            m_book.endRename();
        failed(u"The song could not be renamed:"_s, e);
        return result;
    }

    // Taken after the new file exists and before the record changes, so a restore returns the old
    // title and path.
    const Snapshot before(m_book);
    song.setTitle(T);
    song.setFilePath(newPath);
    m_book.setRecord(record, song);
    const int line = song.IndexLine();
    // The index line is rewritten only when the record points to an existing line.
    if (line >= 1 && line <= m_book.indexCount())
        m_book.setIndexLine(line, modSongBook::indexLineFor(song, song.key().isEmpty() ? u"-"_s : song.key()));
    try {
        m_book.saveLibraryFiles();
    } catch (const VersalumError& e) {
        before.restore(m_book);
        // Undone: the journal goes. Otherwise it stays, and the next load settles the song on one title.
        bool undone = true;
        // Undo: remove the new file, which also counts as done when it is already absent; with one
        // shared path, write the old bytes back instead.
        try {
            if (newPath != oldPath)
                undone = QFile::remove(newPath) || !QFileInfo::exists(newPath);
            else
                TextLines::writeBytes(oldPath, oldBytes);
        } catch (const VersalumError&) {
            undone = false;
        }
        if (undone)
            m_book.endRename();
        failed(u"The song could not be renamed:"_s, e);
        return result;
    }
    // Only now, with the library pointing at the new file, the old one goes: never two copies or none.
    // An old file that will not go keeps the journal: the next load removes it rather than import it again.
    if (newPath != oldPath && !QFile::remove(oldPath) && QFileInfo::exists(oldPath))
        m_messages.inform(u"The old song file could not be removed:"_s + CrLf + oldPath);
    else
        m_book.endRename();
    // The chords follow their song to its new name.
    const QString oldChords = Chords::companionPath(oldPath);
    // The old chord file is removed only when replaceFile reports success, so a failed move leaves
    // the chords where they were.
    if (newPath != oldPath && QFileInfo::exists(oldChords)
        && modFileOps::replaceFile(oldChords, Chords::companionPath(newPath)))
        QFile::remove(oldChords);
    // Flags the library for ReloadIfChanged.
    m_book.setRebuildDatabase(true);
    result.saved = true;
    return result;
}

bool SongManager::confirmSharedNumbers(
    int record, const QString& title, const std::array<int, 3>& numbers, SaveResult& result) const
{
    // The song's record before this save, for comparing its old numbers.
    const SongRecord& own = m_book.record(record);
    // Books 1 to 3 map to numbers[0] to numbers[2].
    for (int b = 1; b <= 3; ++b) {
        const int number = numbers[std::size_t(b - 1)];
        // A number the song had before was agreed to then; only a newly given one is asked about.
        if (number <= 0 || own.BookNumber(b) == number)
            continue;
        for (int i = 1; i <= m_book.songCount(); ++i) {
            if (i == record || m_book.record(i).BookNumber(b) != number)
                continue;
            const QString other = VbConvert::rtrim(m_book.record(i).title());
            const QString book = m_book.bookNames()[b - 1];
            if (m_messages.show(UserMessages::Icon::Exclamation,
                    u"Number "_s + QString::number(number) + u" in the book "_s + book + u" already belongs to \""_s
                        + other + u"\"."_s + CrLf + CrLf + u"Save \""_s + title
                        + u"\" with the same number anyway? Both songs will be listed under "_s
                        + QString::number(number) + u"."_s,
                    UserMessages::Buttons::YesNo)
                != UserMessages::Yes) {
                // The three number fields follow Number1 in order, so book b focuses Number1 + b -
                // 1.
                result.focus = Field(int(Field::Number1) + b - 1);
                return false;
            }
            // After a Yes, the remaining songs in this book are not asked about and the next book
            // is checked.
            break; // one question a book
        }
    }
    return true;
}

SongManager::SaveResult SongManager::saveSong(Mode mode, int record, const Entry& entry)
{
    SaveResult result;
    // The boxes are empty when all their lines, joined with no separator, give an empty string.
    if (boxLines(entry.verseText).join(QString()).isEmpty() && boxLines(entry.chorusText).join(QString()).isEmpty()) {
        refuse(u"The song must have either verses or a chorus."_s, Field::Verses, result);
        return result;
    }
    if (const auto problem = checkSongText(entry.verseText, entry.chorusText)) {
        refuse(problem->first, problem->second, result);
        return result;
    }
    std::array<int, 3> numbers {};
    for (int b = 0; b < 3; ++b) {
        // "" gives 0; "0" is accepted as 0; "abc" and "00" give 0 from toInt but differ from "0",
        // so they are refused; "-5" and "40000" fail the range test.
        const QString text = entry.numbers[b].trimmed();
        const int value = text.isEmpty() ? 0 : text.toInt();
        if (!text.isEmpty() && (value < 0 || value > 32767 || (value == 0 && text != u"0"_s))) {
            refuse(u"A song number must be a number from 1 to 32767."_s, Field(int(Field::Number1) + b), result);
            return result;
        }
        numbers[b] = value;
    }
    const QString T = titleForSave(entry.title);
    const QString key = keyForSave(entry.key);
    // Only a new song is refused on a title or number clash; Modify asks about shared numbers
    // further down.
    if (mode == Mode::New) {
        if (recordWithTitle(T, 0) > 0) {
            refuse(
                u"There is already a song titled '"_s + T + u"'. Please choose another title."_s, Field::Title, result);
            return result;
        }
        // A number of 0 means "not in this book" and clashes with nothing.
        for (int i = 1; i <= m_book.songCount(); ++i) {
            for (int b = 1; b <= 3; ++b) {
                // Numbers are compared book by book, and a number of 0 is never compared.
                if (numbers[b - 1] > 0 && m_book.record(i).BookNumber(b) == numbers[b - 1]) {
                    refuse(u"There is already a song with that number in"_s + CrLf + u"the book "_s
                            + m_book.bookNames()[b - 1] + u". Please correct this, or"_s + CrLf
                            + u"leave the song number blank."_s,
                        Field(int(Field::Number1) + b - 1), result);
                    return result;
                }
            }
        }
    }
    const QStringList lines = inboxLines(T, entry.verseText, entry.chorusText);
    // The title plus at least two lines: a title and one verse line give 2 and are refused, while
    // one verse and one chorus line give 4.
    if (lines.size() < 3) {
        refuse(u"A song needs at least two lines of text."_s, Field::Verses, result);
        return result;
    }
    // Stored as the import stores it: Windows-1252 when every character fits, else UTF-8 with its
    // byte-order mark (Korean, Greek, emoji), so the import leaves the file in that form.
    bool representable = true;
    QByteArray bytes = Cp1252::encode(lines.join(CrLf) + CrLf, &representable);
    if (!representable)
        bytes = QByteArray(Utf8Bom) + (lines.join(CrLf) + CrLf).toUtf8();
    // Asked after every other check, so a No leaves nothing written.
    if (mode == Mode::Modify && !confirmSharedNumbers(record, T, numbers, result))
        return result;

    const QString inbox = m_folders.newSongsFolder();
    QString fileName, inboxName;
    try {
        modFileOps::CreateDirectoryStruct(inbox);
        // Modify passes the song's current file to songFileNameFor; New passes an empty string.
        const QString ownFile = mode == Mode::Modify ? m_book.record(record).filePath() : QString();
        fileName = m_book.songFileNameFor(T, ownFile);
        // All three targets are checked before anything is written, and the first that cannot be
        // written raises PermissionDenied.
        for (const QString& path :
            {m_book.songDataFile(), m_book.songIndexFile(), m_folders.CommonSongFolder + fileName}) {
            if (!writable(path))
                throw VersalumError(ErrorNumber::PermissionDenied, u"The file cannot be written: "_s + path);
        }
        inboxName = fileName;
        // "Song.txt" becomes "Song (2).txt", then "Song (3).txt"; chopped(4) drops the last four
        // characters, the ".txt".
        for (int n = 2; QFileInfo::exists(inbox + inboxName); ++n) // never over a file waiting there
            inboxName = fileName.chopped(4) + u" ("_s + QString::number(n) + u").txt"_s;
        // With its number line: should the program stop after the library is written but before the song
        // file, the next start imports this file and the song comes back with its numbers and key.
        const bool plainKey = !key.contains(u',') && !key.contains(u']');
        // For example, numbers 12, 0, 7 and key "G" give "[12,0,7,G]".
        const QString numberLine
            = u"[%1,%2,%3,%4]"_s.arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(plainKey ? key : u"-"_s);
        // The text always ends in CR LF, so titleEnd is found; +2 puts the number line right after
        // the title, and left() keeps a UTF-8 mark at the front.
        const qsizetype titleEnd = bytes.indexOf("\r\n");
        TextLines::writeBytes(inbox + inboxName,
            bytes.left(titleEnd + 2)
                + (representable ? Cp1252::encode(numberLine + CrLf) : (numberLine + CrLf).toUtf8())
                + bytes.mid(titleEnd + 2));
    } catch (const VersalumError& e) {
        failed(u"The song could not be saved:"_s, e);
        return result;
    }

    // Taken after the inbox file is written and before the arrays change.
    const Snapshot before(m_book);
    const QString newPath = m_folders.CommonSongFolder + fileName;
    QString oldPath;
    int saved = record; // the saved song's record
    int line = 0; // and its index line
    if (mode == Mode::New) {
        SongRecord fresh;
        // A new song gets the next index line and sequence number; appendSong returns its record
        // number.
        fresh.setIndexLine(m_book.indexCount() + 1);
        fresh.setSequenceNumber(m_book.songCount() + 1);
        saved = m_book.appendSong(fresh);
        line = m_book.indexCount();
    } else {
        line = m_book.record(record).IndexLine();
        oldPath = m_book.record(record).filePath();
    }
    SongRecord song = m_book.record(saved);
    song.setFilePath(newPath);
    song.setKey(key);
    song.setTitle(T);
    for (int b = 1; b <= 3; ++b)
        song.setBookNumber(b, numbers[b - 1]);
    m_book.setRecord(saved, song);
    // The index line is rewritten only when it lies inside the index.
    if (line >= 1 && line <= m_book.indexCount())
        m_book.setIndexLine(line, modSongBook::indexLineFor(song, key));
    try {
        m_book.saveLibraryFiles();
    } catch (const VersalumError& e) {
        before.restore(m_book);
        // The inbox file goes as well, so the next import does not bring back a song the library
        // refused.
        QFile::remove(inbox + inboxName);
        failed(u"The song could not be saved:"_s, e);
        return result;
    }
    // The import turns the inbox file into the stored song file; its title is known now, so it only
    // writes the file.
    if (!m_book.ReadImportSong(inbox, inboxName, true)) {
        QFile::remove(inbox + inboxName);
        before.restore(m_book);
        // Only the first failure reason is shown, and none when the report lists none.
        const std::vector<ImportReport::Failure>& why = m_book.lastImport().failed;
        m_messages.show(UserMessages::Icon::Exclamation,
            u"The song could not be saved"_s + (why.empty() ? u"."_s : u": "_s + why.front().reason + u'.') + CrLf
                + CrLf + KeptInBoxes);
        return result;
    }
    QFile::remove(inbox + inboxName);
    // Puts back the saved title's letter case, which the import changes.
    keepTitle(newPath, T);
    if (!oldPath.isEmpty() && oldPath != newPath)
        QFile::remove(oldPath); // the song's text now lives under its import name
    m_book.setRebuildDatabase(true);
    result.saved = true;
    result.record = saved;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Delete, import, reload

bool SongManager::DeleteSong(int record, const QString& title)
{
    // An out-of-range record returns false without asking.
    if (record < 1 || record > m_book.songCount())
        return false;
    if (m_messages.show(UserMessages::Icon::Question,
            u"Are you sure you want to delete '"_s + VbConvert::trim(title) + u"'?"_s, UserMessages::Buttons::YesNo)
        != UserMessages::Yes)
        return false;
    // Snapshot taken before anything is removed.
    snapshotBefore(m_book.snapshots(), SnapshotAction::SongDelete, u'"' + VbConvert::trim(title) + u'"');
    const Snapshot before(m_book);
    const QString path = m_book.record(record).filePath();
    // The arrays are compacted at once, so later saves in the same window work on true data.
    m_book.removeSong(record);
    try {
        m_book.saveLibraryFiles();
    } catch (const VersalumError& e) {
        // Memory and library files are restored; the song file has not been touched yet.
        before.restore(m_book);
        m_messages.show(UserMessages::Icon::Exclamation,
            u"The song could not be deleted:"_s + CrLf + e.description() + CrLf + CrLf + u"Nothing was changed."_s);
        return false;
    }
    QFile::remove(path); // a file already gone is fine
    // The snapshot above holds the chords, so a restore brings the pair back.
    QFile::remove(Chords::companionPath(path));
    // Flags the library for ReloadIfChanged.
    m_book.setRebuildDatabase(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Chords

QString SongManager::chordSheet(int record) const
{
    if (record < 1 || record > m_book.songCount())
        return {};
    const QString path = Chords::companionPath(m_book.record(record).filePath());
    // Read as UTF-8, the encoding SaveChords writes.
    return QFileInfo::exists(path) ? QString::fromUtf8(TextLines::readBytes(path)) : QString();
}

QString SongManager::chordTemplate(int record)
{
    if (record < 1 || record > m_book.songCount())
        return {};
    const SongTexts texts = m_book.readSong(record);
    // ProcessSong splits the texts into numbered parts, read here at 1..count.
    const SongParts parts = ProcessSong(texts.verseText, texts.chorusText, m_messages);
    QString sheet;
    const auto addPart = [&sheet](const QString& kind, const QString& label, const QString& words) {
        // Each part becomes a block: verse 1 "1. a\r\nb" gives "{start_of_verse: V1}\n1.
        // a\nb\n{end_of_verse}\n".
        sheet += u"{start_of_"_s + kind + u": "_s + label + u"}\n"_s;
        for (const QString& line : words.split(u'\n')) {
            // CR is removed and each line trimmed; blank lines are left out.
            const QString trimmed = QString(line).remove(u'\r').trimmed();
            if (!trimmed.isEmpty())
                sheet += trimmed + u'\n';
        }
        sheet += u"{end_of_"_s + kind + u"}\n"_s;
    };
    for (int v = 1; v <= parts.SongVerseCount; ++v)
        addPart(u"verse"_s, u"V"_s + QString::number(v), parts.SongVerses[std::size_t(v)]);
    for (int c = 1; c <= parts.SongChorusCount; ++c)
        addPart(u"chorus"_s, u"C"_s + QString::number(c), parts.SongChoruses[std::size_t(c)]);
    return sheet;
}

bool SongManager::SaveChords(int record, const QString& text)
{
    if (record < 1 || record > m_book.songCount())
        return false;
    const QString path = Chords::companionPath(m_book.record(record).filePath());
    // Blank text deletes the sheet, which counts as done when the file is already absent.
    if (text.trimmed().isEmpty()) {
        if (QFile::remove(path) || !QFileInfo::exists(path))
            return true;
        m_messages.inform(u"The chords could not be removed:"_s + CrLf + QDir::toNativeSeparators(path));
        return false;
    }
    if (const std::optional<QString> problem = Chords::checkSheet(text)) {
        m_messages.show(UserMessages::Icon::Exclamation, u"The chords were not saved."_s + CrLf + CrLf + *problem,
            UserMessages::Buttons::Ok);
        return false;
    }
    // Stored with LF line ends only and always a final newline, in UTF-8.
    QString lines = text;
    lines.remove(u'\r');
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    try {
        TextLines::writeBytes(path, lines.toUtf8());
    } catch (const VersalumError& e) {
        m_messages.show(UserMessages::Icon::Exclamation,
            u"The chords could not be saved:"_s + CrLf + e.description() + CrLf + CrLf + u"Nothing was changed."_s);
        return false;
    }
    return true;
}

int SongManager::ImportFiles(const QStringList& paths, Progress& progress)
{
    // An empty list only shows a message and adds nothing.
    if (paths.isEmpty()) {
        m_messages.inform(u"There were no songs added to the song book."_s);
        return 0;
    }
    // The import takes its snapshot itself, once it knows what the files replace.
    const ImportReport report = m_book.ImportFiles(paths, progress);
    // A failed file already in the inbox is set aside with the others by the next import.
    const QString inbox = QDir(m_folders.newSongsFolder()).absolutePath();
    // A failed file that sits in the inbox flags a reload, so the next import deals with it.
    for (const ImportReport::Failure& failure : report.failed) {
        for (const QString& path : paths) {
            if (QFileInfo(path).fileName() == failure.file && QFileInfo(path).absolutePath() == inbox)
                m_book.setRebuildDatabase(true);
        }
    }
    // Any addition, replacement or file left waiting also flags a reload.
    if (report.added > 0 || report.replaced > 0 || report.waiting > 0)
        m_book.setRebuildDatabase(true);
    m_messages.inform(report.text());
    // Only added songs are counted; replacements are not.
    return report.added;
}

bool SongManager::ReloadIfChanged(Progress& progress)
{
    // Returns false when nothing was flagged, and true otherwise, even when the load fails.
    if (!m_book.rebuildDatabase())
        return false;
    try {
        // Import and the search build run only when the library actually loaded.
        if (m_book.ReadSongLibrary(progress) == modSongBook::LoadResult::Loaded) {
            m_book.ImportSong(progress);
            if (m_book.lastImport().worthTelling())
                m_messages.inform(m_book.lastImport().text());
            m_book.BuildSongSearch(progress);
        }
    } catch (const std::exception& error) {
        m_messages.report(u"ReturnFromUpdate"_s, u"forUpdate"_s, error);
    }
    // The flag is cleared even after an error, so a failing load is not retried on every call.
    m_book.setRebuildDatabase(false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Help

namespace SongManagerHelp {

QString rules(int page)
{
    const QStringList parts {
        page == 0 ? u"Please follow the patterns shown when creating a new song to import into the program. "_s
                  : u"Please follow the patterns shown when typing in a new song or modifying an existing song. "_s,
        u"The first line must be the title of the song."_s,
        u"Each verse must start with a number followed by a period."_s,
        u"If there is only one chorus, it must start with Chorus:. If there are more than one chorus, each one must start with Chorus #n: where n is the chorus number."_s,
        u"In addtion, there can be a 'verse' 0. This is used to give instructions to the computer user regarding special circumstances for this song. For example, it might be:"_s
            + CrLf + u"0. Song Order: V1 V2 C V3 V4 C"_s,
    };
    QString text = parts.join(CrLf + CrLf);
    // Page 0 is for writing import files and page 1 for typing; only page 1 adds the Tab rule.
    if (page == 1)
        text += CrLf + CrLf
            + u"In the verse and chorus boxes the Tab key at the start of a line makes it continue the line above; "
              u"anywhere else it moves to the next box."_s;
    return text;
}

std::array<Sample, 3> samples(int page)
{
    std::array<Sample, 3> s {{
        {u"Song With Verse And Chorus"_s,
            u"1. The morning light is on the hill,\r\nAnd all the fields are new.\r\n\r\n"
            u"2. The evening comes, the wind is still,\r\nAnd stars are shining through.\r\n\r\n"
            u"Chorus: Sing, sing, the day is done,\r\nSing to the Holy One."_s},
        {u"Song With No Verses"_s, u"Chorus: Glory, glory, glory be,\r\nNow and through eternity."_s},
        {u"Song With Multiple Choruses"_s,
            u"1. We walk along the narrow way,\r\nWith lanterns in our hands.\r\n\r\n"
            u"Chorus #1: Lead on, lead on,\r\nInto the promised lands.\r\n\r\n"
            u"Chorus #2: Home at last, home at last,\r\nAll our wandering is past."_s},
    }};
    // Import files start with their title, so page 0 puts the title above each sample text; page 1
    // keeps the title out, since it has a box of its own.
    if (page == 0) {
        for (Sample& sample : s)
            sample.text = sample.title + CrLf + sample.text;
    }
    return s;
}

} // namespace SongManagerHelp
