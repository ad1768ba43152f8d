#include "core/picture/metafile/metafile.h"
#include "core/picture/metafile/metafile_builder.h"
#include "core/picture/metafile/record_numbers.h"
#include "support/named_rows.h"

#include <QPolygon>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace glyfana {
namespace {

using namespace testing;
using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

constexpr QRgb kRed = 0xFFFF0000;
constexpr int kSide = 1000;

// count points on a circle filling the picture, each joined to the one step places further on:
// step 1 is a plain convex polygon, step count / 2 - 1 a star whose every edge crosses nearly
// every other and nearly every scan line.
QPolygon starPoints(int count, int step)
{
    QPolygon points;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * M_PI * i * step / count;
        points << QPoint(static_cast<int>(kSide / 2 + (kSide / 2 - 1) * std::cos(angle)),
                         static_cast<int>(kSide / 2 + (kSide / 2 - 1) * std::sin(angle)));
    }
    return points;
}

QByteArray pointWords(const QPolygon &points)
{
    QByteArray bytes;
    for (const QPoint &point : points)
        bytes += words16({point.x(), point.y()});
    return bytes;
}

QByteArray wmfPolygon(const QPolygon &points)
{
    return WmfBuilder(QRect(0, 0, kSide, kSide), 96)
        .record(META_CREATEBRUSHINDIRECT, words16({0}) + words32({colorRef(kRed)}) + words16({0}))
        .record(META_SELECTOBJECT, {0})
        .record(META_POLYGON, words16({static_cast<int>(points.size())}) + pointWords(points))
        .bytes();
}

QByteArray emfPolygon(const QPolygon &points)
{
    return EmfBuilder(kSide, kSide)
        .record(EMR_CREATEBRUSHINDIRECT, {1, 0, colorRef(kRed), 0})
        .record(EMR_SELECTOBJECT, {1})
        .record(EMR_POLYGON16, words32({0, 0, kSide, kSide, points.size()}) + pointWords(points))
        .bytes();
}

// records full-page copies of a two-by-two bitmap on a side-by-side picture.
QByteArray wmfStretchedBitmaps(int side, int records)
{
    const QByteArray dib = words32({40, 2, 2}) + words16({1, 24}) + words32({0, 0, 0, 0, 0, 0}) +
                           QByteArray(6, '\x40') + QByteArray(2, '\0') + QByteArray(6, '\x40') +
                           QByteArray(2, '\0');
    const QByteArray record = words32({0x00CC0020}) + words16({0, 2, 2, 0, 0, side, side, 0, 0}) + dib;
    WmfBuilder wmf(QRect(0, 0, side, side), 96);
    for (int i = 0; i < records; ++i)
        wmf.record(META_STRETCHDIB, record);
    return wmf.bytes();
}

// A rectangle around a small picture stroked with the widest pen there is.
QByteArray widePenRectangle()
{
    return EmfBuilder(100, 100)
        .record(EMR_CREATEPEN, {2, 0, 0x7FFFFFFF, 0, colorRef(kRed)})
        .record(EMR_SELECTOBJECT, {2})
        .record(EMR_RECTANGLE, {0, 0, 30000, 100})
        .bytes();
}

struct BudgetCase
{
    const char *name;
    std::function<QByteArray()> build;
    bool cutShort;
};

class DrawingBudget : public ::testing::TestWithParam<BudgetCase>
{
};

// The budget counts what the painter does, not what the file looks like: a thousand points
// cost little as a plain polygon and far too much as a star of the same size.
TEST_P(DrawingBudget, costlyDrawing_stopsAtTheBudgetWithWhatItDrew)
{
    const MetafileResult result = renderMetafile(GetParam().build());
    ASSERT_TRUE(result.ok()) << result.error.text().toStdString();
    EXPECT_EQ(result.cutShort, GetParam().cutShort);
}

const BudgetCase kBudgetCases[] = {
    {"wmfConvexPolygonOfThousandPoints", [] { return wmfPolygon(starPoints(1000, 1)); }, false},
    {"wmfStarOfThousandPoints", [] { return wmfPolygon(starPoints(1000, 499)); }, true},
    {"wmfStarOfTwentyPoints", [] { return wmfPolygon(starPoints(20, 9)); }, false},
    {"emfConvexPolygonOfThousandPoints", [] { return emfPolygon(starPoints(1000, 1)); }, false},
    {"emfStarOfThousandPoints", [] { return emfPolygon(starPoints(1000, 499)); }, true},
    {"fewFullPageBitmaps", [] { return wmfStretchedBitmaps(300, 100); }, false},
    {"manyFullPageBitmaps", [] { return wmfStretchedBitmaps(300, 6000); }, true},
    {"penFarWiderThanThePicture", [] { return widePenRectangle(); }, false},
};

INSTANTIATE_TEST_SUITE_P(Drawings, DrawingBudget, ::testing::ValuesIn(kBudgetCases), RowName());

// What was drawn before the budget ran out stays in the picture.
TEST(DrawingBudget, bitmapsBeforeTheBudgetRanOut_areKept)
{
    const MetafileResult result = renderMetafile(wmfStretchedBitmaps(300, 6000));
    ASSERT_TRUE(result.cutShort);
    EXPECT_EQ(result.image.pixel(150, 150), qRgb(0x40, 0x40, 0x40));
}

// Such a pen covers the picture; drawn as the part of its stroke on the picture, it costs little.
TEST(DrawingBudget, penFarWiderThanThePicture_coversIt)
{
    const MetafileResult result = renderMetafile(widePenRectangle());
    ASSERT_FALSE(result.cutShort);
    EXPECT_EQ(result.image.pixel(50, 50), kRed);
}

// A costly fill is left out whole rather than drawn for as long as it takes.
TEST(DrawingBudget, starPastTheBudget_isLeftOut)
{
    const MetafileResult result = renderMetafile(wmfPolygon(starPoints(1000, 499)));
    ASSERT_TRUE(result.cutShort);
    EXPECT_EQ(qAlpha(result.image.pixel(kSide / 2, kSide / 2)), 0);
    EXPECT_EQ(renderMetafile(wmfPolygon(starPoints(1000, 1))).image.pixel(kSide / 2, kSide / 2), kRed);
}

} // namespace
} // namespace glyfana
