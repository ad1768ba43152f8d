/*
 * Checks the fast maximum filters, squareDilation, diagonalRun and squareDilations, against
 * brute-force searches of each pixel's window. Random coverage from fixed seeds goes through both
 * ways, and rectangles and values must agree exactly. The cases vary the window length and the
 * region asked for, since those decide how a window meets the edges of the input. Single dots
 * check the shape of a grown square without the brute-force helper, and the last tests cover
 * coveredBounds and cutTo, which work on the same CoverageRegion.
 */
#include "core/render/dilation.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// Each pixel inked at the given share, with a value from lowest to 255.
CoverageRegion randomCoverage(QRect rect, unsigned seed, double inkedShare = 0.2, int lowest = 0)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(lowest, 255);
    std::bernoulli_distribution inked(inkedShare);
    CoverageRegion region = CoverageRegion::zero(rect);
    // A pixel that is not inked stays zero and draws no value from the generator. With lowest at 0
    // an inked pixel can come out as zero too, which is why sparseCoverage passes 1.
    for (std::uint8_t &pixel : region.values)
        pixel = inked(random) ? static_cast<std::uint8_t>(value(random)) : std::uint8_t{0};
    return region;
}

CoverageRegion dotAt(QPoint point)
{
    CoverageRegion region = CoverageRegion::zero(QRect(point, QSize(1, 1)));
    region.values[0] = 255;
    return region;
}

// The expected square dilation: each output pixel is the largest input value at most halfSide away
// in both directions. The region may lie partly or wholly outside the input, and at() must read as
// zero there.
CoverageRegion bruteSquare(const CoverageRegion &in, int halfSide, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            std::uint8_t best = 0;
            for (int dy = -halfSide; dy <= halfSide; ++dy)
                for (int dx = -halfSide; dx <= halfSide; ++dx)
                    best = std::max(best, in.at(x + dx, y + dy));
            out.row(y)[x - region.left()] = best;
        }
    }
    return out;
}

// The expected diagonal run. Looking back up and to the left from each pixel means that ink
// spreads down and to the right: with 3 steps, a dot at (10, 20) also marks (11, 21) and (12, 22).
// With no steps the loop never runs and the result is zero.
CoverageRegion bruteDiagonal(const CoverageRegion &in, int steps, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            std::uint8_t best = 0;
            for (int k = 0; k < steps; ++k)
                best = std::max(best, in.at(x - k, y - k));
            out.row(y)[x - region.left()] = best;
        }
    }
    return out;
}

struct WindowCase
{
    const char *name;
    int length; // half-side for squares, steps for diagonal runs
    QRect region;
};

// The input always lies at (10, 20) sized 23 × 17; the regions look at it from every side.
const QRect kInput(10, 20, 23, 17);

// Runs both filters over the same windows. The input is 17 rows high, so half-sides 7, 8 and 9
// give windows of 15, 17 and 19 rows: just shorter than the input, equal to it and just taller.
// Other rows put the region inside the input, across a corner of it or out of reach.
class SlidingMaxima : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(SlidingMaxima, squareDilation_matchesTheMaximumOverTheSquare)
{
    const CoverageRegion in = randomCoverage(kInput, 7);
    const WindowCase &row = GetParam();
    const CoverageRegion fast = squareDilation(in, row.length, row.region);
    EXPECT_EQ(fast.rect, row.region);
    EXPECT_EQ(fast.values, bruteSquare(in, row.length, row.region).values);
}

TEST_P(SlidingMaxima, diagonalRun_matchesTheMaximumAlongTheDiagonal)
{
    const CoverageRegion in = randomCoverage(kInput, 11);
    const WindowCase &row = GetParam();
    // One is added because a run of one step is the plain copy that a half-side of 0 gives for
    // squares; the shared rows thus start from the same trivial case in both tests.
    const CoverageRegion fast = diagonalRun(in, row.length + 1, row.region);
    EXPECT_EQ(fast.rect, row.region);
    EXPECT_EQ(fast.values, bruteDiagonal(in, row.length + 1, row.region).values);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SlidingMaxima,
    ::testing::Values(WindowCase{"zeroSameRegion", 0, kInput},
                      WindowCase{"oneGrown", 1, kInput.adjusted(-1, -1, 1, 1)},
                      WindowCase{"twoInsideOnly", 2, QRect(14, 24, 9, 6)},
                      WindowCase{"fiveGrown", 5, kInput.adjusted(-5, -5, 5, 5)},
                      WindowCase{"sevenCornerOverlap", 7, QRect(0, 0, 16, 25)},
                      WindowCase{"windowLongerThanInput", 30, QRect(-5, 0, 70, 60)},
                      WindowCase{"singleRowAbove", 3, QRect(5, 18, 30, 1)},
                      WindowCase{"regionFarAway", 4, QRect(200, 200, 5, 5)},
                      WindowCase{"windowAsTallAsInput", 8, kInput.adjusted(-8, -8, 8, 8)},
                      WindowCase{"windowJustShorter", 7, kInput.adjusted(-7, -7, 7, 7)},
                      WindowCase{"windowJustTaller", 9, kInput.adjusted(-9, -9, 9, 9)},
                      WindowCase{"threeBlocksGrown", 2, kInput.adjusted(-2, -2, 2, 2)},
                      WindowCase{"oneMiddleRowsOnly", 1, QRect(8, 25, 30, 4)},
                      WindowCase{"fourCutAtTopAndBottom", 4, QRect(8, 22, 30, 10)},
                      WindowCase{"threeFromBelow", 3, QRect(5, 30, 30, 20)},
                      WindowCase{"narrowOutlineGrown", 6, kInput.adjusted(-6, -6, 6, 6)},
                      WindowCase{"middleOutlineGrown", 12, kInput.adjusted(-12, -12, 12, 12)},
                      WindowCase{"wideOutlineGrown", 18, kInput.adjusted(-18, -18, 18, 18)}),
    RowName());

