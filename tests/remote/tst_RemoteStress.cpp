// The remote's server under hostile load on loopback: idle and half-open connections, bodies far over the
// limit, frame floods, unmasked frames, readers that do not read, viewers that do not answer. Each case runs
// for a bounded count and time, and a good client is still served afterwards.
#include "RemoteTestClient.h"
#include "remote/RemoteSecurity.h"
#include "remote/RemoteSettings.h"
#include "remote/server/RemoteServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QtEndian>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
class FakeControl : public RemoteControl {
public:
    RemoteReply perform(const RemoteCommand&) override { return {}; }
};

// Runs the event loop until done() or the time is up.
bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// A client frame as a browser sends it (masked), or unmasked when asked to misbehave.
QByteArray clientFrame(int opcode, const QByteArray& payload, bool masked = true)
{
    QByteArray frame;
    frame.append(char(0x80 | opcode));
    const char maskBit = masked ? char(0x80) : char(0);
    if (payload.size() < 126) {
        frame.append(char(maskBit | char(payload.size())));
    } else {
        frame.append(char(maskBit | 126));
        frame.append(char(payload.size() >> 8)).append(char(payload.size() & 0xff));
    }
    const QByteArray key = "\x12\x34\x56\x78";
    if (masked)
        frame.append(key);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(masked ? char(payload[i] ^ key[i % 4]) : payload[i]);
    return frame;
}

// A WebSocket spoken by hand, so that a test can send what no library would; it reads the server's frames
// only when asked.
struct RawFeed {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;

    bool open(quint16 port, const QHostAddress& from = QHostAddress(u"127.0.0.1"_s))
    {
        socket->bind(from, 0);
        socket->connectToHost(QHostAddress(u"127.0.0.1"_s), port);
        if (!socket->waitForConnected(3000))
            return false;
        socket->write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
            + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n\r\n");
        return waitFor([this] {
            received += socket->readAll();
            return received.contains("\r\n\r\n");
        }) && received.startsWith("HTTP/1.1 101");
    }
    // The code of the server's close frame, once it comes; 0 when none came in time.
    int closeCode(int ms = 5000)
    {
        int code = 0;
        waitFor(
            [&] {
                received += socket->readAll();
                qsizetype at = received.indexOf("\r\n\r\n") + 4;
                while (at + 2 <= received.size()) {
                    const auto* b = reinterpret_cast<const uchar*>(received.constData()) + at;
                    qsizetype length = b[1] & 0x7f, header = 2;
                    if (length == 126)
                        length = qFromBigEndian<quint16>(b + 2), header = 4;
                    else if (length == 127)
                        length = qsizetype(qFromBigEndian<quint64>(b + 2)), header = 10;
                    if (at + header + length > received.size())
                        break;
                    if ((b[0] & 0x0f) == 0x8) {
                        code = length >= 2 ? qFromBigEndian<quint16>(b + header) : 1005;
                        return true;
                    }
                    at += header + length;
                }
                return socket->state() == QAbstractSocket::UnconnectedState;
            },
            ms);
        return code;
    }
};

const QString Pin = u"2468"_s;
} // namespace

class tst_RemoteStress : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hostileLoad();
    void oversizeRequests_data();
    void oversizeRequests();
    void badFrames_data();
    void badFrames();
    void slowReaderIsDropped();
    void viewersPerAddressAndSilentOnes();
    void stageOffAndNewPinDropFeeds();

private:
    QUrl url(const QString& path) const { return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_server->port()).arg(path)); }
    QByteArray origin() const { return "http://127.0.0.1:" + QByteArray::number(m_server->port()); }
    bool goodClientServed();

    QNetworkAccessManager m_net;
    std::unique_ptr<RemoteSecurity> m_security;
    FakeControl m_control;
    std::unique_ptr<RemoteServer> m_server;
    RemoteServer::Limits m_limits;
};

