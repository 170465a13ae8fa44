/*
 * Keeps the console's current song and serves its verses and choruses to the projection. A song is
 * picked with chooseSong or setCurrentSong, then readCurrentSong loads its record, key, texts and
 * chords from the library, and splitParts cuts those texts into verse and chorus lists and
 * rebuilds the song's own order from its notes; readCurrentSong must run first, since splitParts
 * works on the texts it stored. setShownPart, nextCyclePart and the marking calls track which part
 * is on the screen, and each change is announced through a signal so the panel and the manager can
 * mirror it. The history is a newest-first list of titles with their title-list positions, which
 * keepHistory moves to a new title list.
 */
#include "songs/SongSelection.h"

#include "base/ErrorReport.h"
#include "base/VbConvert.h"

#include <QHash>

using namespace Qt::StringLiterals;

SongSelection::SongSelection(UserMessages& messages, QObject* parent)
    : QObject(parent)
    , m_messages(messages)
{
}

// Trailing spaces are cut from the title, and the key is added only when shown and not empty or
// "-": title "Amazing Grace  " with key " G " gives "Amazing Grace (Key: G)", and with key "-"
// gives "Amazing Grace".
QString SongSelection::projectedTitle(const QString& title, const QString& key, bool showKey)
{
    const QString trimmed = VbConvert::rtrim(title);
    const QString shownKey = key.trimmed();
    return showKey && !shownKey.isEmpty() && shownKey != u"-"_s ? trimmed + u" (Key: "_s + shownKey + u")"_s : trimmed;
}

std::array<QString, 3> SongSelection::songNumbers(const SongLibraryPort::Song& song)
{
    std::array<QString, 3> numbers;
    for (std::size_t b = 0; b < 3; ++b)
        numbers[b] = song.bookNumbers[b] > 0 ? formatBookNumber(song.bookNumbers[b]) : u"---"_s;
    return numbers;
}

QString SongSelection::songNumberText(int book) const
{
    // A book outside 0..2 gives an empty string instead of indexing past the array.
    return book >= 0 && book < 3 ? songNumbers(m_song)[std::size_t(book)] : QString();
}

std::optional<ProjectedText> SongSelection::projectedText(int part, ContentKind kind) const
{
    // Only song verses and choruses come from this source; any other kind gets nothing here.
    if (kind != ContentKind::SongVerse && kind != ContentKind::SongChorus)
        return std::nullopt;
    ProjectedText result;
    // No title while no song is chosen, but the numbers and texts still come from the record and
    // parts last read.
    result.title = m_currentSong > 0 ? projectedTitle(m_song.title, m_keyText, m_showKeyOnProjector) : QString();
    result.text = partText(kind == ContentKind::SongVerse ? PartKind::Verse : PartKind::Chorus, part);
    result.songNumbers = songNumbers(m_song);
    return result;
}

void SongSelection::chooseSong(int record, int position, bool fromTitleList)
{
    // Every choice records its position, but only a choice from the title list updates the song
    // that returnToTitleSong restores after a search.
    m_selectedTitlePosition = position;
    m_currentSong = record;
    if (fromTitleList) {
        m_lastTitleSong = record;
        m_lastTitlePosition = position;
    }
    emit currentSongChanged(record);
}

void SongSelection::setCurrentSong(int record)
{
    m_currentSong = record;
    emit currentSongChanged(record);
}

void SongSelection::returnToTitleSong()
{
    setCurrentSong(m_lastTitleSong);
}

bool SongSelection::readCurrentSong()
{
    if (!m_library || m_currentSong <= 0)
        return false;
    m_song = m_library->song(m_currentSong);
    const QString key = VbConvert::rtrim(m_song.key);
    // A stored key of "-" means no key and is kept as an empty string.
    m_storedKey = key == u"-"_s ? QString() : key;
    SongLibraryPort::Texts texts;
    // A failed read is reported and leaves a default, empty Texts in m_texts, so the previous
    // song's texts do not linger; the call still returns true and emits textsChanged.
    try {
        texts = m_library->readSong(m_currentSong);
    } catch (const std::exception& error) {
        m_messages.report(u"ShowTheSong"_s, u"modSongBook"_s, error);
    }
    m_texts = texts;
    m_chords = Chords::parseSheet(m_library->chordSheet(m_currentSong));
    emit textsChanged();
    return true;
}

Chords::Sheet SongSelection::chordsInKey() const
{
    // What is typed in the key box wins over the stored key; an empty or "-" key returns the
    // chords as written, untransposed.
    const QString key = m_keyText.trimmed().isEmpty() ? m_storedKey : m_keyText.trimmed();
    return key.isEmpty() || key == u"-"_s ? m_chords : Chords::transposeSheet(m_chords, key);
}

void SongSelection::clearTexts()
{
    // Only the chords and the verse and chorus texts are emptied; the notes and the song record
    // stay.
    m_chords = {};
    m_texts.verseText.clear();
    m_texts.chorusText.clear();
    emit textsChanged();
}

bool SongSelection::splitParts()
{
    // The lists are cleared first so an over-long song, or a missing library, leaves no parts;
    // only the over-long case returns false.
    m_verses.clear();
    m_choruses.clear();
    m_partKind.clear();
    bool listed = true;
    if (m_library) {
        SongLibraryPort::Parts parts = m_library->processSong(m_texts.verseText, m_texts.chorusText);
        if (parts.overLong) {
            listed = false;
        } else {
            m_verses = std::move(parts.verses);
            m_choruses = std::move(parts.choruses);
        }
    }
    // The order is built after the lists are set, because it is given the new verse and chorus
    // counts.
    m_order.setOrder(SongOrder::fromNotes(m_texts.notesText, SongVerseCount(), SongChorusCount()));
    emit partsChanged();
    return listed;
}

