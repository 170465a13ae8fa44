// Files built to stall the readers, through the reader that meets them, beside the floor of reading the
// same bytes: a song file's detection and conversion against decoding it and cutting it into lines; an
// iCalendar file whose rules name dates that never exist against libical's parsing alone.
#include "base/ErrorReport.h"
#include "information/ICalendarImport.h"
#include "songs/ForeignSongFormats.h"
#include "songs/SongText.h"

#include <benchmark/benchmark.h>
#include <libical/ical.h>

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 3> Books {u"Red Book"_s, u"Green Book"_s, u"Blue Book"_s};

QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

// 3,426 lines of "{a", 300 spaces, "}x": 1 MB of near-directives.
const QByteArray& spacedDirectives()
{
    static const QByteArray bytes = repeated("{a" + QByteArray(300, ' ') + "}x\r\n", 3426);
    return bytes;
}

// 100,000 verses of plain text (789 KB) and the same as ChordPro.
const QByteArray& plainVerses()
{
    static const QByteArray bytes = "Long\r\n\r\n" + repeated("la la\r\nla\r\n\r\n", 100000);
    return bytes;
}

const QByteArray& chordProVerses()
{
    static const QByteArray bytes = "{title: Long}\r\n" + repeated("[G]la la\r\n\r\n", 100000);
    return bytes;
}

// What the import does with one file before anything is written: detect, read, convert (a refusal is
// an answer too).
void detectAndConvert(benchmark::State& state, const QByteArray& bytes, const QString& name)
{
    for (auto _ : state) {
        try {
            const auto song
                = ForeignSongs::convert(ForeignSongs::read(bytes, ForeignSongs::detect(bytes, name)), Books);
            benchmark::DoNotOptimize(song.body.size());
        } catch (const VersalumError& e) {
            benchmark::DoNotOptimize(e.description().size());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The floor: the bytes decoded and cut into lines, nothing recognised.
void plainRead(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        const QStringList lines = decodeSongBytes(bytes).split(u'\n');
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Song_SpacedDirectives_1MB(benchmark::State& state)
{
    detectAndConvert(state, spacedDirectives(), u"song.txt"_s);
}
BENCHMARK(BM_Song_SpacedDirectives_1MB)->Unit(benchmark::kMillisecond);

void BM_Floor_SpacedDirectives_1MB(benchmark::State& state)
{
    plainRead(state, spacedDirectives());
}
BENCHMARK(BM_Floor_SpacedDirectives_1MB)->Unit(benchmark::kMillisecond);

void BM_Song_PlainText_100000Verses(benchmark::State& state)
{
    detectAndConvert(state, plainVerses(), u"long.txt"_s);
}
BENCHMARK(BM_Song_PlainText_100000Verses)->Unit(benchmark::kMillisecond);

void BM_Floor_PlainText_100000Verses(benchmark::State& state)
{
    plainRead(state, plainVerses());
}
BENCHMARK(BM_Floor_PlainText_100000Verses)->Unit(benchmark::kMillisecond);

void BM_Song_ChordPro_100000Verses(benchmark::State& state)
{
    detectAndConvert(state, chordProVerses(), u"long.cho"_s);
}
BENCHMARK(BM_Song_ChordPro_100000Verses)->Unit(benchmark::kMillisecond);

void BM_Floor_ChordPro_100000Verses(benchmark::State& state)
{
    plainRead(state, chordProVerses());
}
BENCHMARK(BM_Floor_ChordPro_100000Verses)->Unit(benchmark::kMillisecond);

// 30 events every minute and one every second on 30 February, read for a year ahead.
const QByteArray& floodCalendar()
{
    static const QByteArray bytes = [] {
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
        for (int i = 0; i < 30; ++i)
            ics += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i)
                + "@bench\r\nDTSTART:20261130T190000\r\nSUMMARY:Vigil " + QByteArray::number(i)
                + "\r\nRRULE:FREQ=MINUTELY\r\nEND:VEVENT\r\n";
        ics += "BEGIN:VEVENT\r\nUID:never@bench\r\nDTSTART:20261130T190000\r\nSUMMARY:Never\r\n"
               "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\nEND:VEVENT\r\n";
        return ics + "END:VCALENDAR\r\n";
    }();
    return bytes;
}

void BM_ICalendar_Flood_Year(benchmark::State& state)
{
    const QDate today(2026, 11, 30);
    for (auto _ : state) {
        const auto result = ICalendarImport::readEvents(floodCalendar(), today, today.addDays(365), QTimeZone::utc());
        benchmark::DoNotOptimize(result.lines.size());
    }
}
BENCHMARK(BM_ICalendar_Flood_Year)->Unit(benchmark::kMillisecond);

void BM_Floor_ICalendar_Flood_Parse(benchmark::State& state)
{
    for (auto _ : state) {
        icalcomponent* root = icalparser_parse_string(floodCalendar().constData());
        benchmark::DoNotOptimize(root);
        icalcomponent_free(root);
    }
}
BENCHMARK(BM_Floor_ICalendar_Flood_Parse)->Unit(benchmark::kMillisecond);

} // namespace
