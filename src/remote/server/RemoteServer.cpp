/*
 * Serves the remote and stage pages over HTTP and pushes the projection state to browsers over a
 * WebSocket feed that this code reads frame by frame. RemoteGate accepts each connection and
 * passes it to admit, which applies the per-address, total and file-handle caps before any socket
 * object exists. inspect then sees every arrival first: it measures headers and bodies before Qt's
 * reader parses them, and either leaves the request to RemoteHttpFront, which routes it into
 * handle, or takes the connection over as a feed. All paths share the m_connections table keyed by
 * socket, whose busy, feed, live and closingSince flags decide where each arrival goes. A timer
 * runs sweep to ping feeds and drop idle, slow or closing connections; publish stores the state
 * and schedules one broadcast per event-loop turn, and start must succeed before anything is
 * served.
 */
#include "remote/server/RemoteServer.h"

#include "remote/RemoteSecurity.h"

#include <QAbstractHttpServer>
#include <QCryptographicHash>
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
#include <QWebSocketProtocol>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// Passed to setReadBufferSize, so Qt holds at most this much unread per socket and a fast sender
// is slowed by TCP rather than filling memory.
constexpr qint64 ReadBufferBytes = 32 * 1024;
// How long a connection marked closingSince stays in the table before sweep removes it, even if
// the peer never hangs up.
constexpr qint64 ClosingMs = 2000;
// Bytes a closing or busy connection may send, all thrown away unread, before it is cut off.
constexpr qint64 DiscardBytes = 1024 * 1024;

// Wall-clock milliseconds; every timeout here compares two of these values, so only differences
// matter.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// One answer. Both writers (RemoteHttpFront::write and rawResponse) add Content-Type (text/plain
// when type is empty), Content-Length and the common headers themselves.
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

// Status below 300 gives {"ok":true,"message":...}, anything else {"error":...}; for example a 404
// from parsing becomes an error body with status 404.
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
// Matched by exact path in handle; each resource is read from the Qt resource system on every
// request.
constexpr Asset Assets[] = {
    {"/stage", ":/remote/stage.html", "text/html; charset=utf-8"},
    {"/remote", ":/remote/remote.html", "text/html; charset=utf-8"},
    {"/stage.js", ":/remote/stage.js", "text/javascript; charset=utf-8"},
    {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
    {"/style.css", ":/remote/style.css", "text/css; charset=utf-8"},
    {"/lower-third", ":/remote/lower-third.html", "text/html; charset=utf-8"},
    {"/lower-third.js", ":/remote/lower-third.js", "text/javascript; charset=utf-8"},
    {"/lower-third.css", ":/remote/lower-third.css", "text/css; charset=utf-8"},
};

// Case-insensitive, and the first match wins. A missing header and an empty one both give an empty
// array, so callers treat them the same.
QByteArray header(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name)
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second.trimmed();
    return {};
}

// For "a=1; sid=xyz" and the name "sid" this gives "xyz". Each item must start with name followed
// by '=', so a cookie called "xsid" does not match "sid".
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
    // Exactly one colon means name plus port. A bare IPv6 address such as "::1" has more than one
    // colon and is kept whole; an opening bracket with no closing one gives "", which hostAllowed
    // refuses.
    return text.count(u':') == 1 ? text.section(u':', 0, 0) : text;
}

// Sent with every answer from both writers.
std::vector<std::pair<QByteArray, QByteArray>> commonHeaders()
{
    return {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}};
}

// An answer written straight to the connection, for those given outside Qt's request handling.
QByteArray rawResponse(const Response& r)
{
    // Only the statuses these raw paths send get their proper reason text; any other status is
    // labelled "Error".
    QByteArray text = "HTTP/1.1 " + QByteArray::number(r.status) + ' '
        + (r.status == 200        ? "OK"
                : r.status == 401 ? "Unauthorized"
                : r.status == 429 ? "Too Many Requests"
                : r.status == 413 ? "Payload Too Large"
                                  : "Error")
        + "\r\nContent-Type: " + (r.type.isEmpty() ? QByteArray("text/plain") : r.type)
        + "\r\nContent-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    for (const auto& [name, value] : commonHeaders())
        text += name + ": " + value + "\r\n";
    for (const auto& [name, value] : r.headers)
        text += name + ": " + value + "\r\n";
    // The empty line ends the headers; the body follows it unchanged.
    return text + "\r\n" + r.body;
}

} // namespace

