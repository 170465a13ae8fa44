/*
 * Builds the monitor table from the supplied screen lister and derives from it the rectangles used
 * by the settings dialog and the first run. MonitorsRefresh rebuilds the whole table.
 * MyMonitorScan refreshes it and then copies entries 1 and 2 into Monitor1Rect and Monitor2Rect;
 * RefreshParameters and ProposeFirstRunScreens scan before reading them. MonitorRect and
 * MonitorWorkArea build the table only when it is empty, so they return whatever the last scan
 * found.
 */
#include "projection/modMonitors.h"

#include "base/ErrorReport.h"
#include "base/Twips.h"
#include "projection/ScreenSettings.h"

#include <cmath>

using namespace Qt::StringLiterals;

int clsMonitor::scaledX(int v) const
{
    // With PixelsToTwips set, values are multiplied by Twips::PerPixel; otherwise they pass
    // through. No entry built by MonitorsRefresh sets it.
    return PixelsToTwips ? v * Twips::PerPixel : v;
}

int clsMonitor::scaledY(int v) const
{
    return PixelsToTwips ? v * Twips::PerPixel : v;
}

modMonitors::modMonitors(ScreenLister lister)
    : m_lister(std::move(lister))
{
}

void modMonitors::MonitorsRefresh()
{
    Monitors.clear();
    std::vector<PlatformScreen> screens;
    try {
        if (m_lister)
            screens = m_lister();
    } catch (const std::exception&) {
        // The monitor queries ignore errors: the table then holds the desktop and one screen.
        screens.clear();
    }

    clsMonitor desktop;
    desktop.Index = 0;
    desktop.Device = u"Virtual"_s;
    // A missing lister, one that throws, or one that returns an empty list all lead to the
    // fallback: a desktop with an empty rectangle and one placeholder monitor with no rectangle.
    desktop.MultiMonitorSupport = !screens.empty();
    QRect all;
    for (const PlatformScreen& screen : screens)
        all = all.united(screen.geometry);
    desktop.setRects(all, all);
    Monitors.push_back(desktop);

    if (desktop.MultiMonitorSupport) {
        // Handle and Index both count from 1 here, and the first listed screen is taken as
        // primary.
        for (std::size_t i = 0; i < screens.size(); ++i) {
            clsMonitor monitor;
            monitor.Handle = int(i) + 1;
            monitor.Index = int(Monitors.size());
            monitor.Device = screens[i].name;
            monitor.Primary = i == 0;
            monitor.setRects(screens[i].geometry, screens[i].available);
            Monitors.push_back(monitor);
        }
    } else {
        clsMonitor single;
        single.Index = 1;
        single.MultiMonitorSupport = false;
        single.Device = u"\\\\.\\DISPLAY1"_s;
        Monitors.push_back(single);
    }
    // Two platform screens give 3 entries; the fallback gives 2.
    MonitorCount = int(Monitors.size());
}

void modMonitors::MyMonitorScan()
{
    MonitorsRefresh();
    for (const clsMonitor& monitor : Monitors) {
        if (monitor.Index == 1) {
            Monitor1Rect
                = {monitor.Left(), monitor.Right() - monitor.Left(), monitor.Top(), monitor.Bottom() - monitor.Top()};
        } else if (monitor.Index == 2) {
            // This relies on entry 1 coming before entry 2 in the loop. With two 1920-wide screens
            // at x 0 and 1920, the left becomes 1920 − 1920 = 0, and the width slot holds the work
            // right minus monitor 1's width: 3840 − 1920 = 1920.
            Monitor2Rect = {monitor.WorkLeft() - Monitor1Rect[1], monitor.WorkRight() - Monitor1Rect[1],
                monitor.WorkTop(), monitor.WorkBottom() - monitor.WorkTop()};
        }
    }
}

std::array<int, 4> modMonitors::MonitorRect(int n)
{
    if (Monitors.empty())
        MonitorsRefresh();
    // An n outside the table gives all zeros.
    if (n < 0 || n >= int(Monitors.size()))
        return {};
    const clsMonitor& m = Monitors[std::size_t(n)];
    return {m.Left(), m.Top(), m.Right(), m.Bottom()};
}

std::array<int, 4> modMonitors::MonitorWorkArea(int n)
{
    if (Monitors.empty())
        MonitorsRefresh();
    if (n < 0 || n >= int(Monitors.size()))
        return {};
    const clsMonitor& m = Monitors[std::size_t(n)];
    return {m.WorkLeft(), m.WorkTop(), m.WorkRight(), m.WorkBottom()};
}

modMonitors::RefreshedSizes modMonitors::RefreshParameters(bool practiceMode, UserMessages& messages)
{
    MyMonitorScan();
    RefreshedSizes sizes;
    sizes.computerWidth = Monitor1Rect[1];
    sizes.computerHeight = Monitor1Rect[3];
    if (practiceMode)
        return sizes;
    // Only exactly two screens (three entries) count as a projector. One screen, or three or more,
    // give the not-connected message.
    if (MonitorCount == 3) {
        sizes.projectorFound = true;
        sizes.projectorWidth = Monitor2Rect[1];
        sizes.projectorHeight = Monitor2Rect[3];
    } else {
        messages.show(
            UserMessages::Icon::Information, NotConnectedMessage, UserMessages::Buttons::Ok, u"Information"_s);
    }
    return sizes;
}

void modMonitors::ProposeFirstRunScreens(ScreenSettings& settings)
{
    MyMonitorScan();
    // The left, width, top, height arrays are reordered to left, top, width, height.
    settings.ComputerScreen = {Monitor1Rect[0], Monitor1Rect[2], Monitor1Rect[1], Monitor1Rect[3]};
    // A zero in Monitor2Rect's width slot is taken to mean no second monitor, and the console's
    // rectangle is reused for the projector.
    if (Monitor2Rect[1] != 0) {
        settings.ProjectorScreen = {Monitor2Rect[0], Monitor2Rect[2], Monitor2Rect[1], Monitor2Rect[3]};
    } else {
        settings.SingleMonitorMode = true;
        settings.ProjectorScreen = settings.ComputerScreen;
    }
}
