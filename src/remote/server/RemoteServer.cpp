#include "remote/server/RemoteServer.h"

#include "remote/RemoteSecurity.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
struct Response {
    int status = 200;
    QByteArray type;
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
};

Response json(int status, const QJsonObject& object)
{
    return {status, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

Response error(int status, const QString& message)
{
    return json(status, QJsonObject {{u"error"_s, message}});
}

Response reply(const RemoteReply& r)
{
    return r.status < 300 ? json(r.status, QJsonObject {{u"ok"_s, true}, {u"message"_s, r.message}})
                          : error(r.status, r.message);
}

// The pages, their script and style: a fixed list, so no request names a file.
struct Asset {
    const char* path;
    const char* resource;
    const char* type;
};
constexpr Asset Assets[] = {
    {"/stage", ":/remote/stage.html", "text/html; charset=utf-8"},
    {"/remote", ":/remote/remote.html", "text/html; charset=utf-8"},
    {"/stage.js", ":/remote/stage.js", "text/javascript; charset=utf-8"},
    {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
    {"/style.css", ":/remote/style.css", "text/css; charset=utf-8"},
};

QByteArray header(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name)
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second.trimmed();
    return {};
}

QByteArray cookieValue(const QByteArray& cookies, const QByteArray& name)
{
    for (const QByteArray& part : cookies.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.startsWith(name + '='))
            return item.mid(name.size() + 1);
    }
    return {};
}

// The host part of a Host header: "[::1]:4330" gives "::1", "pc.local:4330" gives "pc.local".
QString hostName(const QByteArray& host)
{
    const QString text = QString::fromLatin1(host).trimmed();
    if (text.startsWith(u'[')) {
        const auto end = text.indexOf(u']');
        return end > 0 ? text.mid(1, end - 1) : QString();
    }
    return text.count(u':') == 1 ? text.section(u':', 0, 0) : text;
}

} // namespace

// Qt's HTTP server with the routing done here: every request, known or not, gets a deliberate answer.
class RemoteHttpFront : public QAbstractHttpServer {
public:
    explicit RemoteHttpFront(RemoteServer& server)
        : m_server(server)
    {
    }
    void write(const QHttpServerRequest& request, QTcpSocket* socket, const Response& r)
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.writeStatusLine(QHttpServerResponder::StatusCode(r.status));
        responder.writeHeader("Content-Type", r.type.isEmpty() ? QByteArray("text/plain") : r.type);
        responder.writeHeader("Content-Length", QByteArray::number(r.body.size()));
        responder.writeHeader("Cache-Control", "no-store");
        responder.writeHeader("X-Content-Type-Options", "nosniff");
        responder.writeHeader("Referrer-Policy", "no-referrer");
        for (const auto& [name, value] : r.headers)
            responder.writeHeader(name, value);
        responder.writeBody(r.body);
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        // A WebSocket handshake is answered by Qt's WebSocket server, which takes the connection over after
        // this returns; an answer written here would come first and break the handshake.
        if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
            return true;
        m_server.handle(request, socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        write(request, socket, error(404, u"Not found."_s));
    }

private:
    RemoteServer& m_server;
};

RemoteServer::RemoteServer(RemoteSecurity& security, RemoteControl& control, QObject* parent)
    : QObject(parent)
    , m_security(security)
    , m_control(control)
{
}

RemoteServer::~RemoteServer()
{
    stop();
}

bool RemoteServer::start(const Options& options, QString* errorText)
{
    stop();
    m_options = options;
    m_http = std::make_unique<RemoteHttpFront>(*this);
    connect(m_http.get(), &QAbstractHttpServer::newWebSocketConnection, this, &RemoteServer::acceptFeeds);
    auto* tcp = new QTcpServer(m_http.get());
    if (!tcp->listen(options.address, options.port)) {
        if (errorText)
            *errorText = u"The remote could not listen on %1 port %2: %3"_s.arg(
                options.address.toString(), QString::number(options.port), tcp->errorString());
        m_http.reset();
        return false;
    }
    m_http->bind(tcp);
    m_port = tcp->serverPort();
    return true;
}

void RemoteServer::stop()
{
    const bool hadFeeds = !m_feeds.empty();
    for (const Feed& feed : std::exchange(m_feeds, {})) {
        feed.socket->disconnect(this);
        feed.socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        feed.socket->deleteLater();
    }
    m_http.reset();
    m_port = 0;
    if (hadFeeds)
        emit clientsChanged(0, 0);
}

