#pragma once

#include "console/SongPanelLogic.h"
#include "console/SongPanelPorts.h"
#include "projection/ProjectionContent.h"

#include <QFrame>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class ThemedButton;
class ConsoleShape;
class forControl;

// The song panel of the console (picView(0)): choosing a song by title, number, search, favourites or
// history, and putting its verses and choruses on the screen. It gives the projection the title and
// text of song verses and choruses.
class SongPanel : public QFrame, public ContentSource {
    Q_OBJECT
public:
    SongPanel(forControl& console, QWidget* parent);

    // --- library and lists
    void FillSongNumberLists();
    void SetBookCombos();
    void lstTitleClick();
    void ShowTheSong();
    void ProcessSong();
    void ResetSongButtons();
    void UpdateSongButton(int n);

    // --- showing parts
    void cmdV_Click(int index);
    void cmdC_Click(int index);
    void cmdCycle_Click();
    void cmdSelectSong_Click(int index);
    void lstTitle_Click();
    void lstTitle_DblClick();
    void cboNumber_Click(int index);
    void lstVerses_Click();
    void lstChoruses_Click();

    // --- search
    void SearchLyrics();
    void lstSearchClick();
    void lstSearchDblClick();
    void cmdResetClick();
    void cmdReset_Click();
    void cmdLetterClick(int letter);
    void SetButtonsAfterSearch();
    bool searchMode() const;

    // --- favourites, history, usage, key
    void UpdateFavorite();
    void DeleteFavorite();
    void SaveFavorite();
    void LoadFavorites();
    void UpdateListHistory();
    void UpdateUsage();
    void ShowKeyHelp();

    // The panel's enabling when it becomes active or inactive.
    void setPartButtonsEnabled(bool enabled);
    void setShowKeyOnProjector(bool on) { m_showKeyOnProjector = on; }

    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override;

    // State of the song on the panel.
    int CurrentSong = 0;
    int SongVersePosition = 0;
    int SongChorusPosition = 0;
    QString SongPartKind;
    bool SongNumberEventsOn = true;
    bool SongPanelTarget = true;
    int SelectedTitlePosition = -1;
    int LastTitleSong = 0;
    int LastTitlePosition = 0;
    std::vector<QString> SongVerses; // verse n at n - 1
    std::vector<QString> SongChoruses; // chorus n at n - 1
    int SongVerseCount() const { return int(SongVerses.size()); }
    int SongChorusCount() const { return int(SongChoruses.size()); }
    int LastMarkedButton() const { return m_marks.lastMarkedButton(); }

    // Controls.
    QListWidget* lstTitle;
    QListWidget* lstSearch;
    std::array<QComboBox*, 3> cboNumber;
    std::array<QLabel*, 3> lblSongBook;
    std::array<ConsoleShape*, 2> shpSong;
    ConsoleShape* linSong;
    QListWidget* lstVerses;
    QListWidget* lstChoruses;
    std::array<ThemedButton*, 15> cmdV {}; // 1..14 on the panel; 0 is the hidden "V"
    std::array<ThemedButton*, 7> cmdC {}; // 1..6; 0 is the hidden "C"
    ThemedButton* cmdCycle;
    std::array<ThemedButton*, 2> cmdSelectSong;
    QLabel* lblSongShowVerse;
    QLabel* lblSongShowChorus;
    QLabel* lblSongTitleHead;
    QLabel* lblSongLyricsHead;
    QLabel* lblSongChorusHead;
    QLabel* lblSongHistory;
    QLabel* lblSongFavorites;
    QLabel* lblSongKey;
    QLabel* lblSongLstSearch;
    QLabel* lblSearch;
    QLineEdit* txtSearch;
    QLineEdit* txtKey;
    ThemedButton* cmdKeyHelp;
    ThemedButton* cmdReset;
    std::array<ThemedButton*, 26> cmdLetter;
    QComboBox* cboFav;
    std::array<ThemedButton*, 2> cmdFav;
    QComboBox* cboHistory;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void colourPartButton(int button, PartButtonLook look);
    void showPart(QChar kind, int index);
    void clearAfterSearchKey();
    void txtSearch_KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void txtKey_Enter();
    void txtKey_LostFocus();
    void cboHistory_Choose(int index, bool thenShow);
    void selectTitlePosition(int position);
    QString selectedTitle() const;
    SongLibraryPort* songs() const;

    forControl& m_console;
    SongButtonMarks m_marks;
    QString m_storedKey;
    QString m_verseText; // the song texts as read, CR LF kept
    QString m_chorusText;
    bool m_showKeyOnProjector = false;
    bool m_swallowedKeyUp = false;
    bool m_keyBoxEdited = false;
};
