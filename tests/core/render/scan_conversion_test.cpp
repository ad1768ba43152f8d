#include "core/render/scan_conversion.h"

#include <QPainterPath>
#include <QPolygonF>

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

QPainterPath rectangle(QRectF rect, Qt::FillRule rule = Qt::WindingFill)
{
    QPainterPath path;
    path.setFillRule(rule);
    path.addRect(rect);
    return path;
}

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
    const CoverageRegion coverage = fillCoverage(fill, QPoint(0, 0), QRect(-10, -10, 40, 40));
    EXPECT_EQ(rowOf(coverage, 1, 0, 5), row.row);
}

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
        EXPECT_EQ(coverage.at(5, 5), rule == Qt::WindingFill ? 255 : 0);
        EXPECT_EQ(coverage.at(1, 5), 255);
    }
}

TEST(FillRules, overlappingOutlinesOfOneDirection_coverOnceUnderWinding)
{
    QPainterPath path = rectangle(QRectF(0, 0, 6, 4));
    path.addRect(QRectF(2.5, 0, 6, 4));
    const CoverageRegion coverage = fillCoverage(flattenFill(path), QPoint(0, 0), QRect(0, 0, 10, 4));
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
    const CoverageRegion moved = fillCoverage(fill, QPoint(-1037, 2213), QRect(-1042, 2208, 60, 60));
    const CoverageRegion clipped = fillCoverage(fill, QPoint(0, 0), QRect(7, 9, 11, 13));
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
        path.closeSubpath();
        const FlatFill fill = flattenFill(path);
        const CoverageRegion whole = fillCoverage(fill, QPoint(0, 0), QRect(-2, -2, 64, 54));
        ASSERT_FALSE(whole.isEmpty());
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
        const QRectF normal = rect.normalized();
        path.moveTo(normal.topLeft());
        path.lineTo(normal.bottomLeft());
        path.lineTo(normal.bottomRight());
        path.lineTo(normal.topRight());
        path.closeSubpath();
    }
    path.addEllipse(QRectF(3.3, 1.7, 41.2, 9.1));
    const FlatFill fill = flattenFill(path);
    const QRect plane(-3, -2, 70, 16);
    const CoverageRegion whole = fillCoverage(fill, QPoint(0, 0), plane);
    ASSERT_FALSE(whole.isEmpty());
    int differing = 0;
    int partial = 0;
    for (int x = plane.left(); x <= plane.right(); ++x) {
        const CoverageRegion column =
            fillCoverage(fill, QPoint(0, 0), QRect(x, plane.top(), 1, plane.height()));
        for (int y = plane.top(); y <= plane.bottom(); ++y) {
            differing += column.at(x, y) != whole.at(x, y);
            partial += whole.at(x, y) > 0 && whole.at(x, y) < 255;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(partial, 0);
}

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
        fillCoverage(flattenFill(rectangle(QRectF(0.5, 0.5, 2.2, 90.7))), QPoint(0, 0),
                     QRect(-5, -5, 8, 200));
        CoverageRegion expected = ink;
        paintOver(expected, fillCoverage(fill, origin, row.target));
        CoverageRegion laid = ink;
        paintFillOver(laid, fill, origin, ink.rect);
        EXPECT_EQ(laid.rect, expected.rect);
        EXPECT_EQ(laid.values, expected.values) << "fill moved by " << origin.x() << ", " << origin.y();

        // Ink in a band of rows only, the rest zero: the rows outside the band are written.
        const QRect band(row.target.left(), row.target.top() + 2, row.target.width(), 3);
        CoverageRegion banded = CoverageRegion::zero(row.target);
        for (int y = band.top(); y <= band.bottom(); ++y)
            std::copy_n(ink.row(y), row.target.width(), banded.row(y));
        CoverageRegion bandExpected = banded;
        paintOver(bandExpected, fillCoverage(fill, origin, row.target));
        paintFillOver(banded, fill, origin, band);
        EXPECT_EQ(banded.values, bandExpected.values) << "ink in a band, fill moved by " << origin.x();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FillLaidOver,
    ::testing::Values(FillOverCase{"windingAllOfIt", Qt::WindingFill, QRect(-4, -3, 70, 20)},
                      FillOverCase{"oddEvenAllOfIt", Qt::OddEvenFill, QRect(-4, -3, 70, 20)},
                      FillOverCase{"cutInside", Qt::WindingFill, QRect(9, 4, 23, 5)},
                      FillOverCase{"cutAcrossTheLeft", Qt::OddEvenFill, QRect(-9, 2, 20, 30)},
                      FillOverCase{"oneColumn", Qt::WindingFill, QRect(30, -2, 1, 20)},
                      FillOverCase{"beside", Qt::WindingFill, QRect(80, 0, 10, 10)}),
    RowName());

TEST(PaintOver, secondFill_laysOverTheFirstAsAPainterDoes)
{
    CoverageRegion target = CoverageRegion::zero(QRect(0, 0, 3, 1));
    target.values = {0, 128, 255};
    CoverageRegion source = CoverageRegion::zero(QRect(0, 0, 3, 1));
    source.values = {128, 128, 128};
    paintOver(target, source);
    // 128 + 128 × 127 / 255 = 191.75, rounded.
    EXPECT_EQ(target.values, (std::vector<std::uint8_t>{128, 192, 255}));
}

} // namespace
