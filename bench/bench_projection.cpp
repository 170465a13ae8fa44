#include "projection/FadeSequence.h"
#include "projection/TextFit.h"

#include <QStringList>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// The fit's own cost with a free measurement: what is left once the font measuring is taken away.
static void BM_AdjustFontSize_FakeMeasure(benchmark::State& state)
{
    const QString text = QStringList(90, u"word"_s).join(u' ');
    const TextMeasure measure = [](const QString& t, const FontSpec& f, double w) {
        const double chars = t.size() * f.size * 10;
        const double lines = std::ceil(chars / w);
        return TextExtent {std::min(chars, w), lines * f.size * 20};
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(AdjustFontSize(text, 50, 14000, 18600, {u"Candara"_s, 50, true, false}, measure));
}
BENCHMARK(BM_AdjustFontSize_FakeMeasure);

static void BM_FadeOpacities(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FadeSequence::FadeOpacities(10));
}
BENCHMARK(BM_FadeOpacities);
