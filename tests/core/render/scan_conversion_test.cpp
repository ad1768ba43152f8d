/*
 * Checks that painter paths turn into the right 8-bit coverage, pixel by pixel. A path goes
 * through flattenFill to a FlatFill of edges, and fillCoverage turns that, moved by an origin and
 * cut by a clip, into a CoverageRegion; paintOver lays one region on another, and paintFillOver
 * lays a fill on a region directly. Some tests hold rows worked out by hand, others compare two
 * ways of reaching the same pixels, and ExactCells compares against definedCoverage, a slow
 * reference written out below. The comparing tests feed one FlatFill to both sides, so they judge
 * the steps after flattening and not the flattening itself.
 */
#include "core/render/scan_conversion.h"

#include <QPainterPath>
#include <QPolygonF>

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

QPainterPath rectangle(QRectF rect, Qt::FillRule rule = Qt::WindingFill)
{
    QPainterPath path;
    // A new QPainterPath fills by the odd-even rule, so the rule is set even for the default;
    // otherwise outlines added later would cut holes where they overlap this one.
    path.setFillRule(rule);
    path.addRect(rect);
    return path;
}

// Reads columns left to right, both ends included, in the plane's coordinates and not counted from
// the region's own left edge.
std::vector<int> rowOf(const CoverageRegion &coverage, int y, int left, int right)
{
    std::vector<int> values;
    for (int x = left; x <= right; ++x)
        values.push_back(coverage.at(x, y));
    return values;
}

struct EdgeCase
{
    const char *name;
    QRectF rect;
    std::vector<int> row; // coverage of columns 0 … 5 on row 1
};

class PartialPixels : public ::testing::TestWithParam<EdgeCase>
{
};

// A pixel holds the share of its square that the fill covers, 255 for all of it.
TEST_P(PartialPixels, rectangle_coversEachPixelByItsShare)
{
    const EdgeCase &row = GetParam();
    const FlatFill fill = flattenFill(rectangle(row.rect));
    // The clip spans −10 to 29 both ways, well beyond the rectangles in the table, so partial
    // values come from the shapes alone and not from a cut.
    const CoverageRegion coverage = fillCoverage(fill, QPoint(0, 0), QRect(-10, -10, 40, 40));
    EXPECT_EQ(rowOf(coverage, 1, 0, 5), row.row);
}

// quarterPixel runs from 2.75 to 3.25 and so covers a quarter of columns 2 and 3: 256 / 4 = 64
// each. halfHeightRow starts at 1.5, so row 1 is half covered from top to bottom and gives 128
// across its full width.
INSTANTIATE_TEST_SUITE_P(
    Edges, PartialPixels,
    ::testing::Values(EdgeCase{"wholePixels", {1, 0, 3, 4}, {0, 255, 255, 255, 0, 0}},
                      EdgeCase{"halfPixelEachSide", {0.5, 0, 3, 4}, {128, 255, 255, 128, 0, 0}},
                      EdgeCase{"quarterPixel", {2.75, 0, 0.5, 4}, {0, 0, 64, 64, 0, 0}},
                      EdgeCase{"halfHeightRow", {0, 1.5, 2, 3}, {128, 128, 0, 0, 0, 0}}),
    RowName());

TEST(FillRules, nestedSquares_leaveAHoleOnlyUnderOddEven)
{
    for (const Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill}) {
        QPainterPath path = rectangle(QRectF(0, 0, 10, 10), rule);
        path.addRect(QRectF(3, 3, 4, 4));
        const CoverageRegion coverage = fillCoverage(flattenFill(path), QPoint(0, 0), QRect(0, 0, 10, 10));
        // Pixel (5, 5) lies in both squares: a winding of two still fills, while the odd-even rule
        // counts two as outside. Pixel (1, 5) lies in the outer square only and is full under
        // either rule.
        EXPECT_EQ(coverage.at(5, 5), rule == Qt::WindingFill ? 255 : 0);
        EXPECT_EQ(coverage.at(1, 5), 255);
    }
}

