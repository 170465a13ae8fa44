// An event written to calendar.dta reads back as the same event: date, text and the always-listed mark. The
// input is a day offset from today, the mark, and the text (Windows-1252, one line, as the editor and the
// import can produce it).
#include "CalendarFuzz.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CalendarFuzz setup;
    if (size < 2)
        return 0;
    const int days = data[0];
    const bool alwaysListed = data[1] & 1;
    const QByteArray textBytes = Fuzz::bytes(data + 2, size - 2);
    // A CR ends a line of the file; a lone LF stays inside it.
    if (textBytes.contains('\r') || textBytes.isEmpty())
        return 0;
    const QString text = TextLines::decode(textBytes);
    if (TextLines::encode(text) != textBytes)
        return 0;
    // The nursery notice is dropped on its own day on purpose.
    if (days == 0 && text.contains(QStringLiteral("Nursery")))
        return 0;

    const QString date = VbConvert::shortDate(CalendarFuzz::Today.addDays(days));
    setup.clearData();
    auto writer = setup.calendar();
    writer->EventCount = 1;
    writer->EventDates = {QString(), modCalendar::dateField(date)};
    writer->EventTexts = {QString(), text};
    writer->EventAlwaysListed = {0, alwaysListed ? 1 : 0};
    writer->SaveCalendar();

    const auto reader = setup.calendar();
    reader->ReadCalendar();
    Fuzz::require(reader->EventCount == 1, "the written event is read back");
    Fuzz::require(reader->EventDates[1] == modCalendar::dateField(date), "the event keeps its date");
    Fuzz::require(reader->EventTexts[1] == text, "the event keeps its text");
    Fuzz::require(reader->EventAlwaysListed[1] == (alwaysListed ? 1 : 0), "the event keeps its always-listed mark");
    return 0;
}
