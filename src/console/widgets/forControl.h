#pragma once

#include "console/ConsoleKeys.h"
#include "console/InterfaceColors.h"
#include "console/OperatorCommands.h"
#include "console/SongPanelPorts.h"

#include "songs/SongPanelLogic.h"
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class SettingsStore;
class DataFolders;
class UserMessages;
class ThemedButton;
class SongPanel;
class SongSelection;
class ScripturePanel;
class InformationPanel;
class InformationDisplay;
class ScriptureNavigation;
class modBible;
class MainMenu;
class HeadingLabels;
class forKeys;
class ProjectionDispatcher;
class DispatcherProjection;
struct ProjectionState;

// What the console needs from the rest of the program, by reference: no globals.
struct ConsoleServices {
    SettingsStore& store;
    DataFolders& folders;
    UserMessages& messages;
    InterfaceColors& colors;
    InterfaceSettings& settings;
    SongLibraryPort* songs = nullptr; // null until the song library is attached
    ProjectionPort* projection = nullptr; // null until the projection is attached
    // The Bible, the verse selection the dispatcher projects (kind 2) and the information module (kinds 3
    // to 6). Without them the console keeps an empty Bible and an information module of its own that
    // reads no files.
    const modBible* bible = nullptr;
    ScriptureNavigation* navigation = nullptr;
    InformationDisplay* information = nullptr;
    // The desktop's top-level windows (title, class name): the quick select looks for the outside Bible
    // program there.
    std::function<std::vector<std::pair<QString, QString>>()> topLevelWindows {};
    // The main menu's "Disa&ble"/"Ena&ble": hides or shows the projection and cover windows.
    std::function<void(bool visible)> setProjectionVisible {};
};

// The operator's console: three panels side by side, tab buttons, screen buttons and the menu
// button; form-level keys and the invisible routing buttons. Its buttons and keys act through the
// operator's commands, which it carries out on its panels (ConsoleActions).
class forControl : public QWidget, private ConsoleActions {
    Q_OBJECT
public:
    static constexpr int WidthTw = 12480;
    static constexpr int HeightTw = 10380;

    explicit forControl(ConsoleServices services, QWidget* parent = nullptr);
    ~forControl() override;

    // The load sequence: placement, state resets, panel switching, captions and the song library.
    // commandLine is the whole command line ("FAST" skips the monitor delay).
    void Form_Load(const QString& commandLine = {}, bool singleMonitorMode = false);

    void SwitchTab(Panel panel);
    void SetTopButtons();
    void ChangeFontSize();
    void UpdateFormColors();
    void ShowControlPanel(bool startAutomaticDisplay);

    void setSongLibrary(SongLibraryPort* songs);
    void setProjection(ProjectionPort* projection) { m_services.projection = projection; }
    // Connects the console to the projection: the song panel becomes the source of song verses and
    // choruses, and the projection reads the console's panel, song numbers and options through its hooks.
    void attachProjection(ProjectionDispatcher& dispatcher, ProjectionState& state);

    ConsoleServices& services() { return m_services; }
    // The one way to command the screen, for the console's own controls and every other controller.
    OperatorCommands& commands() const { return *m_commands; }
    SongPanel* songPanel() const { return m_songPanel; }
    // The song on the console; the song panel mirrors it.
    SongSelection& songSelection() const { return *m_songSelection; }
    ScripturePanel* scripturePanel() const { return m_scripturePanel; }
    InformationPanel* informationPanel() const { return m_informationPanel; }
    InformationDisplay& information() const { return *m_information; }
    MainMenu* mainMenu() const { return m_menu; }
    HeadingLabels* headingLabels() const { return m_headings; }
    forKeys* keystrokesWindow() const;
    // A hidden label between the two screen buttons, where the operator looks before pressing them: the
    // remote's state, for one.
    QLabel* addStatusLabel(const QString& name);
    // The main menu's "In&formation": opens the Keystrokes window, or closes it when open.
    void toggleKeystrokes();
    void showAbout();
    // The boxes' message and prayers, in their stored form (shutdown stores them).
    QString messageText() const;
    QString prayerText() const;

    // The panel whose tab is active; the projection lays text out by it.
    Panel activePanel() const override { return ActivePanel; }
    // The projector settings' test lays a sample out as the given panel would, without switching tabs.
    void overrideActivePanel(Panel panel) { ActivePanel = panel; }
    bool keystrokesOpen() const { return KeystrokesOpen; }
    // The display-text tool is open: the projection lays its text out for it.
    bool textWindowOpen() const { return TextWindowOpen; }
    void setTextWindowOpen(bool open) { TextWindowOpen = open; }
    // The service order is open: Page Down and Page Up step through it.
    bool serviceOrderOpen() const { return ServiceOrderOpen; }
    void setServiceOrderOpen(bool open) { ServiceOrderOpen = open; }
    bool singleMonitorMode() const { return SingleMonitorMode; }
    // Minutes the load waits for the monitors to wake (the projector settings' delay).
    void setStartupDelay(int minutes) { StartupDelayMinutes = minutes; }