void tst_RemoteStress::init()
{
    m_security = std::make_unique<RemoteSecurity>();
    RemoteSettings settings;
    settings.setPin(Pin);
    m_security->setStoredPin(settings.pinSalt, settings.pinHash);
    m_server = std::make_unique<RemoteServer>(*m_security, m_control);
    RemoteServer::Options options;
    options.address = QHostAddress::LocalHost;
    m_limits.connections = 100;
    m_limits.connectionsPerAddress = 10;
    m_limits.feedsPerAddress = 2;
    m_limits.idleMs = 600;
    m_limits.requestMs = 600;
    m_limits.pingMs = 300;
    m_limits.queuedBytes = 256 * 1024;
    options.limits = m_limits;
    QString problem;
    QVERIFY2(m_server->start(options, &problem), qPrintable(problem));
    m_server->publish(R"({"screen":"blank"})");
}

void tst_RemoteStress::cleanup()
{
    m_server.reset();
}

bool tst_RemoteStress::goodClientServed()
{
    return httpRequest(m_net, "GET", url(u"/stage"_s)).status == 200;
}

// 300 idle connections from 30 addresses, a half-open request trickling in, an oversize POST and a ping
// flood at once: the caps hold, the good client is served, and the idle ones are gone after the timeout.
void tst_RemoteStress::hostileLoad()
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 300; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(u"127.0.1.%1"_s.arg(1 + i / 10)), 0);
        socket->connectToHost(QHostAddress::LocalHost, m_server->port());
        idle.push_back(std::move(socket));
    }
    // The same address over its share.
    for (int i = 0; i < 15; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(u"127.0.2.1"_s), 0);
        socket->connectToHost(QHostAddress::LocalHost, m_server->port());
        idle.push_back(std::move(socket));
    }
    QTcpSocket trickle;
    trickle.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(trickle.waitForConnected(3000));
    trickle.write("GET /stage HTTP/1.1\r\n");
    QTcpSocket post;
    post.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(post.waitForConnected(3000));
    post.write("POST /api/command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000000000\r\n\r\n");
    RawFeed flood;
    QVERIFY(flood.open(m_server->port(), QHostAddress(u"127.0.3.1"_s)));
    for (int i = 0; i < 200; ++i)
        flood.socket->write(clientFrame(0x9, "ping"));

    QVERIFY(waitFor([&] { return m_server->refusedCount() >= 200; }));
    QVERIFY(m_server->connectionCount() <= m_limits.connections);
    const auto fromOne = std::count_if(
        idle.end() - 15, idle.end(), [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; });
    QVERIFY2(fromOne <= m_limits.connectionsPerAddress, QByteArray::number(fromOne));
    QVERIFY(goodClientServed());
    QCOMPARE(flood.closeCode(), int(QWebSocketProtocol::CloseCodePolicyViolated));
    // The POST is answered from its headers; none of its body was sent.
    QVERIFY(waitFor([&] { return post.peek(64).startsWith("HTTP/1.1 413"); }));

    // The trickle dies with the idle ones: every connection ends after its time.
    for (int i = 0; i < 5; ++i) {
        trickle.write("X-Slow: 1\r\n");
        QTest::qWait(150);
    }
    QVERIFY(waitFor([&] { return trickle.state() == QAbstractSocket::UnconnectedState; }, 3000));
    QVERIFY(waitFor([&] { return m_server->connectionCount() == 0; }, 3000));
    QVERIFY(goodClientServed());
}

// Answered from the headers and closed; the server holds no more than one request's worth.
void tst_RemoteStress::oversizeRequests_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("status");
    const QByteArray post = "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    QTest::newRow("declared 1 GB") << post + "Content-Length: 1073741824\r\n\r\n" << QByteArray("413");
    QTest::newRow("declared just over") << post + "Content-Length: 4097\r\n\r\n" << QByteArray("413");
    QTest::newRow("length not a number") << post + "Content-Length: 12abc\r\n\r\n" << QByteArray("413");
    QTest::newRow("chunked, endless") << post + "Transfer-Encoding: chunked\r\n\r\n" << QByteArray("413");
    QTest::newRow("endless headers") << post + "X-Pad: " << QByteArray("431");
}

