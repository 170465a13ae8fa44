#pragma once

#include "projection/DisplayFile.h"
#include "projection/DisplayText.h"

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class ctlFader;
class QTimer;
class ScreenSettings;
class SettingsStore;
class forDisplayFile;

// "Display File": a text file loaded into the edit window rolls over the projector in the output window
// forDisplayFile, up or down, at the fader's speed.
class forFileInput : public QWidget {
    Q_OBJECT
public:
    forFileInput(ScreenSettings& settings, SettingsStore& store, TextToolHost host, QWidget* parent = nullptr);
    ~forFileInput() override;

    // Opening: the background picture hidden, TextWindowOpen set, the fader at the stored "Speed".
    void Form_Load();

    // The file to load, "" when cancelled; tests replace the dialog.
    std::function<QString()> chooseFile;
    // Where the file dialog opens: the folder of the last file loaded, else the documents folder.
    QString startFolder() const;

    DisplayFileControl& control() { return *m_control; }
    forDisplayFile* output() const { return m_output.get(); }

    QMenuBar* menuBar;
    QMenu* mnuFile;
    QAction* mnuLoad;
    QAction* mnuClose;
    QGroupBox* fraScroll;
    ctlFader* hscFader;
    QLabel* lblSpeed;
    QLabel* lblSet;
    std::array<QPushButton*, DisplayFileControl::ButtonCount> cmdPrompt {};
    QGroupBox* fraEdit;
    QPlainTextEdit* txtInput;
    QTimer* tmrSet;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void cmdPrompt_Click(int index);
    void hscFader_Scrolling(int value);
    void tmrSet_Timer();

private:
    void loadFile();
    // Buttons, edit window and timer as the control says.
    void showState();

    ScreenSettings& m_settings;
    SettingsStore& m_store;
    TextToolSession m_session;
    QElapsedTimer m_clock;
    std::unique_ptr<forDisplayFile> m_output;
    std::unique_ptr<DisplayFileControl> m_control;
};
