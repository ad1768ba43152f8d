/*
 * Checks that cutting an outline down to the neighbourhood of the picture does not change what is
 * seen. Each outline, with coordinates reaching far outside a 64-pixel image in three of the four
 * cases, is painted once whole and once after clipForStroke or clipForFill, and the two images are
 * compared. A last test covers an outline that misses the kept area altogether.
 */
#include "core/picture/metafile/outline_clipping.h"
#include "support/named_rows.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;
using metafile::clipForFill;
using metafile::clipForStroke;

constexpr int kSide = 64;

QImage painted(const std::function<void(QPainter &)> &paint)
{
    QImage picture(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return picture;
}

// Both images are painted in black on transparent, so coverage shows in the alpha channel alone
// and the colours need no comparison.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    }
    return largest;
}

struct OutlineCase
{
    const char *name;
    std::function<QPainterPath()> outline;
};

const OutlineCase kOutlines[] = {
    {"starOfLongEdges",
     [] {
         QPainterPath path(QPointF(32, -40000));
         path.lineTo(50000, 60000);
         path.lineTo(-30000, 20000);
         path.lineTo(60000, 10000);
         path.lineTo(-40000, 70000);
         path.closeSubpath();
         return path;
     }},
    {"polylineLeavingAndComingBack",
     [] {
         // An open line that enters, leaves to the right and returns lower down, so the cut has to
         // keep separate visible pieces.
         QPainterPath path(QPointF(-90000, 20));
         path.lineTo(30, 20);
         path.lineTo(90000, 25);
         path.lineTo(40, 50);
         path.lineTo(10, 44);
         return path;
     }},
    {"hugeEllipse",
     [] {
         // The centre is at x = 0 and the top at y = 30, so a nearly flat stretch of the curve
         // crosses the picture.
         QPainterPath path;
         path.addEllipse(QRectF(-50000, 30, 100000, 90000));
         return path;
     }},
    {"rectanglePartlyOutside",
     [] {
         // Spans x from -20 to 40 and y from 10 to 100: the top and right edges cross the picture,
         // the left and bottom ones lie outside even the wider area kept for stroking.
         QPainterPath path;
         path.addRect(QRectF(-20, 10, 60, 90));
         return path;
     }},
};

class OutlineClipping : public ::testing::TestWithParam<OutlineCase>
{
};

TEST_P(OutlineClipping, cutOutline_strokesTheSameInsideThePicture)
{
    const QPainterPath outline = GetParam().outline();
    QPen pen(Qt::black, 6.0);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(2.0);
    // A miter may reach the pen's width times the limit, 6 * 2 = 12 pixels, from its corner; two
    // more are a margin. A cut made nearer than these 14 pixels could show its line ends or lost
    // joins inside the picture.
    const double reach = 6.0 * 2.0 + 2.0;
    const QPainterPath cut =
        clipForStroke(outline, QRectF(-reach, -reach, kSide + 2 * reach, kSide + 2 * reach));
    const QImage whole = painted([&](QPainter &painter) { painter.strokePath(outline, pen); });
    const QImage pieces = painted([&](QPainter &painter) { painter.strokePath(cut, pen); });
    EXPECT_LE(largestDifference(whole, pieces), 2);
}

TEST_P(OutlineClipping, cutOutline_fillsTheSameInsideThePicture)
{
    // The star crosses itself, so the two rules fill it differently, and the cut has to preserve
    // how often the outline winds round each visible point.
    for (const Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
        QPainterPath outline = GetParam().outline();
        outline.setFillRule(rule);
        // A fill does not spread beyond its outline, so a margin of two pixels is enough here.
        const QPainterPath cut = clipForFill(outline, QRectF(-2, -2, kSide + 4, kSide + 4));
        const QImage whole = painted([&](QPainter &painter) { painter.fillPath(outline, Qt::black); });
        const QImage pieces = painted([&](QPainter &painter) { painter.fillPath(cut, Qt::black); });
        EXPECT_LE(largestDifference(whole, pieces), 2) << (rule == Qt::WindingFill ? "winding" : "odd-even");
    }
}

INSTANTIATE_TEST_SUITE_P(Outlines, OutlineClipping, ::testing::ValuesIn(kOutlines), RowName());

TEST(OutlineClipping, outlineFarOutside_leavesNothingToDraw)
{
    QPainterPath path(QPointF(1000, 1000));
    path.lineTo(5000, 1000);
    path.cubicTo(6000, 2000, 7000, 3000, 1000, 3000);
    const QRectF keep(0, 0, 64, 64);
    EXPECT_TRUE(clipForStroke(path, keep).isEmpty());
    EXPECT_TRUE(clipForFill(path, keep).isEmpty());
}

} // namespace
} // namespace glyfana