// Qt's HTTP server with the routing done here: every request, known or not, gets a deliberate answer.
class RemoteHttpFront : public QAbstractHttpServer {
public:
    explicit RemoteHttpFront(RemoteServer& server)
        : m_server(server)
    {
    }
    // answered runs after the body is queued, so the connection's per-request counters are reset
    // before the next request's bytes are counted.
    void write(const QHttpServerRequest& request, QTcpSocket* socket, const Response& r)
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.writeStatusLine(QHttpServerResponder::StatusCode(r.status));
        responder.writeHeader("Content-Type", r.type.isEmpty() ? QByteArray("text/plain") : r.type);
        responder.writeHeader("Content-Length", QByteArray::number(r.body.size()));
        for (const auto& [name, value] : commonHeaders())
            responder.writeHeader(name, value);
        for (const auto& [name, value] : r.headers)
            responder.writeHeader(name, value);
        responder.writeBody(r.body);
        m_server.answered(socket);
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        const auto it = m_server.m_connections.constFind(socket);
        // Refused already, or a handshake this server did not take (it came after other requests on the
        // connection): nothing more is said.
        if (it == m_server.m_connections.cend() || it->closingSince != 0 || it->busy)
            return true;
        // An upgrade that reaches Qt's parser was not taken over by inspect. It gets a raw 400 and
        // the connection is closed.
        if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
            m_server.refuse(
                m_server.m_connections[socket], socket, 400, u"Open the feed on a connection of its own."_s);
            return true;
        }
        // handle answers every request itself and true is always returned, so Qt never falls back
        // to missingHandler for a request that got here.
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

// Sees each connection before anything reads from it: the caps and the handle reserve are applied here.
// Qt accepts in a loop for as long as connections are waiting; a client that reconnects as fast as it is
// refused would keep the window thread in that loop, so accepting pauses briefly after a burst.
class RemoteGate : public QTcpServer {
public:
    static constexpr int BurstAccepts = 32;
    static constexpr int BurstPauseMs = 10;

    RemoteGate(RemoteServer& server, QObject* parent)
        : QTcpServer(parent)
        , m_server(server)
    {
    }

protected:
    // m_burst counts accepts since the event loop last ran. The zero-delay timer queued by the
    // first accept resets it once Qt's accept loop has returned to the loop, unless a pause is
    // under way.
    void incomingConnection(qintptr descriptor) override
    {
        if (m_burst++ == 0)
            QTimer::singleShot(0, this, [this] {
                if (!m_paused)
                    m_burst = 0;
            });
        // At 32 accepts in one run, a pending limit of 0 stops the loop. After 10 ms the limit
        // goes back to 30, Qt's default, and accepting resumes.
        if (m_burst >= BurstAccepts && !m_paused) {
            m_paused = true;
            setMaxPendingConnections(0); // Qt's accept loop stops at its next turn
            QTimer::singleShot(BurstPauseMs, this, [this] {
                m_paused = false;
                m_burst = 0;
                setMaxPendingConnections(30);
                resumeAccepting();
            });
        }
        // A null return means admit refused the connection and has already closed the descriptor.
        if (QTcpSocket* socket = m_server.admit(this, descriptor))
            addPendingConnection(socket);
    }

private:
    RemoteServer& m_server;
    // Accepts counted since the reset timer last ran, or since the last pause ended.
    int m_burst = 0;
    bool m_paused = false;
};

RemoteServer::RemoteServer(RemoteSecurity& security, RemoteControl& control, QObject* parent)
    : QObject(parent)
    , m_security(security)
    , m_control(control)
{
    // Only one PIN hash runs at a time; m_hashing caps how many may wait for the thread.
    m_pool.setMaxThreadCount(1);
    connect(&m_sweep, &QTimer::timeout, this, &RemoteServer::sweep);
}

RemoteServer::~RemoteServer()
{
    stop();
    // Waits for any hash still running, since its task captures this.
    m_pool.waitForDone();
}

bool RemoteServer::start(const Options& options, QString* errorText)
{
    stop();
    m_options = options;
    // pinHashed compares this with the serial captured at login. A hash that finishes after a
    // restart then neither lowers the new m_hashing nor answers a socket in the new table.
    ++m_serial;
    m_refused = 0;
    m_hashing = 0;
    // File handles are numbered from the lowest free one, so a connection's number tells how many are open:
    // one numbered within the reserve is closed at once, and the program keeps handles for its own files.
    rlimit limit {};
    // With no readable limit, or an unlimited one, 2^20 handles are assumed.
    const qint64 soft = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        ? qint64(limit.rlim_cur)
        : qint64(1) << 20;
    // For example, a soft limit of 1024 with a reserve of 64 gives 960, and admit closes any
    // connection whose descriptor is 960 or above.
    m_handleCeiling = qintptr(std::max<qint64>(soft - options.limits.reserveHandles, 0));
    m_http = std::make_unique<RemoteHttpFront>(*this);
    // The gate is a child of the front, and every socket is a child of the gate, so resetting
    // m_http deletes all of them.
    auto* tcp = new RemoteGate(*this, m_http.get());
    tcp->setListenBacklogSize(1024);
    if (!tcp->listen(options.address, options.port)) {
        if (errorText)
            *errorText = u"The remote could not listen on %1 port %2: %3"_s.arg(
                options.address.toString(), QString::number(options.port), tcp->errorString());
        // On failure nothing is left bound, and isListening stays false.
        m_http.reset();
        return false;
    }
    m_http->bind(tcp);
    m_gate = tcp;
    m_port = tcp->serverPort();
    // The sweep interval is a quarter of the shortest limit, held between 20 and 1000 ms. For
    // example, limits of 30000, 10000 and 15000 ms give 2500, which is cut to 1000.
    const int shortest = std::min({options.limits.idleMs, options.limits.requestMs, options.limits.pingMs});
    m_sweep.start(std::clamp(shortest / 4, 20, 1000));
    return true;
}

