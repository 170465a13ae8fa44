// The remote's server on loopback: every page and every bad request gets its status, and the program goes on.
#include "RemoteTestClient.h"
#include "remote/RemoteSecurity.h"
#include "remote/RemoteSettings.h"
#include "remote/StageState.h"
#include "remote/server/RemoteServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace {
// Records each command it is handed and returns the preset answer, so a test can count how many
// requests actually reached the control and which ones were stopped earlier by the server.
class FakeControl : public RemoteControl {
public:
    RemoteReply perform(const RemoteCommand& command) override
    {
        performed.append(command);
        return answer;
    }
    // Starts empty for each test because init builds a new FakeControl; statuses compares its size
    // with the row's performed column.
    QList<RemoteCommand> performed;
    // Default-constructed reply, returned unchanged for every command.
    RemoteReply answer;
};

// Must match the "2468" that login() and several table rows send as literal JSON; changing one
// without the others turns successful logins into 401.
const QString Pin = u"2468"_s;
} // namespace

// Each test function, and each data row of statuses, runs between init and cleanup, so every case
// starts with a new server, a new fake control and no sessions or login failures.
class tst_RemoteServer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statuses_data();
    void statuses();
    void loginSetsAStrictCookie();
    void lockoutOverHttp();
    void stageFeed();
    void stageNotesStayOffTheLowerThird();
    void floodIsCutOff();
    void stageSwitchedOff();
    void portTaken();

private:
    // Built from the server's reported port at call time, so requests follow whichever port the
    // server is listening on.
    QUrl url(const QString& path) const { return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_server->port()).arg(path)); }
    // The server's own origin; the origin check compares host and port, which is why a row sending
    // port 1 on the same host is refused with 403.
    QByteArray origin() const { return "http://127.0.0.1:" + QByteArray::number(m_server->port()); }
    // Returns an empty token when the login is not answered with 200, which lets callers test for
    // failure with isEmpty().
    QByteArray login();
    // The returned socket is parented to the test object, so tests never delete it.
    QWebSocket* openFeed(const QByteArray& originHeader, const QByteArray& token = {}, const QString& query = {});

    QNetworkAccessManager m_net;
    std::unique_ptr<RemoteSecurity> m_security;
    std::unique_ptr<FakeControl> m_control;
    // Declared last so it is destroyed first, before the security and control objects it holds by
    // reference.
    std::unique_ptr<RemoteServer> m_server;
};

void tst_RemoteServer::init()
{
    m_security = std::make_unique<RemoteSecurity>();
    RemoteSettings settings;
    settings.setPin(Pin);
    // The PIN is salted and hashed through RemoteSettings, and only the salt and hash go to the
    // security object, the same path a stored setting takes.
    m_security->setStoredPin(settings.pinSalt, settings.pinHash);
    m_control = std::make_unique<FakeControl>();
    // The server keeps references to both objects, so they must outlive it.
    m_server = std::make_unique<RemoteServer>(*m_security, *m_control);
    RemoteServer::Options options;
    options.address = QHostAddress::LocalHost;
    QString problem;
    // A failed start ends the test here, and the problem text the server filled in is printed.
    QVERIFY2(m_server->start(options, &problem), qPrintable(problem));
    // Published before any client connects, so a new feed gets this blank state at once; stageFeed
    // relies on it.
    m_server->publish(R"({"screen":"blank"})");
}

void tst_RemoteServer::cleanup()
{
    // Stops the server explicitly so its port and connections are gone before the next init starts
    // another one.
    m_server.reset();
}

QByteArray tst_RemoteServer::login()
{
    const HttpAnswer answer
        = httpRequest(m_net, "POST", url(u"/api/login"_s), R"({"pin":"2468"})", {{"Origin", origin()}});
    // sessionToken pulls the token out of the Set-Cookie header, since the login body never
    // carries it.
    return answer.status == 200 ? sessionToken(answer.setCookie) : QByteArray();
}

QWebSocket* tst_RemoteServer::openFeed(const QByteArray& originHeader, const QByteArray& token, const QString& query)
{
    // The first constructor argument becomes the handshake's Origin header, which is how tests
    // send a foreign origin.
    auto* socket = new QWebSocket(QString::fromLatin1(originHeader), QWebSocketProtocol::VersionLatest, this);
    // query is appended after the path, for example "?view=lower-third" to open the lower third's
    // feed.
    QNetworkRequest request(QUrl(u"ws://127.0.0.1:%1/ws"_s.arg(m_server->port()) + query));
    // Without a cookie the feed counts as a stage client; with a session it counts as a remote.
    if (!token.isEmpty())
        request.setRawHeader("Cookie", RemoteServer::CookieName + '=' + token);
    socket->open(request);
    return socket;
}

