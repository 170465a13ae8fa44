#pragma once

#include "projection/ProjectionContent.h"

// What the modules and panels ask of the projection: one interface for the song panel, the scripture
// panel and the information module. The program implements it over the dispatcher
// (`DispatcherProjection`); tests give fakes. A module that only projects overrides ProjectionChange.
class ProjectionPort {
public:
    virtual ~ProjectionPort() = default;
    // Puts the content of one kind on the screen (part: the verse or chorus number).
    virtual void ProjectionChange(int part, ContentKind kind) = 0;
    virtual void HideAllText() { }
    // The screen buttons: 0 "Blank Screen", 1 "Black Screen" (or a second blank button).
    virtual void cmdBack_Click(int index) { (void)index; }
    // True while the information panel's automatic display runs.
    virtual bool automaticDisplayRunning() const { return false; }
    virtual void stopAutomaticDisplay() { }
};
