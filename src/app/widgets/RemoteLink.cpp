/*
 * Bridges the remote-control server and the console. It reads the remote settings and starts,
 * restarts or stops the server as they change. Each change of projected content is turned by a
 * StageState into a view and published to phones and stage screens. Commands from phones come in
 * through perform, which forwards them to the console's operator commands and maps each outcome to
 * an HTTP-style status. Wrong PINs reported by the server build up into a coloured status label
 * and a note that the settings window shows once and then clears. Publishing and commands depend
 * on attach, which supplies the console and the stage state.
 */
#include "app/widgets/RemoteLink.h"

#include "base/SettingsStore.h"
#include "console/widgets/forControl.h"
#include "projection/ProjectionDispatcher.h"
#include "remote/server/RemoteServer.h"
#include "remote/widgets/forRemote.h"
#include "songs/SongSelection.h"

#include <QJsonDocument>
#include <QLabel>
#include <QNetworkInterface>
#include <QTime>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
QStringList machineAddresses()
{
    QStringList addresses;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isLinkLocal())
            continue;
        addresses.append(address.toString());
    }
    addresses.append(u"127.0.0.1"_s);
    return addresses;
}
} // namespace

RemoteLink::RemoteLink(SettingsStore& settings, ProjectionDispatcher& dispatcher, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_dispatcher(dispatcher)
    , m_server(std::make_unique<RemoteServer>(m_security, *this))
{
    // The server's client-count changes and refused PINs both drive the console's indicator.
    connect(m_server.get(), &RemoteServer::clientsChanged, this, &RemoteLink::showClients);
    connect(m_server.get(), &RemoteServer::pinRefused, this, &RemoteLink::pinRefused);
}

RemoteLink::~RemoteLink()
{
    // Only attach registers the observer, so it is removed only when attach ran.
    if (m_observer)
        m_dispatcher.removeObserver(m_observer);
    delete m_window;
}

void RemoteLink::attach(
    forControl& console, const modBible& bible, const ScriptureNavigation& scripture, InformationDisplay& information)
{
    m_console = &console;
    m_stage
        = std::make_unique<StageState>(StageState::Models {&console.songSelection(), &scripture, &bible, &information});
    // Every change the dispatcher reports becomes a stage view and is published.
    m_observer = m_dispatcher.addObserver([this](const ProjectionShown& shown) { projectionChanged(shown); });
    // The song panel's part list changes without the screen changing: the remote's buttons follow it.
    connect(&console.songSelection(), &SongSelection::partsChanged, this,
        [this] { projectionChanged(m_dispatcher.shown()); });

    // The label starts hidden. showClients shows it when there are remotes or a wrong PIN to
    // report.
    m_indicator = console.addStatusLabel(u"lblRemote"_s);
    m_indicator->setAlignment(Qt::AlignCenter);
    m_indicator->setStyleSheet(
        u"QLabel { background: #1f6feb; color: white; border-radius: 4px; font-weight: bold; }"_s);
    m_indicator->hide();

    // At start-up, a problem such as a failed listen only goes to the log. applySettings returns
    // the same text to the window instead.
    const QString problem = follow(RemoteSettings::read(m_settings));
    if (!problem.isEmpty())
        qWarning("%s", qPrintable(problem));
}

QString RemoteLink::applySettings(const RemoteSettings& settings)
{
    // The settings are saved before the server is touched, so they are stored even when starting
    // then fails and the returned text explains why.
    settings.save(m_settings);
    return follow(settings);
}

QString RemoteLink::follow(const RemoteSettings& settings)
{
    // restart is computed before m_current is replaced. It is true when the server is not
    // listening or the port or address changed; for example, a change of stage view alone on a
    // running server leaves it listening.
    const bool restart = !m_server->isListening() || settings.port != m_current.port
        || settings.listenAddress != m_current.listenAddress;
    // A new PIN ends every session, and the phones holding one are cut off at once; so are the stage
    // screens when the stage view is switched off.
    if (settings.pinHash != m_current.pinHash || settings.pinSalt != m_current.pinSalt) {
        m_security.setStoredPin(settings.pinSalt, settings.pinHash);
        m_server->dropEndedSessions();
    }
    // The stage view, lower-third style and stage notes below are updated even when the server is
    // then stopped or not restarted.
    m_current = settings;
    m_server->setStageView(settings.stageView);
    m_server->setLowerThirdStyle(QJsonDocument(settings.lowerThird.toJson()).toJson(QJsonDocument::Compact));
    sendStageNotes();
    // A disabled remote stops the server, but the PIN, stage settings and notes above are still
    // brought up to date.
    if (!settings.enabled) {
        m_server->stop();
        return {};
    }
    if (!restart)
        return {};
    RemoteServer::Options options;
    // An empty address listens on every interface. Text that QHostAddress cannot parse comes out
    // null and is reported instead of starting the server.
    options.address
        = settings.listenAddress.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(settings.listenAddress);
    if (options.address.isNull())
        return u"\"%1\" is not an address of this computer."_s.arg(settings.listenAddress);
    options.port = quint16(settings.port);
    options.stageView = settings.stageView;
    QString problem;
    if (!m_server->start(options, &problem))
        return problem;
    // A freshly started server gets the current screen at once, without waiting for the next
    // change.
    projectionChanged(m_dispatcher.shown());
    return {};
}

// The stage screens' own line and countdown go to the server alone, never through the dispatcher: the projector
// and the lower third cannot show them.
void RemoteLink::sendStageNotes()
{
    const StageNotes notes {m_current.serviceStart, m_stageMessage};
    // The notes are sent as compact JSON, and only to the server.
    m_server->setStageNotes(QJsonDocument(notes.toJson()).toJson(QJsonDocument::Compact));
}

void RemoteLink::openSettings()
{
    // A second open only brings the existing window forward, and the wrong-PIN count and note are
    // kept.
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    // The operator has seen the wrong PINs now: the console's note goes.
    m_wrongPins = 0;
    // exchange hands the note to the new window and clears it. Together with the reset count,
    // showClients then redraws the indicator without the Wrong PIN mark.
    const QString note = std::exchange(m_pinNote, QString());
    showClients(m_server->remoteClients(), m_server->stageClients());
    forRemote::Services services;
    services.settings = RemoteSettings::read(m_settings);
    services.addresses = machineAddresses();
    // The window applies through applySettings, so the stored settings and the running server
    // change together and the window sees any error text.
    services.apply = [this](const RemoteSettings& s) { return applySettings(s); };
    services.status = [this] { return statusText(); };
    // The text is checked by StageNotes before it is kept and sent.
    services.stageMessage = [this](const QString& text) {
        m_stageMessage = StageNotes::checkedMessage(text);
        sendStageNotes();
    };
    services.stageMessageNow = m_stageMessage;
    m_window = new forRemote(std::move(services), m_console);
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    if (!note.isEmpty())
        m_window->showNote(note);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QString RemoteLink::statusText() const
{
    if (!m_server->isListening())
        return u"The remote is off."_s;
    // For example: "Listening on port 8080. Remotes: 2, stage screens: 1."
    return u"Listening on port %1. Remotes: %2, stage screens: %3."_s.arg(m_server->port())
        .arg(m_server->remoteClients())
        .arg(m_server->stageClients());
}

void RemoteLink::showClients(int remotes, int)
{
    if (m_indicator) {
        // With 0 remotes and no wrong PIN the text is empty and the label hides. 1 remote gives
        // "Remote" and 3 give "Remotes: 3"; with a wrong PIN the text becomes, for example,
        // "Remote · Wrong PIN", or just "Wrong PIN". Any wrong PIN turns the label orange instead
        // of blue.
        QString text = remotes == 0 ? QString() : remotes == 1 ? u"Remote"_s : u"Remotes: %1"_s.arg(remotes);
        if (m_wrongPins > 0)
            text += (text.isEmpty() ? QString() : u" · "_s) + u"Wrong PIN"_s;
        m_indicator->setText(text);
        // The tooltip adds the wrong-PIN note to the status text while a note is pending.
        m_indicator->setToolTip(m_pinNote.isEmpty() ? statusText() : statusText() + u'\n' + m_pinNote);
        m_indicator->setStyleSheet(m_wrongPins > 0
                ? u"QLabel { background: #b35900; color: white; border-radius: 4px; font-weight: bold; }"_s
                : u"QLabel { background: #1f6feb; color: white; border-radius: 4px; font-weight: bold; }"_s);
        m_indicator->setVisible(!text.isEmpty());
    }
    if (m_window)
        m_window->refreshStatus();
}

// Someone is trying PINs on the remote: the operator learns of it on the console, without a box in the way.
void RemoteLink::pinRefused(const QString& address, int lockedSeconds)
{
    ++m_wrongPins;
    m_pinNote = (m_wrongPins == 1 ? u"A wrong PIN was typed on the remote from %2 at %3."_s
                                  : u"%1 wrong PINs were typed on the remote, the last from %2 at %3."_s)
                    .arg(m_wrongPins)
                    .arg(address, QTime::currentTime().toString(u"HH:mm"_s));
    // A lockedSeconds of zero or less adds no lockout sentence.
    if (lockedSeconds > 0)
        m_pinNote += u" It is locked out for %1 seconds."_s.arg(lockedSeconds);
    // The current counts are read again so the indicator shows the Wrong PIN mark now.
    showClients(m_server->remoteClients(), m_server->stageClients());
}

void RemoteLink::projectionChanged(const ProjectionShown& shown)
{
    // Before attach there is no stage state and nothing is published. A server that is not
    // listening gets nothing either.
    if (!m_stage)
        return;
    if (m_server->isListening())
        m_server->publish(QJsonDocument(m_stage->view(shown).toJson()).toJson(QJsonDocument::Compact));
}

// The command's result as the phone reads it: 409 when nothing can act now, 422 for a reference that selects
// no verse.
RemoteReply RemoteLink::reply(const CommandResult& result)
{
    switch (result.outcome) {
    case CommandResult::Outcome::Done: return {};
    case CommandResult::Outcome::CannotNow: return {409, result.reason};
    // Done gives the default reply.
    case CommandResult::Outcome::NotFound: return {422, result.reason};
    }
    // An outcome outside the three cases gives 500.
    return {500, result.reason};
}

RemoteReply RemoteLink::perform(const RemoteCommand& command)
{
    // Before attach there is no console to carry out the command, so every command gets 503.
    if (!m_console)
        return {503, u"The console is not open."_s};
    OperatorCommands& commands = m_console->commands();
    switch (command.action) {
    case RemoteCommand::Action::Next: return reply(commands.next());
    case RemoteCommand::Action::Previous: return reply(commands.previous());
    case RemoteCommand::Action::ShowPart: return reply(commands.showPart(command.partKind, command.partNumber));
    case RemoteCommand::Action::Blank: return reply(commands.blank());
    case RemoteCommand::Action::Black: return reply(commands.black());
    case RemoteCommand::Action::ShowReference: return reply(commands.showReference(command.reference));
    }
    // An action value outside the known ones gives 400.
    return {400, u"Unknown action."_s};
}

void RemoteLink::attachService(ServiceSteps steps)
{
    m_service = std::move(steps);
    // The callback is installed only if attach has already made the stage state. It returns false
    // when no service is active or a step is missing; otherwise it fills next with the service's
    // next part.
    if (m_stage)
        m_stage->setServiceNext([this](std::optional<StagePart>& next) {
            if (!m_service.active || !m_service.active() || !m_service.nextPart)
                return false;
            next = m_service.nextPart();
            return true;
        });
}
