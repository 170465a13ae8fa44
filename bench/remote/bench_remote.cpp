// The stage feed under load: 100 WebSocket clients on loopback and 1,000 projection changes. Measures the
// time from ProjectionChange to each client holding the text (p50, p99), the longest gap of a 1 ms timer on
// the console's thread during the run, and the process's CPU while the server idles with the clients connected.
// Goals: p99 <= 50 ms, longest gap <= 16 ms, idle CPU under 1 % of a core. idle_gap_ms is the same timer's
// longest gap with nothing changing: what the machine itself adds.
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "remote/RemoteSecurity.h"
#include "remote/StageState.h"
#include "remote/server/RemoteServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <sys/resource.h>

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

    void open(const QUrl& url, const QString& origin)
    {
        received.assign(Changes, std::vector<Clock::time_point>(Clients));
        counts.assign(Changes, 0);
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
            socket->open(url);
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
    dispatcher.addObserver([&](const ProjectionShown& shown) {
        server.publish(QJsonDocument(stage.view(shown).toJson()).toJson(QJsonDocument::Compact));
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
            dispatcher.ProjectionChange(next, ContentKind::DisplayText);
            ++next;
        });
        lastTick = gapClock.nsecsElapsed() / 1000;
        tick.start();
        change.start();
        waitUntil([&] { return pool.lastComplete == Changes - 1; }, Changes * ChangeEveryMs + 20000);
        tick.stop();
    }

    std::vector<double> latencies;
    {
        std::lock_guard guard(pool.lock);
        for (int n = 0; n < Changes; ++n)
            for (const auto& at : pool.received[size_t(n)])
                if (at != Clock::time_point {})
                    latencies.push_back(std::chrono::duration<double, std::milli>(at - sent[size_t(n)]).count());
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies.empty() ? -1.0
                                 : latencies[std::min(latencies.size() - 1, size_t(p * double(latencies.size())))];
    };

    // Idle: connected, nothing changes.
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    waitUntil([] { return false; }, IdleSeconds * 1000);
    const double idlePercent = 100.0 * (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);

    state.counters["delivered"] = double(latencies.size());
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = latencies.empty() ? -1.0 : latencies.back();
    state.counters["longest_gap_ms"] = double(longestGapUs) / 1000.0;
    state.counters["idle_gap_ms"] = double(baselineGapUs) / 1000.0;
    state.counters["idle_cpu_pct"] = idlePercent;

    QMetaObject::invokeMethod(
        &pool, [&] { pool.closeAll(); }, Qt::BlockingQueuedConnection);
    clientThread.quit();
    clientThread.wait();
}
BENCHMARK(BM_StageFeed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
