#include "projection/widgets/ProjectionScreens.h"

#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forProjection.h"

ProjectionScreens::ProjectionScreens(ScreenSettings& settings, ProjectionState& state, ProjectionDispatcher& dispatcher,
    SettingsStore& store, UserMessages& messages)
    : m_settings(settings)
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
    m_projection.reset();
}

void ProjectionScreens::RestartProjectionScreen()
{
    const int backColor = m_settings.ProjectionBackColor;
    m_settings.ProjectionBackColor = 0;
    unload();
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
    m_projection->show();
    m_projection->repaint();
    m_settings.ProjectionBackColor = backColor;
    m_dispatcher.setOutputs(&m_projection->layout(), cover);
    if (m_settings.SingleMonitorMode && showConsole)
        showConsole();
}
