#pragma once

#include "console/SongPanelPorts.h"
#include "projection/ProjectionContent.h"
#include "songs/SongPanelLogic.h"
#include "ui/StretchLayout.h"

#include <QFrame>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class ThemedButton;
class ConsoleShape;
class SongSelection;
struct ConsoleServices;

// The song panel of the console (picView(0)): choosing a song by title, number, search, favourites or
// history, and putting its verses and choruses on the screen. The song itself (record, texts, parts,
// positions, history) lives in SongSelection; the panel mirrors it. The panel reaches the console's
// own controls only through its signals, which the console connects.
class SongPanel : public QFrame {
    Q_OBJECT
public:
    static inline const QString NoSongsFound = QStringLiteral("No songs found");
    SongPanel(ConsoleServices& services, SongSelection& selection, QWidget* parent);
    ~SongPanel() override;

    SongSelection& selection() const { return m_selection; }
    // Lays the controls out for the panel's present size: past the classic size the title and verse columns
    // grow, the buttons keep their size.
    void fitToSize(bool fontChanged = false) { m_stretch.resizeTo(size(), fontChanged); }

    // --- library and lists
    void FillSongNumberLists();
    void SetBookCombos();
    // Shows the song selected in the title list, or the one a search result chose (lstTitleClick).
    void showSelectedTitle();
    void ShowTheSong();
    void ProcessSong();
    void ResetSongButtons();
    void UpdateSongButton(int n);
    void SearchLyrics();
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
    // Stores a key typed into the key box and not yet saved. The console calls it when it closes, so that
    // the save never waits for a focus change while windows are being torn down.
    void saveKeyBox();
    // Stops watching the panel's boxes: their focus changes while they are destroyed must not call back.
    void detachFilters();

    // --- what the console asks of the panel
    void setActivePanel(::Panel panel) { m_activePanel = panel; } // ::Panel: QFrame has a Panel of its own
    // The panel's enabling when it becomes active or inactive.
    void setPartButtonsEnabled(bool enabled);
    // Another panel became active: a search result cannot be chosen from there.
    void disableSelectButtons();
    // Reset is offered while the search box holds text.
    void updateResetButton();
    // The key box and its help: shown when the key option is on; the key joins the projected title
    // when onProjector is set too.
    void setShowSongKey(bool shown, bool onProjector);
    // The console's load step: search buttons hidden, title list in its place, button captions.
    void prepareForLoad();
    void focusTitles();
    void focusCycle();
    void focusSearch();
    void focusFavorites();
    // After a blank or black screen: the search box while it can take text, else Cycle.
    void focusAfterBlank();
    // The operator's commands press these as a click would; false when the button cannot act now.
    bool pressCycle();
    bool pressPartButton(PartKind kind, int number);
    // The lists' contents.
    QString selectedTitle() const;
    QStringList titles() const;
    // Selects and shows the song of that title, or the first title when it is gone (the console coming
    // back from the song manager).
    void selectTitle(const QString& title);

signals:
    // A song was shown: the console shows its notes, when it has any, over the information panel.
    void notesShown(const QString& notesText);
    // Search results replace the title list: the console's menu is locked.
    void searchModeChanged(bool on);
    // Showing a verse while the automatic display ran: the screen is blanked first.
    void blankRequested();
    // After an action outside the song panel's turn: the active panel's own focus.
    void activePanelFocusRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Past the classic size the title and verse columns grow; the buttons keep their size.
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void cmdV_Click(int index);
    void cmdC_Click(int index);
    void cmdCycle_Click();
    void cmdSelectSong_Click(int index);
    void lstTitle_Click();
    void lstTitle_DblClick();
    void cboNumber_Click(int index);
    void lstVerses_Click();
    void lstChoruses_Click();
    void lstSearch_Click();
    void lstSearch_DblClick();
    void cmdReset_Click();
    void cmdLetter_Click(int letter);
    void cboFav_Click(int index);
    void cmdFav_Click(int index);

private:
    void buildControls();
    void applyPartMarks(const std::vector<SongButtonMarks::Change>& changes);
    void mirrorHistory();
    void colourPartButton(int button, PartButtonLook look);
    void showPart(PartKind kind, int index);
    // Search results in place of the title list, or the title list back.
    void showSearchResults(bool on);
    // Leaves the search results for the song chosen from the title list (cmdResetClick).
    void leaveSearch();
    void focusByPanel(QWidget* songTarget);
    void clearAfterSearchKey();
    void txtSearch_KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void txtKey_Enter();
    void txtKey_LostFocus();
    void cboHistory_Choose(int index, bool thenShow);
    void selectTitlePosition(int position);
    SongLibraryPort* songs() const;

    ConsoleServices& m_services;
    SongSelection& m_selection;
    StretchLayout m_stretch {QSize(526, 626)};
    ::Panel m_activePanel = ::Panel::Song;
    bool m_songNumberEventsOn = true;
    bool m_swallowedKeyUp = false;

    QListWidget* lstTitle;
    QListWidget* lstSearch;
    std::array<QComboBox*, 3> cboNumber;
    std::array<QLabel*, 3> lblSongBook;
    std::array<ConsoleShape*, 2> shpSong;
    ConsoleShape* linSong;
    QListWidget* lstVerses;
    QListWidget* lstChoruses;
    std::array<ThemedButton*, 15> cmdV {}; // 1..14 on the panel
    std::array<ThemedButton*, 7> cmdC {}; // 1..6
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
};
