// The stage feed under load: 100 WebSocket clients on loopback and 1,000 projection changes. Measures the
// time from ProjectionChange to each client holding the text (p50, p99), the longest gap of a 1 ms timer on
// the console's thread during the run, and the process's CPU while the server idles with the clients connected.
// Half the clients are stage screens, half lower thirds (the streaming page), each given its own p50 and p99.
// Goals: p99 <= 50 ms, longest gap <= 16 ms, idle CPU under 1 % of a core. idle_gap_ms is the same timer's
// longest gap with nothing changing: what the machine itself adds. Argument 0: a display text; 1: the parts of a
// 40-line song with chords, moved from G to Bb for every change (the stage's work for a band).
//
// BM_HostileLoad: the server with its real limits while another process (plain sockets, loopback only) holds
// 2,500 idle connections from 125 addresses (reconnecting those closed, at most 1,000 a second), sends a POST
// declaring 1 GB (each at most 64 MB before the next) and runs 8 ping floods (reading the pongs, reconnecting
// when cut off) for 10 seconds. Measures the window thread's longest stall (a 10 ms heartbeat), the process's
// memory (VmRSS at the end, VmHWM) and a stage client's latency for a change every 100 ms. baseline_stall_ms is
// the same heartbeat's longest stall with nobody connected: what the machine itself adds.
// Goals: stall <= 50 ms, memory <= 150 MB, stage latency <= 100 ms.
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "remote/RemoteSecurity.h"
#include "remote/RemoteSettings.h"
#include "remote/StageState.h"
#include "remote/server/RemoteServer.h"
#include "songs/SongSelection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int Clients = 100;
constexpr int Changes = 1000;
constexpr int ChangeEveryMs = 10;
constexpr int IdleSeconds = 5;

// A display text numbered by the part: the clients read the number back from the title.
class NumberedText : public ContentSource {
public:
    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override
    {
        if (kind != ContentKind::DisplayText)
            return std::nullopt;
        return ProjectedText {u"#%1"_s.arg(part),
            u"Amazing grace! How sweet the sound\nThat saved a wretch like me!\nI once was lost, but now am found;\n"
            "Was blind, but now I see. (%1)"_s.arg(part),
            0};
    }
};

// Each change shows the next of the song's ten parts; the title carries the change's number for the clients.
class NumberedSong : public ContentSource {
public:
    int change = 0;
    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override
    {
        if (kind != ContentKind::SongVerse)
            return std::nullopt;
        return ProjectedText {u"#%1"_s.arg(change), u"Amazing grace how sweet the sound (%1)"_s.arg(part), 0};
    }
};

// One song of ten four-line verses, each line with chords.
class ChordedLibrary : public SongLibraryPort {
public:
    int songCount() const override { return 1; }
    Song song(int) const override { return {u"Amazing Grace"_s, {12, 0, 0}, u"G"_s}; }
    bool songFileExists(int) const override { return true; }
    QString chordSheet(int) const override
    {
        QString sheet = u"{key: G}\n"_s;
        for (int v = 1; v <= 10; ++v)
            sheet += u"{start_of_verse: V%1}\n[G]Amazing [G7]grace how [C]sweet the [G]sound\n"
                     "That [G]saved a [Em]wretch like [D/F#]me\nI [G]once was [G7]lost but [C]now am [G]found\n"
                     "Was [Em7]blind but [D]now I [Gsus4]see[G]\n{end_of_verse}\n"_s.arg(v);
        return sheet;
    }
    QString bookName(int) const override { return u"Hymnal"_s; }
    bool bookInUse(int book) const override { return book == 0; }
    Texts readSong(int) override { return {u"verses"_s, QString(), QString()}; }
    Parts processSong(const QString&, const QString&) override
    {
        Parts parts;
        for (int v = 1; v <= 10; ++v)
            parts.verses.push_back(u"Amazing grace how sweet the sound\r\nThat saved a wretch like me\r\n"
                                   "I once was lost but now am found\r\nWas blind but now I see (%1)\r\n"_s.arg(v));
        return parts;
    }
    std::vector<std::pair<QString, int>> searchLyrics(const QString&) override { return {}; }
    std::optional<QChar> filterSearchKey(const QString&, QChar typed) const override { return typed; }
    int letterJump(const QStringList&, int, int) const override { return -1; }
    QString keyEntered(int, const QString& box) override { return box; }
    QString keyLeft(int, const QString& box) override { return box; }
    std::vector<std::pair<QString, int>> loadFavorites(const QStringList&) override { return {}; }
    void saveFavorites(const QStringList&) override { }
    void updateUsage(const QString&) override { }
};

