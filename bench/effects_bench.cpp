#include "lettering_bench_designs.h"

#include "core/render/coverage_blur.h"
#include "core/render/print_font.h"
#include "core/render/transparent_picture.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <algorithm>

using namespace glyfana;
using namespace glyfana::bench;

namespace {

// The worst case's picture with a ground of its own size, decoded already: a photo-like ramp.
QImage groundPicture(QSize size)
{
    QImage ground(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&ground);
    QLinearGradient ramp(0, 0, size.width(), size.height());
    ramp.setColorAt(0, QColor(30, 90, 160));
    ramp.setColorAt(1, QColor(240, 200, 120));
    painter.fillRect(ground.rect(), ramp);
    return ground;
}

enum Effect : unsigned
{
    NoEffect = 0,
    GlowFive = 1,
    GlowFifty = 2,
    Gradients = 4,
    Ground = 8,
};

ImageDesign designWith(const BenchDesign &bench, unsigned effects)
{
    ImageDesign design = imageDesign(bench);
    if (effects & GlowFive)
        design.effects.glow = Glow{5, rgbColour(255, 255, 160)};
    if (effects & GlowFifty)
        design.effects.glow = Glow{50, rgbColour(255, 255, 160)};
    if (effects & Gradients) {
        for (std::size_t slot = 1; slot < 5; ++slot)
            design.effects.gradients[slot] = Gradient{rgbColour(255, 255, 255), static_cast<int>(slot) * 70};
    }
    if (effects & Ground)
        design.effects.ground = GroundPicture{groundPicture(bench.picture), GroundFit::Cover, {}, false};
    return design;
}

// A whole redraw of the worst case with some effects, through the fast engine; the row without
// effects is the one the others compare with.
void worstCaseWith(benchmark::State &state, unsigned effects)
{
    const ImageDesign design = designWith(kWorstCase, effects);
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintFont(design, kWorstCase.type, kWorstCase.picture));
}
void worstCaseWithoutEffects(benchmark::State &state)
{
    worstCaseWith(state, NoEffect);
}
void worstCaseGlow5(benchmark::State &state)
{
    worstCaseWith(state, GlowFive);
}
void worstCaseGlow50(benchmark::State &state)
{
    worstCaseWith(state, GlowFifty);
}
void worstCaseGradients(benchmark::State &state)
{
    worstCaseWith(state, Gradients);
}
void worstCaseGround(benchmark::State &state)
{
    worstCaseWith(state, Ground);
}
void worstCaseEveryEffect(benchmark::State &state)
{
    worstCaseWith(state, GlowFifty | Gradients | Ground);
}
// The same with a transparent ground, where the glow keeps its alpha.
void worstCaseEveryEffectTransparent(benchmark::State &state)
{
    const ImageDesign design = designWith(kWorstCase, GlowFifty | Gradients);
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintFontTransparent(design, kWorstCase.type, kWorstCase.picture));
}

// The blur alone over a region of the worst case's size, half of it covered, by radius: the
// cost follows the area, which grows with the radius only by its margin.
void blurByRadius(benchmark::State &state)
{
    const int radius = static_cast<int>(state.range(0));
    CoverageRegion region = CoverageRegion::zero(QRect(QPoint(0, 0), kWorstCase.picture));
    for (std::size_t i = 0; i < region.values.size(); ++i)
        region.values[i] = (i / 7) % 2 == 0 ? 255 : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(blurCoverage(region, radius));
    const double pixels = static_cast<double>((kWorstCase.picture.width() + 2 * radius) *
                                              (kWorstCase.picture.height() + 2 * radius));
    state.counters["pixels"] = pixels;
    // Time per pixel of the blurred area: the figure that stays flat as the radius grows.
    state.counters["perPixel"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(worstCaseWithoutEffects)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(worstCaseGlow5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(worstCaseGlow50)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(worstCaseGradients)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(worstCaseGround)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(worstCaseEveryEffect)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(worstCaseEveryEffectTransparent)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(blurByRadius)->Arg(1)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runLetteringBenchmarks(argc, argv);
}