void RemoteServer::stop()
{
    m_sweep.stop();
    const bool hadFeeds = m_remotes + m_stages > 0;
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        QTcpSocket* socket = it.key();
        // Disconnects this object's slots first, so the readyRead and destroyed lambdas cannot run
        // inspect or forget while the table is walked and cleared.
        socket->disconnect(this);
        if (it->live)
            sendFrame(socket, *it, 0x8, QByteArray::fromHex("03e9")); // going away
        // Tries to push the close frame out before abort drops whatever is still queued.
        socket->flush();
        socket->abort();
    }
    m_connections.clear();
    // Deletes the gate and with it every socket still parented to it.
    m_http.reset();
    m_gate = nullptr;
    m_port = 0;
    m_remotes = m_stages = 0;
    // clientsChanged is emitted only when some feed was counted, so a stop with no feeds stays
    // silent.
    if (hadFeeds)
        emit clientsChanged(0, 0);
}

bool RemoteServer::isListening() const
{
    return m_http && m_port != 0;
}

int RemoteServer::remoteClients() const
{
    return m_remotes;
}

int RemoteServer::stageClients() const
{
    return m_stages;
}

void RemoteServer::setStageView(bool on)
{
    // Switching on only lets future stage feeds and pages through. Switching off closes the stage
    // feeds already open; remote feeds stay.
    m_options.stageView = on;
    if (on)
        return;
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (it->live && !it->remote)
            closeFeed(it.key(), *it, QWebSocketProtocol::CloseCodePolicyViolated);
    countFeeds();
}

void RemoteServer::dropEndedSessions()
{
    // A remote feed keeps the token from its handshake; once that token no longer checks, the feed
    // is closed.
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (it->live && it->remote && !m_security.checkSession(it->token))
            closeFeed(it.key(), *it, QWebSocketProtocol::CloseCodePolicyViolated);
    countFeeds();
}

// --- Connections -------------------------------------------------------------------------------------

QTcpSocket* RemoteServer::admit(QTcpServer* gate, qintptr descriptor)
{
    // Refused on the bare handle where possible: no socket object is made for a connection turned away.
    sockaddr_storage peerAddress {};
    socklen_t peerLength = sizeof peerAddress;
    // Descriptor numbers rise with the number of open handles, so one at or above the ceiling is
    // closed at once. So is one whose peer cannot be read.
    if (descriptor >= m_handleCeiling
        || ::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&peerAddress), &peerLength) != 0) {
        ::close(int(descriptor));
        ++m_refused;
        return nullptr;
    }
    QHostAddress peer(reinterpret_cast<const sockaddr*>(&peerAddress));
    bool v4 = false;
    const quint32 mapped = peer.toIPv4Address(&v4);
    if (v4)
        peer = QHostAddress(mapped);
    const QString address = peer.toString();
    const Limits& limits = m_options.limits;
    const auto fromAddress = std::count_if(
        m_connections.cbegin(), m_connections.cend(), [&address](const Connection& c) { return c.address == address; });
    // The per-address cap is hard. At the total cap, the connection is admitted only if evictIdle
    // can close an idle HTTP connection to make room.
    if (fromAddress >= limits.connectionsPerAddress || (m_connections.size() >= limits.connections && !evictIdle())) {
        ::close(int(descriptor));
        ++m_refused;
        return nullptr;
    }
    auto* socket = new QTcpSocket(gate);
    // If adopting the descriptor fails, the socket object is deleted and the descriptor is closed
    // by hand.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        ++m_refused;
        return nullptr;
    }
    socket->setReadBufferSize(ReadBufferBytes);
    Connection c;
    c.address = address;
    c.lastActivity = nowMs();
    // The entry exists before any readyRead, and this slot is connected before Qt's reader, so
    // inspect runs first on every arrival.
    m_connections.insert(socket, c);
    // Before Qt's own reader: the request is looked at before it is read.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspect(socket); });
    // Removes the entry when the socket object is finally destroyed, whether through deleteLater
    // in closeQuietly or by deletion of its parent.
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    return socket;
}

void RemoteServer::forget(QTcpSocket* socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const bool live = it->live;
    m_connections.erase(it);
    // Feeds are recounted only if the dropped connection was a live one.
    if (live)
        countFeeds();
}

// Full: the HTTP connection quiet the longest makes room, so that a newcomer is served.
bool RemoteServer::evictIdle()
{
    QTcpSocket* oldest = nullptr;
    qint64 since = std::numeric_limits<qint64>::max();
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (!it->feed && !it->busy && it->lastActivity < since)
            oldest = it.key(), since = it->lastActivity;
    if (!oldest)
        return false;
    // The entry is removed at once, so the later destroyed signal finds nothing for forget to do.
    closeQuietly(oldest, m_connections[oldest]);
    m_connections.remove(oldest);
    ++m_refused;
    return true;
}