class NoControl : public RemoteControl {
public:
    RemoteReply perform(const RemoteCommand&) override { return {}; }
};

// The clients, on a thread of their own so that they do not share the console's event loop.
class ClientPool : public QObject {
public:
    std::vector<std::vector<Clock::time_point>> received; // [change][client]
    std::atomic<int> connected {0};
    std::atomic<int> lastComplete {-1};
    std::vector<int> counts;
    std::mutex lock;
    std::vector<QWebSocket*> sockets;

    // Odd clients are lower thirds (the streaming page's feed, "?view=lower-third"), even ones stage screens.
    static bool lowerThird(int client) { return client % 2 == 1; }

    void open(const QUrl& url, const QString& origin)
    {
        received.assign(Changes, std::vector<Clock::time_point>(Clients));
        counts.assign(Changes, 0);
        QUrl lowerThirdUrl = url;
        lowerThirdUrl.setQuery(u"view=lower-third"_s);
        for (int i = 0; i < Clients; ++i) {
            auto* socket = new QWebSocket(origin, QWebSocketProtocol::VersionLatest, this);
            connect(socket, &QWebSocket::connected, this, [this] { ++connected; });
            connect(socket, &QWebSocket::textMessageReceived, this, [this, i](const QString& message) {
                const auto at = Clock::now();
                const auto start = message.indexOf(u"\"title\":\"#"_s);
                if (start < 0)
                    return;
                const int n = QStringView(message).mid(start + 10, 6).toString().section(u'"', 0, 0).toInt();
                if (n < 0 || n >= Changes)
                    return;
                std::lock_guard guard(lock);
                received[size_t(n)][size_t(i)] = at;
                if (++counts[size_t(n)] == Clients)
                    lastComplete = std::max(lastComplete.load(), n);
            });
            socket->open(lowerThird(i) ? lowerThirdUrl : url);
            sockets.push_back(socket);
        }
    }
    void closeAll()
    {
        for (QWebSocket* s : sockets)
            s->close();
    }
};

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop (sleeping between events, as the program does) until done or the time is up.
void waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    if (!done())
        loop.exec();
}

