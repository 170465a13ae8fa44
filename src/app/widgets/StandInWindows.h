#pragma once

#include "app/modMain.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// Stand-in for the console window forControl, which replaces it: the title the running copy is raised by
// and the two texts stored at shutdown.
class StandInConsole : public QWidget {
    Q_OBJECT
public:
    explicit StandInConsole(std::function<void()> unload);
    QPlainTextEdit* txtMessage = nullptr;
    QPlainTextEdit* txtPrayers = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_unload;
};

// Stand-in for the projector settings dialog forDisplaySettings, which replaces it: only the two screen-size
// groups the first run asks for, with "Save And Close" and "Cancel And Close".
class StandInDisplaySettings : public QWidget {
    Q_OBJECT
public:
    // saved runs after a valid save has stored the sizes and closed the dialog; quit when the operator quits.
    StandInDisplaySettings(
        modMain& main, UserMessages& messages, std::function<void()> saved, std::function<void()> quit);

    QGroupBox* fraComputer = nullptr;
    QGroupBox* fraProjector = nullptr;
    QSpinBox* txtComputer[4] = {}; // X, Y, W, H
    QSpinBox* txtProjector[4] = {};
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closing = false;
    modMain& m_main;
    UserMessages& m_messages;
    std::function<void()> m_saved;
    std::function<void()> m_quit;
};