void tst_RemoteStress::oversizeRequests()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, status);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(client.waitForConnected(3000));
    client.write(head);
    const QByteArray chunk
        = head.contains("chunked") ? "400\r\n" + QByteArray(1024, 'x') + "\r\n" : QByteArray(1024, 'x');
    QByteArray answer;
    // At most 4 MB is offered; the answer must come long before.
    for (int i = 0; i < 4096 && !answer.contains("\r\n\r\n"); ++i) {
        if (client.state() == QAbstractSocket::ConnectedState && client.bytesToWrite() < 64 * 1024)
            client.write(chunk);
        QTest::qWait(1); // the server runs on this thread
        answer += client.readAll();
    }
    QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.left(200));
    QVERIFY(answer.contains("\"error\""));
    QVERIFY(waitFor([&] { return m_server->connectionCount() == 0; }, 3000));
    QVERIFY(goodClientServed());
}

// Every frame counts toward the rate, pings and pongs included; a client's frames must be masked and small.
void tst_RemoteStress::badFrames_data()
{
    QTest::addColumn<QByteArray>("frames");
    QTest::addColumn<int>("code");
    QByteArray pings, pongs, texts;
    for (int i = 0; i < 50; ++i) {
        pings += clientFrame(0x9, QByteArray(100, 'p'));
        pongs += clientFrame(0xa, {});
        texts += clientFrame(0x1, "x");
    }
    QTest::newRow("ping flood") << pings << int(QWebSocketProtocol::CloseCodePolicyViolated);
    QTest::newRow("pong flood") << pongs << int(QWebSocketProtocol::CloseCodePolicyViolated);
    QTest::newRow("message flood") << texts << int(QWebSocketProtocol::CloseCodePolicyViolated);
    QTest::newRow("unmasked frame") << clientFrame(0x1, "hello", false)
                                    << int(QWebSocketProtocol::CloseCodeProtocolError);
    QTest::newRow("unmasked ping") << clientFrame(0x9, {}, false) << int(QWebSocketProtocol::CloseCodeProtocolError);
    QTest::newRow("frame over 1 KiB") << clientFrame(0x1, QByteArray(2000, 'x'))
                                      << int(QWebSocketProtocol::CloseCodeTooMuchData);
    QTest::newRow("reserved opcode") << clientFrame(0x3, "x") << int(QWebSocketProtocol::CloseCodeProtocolError);
}

void tst_RemoteStress::badFrames()
{
    QFETCH(QByteArray, frames);
    QFETCH(int, code);
    RawFeed feed;
    QVERIFY(feed.open(m_server->port()));
    QTRY_COMPARE(m_server->stageClients(), 1);
    feed.socket->write(frames);
    QCOMPARE(feed.closeCode(), code);
    QTRY_COMPARE(m_server->stageClients(), 0);
    // A few pings within the rate are answered, and the feed stays.
    RawFeed polite;
    QVERIFY(polite.open(m_server->port()));
    for (int i = 0; i < 5; ++i)
        polite.socket->write(clientFrame(0x9, "hi"));
    QVERIFY(waitFor([&] {
        polite.received += polite.socket->readAll();
        return polite.received.count(QByteArray("\x8a\x02hi", 4)) == 5;
    }));
    QCOMPARE(m_server->stageClients(), 1);
}

// A feed that does not read is dropped once its unread share passes the cap; the server's memory does not
// follow it.
void tst_RemoteStress::slowReaderIsDropped()
{
    // No pings here: the cap alone must drop it.
    RemoteServer::Options options;
    options.address = QHostAddress::LocalHost;
    options.limits = m_limits;
    options.limits.pingMs = 60000;
    QVERIFY(m_server->start(options));
    RawFeed sleeper;
    QVERIFY(sleeper.open(m_server->port()));
    sleeper.socket->setReadBufferSize(1); // reads nothing more
    QWebSocket reader(QString::fromLatin1(origin()));
    QSignalSpy received(&reader, &QWebSocket::textMessageReceived);
    reader.open(QUrl(u"ws://127.0.0.1:%1/ws"_s.arg(m_server->port())));
    QTRY_COMPARE(m_server->stageClients(), 2);
    const QByteArray big = R"({"screen":"content","text":")" + QByteArray(100000, 'a') + "\"}";
    for (int i = 0; i < 400 && m_server->stageClients() == 2; ++i) {
        m_server->publish(big);
        QTest::qWait(5);
    }
    QCOMPARE(m_server->stageClients(), 1);
    QVERIFY(received.size() > 10); // the reading one had them all the while
    QCOMPARE(reader.state(), QAbstractSocket::ConnectedState);
}