struct DotCase
{
    const char *name;
    int halfSide;
};

class DotDilation : public ::testing::TestWithParam<DotCase>
{
};

// A feature smaller than the ring must come out as a filled square, not as the square's border.
TEST_P(DotDilation, dot_becomesAFilledSquareOfSideTwiceTheHalfSidePlusOne)
{
    // A half-side of 6 must turn the dot into a 13 × 13 square. The region leaves three more
    // pixels on each side, so a square that grows too far shows up as well as one with a hole.
    const int w = GetParam().halfSide;
    const QPoint dot(40, 30);
    const QRect square(dot - QPoint(w, w), QSize(2 * w + 1, 2 * w + 1));
    const QRect region = square.adjusted(-3, -3, 3, 3);
    const CoverageRegion grown = squareDilation(dotAt(dot), w, region);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x)
            EXPECT_EQ(grown.at(x, y), square.contains(x, y) ? 255 : 0) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(HalfSides, DotDilation,
                         ::testing::Values(DotCase{"zero", 0}, DotCase{"one", 1}, DotCase{"six", 6},
                                           DotCase{"eighteen", 18}),
                         RowName());

TEST(SlidingMaxima, negativeHalfSideOrNoStep_givesZeroCoverage)
{
    const CoverageRegion in = randomCoverage(kInput, 3);
    // The result keeps the requested rectangle and is filled with zeros, so callers can still read
    // it by position.
    const CoverageRegion none = squareDilation(in, -1, kInput);
    EXPECT_EQ(none.rect, kInput);
    EXPECT_TRUE(std::all_of(none.values.begin(), none.values.end(), [](std::uint8_t v) { return v == 0; }));
    const CoverageRegion still = diagonalRun(in, 0, kInput);
    EXPECT_TRUE(std::all_of(still.values.begin(), still.values.end(), [](std::uint8_t v) { return v == 0; }));
}

// Sparse ink, so that a ring's square shows whole around each dot and a square that misses one
// row or column of its window shows as a wrong pixel.
CoverageRegion sparseCoverage(QRect rect, unsigned seed)
{
    return randomCoverage(rect, seed, 0.03, 1);
}

struct ChainCase
{
    const char *name;
    std::vector<int> halfSides; // in the order the rings are asked for
    QRect picture;              // each ring's region is the input grown by its half-side, cut by this
};

// Asks for several rings in one call, in the order of the row. The ink ends at column 32 and row
// 36, which places the cut pictures: half-side 18 reaches column 50 and 12 reaches 44, so a
// picture from column 45 sees the widest ring alone; half-side 2 ends at row 38, just above a
// picture that starts at row 39.
class RingsGrownFromEachOther : public ::testing::TestWithParam<ChainCase>
{
};

// Growing by h and then by g equals growing by h + g, so a wide ring may be built from a narrower
// one. Four copies moved to the corners by g leave no gap while g is at most h, since their
// centres are 2g apart and each is 2h + 1 wide. In {7, 5, 2} the step from 5 to 7 meets this and
// the step from 2 to 5 does not.
TEST_P(RingsGrownFromEachOther, squareDilations_matchEachRingGrownAlone)
{
    const ChainCase &row = GetParam();
    for (const unsigned seed : {5u, 6u}) {
        const CoverageRegion in = sparseCoverage(kInput, seed);
        std::vector<QRect> regions;
        for (const int halfSide : row.halfSides)
            regions.push_back(kInput.adjusted(-halfSide, -halfSide, halfSide, halfSide) & row.picture);
        const std::vector<CoverageRegion> rings = squareDilations(in, row.halfSides, regions);
        // The results must come back in the order asked for, whatever order they are grown in,
        // because the loop pairs them with half-sides and regions by index.
        ASSERT_EQ(rings.size(), row.halfSides.size());
        for (std::size_t i = 0; i < rings.size(); ++i) {
            const int halfSide = row.halfSides[i];
            EXPECT_EQ(rings[i].rect, regions[i]) << "half-side " << halfSide;
            // A negative half-side grows nothing, as squareDilation gives it.
            const CoverageRegion expected =
                halfSide < 0 ? CoverageRegion::zero(regions[i]) : bruteSquare(in, halfSide, regions[i]);
            EXPECT_EQ(rings[i].values, expected.values) << "half-side " << halfSide << ", seed " << seed;
        }
    }
}

