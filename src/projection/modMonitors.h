#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class ScreenSettings;
class UserMessages;

// Which physical monitor a screen is: the connector's name and what the monitor reports about itself.
// A platform that reports nothing (a virtual X server) leaves all but the name empty.
struct MonitorIdentity {
    QString name;
    QString manufacturer {};
    QString model {};
    QString serialNumber {};
    bool isEmpty() const { return name.isEmpty() && !hasDeviceData(); }
    bool hasDeviceData() const { return !manufacturer.isEmpty() || !model.isEmpty() || !serialNumber.isEmpty(); }
    friend bool operator==(const MonitorIdentity&, const MonitorIdentity&) = default;
};

// One monitor as the platform lists it: its rectangle and work area in pixels of the virtual desktop.
struct PlatformScreen {
    QString name;
    QRect geometry;
    QRect available;
    QString manufacturer {};
    QString model {};
    QString serialNumber {};
    MonitorIdentity identity() const { return {name, manufacturer, model, serialNumber}; }
};
using ScreenLister = std::function<std::vector<PlatformScreen>()>;

// One entry of the monitor table. Right and Bottom lie just outside the rectangle.
class clsMonitor {
public:
    int Handle = 0; // 1-based position in the platform's list; 0 for the whole desktop
    int Index = 0;
    QString Device;
    bool Primary = false;
    bool MultiMonitorSupport = true;
    bool PixelsToTwips = false;

    int Left() const { return scaledX(m_rect.left()); }
    int Top() const { return scaledY(m_rect.top()); }
    int Right() const { return scaledX(m_rect.left() + m_rect.width()); }
    int Bottom() const { return scaledY(m_rect.top() + m_rect.height()); }
    int Width() const { return Right() - Left(); }
    int Height() const { return Bottom() - Top(); }
    int WorkLeft() const { return scaledX(m_work.left()); }
    int WorkTop() const { return scaledY(m_work.top()); }
    int WorkRight() const { return scaledX(m_work.left() + m_work.width()); }
    int WorkBottom() const { return scaledY(m_work.top() + m_work.height()); }
    int WorkWidth() const { return WorkRight() - WorkLeft(); }
    int WorkHeight() const { return WorkBottom() - WorkTop(); }
    bool DiminishedWorkarea() const { return m_rect != m_work; }

    void setRects(const QRect& rect, const QRect& work)
    {
        m_rect = rect;
        m_work = work;
    }

private:
    int scaledX(int v) const;
    int scaledY(int v) const;
    QRect m_rect;
    QRect m_work;
};

// The monitor table: entry 0 is the whole desktop, entries 1, 2, ... the monitors in the platform's order.
class modMonitors {
public:
    explicit modMonitors(ScreenLister lister);

    void MonitorsRefresh();
    // Refreshes the table and fills Monitor1Rect (monitor 1's rectangle) and Monitor2Rect (monitor 2's
    // work area, measured from the end of monitor 1).
    void MyMonitorScan();

    // Rectangle and work area of entry n as left, top, right, bottom; the table is built when missing.
    std::array<int, 4> MonitorRect(int n);
    std::array<int, 4> MonitorWorkArea(int n);

    std::vector<clsMonitor> Monitors;
    int MonitorCount = 0; // entry 0 included: two monitors give 3
    std::array<int, 4> Monitor1Rect {}; // left, width, top, height
    std::array<int, 4> Monitor2Rect {}; // left, width, top, height; width 0 means no second monitor

    static inline const QString NotConnectedMessage
        = QStringLiteral("The projector monitor is not connected. The settings for it will not be correct.");

    // "Refresh Parameters": the sizes the dialog takes. projectorSize stays empty (and the operator is told)
    // when there are not exactly two monitors; practice mode leaves the projector alone.
    struct RefreshedSizes {
        int computerWidth = 0;
        int computerHeight = 0;
        bool projectorFound = false;
        int projectorWidth = 0;
        int projectorHeight = 0;
    };
    RefreshedSizes RefreshParameters(bool practiceMode, UserMessages& messages);

    // The first run's proposal: the computer screen from monitor 1, the projector from monitor 2, or
    // single-monitor practice mode when there is no second monitor.
    void ProposeFirstRunScreens(ScreenSettings& settings);

private:
    ScreenLister m_lister;
};