void tst_RemoteServer::statuses_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("origin"); // "own", "none" or an origin
    QTest::addColumn<QString>("token"); // "session", "none" or a made-up token
    QTest::addColumn<int>("status");
    // Number of commands the fake control must have received; it stays 0 for every row except the
    // one valid command.
    QTest::addColumn<int>("performed");

    // A valid command body, reused so that a rejection in these rows comes from the method, path,
    // origin or token and not from the body.
    const QByteArray next = R"({"action":"next"})";
    QTest::newRow("stage page") << QByteArray("GET") << u"/stage"_s << QByteArray() << u"none"_s << u"none"_s << 200
                                << 0;
    QTest::newRow("remote page") << QByteArray("GET") << u"/remote"_s << QByteArray() << u"none"_s << u"none"_s << 200
                                 << 0;
    QTest::newRow("style") << QByteArray("GET") << u"/style.css"_s << QByteArray() << u"none"_s << u"none"_s << 200
                           << 0;
    QTest::newRow("lower third page") << QByteArray("GET") << u"/lower-third"_s << QByteArray() << u"none"_s
                                      << u"none"_s << 200 << 0;
    QTest::newRow("lower third script") << QByteArray("GET") << u"/lower-third.js"_s << QByteArray() << u"none"_s
                                        << u"none"_s << 200 << 0;
    QTest::newRow("POST to the lower third")
        << QByteArray("POST") << u"/lower-third"_s << next << u"own"_s << u"session"_s << 405 << 0;
    // The root path answers with a redirect rather than a page.
    QTest::newRow("root goes to the stage")
        << QByteArray("GET") << u"/"_s << QByteArray() << u"none"_s << u"none"_s << 302 << 0;
    QTest::newRow("state, stage open") << QByteArray("GET") << u"/api/state"_s << QByteArray() << u"none"_s << u"none"_s
                                       << 200 << 0;
    // Paths outside the served set get 404, including one written like an embedded resource path.
    QTest::newRow("no file of the disk") << QByteArray("GET") << u"/etc/passwd"_s << QByteArray() << u"none"_s
                                         << u"none"_s << 404 << 0;
    QTest::newRow("no resource by its path")
        << QByteArray("GET") << u"/:/remote/stage.html"_s << QByteArray() << u"none"_s << u"none"_s << 404 << 0;
    QTest::newRow("unknown API") << QByteArray("POST") << u"/api/shutdown"_s << next << u"own"_s << u"session"_s << 404
                                 << 0;
    QTest::newRow("POST to a page") << QByteArray("POST") << u"/stage"_s << next << u"own"_s << u"session"_s << 405
                                    << 0;
    QTest::newRow("GET a command") << QByteArray("GET") << u"/api/command"_s << QByteArray() << u"own"_s << u"session"_s
                                   << 405 << 0;
    QTest::newRow("DELETE a command") << QByteArray("DELETE") << u"/api/command"_s << QByteArray() << u"own"_s
                                      << u"session"_s << 405 << 0;
    QTest::newRow("command") << QByteArray("POST") << u"/api/command"_s << next << u"own"_s << u"session"_s << 200 << 1;
    QTest::newRow("missing token") << QByteArray("POST") << u"/api/command"_s << next << u"own"_s << u"none"_s << 401
                                   << 0;
    // Shaped like a token but never issued by this server, so it is refused as if missing.
    QTest::newRow("made-up token") << QByteArray("POST") << u"/api/command"_s << next << u"own"_s
                                   << u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s << 401 << 0;
    QTest::newRow("missing Origin") << QByteArray("POST") << u"/api/command"_s << next << u"none"_s << u"session"_s
                                    << 403 << 0;
    QTest::newRow("another site's Origin")
        << QByteArray("POST") << u"/api/command"_s << next << u"http://evil.example"_s << u"session"_s << 403 << 0;
    // Same host as the server but a different port, which still counts as another origin.
    QTest::newRow("another port's Origin")
        << QByteArray("POST") << u"/api/command"_s << next << u"http://127.0.0.1:1"_s << u"session"_s << 403 << 0;
    QTest::newRow("malformed JSON") << QByteArray("POST") << u"/api/command"_s << QByteArray("{\"action\":") << u"own"_s
                                    << u"session"_s << 400 << 0;
    QTest::newRow("part out of range") << QByteArray("POST") << u"/api/command"_s
                                       << QByteArray(R"({"action":"part","part":"V99"})") << u"own"_s << u"session"_s
                                       << 400 << 0;
    // About 8 KB of padding pushes the otherwise valid command over the body limit, giving 413
    // before the action is read.
    QTest::newRow("oversized body") << QByteArray("POST") << u"/api/command"_s
                                    << QByteArray(R"({"action":"next","pad":")") + QByteArray(8000, 'x') + "\"}"
                                    << u"own"_s << u"session"_s << 413 << 0;
    QTest::newRow("wrong PIN") << QByteArray("POST") << u"/api/login"_s << QByteArray(R"({"pin":"1111"})") << u"own"_s
                               << u"none"_s << 401 << 0;
    // The PIN must be a JSON string; a number is a malformed request (400), not a wrong PIN (401).
    QTest::newRow("PIN as a number") << QByteArray("POST") << u"/api/login"_s << QByteArray(R"({"pin":2468})")
                                     << u"own"_s << u"none"_s << 400 << 0;
    QTest::newRow("login from another site") << QByteArray("POST") << u"/api/login"_s << QByteArray(R"({"pin":"2468"})")
                                             << u"http://evil.example"_s << u"none"_s << 403 << 0;
    QTest::newRow("logout") << QByteArray("POST") << u"/api/logout"_s << QByteArray("{}") << u"own"_s << u"session"_s
                            << 204 << 0;
}

