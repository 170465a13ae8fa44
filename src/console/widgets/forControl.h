#pragma once

#include "console/ConsoleKeys.h"
#include "console/InterfaceColors.h"
#include "console/SongPanelPorts.h"

#include "console/SongPanelLogic.h"
#include <QFrame>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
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
class ScripturePlaceholder;
class InformationPlaceholder;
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
};

// The operator's console: three panels side by side, tab buttons, screen buttons and the menu
// button; form-level keys and the invisible routing buttons.
class forControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTw = 12480;
    static constexpr int HeightTw = 10380;

    explicit forControl(ConsoleServices services, QWidget* parent = nullptr);
    ~forControl() override;

    // The load sequence: placement, state resets, panel switching, captions and the song library.
    // commandLine is the whole command line ("FAST" skips the monitor delay).
    void Form_Load(const QString& commandLine = {}, bool singleMonitorMode = false);

    void SwitchTab(int panel);
    void cmdTab_Click(int index);
    void SetTopButtons();
    void ChangeFontSize();
    void UpdateFormColors();
    void ShowControlPanel(bool startAutomaticDisplay);
    void cmdExtra_Click(int index);
    void cmdBack_Click(int index);
    // Focus after an action, by panel: songs → cmdCycle, scripture → cmdUpdate, information → cboText.
    void focusByPanel(QWidget* songTarget);

    void setSongLibrary(SongLibraryPort* songs) { m_services.songs = songs; }
    void setProjection(ProjectionPort* projection) { m_services.projection = projection; }
    // Connects the console to the projection: the song panel becomes the source of song verses and
    // choruses, and the projection reads the console's panel, song numbers and options through its hooks.
    void attachProjection(ProjectionDispatcher& dispatcher, ProjectionState& state);

    ConsoleServices& services() { return m_services; }
    SongPanel* songPanel() const { return m_songPanel; }
    ScripturePlaceholder* scripturePanel() const { return m_scripturePanel; }
    InformationPlaceholder* informationPanel() const { return m_informationPanel; }

    // Console state shared with the panels.
    int ActivePanel = Panel::Song;
    bool ShiftDown = false;
    bool CtrlDown = false;
    bool AltDown = false;
    bool ModifierDown = false;
    bool FirstStepShowsVerse = true;
    bool KeystrokesOpen = false;
    bool TextWindowOpen = false;
    bool CrossRefFollow = true;
    bool CrossRefClicked = false;
    bool BlackShowing = false;
    bool ScreenBlank = true;
    int AutoShow = 0;
    int StartupDelayMinutes = 0;
    // Loaded by the information module; they decide which show buttons the information panel enables.
    int EventCount = 0;
    int RotationCount = 0;
    // The colours of the projected song numbers when none are stored (load step).
    BookNumberColors bookNumberColors {};

    // The self-closing message box (owner, text, title, seconds) → answer; tests replace it.
    void setTimedMessageBox(std::function<int(QWidget*, const QString&, const QString&, int)> box)
    {
        m_timedBox = std::move(box);
    }
    void cboText_Click();

    // Controls of the frame.
    QWidget* picArea;
    std::array<ThemedButton*, 3> cmdTab;
    std::array<QFrame*, 3> picView;
    std::array<ThemedButton*, 2> cmdBack;
    ThemedButton* cmdMenu;
    QComboBox* cboText;
    QFrame* picPattern;
    QPlainTextEdit* txtPattern;
    std::array<ThemedButton*, 4> cmdExtra {}; // 1..3
    QPushButton* cmdFavx;
    QPushButton* cmdSetSearch;
    QPushButton* cmdSetQuick;
    QPushButton* cmdToggle;
    std::array<QLineEdit*, 3> txtNum;
    QTextEdit* rtbText;
    QPlainTextEdit* txtSong;
    QPlainTextEdit* txtChorus;
    QLineEdit* txtTitle;

signals:
    // The console was closed: the program shuts down.
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void buildHiddenControls();
    void paintPanel(int panel, bool active);
    void paintHeadings(int panel, bool active);
    template <typename T> T* child(const QString& name) const { return findChild<T*>(name); }
    void setEnabledByName(const QString& name, bool enabled);
    bool handleFormKey(QKeyEvent* event);

    ConsoleServices m_services;
    std::unique_ptr<DispatcherProjection> m_dispatcherProjection;
    std::function<int(QWidget*, const QString&, const QString&, int)> m_timedBox;
    SongPanel* m_songPanel;
    ScripturePlaceholder* m_scripturePanel;
    InformationPlaceholder* m_informationPanel;
};
