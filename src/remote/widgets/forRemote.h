#pragma once

#include "remote/RemoteSettings.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Remote": switches the stage view and phone remote on or off, their port and address, and the PIN.
// The PIN box stays empty; typing in it sets a new PIN, leaving it empty keeps the stored one.
class forRemote : public QWidget {
    Q_OBJECT
public:
    struct Services {
        RemoteSettings settings;
        QStringList addresses; // this machine's addresses to offer
        // Saves and applies; returns "" or what went wrong (the port taken, for one).
        std::function<QString(const RemoteSettings&)> apply;
        // "Remote: 1 · Stage: 2" while running.
        std::function<QString()> status;
        // Shows a line on the stage screens alone ("" takes it away); never on the projector or the stream.
        std::function<void(const QString&)> stageMessage;
        QString stageMessageNow; // the line on the stage screens when the window opens
    };

    explicit forRemote(Services services, QWidget* parent = nullptr);

    QCheckBox* chkEnabled;
    QSpinBox* txtPort;
    QComboBox* cboAddress;
    QCheckBox* chkStage;
    QLineEdit* txtPin;
    QLineEdit* txtLowerFont;
    QSpinBox* txtLowerSize;
    QLineEdit* txtLowerColor;
    QLineEdit* txtLowerBack;
    QSpinBox* txtLowerOpacity;
    QComboBox* cboLowerLines;
    QLineEdit* txtServiceStart;
    QLineEdit* txtStageMessage;
    QPushButton* cmdSendStage;
    QPushButton* cmdClearStage;
    QLabel* lblAddresses;
    QLabel* lblPlainHttp;
    QLabel* lblStatus;
    QLabel* lblError;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    // The live numbers of connected remotes and stages.
    void refreshStatus();
    // A note for the operator under the settings (wrong PINs typed since the window was last open).
    void showNote(const QString& note);

private slots:
    void cmdSave_Click();
    void txtPort_Change();
    void cmdSendStage_Click();
    void cmdClearStage_Click();

private:
    void showAddresses();
    RemoteSettings formSettings(QString* problem) const;

    Services m_services;
};
