#include "projection/ProjectorMonitor.h"

#include "projection/ScreenSettings.h"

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
    if (monitor.contains(stored.topLeft()))
        return stored;
    return QRect(monitor.topLeft(), stored.size());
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
    m_settings.ProjectorScreen.X = rect.x();
    m_settings.ProjectorScreen.Y = rect.y();
}

void ProjectorMonitor::placeProjector()
{
    m_lost = false;
    m_current = {};
    if (m_settings.SingleMonitorMode)
        return;
    const std::vector<PlatformScreen> screens = m_source.screens();
    const QRect stored = projectorRect();
    const int bound = MonitorChoice::FindMonitor(m_settings.ProjectorMonitorId, screens, stored);
    if (bound >= 0) {
        const PlatformScreen& screen = screens[std::size_t(bound)];
        setProjectorRect(MonitorChoice::PlaceOnMonitor(stored, screen.geometry));
        m_current = screen.identity();
        return;
    }
    // The stored monitor is not attached: the stored rectangle is used as it is, and the monitor is
    // watched for in case it is switched on later.
    const int under = MonitorChoice::MonitorUnder(stored, screens);
    m_current = m_settings.ProjectorMonitorId.isEmpty() && under >= 0 ? screens[std::size_t(under)].identity()
                                                                      : m_settings.ProjectorMonitorId;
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
    const int bound = MonitorChoice::FindMonitor(m_current, screens, rect);
    if (bound >= 0) {
        const QRect placed = MonitorChoice::PlaceOnMonitor(rect, screens[std::size_t(bound)].geometry);
        const bool moved = placed != rect;
        setProjectorRect(placed);
        if (m_lost || moved) {
            m_lost = false;
            emit returned();
        }
        return;
    }
    // Without a known monitor, a rectangle that lies on no monitor any more counts as gone.
    const bool onScreen = m_current.isEmpty() && MonitorChoice::MonitorUnder(rect, screens) >= 0;
    if (!m_lost && !onScreen) {
        m_lost = true;
        emit lost();
    } else if (m_lost && onScreen) {
        m_lost = false;
        emit returned();
    }
}
