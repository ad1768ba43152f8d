#include "core/render/ring_engine.h"

#include "core/render/disc_stamps.h"
#include "core/render/fast_ring_engine.h"
#include "core/render/print_ring.h"
#include "core/render/vector_loops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace glyfana {

namespace {

// Paints pixels over with the colour, each as far as its coverage says: (over × a + under ×
// (255 − a) + 127) / 255 per channel, the division done by shifts, the same sums for every
// coverage, 0 and 255 included, so the loop has no branch and vectorises. Always inlined, so that
// each build of compositeRow has its own, as wide as that build.
[[gnu::always_inline]] inline void blendPixels(QRgb *__restrict pixel, const uchar *__restrict alpha,
                                               int count, unsigned red, unsigned green, unsigned blue)
{
    // Sums of two products of bytes fit in sixteen bits, so the vector lanes can be narrow.
    for (int i = 0; i < count; ++i) {
        const std::uint16_t a = alpha[i];
        const std::uint16_t rest = static_cast<std::uint16_t>(255 - a);
        const QRgb old = pixel[i];
        const auto mix = [a, rest](std::uint16_t over, std::uint16_t under) {
            const std::uint16_t rounded = static_cast<std::uint16_t>(over * a + under * rest + 127);
            return static_cast<std::uint32_t>(static_cast<std::uint16_t>(rounded + 1 + (rounded >> 8)) >> 8);
        };
        const std::uint32_t r =
            mix(static_cast<std::uint16_t>(red), static_cast<std::uint16_t>((old >> 16) & 0xFF));
        const std::uint32_t g =
            mix(static_cast<std::uint16_t>(green), static_cast<std::uint16_t>((old >> 8) & 0xFF));
        const std::uint32_t b = mix(static_cast<std::uint16_t>(blue), static_cast<std::uint16_t>(old & 0xFF));
        pixel[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

// Paints one row of pixels over with the colour, each pixel as far as its coverage says. Most
// coverage is nothing or full, so runs of eight pixels that agree are skipped or filled.
GLYFANA_VECTOR_LOOP void compositeRow(QRgb *pixel, const uchar *alpha, int width, Colour colour)
{
    const unsigned red = colour & 0xFF;
    const unsigned green = (colour >> 8) & 0xFF;
    const unsigned blue = (colour >> 16) & 0xFF;
    const QRgb solid = qRgb(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
    constexpr int kRun = 8;
    int column = 0;
    for (; column + kRun <= width; column += kRun) {
        std::uint64_t eight;
        std::memcpy(&eight, alpha + column, sizeof eight);
        if (eight == 0)
            continue;
        if (eight == ~std::uint64_t{0})
            std::fill(pixel + column, pixel + column + kRun, solid);
        else
            blendPixels(pixel + column, alpha + column, kRun, red, green, blue);
    }
    blendPixels(pixel + column, alpha + column, width - column, red, green, blue);
}

void compositeRegion(QImage &picture, const CoverageRegion &coverage, Colour colour)
{
    const QRect area = coverage.rect & picture.rect();
    for (int row = area.top(); row <= area.bottom(); ++row) {
        auto *pixel = reinterpret_cast<QRgb *>(picture.scanLine(row)) + area.left();
        compositeRow(pixel, coverage.row(row) + (area.left() - coverage.rect.left()), area.width(), colour);
    }
}

} // namespace

std::vector<QImage> layerCoverages(const TextFont &font, const QString &text,
                                   const std::vector<Layer> &layers, QSize picture, RingEngine engine)
{
    std::vector<QImage> coverages;
    if (engine == RingEngine::Reference) {
        for (const Layer &layer : layers) {
            QImage coverage = newCoverage(picture);
            for (const Ring &ring : layer.rings) {
                if (!coverage.isNull())
                    (layer.rounded ? printRoundRing : PrintRing)(coverage, font, text,
                                                                 static_cast<std::int16_t>(ring.halfSide),
                                                                 ring.point.x(), ring.point.y());
            }
            coverages.push_back(coverage);
        }
        return coverages;
    }
    // One raster of the text serves every layer.
    FastRingEngine fast(font, text, layers, picture);
    for (const Layer &layer : layers) {
        QImage coverage = newCoverage(picture);
        if (!coverage.isNull()) {
            const CoverageRegion region = fast.layerCoverage(layer);
            const QRect area = region.rect & coverage.rect();
            for (int row = area.top(); row <= area.bottom(); ++row)
                std::memcpy(coverage.scanLine(row) + area.left(),
                            region.row(row) + (area.left() - region.rect.left()),
                            static_cast<std::size_t>(area.width()));
        }
        coverages.push_back(coverage);
    }
    return coverages;
}

QImage layerCoverage(const TextFont &font, const QString &text, const Layer &layer, QSize picture,
                     RingEngine engine)
{
    return layerCoverages(font, text, {layer}, picture, engine).front();
}

void compositeCoverage(QImage &picture, const QImage &coverage, Colour colour)
{
    const int height = std::min(picture.height(), coverage.height());
    const int width = std::min(picture.width(), coverage.width());
    for (int row = 0; row < height; ++row)
        compositeRow(reinterpret_cast<QRgb *>(picture.scanLine(row)), coverage.constScanLine(row), width,
                     colour);
}

void forEachLayerCoverage(const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                          QSize picture, RingEngine engine, TextRasterCache *cache,
                          const std::function<void(const Layer &, const CoverageRegion &)> &paint)
{
    if (engine == RingEngine::Reference) {
        for (const Layer &layer : layers) {
            const QImage coverage = layerCoverage(font, text, layer, picture, engine);
            CoverageRegion region = CoverageRegion::zero(coverage.rect());
            for (int row = 0; row < coverage.height(); ++row)
                std::memcpy(region.row(row), coverage.constScanLine(row),
                            static_cast<std::size_t>(coverage.width()));
            paint(layer, region);
        }
        return;
    }
    FastRingEngine fast(font, text, layers, picture, cache);
    for (const Layer &layer : layers)
        paint(layer, fast.layerCoverage(layer));
}

void paintLayers(QImage &picture, const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                 const ColourSet &colours, RingEngine engine, TextRasterCache *cache)
{
    forEachLayerCoverage(font, text, layers, picture.size(), engine, cache,
                         [&](const Layer &layer, const CoverageRegion &coverage) {
                             compositeRegion(picture, coverage,
                                             colours[static_cast<size_t>(layer.colourSlot)]);
                         });
}

} // namespace glyfana
