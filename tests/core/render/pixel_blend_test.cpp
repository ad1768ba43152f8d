#include "core/render/pixel_blend.h"

#include "coverage_rows.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::everyCoverage;
using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

unsigned over(unsigned top, unsigned below, unsigned a)
{
    // Adding 127 before dividing rounds to the nearest value, and 255 is odd, so no exact half
    // occurs. For top 250, below 10 and coverage 128 this is 33397 / 255, giving 130.
    return (top * a + below * (255 - a) + 127) / 255;
}

// Every coverage value beside every other kind of neighbour: rows of 256 + 7 coverage bytes
// (so blocks of eight hold one value, mixed values, and a tail), laid over grounds from clear to
// opaque, compared with the plain division.
struct GroundCase
{
    const char *name;
    QRgb ground;
};

class PixelBlend : public ::testing::TestWithParam<GroundCase>
{
};

TEST_P(PixelBlend, opaqueRow_blendsEveryCoverageAsThePlainDivision)
{
    // The ground's own alpha is overwritten, so the clear case becomes opaque black here.
    const QRgb ground = GetParam().ground | 0xFF000000u;
    const std::vector<uchar> alpha = everyCoverage();
    std::vector<QRgb> row(alpha.size(), ground);
    const Colour colour = rgbColour(250, 3, 128);
    compositeRow(row.data(), alpha.data(), static_cast<int>(row.size()), colour);
    for (std::size_t x = 0; x < row.size(); ++x) {
        const unsigned a = alpha[x];
        const QRgb expected =
            qRgb(static_cast<int>(over(250, qRed(ground), a)), static_cast<int>(over(3, qGreen(ground), a)),
                 static_cast<int>(over(128, qBlue(ground), a)));
        ASSERT_EQ(row[x], expected) << "coverage " << a << " at " << x;
    }
}