void BM_StageFeed(benchmark::State& state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"settings.ini"_s));
    SilentMessages messages;
    ScreenSettings screen;
    ProjectionState projectionState;
    ProjectionDispatcher dispatcher(screen, projectionState, store, messages);
    const bool withChords = state.range(0) == 1;
    NumberedText texts;
    NumberedSong song;
    dispatcher.addSource(&texts);
    dispatcher.addSource(&song);
    ChordedLibrary library;
    SongSelection songs(messages);
    if (withChords) {
        songs.setLibrary(&library);
        songs.chooseSong(1, 0, true);
        if (!songs.readCurrentSong() || !songs.splitParts() || songs.chordSheet().empty()) {
            state.SkipWithError("the chorded song did not load");
            return;
        }
        songs.setKeyText(u"Bb"_s);
    }
    RemoteSecurity security;
    NoControl control;
    RemoteServer server(security, control);
    RemoteServer::Options options;
    options.address = QHostAddress::LocalHost;
    // Every client here comes from 127.0.0.1, where a church's stage screens each have their own address.
    options.limits.connectionsPerAddress = options.limits.feedsPerAddress = Clients + 8;
    if (!server.start(options)) {
        state.SkipWithError("the server did not start");
        return;
    }
    StageState stage({withChords ? &songs : nullptr, nullptr, nullptr, nullptr});
    // Half the clients are lower thirds: the same feed without the stage's notes, its look in every message.
    server.setLowerThirdStyle(QJsonDocument(LowerThirdStyle {}.toJson()).toJson(QJsonDocument::Compact));
    int withoutChords = 0; // changes of the chorded song that went out without chords: a broken run
    dispatcher.addObserver([&](const ProjectionShown& shown) {
        const StageView view = stage.view(shown);
        if (withChords && view.current.chords.empty())
            ++withoutChords;
        server.publish(QJsonDocument(view.toJson()).toJson(QJsonDocument::Compact));
    });

    QThread clientThread;
    ClientPool pool;
    pool.moveToThread(&clientThread);
    clientThread.start();
    const QString origin = u"http://127.0.0.1:%1"_s.arg(server.port());
    const QUrl url(u"ws://127.0.0.1:%1/ws"_s.arg(server.port()));
    QMetaObject::invokeMethod(&pool, [&] { pool.open(url, origin); });
    waitUntil([&] { return pool.connected == Clients; }, 20000);
    if (pool.connected != Clients) {
        state.SkipWithError("not every client connected");
        clientThread.quit();
        clientThread.wait();
        return;
    }

    // The machine's own noise: the same timer with nothing changing. On a loaded machine the scheduler alone
    // can stretch a gap; the run's gap is read beside this one.
    qint64 baselineGapUs = 0;
    {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 now = clock.nsecsElapsed() / 1000;
            baselineGapUs = std::max(baselineGapUs, now - last);
            last = now;
        });
        tick.start();
        waitUntil([] { return false; }, 3000);
    }

    std::vector<Clock::time_point> sent(Changes);
    qint64 longestGapUs = 0;
    for (auto _ : state) {
        QElapsedTimer gapClock;
        gapClock.start();
        qint64 lastTick = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 now = gapClock.nsecsElapsed() / 1000;
            longestGapUs = std::max(longestGapUs, now - lastTick);
            lastTick = now;
        });
        int next = 0;
        QTimer change;
        change.setTimerType(Qt::PreciseTimer);
        change.setInterval(ChangeEveryMs);
        QObject::connect(&change, &QTimer::timeout, &change, [&] {
            if (next >= Changes) {
                change.stop();
                return;
            }
            sent[size_t(next)] = Clock::now();
            if (withChords) {
                const int verse = next % 10 + 1;
                songs.setShownPart(PartKind::Verse, verse);
                song.change = next;
                dispatcher.ProjectionChange(verse, ContentKind::SongVerse);
            } else {
                dispatcher.ProjectionChange(next, ContentKind::DisplayText);
            }
            ++next;
        });
        lastTick = gapClock.nsecsElapsed() / 1000;
        tick.start();
        change.start();
        waitUntil([&] { return pool.lastComplete == Changes - 1; }, Changes * ChangeEveryMs + 20000);
        tick.stop();
    }

    std::vector<double> latencies, stageLatencies, lowerThirdLatencies;
    {
        std::lock_guard guard(pool.lock);
        for (int n = 0; n < Changes; ++n)
            for (int client = 0; client < Clients; ++client)
                if (const auto at = pool.received[size_t(n)][size_t(client)]; at != Clock::time_point {}) {
                    const double ms = std::chrono::duration<double, std::milli>(at - sent[size_t(n)]).count();
                    latencies.push_back(ms);
                    (ClientPool::lowerThird(client) ? lowerThirdLatencies : stageLatencies).push_back(ms);
                }
    }
    for (auto* list : {&latencies, &stageLatencies, &lowerThirdLatencies})
        std::sort(list->begin(), list->end());
    const auto percentile = [](const std::vector<double>& sorted, double p) {
        return sorted.empty() ? -1.0 : sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
    };

    // Idle: connected, nothing changes.
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    waitUntil([] { return false; }, IdleSeconds * 1000);
    const double idlePercent = 100.0 * (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);

    state.counters["delivered"] = double(latencies.size());
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["stage_p99_ms"] = percentile(stageLatencies, 0.99);
    state.counters["lower_third_p50_ms"] = percentile(lowerThirdLatencies, 0.50);
    state.counters["lower_third_p99_ms"] = percentile(lowerThirdLatencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? -1.0 : latencies.back();
    state.counters["longest_gap_ms"] = double(longestGapUs) / 1000.0;
    state.counters["idle_gap_ms"] = double(baselineGapUs) / 1000.0;
    state.counters["idle_cpu_pct"] = idlePercent;
    if (withChords)
        state.counters["without_chords"] = withoutChords;

    QMetaObject::invokeMethod(
        &pool, [&] { pool.closeAll(); }, Qt::BlockingQueuedConnection);
    clientThread.quit();
    clientThread.wait();
}
BENCHMARK(BM_StageFeed)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// --- Hostile load ------------------------------------------------------------------------------------------

