#pragma once

#include <QFrame>
#include <array>
#include <functional>

class modVerses;
class UserMessages;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

// "Scripture Rotation": the verses of the current theme, reordered, removed, shuffled, saved as a new
// theme or replaced by another theme. Verses added from the scripture panel appear at once.
class forScripture : public QFrame {
    Q_OBJECT
public:
    forScripture(modVerses& verses, UserMessages& messages, const QString& dataFolder, QWidget* parent = nullptr);
    ~forScripture() override;

    // The dialogs, replaced by tests: the new theme's name, and the theme file to save or load (empty
    // when cancelled).
    std::function<QString()> askThemeName;
    std::function<QString(const QString& proposed)> chooseSaveFile;
    std::function<QString()> chooseOpenFile;
    // The theme to delete, chosen from the given names (empty when cancelled).
    std::function<QString(const QStringList& names)> chooseThemeToDelete;

    QMenuBar* menuBar;
    QMenu* mnuFile;
    std::array<QAction*, 3> mnuTheme {};
    QAction* mnuDeleteTheme;
    QAction* mnuClose;
    QLabel* lblCurrentTheme;
    QListWidget* lstScripture;
    std::array<QPushButton*, 2> cmdMove {};
    QPushButton* cmdRandom;
    QPushButton* cmdDelete;

signals:
    // The window closed: the rotation takes the theme's verses and the console shows again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void lstScripture_Click();
    void cmdMove_Click(int index);
    void cmdDelete_Click();
    void cmdRandom_Click();
    void mnuTheme_Click(int index);
    void mnuDeleteTheme_Click();

private:
    // Shows the module's list (after a change), selecting `select` when there is such an entry.
    void showList(int select = 0);

    modVerses& m_verses;
    UserMessages& m_messages;
    QString m_dataFolder;
};