QString SongSelection::partText(PartKind kind, int number) const
{
    const std::vector<QString>& parts = kind == PartKind::Verse ? m_verses : m_choruses;
    // Parts are numbered from 1 and stored from index 0; 0 or a number past the count gives an
    // empty string.
    return number >= 1 && number <= int(parts.size()) ? parts[std::size_t(number - 1)] : QString();
}

void SongSelection::setShownPart(PartKind kind, int number)
{
    // Verse n is button n and chorus n is button 100 + n, so chorus 2 marks button 102; the kind
    // letter "V" or "C" is what the classic cycle continues from.
    int button = number;
    if (kind == PartKind::Verse) {
        m_versePosition = number;
        m_partKind = u"V"_s;
    } else {
        m_chorusPosition = number;
        m_partKind = u"C"_s;
        button = 100 + number;
    }
    m_order.shown({kind, number});
    emit partMarksChanged({{button, PartButtonLook::Current}});
}

void SongSelection::setPartPosition(PartKind kind, int number)
{
    (kind == PartKind::Verse ? m_versePosition : m_chorusPosition) = number;
}

std::optional<SongPartRef> SongSelection::nextCyclePart() const
{
    // With a song order, the first call after a restart (no part kind yet) gives its first entry
    // and later calls follow the cursor; without one, the classic cycle works from the kind and
    // the two positions.
    if (!m_order.empty())
        return m_partKind.isEmpty() ? m_order.order().front() : m_order.next();
    return ::nextCyclePart(m_partKind, m_versePosition, m_chorusPosition, SongVerseCount(), SongChorusCount());
}

void SongSelection::resetParts()
{
    m_marks.reset();
    m_versePosition = 0;
    m_chorusPosition = 0;
    // As the classic cycle starts again from its first part after a blank screen, so does the song's order.
    m_order.restart();
    emit partsReset();
}

void SongSelection::markPartButton(int n)
{
    // A signal goes out only when the marks report changes.
    const std::vector<SongButtonMarks::Change> changes = m_marks.update(n);
    if (!changes.empty())
        emit partMarksChanged(changes);
}

void SongSelection::clearMarking()
{
    m_versePosition = 0;
    m_chorusPosition = 0;
    // Button 0 marks nothing, so no part button is left current.
    markPartButton(0);
    m_partKind.clear();
    m_order.restart();
}

void SongSelection::startFresh()
{
    // Unlike resetParts, the positions and the button marks are left as they are.
    m_panelTarget = true;
    m_partKind.clear();
    m_order.restart();
}

bool SongSelection::addToHistory(const QString& listedTitle, int position)
{
    if (!hasSong())
        return false;
    // The duplicate test uses listedTitle as given, while the entry stored is the library record's
    // title with trailing spaces cut.
    for (const SongHistoryEntry& entry : m_history)
        if (entry.title == listedTitle)
            return false;
    m_history.insert(
        m_history.begin(), SongHistoryEntry {VbConvert::rtrim(m_library->song(m_currentSong).title), position});
    emit historyChanged();
    return true;
}

void SongSelection::clearHistory()
{
    m_history.clear();
    emit historyChanged();
}

void SongSelection::keepHistory(const QStringList& titleList)
{
    QHash<QString, int> positions;
    positions.reserve(titleList.size());
    // Walking backwards lets the first occurrence of a repeated title win: for ["A", "B", "A"],
    // "A" maps to 0.
    for (qsizetype i = titleList.size() - 1; i >= 0; --i)
        positions.insert(titleList[i], int(i));
    std::vector<SongHistoryEntry> kept;
    // Entries keep their order; only those whose title is still listed survive, with their new
    // positions. historyChanged is emitted even when nothing changed.
    for (const SongHistoryEntry& entry : m_history) {
        const auto found = positions.constFind(entry.title);
        if (found != positions.cend())
            kept.push_back({entry.title, *found});
    }
    m_history = std::move(kept);
    emit historyChanged();
}

void SongSelection::UpdateUsage(const QString& title)
{
    if (usageLogPaused())
        return;
    try {
        // Without a library nothing is written, and a failing write is reported, not passed on.
        if (m_library)
            m_library->updateUsage(VbConvert::rtrim(title));
    } catch (const std::exception& error) {
        m_messages.report(u"UpdateUsage"_s, u"forControl"_s, error);
    }
}

void SongSelection::setRehearsal(bool on)
{
    // Setting the same value again emits nothing.
    if (m_rehearsal == on)
        return;
    m_rehearsal = on;
    emit rehearsalChanged(on);
}

QString SongSelection::enterKey(const QString& boxText)
{
    if (!hasSong())
        return boxText;
    // The library decides what is stored; the box then shows that stored value, not the raw text.
    m_storedKey = m_library->keyEntered(m_currentSong, boxText);
    return m_storedKey;
}

QString SongSelection::leaveKey(const QString& boxText)
{
    // Leaving the box with the stored text unchanged makes no library call.
    if (!hasSong() || boxText == m_storedKey)
        return boxText;
    m_storedKey = m_library->keyLeft(m_currentSong, boxText);
    return m_storedKey;
}
