/*
 * Forwards the projection port's calls: content, hiding and the screen buttons go to the
 * dispatcher, while the automatic display is queried and stopped through the shared projection
 * state.
 */
#include "console/DispatcherProjection.h"

#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"

void DispatcherProjection::ProjectionChange(int part, ContentKind kind)
{
    m_dispatcher.ProjectionChange(part, kind);
}

void DispatcherProjection::HideAllText()
{
    m_dispatcher.HideAllText();
}

void DispatcherProjection::cmdBack_Click(int index)
{
    m_dispatcher.cmdBack_Click(index);
}

bool DispatcherProjection::automaticDisplayRunning() const
{
    return m_state.rotationRunning();
}

void DispatcherProjection::stopAutomaticDisplay()
{
    // With no stopRotation hook set, the call does nothing.
    if (m_state.hooks.stopRotation)
        m_state.hooks.stopRotation();
}
