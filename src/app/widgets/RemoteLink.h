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
// remote command presses the console's own button (Cycle, a part button, next and previous verse,
// Skip, Blank, Black, the quick-select box), so the remote has no rules of its own.
class RemoteLink : public QObject, public RemoteControl {
    Q_OBJECT
public:
    RemoteLink(SettingsStore& settings, ProjectionDispatcher& dispatcher, QObject* parent = nullptr);
    ~RemoteLink() override;

    // The console and the models the stage reads; starts the server when the settings say so.
    void attach(forControl& console, const modBible& bible, const ScriptureNavigation& scripture,
        InformationDisplay& information);
    // A service order being gone through: Next and Previous step it as Page Down and Page Up do, and the
    // stage shows its next step.
    struct ServiceSteps {
        std::function<bool()> active; // the Service Order window is open
        std::function<bool()> next; // false at the end
        std::function<bool()> previous; // false at the beginning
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
    void projectionChanged(const ProjectionShown& shown);
    void showClients(int remotes, int stages);
    void pinRefused(const QString& address, int lockedSeconds);
    QString statusText() const;
    bool clickSongButton(const QString& name);
    RemoteReply next();
    RemoteReply previous();
    RemoteReply showPart(QChar kind, int number);
    RemoteReply showReference(const QString& reference);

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
    // The song parts shown, oldest first, of the song on the screen: Previous goes back along it.
    struct ShownPart {
        int song;
        QChar kind;
        int number;
    };
    std::vector<ShownPart> m_trail;
};
