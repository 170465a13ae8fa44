/*
 * Turns Qt's screen list into PlatformScreen records and emits screensChanged whenever a screen is
 * added, removed or changes its geometry. While a removal is being announced, screens() leaves out
 * the screen that Qt still lists, so slots that read the list during the signal already see it
 * gone.
 */
#include "projection/widgets/QtScreenSource.h"

#include <QGuiApplication>
#include <QScreen>

QtScreenSource::QtScreenSource(QObject* parent)
    : ScreenSource(parent)
{
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a QGuiApplication, only the screens present at construction are watched, and
    // additions and removals go unreported.
    if (!app)
        return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        emit screensChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &QtScreenSource::screenRemoved);
}

void QtScreenSource::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &QtScreenSource::screensChanged);
}

void QtScreenSource::screenRemoved(QScreen* screen)
{
    // This is set only while the signal is emitted; it is cleared afterwards so that later calls
    // list Qt's screens as they are.
    m_removing = screen;
    emit screensChanged();
    m_removing = nullptr;
}

std::vector<PlatformScreen> QtScreenSource::screens() const
{
    std::vector<PlatformScreen> list;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == m_removing)
            continue;
        list.push_back({screen->name(), screen->geometry(), screen->availableGeometry(), screen->manufacturer(),
            screen->model(), screen->serialNumber()});
    }
    return list;
}
