#include "projection/ProjectorMonitor.h"

#include "projection/ScreenSettings.h"

#include <algorithm>
#include <utility>

namespace {
bool attached(const PlatformScreen& screen)
{
    return !screen.geometry.isEmpty();
}

bool sameDevice(const MonitorIdentity& a, const MonitorIdentity& b)
{
    return a.manufacturer == b.manufacturer && a.model == b.model && a.serialNumber == b.serialNumber;
}
} // namespace

int MonitorChoice::FindMonitor(
    const MonitorIdentity& wanted, const std::vector<PlatformScreen>& screens, const QRect& stored)
{
    if (wanted.isEmpty())
        return -1;
    std::vector<int> candidates;
    for (int i = 0; i < int(screens.size()); ++i) {
        const PlatformScreen& screen = screens[std::size_t(i)];
        if (!attached(screen))
            continue;
        const bool match = wanted.hasDeviceData() ? sameDevice(wanted, screen.identity()) : screen.name == wanted.name;
        if (match)
            candidates.push_back(i);
    }
    if (candidates.size() <= 1)
        return candidates.empty() ? -1 : candidates.front();
    for (int i : candidates) {
        if (screens[std::size_t(i)].name == wanted.name)
            return i;
    }
    for (int i : candidates) {
        if (screens[std::size_t(i)].geometry.contains(stored.topLeft()))
            return i;
    }
    return candidates.front();
}

