#include "app/widgets/RemoteLink.h"

#include "base/SettingsStore.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/forControl.h"
#include "information/widgets/InformationPanel.h"
#include "projection/ProjectionDispatcher.h"
#include "remote/server/RemoteServer.h"
#include "remote/widgets/forRemote.h"
#include "scripture/widgets/ScripturePanel.h"
#include "songs/SongSelection.h"
#include "ui/ThemedButton.h"
#include "ui/WidgetHelpers.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QTime>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
constexpr int MaxTrail = 64;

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
    connect(m_server.get(), &RemoteServer::clientsChanged, this, &RemoteLink::showClients);
    connect(m_server.get(), &RemoteServer::pinRefused, this, &RemoteLink::pinRefused);
}

RemoteLink::~RemoteLink()
{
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
    m_observer = m_dispatcher.addObserver([this](const ProjectionShown& shown) { projectionChanged(shown); });
    // The song panel's part list changes without the screen changing: the remote's buttons follow it.
    connect(&console.songSelection(), &SongSelection::partsChanged, this,
        [this] { projectionChanged(m_dispatcher.shown()); });

    // Between the two screen buttons, where the operator looks before pressing them.
    QWidget* area = console.cmdBack[0]->parentWidget();
    m_indicator = named(new QLabel(area), u"lblRemote"_s);
    placeTw(m_indicator, 7990, 90, 1620, 345);
    m_indicator->setAlignment(Qt::AlignCenter);
    m_indicator->setStyleSheet(
        u"QLabel { background: #1f6feb; color: white; border-radius: 4px; font-weight: bold; }"_s);
    m_indicator->hide();

    const QString problem = follow(RemoteSettings::read(m_settings));
    if (!problem.isEmpty())
        qWarning("%s", qPrintable(problem));
}

QString RemoteLink::applySettings(const RemoteSettings& settings)
{
    settings.save(m_settings);
    return follow(settings);
}

QString RemoteLink::follow(const RemoteSettings& settings)
{
    const bool restart = !m_server->isListening() || settings.port != m_current.port
        || settings.listenAddress != m_current.listenAddress;
    // A new PIN ends every session, and the phones holding one are cut off at once; so are the stage
    // screens when the stage view is switched off.
    if (settings.pinHash != m_current.pinHash || settings.pinSalt != m_current.pinSalt) {
        m_security.setStoredPin(settings.pinSalt, settings.pinHash);
        m_server->dropEndedSessions();
    }
    m_current = settings;
    m_server->setStageView(settings.stageView);
    if (!settings.enabled) {
        m_server->stop();
        return {};
    }
    if (!restart)
        return {};
    RemoteServer::Options options;
    options.address
        = settings.listenAddress.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(settings.listenAddress);
    if (options.address.isNull())
        return u"\"%1\" is not an address of this computer."_s.arg(settings.listenAddress);
    options.port = quint16(settings.port);
    options.stageView = settings.stageView;
    QString problem;
    if (!m_server->start(options, &problem))
        return problem;
    projectionChanged(m_dispatcher.shown());
    return {};
}