constexpr int HostileSeconds = 10;
constexpr int IdleWanted = 2500;
constexpr int Floods = 8;
constexpr int HostileChangeEveryMs = 100;

struct AttackFigures {
    int idleTarget = 0; // idle connections the attacker's own handle limit allowed
    int idlePeak = 0; // most open at once on the attacker's side
    long long reconnects = 0;
    long long postBytes = 0;
    long long posts = 0;
    long long postAnswers413 = 0;
    long long pings = 0;
    long long floodsCut = 0;
};

int connectFrom(const char* from, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local {};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd);
        return -1; // the attack's spread over many addresses is the point: none from another one
    }
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto connectTo = &::connect; // the system call, not Qt's
    if (connectTo(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The attacker: plain sockets in a child process, so that its own memory and handles are not the program's.
AttackFigures attack(quint16 port)
{
    AttackFigures f;
    rlimit limit {};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    f.idleTarget = int(std::min<rlim_t>(IdleWanted, limit.rlim_cur > 100 ? limit.rlim_cur - 100 : 0));
    ::signal(SIGPIPE, SIG_IGN);

    struct Conn {
        int fd = -1;
        int kind = 0; // 0 idle, 1 POST, 2 flood
        char from[32] {};
        long long sent = 0;
        bool upgraded = false;
        bool greeted = false; // the request line went out (once the connection is made)
        Clock::time_point opened {};
        std::string in;
    };
    std::vector<Conn> conns;
    for (int i = 0; i < f.idleTarget; ++i) {
        Conn c;
        std::snprintf(c.from, sizeof c.from, "127.0.5.%d", 1 + i % 125);
        conns.push_back(c);
    }
    Conn post;
    post.kind = 1;
    std::snprintf(post.from, sizeof post.from, "127.0.7.1");
    conns.push_back(post);
    for (int i = 0; i < Floods; ++i) {
        Conn c;
        c.kind = 2;
        std::snprintf(c.from, sizeof c.from, "127.0.6.%d", 1 + i);
        conns.push_back(c);
    }
    const QByteArray postHead = "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
        + "\r\nContent-Type: application/json\r\nContent-Length: 1073741824\r\n\r\n";
    const QByteArray upgrade = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
        + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
          "Sec-WebSocket-Version: 13\r\n\r\n";
    static const char ping[] = {char(0x89), char(0x80), 1, 2, 3, 4}; // masked, empty
    std::string body(64 * 1024, 'x');
    std::vector<char> pings;
    for (int i = 0; i < 256; ++i)
        pings.insert(pings.end(), ping, ping + sizeof ping);
    char buffer[65536];

    const auto start = Clock::now();
    auto second = start;
    long long reconnectsThisSecond = 0;
    // The idle ones share 1,000 reconnections a second; the POST and the floods come back every 20 ms at most.
    const auto open = [&](Conn& c) {
        const auto now = Clock::now();
        if (c.kind == 0 ? reconnectsThisSecond >= 1000 : now - c.opened < std::chrono::milliseconds(20))
            return;
        c.opened = now;
        c.fd = connectFrom(c.from, port);
        c.sent = 0;
        c.upgraded = false;
        c.greeted = false;
        c.in.clear();
        ++reconnectsThisSecond;
    };
    for (Conn& c : conns)
        open(c), reconnectsThisSecond = 0;
    std::vector<pollfd> fds;
    while (Clock::now() - start < std::chrono::seconds(HostileSeconds)) {
        if (Clock::now() - second >= std::chrono::seconds(1))
            second = Clock::now(), f.reconnects += reconnectsThisSecond, reconnectsThisSecond = 0;
        fds.clear();
        int open_ = 0;
        for (Conn& c : conns) {
            if (c.fd < 0) {
                open(c);
            }
            short events = POLLIN;
            if (c.kind == 1 || (c.kind == 2 && (c.upgraded || !c.greeted)))
                events |= POLLOUT;
            fds.push_back({c.fd, events, 0});
            open_ += c.fd >= 0 ? 1 : 0;
        }
        f.idlePeak = std::max(f.idlePeak, open_ - 1 - Floods);
        if (::poll(fds.data(), nfds_t(fds.size()), 20) < 0)
            break;
        for (size_t i = 0; i < conns.size(); ++i) {
            Conn& c = conns[i];
            if (c.fd < 0 || fds[i].revents == 0)
                continue;
            bool closed = (fds[i].revents & (POLLHUP | POLLERR)) != 0;
            if (fds[i].revents & POLLIN) {
                const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    closed = true;
                } else if (c.kind != 0) {
                    c.in.append(buffer, size_t(n));
                    if (c.kind == 1 && c.in.rfind("HTTP/1.1 413", 0) == 0 && c.sent >= 0) {
                        ++f.postAnswers413;
                        c.sent = -1; // counted once
                    }
                    if (c.kind == 2 && !c.upgraded && c.in.find("\r\n\r\n") != std::string::npos)
                        c.upgraded = true, c.in.clear();
                    if (c.in.size() > 65536)
                        c.in.clear();
                }
            }
            if (!closed && (fds[i].revents & POLLOUT) && !c.greeted) {
                const QByteArray& first = c.kind == 1 ? postHead : upgrade;
                closed = ::send(c.fd, first.constData(), size_t(first.size()), MSG_NOSIGNAL) != first.size();
                c.greeted = true;
                f.posts += c.kind == 1 ? 1 : 0;
            } else if (!closed && (fds[i].revents & POLLOUT)) {
                if (c.kind == 1 && c.sent >= 0 && c.sent < 64ll * 1024 * 1024) {
                    const ssize_t n = ::send(c.fd, body.data(), body.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n > 0)
                        c.sent += n, f.postBytes += n;
                    else if (n < 0 && errno != EAGAIN)
                        closed = true;
                } else if (c.kind == 2) {
                    const ssize_t n = ::send(c.fd, pings.data(), pings.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n > 0)
                        f.pings += n / ssize_t(sizeof ping);
                    else if (n < 0 && errno != EAGAIN)
                        closed = true;
                }
            }
            if (closed) {
                ::close(c.fd);
                c.fd = -1;
                if (c.kind == 2)
                    ++f.floodsCut;
            }
        }
    }
    for (Conn& c : conns)
        if (c.fd >= 0)
            ::close(c.fd);
    f.reconnects += reconnectsThisSecond;
    return f;
}

double statusMegabytes(const char* key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// One well-behaved stage screen on a thread of its own: the time each numbered change arrives.
class StageScreen : public QObject {
public:
    std::mutex lock;
    std::vector<Clock::time_point> received = std::vector<Clock::time_point>(1000);
    std::atomic<bool> connected {false};
    QWebSocket* socket = nullptr;

    void open(const QUrl& url, const QString& origin)
    {
        socket = new QWebSocket(origin, QWebSocketProtocol::VersionLatest, this);
        connect(socket, &QWebSocket::connected, this, [this] { connected = true; });
        connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& message) {
            const auto at = Clock::now();
            const auto start = message.indexOf(u"\"title\":\"#"_s);
            if (start < 0)
                return;
            const int n = QStringView(message).mid(start + 10, 6).toString().section(u'"', 0, 0).toInt();
            std::lock_guard guard(lock);
            if (n >= 0 && n < int(received.size()) && received[size_t(n)] == Clock::time_point {})
                received[size_t(n)] = at;
        });
        socket->open(url);
    }
};

