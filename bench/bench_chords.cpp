// Chords for the stage: a 40-line song's chord sheet moved to another key and written above its words, as the
// stage view does for each change of a song part. Goal: at most 1 ms for the whole song.
#include "songs/Chords.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {
Chords::Sheet fortyLines()
{
    Chords::Sheet sheet;
    sheet.key = u"G"_s;
    const QStringList lines {u"[G]Amazing [G7]grace how [C]sweet the [G]sound"_s,
        u"That [G]saved a [Em]wretch like [D/F#]me"_s, u"I [G]once was [G7]lost but [C]now am [G]found"_s,
        u"Was [Em7]blind but [D]now I [Gsus4]see[G]"_s};
    for (int p = 0; p < 10; ++p) {
        Chords::Part part {(p % 2 ? u"C"_s : u"V"_s) + QString::number(p / 2 + 1), {}};
        for (const QString& line : lines)
            part.lines.push_back(Chords::fromInline(line));
        sheet.parts.push_back(std::move(part));
    }
    return sheet;
}
} // namespace

void BM_TransposeFortyLineSong(benchmark::State& state)
{
    const Chords::Sheet sheet = fortyLines();
    const QString keys[] = {u"Bb"_s, u"E"_s, u"Db"_s, u"F#"_s};
    int k = 0;
    for (auto _ : state) {
        const Chords::Sheet moved = Chords::transposeSheet(sheet, keys[k++ % 4]);
        int rows = 0;
        for (const Chords::Part& part : moved.parts)
            for (const Chords::Line& line : part.lines)
                rows += int(Chords::above(line).first.size());
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_TransposeFortyLineSong)->Unit(benchmark::kMicrosecond);
