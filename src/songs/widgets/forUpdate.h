#pragma once

#include "songs/SongManager.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class DataFolders;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class UserMessages;
class forChords;
class forUpdateHelp;
class modSongBook;

// The song manager ("Songs - n total songs"): the title list, the song's boxes and the File and Help
// menus. New and Modify make the verse and chorus boxes editable; Save hands the boxes to the core's
// SongManager, which keeps the library whole when a write fails, so the boxes keep the typed song.
class forUpdate : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int WidthTw = 9330;
    static constexpr int HeightTw = 9375;

    forUpdate(modSongBook& book, DataFolders& folders, UserMessages& messages, QWidget* parent = nullptr);
    ~forUpdate() override;

    // Fills the list, selects the entry at selectedTitlePosition and shows the window at topLeft.
    // boxFont: the console's font, for readable boxes.
    void Form_Load(int selectedTitlePosition, const QFont& boxFont, const QPoint& topLeft);

    // The Import command's file dialog; tests replace it. An empty list: cancelled.
    std::function<QStringList(QWidget*)> chooseImportFiles;
    // The dialog's filters, "All song files" first.
    static QString importFilter();
    // Where the dialog opens: the folder of the last import while it exists, else the documents folder.
    QString importFolder() const;

    // Called with the chords window before it runs; tests drive it from here.
    std::function<void(forChords&)> chordsOpened;

    int ManagerMode = -1; // 0 new, 1 modify, 2 rename, -1 not editing
    bool editing() const { return ManagerMode >= 0; }
    forUpdateHelp* helpWindow() const { return m_help; }

signals:
    // The window closed: the console comes back on chosenTitle (ReturnFromUpdate).
    void closed(const QString& chosenTitle);
    // A song's rename was saved: what holds it by title (the service order) follows.
    void songRenamed(const QString& from, const QString& to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void lstTitle_Click();
    void mnuNew_Click();
    void mnuModify_Click();
    void mnuRename_Click();
    void mnuDelete_Click();
    void mnuChords_Click();
    void mnuImport_Click();
    void mnuRefresh_Click();
    void mnuClose_Click();
    void mnuHelp_Click();
    void mnuEditHelp_Click();
    void cmdSave_Click(int index);
    void cmdKeyHelp_Click();

private:
    void buildControls();
    void fillTitles(int selectRecord);
    void updateCaption();
    void ShowTheSong(int record);
    void SetForm();
    void ResetForm();
    void Save();
    void showHelp(int page);
    void closeHelp();
    int selectedRecord() const;
    QString selectedTitle() const;

    modSongBook& m_book;
    UserMessages& m_messages;
    SongManager m_manager;
    QPointer<forUpdateHelp> m_help;
    int m_helpPage = 0;
    QString m_chosenTitle;

    QListWidget* lstTitle;
    QLineEdit* txtTitle;
    std::array<QLineEdit*, 3> txtNum;
    std::array<QLabel*, 7> lblSongBook;
    QLabel* lblChorus;
    QLineEdit* txtKey;
    QPushButton* cmdKeyHelp;
    QPlainTextEdit* txtSong;
    QPlainTextEdit* txtChorus;
    std::array<QPushButton*, 2> cmdSave;
    QMenu* mnuFile;
    QAction* mnuDelete;
};

// The help window ("Help"): the import page and the new/modify page, each with three sample songs and
// the rules.
class forUpdateHelp : public QWidget {
    Q_OBJECT
public:
    explicit forUpdateHelp(QWidget* parent = nullptr);
    void showPage(int page);
    int page() const;
    // Right of the manager, or left of it when the right side would leave the screen.
    void placeBeside(const QRect& manager, const QRect& screen);

private:
    class QTabWidget* m_tabs;
};