// Builds the headers one row asks for, logs in when the row needs a session, sends the request,
// then checks the status, the command count, the error body and that the server still serves
// /stage.
void tst_RemoteServer::statuses()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, origin);
    QFETCH(QString, token);
    QFETCH(int, status);
    QFETCH(int, performed);
    QList<QPair<QByteArray, QByteArray>> headers;
    if (origin == u"own")
        headers.append({"Origin", this->origin()});
    else if (origin != u"none")
        headers.append({"Origin", origin.toLatin1()});
    // "session" triggers a real login, "none" sends no cookie, and anything else is sent as the
    // cookie value unchanged.
    const QByteArray session = token == u"session" ? login() : token == u"none" ? QByteArray() : token.toLatin1();
    // Guards against a failed login, which would otherwise show up as a misleading 401 later in
    // the row.
    if (token == u"session")
        QVERIFY(!session.isEmpty());
    if (!session.isEmpty())
        headers.append({"Cookie", RemoteServer::CookieName + '=' + session});
    const HttpAnswer answer = httpRequest(m_net, method, url(path), body, headers);
    QCOMPARE(answer.status, status);
    QCOMPARE(m_control->performed.size(), performed);
    // Every refusal must carry a JSON object with a non-empty "error" string; the raw body is
    // printed when it does not.
    if (status >= 400)
        QVERIFY2(!QJsonDocument::fromJson(answer.body).object().value(u"error"_s).toString().isEmpty(), answer.body);
    // The server still answers.
    QCOMPARE(httpRequest(m_net, "GET", url(u"/stage"_s)).status, 200);
}

void tst_RemoteServer::loginSetsAStrictCookie()
{
    const HttpAnswer answer
        = httpRequest(m_net, "POST", url(u"/api/login"_s), R"({"pin":"2468"})", {{"Origin", origin()}});
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.setCookie.startsWith(RemoteServer::CookieName + '='));
    QVERIFY(answer.setCookie.contains("HttpOnly"));
    QVERIFY(answer.setCookie.contains("SameSite=Strict"));
    // The token appears only in the cookie, not in the response body.
    QVERIFY(!answer.body.contains(sessionToken(answer.setCookie))); // the script never sees the token

    // A Host that is not this machine (a name pointed here from elsewhere) is refused.
    const HttpAnswer foreign = httpRequest(m_net, "POST", url(u"/api/login"_s), R"({"pin":"2468"})",
        {{"Host", "evil.example"}, {"Origin", "http://evil.example"}});
    // The request is refused with 400 even though it carries the right PIN, because of its Host
    // header.
    QCOMPARE(foreign.status, 400);
}

