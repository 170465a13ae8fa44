#pragma once

#include "projection/ProjectionContent.h"

#include <QString>
#include <vector>

// One entry of the console's event list: "date:text" and the event's number in the store.
struct EventListEntry {
    QString text;
    int itemData = 0;
};

// What the information rotation steps through. Lists count from 1; entry 0 is unused.
struct RotationState {
    std::vector<QString> RotationItems {QString()};
    int RotationCount = 0;
    int RotationPosition = 0; // the item shown last; 0 before the first step
    ContentKind RotationKind = ContentKind::SongVerse; // events or rotation verses once chosen; the classic 0 before
    std::vector<EventListEntry> lstEvents; // the console's event list, from entry 0
};
