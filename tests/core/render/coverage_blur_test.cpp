/*
 * Checks blurCoverage against a slow blur that adds up each window directly. literalBlur builds
 * the expected plane from three box passes along the rows and three down the columns, and the
 * parameterized tests compare it with the fast result, both for the whole plane and for a window
 * cut out of it. Further tests look at properties that need no second implementation: symmetry,
 * fall-off with distance, reach, and full coverage staying full.
 */
#include "core/render/coverage_blur.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

using namespace glyfana;

namespace {

using glyfana::testing::RowName;

// One box blur of a whole plane, summed literally over every window: what the running sums of
// each pass must equal.
CoverageRegion literalBox(const CoverageRegion &from, int halfWidth, bool alongRows)
{
    CoverageRegion to = CoverageRegion::zero(from.rect);
    const int width = 2 * halfWidth + 1;
    for (int y = from.rect.top(); y <= from.rect.bottom(); ++y) {
        for (int x = from.rect.left(); x <= from.rect.right(); ++x) {
            int sum = 0;
            // Near the border the window runs past the plane, so at() has to give zero outside the
            // rectangle.
            for (int d = -halfWidth; d <= halfWidth; ++d)
                sum += alongRows ? from.at(x + d, y) : from.at(x, y + d);
            // Adding half the width rounds to the nearest value: a window of 3 holding two full
            // pixels sums to 510 and gives (510 + 1) / 3 = 170.
            to.row(y)[x - from.rect.left()] = static_cast<std::uint8_t>((sum + width / 2) / width);
        }
    }
    return to;
}

CoverageRegion literalBlur(const CoverageRegion &source, int radius)
{
    // The plane is grown by the radius before any pass, because literalBox keeps the rectangle it
    // is given and would cut off the spreading ink.
    CoverageRegion plane = CoverageRegion::zero(source.rect.adjusted(-radius, -radius, radius, radius));
    maximumInto(plane, source);
    // The three half-widths add up to the radius, which bounds the reach of the blur. A radius of
    // 17 gives 6, 6 and 5; a radius of 1 gives 1, 0 and 0, and the empty boxes are skipped below.
    std::array<int, 3> halves{radius / 3, radius / 3, radius / 3};
    for (int i = 0; i < radius % 3; ++i)
        ++halves[static_cast<std::size_t>(i)];
    // Each pass stores rounded bytes, so another order of passes could shift a value by one. The
    // exact comparison holds only while blurCoverage rounds as this order does.
    for (bool alongRows : {true, false}) {
        for (int halfWidth : halves) {
            if (halfWidth > 0)
                plane = literalBox(plane, halfWidth, alongRows);
        }
    }
    return plane;
}

// A small shape with full and partial coverage, off the origin.
CoverageRegion sampleShape()
{
    CoverageRegion shape = CoverageRegion::zero(QRect(7, -3, 9, 6));
    for (int y = shape.rect.top(); y <= shape.rect.bottom(); ++y) {
        // Full pixels lie where x - y is a multiple of 3, so the shape has diagonal stripes and
        // differs along both axes.
        for (int x = shape.rect.left(); x <= shape.rect.right(); ++x)
            shape.row(y)[x - shape.rect.left()] =
                static_cast<std::uint8_t>((x * 37 + y * 11) % 3 == 0 ? 255 : 90);
    }
    return shape;
}

struct BlurRow
{
    const char *name;
    int radius;
};

class CoverageBlur : public ::testing::TestWithParam<BlurRow>
{
};

TEST_P(CoverageBlur, equalsLiteralBoxSums)
{
    const CoverageRegion shape = sampleShape();
    const CoverageRegion blurred = blurCoverage(shape, GetParam().radius);
    const CoverageRegion literal = literalBlur(shape, GetParam().radius);
    EXPECT_EQ(blurred.rect, literal.rect);
    EXPECT_TRUE(blurred.values == literal.values);
}

TEST_P(CoverageBlur, dotFallsOffWithDistanceWithinItsRadius)
{
    const int radius = GetParam().radius;
    CoverageRegion dot = CoverageRegion::zero(QRect(-2, -2, 5, 5));
    std::fill(dot.values.begin(), dot.values.end(), std::uint8_t{255});
    const CoverageRegion blurred = blurCoverage(dot, radius);
    EXPECT_EQ(blurred.rect, dot.rect.adjusted(-radius, -radius, radius, radius));
    // Along the row through the centre, and along the diagonal, never rising outwards.
    for (int d = 1; d <= radius + 2; ++d) {
        EXPECT_LE(blurred.at(d, 0), blurred.at(d - 1, 0)) << d;
        EXPECT_LE(blurred.at(d, d), blurred.at(d - 1, d - 1)) << d;
        EXPECT_EQ(blurred.at(d, 0), blurred.at(-d, 0)) << d;
        EXPECT_EQ(blurred.at(0, d), blurred.at(0, -d)) << d;
    }
    // With radius 1, column 2 still has two of its three window columns in the dot and gives 170,
    // while column 3 has one and gives 85.
    EXPECT_LT(blurred.at(2 + radius / 2, 0), 255);
    EXPECT_GT(blurred.at(2 + (radius + 1) / 2, 0), 0);
    EXPECT_EQ(blurred.at(3 + radius, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Radii, CoverageBlur,
                         ::testing::Values(BlurRow{"one", 1}, BlurRow{"two", 2}, BlurRow{"five", 5},
                                           BlurRow{"seventeen", 17}, BlurRow{"fifty", 50}),
                         RowName());

// Blurring only within a window: the window's part of the whole blur, whichever edges it cuts.
struct WindowRow
{
    const char *name;
    int radius;
    QRect within;
};

class CoverageBlurWithin : public ::testing::TestWithParam<WindowRow>
{
};

TEST_P(CoverageBlurWithin, givesTheWholeBlursValuesInsideTheWindow)
{
    const CoverageRegion shape = sampleShape();
    const WindowRow &row = GetParam();
    const CoverageRegion whole = literalBlur(shape, row.radius);
    const CoverageRegion part = blurCoverage(shape, row.radius, row.within);
    // For a window beyond the halo this intersection is empty, and the loops below then compare
    // nothing.
    ASSERT_EQ(part.rect, whole.rect & row.within);
    for (int y = part.rect.top(); y <= part.rect.bottom(); ++y) {
        for (int x = part.rect.left(); x <= part.rect.right(); ++x)
            ASSERT_EQ(part.at(x, y), whole.at(x, y)) << x << ", " << y;
    }
}

// The sample shape covers columns 7 … 15 and rows -3 … 2.
INSTANTIATE_TEST_SUITE_P(Windows, CoverageBlurWithin,
                         ::testing::Values(WindowRow{"cutOnTheLeft", 5, QRect(10, -20, 40, 40)},
                                           WindowRow{"cutOnTheRight", 5, QRect(-20, -20, 32, 40)},
                                           WindowRow{"cutAboveAndBelow", 17, QRect(-40, -1, 100, 2)},
                                           WindowRow{"oneColumnInTheHalo", 17, QRect(20, -30, 1, 60)},
                                           WindowRow{"oneCornerOfTheHalo", 50, QRect(40, 30, 100, 100)},
                                           WindowRow{"insideTheShape", 2, QRect(9, -2, 4, 3)},
                                           WindowRow{"aroundTheWhole", 5, QRect(-100, -100, 200, 200)},
                                           WindowRow{"beyondTheHalo", 5, QRect(40, 0, 10, 10)}),
                         RowName());

TEST(CoverageBlurEdges, fullAreaStaysFullInsideAndNothingIsLeftForRadiusZero)
{
    CoverageRegion block = CoverageRegion::zero(QRect(0, 0, 80, 60));
    std::fill(block.values.begin(), block.values.end(), std::uint8_t{255});
    const CoverageRegion blurred = blurCoverage(block, 10);
    // Half-widths 4, 3 and 3 eat the full area back to columns 4, 7 and then 10, so full coverage
    // is left in columns 10 to 69 and rows 10 to 49.
    for (int y = 10; y < 50; ++y) {
        for (int x = 10; x < 70; ++x)
            ASSERT_EQ(blurred.at(x, y), 255) << x << ", " << y;
    }
    EXPECT_TRUE(blurCoverage(block, 0).values == block.values);
    EXPECT_TRUE(blurCoverage(CoverageRegion{}, 5).isEmpty());
}

} // namespace
