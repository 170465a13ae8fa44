/*
 * Owns the projection window and keeps it, its cover and any follower windows in step with the
 * projector monitor. RestartProjectionScreen tears down the window and builds a new one. It
 * detaches the dispatcher's outputs first and attaches the new layout, cover and slide layer last.
 * unload does that detaching and also runs from the destructor. The monitor's lost and returned
 * signals hide everything and later bring back what was hidden; m_visibleByOperator records
 * whether the operator wants the projection shown at all.
 */
#include "projection/widgets/ProjectionScreens.h"

#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectorMonitor.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forProjection.h"

#include <QEvent>
#include <QTimer>
#include <utility>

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
    // Outputs are cleared before the window is reset, so the dispatcher never holds the freed
    // layout, cover or slide layer.
    m_dispatcher.setOutputs(nullptr, nullptr);
    m_dispatcher.setSlideOutput(nullptr);
    m_projection.reset();
}

void ProjectionScreens::RestartProjectionScreen(bool bringConsoleBack)
{
    // The back colour is held at 0 while the window is built and restored at the end. The saved
    // value is given to the new picture layout directly.
    const int backColor = m_settings.ProjectionBackColor;
    m_settings.ProjectionBackColor = 0;
    unload();
    if (m_monitor) {
        m_monitor->placeProjector();
        // Missing at start: said once, not at every rebuild while it stays missing.
        if (screenLost()) {
            if (!m_toldLost)
                tell(ProjectorMonitor::MissingNotice);
            m_toldLost = true;
        } else {
            m_toldLost = false;
            tell(m_monitor->takeNotice());
        }
    }
    try {
        m_settings.AutoLoadImage = Settings::AutoLoadImage.read(m_store);
    } catch (const std::exception&) {
        // If the setting cannot be read, the picture is shown.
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
    // While the projector is lost, the new window stays hidden even if the operator wants it
    // shown; projectorReturned shows it later.
    if (m_visibleByOperator && !screenLost()) {
        m_projection->show();
        m_projection->repaint();
    }
    m_settings.ProjectionBackColor = backColor;
    m_dispatcher.setOutputs(&m_projection->layout(), cover);
    m_dispatcher.setSlideOutput(&m_projection->slides());
    // In single-monitor mode the console comes forward again only when the caller asks for it and
    // a handler is set.
    if (m_settings.SingleMonitorMode && bringConsoleBack && showConsole)
        showConsole();
}

void ProjectionScreens::setMonitor(ProjectorMonitor* monitor)
{
    // Only one monitor is followed. The previous monitor's connections to this object are dropped
    // first, and a null argument just detaches.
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
    // The operator's choice is stored even when there is no window yet, so a later rebuild or
    // return follows it.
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

void ProjectionScreens::tell(const QString& text)
{
    if (!text.isEmpty() && notice)
        notice(text);
}

void ProjectionScreens::followProjector(QWidget* window, std::function<bool()> fitToProjector)
{
    // Entries whose window has become null are pruned, but only when a new follower is added.
    std::erase_if(m_followers, [](const Follower& f) { return !f.window; });
    m_followers.push_back({window, std::move(fitToProjector)});
    window->installEventFilter(this);
    // A window already on screen while the projector is lost is hidden at once and marked, so it
    // comes back on return.
    if (screenLost() && window->isVisible()) {
        window->hide();
        m_followers.back().hiddenForProjector = true;
    }
}

// A follower shown while the projector is gone (Display File started meanwhile) is hidden again at once and
// comes up with the projector.
bool ProjectionScreens::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && screenLost()) {
        for (Follower& f : m_followers) {
            if (f.window != watched)
                continue;
            f.hiddenForProjector = true;
            // The window is hidden on the next turn rather than inside the Show event. By then the
            // lambda checks again that the window still exists and the projector is still lost.
            QTimer::singleShot(0, f.window, [this, window = f.window] {
                if (window && screenLost())
                    window->hide();
            });
        }
    }
    // The event is never consumed, so the window appears briefly before it is hidden.
    return QObject::eventFilter(watched, event);
}

// The windows must not fall back onto the console's monitor: they are hidden, whatever they showed is kept.
void ProjectionScreens::projectorLost()
{
    if (m_projection) {
        if (cover())
            cover()->hide();
        m_projection->hide();
    }
    for (Follower& f : m_followers) {
        if (f.window && f.window->isVisible()) {
            f.window->hide();
            f.hiddenForProjector = true;
        }
    }
    // This is set so that a rebuild during the loss does not repeat the missing notice.
    m_toldLost = true;
    tell(ProjectorMonitor::DisconnectedNotice);
}

void ProjectionScreens::projectorReturned()
{
    m_toldLost = false;
    // A pending notice from the monitor replaces the text; without one, the earlier disconnect
    // notice is cleared.
    const QString note = m_monitor ? m_monitor->takeNotice() : QString();
    if (!note.isEmpty())
        tell(note);
    else if (clearNotice)
        clearNotice();
    if (m_projection) {
        m_projection->FitToProjector();
        if (m_visibleByOperator) {
            m_projection->show();
            m_projection->repaint();
        }
    }
    // In front of the projection, as they were.
    for (Follower& f : m_followers) {
        if (!f.window)
            continue;
        // fit is called for every live follower, hidden or not, and a missing fit counts as in
        // use. std::exchange clears the mark even when fit returns false, so such a window stays
        // hidden at later returns too.
        const bool inUse = !f.fit || f.fit();
        if (std::exchange(f.hiddenForProjector, false) && inUse) {
            f.window->show();
            f.window->raise();
        }
    }
}
