// The library's own small files: favourites (favorites.txt and its backup), the yearly usage logs, and
// the keys of songs saved from the key boxes.
#include "songs/SongLibraryFiles.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"
#include "songs/SongBookShared.h"
#include "songs/modSongBook.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;
using namespace modFileOps;
using namespace SongBookShared;

namespace {
// Gives month-day-year, so 7 April 2025 becomes "04-07-2025". Both usage logs start their lines
// with this text, and logWholeTitle finds today's lines by matching that same prefix.
QString usageDate(const QDate& day)
{
    return day.toString(u"MM-dd-yyyy"_s);
}
} // namespace

// The three references are kept as they are, so the caller must keep the folders, settings and
// messages alive for as long as this object is used.
SongLibraryFiles::SongLibraryFiles(DataFolders& folders, SettingsStore& settings, UserMessages& messages)
    : m_folders(folders)
    , m_settings(settings)
    , m_messages(messages)
{
}

// ---------------------------------------------------------------------------------------------
// Favourites and usage

bool SongLibraryFiles::SaveFavorite(const QStringList& entries)
{
    const QString favorites = m_folders.ProgramDataFolder + u"favorites.txt"_s;
    const QString backup = m_folders.ProgramDataFolder + u"favorites.bak"_s;
    try {
        // An empty list removes both files instead of writing an empty one. LoadFavorites then
        // finds neither file and returns no hits without a message.
        if (entries.isEmpty()) {
            QFile::remove(favorites);
            QFile::remove(backup);
            return true;
        }
        // If replaceFile fails, that becomes an access error for the backup path, and the catch
        // below reports it like a failed write.
        TextLines::write(favorites, entries);
        if (!replaceFile(favorites, backup))
            throw pathFileAccessError(backup);
        return true;
    } catch (const VersalumError& e) {
        m_messages.report(u"SaveFavorite"_s, Module, e);
        return false;
    }
}

std::vector<SongHit> SongLibraryFiles::LoadFavorites(const QStringList& titleList)
{
    const QString favorites = m_folders.ProgramDataFolder + u"favorites.txt"_s;
    const QString backup = m_folders.ProgramDataFolder + u"favorites.bak"_s;
    std::vector<SongHit> found;
    if (!QFileInfo::exists(favorites) && !QFileInfo::exists(backup))
        return found;
    QStringList lines;
    try {
        const QByteArray bytes = TextLines::readBytes(favorites);
        // An empty file is thrown as InputPastEnd so the catch treats it like a missing one: it is
        // removed, it is not called unreadable, and the backup takes its place.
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
            // If the rename fails, the message names favorites.txt itself as where the unreadable
            // file remains.
            if (!QFile::rename(favorites, m_folders.ProgramDataFolder + keptAs))
                keptAs = u"favorites.txt"_s; // left where it is
        } else {
            QFile::remove(favorites);
        }
        const QString kept = unreadable
            ? u"\r\nThe unreadable file was kept as "_s + m_folders.ProgramDataFolder + keptAs + u"."_s
            : QString();
        // With no backup, only an unreadable file is reported. An empty or missing one just gives
        // no hits.
        if (!QFileInfo::exists(backup)) {
            if (unreadable)
                m_messages.inform(u"The list of favorite songs could not be read; there is no backup copy."_s + kept);
            return found;
        }
        try {
            // A backup that cannot be read either gives no hits and no message.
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
    // Positions are inserted from last to first, so later inserts overwrite and each title keeps
    // its first position. For ["A","B","A"], "A" maps to 0. Favourite lines missing from the list
    // are skipped, and a line repeated in the file gives a repeated hit.
    for (int p = int(titleList.size()) - 1; p >= 0; --p)
        positions.insert(titleList[p], p);
    for (const QString& line : std::as_const(lines)) {
        const auto it = positions.constFind(line);
        if (it != positions.constEnd())
            found.push_back({titleList[it.value()], it.value()});
    }
    return found;
}

QString SongLibraryFiles::usageFileName(int year)
{
    // The year is zero-padded to four digits, so 987 gives "0987 - Song Usage.txt".
    return u"%1 - Song Usage.txt"_s.arg(year, 4, 10, QChar(u'0'));
}

QString SongLibraryFiles::wholeTitleUsageFileName(int year)
{
    return u"%1 - Song Usage (UTF-8).txt"_s.arg(year, 4, 10, QChar(u'0'));
}

QString SongLibraryFiles::usageFile(int year) const
{
    return m_folders.songUsageFolder() + usageFileName(year);
}

QString SongLibraryFiles::wholeTitleUsageFile(int year) const
{
    return m_folders.songUsageFolder() + wholeTitleUsageFileName(year);
}

void SongLibraryFiles::logWholeTitle(const QString& title, const QDate& today)
{
    const QString path = wholeTitleUsageFile(today.year());
    const QString prefix = usageDate(today) + u" - "_s;
    // A default QDate never equals a real date, so the first call always reads the file. After
    // that, the set is rebuilt only when the date changes.
    if (m_usageDay != today) {
        // After a restart the same service date must not count its songs again.
        m_usageToday.clear();
        QFile file(path);
        // If the log cannot be opened (for example, it does not exist yet), the set stays empty
        // and every title counts as new.
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : TextLines::splitText(QString::fromUtf8(file.readAll())))
                if (line.startsWith(prefix))
                    m_usageToday.insert(line.mid(prefix.size()));
        }
        m_usageDay = today;
    }
    if (m_usageToday.contains(title))
        return;
    // The line is written as UTF-8 bytes ending in CRLF. The title goes into the set only after
    // the append succeeds, so a failed write is tried again next time.
    TextLines::appendBytes(path, (prefix + title + u"\r\n"_s).toUtf8());
    m_usageToday.insert(title);
}

