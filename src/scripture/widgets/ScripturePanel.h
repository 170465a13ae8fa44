#pragma once

#include "ui/StretchLayout.h"
#include "ui/ThemedButton.h"

#include "scripture/BibleSearch.h"
#include "scripture/CrossReferences.h"
#include "scripture/QuickSelect.h"
#include "scripture/ScriptureNavigation.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class modBible;
class ProjectionPort;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class UserMessages;
class forAb;

// What the scripture panel reaches outside itself.
struct ScriptureHooks {
    ProjectionPort* projection = nullptr; // kind 2 when a verse is shown
    UserMessages* messages = nullptr;
    std::function<bool()> automaticDisplayRunning;
    std::function<void()> stopAutomaticDisplay;
    std::function<void()> clearSongMarking; // the song panel forgets the part it showed
    // Top-level windows as (title, class name), to find the outside Bible program.
    std::function<std::vector<std::pair<QString, QString>>()> topLevelWindows;
    // Where the abbreviation help goes: the console's frame, the Keystrokes window's width when open.
    std::function<QRect()> consoleFrame;
    std::function<int()> keystrokesWidth;
    std::function<bool()> singleMonitorMode;
    QString programDataFolder;
    // Shift-click on the preview and the "Verse" heading: the selected verse joins the rotation.
    std::function<void()> addVerseToRotation;
};

// The scripture panel (picView(1)): book, chapter and verse lists with their chained selection, the
// preview or the cross references, "Show Verse", next and previous, the history and quick select.
// The rules live in ScriptureNavigation, QuickSelect and CrossReferences; the panel mirrors them.
class ScripturePanel : public QFrame {
    Q_OBJECT
public:
    // The panel keeps its own navigation...
    ScripturePanel(const modBible& bible, ScriptureHooks hooks, QWidget* parent);
    // ...or mirrors one the program owns (the dispatcher's source of kind 2).
    ScripturePanel(const modBible& bible, ScriptureNavigation& navigation, ScriptureHooks hooks, QWidget* parent);
    ~ScripturePanel() override;

    QListWidget* lstBook;
    QListWidget* lstChap;
    QListWidget* lstVerse;
    QPlainTextEdit* txtVerse;
    QListWidget* lstCross;
    QLineEdit* lstCrossExit;
    QLineEdit* txtInput;
    QComboBox* cboVerseHistory;
    ThemedButton* cmdScroll[2];
    ThemedButton* cmdUpdate;
    ThemedButton* cmdSHelp;
    QLabel* lblBibleScriptureHead;
    QLabel* lblVerseSearch;
    QLabel* lblVerseSearchReason; // why the last typed reference selected nothing
    QTimer* tmrXRef;
    // Word search results, in the place of the preview or the cross references.
    QListWidget* lstBibleSearch;
    // The translation the verses are read in, and the optional second one shown with it.
    QComboBox* cboTranslation;
    QComboBox* cboSecondTranslation;
    ThemedButton* cmdTranslations; // opens "Bible Translations"

    // Lays the controls out for the panel's present size: past the classic size the book, chapter and verse
    // lists and the preview grow, the buttons keep their size.
    void fitToSize(bool fontChanged = false) { m_stretch.resizeTo(size(), fontChanged); }
    // A control the console adds to the panel (the frame around the lists), placed by the panel's rules.
    void placeOnPanel(QWidget* w, int left, int top, int width, int height, Grow grow)
    {
        m_stretch.place(w, left, top, width, height, grow);
    }
    // The share of the panel's extra height that the lists take; the preview takes the rest.
    static constexpr double ListsShare = 0.5;

private:
    std::unique_ptr<ScriptureNavigation> m_ownNavigation;

public:
    ScriptureNavigation& navigation;
    QuickSelect quickSelect;
    CrossReferences crossReferences;
    BibleSearch bibleSearch;
    ScriptureHooks& hooks() { return m_hooks; }

