#pragma once

#include "projection/modMonitors.h"

#include <QObject>
#include <QRect>
#include <optional>
#include <vector>

class ScreenSettings;

// The monitors attached now and a signal when that changes; the program feeds it from QGuiApplication,
// tests from a list they edit.
class ScreenSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::vector<PlatformScreen> screens() const = 0;

signals:
    // A monitor was added or removed, or one's rectangle changed.
    void screensChanged();
};

namespace MonitorChoice {
// The attached monitor that is the wanted one, or -1. With device data (manufacturer, model, serial number)
// all three must agree, whatever the connector is called now; two identical monitors without serial numbers
// are told apart by connector name, then by which holds the stored rectangle. Without device data (virtual
// servers) the connector name decides. Monitors with an empty rectangle (switched off) are not attached.
int FindMonitor(const MonitorIdentity& wanted, const std::vector<PlatformScreen>& screens, const QRect& stored);
// The monitor holding most of rect, or -1 when rect lies on none.
int MonitorUnder(const QRect& rect, const std::vector<PlatformScreen>& screens);
// Where the projection goes on its monitor: unchanged while its top-left corner lies on the monitor,
// otherwise at the monitor's top-left corner with the stored size (the monitor moved in the desktop).
QRect PlaceOnMonitor(const QRect& stored, const QRect& monitor);
} // namespace MonitorChoice

// Keeps the projector on its own monitor: places the projector rectangle on the stored monitor at start,
// notices when that monitor goes away and when it comes back. Single-monitor practice mode is left alone.
class ProjectorMonitor : public QObject {
    Q_OBJECT
public:
    ProjectorMonitor(ScreenSettings& settings, ScreenSource& source, QObject* parent = nullptr);

    // Before the projection windows are built: moves ProjectorScreen's X and Y (in memory) onto the stored
    // monitor when it is attached; otherwise the stored rectangle stays as it is.
    void placeProjector();
    // The monitor under a projector rectangle, to store with it; the stored one when the rectangle lies
    // on no monitor (saved while the projector was off).
    MonitorIdentity identityFor(const QRect& projector) const;
    // The projector's monitor went away and has not come back.
    bool projectorLost() const { return m_lost; }

    static inline const QString DisconnectedNotice = QStringLiteral(
        "The projector screen was disconnected. The projection is hidden and comes back by itself when the "
        "screen is connected again.");

signals:
    void lost();
    // The monitor came back (or moved): ProjectorScreen holds the rectangle to show the projection at.
    void returned();

private:
    void screensChanged();
    QRect projectorRect() const;
    void setProjectorRect(const QRect& rect);

    ScreenSettings& m_settings;
    ScreenSource& m_source;
    MonitorIdentity m_current; // the monitor the projection is on, or was on before it went away
    bool m_lost = false;
};
