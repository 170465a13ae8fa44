#pragma once

// The calendar over temporary folders, with a fixed today so that an input behaves the same on every day it
// is replayed.

#include "FuzzSupport.h"
#include "information/modCalendar.h"

struct CalendarFuzz : Fuzz::Folders {
    static inline const QDate Today {2026, 6, 1};

    std::unique_ptr<modCalendar> calendar()
    {
        return std::make_unique<modCalendar>(folders, *settings, messages, [] { return Today; });
    }
};
