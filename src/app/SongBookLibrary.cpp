/*
 * Implements the song panel's library port over modSongBook. loadLibrary reads the library,
 * imports dropped songs, builds or keeps the lyrics search and reports any error. The other
 * methods are thin translations. They take 1-based record numbers and check them where an
 * out-of-range record must give an empty or false answer. They then reshape the book's results
 * into the port's vectors, pairs and optionals.
 */
#include "app/SongBookLibrary.h"
#include <QFile>

#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "songs/Chords.h"
#include "songs/modSongBook.h"

using namespace Qt::StringLiterals;

bool SongBookLibrary::loadLibrary()
{
    try {
        m_book.setRebuildDatabase(false);
        // Only EndProgram makes this return false. A caught error is reported and still returns
        // true, so the panel goes on with whatever was loaded.
        if (m_book.ReadSongLibrary(m_progress) == modSongBook::LoadResult::EndProgram)
            return false;
        // An unchanged library keeps the search file built for it; building it reads every song file.
        if (!m_book.ImportSong(m_progress) && m_book.SongSearchCurrent())
            m_progress.close();
        else
            m_book.BuildSongSearch(m_progress);
        // One summary for everything dropped into the inbox, never a box per file.
        if (m_book.lastImport().worthTelling())
            m_messages.inform(m_book.lastImport().text());
    } catch (const std::exception& error) {
        m_messages.report(u"ReadSongLibrary"_s, u"modSongBook"_s, error);
    }
    return true;
}

int SongBookLibrary::songCount() const
{
    return m_book.songCount();
}

SongLibraryPort::Song SongBookLibrary::song(int record) const
{
    const SongRecord& r = m_book.record(record);
    return {r.title(), {r.BookNumber(1), r.BookNumber(2), r.BookNumber(3)}, r.key()};
}

bool SongBookLibrary::songFileExists(int record) const
{
    // An out-of-range record, such as 0 or songCount() + 1, answers false before record() is
    // called.
    return record >= 1 && record <= m_book.songCount() && modFileOps::File_Exists(m_book.record(record).filePath());
}

QString SongBookLibrary::songFilePath(int record) const
{
    if (record < 1 || record > m_book.songCount())
        return {};
    QString path = m_book.record(record).filePath();
    // Trailing spaces are trimmed from the stored path. An out-of-range record gives an empty
    // path, which chordSheet takes as no song.
    while (path.endsWith(u' '))
        path.chop(1);
    return path;
}

QString SongBookLibrary::bookName(int book) const
{
    return m_book.bookNames().at(std::size_t(book));
}

bool SongBookLibrary::bookInUse(int book) const
{
    return m_book.useBooks().at(std::size_t(book));
}

SongLibraryPort::Texts SongBookLibrary::readSong(int record)
{
    const SongTexts texts = m_book.readSong(record);
    return {texts.verseText, texts.chorusText, texts.notesText};
}

SongLibraryPort::Parts SongBookLibrary::processSong(const QString& verseText, const QString& chorusText)
{
    const SongParts parts = ProcessSong(verseText, chorusText, m_messages);
    Parts result;
    result.overLong = parts.overLong;
    // SongParts keeps verses and choruses from index 1, and slot 0 is skipped. A song with 3
    // verses copies SongVerses[1] to [3] into a vector indexed 0 to 2.
    for (int v = 1; v <= parts.SongVerseCount; ++v)
        result.verses.push_back(parts.SongVerses[std::size_t(v)]);
    for (int c = 1; c <= parts.SongChorusCount; ++c)
        result.choruses.push_back(parts.SongChoruses[std::size_t(c)]);
    return result;
}

std::vector<std::pair<QString, int>> SongBookLibrary::searchLyrics(const QString& text)
{
    std::vector<std::pair<QString, int>> results;
    for (const SongHit& hit : m_book.SearchLyrics(text))
        results.emplace_back(hit.title, hit.number);
    return results;
}

std::optional<QChar> SongBookLibrary::filterSearchKey(const QString& textSoFar, QChar typed) const
{
    const SearchKeyResult result = searchKeyPress(textSoFar, typed.unicode(), false);
    // A keyAscii of 0 means the key is refused; any other value is returned as the character to
    // use.
    if (result.keyAscii == 0)
        return std::nullopt;
    return QChar(char16_t(result.keyAscii));
}

int SongBookLibrary::letterJump(const QStringList& titles, int selected, int letter) const
{
    // The :: prefix calls the free function rather than recursing into this member.
    return ::letterJump(titles, selected, letter);
}

QString SongBookLibrary::keyEntered(int record, const QString& boxText)
{
    return m_book.keyEntered(record, boxText, true);
}

QString SongBookLibrary::keyLeft(int record, const QString& boxText)
{
    return m_book.keyLeftConsole(record, boxText);
}

std::vector<std::pair<QString, int>> SongBookLibrary::loadFavorites(const QStringList& titleList)
{
    std::vector<std::pair<QString, int>> found;
    for (const SongHit& hit : m_book.LoadFavorites(titleList))
        found.emplace_back(hit.title, hit.number);
    return found;
}

void SongBookLibrary::saveFavorites(const QStringList& titles)
{
    m_book.SaveFavorite(titles);
}

void SongBookLibrary::updateUsage(const QString& title)
{
    m_book.UpdateUsage(title);
}

QString SongBookLibrary::chordSheet(int record) const
{
    const QString song = songFilePath(record);
    if (song.isEmpty())
        return {};
    QFile file(Chords::companionPath(song));
    // A sheet that cannot be read leaves the song without chords: the words are what must be shown.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
