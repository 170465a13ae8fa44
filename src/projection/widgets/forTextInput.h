#pragma once

#include "projection/DisplayText.h"

#include <QWidget>
#include <array>

class ProjectionPort;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class SettingsStore;
class UserMessages;

// "Display Text": a typed or pasted title and body shown on the projector as kind 7.
class forTextInput : public QWidget {
    Q_OBJECT
public:
    forTextInput(ProjectionPort& projection, SettingsStore& store, UserMessages& messages, TextToolHost host,
        QWidget* parent = nullptr);

    // Opening: the background picture hidden, TextWindowOpen set.
    void Form_Load();
    // The content source of kind 7; the program registers it with the dispatcher.
    DisplayTextTool& tool() { return m_tool; }
    // A title and a text put into the boxes, as if typed (the service order's text items).
    void setText(const QString& title, const QString& body);

    QMenuBar* menuBar;
    QMenu* mnuFile;
    QAction* mnuClose;
    QLabel* lblTitle;
    QLineEdit* txtTitle;
    QLabel* lblBody;
    QPlainTextEdit* txtDisplay;
    std::array<QPushButton*, 8> cmdText {};

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void cmdText_Click(int index);
    void txtTitle_Change();
    void txtDisplay_Change();

private:
    SettingsStore& m_store;
    TextToolSession m_session;
    DisplayTextTool m_tool;
    bool m_blanked = false; // "Close" blanked before the window goes
};