void tst_RemoteServer::lockoutOverHttp()
{
    // MaxFailures wrong PINs in a row, each answered with 401.
    for (int i = 0; i < RemoteSecurity::MaxFailures; ++i)
        QCOMPARE(
            httpRequest(m_net, "POST", url(u"/api/login"_s), R"({"pin":"0000"})", {{"Origin", origin()}}).status, 401);
    const HttpAnswer locked
        = httpRequest(m_net, "POST", url(u"/api/login"_s), R"({"pin":"2468"})", {{"Origin", origin()}});
    // After those failures even the correct PIN is refused with 429, so the lockout does not
    // depend on which PIN comes next.
    QCOMPARE(locked.status, 429);
    // Retry-After must be a whole number of seconds from 1 to 60.
    QVERIFY(locked.retryAfter.toInt() > 0 && locked.retryAfter.toInt() <= 60);
}

void tst_RemoteServer::stageFeed()
{
    QWebSocket* feed = openFeed(origin());
    QSignalSpy messages(feed, &QWebSocket::textMessageReceived);
    // Up to five seconds for the initial message, which must carry the state published in init.
    QVERIFY(messages.wait(5000)); // the state at once
    QVERIFY(messages.first().first().toString().contains(u"\"screen\":\"blank\""_s));
    QCOMPARE(m_server->stageClients(), 1);
    QCOMPARE(m_server->remoteClients(), 0);

    // A burst of changes goes out as its last state.
    m_server->publish(R"({"screen":"content","n":1})");
    m_server->publish(R"({"screen":"content","n":2})");
    // Two publishes in quick succession add only one message, so the count reaches 2, not 3, and
    // that message carries n = 2.
    QTRY_COMPARE(messages.size(), 2);
    QVERIFY(messages.last().first().toString().contains(u"\"n\":2"_s));

    // The lower third's look rides along with every state; a new look goes out at once.
    m_server->setLowerThirdStyle(R"({"size":72})");
    QTRY_COMPARE(messages.size(), 3);
    QVERIFY(messages.last().first().toString().contains(u"\"lowerThird\":{\"size\":72}"_s));
    QVERIFY(messages.last().first().toString().contains(u"\"n\":2"_s));

    // With a session the feed counts as a remote.
    QSignalSpy clients(m_server.get(), &RemoteServer::clientsChanged);
    QWebSocket* remote = openFeed(origin(), login());
    QTRY_COMPARE(m_server->remoteClients(), 1);
    remote->close();
    QTRY_COMPARE(m_server->remoteClients(), 0);
    QVERIFY(clients.size() >= 2);

    // Another site's page may not read the feed.
    QWebSocket* foreign = openFeed("http://evil.example");
    QSignalSpy closed(foreign, &QWebSocket::disconnected);
    QVERIFY(closed.wait(5000) || foreign->state() == QAbstractSocket::UnconnectedState);
    QCOMPARE(m_server->stageClients(), 1);
}

// The console's word to the musicians and the service start reach the stage screens, while the state they ride
// with stays as it was and the lower third's feed (the stream) never sees them.
void tst_RemoteServer::stageNotesStayOffTheLowerThird()
{
    // Published before the feeds open, so both feeds' first message already carries this text.
    m_server->publish(R"({"screen":"content","current":{"text":"Amazing grace"}})");
    QWebSocket* stage = openFeed(origin());
    QWebSocket* lower = openFeed(origin(), {}, u"?view=lower-third"_s);
    QSignalSpy toStage(stage, &QWebSocket::textMessageReceived);
    QSignalSpy toLower(lower, &QWebSocket::textMessageReceived);
    QVERIFY(toStage.wait(5000));
    // Both feeds first receive the current state once.
    QTRY_COMPARE(toLower.size(), 1);

    // Builds the notes the way the console would, with a service start time and a message, and
    // serializes them compactly.
    const QByteArray notes
        = QJsonDocument(StageNotes {u"10:30"_s, u"Wrap up <b>now</b>"_s}.toJson()).toJson(QJsonDocument::Compact);
    m_server->setStageNotes(notes);
    QTRY_COMPARE(toStage.size(), 2);
    // The lower third also gets a new message on a notes change, but it must not contain the
    // notes.
    QTRY_COMPARE(toLower.size(), 2);
    const auto parsed = [](const QSignalSpy& spy) {
        return QJsonDocument::fromJson(spy.last().first().toString().toUtf8()).object();
    };
    const QJsonObject onStage = parsed(toStage);
    QCOMPARE(onStage.value(u"stage"_s).toObject().value(u"message"_s).toString(), u"Wrap up <b>now</b>"_s);
    QCOMPARE(onStage.value(u"stage"_s).toObject().value(u"serviceStart"_s).toString(), u"10:30"_s);
    // Both views carry an identical state object; only the stage view adds the notes.
    QCOMPARE(onStage.value(u"state"_s), parsed(toLower).value(u"state"_s));
    QCOMPARE(onStage.value(u"state"_s).toObject().value(u"current"_s).toObject().value(u"text"_s).toString(),
        u"Amazing grace"_s);
    for (const QList<QVariant>& message : std::as_const(toLower)) {
        QVERIFY(!message.first().toString().contains(u"Wrap up"_s));
        QVERIFY(!message.first().toString().contains(u"\"stage\""_s));
    }
    // The same notes again send nothing new.
    m_server->setStageNotes(notes);
    // Gives any duplicate message 100 ms to arrive before the count is checked.
    QTest::qWait(100);
    QCOMPARE(toStage.size(), 2);
}

