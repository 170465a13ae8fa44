#pragma once

#include "projection/ProjectionDispatcher.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteSecurity.h"
#include "remote/RemoteSettings.h"
#include "remote/StageState.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

struct CommandResult;
class InformationDisplay;
class ProjectionDispatcher;
class QLabel;
class RemoteServer;
class ScriptureNavigation;
class SettingsStore;
class forControl;
class forRemote;
class modBible;
struct ProjectionShown;

// Joins the stage view and phone remote to the program: the stage follows the dispatcher, and each
// remote command is one of the console's operator commands, whose result becomes the HTTP reply. The
// remote has no rules of its own.
class RemoteLink : public QObject, public RemoteControl {
    Q_OBJECT
public:
    RemoteLink(SettingsStore& settings, ProjectionDispatcher& dispatcher, QObject* parent = nullptr);
    ~RemoteLink() override;

    // The console and the models the stage reads; starts the server when the settings say so.
    void attach(forControl& console, const modBible& bible, const ScriptureNavigation& scripture,
        InformationDisplay& information);
    // A service order being gone through: the stage shows its next step.
    struct ServiceSteps {
        std::function<bool()> active; // the Service Order window is open
        std::function<std::optional<StagePart>()> nextPart;
    };
    void attachService(ServiceSteps steps);
    // The main menu's "Remo&te ...".
    void openSettings();

    RemoteReply perform(const RemoteCommand& command) override;
    RemoteServer& server() const { return *m_server; }
    // What the stage shows now.
    StageView stageView() const { return m_stage ? m_stage->view(m_dispatcher.shown()) : StageView {}; }
    // Stores the settings and follows them: "" when running as they ask (or switched off), else why not.
    QString applySettings(const RemoteSettings& settings);

private:
    // Starts, restarts or stops the server for the settings, without storing them.
    QString follow(const RemoteSettings& settings);
    void sendStageNotes();
    void projectionChanged(const ProjectionShown& shown);
    void showClients(int remotes, int stages);
    void pinRefused(const QString& address, int lockedSeconds);
    QString statusText() const;
    static RemoteReply reply(const CommandResult& result);

    SettingsStore& m_settings;
    ProjectionDispatcher& m_dispatcher;
    RemoteSecurity m_security;
    std::unique_ptr<RemoteServer> m_server;
    std::unique_ptr<StageState> m_stage;
    QPointer<forControl> m_console;
    QPointer<QLabel> m_indicator;
    QPointer<forRemote> m_window;
    RemoteSettings m_current;
    ServiceSteps m_service;
    int m_observer = 0;
    // Wrong PINs since the operator last opened the Remote window, and the last one in words.
    int m_wrongPins = 0;
    QString m_pinNote;
    QString m_stageMessage; // on the stage screens until cleared; not kept across runs
};
