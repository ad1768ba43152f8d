#include "core/render/fast_ring_engine.h"
#include "core/text/drawn_text.h"
#include "core/text/text_draw.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

using namespace glyfana;

namespace {

struct OutlineCase
{
    const char *name;
    float size;
    bool vertical;
    bool bold;
};

void PrintTo(const OutlineCase &row, std::ostream *out)
{
    *out << row.name;
}

class RasterHistory : public ::testing::TestWithParam<OutlineCase>
{
};

// The raster is drawn from outlines at every size, so small lettering must not take the
// sub-pixel offset of whatever glyph images were loaded last either.
TEST_P(RasterHistory, sameTextAfterOtherDrawing_givesTheSameRaster)
{
    const OutlineCase &row = GetParam();
    const TextFont font = madeFont(QStringLiteral("IPAPGothic"), row.size, [&row](FontSpec &fontSpec) {
        fontSpec.UpToDown = row.vertical;
        fontSpec.Bold = row.bold;
    });
    const QString text = QString::fromUtf16(u"文字ABC");
    const QRect plane(0, 0, 400, 400);
    drawSomethingElse(QStringLiteral("IPAPGothic"), 0.3);
    const CoverageRegion first = rasteriseText(font, text, {200, 200}, plane);
    drawSomethingElse(QStringLiteral("IPAPGothic"), 0.7);
    const CoverageRegion again = rasteriseText(font, text, {200, 200}, plane);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(again.rect, first.rect);
    EXPECT_TRUE(again.values == first.values);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RasterHistory,
                         ::testing::Values(OutlineCase{"smallRow", 12, false, false},
                                           OutlineCase{"mediumRow", 30, false, false},
                                           OutlineCase{"mediumColumn", 30, true, false},
                                           OutlineCase{"mediumBold", 30, false, true},
                                           OutlineCase{"largeRow", 60, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
