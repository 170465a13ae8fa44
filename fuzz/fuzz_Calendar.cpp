// The calendar's outside files: calendar.dta (read, sorted, written back and listed), an import file (plain
// lines or iCalendar) and recur.txt.
#include "CalendarFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the temporary folders persist across inputs; clearData removes what the last
    // input wrote, and a fresh calendar module is made each time.
    static CalendarFuzz setup;
    setup.clearData();
    const auto calendar = setup.calendar();
    const Fuzz::Choice choice = Fuzz::choose(data, size, 3);
    RotationState rotation;
    // The first byte modulo 3 picks which file the rest of the input becomes; an empty input takes
    // case 0 with an empty calendar.dta.
    switch (choice.pick) {
    case 0:
        writeFile(calendar->calendarPath(), choice.rest);
        calendar->LoadEvents(rotation);
        // The event entries are listed from 1 up to EventCount inclusive.
        for (int i = 1; i <= calendar->EventCount; ++i)
            (void)calendar->lstEventEntry(i);
        (void)calendar->hasEventWithinLimit();
        break;
    case 1: {
        const QString path = setup.dir.path() + QStringLiteral("/import.txt");
        writeFile(path, choice.rest);
        calendar->importEvents(path);
        // Loading after the import reads back whatever the import left in the calendar.
        calendar->LoadEvents(rotation);
        break;
    }
    case 2:
        writeFile(calendar->recurPath(), choice.rest);
        (void)calendar->FillRecurring();
        break;
    }
    return 0;
}
