#pragma once

#include "console/InterfaceColors.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class DataFolders;
class InterfacePreview;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ctlFader;
class SettingsStore;
class SnapshotPort;
class ThemedButton;
class UserMessages;
class forControl;

// What the interface dialog works on and the outside helpers it calls; tests replace the helpers.
struct InterfaceDialogServices {
    SettingsStore& store;
    const DataFolders& folders;
    UserMessages& messages;
    InterfaceColors& colors; // the working colours, edited in place
    InterfaceSettings& settings; // the working interface settings, edited in place
    bool crossRefsAvailable = false;
    // The colour chooser, started from the current colour; nothing when cancelled.
    std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> chooseColor {};
    // A one-line question; nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& prompt, const QString& title)> inputBox {};
    // "Create Desktop Icon"; throws on failure.
    std::function<void()> makeLink {};
    // "Move to upper left corner" on apply.
    std::function<void()> moveConsoleToOrigin {};
    SnapshotPort* snapshots = nullptr; // a snapshot of the themes before one is deleted
    // Shows the dialog modally; tests drive it without blocking.
    std::function<void(QDialog*)> exec {};
};

// "Interface Settings": the console's font size, colours and themes, and a few interface switches. It
// edits the working values directly; "Apply Changes And Close" stores them, "Close" and "Reset" read them
// back from the store.
class forInterface : public QDialog {
    Q_OBJECT
public:
    explicit forInterface(InterfaceDialogServices services, QWidget* parent = nullptr);

    // Set when the dialog leaves by its menu, on the menu's "Reset" and on "Show tool tips": the caller
    // repaints the console.
    bool InterfaceChanged = false;

    void SetForm();
    void SetFormTheme();
    void ReadAllThemes();

    void hscFontSize_Change(int value);
    void lstTheme_Click();
    void cmdSaveTheme_Click();
    void cmdApplyTheme_Click();
    void cmdDeleteTheme_Click();
    void cmdColor_Click(int n);
    void cmdIcon_Click();
    void mnuApply_Click();
    void mnuReset_Click();
    void mnuClose_Click();

    ctlFader* hscFontSize;
    QLineEdit* txtFontSize;
    QListWidget* lstTheme;
    ThemedButton* cmdSaveTheme;
    ThemedButton* cmdApplyTheme;
    ThemedButton* cmdDeleteTheme;
    InterfacePreview* picForm;
    std::array<QPushButton*, InterfaceColor::Count> cmdColor {};
    std::array<QFrame*, InterfaceColor::Count> picCur {};
    QCheckBox* chkBlack;
    QCheckBox* chkAutoScroll;
    QCheckBox* chkTT;
    QCheckBox* chkXRef;
    QCheckBox* chkSavePos;
    QCheckBox* chkMove;
    QCheckBox* chkUpdate;
    QCheckBox* chkNet;
    QLineEdit* txtNet;
    QLabel* lblNet;
    ThemedButton* cmdIcon;
    QAction* mnuApply;
    QAction* mnuReset;
    QAction* mnuClose;

public slots:
    // Escape and the window's own close act as "Close".
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildColorFrames(QWidget* area);
    void buildChecks(QWidget* area);
    void connectChecks();
    void setThemeButtons();
    void readBack();
    void showFontSize(int size);
    void report(const QString& procedure, const std::exception& error);

    InterfaceDialogServices m_s;
    bool m_filling = false;
    bool m_closing = false;
    bool m_rowChangedByPress = false;
};

// GetInterfaceSettings: hides the console, runs the dialog, and applies what it changed (colours, the
// song buttons' marks, tool tips, font size, top buttons) before showing the console again.
void GetInterfaceSettings(forControl& console, InterfaceDialogServices services);