    // Console load: the book list, first book selected.
    void fillBookList();
    // The installed translations into the two drop-downs (again after the translations window changed them).
    void fillTranslations();
    // Chooses the translation (Ctrl+T steps to the next); false and the reason shown when it cannot be read.
    bool chooseTranslation(const QString& abbreviation);
    bool chooseSecondTranslation(const QString& abbreviation);
    void nextTranslation();
    // "Bible Translations": import, remove and order; the drop-downs follow its changes.
    void openTranslations();
    // The word search of the chosen translation.
    BibleSearch& activeSearch();
    void setActivePanel(::Panel panel); // ::Panel, not QFrame::Panel
    void setAutoScroll(bool on) { m_autoScroll = on; }
    // "XRef Button": the cross references in place of the preview.
    void setShowCrossReferences(bool on);
    void setTypingColors(int vbText, int vbBackground);
    void setCrossRefColors(const QColor& background, const QColor& text);
    forAb* abbreviationWindow() const;

    void cmdUpdate_Click();
    void cmdScroll_Click(int index);
    // The operator's commands. A reference typed into the box and entered: "" when it selected a verse, else
    // why not (the box shows it too).
    QString enterReference(const QString& typed);
    // A reference selected in the lists without the box: false when it names no verse.
    bool selectReference(const QString& reference);
    // An arrow as clicked: false while disabled. "Show Verse": false without a selected verse.
    bool pressScroll(bool forward);
    bool pressShowVerse();
    // The box emptied (the abbreviation window closed).
    void clearQuickSelect();
    void cmdSHelp_Click();
    void lblVerseSearch_Click();
    // The quick-select box got the abbreviation from the help window.
    void takeAbbreviation(const QString& text);
    // Show the box's colours for its match state (inverted when it begins with an abbreviation).
    void ExpandInput();

    // Word search: the quick-select box beginning with "?" or "/".
    static constexpr int SearchDelayMs = 300; // the pause after typing that lists the verses
    static constexpr int IndexDelayMs = 1500; // the index is built this long after the book list is filled
    bool searchMode() const { return m_searchMode; }
    // Ctrl+F: the box in word search, keeping a query already typed.
    void enterSearchMode();
    // Escape: back to quick select with an empty box.
    void leaveSearchMode();
    void runSearch();
    // A result selects its verse in the lists (the preview); showing it also projects it.
    void lstBibleSearch_Click(int row);
    void lstBibleSearch_DblClick(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ScripturePanel(const modBible& bible, std::unique_ptr<ScriptureNavigation> own, ScriptureNavigation* external,
        ScriptureHooks hooks, QWidget* parent);
    void buildControls();
    void showVerseWork();
    void syncLists();
    void enableCommands();
    void fillList(QListWidget* list, const QStringList& entries);
    void setRow(QListWidget* list, int row);
    void fillHistory();
    void applyCrossReferences();
    void txtInput_Change();
    void layoutScriptureArea();
    bool searchListKey(QKeyEvent* key);
    void paintCrossExit();
    bool inputKey(QKeyEvent* key);
    bool historyPopupEvent(QEvent* event);
    void historyChosen(int index);
    void syncTranslations();

    const modBible& m_bible;
    ScriptureHooks m_hooks;
    StretchLayout m_stretch {QSize(283, 457)};
    bool m_syncing = false;
    bool m_autoScroll = false;
    bool m_showCrossReferences = false;
    bool m_searchMode = false;
    bool m_fillingResults = false;
    QTimer m_searchDelay;
    QTimer m_searchExpand;
    bool m_keepInputOnFocus = false;
    QColor m_typingText = Qt::black;
    QColor m_typingBack = Qt::white;
    QColor m_crossBack = QColor(0, 0, 128);
    QColor m_crossText = Qt::white;
    QPointer<forAb> m_ab;
    // A click in the history's drop-down waits one double-click interval for a second click.
    QTimer m_historyClick;
    int m_historyRow = -1;
    bool m_historyDoubled = false;
    bool m_historyPressed = false; // a press on the open drop-down: its release picks
};
