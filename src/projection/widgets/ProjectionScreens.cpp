#include "projection/widgets/ProjectionScreens.h"

#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectorMonitor.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forProjection.h"

ProjectionScreens::ProjectionScreens(ScreenSettings& settings, ProjectionState& state, ProjectionDispatcher& dispatcher,
    SettingsStore& store, UserMessages& messages)
    : QObject(nullptr)
    , m_settings(settings)
    , m_state(state)
    , m_dispatcher(dispatcher)
    , m_store(store)
    , m_messages(messages)
{
}

ProjectionScreens::~ProjectionScreens()
{
    unload();
}

forCover* ProjectionScreens::cover() const
{
    return m_projection ? m_projection->cover() : nullptr;
}

void ProjectionScreens::unload()
{
    m_dispatcher.setOutputs(nullptr, nullptr);
    m_dispatcher.setSlideOutput(nullptr);
    m_projection.reset();
}

void ProjectionScreens::RestartProjectionScreen(bool bringConsoleBack)
{
    const int backColor = m_settings.ProjectionBackColor;
    m_settings.ProjectionBackColor = 0;
    unload();
    if (m_monitor)
        m_monitor->placeProjector();
    try {
        m_settings.AutoLoadImage = Settings::AutoLoadImage.read(m_store);
    } catch (const std::exception&) {
        m_settings.AutoLoadImage = true;
    }

    m_projection = std::make_unique<forProjection>(m_settings, m_state, m_messages);
    forCover* cover = m_projection->cover();
    // A picture that no longer loads is forgotten: the windows come up with the plain colour.
    if (!cover->loadPicture(m_settings.BackgroundFile) || !m_projection->loadPicture(m_settings.BackgroundFile)) {
        m_settings.BackgroundFile.clear();
        cover->loadPicture({});
        m_projection->loadPicture({});
    }
    ProjectionPicture& picture = m_projection->layout().picture;
    picture.backColor = backColor;
    picture.imageVisible = m_settings.AutoLoadImage;
    cover->SaveCurrentScreen();
    if (m_visibleByOperator && !screenLost()) {
        m_projection->show();
        m_projection->repaint();
    }
    m_settings.ProjectionBackColor = backColor;
    m_dispatcher.setOutputs(&m_projection->layout(), cover);
    m_dispatcher.setSlideOutput(&m_projection->slides());
    if (m_settings.SingleMonitorMode && bringConsoleBack && showConsole)
        showConsole();
}

void ProjectionScreens::setMonitor(ProjectorMonitor* monitor)
{
    if (m_monitor)
        disconnect(m_monitor, nullptr, this, nullptr);
    m_monitor = monitor;
    if (!m_monitor)
        return;
    connect(m_monitor, &ProjectorMonitor::lost, this, &ProjectionScreens::projectorLost);
    connect(m_monitor, &ProjectorMonitor::returned, this, &ProjectionScreens::projectorReturned);
}

bool ProjectionScreens::screenLost() const
{
    return m_monitor && m_monitor->projectorLost();
}

void ProjectionScreens::setProjectionVisible(bool visible)
{
    m_visibleByOperator = visible;
    if (!m_projection)
        return;
    if (visible && !screenLost()) {
        m_projection->show();
        m_projection->raise();
    } else {
        if (cover())
            cover()->hide();
        m_projection->hide();
    }
}

void ProjectionScreens::moveToProjector()
{
    if (m_projection)
        m_projection->SetFormSize();
}

// The window must not fall back onto the console's monitor: it is hidden, whatever it showed is kept.
void ProjectionScreens::projectorLost()
{
    if (m_projection) {
        if (cover())
            cover()->hide();
        m_projection->hide();
    }
    if (notice)
        notice(ProjectorMonitor::DisconnectedNotice);
}

void ProjectionScreens::projectorReturned()
{
    if (!m_projection)
        return;
    m_projection->SetFormSize();
    if (m_visibleByOperator) {
        m_projection->show();
        m_projection->repaint();
    }
}