TEST(FillRules, overlappingOutlinesOfOneDirection_coverOnceUnderWinding)
{
    QPainterPath path = rectangle(QRectF(0, 0, 6, 4));
    path.addRect(QRectF(2.5, 0, 6, 4));
    const CoverageRegion coverage = fillCoverage(flattenFill(path), QPoint(0, 0), QRect(0, 0, 10, 4));
    // The second rectangle runs from 2.5 to 8.5. Where the two overlap the winding is two and the
    // value stays at 255; half of column 8 is covered, and column 9 is not reached.
    EXPECT_EQ(rowOf(coverage, 1, 0, 9), (std::vector<int>{255, 255, 255, 255, 255, 255, 255, 255, 128, 0}));
}

// Curves and slanted edges move by whole pixels and are cut by clips anywhere, and every pixel
// keeps exactly its value: both ring engines and the tiles of a raster depend on it.
TEST(Placement, movedByWholePixelsOrClipped_givesExactlyTheSameValues)
{
    QPainterPath path;
    path.addEllipse(QRectF(0.3, 0.7, 23.4, 17.9));
    path.moveTo(2.1, 30.2);
    path.cubicTo(40.7, -3.3, -5.2, 9.9, 31.6, 28.4);
    const FlatFill fill = flattenFill(path);
    const CoverageRegion here = fillCoverage(fill, QPoint(0, 0), QRect(-5, -5, 60, 60));
    // The clip travels with the fill: −5 − 1037 = −1042 and −5 + 2213 = 2208. Both regions then
    // hold the same pixels in the same order, and their values can be compared as whole vectors.
    const CoverageRegion moved = fillCoverage(fill, QPoint(-1037, 2213), QRect(-1042, 2208, 60, 60));
    const CoverageRegion clipped = fillCoverage(fill, QPoint(0, 0), QRect(7, 9, 11, 13));
    // Two empty regions would also compare equal, so the comparisons below mean something only
    // once this holds.
    ASSERT_FALSE(here.isEmpty());
    EXPECT_EQ(moved.rect, here.rect.translated(-1037, 2213));
    EXPECT_TRUE(moved.values == here.values);
    int differing = 0;
    for (int y = clipped.rect.top(); y <= clipped.rect.bottom(); ++y)
        for (int x = clipped.rect.left(); x <= clipped.rect.right(); ++x)
            differing += clipped.at(x, y) != here.at(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(QRect(7, 9, 11, 13).contains(clipped.rect));
}

// Long edges cross many rows, each row's end found from the one before; a clip that starts the
// edge at another row must meet the same ends.
TEST(Placement, longSlantedEdgesClippedAtAnyRow_giveTheSameValues)
{
    const std::vector<std::vector<QPointF>> shapes = {
        {{0.37, 0.11}, {53.71, 41.29}, {2.03, 44.87}},
        {{49.9, 0.6}, {0.45, 47.13}, {3.3, 47.9}},
        {{10.01, 0.99}, {12.77, 48.52}, {11.13, 48.6}},
        {{0.2, 20.07}, {59.3, 23.61}, {0.9, 27.4}},
    };
    for (const std::vector<QPointF> &corners : shapes) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(corners.begin(), corners.end())));
        // addPolygon leaves its outline open; closing it adds the third side, from the last corner
        // back to the first.
        path.closeSubpath();
        const FlatFill fill = flattenFill(path);
        const CoverageRegion whole = fillCoverage(fill, QPoint(0, 0), QRect(-2, -2, 64, 54));
        ASSERT_FALSE(whole.isEmpty());
        // Four-row clips start at rows 1, 6, 11 and so on to 46, so a long edge is picked up at
        // many different heights. A clip that misses the shape, such as rows 1 to 4 for the last
        // triangle, which begins at row 20, leaves the loops below nothing to compare.
        for (int top = 1; top < 48; top += 5) {
            const CoverageRegion clipped = fillCoverage(fill, QPoint(0, 0), QRect(0, top, 62, 4));
            int differing = 0;
            for (int y = clipped.rect.top(); y <= clipped.rect.bottom(); ++y)
                for (int x = clipped.rect.left(); x <= clipped.rect.right(); ++x)
                    differing += clipped.at(x, y) != whole.at(x, y);
            EXPECT_EQ(differing, 0) << "shape from " << corners.front().x() << ", clip at row " << top;
        }
    }
}

struct WindingCase
{
    const char *name;
    Qt::FillRule rule;
    std::vector<QRectF> rectangles; // each added clockwise, or against the clock when its width is negative
};

