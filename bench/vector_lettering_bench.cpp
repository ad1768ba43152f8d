// The vector lettering of the default design and of the design with the most rings, each as the
// outlines alone and as the written SVG and PDF documents; the SVG's size is reported as a counter.
#include "lettering_bench_designs.h"

#include "core/vector/pdf_writer.h"
#include "core/vector/svg_writer.h"
#include "core/vector/vector_lettering.h"

#include <QBuffer>

using namespace glyfana;
using namespace glyfana::bench;

namespace {

// Selects what follows the outlines in each iteration; the outlines themselves are built whichever
// is chosen.
enum class Output
{
    Outlines,
    Svg,
    Pdf,
};

// The lettering is rebuilt inside the timed loop, so an SVG or PDF time includes the outlines. For
// the default design, the outlines run subtracted from either gives the writer's share.
void vectorOutput(benchmark::State &state, const BenchDesign &bench, bool rounded, Output output)
{
    const ImageDesign design = imageDesign(bench, rounded);
    const QRect kept(QPoint(0, 0), bench.picture);
    // Overwritten by each iteration, so the counter reports one document's size rather than a sum.
    qsizetype svgBytes = 0;
    for (auto _ : state) {
        const VectorLettering lettering =
            vectorLettering(design, bench.type, bench.picture, kImagePictureOffsetTwips, kept, false);
        if (output == Output::Svg) {
            const QByteArray document = svgDocument(lettering);
            svgBytes = document.size();
            benchmark::DoNotOptimize(document.data());
        } else if (output == Output::Pdf) {
            // A new buffer each time, so every document is written from empty and none lands
            // behind the one before.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            benchmark::DoNotOptimize(writePdf(lettering, buffer));
        } else {
            benchmark::DoNotOptimize(lettering.layers.data());
        }
    }
    // Set only for SVG, since the other runs would show a meaningless zero.
    if (output == Output::Svg)
        state.counters["svg_bytes"] = static_cast<double>(svgBytes);
}

} // namespace

// The second argument becomes the suffix of the reported name, as in
// vectorOutput/defaultDesign_outlines.
BENCHMARK_CAPTURE(vectorOutput, defaultDesign_outlines, kDefaultDesign, false, Output::Outlines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(vectorOutput, defaultDesign_svg, kDefaultDesign, false, Output::Svg)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(vectorOutput, defaultDesign_pdf, kDefaultDesign, false, Output::Pdf)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(vectorOutput, worstCase_svg, kWorstCase, false, Output::Svg)->Unit(benchmark::kMillisecond);
// Differs from worstCase_svg only in the rounded flag, so the two compare directly.
BENCHMARK_CAPTURE(vectorOutput, worstCaseRounded_svg, kWorstCase, true, Output::Svg)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(vectorOutput, worstCase_pdf, kWorstCase, false, Output::Pdf)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runLetteringBenchmarks(argc, argv);
}
