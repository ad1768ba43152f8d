/*
 * Paints six layers of random coverage twice, once layer by layer with paintCoverage and once in a
 * single paintPlainCoverages call, and expects equal pictures. randomCoverage supplies the layers
 * from a generator with a fixed seed, and both ways take them in the same order and colours. The
 * rows of PlainCase choose the pixel format and whether the single pass is handed the ground
 * colour or has to work from what the picture holds.
 */
#include "core/render/effect_painting.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// Coverages painted together in one pass against paintCoverage painting each in turn, over a
// picture of either kind, with or without a flat ground taken for granted. The coverages' rectangles
// lie inside the picture, over each of its edges, beyond it, and nowhere, and leave its last rows.
struct PlainCase
{
    const char *name;
    QImage::Format format;
    bool flatGround;
};

class PlainCoveragesInOnePass : public ::testing::TestWithParam<PlainCase>
{
};

// Fills the coverage in runs of 1 to 64 values, the last cut to what is left. A run is all 0, all
// 255, or, for two kinds of the four, a fresh random value per pixel, so clear and full stretches
// meet partial ones at irregular places. A coverage without values skips the loop.
CoverageRegion randomCoverage(QRect rect, std::mt19937 &random)
{
    CoverageRegion coverage = CoverageRegion::zero(rect);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> value(0, 255);
    for (std::size_t at = 0; at < coverage.values.size();) {
        const int which = kind(random);
        const std::size_t length = std::min<std::size_t>(1 + static_cast<std::size_t>(value(random)) / 4,
                                                         coverage.values.size() - at);
        for (std::size_t i = 0; i < length; ++i, ++at)
            coverage.values[at] = which == 0   ? 0
                                  : which == 1 ? 255
                                               : static_cast<std::uint8_t>(value(random));
    }
    return coverage;
}

TEST_P(PlainCoveragesInOnePass, givesThePixelsOfTheCoveragesPaintedInTurn)
{
    const PlainCase &row = GetParam();
    const PictureKind kind =
        row.format == QImage::Format_RGB32 ? PictureKind::Opaque : PictureKind::Premultiplied;
    std::mt19937 random(7);
    const std::vector<QRect> rects{{-30, -5, 200, 40}, {10, 3, 90, 60},   {-8, 50, 300, 20},
                                   {120, -20, 60, 60}, {300, 10, 20, 20}, {40, 20, 0, 10}};
    std::vector<CoverageRegion> coverages;
    for (const QRect &rect : rects)
        coverages.push_back(randomCoverage(rect, random));
    // Each PlainCoverage holds the address of its coverage, so the vector above must be complete
    // first: a later push_back could move its elements.
    std::vector<PlainCoverage> plain;
    for (std::size_t index = 0; index < coverages.size(); ++index)
        plain.push_back(
            {&coverages[index], rgbColour(static_cast<int>(40 * index), 200, 255 - static_cast<int>(index))});

    QImage inTurn(150, 90, row.format);
    const QColor ground = kind == PictureKind::Opaque ? QColor(30, 60, 90) : QColor(30, 60, 90, 100);
    inTurn.fill(ground);
    // A stripe of other pixels, which only a picture that is read keeps.
    for (int x = 0; x < inTurn.width(); ++x)
        inTurn.setPixelColor(x, 70, QColor(200, 10, 10, 200));
    QImage together = inTurn.copy();
    std::optional<QRgb> flat;
    // The flat colour is read in the picture's own pixel format, before white replaces the ground.
    // Rows 70 to 89 lie below every rectangle, so they match only if the pass writes the ground
    // there itself. Refilling inTurn takes its stripe away.
    if (row.flatGround) {
        flat = *reinterpret_cast<const QRgb *>(together.constScanLine(0));
        inTurn.fill(ground);
        together.fill(Qt::white);
    }
    for (const PlainCoverage &layer : plain)
        paintCoverage(inTurn, *layer.coverage, CoveragePaint{layer.colour, {}, nullptr}, kind);
    paintPlainCoverages(together, plain, kind, flat);
    EXPECT_TRUE(together == inTurn);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PlainCoveragesInOnePass,
    ::testing::Values(PlainCase{"opaque", QImage::Format_RGB32, false},
                      PlainCase{"opaqueOverAFlatGround", QImage::Format_RGB32, true},
                      PlainCase{"premultiplied", QImage::Format_ARGB32_Premultiplied, false},
                      PlainCase{"premultipliedOverAFlatGround", QImage::Format_ARGB32_Premultiplied, true}),
    RowName());

} // namespace
