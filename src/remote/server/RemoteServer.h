#pragma once

#include "remote/RemoteCommand.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QHttpServerRequest;
class QTcpSocket;
class QWebSocket;
class RemoteSecurity;
class RemoteHttpFront;

// The stage view and the phone remote over HTTP and WebSockets (Qt HTTP Server does the protocol).
// Pages come from the program's resources, never from the disk. Commands need a session from the PIN
// and this server's own Origin; the stage feed needs no PIN unless the stage view is switched off.
class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxBodyBytes = 4096;
    static constexpr int MaxSockets = 256;
    static constexpr int MaxMessagesPerSecond = 20;
    static inline const QByteArray CookieName = QByteArrayLiteral("versalum_session");

    RemoteServer(RemoteSecurity& security, RemoteControl& control, QObject* parent = nullptr);
    ~RemoteServer() override;

    struct Options {
        QHostAddress address = QHostAddress::Any;
        quint16 port = 0; // 0: any free port (tests)
        bool stageView = true;
    };
    // False with a reason in words when the port cannot be opened.
    bool start(const Options& options, QString* error = nullptr);
    void stop();
    bool isListening() const;
    quint16 port() const { return m_port; }
    void setStageView(bool on) { m_options.stageView = on; }

    // The newest stage state; every feed gets it once the current event is done, so a burst of changes
    // goes out as one message.
    void publish(const QByteArray& stateJson);
    int remoteClients() const;
    int stageClients() const;

signals:
    // Feeds with a PIN session (remotes) and without (stage screens).
    void clientsChanged(int remotes, int stages);

private:
    friend class RemoteHttpFront;
    struct Feed {
        QWebSocket* socket;
        bool remote;
        qint64 windowStart;
        int messages;
    };

    void handle(const QHttpServerRequest& request, QTcpSocket* socket);
    void acceptFeeds();
    void feedMessage(QWebSocket* socket);
    void dropFeed(QWebSocket* socket);
    void broadcast();
    QByteArray stateMessage() const;
    bool hostAllowed(const QByteArray& host) const;
    bool sessionOf(const QList<QPair<QByteArray, QByteArray>>& headers, QByteArray* token = nullptr);

    RemoteSecurity& m_security;
    RemoteControl& m_control;
    std::unique_ptr<RemoteHttpFront> m_http;
    Options m_options;
    quint16 m_port = 0;
    QByteArray m_state = QByteArrayLiteral("{}");
    bool m_broadcastPending = false;
    std::vector<Feed> m_feeds;
};