// Leaves the entry in the table: callers remove it, or forget does once the socket is destroyed.
void RemoteServer::closeQuietly(QTcpSocket* socket, Connection& c)
{
    const bool live = c.live;
    // live is cleared before countFeeds, so the count no longer includes this connection.
    c.live = false;
    socket->abort();
    socket->deleteLater();
    if (live)
        countFeeds();
}

// Each arrival on an HTTP connection: the headers are read here, and a request whose size is too large is
// answered before its body is read; nothing beyond one request's worth is ever kept.
void RemoteServer::inspect(QTcpSocket* socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection& c = *it;
    c.lastActivity = nowMs();
    // Once a connection is a feed, its bytes go to the frame reader and never to Qt.
    if (c.feed)
        return feedRead(socket, c);
    const qint64 available = socket->bytesAvailable();
    if (available <= 0)
        return;
    // A closing or busy connection gets no new request; for example, 1.2 MB sent after a refusal
    // goes over DiscardBytes and closes the connection.
    if (c.closingSince || c.busy) {
        // Thrown away unread; a client that goes on sending long after its answer is cut off.
        socket->skip(available);
        c.pending += available;
        if (c.pending > DiscardBytes)
            closeQuietly(socket, c);
        return;
    }
    // The first bytes of a request start its clock, which sweep checks against requestMs.
    if (c.pending == 0)
        c.requestStart = c.lastActivity;
    c.pending += available;
    // Headers are read only while the connection's bytes line up with request boundaries.
    if (c.aligned && !c.headDone) {
        // peek leaves the bytes in place for Qt's reader. head never holds more than MaxHeadBytes
        // + 4 bytes, enough to find the blank line just past the limit.
        c.head += socket->peek(std::min<qint64>(available, MaxHeadBytes + 4 - c.head.size()));
        const auto end = c.head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (c.head.size() > MaxHeadBytes)
                return refuse(c, socket, 431, u"The request's headers are too large."_s);
        } else {
            c.headDone = true;
            // The lines keep their trailing \r, which the trims below remove.
            const QList<QByteArray> lines = c.head.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            QList<QPair<QByteArray, QByteArray>> headers;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const auto colon = lines[i].indexOf(':');
                if (colon > 0)
                    headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
            if (first.value(0) == "GET" && header(headers, "Upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
                // The feed is read here from now on: Qt's reader lets go of the connection.
                QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspect(socket); });
                // Any read Qt had begun is undone, so skip removes exactly the handshake head and
                // leaves the bytes after it for the feed.
                if (socket->isTransactionStarted())
                    socket->rollbackTransaction();
                socket->skip(end + 4);
                return openFeed(socket, c, headers, first.value(1));
            }
            bool lengthOk = true;
            const QByteArray length = header(headers, "Content-Length");
            // A missing Content-Length counts as 0. A value that is not a number, is negative or
            // is over MaxBodyBytes is refused before any of the body is read.
            const qint64 declared = length.isEmpty() ? 0 : length.toLongLong(&lengthOk);
            // Any Transfer-Encoding value is treated as chunked, with no declared size.
            const bool chunked = !header(headers, "Transfer-Encoding").isEmpty();
            if (!lengthOk || declared < 0 || declared > MaxBodyBytes)
                return refuse(c, socket, 413, u"The request is too large."_s);
            // For example, a head ending at 300 has 304 bytes with its blank line, and a body of
            // 100 gives 404. A chunked body is allowed MaxBodyBytes plus 1024 bytes for its chunk
            // framing.
            c.allowance = end + 4 + (chunked ? MaxBodyBytes + 1024 : declared);
        }
    }
    // One request's worth, with room for the first line of a next one; a chunked body is cut here.
    const qint64 most = c.headDone ? c.allowance + MaxHeadBytes : MaxHeadBytes + 4;
    if (c.pending > most)
        refuse(c, socket, 413, u"The request is too large."_s);
}

// Answers at once and closes: the rest of the request is never read (only thrown away while the answer
// goes out, so that the client sees the answer rather than a reset connection).
void RemoteServer::refuse(Connection& c, QTcpSocket* socket, int status, const QString& message)
{
    // Qt's reader is detached so it never parses the rest. inspect stays connected to discard and
    // count whatever still arrives.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspect(socket); });
    if (socket->isTransactionStarted())
        socket->rollbackTransaction();
    socket->skip(socket->bytesAvailable());
    // From here on, inspect discards arrivals, and sweep removes the connection after ClosingMs or
    // once the peer has gone.
    c.closingSince = nowMs();
    // Resets the count, so DiscardBytes applies only to bytes that arrive after the refusal.
    c.pending = 0;
    Response r = error(status, message);
    r.headers.emplace_back("Connection", "close");
    // Written raw, because Qt has not parsed a request here that a responder could be made for.
    writeRaw(socket, rawResponse(r));
    socket->flush();
    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
}

void RemoteServer::writeRaw(QTcpSocket* socket, const QByteArray& answer)
{
    socket->write(answer);
}

// An answer went out: the next request starts.
void RemoteServer::answered(QTcpSocket* socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->pending = 0;
    it->requestStart = 0;
    it->head.clear();
    it->headDone = false;
    // Bytes of a next request already here would put the watch out of step: only the byte count applies then.
    it->aligned = it->aligned && socket->bytesAvailable() == 0;
    it->lastActivity = nowMs();
}

