#pragma once

#include "projection/ProjectionContent.h"
#include "songs/Chords.h"
#include "songs/SongLibraryPort.h"
#include "songs/SongOrder.h"
#include "songs/SongPanelLogic.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class UserMessages;

// One entry of the song history: the title and its position in the title list.
struct SongHistoryEntry {
    QString title;
    int titlePosition = 0;
    friend bool operator==(const SongHistoryEntry&, const SongHistoryEntry&) = default;
};

// The song on the console, without widgets: the chosen record, its texts and parts, which part is on
// the screen, the marks of the part buttons, the history and the usage log. The song panel mirrors it
// after each call through the signals; the song manager observes the same signals. It is the projection's
// source of song verses and choruses: their title, key and hymnal numbers come from here.
class SongSelection : public QObject, public ContentSource {
    Q_OBJECT
public:
    explicit SongSelection(UserMessages& messages, QObject* parent = nullptr);

    void setLibrary(SongLibraryPort* library) { m_library = library; }
    SongLibraryPort* library() const { return m_library; }
    // A library and a chosen song: what the key box and the writers need.
    bool hasSong() const { return m_library && m_currentSong > 0; }

    // Choosing a song from a list. Chosen from the title list, the song is also the one a search returns
    // to.
    void chooseSong(int record, int position, bool fromTitleList);
    // A song number list names the song before the title list follows it.
    void setCurrentSong(int record);
    // Leaving the search results: the song chosen from the title list becomes current again.
    void returnToTitleSong();

    // Reads the current song's record and texts (ShowTheSong); false when there is no song to read.
    // A file that cannot be read is reported and leaves the texts empty.
    bool readCurrentSong();
    // The search results show no song texts until one is chosen.
    void clearTexts();
    // Splits the texts into verses and choruses (ProcessSong). false when the song has too many parts:
    // the library showed its message and nothing is listed.
    bool splitParts();

    // Showing a part: records it as the one on the screen.
    void setShownPart(PartKind kind, int number);
    // Sets the verse or chorus position without showing the part.
    void setPartPosition(PartKind kind, int number);
    // The part Cycle shows next: the song's own order where its notes hold one, else the classic cycle.
    std::optional<SongPartRef> nextCyclePart() const;
    // The song's own order (empty: the classic cycle) and the entry of it last shown (-1 before the first).
    const std::vector<SongPartRef>& songOrder() const { return m_order.order(); }
    int songOrderPosition() const { return m_order.position(); }
    // A new song or a blank screen: no part marked, the positions back to 0 (the part kind stays).
    void resetParts();
    // Marks part button n (verse n or 100 + chorus n; 0 marks nothing) as shown now (UpdateSongButton).
    void markPartButton(int n);
    void setLastMarkedButton(int n) { m_marks.setLastMarkedButton(n); }
    // Scripture went on the screen: no song part is current any more.
    void clearMarking();
    // The console opens: nothing shown yet.
    void startFresh();

    // The history, newest first. A title already in it is not added again (UpdateListHistory).
    bool addToHistory(const QString& listedTitle, int position);
    void clearHistory();
    // The library was read anew (song manager, restore): each entry finds its title's new place in the
    // title list; entries whose songs are gone (deleted, renamed) are dropped.
    void keepHistory(const QStringList& titleList);
    const std::vector<SongHistoryEntry>& history() const { return m_history; }

    // Writes a usage line for the song put on the screen; the library keeps one line per song in a row.
    // Nothing is written during a rehearsal or in single-monitor practice: the usage report counts services.
    void UpdateUsage(const QString& title);
    // The console's rehearsal switch; off at every start, so a forgotten switch costs one rehearsal at most.
    void setRehearsal(bool on);
    bool rehearsal() const { return m_rehearsal; }
    void setPracticeMode(std::function<bool()> practice) { m_practice = std::move(practice); }
    bool usageLogPaused() const { return m_rehearsal || (m_practice && m_practice()); }