TEST_P(PixelBlend, premultipliedRow_blendsColourAndAlphaAsThePlainDivision)
{
    // The blend expects channels already scaled by alpha: red 255 at alpha 128 becomes 128.
    const QRgb ground = qPremultiply(GetParam().ground);
    const std::vector<uchar> alpha = everyCoverage();
    std::vector<QRgb> row(alpha.size(), ground);
    const Colour colour = rgbColour(17, 255, 90);
    compositeOverRow(row.data(), alpha.data(), static_cast<int>(row.size()), colour);
    for (std::size_t x = 0; x < row.size(); ++x) {
        const unsigned a = alpha[x];
        // Alpha follows the colour formula with 255 on top: coverage 128 over alpha 128 gives
        // 49023 / 255, so 192.
        const QRgb expected = qRgba(
            static_cast<int>(over(17, qRed(ground), a)), static_cast<int>(over(255, qGreen(ground), a)),
            static_cast<int>(over(90, qBlue(ground), a)), static_cast<int>(over(255, qAlpha(ground), a)));
        ASSERT_EQ(row[x], expected) << "coverage " << a << " at " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, PixelBlend,
                         ::testing::Values(GroundCase{"clear", qRgba(0, 0, 0, 0)},
                                           GroundCase{"opaque", qRgba(10, 200, 40, 255)},
                                           GroundCase{"halfClear", qRgba(255, 128, 1, 128)},
                                           GroundCase{"faint", qRgba(99, 250, 250, 1)},
                                           GroundCase{"white", qRgba(255, 255, 255, 255)}),
                         RowName());

// A gradient row over an opaque ground against the plain formulas: the step of each column is
// its weight (start + x × perColumn, in steps × 65536) clamped to 0 … 255, its colour the plain
// mix of the two, then blended as above. Rows of every coverage with long full and empty
// stretches, so runs that are all full, all clear and mixed all meet the ramp; the steep rows
// take weights far beyond 32 bits.
struct RampCase
{
    const char *name;
    std::int64_t start;
    std::int64_t perColumn;
};

class RampBlend : public ::testing::TestWithParam<RampCase>
{
};

unsigned rampStepAt(const RampCase &ramp, std::size_t x)
{
    const std::int64_t weight = ramp.start + ramp.perColumn * static_cast<std::int64_t>(x);
    return static_cast<unsigned>(std::clamp<std::int64_t>(weight >> 16, 0, 255));
}

TEST_P(RampBlend, opaqueRow_mixesEachColumnsStepAndBlendsItAsThePlainDivision)
{
    const RampCase &ramp = GetParam();
    const QRgb ground = qRgb(10, 200, 40);
    std::vector<uchar> alpha = everyCoverage();
    alpha.insert(alpha.begin() + 40, 70, 255);
    alpha.insert(alpha.begin() + 200, 70, 0);
    std::vector<QRgb> row(alpha.size(), ground);
    const Colour from = rgbColour(250, 3, 128);
    const Colour to = rgbColour(7, 255, 60);
    compositeRampRow(row.data(), alpha.data(), static_cast<int>(row.size()),
                     RampRow{from, to, ramp.start, ramp.perColumn});
    for (std::size_t x = 0; x < row.size(); ++x) {
        const unsigned step = rampStepAt(ramp, x);
        const auto mix = [step](unsigned first, unsigned second) {
            return (first * (255 - step) + second * step + 127) / 255;
        };
        const unsigned a = alpha[x];
        const QRgb expected = qRgb(static_cast<int>(over(mix(250, 7), qRed(ground), a)),
                                   static_cast<int>(over(mix(3, 255), qGreen(ground), a)),
                                   static_cast<int>(over(mix(128, 60), qBlue(ground), a)));
        ASSERT_EQ(row[x], expected) << "coverage " << a << " step " << step << " at " << x;
    }
}

// The same rows with the ramp's colours looked up, over an opaque ground and over premultiplied
// pixels of every alpha: the same bytes as the colours mixed pixel by pixel.
TEST_P(RampBlend, lookedUpColours_giveTheMixedColoursBytesOnEitherGround)
{
    const RampCase &ramp = GetParam();
    std::vector<uchar> alpha = everyCoverage();
    alpha.insert(alpha.begin() + 40, 70, 255);
    alpha.insert(alpha.begin() + 200, 70, 0);
    const Colour from = rgbColour(250, 3, 128);
    const Colour to = rgbColour(7, 255, 60);
    const RampColours colours = rampColours(from, to);
    const RampRow mixed{from, to, ramp.start, ramp.perColumn};
    RampRow lookedUp = mixed;
    lookedUp.colours = &colours;
    const int width = static_cast<int>(alpha.size());

    std::vector<QRgb> opaque(alpha.size(), qRgb(10, 200, 40));
    std::vector<QRgb> opaqueLookedUp = opaque;
    compositeRampRow(opaque.data(), alpha.data(), width, mixed);
    compositeRampRow(opaqueLookedUp.data(), alpha.data(), width, lookedUp);
    EXPECT_TRUE(opaque == opaqueLookedUp);

    std::vector<QRgb> premultiplied(alpha.size());
    for (std::size_t x = 0; x < premultiplied.size(); ++x) {
        const auto a = static_cast<int>((x * 7) % 256);
        premultiplied[x] = qRgba(a / 2, a, a / 3, a);
    }
    std::vector<QRgb> premultipliedLookedUp = premultiplied;
    compositeRampOverRow(premultiplied.data(), alpha.data(), width, mixed);
    compositeRampOverRow(premultipliedLookedUp.data(), alpha.data(), width, lookedUp);
    EXPECT_TRUE(premultiplied == premultipliedLookedUp);
}

INSTANTIATE_TEST_SUITE_P(
    Ramps, RampBlend,
    ::testing::Values(RampCase{"flat", 100 << 16, 0}, RampCase{"rising", 0, 65536 / 3},
                      RampCase{"falling", 255 << 16, -(65536 / 2)},
                      RampCase{"fromBelowToAbove", -(40 << 16), 65536 * 3 / 2},
                      RampCase{"gentlyRising", 3 << 16, 65536 / 7},
                      RampCase{"gentlyFallingFromTheTop", 270 << 16, -(65536 / 6)},
                      RampCase{"steepFarBelow", -(std::int64_t{1} << 40), std::int64_t{1} << 33},
                      RampCase{"steepFarAbove", std::int64_t{1} << 40, -(std::int64_t{1} << 31)}),
    RowName());

// Several layers over one row painted in one pass against the same layers painted one after
// another by the one-layer blends above. Each layer reaches its own columns and holds segments
// of every kind the pass tells apart, placed anywhere against its runs: nothing, full, full but
// for one byte of 254, nothing but for one byte of 1, and mixed values. The rows are laid over
// pixels of every value (opaque ones for the opaque blend), and over a flat ground.
struct LayersCase
{
    const char *name;
    int width;
    int layers;
    // Whether the layers' columns nest, the first widest, as the rings of lettering do.
    bool nested;
    unsigned seed;
};

class LayersInOnePass : public ::testing::TestWithParam<LayersCase>
{
};

// Each layer's values lie between bytes of other values, as a coverage's row does among its
// others; the rows are given once as values alone and once with the bytes around them readable.
struct GeneratedLayers
{
    std::vector<std::vector<uchar>> storage;
    std::vector<RowLayer> alone;
    std::vector<RowLayer> amongOthers;
};

constexpr int kAround = 40;

GeneratedLayers generatedLayers(const LayersCase &row)
{
    std::mt19937 random(row.seed);
    const auto upTo = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
    GeneratedLayers generated;
    generated.storage.resize(static_cast<std::size_t>(row.layers));
    int begin = 0;
    int end = row.width;
    for (int index = 0; index < row.layers; ++index) {
        if (row.nested) {
            begin = std::min(begin + upTo(12), row.width);
            end = std::max(end - upTo(12), begin);
        } else {
            begin = upTo(row.width);
            end = upTo(3) == 0 ? begin : begin + upTo(row.width - begin);
        }
        std::vector<uchar> values;
        while (static_cast<int>(values.size()) < end - begin) {
            const int length = 1 + upTo(70);
            const int kind = upTo(4);
            const std::size_t first = values.size();
            for (int i = 0; i < length; ++i)
                values.push_back(kind == 0 || kind == 3 ? 0
                                 : kind == 4            ? static_cast<uchar>(upTo(255))
                                                        : 255);
            const std::size_t odd = first + static_cast<std::size_t>(upTo(length - 1));
            if (kind == 2)
                values[odd] = 254;
            else if (kind == 3)
                values[odd] = 1;
        }
        values.resize(static_cast<std::size_t>(end - begin));
        std::vector<uchar> &stored = generated.storage[static_cast<std::size_t>(index)];
        for (int i = 0; i < kAround; ++i)
            stored.push_back(static_cast<uchar>(1 + upTo(254)));
        stored.insert(stored.end(), values.begin(), values.end());
        for (int i = 0; i < kAround; ++i)
            stored.push_back(static_cast<uchar>(1 + upTo(254)));
        const Colour colour = rgbColour(upTo(255), upTo(255), upTo(255));
        const uchar *own = stored.data() + kAround;
        generated.alone.push_back({own, begin, end, colour});
        generated.amongOthers.push_back(
            {own, begin, end, colour, stored.data(), stored.data() + stored.size()});
    }
    return generated;
}

std::vector<QRgb> paintedInTurn(std::vector<QRgb> pixels, const std::vector<RowLayer> &layers,
                                bool premultiplied)
{
    for (const RowLayer &layer : layers) {
        if (layer.begin == layer.end)
            continue;
        if (premultiplied)
            compositeOverRow(pixels.data() + layer.begin, layer.values, layer.end - layer.begin,
                             layer.colour);
        else
            compositeRow(pixels.data() + layer.begin, layer.values, layer.end - layer.begin, layer.colour);
    }
    return pixels;
}

TEST_P(LayersInOnePass, givesTheBytesOfTheLayersPaintedInTurn)
{
    const LayersCase &row = GetParam();
    const GeneratedLayers generated = generatedLayers(row);
    std::mt19937 random(row.seed + 1);
    std::vector<QRgb> premultiplied(static_cast<std::size_t>(row.width));
    std::vector<QRgb> opaque(premultiplied.size());
    for (std::size_t x = 0; x < premultiplied.size(); ++x) {
        const QRgb any = static_cast<QRgb>(random());
        premultiplied[x] = qPremultiply(any);
        opaque[x] = any | 0xFF000000u;
    }
    for (const std::vector<RowLayer> *layers : {&generated.alone, &generated.amongOthers}) {
        const char *const given = layers == &generated.alone ? "values alone" : "values among others";
        const int count = static_cast<int>(layers->size());

        std::vector<QRgb> opaqueTogether = opaque;
        compositeLayersRow(opaqueTogether.data(), row.width, layers->data(), count);
        EXPECT_TRUE(opaqueTogether == paintedInTurn(opaque, *layers, false)) << "opaque, " << given;

        std::vector<QRgb> premultipliedTogether = premultiplied;
        compositeLayersOverRow(premultipliedTogether.data(), row.width, layers->data(), count);
        EXPECT_TRUE(premultipliedTogether == paintedInTurn(premultiplied, *layers, true))
            << "premultiplied, " << given;

        // Over a flat ground the row's own pixels are never read, so they start as anything.
        const QRgb flatOpaque = qRgb(10, 200, 40);
        std::vector<QRgb> overFlat = opaque;
        compositeLayersRow(overFlat.data(), row.width, layers->data(), count, flatOpaque);
        EXPECT_TRUE(overFlat == paintedInTurn(std::vector<QRgb>(opaque.size(), flatOpaque), *layers, false))
            << "opaque over a flat ground, " << given;

        const QRgb flatClear = qPremultiply(qRgba(200, 100, 50, 90));
        std::vector<QRgb> overClear = premultiplied;
        compositeLayersOverRow(overClear.data(), row.width, layers->data(), count, flatClear);
        EXPECT_TRUE(overClear == paintedInTurn(std::vector<QRgb>(opaque.size(), flatClear), *layers, true))
            << "premultiplied over a flat ground, " << given;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LayersInOnePass,
                         ::testing::Values(LayersCase{"oneLayer", 300, 1, false, 1},
                                           LayersCase{"fourNestedLayers", 333, 4, true, 2},
                                           LayersCase{"fiveNestedLayersOverAWideRow", 1200, 5, true, 3},
                                           LayersCase{"layersReachingAnyColumns", 200, 5, false, 4},
                                           LayersCase{"layersReachingAnyColumnsAgain", 257, 4, false, 5},
                                           LayersCase{"rowNarrowerThanARun", 21, 3, false, 6},
                                           LayersCase{"rowOfOneRunAndABit", 33, 3, true, 7},
                                           LayersCase{"eightLayers", 260, 8, true, 8},
                                           LayersCase{"nineLayers", 260, 9, false, 9},
                                           LayersCase{"noLayers", 50, 0, false, 10}),
                         RowName());

} // namespace
