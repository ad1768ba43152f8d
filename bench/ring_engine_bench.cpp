#include "lettering_bench_designs.h"

#include "core/render/effect_painting.h"
#include "core/render/fast_ring_engine.h"
#include "core/render/presets.h"
#include "core/render/preview.h"
#include "core/render/print_font.h"
#include "core/render/text_raster_cache.h"
#include "core/render/vector_loops.h"
#include "core/text/face_names.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace glyfana;
using namespace glyfana::bench;

namespace {

// A whole redraw: the font made, the ground filled, every layer drawn and composited.
void redraw(benchmark::State &state, const BenchDesign &bench, RingEngine engine)
{
    const ImageDesign design = imageDesign(bench);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PrintFont(design, bench.type, bench.picture, kImagePictureOffsetTwips, engine));
}

void defaultDesignFast(benchmark::State &state)
{
    redraw(state, kDefaultDesign, RingEngine::Fast);
}
void defaultDesignReference(benchmark::State &state)
{
    redraw(state, kDefaultDesign, RingEngine::Reference);
}
void worstCaseFast(benchmark::State &state)
{
    redraw(state, kWorstCase, RingEngine::Fast);
}
void worstCaseReference(benchmark::State &state)
{
    redraw(state, kWorstCase, RingEngine::Reference);
}
// The worst case with a gradient on slots 2 and 3 (steep on one, gentle on the other), drawn
// whole over an opaque picture or a transparent one as --transparent draws.
void worstCaseGradient(benchmark::State &state, bool transparent)
{
    ImageDesign design = imageDesign(kWorstCase);
    design.effects.gradients[2] = Gradient{0x0000FF, 90};
    design.effects.gradients[3] = Gradient{0x00FF00, 30};
    for (auto _ : state)
        benchmark::DoNotOptimize(printFontTellingCut(design, kWorstCase.type, kWorstCase.picture,
                                                     kImagePictureOffsetTwips, RingEngine::Fast,
                                                     transparent));
}
// An image window painted again through its text-raster cache: with nothing changed, or resized
// by a few pixels each time (so its reference point moves too).
void repaint(benchmark::State &state, const BenchDesign &bench, bool resized)
{
    const ImageDesign design = imageDesign(bench);
    TextRasterCache cache;
    const QSize other = bench.picture + QSize(3, 2);
    bool flip = false;
    for (auto _ : state) {
        flip = resized && !flip;
        benchmark::DoNotOptimize(PrintFont(design, bench.type, flip ? other : bench.picture, cache));
    }
}
void repaintDefaultDesign(benchmark::State &state)
{
    repaint(state, kDefaultDesign, false);
}
void repaintDefaultDesignResized(benchmark::State &state)
{
    repaint(state, kDefaultDesign, true);
}
void repaintWorstCase(benchmark::State &state)
{
    repaint(state, kWorstCase, false);
}
void repaintWorstCaseResized(benchmark::State &state)
{
    repaint(state, kWorstCase, true);
}
// The worst case's compositing alone: its layers' coverages taken once, then painted each
// iteration, over the ground filled first and one after another as the layers with a gradient
// are, or all in one pass with the ground as plain colours are; over an opaque picture, or a
// transparent one as --transparent draws.
void compositeWorstCase(benchmark::State &state, bool inOnePass, PictureKind kind)
{
    const ImageDesign design = imageDesign(kWorstCase);
    const std::vector<Layer> layers =
        designLayers(design, kWorstCase.type, kWorstCase.picture, kImagePictureOffsetTwips);
    FastRingEngine fast(letteringFont(design), design.ImageText, layers, kWorstCase.picture);
    std::vector<CoverageRegion> coverages;
    for (const Layer &layer : layers)
        coverages.push_back(fast.layerCoverage(layer));
    std::vector<PlainCoverage> plain;
    for (std::size_t index = 0; index < layers.size(); ++index)
        plain.push_back(
            {&coverages[index], design.colours[static_cast<std::size_t>(layers[index].colourSlot)]});
    const bool opaque = kind == PictureKind::Opaque;
    QImage picture(kWorstCase.picture, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    const QRgb ground = opaque ? toQColor(design.colours[0]).rgb() : 0;
    for (auto _ : state) {
        if (inOnePass) {
            paintPlainCoverages(picture, plain, kind, ground);
        } else {
            picture.fill(ground);
            for (const PlainCoverage &layer : plain)
                paintCoverage(picture, *layer.coverage, CoveragePaint{layer.colour, {}, nullptr}, kind);
        }
        benchmark::DoNotOptimize(picture.bits());
    }
}
// The settings window's preview at one slider step: its sample "あA" at 3/10 of size 50 in the
// preview box's inner 85 × 69 pixels (1335 × 1095 twips less a 2-pixel border on each side).
PreviewInputs previewInputs()
{
    PreviewInputs inputs;
    inputs.face = resolveFaceName(QString::fromUtf16(u"ＭＳ Ｐゴシック"), screenFontFamilies());
    inputs.sizeText = QStringLiteral("50");
    inputs.widthText = QStringLiteral("100");
    inputs.angleText = QStringLiteral("0");
    inputs.colours = applyPreset(1, {});
    return inputs;
}
void previewRedraw(benchmark::State &state, RingEngine engine)
{
    const PreviewInputs inputs = previewInputs();
    for (auto _ : state)
        benchmark::DoNotOptimize(previewPicture(inputs, {85, 69}, engine));
}
// The preview as the settings window draws it with its own cache while a slider moves: Bordering
// stepping through its range, so only the outlines change.
void previewSliderFast(benchmark::State &state)
{
    PreviewInputs inputs = previewInputs();
    TextRasterCache cache;
    int step = 0;
    for (auto _ : state) {
        inputs.bordering = 1 + step++ % 10;
        benchmark::DoNotOptimize(previewPicture(inputs, {85, 69}, cache));
    }
}
// The preview as drawn when the face, size or style changes to a font this process has not
// drawn yet: every iteration takes the next of 4 faces × 28 sample sizes × bold × italic, so
// neither Qt's caches nor the program's hold anything for it. One run of as many iterations as
// there are fonts; a second run in the same process would find them all drawn, and the other
// preview benchmarks draw the sample's own font and its bold, so the figures run it alone
// (--benchmark_filter=previewNewFont).
void previewNewFont(benchmark::State &state)
{
    static const char16_t *const faces[] = {u"ＭＳ Ｐゴシック", u"ＭＳ ゴシック", u"ＭＳ Ｐ明朝",
                                            u"ＭＳ 明朝"};
    PreviewInputs inputs = previewInputs();
    int next = 0;
    for (auto _ : state) {
        const int font = next++;
        inputs.face = resolveFaceName(QString::fromUtf16(faces[font % 4]), screenFontFamilies());
        // Sizes whose sample sizes (three tenths, rounded down) are 3, 4, … 30 points.
        inputs.sizeText = QString::number((3 + font / 4 % 28) * 10 / 3 + 1);
        inputs.bold = font / 112 % 2 == 1;
        inputs.italic = font / 224 % 2 == 1;
        benchmark::DoNotOptimize(previewPicture(inputs, {85, 69}, RingEngine::Fast));
    }
}
// The preview as the settings window draws it when a style is switched off and on again: bold
// at every step, so the sample's raster is drawn again each time, from the outlines kept for
// the font it was last drawn in.
void previewFontBack(benchmark::State &state)
{
    PreviewInputs inputs = previewInputs();
    TextRasterCache cache;
    for (auto _ : state) {
        inputs.bold = !inputs.bold;
        benchmark::DoNotOptimize(previewPicture(inputs, {85, 69}, cache));
    }
}
void previewFast(benchmark::State &state)
{
    previewRedraw(state, RingEngine::Fast);
}
void previewReference(benchmark::State &state)
{
    previewRedraw(state, RingEngine::Reference);
}

constexpr std::size_t kFloorPixels = std::size_t{1200} * 300;

// A saturating add per byte, built like the drawing's hot loops: for AVX2 where the processor
// has it, else for the baseline.
GLYFANA_VECTOR_LOOP void saturatingAdd(std::uint8_t *__restrict bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(std::min(255, bytes[i] + 3));
}

// The floor of compositing one layer: one read-modify-write pass over a 1200 × 300 picture of
// 32-bit pixels (a saturating add per channel), so that every figure reads as a multiple of it.
void physicalLimit(benchmark::State &state)
{
    std::vector<std::uint32_t> pixels(kFloorPixels, 0x00406080u);
    for (auto _ : state) {
        saturatingAdd(reinterpret_cast<std::uint8_t *>(pixels.data()), pixels.size() * 4);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

// The same picture copied once by memcpy: what moving its bytes costs at all.
void memcpyPass(benchmark::State &state)
{
    const std::vector<std::uint32_t> from(kFloorPixels, 0x00406080u);
    std::vector<std::uint32_t> to(kFloorPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(physicalLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(memcpyPass)->Unit(benchmark::kMillisecond);
BENCHMARK(defaultDesignFast)->Unit(benchmark::kMillisecond);
BENCHMARK(defaultDesignReference)->Unit(benchmark::kMillisecond);
BENCHMARK(worstCaseFast)->Unit(benchmark::kMillisecond);
// Thousands of text draws a redraw: one redraw is enough.
BENCHMARK(worstCaseReference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(worstCaseGradient, opaque, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(worstCaseGradient, transparent, true)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintDefaultDesign)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintDefaultDesignResized)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintWorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintWorstCaseResized)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compositeWorstCase, oneAfterAnother, false, PictureKind::Opaque)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compositeWorstCase, inOnePass, true, PictureKind::Opaque)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compositeWorstCase, oneAfterAnotherTransparent, false, PictureKind::Premultiplied)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compositeWorstCase, inOnePassTransparent, true, PictureKind::Premultiplied)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(previewFast)->Unit(benchmark::kMillisecond);
BENCHMARK(previewNewFont)->Unit(benchmark::kMillisecond)->Iterations(448)->Repetitions(1);
BENCHMARK(previewFontBack)->Unit(benchmark::kMillisecond);
BENCHMARK(previewSliderFast)->Unit(benchmark::kMillisecond);
BENCHMARK(previewReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return glyfana::bench::runLetteringBenchmarks(argc, argv);
}