bool RemoteServer::isListening() const
{
    return m_http && m_port != 0;
}

int RemoteServer::remoteClients() const
{
    return int(std::count_if(m_feeds.begin(), m_feeds.end(), [](const Feed& f) { return f.remote; }));
}

int RemoteServer::stageClients() const
{
    return int(m_feeds.size()) - remoteClients();
}

void RemoteServer::publish(const QByteArray& stateJson)
{
    m_state = stateJson;
    if (m_broadcastPending)
        return;
    m_broadcastPending = true;
    QTimer::singleShot(0, this, &RemoteServer::broadcast);
}

QByteArray RemoteServer::stateMessage() const
{
    // The stage's clock follows this computer's, whatever the tablet's own clock says.
    return "{\"time\":" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ",\"state\":" + m_state + '}';
}

void RemoteServer::broadcast()
{
    m_broadcastPending = false;
    const QString message = QString::fromUtf8(stateMessage());
    for (const Feed& feed : m_feeds)
        feed.socket->sendTextMessage(message);
}

// A Host naming this machine by address or name; anything else is a page from elsewhere using a
// name that points here (DNS rebinding).
bool RemoteServer::hostAllowed(const QByteArray& host) const
{
    const QString name = hostName(host);
    if (name.isEmpty())
        return false;
    if (!QHostAddress(name).isNull() || name.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QString machine = QSysInfo::machineHostName();
    return !machine.isEmpty()
        && (name.compare(machine, Qt::CaseInsensitive) == 0
            || name.compare(machine + u".local"_s, Qt::CaseInsensitive) == 0);
}

bool RemoteServer::sessionOf(const QList<QPair<QByteArray, QByteArray>>& headers, QByteArray* token)
{
    const QByteArray value = cookieValue(header(headers, "Cookie"), CookieName);
    if (token)
        *token = value;
    return m_security.checkSession(value);
}

void RemoteServer::handle(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const auto headers = request.headers();
    const QString path = request.url().path();
    const auto method = request.method();
    const bool get = method == QHttpServerRequest::Method::Get;
    const bool post = method == QHttpServerRequest::Method::Post;
    const auto respond = [&](const Response& r) { m_http->write(request, socket, r); };
    const auto notAllowed = [&](const QByteArray& allow) {
        Response r = error(405, u"Method not allowed."_s);
        r.headers.emplace_back("Allow", allow);
        respond(r);
    };

    if (!hostAllowed(header(headers, "Host")))
        return respond(error(400, u"Use this computer's address or name."_s));

    if (path == u"/") {
        if (!get)
            return notAllowed("GET");
        Response r {302, "text/plain", {}, {{"Location", m_options.stageView ? "/stage" : "/remote"}}};
        return respond(r);
    }
    for (const Asset& asset : Assets) {
        if (path != QLatin1StringView(asset.path))
            continue;
        if (!get)
            return notAllowed("GET");
        if (path == u"/stage" && !m_options.stageView)
            return respond(error(403, u"The stage view is switched off."_s));
        QFile file(QString::fromLatin1(asset.resource));
        if (!file.open(QIODevice::ReadOnly))
            return respond(error(404, u"Not found."_s));
        Response r {200, asset.type, file.readAll(), {}};
        r.headers.emplace_back("Content-Security-Policy",
            "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:; frame-ancestors 'none'");
        return respond(r);
    }

    if (path == u"/api/state") {
        if (!get)
            return notAllowed("GET");
        if (!m_options.stageView && !sessionOf(headers))
            return respond(error(401, u"Enter the PIN first."_s));
        return respond({200, "application/json", stateMessage(), {}});
    }

    if (path == u"/api/session") {
        if (!get)
            return notAllowed("GET");
        return sessionOf(headers) ? respond(json(200, QJsonObject {{u"ok"_s, true}}))
                                  : respond(error(401, u"Enter the PIN first."_s));
    }

    const bool api = path == u"/api/login" || path == u"/api/logout" || path == u"/api/command";
    if (!api)
        return respond(error(404, u"Not found."_s));
    if (!post)
        return notAllowed("POST");
    // Only this server's own pages may send commands: a page elsewhere gets no say over the screen.
    const QByteArray origin = header(headers, "Origin");
    if (origin.isEmpty() || origin.compare("http://" + header(headers, "Host"), Qt::CaseInsensitive) != 0)
        return respond(error(403, u"The request does not come from this remote's page."_s));
    bool lengthOk = true;
    const QByteArray length = header(headers, "Content-Length");
    if ((!length.isEmpty() && length.toLongLong(&lengthOk) > MaxBodyBytes) || !lengthOk
        || request.body().size() > MaxBodyBytes)
        return respond(error(413, u"The request is too large."_s));

    if (path == u"/api/login") {
        const auto pin = parseLogin(request.body());
        if (const auto* bad = std::get_if<RemoteReply>(&pin))
            return respond(reply(*bad));
        const QString address = request.remoteAddress().toString();
        switch (m_security.checkPin(address, std::get<QString>(pin))) {
        case RemoteSecurity::PinResult::Accepted: {
            Response r = json(200, QJsonObject {{u"ok"_s, true}});
            r.headers.emplace_back(
                "Set-Cookie", CookieName + '=' + m_security.startSession() + "; Path=/; HttpOnly; SameSite=Strict");
            return respond(r);
        }
        case RemoteSecurity::PinResult::LockedOut: {
            const int seconds = m_security.lockoutSeconds(address);
            Response r = error(429, u"Too many wrong PINs. Try again in %1 seconds."_s.arg(seconds));
            r.headers.emplace_back("Retry-After", QByteArray::number(seconds));
            return respond(r);
        }
        case RemoteSecurity::PinResult::NoPin: return respond(error(403, u"No PIN is set on the console yet."_s));
        case RemoteSecurity::PinResult::Wrong: return respond(error(401, u"Wrong PIN."_s));
        }
        return;
    }

    QByteArray token;
    if (!sessionOf(headers, &token))
        return respond(error(401, u"Enter the PIN first."_s));
    if (path == u"/api/logout") {
        m_security.endSession(token);
        return respond(
            {204, "text/plain", {}, {{"Set-Cookie", CookieName + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict"}}});
    }
    const auto command = parseRemoteCommand(request.body());
    if (const auto* bad = std::get_if<RemoteReply>(&command))
        return respond(reply(*bad));
    respond(reply(m_control.perform(std::get<RemoteCommand>(command))));
}

void RemoteServer::acceptFeeds()
{
    while (m_http && m_http->hasPendingWebSocketConnections()) {
        QWebSocket* socket = m_http->nextPendingWebSocketConnection().release();
        socket->setParent(this);
        const QNetworkRequest handshake = socket->request();
        QList<QPair<QByteArray, QByteArray>> headers;
        for (const QByteArray& name : handshake.rawHeaderList())
            headers.append({name, handshake.rawHeader(name)});
        const QByteArray host = header(headers, "Host");
        const QByteArray origin = socket->origin().toLatin1();
        const bool remote = sessionOf(headers);
        QWebSocketProtocol::CloseCode refusal = QWebSocketProtocol::CloseCodeNormal;
        if (socket->requestUrl().path() != u"/ws" || !hostAllowed(host)
            || (!origin.isEmpty() && origin.compare("http://" + host, Qt::CaseInsensitive) != 0)
            || (!m_options.stageView && !remote))
            refusal = QWebSocketProtocol::CloseCodePolicyViolated;
        else if (int(m_feeds.size()) >= MaxSockets)
            refusal = QWebSocketProtocol::CloseCodeTooMuchData;
        if (refusal != QWebSocketProtocol::CloseCodeNormal) {
            socket->close(refusal);
            socket->deleteLater();
            continue;
        }
        socket->setMaxAllowedIncomingFrameSize(1024);
        socket->setMaxAllowedIncomingMessageSize(1024);
        m_feeds.push_back({socket, remote, 0, 0});
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket] { feedMessage(socket); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] { feedMessage(socket); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { dropFeed(socket); });
        socket->sendTextMessage(QString::fromUtf8(stateMessage()));
        emit clientsChanged(remoteClients(), stageClients());
    }
}

// The feed only speaks; a client that keeps talking is cut off.
void RemoteServer::feedMessage(QWebSocket* socket)
{
    const auto it
        = std::find_if(m_feeds.begin(), m_feeds.end(), [socket](const Feed& f) { return f.socket == socket; });
    if (it == m_feeds.end())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - it->windowStart >= 1000)
        it->windowStart = now, it->messages = 0;
    if (++it->messages > MaxMessagesPerSecond)
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
}

void RemoteServer::dropFeed(QWebSocket* socket)
{
    const auto before = m_feeds.size();
    std::erase_if(m_feeds, [socket](const Feed& f) { return f.socket == socket; });
    socket->deleteLater();
    if (m_feeds.size() != before)
        emit clientsChanged(remoteClients(), stageClients());
}
