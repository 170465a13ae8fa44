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
// Where the projection goes on its monitor: the stored rectangle while it lies wholly on the monitor (the
// operator's own size and place), otherwise the whole monitor (it moved in the desktop or came back at
// another size).
QRect PlaceOnMonitor(const QRect& stored, const QRect& monitor);
// A monitor without device data whose connector was renamed: when the wanted connector is gone, an attached
// monitor of the stored size on another connector that is not the computer's (the one holding
// computerPoint). Prefers the one holding the stored top-left corner; -1 when there is none.
int SameSizeElsewhere(const MonitorIdentity& wanted, const std::vector<PlatformScreen>& screens, const QRect& stored,
    QPoint computerPoint);
// The monitors with the console's first: the one holding consolePoint (where the console window is, or
// where the program's first window opens). The others keep their order. Without such a monitor the list is
// returned as it is.
std::vector<PlatformScreen> ConsoleFirst(std::vector<PlatformScreen> screens, QPoint consolePoint);
} // namespace MonitorChoice

// Keeps the projector on its own monitor: places the projector rectangle on the stored monitor at start,
// notices when that monitor goes away and when it comes back. Single-monitor practice mode is left alone.
class ProjectorMonitor : public QObject {
    Q_OBJECT
public:
    ProjectorMonitor(ScreenSettings& settings, ScreenSource& source, QObject* parent = nullptr);

    // Before the projection windows are built: places ProjectorScreen (in memory) on the stored monitor when
    // it is attached; otherwise the stored rectangle stays as it is and the projector counts as lost.
    void placeProjector();
    // The monitor under a projector rectangle, to store with it; the stored one when the rectangle lies
    // on no monitor (saved while the projector was off).
    MonitorIdentity identityFor(const QRect& projector) const;
    // The projector's monitor went away and has not come back.
    bool projectorLost() const { return m_lost; }

    // Non-empty once after the projector was taken on another connector; reading it clears it.
    QString takeNotice();

    static inline const QString DisconnectedNotice = QStringLiteral(
        "The projector screen was disconnected. The projection is hidden and comes back by itself when the "
        "screen is connected again.");
    static inline const QString MissingNotice = QStringLiteral(
        "The projector screen is not connected. The projection is hidden and comes back by itself when the "
        "screen is connected.");
    static QString OtherConnectorNotice(const QString& connector);

signals:
    void lost();
    // The monitor came back (or moved): ProjectorScreen holds the rectangle to show the projection at.
    void returned();

private:
    void screensChanged();
    // The wanted monitor, or one of the stored size on a new connector (noted for the operator).
    int findProjector(const MonitorIdentity& wanted, const std::vector<PlatformScreen>& screens);
    QRect projectorRect() const;
    void setProjectorRect(const QRect& rect);

    ScreenSettings& m_settings;
    ScreenSource& m_source;
    MonitorIdentity m_current; // the monitor the projection is on, or was on before it went away
    QRect fitTo(const QRect& monitor) const;

    QRect m_stored; // the rectangle the settings asked for, before it was fitted to a monitor
    QRect m_storedOn; // the monitor's rectangle when m_stored was first placed on it
    QRect m_placed; // the rectangle last fitted, to tell it from one the operator set
    QString m_notice;
    bool m_lost = false;
};