// Reaches from -100 to 199 both ways; the widest growth here, 40, takes the ink to columns -30 to
// 72, so nothing is cut.
const QRect kEverywhere(-100, -100, 300, 300);

// Growths of at most the ring's own half-side take the four corners; larger ones grow the narrower
// ring by the full square. The pictures cut the rings inside the ink, beside it, and so that only
// the widest ring reaches them.
INSTANTIATE_TEST_SUITE_P(
    HalfSides, RingsGrownFromEachOther,
    ::testing::Values(ChainCase{"outlinesAtBordering10", {18, 12, 6}, kEverywhere},
                      ChainCase{"outlinesAtBordering4GrowMoreThanTheNarrowest", {7, 5, 2}, kEverywhere},
                      ChainCase{"outlinesAtBordering1", {2, 1, 1}, kEverywhere},
                      ChainCase{"faceAndOutlines", {18, 12, 6, 1}, kEverywhere},
                      ChainCase{"fromTheTextItself", {0, 1, 2, 4}, kEverywhere},
                      ChainCase{"growthEqualToTheHalfSide", {5, 10, 20}, kEverywhere},
                      ChainCase{"growthOneMoreThanTheHalfSide", {5, 11, 23}, kEverywhere},
                      ChainCase{"growthsFarLargerThanTheHalfSides", {2, 9, 30}, kEverywhere},
                      ChainCase{"windowsLongerThanTheInput", {40, 25, 30}, kEverywhere},
                      ChainCase{"aNegativeHalfSideAmongThem", {6, -1, 3}, kEverywhere},
                      ChainCase{"cutInsideTheInk", {18, 12, 6}, QRect(15, 24, 9, 7)},
                      ChainCase{"cutAtACorner", {7, 5, 2}, QRect(0, 0, 20, 27)},
                      ChainCase{"cutToOneRow", {9, 6, 3}, QRect(0, 30, 60, 1)},
                      ChainCase{"onlyTheWidestReachesThePicture", {18, 12, 6}, QRect(45, 10, 6, 40)},
                      ChainCase{"theNarrowestMissesThePictureBelow", {7, 5, 2}, QRect(0, 39, 60, 4)},
                      ChainCase{"pictureOutOfReach", {18, 12, 6}, QRect(200, 200, 10, 10)}),
    RowName());

TEST(CoverageRegion, coveredBounds_isTheSmallestRectangleOfInk)
{
    CoverageRegion region = CoverageRegion::zero(QRect(5, 5, 20, 10));
    EXPECT_EQ(coveredBounds(region), QRect());
    // The index counts from the region's left edge at 5, so entry 3 is column 8 and entry 15 is
    // column 20. A coverage of 1 already counts as ink.
    region.row(7)[3] = 1;
    region.row(12)[15] = 200;
    EXPECT_EQ(coveredBounds(region), QRect(QPoint(8, 7), QPoint(20, 12)));
}

// Cut within the region (rows moved in place), across its edge (zero beyond it) or to nothing,
// each pixel keeps its value.
TEST(CoverageRegion, cutTo_keepsEachPixelOfTheRectangle)
{
    const CoverageRegion whole = randomCoverage(QRect(3, 4, 17, 9), 13);
    for (const QRect rect : {QRect(3, 4, 17, 9), QRect(5, 6, 9, 4), QRect(3, 12, 17, 1), QRect(19, 4, 1, 9),
                             QRect(0, 0, 10, 8), QRect(30, 30, 2, 2), QRect()}) {
        // cutTo changes its argument in place, so each rectangle starts from a fresh copy and the
        // original stays for comparison.
        CoverageRegion cut = whole;
        cutTo(cut, rect);
        // An empty rectangle must leave the default QRect and no values; a non-empty one outside
        // the region keeps its size and reads as zero.
        EXPECT_EQ(cut.rect, rect.isEmpty() ? QRect() : rect);
        ASSERT_EQ(cut.values.size(),
                  rect.isEmpty() ? 0u : static_cast<std::size_t>(rect.width() * rect.height()));
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                EXPECT_EQ(cut.at(x, y), whole.at(x, y)) << x << ", " << y;
    }
}

} // namespace