class WholeRows : public ::testing::TestWithParam<WindingCase>
{
};

// Rows wide enough are summed many cells at a time; a clip one pixel wide sums them one by one.
// Both must give every pixel the same value, whatever the winding: deep, negative or wrapping
// under the odd-even rule.
TEST_P(WholeRows, summedAcrossTheRow_matchOnePixelAtATime)
{
    const WindingCase &row = GetParam();
    QPainterPath path;
    path.setFillRule(row.rule);
    for (const QRectF &rect : row.rectangles) {
        if (rect.width() >= 0) {
            path.addRect(rect);
            continue;
        }
        // A negative width only marks the direction. {60.7, 0.3, −58.2, 12.4} becomes the
        // rectangle from 2.5 to 60.7, which is then walked down its left side first, the reverse
        // of the way addRect goes, so its winding has the opposite sign.
        const QRectF normal = rect.normalized();
        path.moveTo(normal.topLeft());
        path.lineTo(normal.bottomLeft());
        path.lineTo(normal.bottomRight());
        path.lineTo(normal.topRight());
        path.closeSubpath();
    }
    // The ellipse gives each case curved edges with partly covered pixels. It also keeps
    // windingCancelled from coming out empty, since the two rectangles there are the same and
    // their windings add up to zero.
    path.addEllipse(QRectF(3.3, 1.7, 41.2, 9.1));
    const FlatFill fill = flattenFill(path);
    const QRect plane(-3, -2, 70, 16);
    const CoverageRegion whole = fillCoverage(fill, QPoint(0, 0), plane);
    ASSERT_FALSE(whole.isEmpty());
    int differing = 0;
    int partial = 0;
    for (int x = plane.left(); x <= plane.right(); ++x) {
        // A clip one column wide makes the fill start its sum afresh at x, so everything to the
        // left has to arrive as one amount carried in from outside the clip.
        const CoverageRegion column =
            fillCoverage(fill, QPoint(0, 0), QRect(x, plane.top(), 1, plane.height()));
        for (int y = plane.top(); y <= plane.bottom(); ++y) {
            differing += column.at(x, y) != whole.at(x, y);
            // Counts the pixels that are neither empty nor full; without some of them, the two
            // sums could agree on plain 0 and 255 alone.
            partial += whole.at(x, y) > 0 && whole.at(x, y) < 255;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(partial, 0);
}

// In oddEvenThreeTimesOver the first two rectangles are equal and cancel each other, while the
// third, from 20.25 to 55.75, makes the count three as far as 31.8 and fills there again.
// windingAgainstTheClock gives negative sums, whose size alone must count.
INSTANTIATE_TEST_SUITE_P(
    Windings, WholeRows,
    ::testing::Values(
        WindingCase{"oddEvenNested",
                    Qt::OddEvenFill,
                    {{0.4, 0.2, 60.1, 12.3}, {5.5, 2.25, 50.3, 8.6}, {9.75, 3.5, 40.2, 6.1}}},
        WindingCase{"oddEvenThreeTimesOver",
                    Qt::OddEvenFill,
                    {{1.5, 0.5, 30.3, 11}, {1.5, 0.5, 30.3, 11}, {20.25, 2.5, 35.5, 7}}},
        WindingCase{
            "windingDeep", Qt::WindingFill, {{0.5, 0.5, 50, 11}, {10.3, 1.5, 50, 9}, {20.6, 2.5, 44, 7}}},
        WindingCase{
            "windingAgainstTheClock", Qt::WindingFill, {{60.7, 0.3, -58.2, 12.4}, {45.2, 3.3, -30.5, 5.5}}},
        WindingCase{"windingCancelled", Qt::WindingFill, {{2.2, 0.6, 55.1, 11.2}, {57.3, 0.6, -55.1, 11.2}}}),
    RowName());

struct FillOverCase
{
    const char *name;
    Qt::FillRule rule;
    QRect target; // ink under the fill, which covers about (2, 1) … (58, 13)
};

class FillLaidOver : public ::testing::TestWithParam<FillOverCase>
{
};

// Laying a fill over ink directly must give what laying its own coverage over the ink gives,
// however the target cuts the fill; fills of other sizes drawn before it leave nothing behind.
TEST_P(FillLaidOver, paintFillOver_isPaintOverOfTheFillsCoverage)
{
    const FillOverCase &row = GetParam();
    QPainterPath path;
    path.setFillRule(row.rule);
    path.addEllipse(QRectF(2.3, 1.4, 55.2, 11.5));
    path.addRect(QRectF(10.6, 3.25, 30.1, 6.5));
    path.addPolygon(QPolygonF({{4.1, 12.9}, {57.7, 1.3}, {30.2, 13.1}}));
    const FlatFill fill = flattenFill(path);
    CoverageRegion ink = CoverageRegion::zero(row.target);
    for (std::size_t i = 0; i < ink.values.size(); ++i)
        ink.values[i] = static_cast<std::uint8_t>((i * 37 + i / 7) % 256);
    for (const QPoint origin : {QPoint(0, 0), QPoint(-3, 2)}) {
        // A wider fill, its right edge in the last column, and a taller one first, through the same
        // cells.
        fillCoverage(flattenFill(rectangle(QRectF(0.5, 0.5, 300.2, 3.1))), QPoint(0, 0),
                     QRect(-5, -5, 306, 20));
        // The results of these two calls are dropped; they are made only for what they might leave
        // in cells that later calls use again.
        fillCoverage(flattenFill(rectangle(QRectF(0.5, 0.5, 2.2, 90.7))), QPoint(0, 0),
                     QRect(-5, -5, 8, 200));
        CoverageRegion expected = ink;
        paintOver(expected, fillCoverage(fill, origin, row.target));
        CoverageRegion laid = ink;
        // The last argument tells where the target already holds ink. Here that is the whole
        // target, so each row must be blended and not merely written.
        paintFillOver(laid, fill, origin, ink.rect);
        EXPECT_EQ(laid.rect, expected.rect);
        EXPECT_EQ(laid.values, expected.values) << "fill moved by " << origin.x() << ", " << origin.y();

        // Ink in a band of rows only, the rest zero: the rows outside the band are written.
        const QRect band(row.target.left(), row.target.top() + 2, row.target.width(), 3);
        CoverageRegion banded = CoverageRegion::zero(row.target);
        // The band is the third to fifth row of the target. The lowest target, cutInside with its
        // five rows, just holds it, so a case with fewer rows would copy outside the region.
        for (int y = band.top(); y <= band.bottom(); ++y)
            std::copy_n(ink.row(y), row.target.width(), banded.row(y));
        CoverageRegion bandExpected = banded;
        paintOver(bandExpected, fillCoverage(fill, origin, row.target));
        paintFillOver(banded, fill, origin, band);
        EXPECT_EQ(banded.values, bandExpected.values) << "ink in a band, fill moved by " << origin.x();
    }
}

// beside starts at column 80, past the fill's right end near 58, so the ink must come back
// unchanged. The cut cases and oneColumn begin or end the target within the fill, where coverage
// is carried in from the left or dropped on the right.
INSTANTIATE_TEST_SUITE_P(
    Targets, FillLaidOver,
    ::testing::Values(FillOverCase{"windingAllOfIt", Qt::WindingFill, QRect(-4, -3, 70, 20)},
                      FillOverCase{"oddEvenAllOfIt", Qt::OddEvenFill, QRect(-4, -3, 70, 20)},
                      FillOverCase{"cutInside", Qt::WindingFill, QRect(9, 4, 23, 5)},
                      FillOverCase{"cutAcrossTheLeft", Qt::OddEvenFill, QRect(-9, 2, 20, 30)},
                      FillOverCase{"oneColumn", Qt::WindingFill, QRect(30, -2, 1, 20)},
                      FillOverCase{"beside", Qt::WindingFill, QRect(80, 0, 10, 10)}),
    RowName());

// Floor of a / b for b ≠ 0.
std::int64_t floorOf(std::int64_t a, std::int64_t b)
{
    // Moving the sign to a leaves the quotient as it is and lets the correction below assume a
    // positive divisor.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    const std::int64_t quotient = a / b;
    // Integer division cuts towards zero, which is too high for a negative quotient with a
    // remainder: −7 / 2 gives −3, and −3 × 2 = −6 is above −7, so the result is −4. An exact −6 /
    // 2 stays −3.
    return quotient * b > a ? quotient - 1 : quotient;
}

// The cells worked out one at a time: each row of an edge ends at x0 + ⌊dx × (y − y0) / dy⌋ and
// each crossing of a pixel's side at its own quotient, nothing carried from the row or cell
// before, every pixel the winding integrated over its square.
CoverageRegion definedCoverage(const FlatFill &fill, QPoint origin, QRect clip)
{
    const QRect reached = fill.pixels.translated(origin) & clip;
    if (fill.edges.empty() || reached.isEmpty())
        return {};
    const std::int64_t width = reached.width();
    // Cells hold changes along a row, not values. Each row has one cell more than it has pixels,
    // because a piece in the last column also writes to the cell after it.
    std::vector<std::int64_t> cells(static_cast<std::size_t>((width + 1) * reached.height()), 0);
    // Adds the part of an edge that lies in one cell, with x measured from the cell's left side
    // and y from the row's top. Amounts are twice the area in subpixels, so a whole pixel is 256 ×
    // 512 = 131072.
    const auto addCell = [&](std::int64_t row, std::int64_t column, std::int64_t fromX, std::int64_t fromY,
                             std::int64_t toX, std::int64_t toY, int direction) {
        std::int64_t *step = cells.data() + row * (width + 1);
        const std::int64_t rise = (toY - fromY) * direction;
        // An edge changes only the pixels at its right, so a piece beyond the last column has no
        // effect on this row.
        if (column >= width)
            return;
        // A piece left of the clip covers the full width of each pixel in the row for its height,
        // so its whole amount enters at column 0. Dropping it would lose the inside of shapes that
        // begin outside the clip.
        if (column < 0) {
            step[0] += rise * 512;
            return;
        }
        // The piece's own pixel gets the area at the right of the edge, and the next cell gets the
        // rest, so that from there on the sum holds the full rise. An upright edge through the
        // middle of a pixel, x = 128 over a rise of 256, adds 131072 − 65536 = 65536 here and
        // 65536 to the next cell: half a pixel, then whole ones.
        step[column] += rise * 512 - rise * (fromX + toX);
        step[column + 1] += rise * (fromX + toX);
    };
    for (const FlatFill::Edge &e : fill.edges) {
        // Corners become subpixels counted from the top left of the reached rectangle. The origin
        // is widened to 64 bits before the subtraction and the multiplication, so large offsets do
        // not overflow an int.
        std::int64_t x0 = e.x0 + (std::int64_t{origin.x()} - reached.left()) * kSubpixels;
        std::int64_t y0 = e.y0 + (std::int64_t{origin.y()} - reached.top()) * kSubpixels;
        std::int64_t x1 = e.x1 + (std::int64_t{origin.x()} - reached.left()) * kSubpixels;
        std::int64_t y1 = e.y1 + (std::int64_t{origin.y()} - reached.top()) * kSubpixels;
        // A level edge has no rise and adds nothing, and it would make xAt divide by zero.
        if (y0 == y1)
            continue;
        const int direction = y0 < y1 ? 1 : -1;
        // Edges are always followed downwards, with the drawn direction kept as a sign. The same
        // line drawn either way therefore rounds to the same points, and two opposite copies
        // cancel exactly.
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const auto xAt = [&](std::int64_t y) { return x0 + floorOf((x1 - x0) * (y - y0), y1 - y0); };
        // Rows above the clip can be skipped outright because xAt starts from the edge's own end
        // each time. The last row is taken from y1 − 1: an edge ending at 512, on the line between
        // rows 1 and 2, ends in row 1 and adds no empty piece to row 2.
        const std::int64_t firstRow = std::max<std::int64_t>(floorOf(y0, kSubpixels), 0);
        const std::int64_t lastRow =
            std::min<std::int64_t>(floorOf(y1 - 1, kSubpixels), reached.height() - 1);
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            const std::int64_t top = std::max(y0, row * kSubpixels);
            const std::int64_t bottom = std::min(y1, (row + 1) * kSubpixels);
            // The bottom of one row is the top of the next and goes through the same formula, so
            // the pieces of an edge join without gaps.
            const std::int64_t xa = xAt(top), xb = xAt(bottom);
            const std::int64_t ya = top - row * kSubpixels, yb = bottom - row * kSubpixels;
            const std::int64_t first = floorOf(xa, kSubpixels), last = floorOf(xb, kSubpixels);
            const int step = last >= first ? 1 : -1;
            std::int64_t x = xa, y = ya;
            // Walks the cells the edge crosses in this row, leaving each by its right side when
            // going right and its left side when going left. From x 100 to 700 over a full row,
            // the sides at 256 and 512 are met at y 66 and 175, giving rises of 66, 109 and 81. xb
            // − xa cannot be zero here, as the two ends lie in different cells.
            for (std::int64_t cell = first; cell != last; cell += step) {
                const std::int64_t side = (step > 0 ? cell + 1 : cell) * kSubpixels;
                const std::int64_t ySide = ya + floorOf((yb - ya) * (side - xa), xb - xa);
                addCell(row, cell, x - cell * kSubpixels, y, side - cell * kSubpixels, ySide, direction);
                x = side;
                y = ySide;
            }
            // The last cell takes whatever height is left, so the rises add up to exactly yb − ya
            // despite the rounding. Any shortfall would be carried into each pixel to the right.
            addCell(row, last, x - last * kSubpixels, y, xb - last * kSubpixels, yb, direction);
        }
    }
    CoverageRegion out = CoverageRegion::zero(reached);
    for (int y = 0; y < reached.height(); ++y) {
        std::int64_t value = 0;
        for (int x = 0; x < width; ++x) {
            value += cells[static_cast<std::size_t>(y * (width + 1) + x)];
            // Shifting by 9 brings a whole pixel's 131072 to 256. The sign says only which way the
            // outline runs, so it is dropped.
            std::int64_t share = std::abs(value) >> 9;
            if (fill.rule == Qt::OddEvenFill) {
                // Odd-even coverage rises and falls with a period of two windings, or 512. One and
                // a half windings, 384, folds back to 512 − 384 = 128, two give 0, and three wrap
                // to 256 and are full again.
                share &= 511;
                share = share > 256 ? 512 - share : share;
            }
            // The cap turns a full 256 into 255 and holds deeper windings there too. row takes a y
            // of the plane, while the index into it counts from the region's left column.
            out.row(reached.top() + y)[x] = static_cast<std::uint8_t>(std::min<std::int64_t>(share, 255));
        }
    }
    return out;
}

struct GeneratedCase
{
    const char *name;
    Qt::FillRule rule;
    int stepX, stepY; // the largest step between corners, in 1/256 pixel
    bool onRowLines;  // every other corner on a pixel row's line
    bool upright;     // every other edge upright
    int rings;        // closed outlines laid one over another
};

class ExactCells : public ::testing::TestWithParam<GeneratedCase>
{
};

// Edges that end in their first or second row, start above the clip or end below it, and rows
// with long untouched runs between edges: every pixel exactly as the definition gives it.
TEST_P(ExactCells, generatedOutlinesUnderAnyClip_giveTheDefinedValues)
{
    const GeneratedCase &row = GetParam();
    // The seed is fixed and the numbers are taken straight from the generator, whose sequence the
    // C++ standard lays down, so each run draws the same outlines.
    std::mt19937 random(20270103);
    QPainterPath path;
    path.setFillRule(row.rule);
    for (int ring = 0; ring < row.rings; ++ring) {
        std::int64_t x = 256 * 3 + static_cast<std::int64_t>(random() % 256);
        std::int64_t y = 256 * 2 + static_cast<std::int64_t>(random() % 256);
        // Corners are whole multiples of 1/256, which a double holds exactly, so no rounding
        // enters before the path is flattened.
        path.moveTo(x / 256.0, y / 256.0);
        for (int corner = 1; corner < 40; ++corner) {
            // The remainder runs from 0 to 2 × stepX, and subtracting stepX centres it: a step of
            // 700 gives −700 to 700. It is drawn even when an upright edge leaves it unused, so
            // the numbers behind y do not shift.
            const std::int64_t across = static_cast<std::int64_t>(random() % (2 * row.stepX + 1)) - row.stepX;
            if (!row.upright || corner % 2 == 0)
                x = std::clamp<std::int64_t>(x + across, 0, 256 * 120);
            y = std::clamp<std::int64_t>(
                y + static_cast<std::int64_t>(random() % (2 * row.stepY + 1)) - row.stepY, 0, 256 * 14);
            // Moves the corner up to the line at the top of its row, 1000 to 768 for example. The
            // clamp has already made y zero or more, so the remainder is never negative.
            if (row.onRowLines && corner % 2 == 0)
                y -= y % 256;
            path.lineTo(x / 256.0, y / 256.0);
        }
        path.closeSubpath();
    }
    const FlatFill fill = flattenFill(path);
    ASSERT_FALSE(fill.edges.empty());
    // The first clip holds the whole outline. Of the others, a width of 32 divides evenly into
    // blocks of 8, 16 or 32 cells, while 33, 65 and 97 leave one cell over.
    std::vector<QRect> clips = {QRect(-4, -3, 130, 20), QRect(5, 0, 1, 16),  QRect(-2, 0, 32, 16),
                                QRect(1, 0, 33, 16),    QRect(0, 0, 65, 16), QRect(7, 0, 97, 16)};
    // Low clips of one to three rows start at each row from 0 to 14, so edges are cut above, below
    // or on both sides at many heights.
    for (int top = 0; top < 15; ++top)
        for (const int height : {1, 2, 3})
            clips.emplace_back(-1, top, 128, height);
    int partial = 0;
    for (const QRect &clip : clips) {
        for (const QPoint origin : {QPoint(0, 0), QPoint(-1, 1)}) {
            const CoverageRegion expected = definedCoverage(fill, origin, clip);
            const CoverageRegion drawn = fillCoverage(fill, origin, clip);
            EXPECT_EQ(drawn.rect, expected.rect) << "clip at " << clip.x() << ", " << clip.y();
            EXPECT_TRUE(drawn.values == expected.values)
                << "clip " << clip.x() << ", " << clip.y() << " " << clip.width() << " × " << clip.height()
                << ", moved by " << origin.x() << ", " << origin.y();
            for (const std::uint8_t value : drawn.values)
                partial += value > 0 && value < 255;
        }
    }
    EXPECT_GT(partial, 0);
}

// Steps are in 1/256 pixel: shortEdgesWithinARow moves at most 90 / 256, about a third of a row,
// per corner, while nearlyLevelEdges may go 35 pixels across and under a quarter of a row down, so
// one row's piece crosses many cells.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ExactCells,
    ::testing::Values(GeneratedCase{"shortEdgesWithinARow", Qt::WindingFill, 700, 90, false, false, 2},
                      GeneratedCase{"edgesEndingOnRowLines", Qt::WindingFill, 600, 300, true, false, 2},
                      GeneratedCase{"edgesOfTwoRows", Qt::OddEvenFill, 500, 420, false, false, 2},
                      GeneratedCase{"longSlantedEdges", Qt::WindingFill, 4000, 2500, false, false, 1},
                      GeneratedCase{"uprightEdges", Qt::WindingFill, 4000, 2500, false, true, 2},
                      GeneratedCase{"uprightEdgesOnRowLines", Qt::OddEvenFill, 3000, 900, true, true, 3},
                      GeneratedCase{"nearlyLevelEdges", Qt::OddEvenFill, 9000, 60, false, false, 3},
                      GeneratedCase{"deepWindingOnRowLines", Qt::WindingFill, 3000, 900, true, false, 5},
                      GeneratedCase{"oddEvenWrappedOnRowLines", Qt::OddEvenFill, 3000, 900, true, false, 5}),
    RowName());

TEST(PaintOver, secondFill_laysOverTheFirstAsAPainterDoes)
{
    CoverageRegion target = CoverageRegion::zero(QRect(0, 0, 3, 1));
    target.values = {0, 128, 255};
    CoverageRegion source = CoverageRegion::zero(QRect(0, 0, 3, 1));
    source.values = {128, 128, 128};
    // The outer two pixels are the limits: over no ink the source stays as it is, 128, and full
    // ink stays full, 128 + 255 × 127 / 255 = 255.
    paintOver(target, source);
    // 128 + 128 × 127 / 255 = 191.75, rounded.
    EXPECT_EQ(target.values, (std::vector<std::uint8_t>{128, 192, 255}));
}

} // namespace