    // The key box of the current song: Enter and leaving the box. Returns what the box shows afterwards.
    QString enterKey(const QString& boxText);
    QString leaveKey(const QString& boxText);
    QString storedKey() const { return m_storedKey; }

    // The key as the panel's key box shows it, typed but perhaps not yet stored: the projected title carries it
    // when the key option and the projector option are on.
    void setKeyText(const QString& key) { m_keyText = key; }
    void setShowKeyOnProjector(bool on) { m_showKeyOnProjector = on; }
    // The current song's number in book 0..2 as its number list shows it; "---" where it has none.
    QString songNumberText(int book) const;
    // The song title as projected, with " (Key: …)" when the key is shown and is not empty or "-". The one
    // rule for the screen, the service order's miniature and the stage view.
    static QString projectedTitle(const QString& title, const QString& key, bool showKey);
    // Numbers of books 1..3 of a song as the number lists show them.
    static std::array<QString, 3> songNumbers(const SongLibraryPort::Song& song);
    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override;

    int CurrentSong() const { return m_currentSong; }
    int SelectedTitlePosition() const { return m_selectedTitlePosition; }
    int LastTitleSong() const { return m_lastTitleSong; }
    int LastTitlePosition() const { return m_lastTitlePosition; }
    int SongVersePosition() const { return m_versePosition; }
    int SongChorusPosition() const { return m_chorusPosition; }
    QString SongPartKind() const { return m_partKind; }
    bool SongPanelTarget() const { return m_panelTarget; }
    const std::vector<QString>& SongVerses() const { return m_verses; } // verse n at n - 1
    const std::vector<QString>& SongChoruses() const { return m_choruses; } // chorus n at n - 1
    int SongVerseCount() const { return int(m_verses.size()); }
    int SongChorusCount() const { return int(m_choruses.size()); }
    int LastMarkedButton() const { return m_marks.lastMarkedButton(); }
    // The text of verse or chorus n; "" outside the song.
    QString partText(PartKind kind, int number) const;

    // The current song's chords as written, and moved to the key the console's key box holds for it.
    const Chords::Sheet& chordSheet() const { return m_chords; }
    Chords::Sheet chordsInKey() const;
    // The current song's record as last read, and its texts with their CR LF line ends.
    const SongLibraryPort::Song& song() const { return m_song; }
    QString verseText() const { return m_texts.verseText; }
    QString chorusText() const { return m_texts.chorusText; }
    QString notesText() const { return m_texts.notesText; }

signals:
    void currentSongChanged(int record);
    // After readCurrentSong and clearTexts.
    void textsChanged();
    // After splitParts: the verse and chorus lists changed.
    void partsChanged();
    // The looks of part buttons to apply, in order.
    void partMarksChanged(const std::vector<SongButtonMarks::Change>& changes);
    // After resetParts: every part button back to normal.
    void partsReset();
    void historyChanged();
    void rehearsalChanged(bool on);

private:
    UserMessages& m_messages;
    SongLibraryPort* m_library = nullptr;
    int m_currentSong = 0;
    int m_selectedTitlePosition = -1;
    int m_lastTitleSong = 0;
    int m_lastTitlePosition = 0;
    int m_versePosition = 0;
    int m_chorusPosition = 0;
    QString m_partKind;
    bool m_panelTarget = true;
    SongLibraryPort::Song m_song {};
    SongLibraryPort::Texts m_texts;
    QString m_storedKey;
    QString m_keyText;
    bool m_showKeyOnProjector = false;
    bool m_rehearsal = false;
    std::function<bool()> m_practice;
    std::vector<QString> m_verses;
    std::vector<QString> m_choruses;
    SongButtonMarks m_marks;
    SongOrder::Cursor m_order;
    Chords::Sheet m_chords;
    std::vector<SongHistoryEntry> m_history;
};