void RemoteServer::sweep()
{
    const qint64 now = nowMs();
    const Limits& limits = m_options.limits;
    std::vector<QTcpSocket*> close;
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        Connection& c = *it;
        QTcpSocket* socket = it.key();
        if (c.closingSince) {
            // The closing grace period ends after ClosingMs, or sooner once the peer has
            // disconnected.
            if (now - c.closingSince > ClosingMs || socket->state() == QAbstractSocket::UnconnectedState)
                close.push_back(socket);
        } else if (c.live) {
            // For example, with pingMs at 15000, a feed silent for 15 s gets a ping carrying the
            // time. If still no frame arrives 15 s after that ping, it is closed; any frame clears
            // pingSent.
            if (now - c.lastHeard < limits.pingMs)
                continue;
            if (c.pingSent == 0) {
                c.pingSent = now;
                sendFrame(socket, c, 0x9, QByteArray::number(now));
            } else if (now - c.pingSent > limits.pingMs) {
                closeFeed(socket, c, QWebSocketProtocol::CloseCodeGoingAway); // no pong: gone or not reading
            }
        } else if (c.feed || c.busy) {
            continue;
        } else if (c.requestStart ? now - c.requestStart > limits.requestMs : now - c.lastActivity > limits.idleMs) {
            close.push_back(socket);
        }
    }
    // Closed after the loop, so the table is not changed while it is walked.
    for (QTcpSocket* socket : close) {
        closeQuietly(socket, m_connections[socket]);
        m_connections.remove(socket);
    }
    countFeeds();
    // Accepting stops for good when the system has no handle left for a moment; it starts again here.
    if (m_gate)
        m_gate->resumeAccepting();
}

// --- HTTP ----------------------------------------------------------------------------------------------

void RemoteServer::setLowerThirdStyle(const QByteArray& styleJson)
{
    // An unchanged value sends nothing. A change sends the current state again with the new style.
    if (styleJson == m_lowerThird)
        return;
    m_lowerThird = styleJson;
    publish(m_state);
}

void RemoteServer::setStageNotes(const QByteArray& notesJson)
{
    if (notesJson == m_stageNotes)
        return;
    m_stageNotes = notesJson;
    publish(m_state);
}

void RemoteServer::publish(const QByteArray& stateJson)
{
    m_state = stateJson;
    // Several publishes in one event-loop turn give a single broadcast, which carries the latest
    // state.
    if (m_broadcastPending)
        return;
    m_broadcastPending = true;
    QTimer::singleShot(0, this, &RemoteServer::broadcast);
}

// Built by joining text, so m_state, m_lowerThird and m_stageNotes must each already be a valid
// JSON value for the message to parse.
QByteArray RemoteServer::stateMessage(bool withNotes) const
{
    // The stage's clock follows this computer's, whatever the tablet's own clock says.
    QByteArray message = "{\"time\":" + QByteArray::number(QDateTime::currentMSecsSinceEpoch())
        + ",\"state\":" + m_state + ",\"lowerThird\":" + m_lowerThird;
    if (withNotes)
        message += ",\"stage\":" + m_stageNotes;
    return message + '}';
}

