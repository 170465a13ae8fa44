#pragma once

#include "projection/DisplaySettingsRules.h"
#include "projection/ProjectionContent.h"
#include "projection/widgets/forTest.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class DataFolders;
class modMonitors;
class ProjectionDispatcher;
class ProjectionScreens;
class ProjectorMonitor;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class ScreenSettings;
class SettingsStore;
class UserMessages;
struct ProjectionState;

// What the projector settings dialog works on, and what it asks of the rest of the program.
struct DisplaySettingsContext {
    ScreenSettings& settings;
    ProjectionState& state;
    SettingsStore& store;
    DataFolders& folders;
    UserMessages& messages;
    ProjectionDispatcher& dispatcher;
    ProjectionScreens& screens;
    modMonitors& monitors;
    ProjectorMonitor* projectorMonitor = nullptr; // stores which monitor the projector is on

    // The console's panel and the display-text flag, which the font tests set for a moment.
    std::function<Panel()> activePanel {};
    std::function<void(Panel)> setActivePanel {};
    std::function<bool()> textWindowOpen {};
    std::function<void(bool)> setTextWindowOpen {};
    std::function<QSize()> primaryScreen {}; // default computer screen size when none is stored
    std::function<QRect()> consoleGeometry {}; // the dialog opens at the console's top
    // After "Save And Close": during the first run start-up goes on; otherwise the projection is rebuilt.
    std::function<void()> firstRunSaved {};
    std::function<void(bool interfaceChanged)> saved {};
    // After "Cancel And Close" outside the first run: the console comes back with a blank screen.
    std::function<void()> cancelled {};
    // "Cancel And Close" during the first run asks whether to go on: true keeps the dialog open.
    std::function<bool()> firstRunCancelStays {};
    // The first run was cancelled: the program ends.
    std::function<void()> quit {};
    bool FirstRun = false;
    bool FirstRunSetup = false; // the two screen-size groups get red frames
};

// The projector settings: screen sizes and pads, font, shadow, colours, transitions, start-up options,
// with a position test on the projector and two test verses.
class forDisplaySettings : public QWidget {
    Q_OBJECT
public:
    explicit forDisplaySettings(DisplaySettingsContext context);
    ~forDisplaySettings() override;

    // Clears the projection, places the dialog and fills it.
    void Form_Load();
    void SetForm();

    // The platform dialogs; tests replace them. An empty result means cancelled.
    std::function<std::optional<QFont>(const QFont& start, QWidget* parent)> chooseFont;
    std::function<std::optional<QColor>(const QColor& start, QWidget* parent)> chooseColor;
    // The pictures to import, opened at folder (empty: cancelled), and the picker's choice from the data
    // folder (empty: none).
    std::function<QStringList(const QString& folder, QWidget* parent)> choosePictureFiles;
    std::function<QString(const QString& folder, QWidget* parent)> pickBackground;
    // Where the import's file dialog opens: the folder of the last import, else the pictures folder.
    QString importStartFolder() const;

    bool InterfaceChanged = false;
    static constexpr int WidthTw = 17640;
    static constexpr int HeightTw = 8490;
    static constexpr int TestWidthTw = 8220;
    static constexpr double BestFitLargest = 100; // points

    // Controls (object names as the member names, indexed ones with their index: "txtInput4").
    QWidget* fraMain; // everything but the position panel
    std::array<QLineEdit*, DisplaySettingsRules::FieldCount> txtInput {};
    std::array<QFrame*, 2> shp {};
    QPushButton* cmdTest;
    QListWidget* lstAuto;
    QListWidget* lstDelay;
    QGroupBox* fraFont;
    QPushButton* cmdFont;
    std::array<QPushButton*, 10> cmdColor {}; // 0, 8, 9
    std::array<QLabel*, 10> picCur {}; // 0, 8, 9
    QCheckBox* chkItalTitle;
    QLabel* lblFontName;
    QComboBox* cboAlign; // across: "Left", "Center"
    QComboBox* cboVAlign; // down: "Top", "Middle"
    QCheckBox* chkDropShadow;
    QGroupBox* fraShadow;
    std::array<QPushButton*, 2> cmdTestFont {};
    QPushButton* cmdBest;
    QGroupBox* fraBack;
    QPushButton* cmdImport;
    QPushButton* cmdBackground;
    QPushButton* cmdClearImage;
    QComboBox* cboFit; // in the order of BackgroundPictures::PictureFit
    QCheckBox* chkAuto;
    QCheckBox* chkScreen;
    QCheckBox* chkSideBySide; // two translations of a verse in two columns
    QCheckBox* chkFade;
    QCheckBox* chkFadeBlank;
    QComboBox* cboDelay;
    QComboBox* cboSteps;
    QWidget* fraPreview;
    QLabel* lblBackground;
    QFrame* shpBackground;
    QLabel* imgBack;
    QMenu* mnuFile;
    std::array<QAction*, 2> mnuSave {};
    QAction* mnuReset;
    QAction* mnuAll;
    QAction* mnuCancel;
    QAction* mnuParam;

    // The position panel.
    QWidget* picControl;
    QLabel* lblTopEdge;
    QLabel* lblWidth;
    QLabel* lblHeight;
    QLabel* lblLeft;
    QLabel* lblRight;
    QLabel* lblTop;
    QLabel* lblBottom;
    std::array<QPushButton*, 3> cmdSize {};
    forTest* testWindow() const { return m_test; }
    const PositionTest& positionTest() const { return m_position; }

    // The text of "Current: ": the stored name, and the font really drawn when the name is missing here.
    static QString currentFontText(const QString& name, bool bold, bool italic);

    // Handlers, public so that tests and the menu reach the same code.
    void mnuSave_Click(int index);
    void mnuCancel_Click();
    void mnuReset_Click();
    void mnuAll_Click();
    void mnuParam_Click();
    void cmdColor_Click(int index);
    void cmdFont_Click();
    void cmdTestFont_Click(int index);
    void cmdBest_Click();
    void cmdTest_Click();
    void cmdImport_Click();
    void cmdBackground_Click();
    void cmdClearImage_Click();
    void cmdSize_Click(int index);
    // One of the position panel's step buttons: which value ("Top", "Width", "Height", "Left", "Right",
    // "TopPad", "BottomPad") and the step.
    void positionStep(const QString& which, int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QWidget* buildScreenColumn();
    QWidget* buildTextColumn();
    QWidget* buildWindowColumn();
    void buildPositionPanel();
    void buildMenu(QWidget* bar);
    QLineEdit* numberField(int index, QWidget* parent);
    void connectHandlers();

    DisplaySettingsRules::Fields fields() const;
    void showSwatch(int index, int color);
    void showPreview();
    void readStoredValues();
    void chkDropShadow_Click();
    void chkScreen_Click();
    void chkFade_Click();
    void cboFit_Click();
    void cboAlign_Click();
    void txtShadow_Change();
    void showPositionLabels();
    void endPositionTest();
    void placeDialog(int widthTw);
    void unload();

    DisplaySettingsContext m_ctx;
    bool m_filling = false; // SetForm fills the fields: the shadow offset's change handling waits
    bool m_closing = false;
    bool m_projectionReloaded = false; // a test rebuilt the projection with the dialog's values
    bool m_storedSingleMonitor = false;
    Panel m_openingPanel = Panel::Song;
    bool m_openingAutoLoad = true;
    PositionTest m_position;
    QPointer<forTest> m_test;
};
