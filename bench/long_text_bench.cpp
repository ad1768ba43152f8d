// A picture of a long text on a fixed canvas, against a short text on the same canvas: the cut
// check and the drawing, as glyfana-render makes them, should cost the canvas, not the text.
#include "lettering_bench_designs.h"

#include "core/render/lettering_fit.h"
#include "core/render/print_font.h"
#include "core/render/text_outlines.h"

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace glyfana;
using namespace glyfana::bench;

namespace {

// Lines of 50 characters, as many as make the length asked.
QString linesOfText(int characters)
{
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog again!");
    QString text;
    while (text.size() < characters)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + line.left(characters - text.size());
    return text;
}

const BenchDesign kLongTextDesign{u"", 100, 10, 5, 0, {1200, 300}};

// The picture and its cut warning, as glyfana-render makes them: in one pass.
void cutCheckAndDrawing(benchmark::State &state, int characters, bool rounded)
{
    ImageDesign design = imageDesign(kLongTextDesign, rounded);
    design.ImageText = linesOfText(characters);
    for (auto _ : state)
        benchmark::DoNotOptimize(printFontTellingCut(design, kLongTextDesign.type, kLongTextDesign.picture,
                                                     kImagePictureOffsetTwips, RingEngine::Fast, false));
}

// The cut check alone, as outlines (SVG, PDF) and --crop ask it before drawing.
void cutCheckAlone(benchmark::State &state, int characters)
{
    ImageDesign design = imageDesign(kLongTextDesign);
    design.ImageText = linesOfText(characters);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            letteringCutByPicture(design, kLongTextDesign.type, kLongTextDesign.picture));
}

// The text's part of the cost alone: its outlines for a reach that no line comes near.
void layOutFarFromThePicture(benchmark::State &state, int characters)
{
    ImageDesign design = imageDesign(kLongTextDesign);
    design.ImageText = linesOfText(characters);
    const TextFont font = letteringFont(design);
    const QRect far(1000000, 1000000, 1200, 300);
    for (auto _ : state)
        benchmark::DoNotOptimize(textOutlines(font, design.ImageText, far));
}

// The refusal of --canvas fit for a text far too long for any picture: its measures alone.
void measureFarTooLong(benchmark::State &state)
{
    const BenchDesign bench{u"", 50, 5, 5, 1, {317, 109}};
    ImageDesign design = imageDesign(bench, true);
    design.ImageText = QString(100000, QLatin1Char('A'));
    for (auto _ : state)
        benchmark::DoNotOptimize(measuredLetteringBox(design, bench.type));
}

} // namespace

BENCHMARK_CAPTURE(cutCheckAndDrawing, twentyCharacters, 20, false)->Unit(benchmark::kMillisecond);
// Three lines: as much lettering as the canvas shows of the longer texts.
BENCHMARK_CAPTURE(cutCheckAndDrawing, threeLines, 150, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutCheckAndDrawing, threeThousandCharacters, 3000, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutCheckAndDrawing, thirtyThousandCharacters, 30000, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutCheckAndDrawing, threeHundredThousandCharacters, 300000, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutCheckAndDrawing, twentyCharactersRound, 20, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutCheckAndDrawing, thirtyThousandCharactersRound, 30000, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutCheckAlone, twentyCharacters, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutCheckAlone, thirtyThousandCharacters, 30000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layOutFarFromThePicture, thirtyThousandCharacters, 30000)->Unit(benchmark::kMillisecond);
BENCHMARK(measureFarTooLong)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // The allocator as glyfana-render sets it: with glibc's defaults, whether the heap's top is
    // given back and faulted in again on every picture depends on the rows run before.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    return runLetteringBenchmarks(argc, argv);
}