// A Host naming this machine by address or name; anything else is a page from elsewhere using a
// name that points here (DNS rebinding).
bool RemoteServer::hostAllowed(const QByteArray& host) const
{
    // Any literal IP address, "localhost", this machine's host name, or that name plus ".local"
    // passes. For example, "pc.local:4330" passes on a machine named "pc".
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
    // The token is handed back even when the session check fails; openFeed and logout use it.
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
    // Every answer goes through the front's write, so answered resets the connection for its next
    // request.
    const auto respond = [&](const Response& r) { m_http->write(request, socket, r); };
    const auto notAllowed = [&](const QByteArray& allow) {
        Response r = error(405, u"Method not allowed."_s);
        r.headers.emplace_back("Allow", allow);
        respond(r);
    };

    // Checked before any route, so every path refuses a foreign Host the same way.
    if (!hostAllowed(header(headers, "Host")))
        return respond(error(400, u"Use this computer's address or name."_s));

    if (path == u"/") {
        if (!get)
            return notAllowed("GET");
        // The root sends visitors to the stage page while the stage view is on, and to the remote
        // page otherwise.
        Response r {302, "text/plain", {}, {{"Location", m_options.stageView ? "/stage" : "/remote"}}};
        return respond(r);
    }
    for (const Asset& asset : Assets) {
        if (path != QLatin1StringView(asset.path))
            continue;
        if (!get)
            return notAllowed("GET");
        // The view pages (the stage and the lower third) need no PIN, and so are served only while the stage view
        // is switched on; neither can send a command.
        if ((path == u"/stage" || path == u"/lower-third") && !m_options.stageView)
            return respond(error(403, u"The stage view is switched off."_s));
        QFile file(QString::fromLatin1(asset.resource));
        if (!file.open(QIODevice::ReadOnly))
            return respond(error(404, u"Not found."_s));
        Response r {200, asset.type, file.readAll(), {}};
        // Limits the pages to this server's own scripts and styles, to feeds on ws or wss, and to
        // images from itself or data URLs.
        r.headers.emplace_back("Content-Security-Policy",
            "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:; frame-ancestors 'none'");
        return respond(r);
    }

    if (path == u"/api/state") {
        if (!get)
            return notAllowed("GET");
        // The state may be read without a session only while the stage view is on.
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

    // Only these three paths accept POST; any other path, whatever its method, gets 404.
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
    // Checked again on the request as Qt parsed it: the declared length and the body actually
    // received.
    if ((!length.isEmpty() && length.toLongLong(&lengthOk) > MaxBodyBytes) || !lengthOk
        || request.body().size() > MaxBodyBytes)
        return respond(error(413, u"The request is too large."_s));

    // Login is the one command path that needs no session; its answer is written later, by
    // pinHashed.
    if (path == u"/api/login")
        return login(request, socket);

    QByteArray token;
    if (!sessionOf(headers, &token))
        return respond(error(401, u"Enter the PIN first."_s));
    if (path == u"/api/logout") {
        m_security.endSession(token);
        // The cookie is cleared by setting it empty with Max-Age=0.
        return respond(
            {204, "text/plain", {}, {{"Set-Cookie", CookieName + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict"}}});
    }
    // A body that does not parse gives its own reply; a valid command goes to the control and its
    // reply is passed on.
    const auto command = parseRemoteCommand(request.body());
    if (const auto* bad = std::get_if<RemoteReply>(&command))
        return respond(reply(*bad));
    respond(reply(m_control.perform(std::get<RemoteCommand>(command))));
}

namespace {
Response lockedOut(int seconds)
{
    // The Retry-After header carries the same number of seconds as the message.
    Response r = error(429, u"Too many wrong PINs. Try again in %1 seconds."_s.arg(seconds));
    r.headers.emplace_back("Retry-After", QByteArray::number(seconds));
    return r;
}
} // namespace

// The PIN's hash takes tens of milliseconds: it runs on the pool, and the answer is written when it is done.
void RemoteServer::login(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const auto respond = [&](const Response& r) { m_http->write(request, socket, r); };
    const auto pin = parseLogin(request.body());
    if (const auto* bad = std::get_if<RemoteReply>(&pin))
        return respond(reply(*bad));
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const QString address = it->address;
    QByteArray salt;
    // Locked out and no-PIN are answered at once. Accepted and Wrong both go on to hashing, and
    // finishPin gives the real outcome.
    switch (m_security.beginPin(address, &salt)) {
    case RemoteSecurity::PinResult::LockedOut: return respond(lockedOut(m_security.lockoutSeconds(address)));
    case RemoteSecurity::PinResult::NoPin: return respond(error(403, u"No PIN is set on the console yet."_s));
    case RemoteSecurity::PinResult::Accepted:
    case RemoteSecurity::PinResult::Wrong: break;
    }
    // At the cap a client is told to retry in a second, rather than queueing more work for the
    // single thread.
    if (m_hashing >= m_options.limits.hashing) {
        Response r = error(429, u"The console is checking other PINs. Try again in a moment."_s);
        r.headers.emplace_back("Retry-After", "1");
        return respond(r);
    }
    // While busy, inspect discards arrivals, handleRequest ignores requests, and sweep and
    // evictIdle leave the connection alone.
    it->busy = true;
    ++m_hashing;
    const QString typed = std::get<QString>(pin);
    const quint64 serial = m_serial;
    // The task gets copies of everything it needs and calls only the static hashPin on the pool
    // thread.
    m_pool.start([this, socket, serial, address, salt, typed] {
        const QByteArray hash = RemoteSecurity::hashPin(typed, salt);
        // The result is handed back to this object's thread, where the table may be touched.
        QMetaObject::invokeMethod(
            this, [=, this] { pinHashed(socket, serial, address, salt, hash); }, Qt::QueuedConnection);
    });
}

void RemoteServer::pinHashed(
    QTcpSocket* socket, quint64 serial, const QString& address, const QByteArray& salt, const QByteArray& hash)
{
    // m_hashing is lowered only for a hash started under the current serial; start has already
    // reset it to zero for the new one.
    if (serial == m_serial)
        --m_hashing;
    // finishPin runs even if the socket has gone, so the attempt still counts for the address.
    const RemoteSecurity::PinResult result = m_security.finishPin(address, salt, hash);
    if (result == RemoteSecurity::PinResult::Wrong || result == RemoteSecurity::PinResult::LockedOut)
        emit pinRefused(address, m_security.lockoutSeconds(address));
    // The socket is known by its address only while it is in the table (a closed one has left it).
    const auto it = serial == m_serial ? m_connections.find(socket) : m_connections.end();
    // busy false here means the table entry was replaced, so the answer is not written.
    if (it == m_connections.end() || !it->busy)
        return;
    it->busy = false;
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    Response r;
    switch (result) {
    case RemoteSecurity::PinResult::Accepted:
        r = json(200, QJsonObject {{u"ok"_s, true}});
        r.headers.emplace_back(
            "Set-Cookie", CookieName + '=' + m_security.startSession() + "; Path=/; HttpOnly; SameSite=Strict");
        break;
    case RemoteSecurity::PinResult::LockedOut: r = lockedOut(m_security.lockoutSeconds(address)); break;
    case RemoteSecurity::PinResult::NoPin: r = error(403, u"No PIN is set on the console yet."_s); break;
    case RemoteSecurity::PinResult::Wrong: r = error(401, u"Wrong PIN."_s); break;
    }
    // A login answer always ends the connection. It is written raw with closingSince set, and
    // answered is not called.
    r.headers.emplace_back("Connection", "close");
    writeRaw(socket, rawResponse(r));
    it->closingSince = nowMs();
    socket->disconnectFromHost();
}

// --- The feed: a WebSocket read frame by frame -----------------------------------------------------------

void RemoteServer::openFeed(
    QTcpSocket* socket, Connection& c, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& target)
{
    // From here inspect routes arrivals to feedRead; a bad handshake clears the flag again before
    // refusing.
    c.feed = true;
    c.pending = 0;
    c.head.clear();
    const QByteArray key = header(headers, "Sec-WebSocket-Key");
    // The key must decode to 16 bytes and the version must be 13; anything else is refused as
    // plain HTTP.
    if (QByteArray::fromBase64(key).size() != 16 || header(headers, "Sec-WebSocket-Version") != "13") {
        c.feed = false;
        return refuse(c, socket, 400, u"The WebSocket handshake is not valid."_s);
    }
    // The accept value is the base64 SHA-1 of the key joined to the WebSocket protocol's fixed
    // GUID.
    const QByteArray accept
        = QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    // The switch is answered before the checks below, so any refusal from here on goes out as a
    // close frame.
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: "
        + accept + "\r\n\r\n");
    c.lastHeard = nowMs();

    const QByteArray host = header(headers, "Host");
    const QByteArray origin = header(headers, "Origin");
    // A feed with a valid session is a remote and keeps its token for dropEndedSessions; any other
    // feed is a stage.
    c.remote = sessionOf(headers, &c.token);
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    // The path must be /ws with no regard to the query. The Host must pass, and an Origin, when
    // sent, must match it. Without the stage view a session is required.
    if (path != "/ws" || !hostAllowed(host)
        || (!origin.isEmpty() && origin.compare("http://" + host, Qt::CaseInsensitive) != 0)
        || (!m_options.stageView && !c.remote))
        return closeFeed(socket, c, QWebSocketProtocol::CloseCodePolicyViolated);
    int feeds = 0, fromAddress = 0;
    for (const Connection& other : std::as_const(m_connections))
        if (other.live)
            ++feeds, fromAddress += other.address == c.address ? 1 : 0;
    // The total feed cap gets a too-much-data close; the per-address cap gets a policy close.
    if (feeds >= MaxSockets)
        return closeFeed(socket, c, QWebSocketProtocol::CloseCodeTooMuchData);
    if (fromAddress >= m_options.limits.feedsPerAddress)
        return closeFeed(socket, c, QWebSocketProtocol::CloseCodePolicyViolated);
    c.live = true;
    // A feed sends small messages at the operator's pace: without this, Nagle's algorithm holds one back until
    // the screen acknowledges the one before, which a delayed acknowledgement makes up to tens of milliseconds.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Only the exact query "?view=lower-third" marks a lower-third feed, which never receives the
    // stage notes.
    c.lowerThird = target.mid(path.size()) == "?view=lower-third";
    sendFrame(socket, c, 0x1, stateMessage(!c.lowerThird));
    countFeeds();
    // Frames that arrived together with the handshake are read now, since no new readyRead may
    // come for them.
    if (socket->bytesAvailable() > 0)
        feedRead(socket, c);
}

// The feed only speaks: what a client sends is pongs, a close, at most a few words, each frame masked
// and small; every frame counts toward the rate, pings included.
void RemoteServer::feedRead(QTcpSocket* socket, Connection& c)
{
    if (c.closingSince) {
        socket->skip(socket->bytesAvailable());
        return;
    }
    // Bytes collect until a whole frame is present; each pass of the loop takes one frame off the
    // front.
    c.inbound += socket->readAll();
    while (c.inbound.size() >= 2 && !c.closingSince) {
        const auto* bytes = reinterpret_cast<const uchar*>(c.inbound.constData());
        const int opcode = bytes[0] & 0x0f;
        const bool control = (opcode & 0x8) != 0;
        qint64 length = bytes[1] & 0x7f;
        qsizetype at = 2;
        // Reserved bits must be clear and every client frame masked. A control frame must fit in
        // 125 bytes and must not be fragmented.
        if ((bytes[0] & 0x70) != 0 || (bytes[1] & 0x80) == 0 || (control && (length > 125 || !(bytes[0] & 0x80))))
            return closeFeed(socket, c, QWebSocketProtocol::CloseCodeProtocolError); // unmasked or malformed
        if (length == 126) {
            if (c.inbound.size() < 4)
                break;
            length = qFromBigEndian<quint16>(bytes + 2);
            at = 4;
        } else if (length == 127) {
            if (c.inbound.size() < 10)
                break;
            // A 64-bit length is capped at 2^40, so it stays positive as a qint64 and fails the
            // size check below.
            length = qint64(std::min<quint64>(qFromBigEndian<quint64>(bytes + 2), quint64(1) << 40));
            at = 10;
        }
        // Checked from the header alone, so an oversized frame is refused before its payload is
        // buffered.
        if (length > MaxFeedMessage)
            return closeFeed(socket, c, QWebSocketProtocol::CloseCodeTooMuchData);
        // For example, a masked 5-byte text frame needs 2 header bytes, 4 mask bytes and 5 payload
        // bytes, 11 in all.
        if (c.inbound.size() < at + 4 + length)
            break;
        const qint64 now = nowMs();
        // The count restarts when a second has passed since the window began; every frame counts,
        // control frames included.
        if (now - c.windowStart >= 1000)
            c.windowStart = now, c.messages = 0;
        if (++c.messages > MaxMessagesPerSecond)
            return closeFeed(socket, c, QWebSocketProtocol::CloseCodePolicyViolated);
        QByteArray payload = c.inbound.mid(at + 4, length);
        // The mask is the 4 bytes after the length, applied in turn; bytes still points at them
        // because nothing has been removed yet.
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(payload[i] ^ bytes[at + (i % 4)]);
        c.inbound.remove(0, at + 4 + length);
        // Any whole frame counts as heard and clears an outstanding ping.
        c.lastHeard = now;
        c.pingSent = 0;
        switch (opcode) {
        case 0x8: // close: answered with the same code, then the connection ends
            // The first two payload bytes, the close code, are echoed back; an empty payload
            // echoes nothing.
            sendFrame(socket, c, 0x8, payload.left(2));
            c.closingSince = now;
            socket->disconnectFromHost();
            return;
        case 0x9: sendFrame(socket, c, 0xa, payload); break;
        // Continuation, text, binary and pong frames are read and ignored; the feed acts on
        // nothing a client sends.
        case 0x0:
        case 0x1:
        case 0x2:
        case 0xa: break;
        default: return closeFeed(socket, c, QWebSocketProtocol::CloseCodeProtocolError);
        }
    }
}

// False when the client has left too much unread: it is dropped rather than kept in memory.
bool RemoteServer::sendFrame(QTcpSocket* socket, Connection& c, int opcode, const QByteArray& payload)
{
    // The socket's unsent bytes plus this payload are compared with queuedBytes. A reader that has
    // fallen behind is aborted, and closingSince makes closeFeed a no-op and lets sweep remove it.
    if (socket->bytesToWrite() + payload.size() > m_options.limits.queuedBytes) {
        closeQuietly(socket, c);
        c.closingSince = nowMs();
        return false;
    }
    QByteArray frame;
    frame.reserve(payload.size() + 10);
    // FIN is always set and server frames are never masked, so each message is one unmasked frame.
    frame.append(char(0x80 | opcode));
    // Under 126 bytes the length is one byte, up to 65535 it is 126 then two bytes, and beyond
    // that 127 then eight bytes, all big-endian. For example, 300 bytes gives 0x7e 0x01 0x2c.
    if (payload.size() < 126) {
        frame.append(char(payload.size()));
    } else if (payload.size() <= 0xffff) {
        frame.append(char(126));
        frame.append(char(payload.size() >> 8)).append(char(payload.size() & 0xff));
    } else {
        frame.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((quint64(payload.size()) >> shift) & 0xff));
    }
    frame.append(payload);
    socket->write(frame);
    return true;
}

void RemoteServer::closeFeed(QTcpSocket* socket, Connection& c, int code)
{
    // Runs at most once per connection, because closingSince is set below.
    if (c.closingSince)
        return;
    const bool live = c.live;
    c.live = false;
    QByteArray payload(2, Qt::Uninitialized);
    // The code goes big-endian into two bytes; for example, 1008 gives 0x03 0xf0.
    payload[0] = char(code >> 8);
    payload[1] = char(code & 0xff);
    sendFrame(socket, c, 0x8, payload);
    c.closingSince = nowMs();
    socket->disconnectFromHost();
    if (live)
        countFeeds();
}

void RemoteServer::broadcast()
{
    // Cleared first, so a publish made during this broadcast schedules another.
    m_broadcastPending = false;
    // Both forms are built once, with one timestamp each, and shared by every feed.
    const QByteArray message = stateMessage();
    const QByteArray withoutNotes = stateMessage(false);
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (it->live)
            sendFrame(it.key(), *it, 0x1, it->lowerThird ? withoutNotes : message);
    // sendFrame may have dropped slow feeds, so the counts are checked again.
    countFeeds();
}

void RemoteServer::countFeeds()
{
    int remotes = 0, stages = 0;
    for (const Connection& c : std::as_const(m_connections))
        if (c.live)
            ++(c.remote ? remotes : stages);
    // clientsChanged is emitted only when either count differs from the last one emitted.
    if (remotes == m_remotes && stages == m_stages)
        return;
    m_remotes = remotes;
    m_stages = stages;
    emit clientsChanged(remotes, stages);
}