    // The self-closing message box (owner, text, title, seconds) → answer; tests replace it.
    void setTimedMessageBox(std::function<int(QWidget*, const QString&, const QString&, int)> box)
    {
        m_timedBox = std::move(box);
    }
    // About box shown modally; tests replace it to look at the box without blocking.
    void setAboutBox(std::function<void(QDialog*)> run) { m_runAbout = std::move(run); }

signals:
    // The console was closed: the program shuts down.
    void closing();
    // A key of the service order that is not a step (FormKeyAction::ServiceOrder, AddToService).
    void serviceKeyPressed(int action);

private:
    // Console state shared with the panels.
    Panel ActivePanel = Panel::Song;
    bool ShiftDown = false;
    bool CtrlDown = false;
    bool AltDown = false;
    bool KeystrokesOpen = false;
    bool TextWindowOpen = false;
    bool ServiceOrderOpen = false;
    bool SingleMonitorMode = false;
    int StartupDelayMinutes = 0;

    // Controls of the frame.
    QWidget* picArea = nullptr;
    std::array<ThemedButton*, 3> cmdTab;
    std::array<QFrame*, 3> picView;
    std::array<ThemedButton*, 2> cmdBack;
    ThemedButton* cmdMenu;
    QComboBox* cboText; // the information panel's, placed beside its tab button
    QFrame* picPattern;
    QPlainTextEdit* txtPattern;
    std::array<ThemedButton*, 4> cmdExtra {}; // 1..3
    QPushButton* cmdFavx;
    QPushButton* cmdSetSearch;
    QPushButton* cmdSetQuick;
    QPushButton* cmdToggle;

private slots:
    void cmdTab_Click(int index);
    void cmdExtra_Click(int index);
    // The screen buttons: 0 "Blank Screen", 1 "Black Screen".
    void cmdBack_Click(int index);
    // The song panel acted while another panel is active: that panel's own focus (scripture → cmdUpdate,
    // information → cboText).
    void focusActivePanel();
    void showNotes(const QString& notesText);
    void songPanelSearchMode(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // ConsoleActions: the commands carried out on the panels.
    void switchPanel(Panel panel) override;
    bool cycleSong() override;
    bool showSongPart(PartKind kind, int number) override;
    void chooseSong(const QString& title) override;
    bool stepVerse(bool forward) override;
    QString typeReference(const QString& reference) override;
    bool selectReference(const QString& reference) override;
    bool showSelectedVerse() override;
    bool skipRotation() override;
    void screenButton(int index) override;
    void chooseInformation(int kind, const std::optional<QString>& message) override;
    bool showInformation(int kind) override;

    void buildFrame();
    // Places the frame's controls and sizes the panels for the window's present size (the classic places at
    // the classic size); the panels lay out their own controls.
    void relayout();
    // The size the console was left at (from the settings), kept within the monitor it opens on.
    void restoreSize(const QPoint& at);
    void buildHiddenControls();
    void paintPanel(Panel panel, bool active);
    void paintHeadings(Panel panel, bool active);
    template <typename T> T* child(const QString& name) const { return findChild<T*>(name); }
    void setEnabledByName(const QString& name, bool enabled);
    bool handleFormKey(QKeyEvent* event);
    bool altKSkips(const QKeyEvent* key) const;
    // The information kind an Alt key of the information panel starts (Alt+M, E, V, Y), or -1.
    int informationKey(const QKeyEvent* key) const;
    // Alt+Q: the quick-select box, on the scripture panel made active.
    void focusQuickSelect();
    void buildMenuAndHeadings();
    void addRehearsalSwitch();
    void stopAutomaticDisplay();

    ConsoleServices m_services;
    std::unique_ptr<DispatcherProjection> m_dispatcherProjection;
    std::function<int(QWidget*, const QString&, const QString&, int)> m_timedBox;
    std::function<void(QDialog*)> m_runAbout;
    struct OwnModules;
    std::unique_ptr<OwnModules> m_own; // the empty Bible and information module when none is supplied
    std::unique_ptr<ProjectionPort> m_panelProjection; // the scripture panel's way to kind 2
    InformationDisplay* m_information = nullptr;
    std::unique_ptr<SongSelection> m_songSelection;
    std::unique_ptr<OperatorCommands> m_commands;
    SongPanel* m_songPanel = nullptr;
    ScripturePanel* m_scripturePanel = nullptr;
    InformationPanel* m_informationPanel = nullptr;
    MainMenu* m_menu = nullptr;
    HeadingLabels* m_headings = nullptr;
    bool m_maximiseOnShow = false; // the console was left maximised: it comes back so at its first showing
    QPointer<forKeys> m_keys;
    // Labels on the frame placed by twips at the classic size, and the layout part each moves with.
    struct FrameLabel {
        QPointer<QLabel> label;
        int left, top, width, height;
        bool onVerseColumn; // on the song panel's verse column, else on the right-hand column
    };
    std::vector<FrameLabel> m_frameLabels;
};
