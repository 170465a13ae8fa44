#pragma once

#include <QColor>
#include <QDate>
#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ScreenSettings;
class SettingsStore;
class UserMessages;
class modSongBook;

// "Hymnals": the three book names, which books the song tab and the projector use, the colours of
// the projected song numbers, the usage log and the two key options. Names, book boxes and colours
// are copies written back only by Save; the key options act at once.
class forSongBookInfo : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int WidthTw = 8970;
    static constexpr int HeightTw = 6720;

    struct Services {
        modSongBook& book;
        SettingsStore& store;
        ScreenSettings& screens;
        UserMessages& messages;
        QString usageFolder; // ProgramDataFolder + "Song Usage/"
    };
    explicit forSongBookInfo(Services services, QWidget* parent = nullptr);

    void Form_Load(const QPoint& topLeft);

    // The system colour dialog; tests replace it. An invalid colour: cancelled.
    std::function<QColor(const QColor& current, QWidget* owner)> chooseColor;
    // Opens a folder in the desktop's file manager; false when it could not.
    std::function<bool(const QString& folder)> openFolder;
    // The usage report's dates (from, to; nullopt: cancelled) and the file it is saved as ("": cancelled); tests
    // replace both dialogs.
    std::function<std::optional<std::pair<QDate, QDate>>(QWidget* owner)> chooseReportRange;
    std::function<QString(const QString& suggested, QWidget* owner)> chooseReportFile;
    // "Show Song Key" and "Show Key On Projector" as the boxes now say (in memory at once).
    std::function<void(bool showKey, bool onProjector)> keyOptionsChanged;

    bool Changed = false;
    bool BookSettingsChanged = false;

signals:
    void closed(bool bookSettingsChanged);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void txtName_Change(int index);
    void chkSong_Click(int index);
    void chkScreen_Click(int index);
    void chkSongNum_Click();
    void chkTrackSong_Click();
    void chkKey_Click();
    void chkKeyProjector_Click();
    void cmdColor_Click(int index);
    void cmdView_Click();
    void cmdReport_Click();
    void mnuSave_Click();
    void mnuDiscard_Click();
    void mnuAction_Click();

private:
    void buildControls();
    void SetForm();
    void showColor(int index);
    bool askDiscard();

    Services m_s;
    bool m_loading = false;
    bool m_closing = false;
    std::array<int, 17> m_colors {}; // 13 Book 1 text, 14 Book 1 back, 15 Book 2 text, 16 Book 2 back

    std::array<QGroupBox*, 3> fraSongInfo;
    std::array<QLineEdit*, 3> txtName;
    std::array<QCheckBox*, 3> chkSong;
    std::array<QCheckBox*, 3> chkScreen;
    QCheckBox* chkSongNum;
    QGroupBox* fraBook;
    std::array<QLabel*, 2> lblBook;
    std::array<QPushButton*, 17> cmdColor {};
    std::array<QPushButton*, 17> picCur {};
    QLabel* lblNotes;
    QCheckBox* chkTrackSong;
    QPushButton* cmdReport = nullptr;
    QPushButton* cmdView;
    QCheckBox* chkKey;
    QCheckBox* chkKeyProjector;
};
