#pragma once

#include "projection/ProjectorMonitor.h"

// A monitor list the test edits; every edit is announced like a hot-plug.
class FakeScreenSource : public ScreenSource {
public:
    std::vector<PlatformScreen> list;
    std::vector<PlatformScreen> screens() const override { return list; }

    void set(std::vector<PlatformScreen> screens)
    {
        list = std::move(screens);
        emit screensChanged();
    }
    // The computer screen A and the projector B to its right, as in two-screens.json.
    static PlatformScreen computer() { return {QStringLiteral("A"), {0, 0, 1920, 1080}, {0, 0, 1920, 1040}}; }
    static PlatformScreen projector(const QString& connector = QStringLiteral("B"), QPoint at = {1920, 0},
        const QString& serial = QStringLiteral("PJ-1"))
    {
        return {connector, QRect(at, QSize(1280, 720)), QRect(at, QSize(1280, 720)), QStringLiteral("Epson"),
            QStringLiteral("EB-X51"), serial};
    }
};