void tst_RemoteServer::floodIsCutOff()
{
    QWebSocket* feed = openFeed(origin());
    QSignalSpy connected(feed, &QWebSocket::connected);
    QVERIFY(connected.wait(5000));
    QSignalSpy closed(feed, &QWebSocket::disconnected);
    // Two hundred small text messages followed by one far larger one; the test checks only the
    // close code, not which of the two triggered it.
    for (int i = 0; i < 200; ++i)
        feed->sendTextMessage(u"x"_s.repeated(100));
    feed->sendTextMessage(u"y"_s.repeated(100000)); // larger than any message the feed takes
    QVERIFY(closed.wait(5000));
    QCOMPARE(feed->closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    // The closed feed must also leave the stage count, not just the socket.
    QTRY_COMPARE(m_server->stageClients(), 0);
    // The others are served as before.
    QCOMPARE(httpRequest(m_net, "GET", url(u"/stage"_s)).status, 200);
    // A new feed still gets its initial state after the flood.
    QWebSocket* next = openFeed(origin());
    QSignalSpy messages(next, &QWebSocket::textMessageReceived);
    QVERIFY(messages.wait(5000));
}

void tst_RemoteServer::stageSwitchedOff()
{
    // With the stage view off, the stage and lower-third pages give 403 and anonymous state gives
    // 401, while the remote page and anything with a session keep working.
    m_server->setStageView(false);
    QCOMPARE(httpRequest(m_net, "GET", url(u"/stage"_s)).status, 403);
    QCOMPARE(httpRequest(m_net, "GET", url(u"/lower-third"_s)).status, 403);
    QCOMPARE(httpRequest(m_net, "GET", url(u"/api/state"_s)).status, 401);
    QCOMPARE(httpRequest(m_net, "GET", url(u"/remote"_s)).status, 200);
    const QByteArray token = login();
    QCOMPARE(httpRequest(m_net, "GET", url(u"/api/state"_s), {}, {{"Cookie", RemoteServer::CookieName + '=' + token}})
                 .status,
        200);

    // An anonymous feed is closed, while a feed that sends the session cookie is served.
    QWebSocket* anonymous = openFeed(origin());
    QSignalSpy closed(anonymous, &QWebSocket::disconnected);
    QVERIFY(closed.wait(5000));
    QWebSocket* remote = openFeed(origin(), token);
    QSignalSpy messages(remote, &QWebSocket::textMessageReceived);
    QVERIFY(messages.wait(5000));
}

void tst_RemoteServer::portTaken()
{
    // Shares security and control with the running server, so only the port can make the start
    // fail.
    RemoteServer second(*m_security, *m_control);
    RemoteServer::Options options;
    options.address = QHostAddress::LocalHost;
    options.port = m_server->port();
    QString problem;
    QVERIFY(!second.start(options, &problem));
    // The failure text must name the port that was taken.
    QVERIFY(problem.contains(QString::number(options.port)));
    QVERIFY(!second.isListening());
}

// Runs without a GUI but with an event loop, which the sockets, signal spies and QTRY waits need.
QTEST_GUILESS_MAIN(tst_RemoteServer)
#include "tst_RemoteServer.moc"