void RemoteLink::openSettings()
{
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    // The operator has seen the wrong PINs now: the console's note goes.
    m_wrongPins = 0;
    const QString note = std::exchange(m_pinNote, QString());
    showClients(m_server->remoteClients(), m_server->stageClients());
    forRemote::Services services;
    services.settings = RemoteSettings::read(m_settings);
    services.addresses = machineAddresses();
    services.apply = [this](const RemoteSettings& s) { return applySettings(s); };
    services.status = [this] { return statusText(); };
    m_window = new forRemote(std::move(services), m_console);
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    if (!note.isEmpty())
        m_window->lblError->setText(note);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QString RemoteLink::statusText() const
{
    if (!m_server->isListening())
        return u"The remote is off."_s;
    return u"Listening on port %1. Remotes: %2, stage screens: %3."_s.arg(m_server->port())
        .arg(m_server->remoteClients())
        .arg(m_server->stageClients());
}

void RemoteLink::showClients(int remotes, int)
{
    if (m_indicator) {
        QString text = remotes == 0 ? QString() : remotes == 1 ? u"Remote"_s : u"Remotes: %1"_s.arg(remotes);
        if (m_wrongPins > 0)
            text += (text.isEmpty() ? QString() : u" · "_s) + u"Wrong PIN"_s;
        m_indicator->setText(text);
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
    if (lockedSeconds > 0)
        m_pinNote += u" It is locked out for %1 seconds."_s.arg(lockedSeconds);
    showClients(m_server->remoteClients(), m_server->stageClients());
}

void RemoteLink::projectionChanged(const ProjectionShown& shown)
{
    if (!m_stage)
        return;
    if (!shown.blank && (shown.kind == ContentKind::SongVerse || shown.kind == ContentKind::SongChorus)) {
        const int song = m_console ? m_console->songSelection().CurrentSong() : 0;
        const QChar kind = shown.kind == ContentKind::SongVerse ? u'V' : u'C';
        if (!m_trail.empty() && m_trail.back().song != song)
            m_trail.clear();
        if (m_trail.empty() || m_trail.back().kind != kind || m_trail.back().number != shown.part)
            m_trail.push_back({song, kind, shown.part});
        if (m_trail.size() > MaxTrail)
            m_trail.erase(m_trail.begin());
    }
    if (m_server->isListening())
        m_server->publish(QJsonDocument(m_stage->view(shown).toJson()).toJson(QJsonDocument::Compact));
}

bool RemoteLink::clickSongButton(const QString& name)
{
    auto* button = m_console->songPanel()->findChild<ThemedButton*>(name);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

RemoteReply RemoteLink::perform(const RemoteCommand& command)
{
    if (!m_console)
        return {503, u"The console is not open."_s};
    switch (command.action) {
    case RemoteCommand::Action::Next: return next();
    case RemoteCommand::Action::Previous: return previous();
    case RemoteCommand::Action::ShowPart: return showPart(command.partKind, command.partNumber);
    case RemoteCommand::Action::Blank: m_console->cmdBack[0]->click(); return {};
    case RemoteCommand::Action::Black: m_console->cmdBack[1]->click(); return {};
    case RemoteCommand::Action::ShowReference: return showReference(command.reference);
    }
    return {400, u"Unknown action."_s};
}

void RemoteLink::attachService(ServiceSteps steps)
{
    m_service = std::move(steps);
    if (m_stage)
        m_stage->setServiceNext([this](std::optional<StagePart>& next) {
            if (!m_service.active || !m_service.active() || !m_service.nextPart)
                return false;
            next = m_service.nextPart();
            return true;
        });
}

// Next follows the service order while it is open, else what is on the screen; with nothing on it, the panel
// the operator has open.
RemoteReply RemoteLink::next()
{
    if (m_service.active && m_service.active())
        return m_service.next() ? RemoteReply {} : RemoteReply {409, u"The service order is at its end."_s};
    const ProjectionShown& shown = m_dispatcher.shown();
    ContentKind kind = shown.kind;
    if (shown.blank) {
        const Panel panel = m_console->ActivePanel;
        kind = panel == Panel::Song     ? ContentKind::SongVerse
            : panel == Panel::Scripture ? ContentKind::Scripture
                                        : ContentKind::RotationVerse;
    }
    switch (kind) {
    case ContentKind::SongVerse:
    case ContentKind::SongChorus:
        if (m_console->songSelection().SongVerseCount() + m_console->songSelection().SongChorusCount() == 0)
            return {409, u"No song is chosen on the console."_s};
        m_console->SwitchTab(Panel::Song);
        return clickSongButton(u"cmdCycle"_s) ? RemoteReply {} : RemoteReply {409, u"Cycle cannot act now."_s};
    case ContentKind::Scripture:
        m_console->SwitchTab(Panel::Scripture);
        m_console->scripturePanel()->cmdScroll[1]->click();
        return {};
    case ContentKind::CalendarEvent:
    case ContentKind::RotationVerse: {
        ThemedButton* skip = m_console->informationPanel()->cmdSkip;
        if (!skip->isEnabled())
            return {409, u"The rotation is not running."_s};
        skip->click();
        return {};
    }
    default: return {409, u"What is on the screen has no next part."_s};
    }
}

RemoteReply RemoteLink::previous()
{
    if (m_service.active && m_service.active())
        return m_service.previous() ? RemoteReply {} : RemoteReply {409, u"The service order is at its beginning."_s};
    const ProjectionShown& shown = m_dispatcher.shown();
    if (!shown.blank && shown.kind == ContentKind::Scripture) {
        m_console->SwitchTab(Panel::Scripture);
        m_console->scripturePanel()->cmdScroll[0]->click();
        return {};
    }
    if (!shown.blank && (shown.kind == ContentKind::SongVerse || shown.kind == ContentKind::SongChorus)) {
        if (m_trail.size() < 2 || m_trail.back().song != m_console->songSelection().CurrentSong())
            return {409, u"No earlier part of this song was shown."_s};
        m_trail.pop_back();
        const ShownPart before = m_trail.back();
        m_trail.pop_back(); // showing it puts it back
        return showPart(before.kind, before.number);
    }
    return {409, u"What is on the screen has no previous part."_s};
}

RemoteReply RemoteLink::showPart(QChar kind, int number)
{
    const SongSelection& songs = m_console->songSelection();
    const int count = kind == u'V' ? songs.SongVerseCount() : songs.SongChorusCount();
    if (number > count)
        return {409, u"The song has no %1."_s.arg(StageState::partLabel(kind, number))};
    m_console->SwitchTab(Panel::Song);
    const QString name = (kind == u'V' ? u"cmdV"_s : u"cmdC"_s) + QString::number(number);
    return clickSongButton(name) ? RemoteReply {} : RemoteReply {409, u"The part buttons cannot act now."_s};
}

// Typed into the quick-select box and entered, then "Show Verse": what the operator would do.
RemoteReply RemoteLink::showReference(const QString& reference)
{
    m_console->SwitchTab(Panel::Scripture);
    ScripturePanel* panel = m_console->scripturePanel();
    if (panel->searchMode())
        panel->leaveSearchMode();
    QString typed = reference.toLower();
    typed.replace(u':', u' ').replace(u',', u' ');
    panel->txtInput->setText(typed.simplified());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QCoreApplication::sendEvent(panel->txtInput, &enter);
    const QString why = panel->lblVerseSearchReason->text();
    if (!why.isEmpty())
        return {422, why};
    if (!panel->cmdUpdate->isEnabled())
        return {422, u"No verse was found for \"%1\"."_s.arg(reference)};
    panel->cmdUpdate_Click();
    return {};
}
