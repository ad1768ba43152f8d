#include "lettering_bench_designs.h"

#include "core/render/dilation.h"
#include "core/render/fast_ring_engine.h"
#include "core/render/presets.h"
#include "core/render/print_font.h"
#include "core/render/round_dilation.h"
#include "core/text/face_names.h"
#include "core/text/make_font.h"

#include <benchmark/benchmark.h>

using namespace glyfana;
using namespace glyfana::bench;

namespace {

// A whole redraw: the font made, the ground filled, every layer drawn and composited, the
// outlines grown by the square or by the disc.
void redraw(benchmark::State &state, const BenchDesign &bench, bool rounded,
            RingEngine engine = RingEngine::Fast)
{
    const ImageDesign design = imageDesign(bench, rounded);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PrintFont(design, bench.type, bench.picture, kImagePictureOffsetTwips, engine));
}

void defaultDesignSquare(benchmark::State &state)
{
    redraw(state, kDefaultDesign, false);
}
void defaultDesignRound(benchmark::State &state)
{
    redraw(state, kDefaultDesign, true);
}
// The literal stamping of both: a stamp per offset of the square or of the disc.
void defaultDesignSquareReference(benchmark::State &state)
{
    redraw(state, kDefaultDesign, false, RingEngine::Reference);
}
void defaultDesignRoundReference(benchmark::State &state)
{
    redraw(state, kDefaultDesign, true, RingEngine::Reference);
}
void worstCaseSquare(benchmark::State &state)
{
    redraw(state, kWorstCase, false);
}
void worstCaseRound(benchmark::State &state)
{
    redraw(state, kWorstCase, true);
}

// The round outline's cost against its half-width: Bordering 1 (outlines 2, 1, 1) to 10.
void threeOutlinesRound(benchmark::State &state)
{
    const BenchDesign bench{u"装飾文字ABCあいう", 100, static_cast<int>(state.range(0)), 5, 1, {1200, 300}};
    redraw(state, bench, true);
}

// One ring alone over the worst case's raster, by its half-width: the growth without the text
// drawing or the compositing around it.
CoverageRegion worstCaseRaster()
{
    const ImageDesign design = imageDesign(kWorstCase, false);
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    const TextFont font = MakeFont(design.ImageSpec, logFont, pixelsPerPoint);
    return rasteriseText(font, design.ImageText, {600, 190}, QRect(0, 0, 1200, 300));
}
template <CoverageRegion (*grow)(const CoverageRegion &, int, QRect)> void oneRing(benchmark::State &state)
{
    const CoverageRegion raster = worstCaseRaster();
    const int halfSide = static_cast<int>(state.range(0));
    const QRect region = raster.rect.adjusted(-halfSide, -halfSide, halfSide, halfSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(grow(raster, halfSide, region));
    state.counters["perPixel"] =
        benchmark::Counter(static_cast<double>(region.width()) * region.height(),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The edge pixels round rings grow from, found once per picture for all of its round rings.
void roundSources(benchmark::State &state)
{
    const CoverageRegion raster = worstCaseRaster();
    for (auto _ : state)
        benchmark::DoNotOptimize(roundRingSources(raster));
}

BENCHMARK(roundSources)->Unit(benchmark::kMillisecond);
BENCHMARK(oneRing<squareDilation>)
    ->Name("oneRingSquare")
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200);
BENCHMARK(oneRing<roundDilation>)
    ->Name("oneRingRound")
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200);
BENCHMARK(defaultDesignSquare)->Unit(benchmark::kMillisecond);
BENCHMARK(defaultDesignRound)->Unit(benchmark::kMillisecond);
BENCHMARK(defaultDesignSquareReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(defaultDesignRoundReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(worstCaseSquare)->Unit(benchmark::kMillisecond);
BENCHMARK(worstCaseRound)->Unit(benchmark::kMillisecond);
BENCHMARK(threeOutlinesRound)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(5)->Arg(10);

} // namespace

int main(int argc, char **argv)
{
    return glyfana::bench::runLetteringBenchmarks(argc, argv);
}