void BM_HostileLoad(benchmark::State& state)
{
    {
        rlimit limit {};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 65536); // as the program does at start
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"settings.ini"_s));
    SilentMessages messages;
    ScreenSettings screen;
    ProjectionState projectionState;
    ProjectionDispatcher dispatcher(screen, projectionState, store, messages);
    NumberedText texts;
    dispatcher.addSource(&texts);
    RemoteSecurity security;
    NoControl control;
    RemoteServer server(security, control);
    RemoteServer::Options options;
    options.address = QHostAddress::LocalHost;
    if (!server.start(options)) {
        state.SkipWithError("the server did not start");
        return;
    }
    StageState stage({});
    // The lower third's look rides in every message, as in a real service.
    server.setLowerThirdStyle(QJsonDocument(LowerThirdStyle {}.toJson()).toJson(QJsonDocument::Compact));
    dispatcher.addObserver([&](const ProjectionShown& shown) {
        server.publish(QJsonDocument(stage.view(shown).toJson()).toJson(QJsonDocument::Compact));
    });
    const double rssBefore = statusMegabytes("VmRSS:");
    // The machine's own noise: the same heartbeat for 3 seconds with nobody connected.
    qint64 baselineGapUs = 0;
    {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 now = clock.nsecsElapsed() / 1000;
            baselineGapUs = std::max(baselineGapUs, now - last);
            last = now;
        });
        tick.start();
        waitUntil([] { return false; }, 3000);
    }

    // The attacker starts before any thread of this process does.
    int figuresPipe[2];
    if (::pipe(figuresPipe) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(figuresPipe[0]);
        const AttackFigures f = attack(server.port());
        [[maybe_unused]] const auto written = ::write(figuresPipe[1], &f, sizeof f);
        ::_exit(0);
    }
    ::close(figuresPipe[1]);

    QThread clientThread;
    StageScreen screenClient;
    screenClient.moveToThread(&clientThread);
    clientThread.start();
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestGapUs = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(10);
    QObject::connect(&heartbeat, &QTimer::timeout, &heartbeat, [&] {
        const qint64 now = clock.nsecsElapsed() / 1000;
        longestGapUs = std::max(longestGapUs, now - lastTick);
        lastTick = now;
    });
    lastTick = clock.nsecsElapsed() / 1000;
    heartbeat.start();

    // Let the attack take hold, then the stage screen connects and the changes begin.
    waitUntil([] { return false; }, 1500);
    const QString origin = u"http://127.0.0.1:%1"_s.arg(server.port());
    QMetaObject::invokeMethod(
        &screenClient, [&] { screenClient.open(QUrl(u"ws://127.0.0.1:%1/ws"_s.arg(server.port())), origin); });
    waitUntil([&] { return screenClient.connected.load(); }, 5000);
    std::vector<Clock::time_point> sent(1000);
    int changes = 0;
    for (auto _ : state) {
        QTimer change;
        change.setTimerType(Qt::PreciseTimer);
        change.setInterval(HostileChangeEveryMs);
        QObject::connect(&change, &QTimer::timeout, &change, [&] {
            sent[size_t(changes)] = Clock::now();
            dispatcher.ProjectionChange(changes, ContentKind::DisplayText);
            ++changes;
        });
        change.start();
        int status = 0;
        waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, (HostileSeconds + 30) * 1000);
        change.stop();
    }
    heartbeat.stop();
    waitUntil([] { return false; }, 300);
    AttackFigures figures;
    [[maybe_unused]] const auto got = ::read(figuresPipe[0], &figures, sizeof figures);
    ::close(figuresPipe[0]);

    std::vector<double> latencies;
    int missed = 0;
    {
        std::lock_guard guard(screenClient.lock);
        for (int n = 0; n < changes; ++n) {
            if (screenClient.received[size_t(n)] == Clock::time_point {})
                ++missed;
            else
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(screenClient.received[size_t(n)] - sent[size_t(n)])
                        .count());
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["idle_target"] = figures.idleTarget;
    state.counters["idle_peak"] = figures.idlePeak;
    state.counters["reconnects"] = double(figures.reconnects);
    state.counters["post_MB_sent"] = double(figures.postBytes) / 1048576.0;
    state.counters["posts_413"] = double(figures.postAnswers413);
    state.counters["pings_sent"] = double(figures.pings);
    state.counters["floods_cut"] = double(figures.floodsCut);
    state.counters["server_refused"] = server.refusedCount();
    state.counters["longest_stall_ms"] = double(longestGapUs) / 1000.0 - 10.0;
    state.counters["baseline_stall_ms"] = double(baselineGapUs) / 1000.0 - 10.0;
    state.counters["rss_before_MB"] = rssBefore;
    state.counters["rss_MB"] = statusMegabytes("VmRSS:");
    state.counters["hwm_MB"] = statusMegabytes("VmHWM:");
    state.counters["changes"] = changes;
    state.counters["missed"] = missed;
    state.counters["stage_p50_ms"] = latencies.empty() ? -1.0 : latencies[latencies.size() / 2];
    state.counters["stage_max_ms"] = latencies.empty() ? -1.0 : latencies.back();

    QMetaObject::invokeMethod(
        &screenClient, [&] { screenClient.socket->close(); }, Qt::BlockingQueuedConnection);
    clientThread.quit();
    clientThread.wait();
}
BENCHMARK(BM_HostileLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