int MonitorChoice::MonitorUnder(const QRect& rect, const std::vector<PlatformScreen>& screens)
{
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < int(screens.size()); ++i) {
        const QRect common = rect.intersected(screens[std::size_t(i)].geometry);
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

QRect MonitorChoice::PlaceOnMonitor(const QRect& stored, const QRect& monitor)
{
    return monitor.contains(stored) ? stored : monitor;
}

int MonitorChoice::SameSizeElsewhere(const MonitorIdentity& wanted, const std::vector<PlatformScreen>& screens,
    const QRect& stored, QPoint computerPoint)
{
    // With device data a different serial number is a different monitor, whatever its size.
    if (wanted.name.isEmpty() || wanted.hasDeviceData())
        return -1;
    int found = -1;
    for (int i = 0; i < int(screens.size()); ++i) {
        const PlatformScreen& screen = screens[std::size_t(i)];
        if (screen.name == wanted.name && attached(screen))
            return -1; // the old connector is still there
        if (!attached(screen) || screen.geometry.size() != stored.size() || screen.geometry.contains(computerPoint))
            continue;
        if (found < 0 || screen.geometry.contains(stored.topLeft()))
            found = i;
    }
    return found;
}

std::vector<PlatformScreen> MonitorChoice::ConsoleFirst(std::vector<PlatformScreen> screens, QPoint consolePoint)
{
    const auto console = std::find_if(screens.begin(), screens.end(),
        [&](const PlatformScreen& screen) { return screen.geometry.contains(consolePoint); });
    if (console != screens.end())
        std::rotate(screens.begin(), console, console + 1);
    return screens;
}

QString ProjectorMonitor::OtherConnectorNotice(const QString& connector)
{
    return QStringLiteral("The projector screen was not found on its own connector. A screen of the same size on "
                          "%1 is taken for it; save the projector settings to keep it.")
        .arg(connector);
}

ProjectorMonitor::ProjectorMonitor(ScreenSettings& settings, ScreenSource& source, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_source(source)
{
    connect(&m_source, &ScreenSource::screensChanged, this, &ProjectorMonitor::screensChanged);
}

QRect ProjectorMonitor::projectorRect() const
{
    const ScreenRect& r = m_settings.ProjectorScreen;
    return QRect(r.X, r.Y, r.W, r.H);
}

void ProjectorMonitor::setProjectorRect(const QRect& rect)
{
    m_settings.ProjectorScreen = {rect.x(), rect.y(), rect.width(), rect.height()};
    m_placed = rect;
}

QString ProjectorMonitor::takeNotice()
{
    return std::exchange(m_notice, {});
}

int ProjectorMonitor::findProjector(const MonitorIdentity& wanted, const std::vector<PlatformScreen>& screens)
{
    const int bound = MonitorChoice::FindMonitor(wanted, screens, projectorRect());
    if (bound >= 0)
        return bound;
    const ScreenRect& computer = m_settings.ComputerScreen;
    const int elsewhere = MonitorChoice::SameSizeElsewhere(wanted, screens, m_stored, QPoint(computer.X, computer.Y));
    if (elsewhere >= 0) {
        const PlatformScreen& screen = screens[std::size_t(elsewhere)];
        // Kept in memory: the next save stores it, the next start finds it the same way until then.
        m_settings.ProjectorMonitorId = screen.identity();
        m_notice = OtherConnectorNotice(screen.name);
    }
    return elsewhere;
}

// The operator's rectangle holds on the monitor as it was when that rectangle was placed; a monitor that came
// back at another size or place is filled.
QRect ProjectorMonitor::fitTo(const QRect& monitor) const
{
    if (!m_storedOn.isValid() || monitor == m_storedOn)
        return MonitorChoice::PlaceOnMonitor(m_stored, monitor);
    return monitor;
}

void ProjectorMonitor::placeProjector()
{
    m_lost = false;
    m_current = {};
    if (m_settings.SingleMonitorMode)
        return;
    const QRect rect = projectorRect();
    // A rectangle this class fitted to a monitor is not what the operator asked for; anything else is.
    if (rect != m_placed) {
        m_stored = rect;
        m_storedOn = {};
    }
    const std::vector<PlatformScreen> screens = m_source.screens();
    const int bound = findProjector(m_settings.ProjectorMonitorId, screens);
    if (bound >= 0) {
        const PlatformScreen& screen = screens[std::size_t(bound)];
        setProjectorRect(fitTo(screen.geometry));
        if (!m_storedOn.isValid())
            m_storedOn = screen.geometry;
        m_current = screen.identity();
        return;
    }
    // The stored rectangle is kept for when the monitor is switched on later. Settings from before the
    // monitor was stored take the monitor under the rectangle.
    const int under = MonitorChoice::MonitorUnder(rect, screens);
    if (m_settings.ProjectorMonitorId.isEmpty() && under >= 0) {
        m_current = screens[std::size_t(under)].identity();
        return;
    }
    m_current = m_settings.ProjectorMonitorId;
    m_lost = true;
}

MonitorIdentity ProjectorMonitor::identityFor(const QRect& projector) const
{
    const std::vector<PlatformScreen> screens = m_source.screens();
    const int under = MonitorChoice::MonitorUnder(projector, screens);
    return under >= 0 ? screens[std::size_t(under)].identity() : m_settings.ProjectorMonitorId;
}

void ProjectorMonitor::screensChanged()
{
    if (m_settings.SingleMonitorMode)
        return;
    const std::vector<PlatformScreen> screens = m_source.screens();
    const QRect rect = projectorRect();
    int bound = findProjector(m_current, screens);
    // Not known which monitor it is (settings from before the monitor was stored, and it was missing at
    // start): the one the rectangle lies on.
    if (bound < 0 && m_current.isEmpty())
        bound = MonitorChoice::MonitorUnder(rect, screens);
    if (bound >= 0) {
        const PlatformScreen& screen = screens[std::size_t(bound)];
        m_current = screen.identity();
        // Fitted from what was asked for, not from the last fit: a monitor that comes back at its old size
        // and place gets the old rectangle back.
        if (!m_stored.isValid())
            m_stored = rect;
        const QRect placed = fitTo(screen.geometry);
        if (!m_storedOn.isValid())
            m_storedOn = screen.geometry;
        const bool moved = placed != rect;
        setProjectorRect(placed);
        if (m_lost || moved) {
            m_lost = false;
            emit returned();
        }
        return;
    }
    if (!m_lost) {
        m_lost = true;
        emit lost();
    }
}
