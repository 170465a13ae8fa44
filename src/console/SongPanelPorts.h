#pragma once

#include "songs/SongLibraryPort.h"

// What the song panel needs from the projection.
class ProjectionPort {
public:
    virtual ~ProjectionPort() = default;
    virtual void ProjectionChange(int part, int kind) = 0;
    // The screen buttons: 0 "Blank Screen", 1 "Black Screen" (or a second blank button).
    virtual void cmdBack_Click(int index) = 0;
    // True while the information panel's automatic display runs.
    virtual bool automaticDisplayRunning() const { return false; }
    virtual void stopAutomaticDisplay() { }
};
