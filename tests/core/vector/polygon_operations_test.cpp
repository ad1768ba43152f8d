#include "core/vector/polygon_operations.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

constexpr std::int64_t kPixel = 256;

// A square contour of the side, its top left corner at (x, y), turning as outer contours do, or the
// other way for a hole.
VectorContour squareAt(std::int64_t x, std::int64_t y, std::int64_t side, bool hole = false)
{
    VectorContour square{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (hole)
        std::reverse(square.begin(), square.end());
    return square;
}

double areaOf(const VectorArea &area)
{
    double total = 0;
    for (const VectorContour &contour : area) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const VectorPoint &a = contour[i];
            const VectorPoint &b = contour[(i + 1) % contour.size()];
            total += static_cast<double>(a.x * b.y - b.x * a.y) / 2;
        }
    }
    return std::abs(total) / double(kPixel * kPixel);
}

VectorContour squarePattern(std::int64_t halfSide)
{
    return {{-halfSide, -halfSide}, {halfSide, -halfSide}, {halfSide, halfSide}, {-halfSide, halfSide}};
}

struct GrowthRow
{
    const char *name;
    std::int64_t side;     // of the area's square, in pixels
    std::int64_t hole;     // side of a centred square hole, 0 for none
    std::int64_t halfSide; // of the pattern's square
};

class SquareGrowth : public ::testing::TestWithParam<GrowthRow>
{
};

// A square grown by a square is the square wider by the pattern on every side; a hole shrinks by
// as much, and closes once the pattern spans it, however small the shape is beside the pattern.
TEST_P(SquareGrowth, minkowskiSum_isTheExactGrownSquare)
{
    const GrowthRow &row = GetParam();
    VectorArea area{squareAt(0, 0, row.side * kPixel)};
    if (row.hole > 0) {
        const std::int64_t inset = (row.side - row.hole) / 2 * kPixel;
        area.push_back(squareAt(inset, inset, row.hole * kPixel, true));
    }
    const VectorArea grown = minkowskiSum(area, squarePattern(row.halfSide * kPixel));
    const std::int64_t outer = row.side + 2 * row.halfSide;
    const std::int64_t hole = std::max<std::int64_t>(0, row.hole - 2 * row.halfSide);
    EXPECT_DOUBLE_EQ(areaOf(grown), double(outer * outer - hole * hole));
    EXPECT_EQ(grown.size(), hole > 0 ? 2U : 1U);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SquareGrowth,
                         ::testing::Values(GrowthRow{"largeSquare", 40, 0, 3},
                                           GrowthRow{"dotSmallerThanThePattern", 2, 0, 9},
                                           GrowthRow{"holeThatStaysOpen", 40, 20, 4},
                                           GrowthRow{"holeThatCloses", 40, 12, 6},
                                           GrowthRow{"holeJustClosed", 40, 10, 5}),
                         RowName());

TEST(PolygonOperations, sweptDownTheDiagonal_isTheHexagonsArea)
{
    // A square of side s swept by (d, d) covers s² + 2·s·d.
    const VectorArea swept = minkowskiSum({squareAt(0, 0, 10 * kPixel)}, {{0, 0}, {6 * kPixel, 6 * kPixel}});
    EXPECT_DOUBLE_EQ(areaOf(swept), 100.0 + 2 * 10 * 6);
}

TEST(PolygonOperations, roundOffset_isTheSquareWithRoundedCornersWithinTheArcTolerance)
{
    // A square of side s grown by a disc of radius r covers s² + 4·s·r + π·r². The corners' arcs
    // are chords inside the circle, each at most 0.05 px from it, so they lose less than
    // 0.05 px times the arcs' length, 2·π·r.
    const double radius = 5;
    const VectorArea grown = roundOffset({squareAt(0, 0, 20 * kPixel)}, 5 * kPixel, 0.05 * kPixel);
    const double exact = 400.0 + 4 * 20 * radius + std::numbers::pi * radius * radius;
    EXPECT_LE(areaOf(grown), exact);
    EXPECT_GE(areaOf(grown), exact - 0.05 * 2 * std::numbers::pi * radius);
}

TEST(PolygonOperations, unitedFills_takeEachFillByItsOwnRule)
{
    // Two fills turning opposite ways over the same place: as one winding sum they would cancel.
    FlatContours one;
    one.contours = {{{0, 0}, {2560, 0}, {2560, 2560}, {0, 2560}}};
    FlatContours other = one;
    std::reverse(other.contours[0].begin(), other.contours[0].end());
    // A fill under the odd-even rule with a contour inside another has a hole.
    FlatContours ring;
    ring.rule = Qt::OddEvenFill;
    ring.contours = {{{5120, 0}, {10240, 0}, {10240, 5120}, {5120, 5120}},
                     {{6400, 1280}, {8960, 1280}, {8960, 3840}, {6400, 3840}}};
    const VectorArea united =
        unitedFills({one, other, ring}, {-kPixel * 100, -kPixel * 100, kPixel * 100, kPixel * 100});
    EXPECT_DOUBLE_EQ(areaOf(united), 100.0 + 400.0 - 100.0);
}

TEST(PolygonOperations, clippedArea_keepsOnlyWhatIsInsideTheBox)
{
    const VectorArea clipped =
        clippedArea({squareAt(0, 0, 20 * kPixel)}, {5 * kPixel, 5 * kPixel, 40 * kPixel, 12 * kPixel});
    EXPECT_DOUBLE_EQ(areaOf(clipped), 15.0 * 7.0);
}

} // namespace
