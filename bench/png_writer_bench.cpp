// How long a lettering picture takes to become a PNG file, beside Qt's own PNG writer (the one the
// program used before) and the BMP writer; and whole pictures, drawn and written, as a batch makes
// them.
#include "lettering_bench_designs.h"

#include "core/picture/bmp_writer.h"
#include "core/picture/png_writer.h"
#include "core/render/transparent_picture.h"

#include <QBuffer>
#include <QImageWriter>

#include <benchmark/benchmark.h>

using namespace glyfana;
using namespace glyfana::bench;

namespace {

// The picture as glyfana-render hands it to the writer: opaque, or straight alpha.
QImage letteringPicture(const BenchDesign &bench, QSize size, bool transparent)
{
    const ImageDesign design = imageDesign(bench);
    if (!transparent)
        return PrintFont(design, bench.type, size);
    QImage picture = PrintFontTransparent(design, bench.type, size);
    picture.convertTo(QImage::Format_ARGB32);
    return picture;
}

template <typename Write> void writeInto(benchmark::State &state, const QImage &picture, Write write)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        write(picture, buffer);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["fileBytes"] = static_cast<double>(bytes);
}

// Range 0: 0 the image window's first picture, 1 a 1200 x 300 canvas; range 1: transparent; range
// 2: the default design or the worst case.
void pictureOf(benchmark::State &state, QImage &picture)
{
    const BenchDesign &bench = state.range(2) ? kWorstCase : kDefaultDesign;
    const QSize size = state.range(0) ? QSize(1200, 300) : QSize(317, 109);
    picture = letteringPicture(bench, size, state.range(1) != 0);
}

void pngWrite(benchmark::State &state)
{
    QImage picture;
    pictureOf(state, picture);
    writeInto(state, picture, [](const QImage &image, QIODevice &out) { writePng(image, out); });
}

void pngWriteQt(benchmark::State &state)
{
    QImage picture;
    pictureOf(state, picture);
    writeInto(state, picture, [](const QImage &image, QIODevice &out) {
        QImageWriter(&out, QByteArrayLiteral("png")).write(image);
    });
}

void bmpWrite(benchmark::State &state)
{
    QImage picture;
    pictureOf(state, picture);
    writeInto(state, picture, [](const QImage &image, QIODevice &out) { writeBmp(image, out); });
}

// A whole picture of a batch: drawn, then written (range 0: 0 the default design, 1 the worst
// case, both on a 1200 x 300 canvas).
template <bool transparent, bool png> void wholePicture(benchmark::State &state)
{
    const BenchDesign &bench = state.range(0) ? kWorstCase : kDefaultDesign;
    for (auto _ : state) {
        const QImage picture = letteringPicture(bench, QSize(1200, 300), transparent);
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        if (png)
            writePng(picture, buffer);
        else
            writeBmp(picture, buffer);
        benchmark::DoNotOptimize(file.data());
    }
}

void sizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"wide", "transparent", "worst"});
    for (const int wide : {0, 1}) {
        for (const int transparent : {0, 1})
            bench->Args({wide, transparent, 0});
    }
    bench->Args({1, 0, 1});
    bench->Args({1, 1, 1});
}

} // namespace

BENCHMARK(pngWrite)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(pngWriteQt)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(bmpWrite)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(wholePicture<false, false>)
    ->Name("wholeBmp")
    ->ArgName("worst")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wholePicture<true, true>)
    ->Name("wholeTransparentPng")
    ->ArgName("worst")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wholePicture<false, true>)
    ->Name("wholeOpaquePng")
    ->ArgName("worst")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runLetteringBenchmarks(argc, argv);
}
