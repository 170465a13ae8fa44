#pragma once

#include "projection/ProjectorMonitor.h"

class QScreen;

// The attached monitors as Qt sees them, in Qt's order; reports every screen added, removed or resized.
class QtScreenSource : public ScreenSource {
    Q_OBJECT
public:
    explicit QtScreenSource(QObject* parent = nullptr);
    std::vector<PlatformScreen> screens() const override;

private:
    void watch(QScreen* screen);
    void screenRemoved(QScreen* screen);

    QScreen* m_removing = nullptr; // still listed by Qt while its removal is announced
};