bool SongLibraryFiles::UpdateUsage(const QString& selectedTitle, const QDate& today)
{
    const bool track = Settings::TrackSongUsage.readOrDefault(m_settings);
    // With tracking off, nothing is written to either log.
    if (!track)
        return false;
    const QString title = VbConvert::rtrim(selectedTitle);
    bool written = false;
    try {
        CreateDirectoryStruct(m_folders.songUsageFolder());
        // The comparison and m_lastUsageTitle use the untrimmed selectedTitle, while the lines
        // carry the trimmed title.
        if (selectedTitle != m_lastUsageTitle) {
            // A title outside Windows-1252 keeps its "&#N;" codes instead of turning into unreadable bytes.
            TextLines::append(usageFile(today.year()), {usageDate(today) + u" - "_s + StoredTitle::encode(title)});
            m_lastUsageTitle = selectedTitle;
            written = true;
        }
        // This runs even when the legacy line was skipped as a repeat, since the companion log
        // keeps its own once-per-date set. If it throws after the legacy line was written, the
        // result is still true.
        logWholeTitle(title, today);
    } catch (const VersalumError& e) {
        m_messages.report(u"UpdateUsage"_s, u"forControl"_s, e);
    }
    return written;
}

// ---------------------------------------------------------------------------------------------
// Keys (the library's records and index, through its writers)

QString modSongBook::shownKey(int record, bool consoleBox) const
{
    // Records are numbered from 1; slot 0 is never a song. Out-of-range numbers show an empty key.
    if (record < 1 || record > m_songCount)
        return {};
    const QString key = m_records[record].key();
    // "-" stands for no key. The console box shows it as empty, and other boxes show "-".
    return consoleBox && key == u"-"_s ? QString() : key;
}

bool modSongBook::saveKey(int record, const QString& key)
{
    if (record < 1 || record > m_songCount)
        return false;
    // An unchanged key returns true without rewriting anything.
    if (m_records[record].key() == key)
        return true; // nothing changed: no rewrite
    m_records[record].setKey(key);
    // The book file is updated only if UpdateSongData succeeds, because && short-circuits.
    return UpdateSongData(record) && UpdateSongBook(record, m_records[record].IndexLine(), key);
}

QString modSongBook::keyEntered(int record, const QString& boxText, bool consoleBox)
{
    const std::optional<QString> key = SongKeys::enterKey(boxText);
    // No value means the box text was not accepted, so the box goes back to the stored key.
    if (!key)
        return shownKey(record, consoleBox);
    saveKey(record, *key);
    // An empty key is shown as "-" outside the console box, the same as shownKey would give.
    return consoleBox || !key->isEmpty() ? *key : u"-"_s;
}

QString modSongBook::keyLeftConsole(int record, const QString& boxText)
{
    const std::optional<QString> key = SongKeys::leaveConsoleKey(boxText);
    if (!key)
        return shownKey(record, true);
    saveKey(record, *key);
    return *key;
}

QString modSongBook::keyLeftManager(int record, const QString& boxText) const
{
    // This one only normalises the text; it never saves, unlike the two handlers above.
    const std::optional<QString> key = SongKeys::leaveManagerKey(boxText);
    return key ? *key : shownKey(record, false);
}
