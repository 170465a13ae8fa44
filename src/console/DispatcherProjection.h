#pragma once

#include "console/SongPanelPorts.h"

class ProjectionDispatcher;
struct ProjectionState;

// The modules' and panels' way to the projection: the dispatcher for content, hiding and the screen
// buttons, the shared projection state for the automatic display.
class DispatcherProjection : public ProjectionPort {
public:
    DispatcherProjection(ProjectionDispatcher& dispatcher, ProjectionState& state)
        : m_dispatcher(dispatcher)
        , m_state(state)
    {
    }
    void ProjectionChange(int part, ContentKind kind) override;
    void HideAllText() override;
    void cmdBack_Click(int index) override;
    bool automaticDisplayRunning() const override;
    void stopAutomaticDisplay() override;

    ProjectionDispatcher& dispatcher() const { return m_dispatcher; }
    ProjectionState& state() const { return m_state; }

private:
    ProjectionDispatcher& m_dispatcher;
    ProjectionState& m_state;
};