// Two feeds per address here; a viewer that does not answer pings goes, one that does (every browser) stays.
void tst_RemoteStress::viewersPerAddressAndSilentOnes()
{
    QWebSocket first(QString::fromLatin1(origin()));
    QWebSocket second(QString::fromLatin1(origin()));
    QWebSocket third(QString::fromLatin1(origin()));
    QSignalSpy thirdClosed(&third, &QWebSocket::disconnected);
    const QUrl feed(u"ws://127.0.0.1:%1/ws"_s.arg(m_server->port()));
    first.open(feed);
    second.open(feed);
    QTRY_COMPARE(m_server->stageClients(), 2);
    third.open(feed);
    QVERIFY(thirdClosed.wait(3000));
    QCOMPARE(third.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    QCOMPARE(m_server->stageClients(), 2);

    RawFeed silent;
    QVERIFY(silent.open(m_server->port(), QHostAddress(u"127.0.4.1"_s)));
    QTRY_COMPARE(m_server->stageClients(), 3);
    // Pinged after 300 ms, closed when no pong came 300 ms later.
    QCOMPARE(silent.closeCode(3000), int(QWebSocketProtocol::CloseCodeGoingAway));
    QTRY_COMPARE(m_server->stageClients(), 2);
    QCOMPARE(first.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(second.state(), QAbstractSocket::ConnectedState);
}

void tst_RemoteStress::stageOffAndNewPinDropFeeds()
{
    const HttpAnswer login
        = httpRequest(m_net, "POST", url(u"/api/login"_s), R"({"pin":"2468"})", {{"Origin", origin()}});
    QCOMPARE(login.status, 200);
    QWebSocket stage(QString::fromLatin1(origin()));
    QWebSocket remote(QString::fromLatin1(origin()));
    QSignalSpy stageClosed(&stage, &QWebSocket::disconnected);
    QSignalSpy remoteClosed(&remote, &QWebSocket::disconnected);
    const QUrl feed(u"ws://127.0.0.1:%1/ws"_s.arg(m_server->port()));
    stage.open(feed);
    QNetworkRequest withCookie(feed);
    withCookie.setRawHeader("Cookie", RemoteServer::CookieName + '=' + sessionToken(login.setCookie));
    remote.open(withCookie);
    QTRY_COMPARE(m_server->stageClients(), 1);
    QTRY_COMPARE(m_server->remoteClients(), 1);

    QSignalSpy clients(m_server.get(), &RemoteServer::clientsChanged);
    m_server->setStageView(false);
    QCOMPARE(m_server->stageClients(), 0); // at once, not at the next change
    QVERIFY(stageClosed.wait(3000));
    QCOMPARE(remote.state(), QAbstractSocket::ConnectedState);

    RemoteSettings settings;
    settings.setPin(u"1357"_s);
    m_security->setStoredPin(settings.pinSalt, settings.pinHash);
    m_server->dropEndedSessions();
    QCOMPARE(m_server->remoteClients(), 0);
    QVERIFY(remoteClosed.wait(3000));
    QVERIFY(!clients.isEmpty());
    QCOMPARE(clients.last().value(0).toInt(), 0);

    // The wrong PIN is told to whoever listens (the console).
    QSignalSpy refused(m_server.get(), &RemoteServer::pinRefused);
    QCOMPARE(httpRequest(m_net, "POST", url(u"/api/login"_s), R"({"pin":"2468"})", {{"Origin", origin()}}).status, 401);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().value(0).toString(), u"127.0.0.1"_s);
}

QTEST_GUILESS_MAIN(tst_RemoteStress)
#include "tst_RemoteStress.moc"
