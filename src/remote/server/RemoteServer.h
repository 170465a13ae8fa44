#pragma once

#include "remote/RemoteCommand.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <memory>

class QHttpServerRequest;
class QTcpServer;
class QTcpSocket;
class RemoteSecurity;
class RemoteHttpFront;

// The stage view and the phone remote over HTTP and WebSockets (Qt HTTP Server parses the requests; the
// feed's few frames are read here, so that every frame, pings included, is counted and checked).
// Pages come from the program's resources, never from the disk. Commands need a session from the PIN
// and this server's own Origin; the stage feed needs no PIN unless the stage view is switched off.
//
// Nobody on the network may tie up the console: every connection is watched from its first byte (caps in
// total and per address, a reserve of file handles, timeouts for idle and slow clients, the size of a
// request known from its headers before its body is read, a cap on what a feed leaves unread), and the
// PIN's slow hash runs on a pool thread. What is left for the window thread is a bounded amount per event.
class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxBodyBytes = 4096;
    static constexpr qsizetype MaxHeadBytes = 8192;
    static constexpr int MaxSockets = 256; // feeds in all
    static constexpr int MaxMessagesPerSecond = 20; // frames a feed may send, pings and pongs included
    static constexpr qsizetype MaxFeedMessage = 1024;
    static inline const QByteArray CookieName = QByteArrayLiteral("versalum_session");

    RemoteServer(RemoteSecurity& security, RemoteControl& control, QObject* parent = nullptr);
    ~RemoteServer() override;

    struct Limits {
        int connections = 384; // HTTP connections and feeds together
        int connectionsPerAddress = 24;
        int feedsPerAddress = 8; // a stage computer with two screens, a phone, a tablet
        int idleMs = 10000; // an HTTP connection without a request
        int requestMs = 10000; // to send one whole request
        int pingMs = 15000; // a feed silent this long is pinged, and closed when the pong does not come as long
        qint64 queuedBytes = 256 * 1024; // a feed leaving more than this unread is dropped
        int reserveHandles = 256; // file handles kept for the program itself
        int hashing = 2; // PINs being hashed at once; more are asked to try again
    };
    struct Options {
        QHostAddress address = QHostAddress::Any;
        quint16 port = 0; // 0: any free port (tests)
        bool stageView = true;
        Limits limits;
    };
    // False with a reason in words when the port cannot be opened.
    bool start(const Options& options, QString* error = nullptr);
    void stop();
    bool isListening() const;
    quint16 port() const { return m_port; }
    // Switching the stage view off closes the feeds without a session at once.
    void setStageView(bool on);
    // Closes the feeds of sessions that have ended (a new PIN ends them all).
    void dropEndedSessions();

    // The newest stage state; every feed gets it once the current event is done, so a burst of changes
    // goes out as one message.
    void publish(const QByteArray& stateJson);
    // The lower third's look (LowerThirdStyle's JSON), sent with every state; a change goes out at once.
    void setLowerThirdStyle(const QByteArray& styleJson);
    // What only the stage screens and the remotes get (StageNotes' JSON: the service start, a message from the
    // console). The lower third's feed (/ws?view=lower-third) never carries it, so it cannot reach the stream.
    void setStageNotes(const QByteArray& notesJson);
    int remoteClients() const;
    int stageClients() const;
    // Connections open now, feeds included, and those refused or closed by the limits since the start.
    int connectionCount() const { return int(m_connections.size()); }
    int refusedCount() const { return m_refused; }

signals:
    // Feeds with a PIN session (remotes) and without (stage screens).
    void clientsChanged(int remotes, int stages);
    // A wrong PIN from the address; lockedSeconds > 0 when that try locked it (or everyone) out.
    void pinRefused(const QString& address, int lockedSeconds);

private:
    friend class RemoteHttpFront;
    friend class RemoteGate;
    struct Connection {
        QString address;
        qint64 lastActivity = 0;
        qint64 requestStart = 0; // the first byte of the request in progress, 0 when none
        qint64 pending = 0; // bytes received since the last answer
        qint64 allowance = 0; // what the request in progress may still bring, from its headers
        QByteArray head;
        bool headDone = false;
        bool aligned = true; // the bytes seen start at a request's first line
        bool busy = false; // an answer is being prepared elsewhere (the PIN)
        qint64 closingSince = 0; // answered and closing: what comes is discarded
        // A feed, once its handshake is answered.
        bool feed = false;
        bool live = false; // counted as a remote or stage
        bool remote = false;
        bool lowerThird = false; // the streaming software's feed: no stage notes
        QByteArray token;
        QByteArray inbound;
        qint64 windowStart = 0;
        int messages = 0;
        qint64 lastHeard = 0;
        qint64 pingSent = 0;
    };
    QTcpSocket* admit(QTcpServer* gate, qintptr descriptor);
    void forget(QTcpSocket* socket);
    bool evictIdle();
    void inspect(QTcpSocket* socket);
    void refuse(Connection& c, QTcpSocket* socket, int status, const QString& message);
    void answered(QTcpSocket* socket);
    void sweep();
    void closeQuietly(QTcpSocket* socket, Connection& c);

    void handle(const QHttpServerRequest& request, QTcpSocket* socket);
    void login(const QHttpServerRequest& request, QTcpSocket* socket);
    void pinHashed(
        QTcpSocket* socket, quint64 serial, const QString& address, const QByteArray& salt, const QByteArray& hash);
    void writeRaw(QTcpSocket* socket, const QByteArray& answer);

    void openFeed(QTcpSocket* socket, Connection& c, const QList<QPair<QByteArray, QByteArray>>& headers,
        const QByteArray& target);
    void feedRead(QTcpSocket* socket, Connection& c);
    bool sendFrame(QTcpSocket* socket, Connection& c, int opcode, const QByteArray& payload);
    void closeFeed(QTcpSocket* socket, Connection& c, int code);
    void broadcast();
    void countFeeds();
    QByteArray stateMessage(bool withNotes = true) const;
    bool hostAllowed(const QByteArray& host) const;
    bool sessionOf(const QList<QPair<QByteArray, QByteArray>>& headers, QByteArray* token = nullptr);

    RemoteSecurity& m_security;
    RemoteControl& m_control;
    std::unique_ptr<RemoteHttpFront> m_http;
    QTcpServer* m_gate = nullptr;
    Options m_options;
    quint16 m_port = 0;
    QByteArray m_state = QByteArrayLiteral("{}");
    QByteArray m_lowerThird = QByteArrayLiteral("{}");
    QByteArray m_stageNotes = QByteArrayLiteral("{}");
    bool m_broadcastPending = false;
    QHash<QTcpSocket*, Connection> m_connections;
    qintptr m_handleCeiling = 0;
    int m_refused = 0;
    int m_hashing = 0;
    quint64 m_serial = 0; // a new one at each start: answers hashed for an earlier run are not written
    int m_remotes = 0;
    int m_stages = 0;
    QTimer m_sweep;
    QThreadPool m_pool; // the PIN's hash
};
