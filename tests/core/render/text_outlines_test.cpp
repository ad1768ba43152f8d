/*
 * Checks two properties of text built from glyph outlines: that rasterising a text gives the same
 * coverage whatever was drawn before it, and that an underline is as long as the advance Qt
 * measures. Both suites take their rows from a table of cases and build the font with madeFont,
 * which starts from default values and lets the row adjust them. The first goes through
 * rasteriseText and compares whole coverage regions. The second stops one step earlier, at the
 * flat fills of textOutlines, and reads the underline's extent from its edges.
 */
#include "core/render/fast_ring_engine.h"
#include "core/text/drawn_text.h"
#include "core/text/text_draw.h"
#include "support/named_rows.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct OutlineCase
{
    // GoogleTest makes the test's name with the generator RowName(), so the names in one table
    // must be unique and hold only letters, digits and underscores.
    const char *name;
    float size;
    bool vertical;
    bool bold;
};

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
    // This drawing and the one before the second raster use different shifts, 0.3 and 0.7, so an
    // offset carried over from either would make the two rasters differ.
    drawSomethingElse(QStringLiteral("IPAPGothic"), 0.3);
    const CoverageRegion first = rasteriseText(font, text, {200, 200}, plane);
    drawSomethingElse(QStringLiteral("IPAPGothic"), 0.7);
    const CoverageRegion again = rasteriseText(font, text, {200, 200}, plane);
    // Two empty regions would also compare equal, so the first one must hold something before the
    // comparison proves anything.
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
                         RowName());

struct RuleCase
{
    const char *name;
    const char *face;
    float size;
    bool bold;
    const char16_t *text;
};

class UnderlinedRow : public ::testing::TestWithParam<RuleCase>
{
};

// The underline runs along the line's whole advance, trailing blanks and characters of a fallback
// face included, centred on the reference point: the same advance the font's metrics give.
TEST_P(UnderlinedRow, ruleSpansTheMetricsAdvance_centredOnTheReference)
{
    const RuleCase &row = GetParam();
    const TextFont font = madeFont(QString::fromLatin1(row.face), row.size, [&row](FontSpec &fontSpec) {
        fontSpec.Underline = true;
        fontSpec.Bold = row.bold;
    });
    const QString text = QString::fromUtf16(row.text);
    QFont glyphFont = font.font;
    glyphFont.setUnderline(false);
    // The device only supplies the resolution for the metrics, so one pixel is enough.
    const QImage device(1, 1, QImage::Format_Alpha8);
    const qreal advance = QFontMetricsF(glyphFont, &device).horizontalAdvance(text);
    ASSERT_GT(advance, 0.0);

    const TextOutlines outlines = textOutlines(font, text);
    ASSERT_GE(outlines.fills.size(), 2u);
    // The rule is expected as the last fill, after at least one for the lettering.
    const FlatFill &rule = outlines.fills.back();
    ASSERT_FALSE(rule.edges.empty());
    std::int32_t left = rule.edges.front().x0;
    std::int32_t right = left;
    // An edge can run in either direction, so both of its ends count towards the extent.
    for (const FlatFill::Edge &edge : rule.edges) {
        left = std::min({left, edge.x0, edge.x1});
        right = std::max({right, edge.x0, edge.x1});
    }
    // Outline coordinates are whole 1/256ths of a pixel. Adding a half before floor rounds to the
    // nearest and sends halves upwards on both sides of zero: -0.5 becomes 0, where std::round
    // would give -1.
    const auto inSubpixels = [](qreal x) { return static_cast<std::int32_t>(std::floor(x * 256.0 + 0.5)); };
    EXPECT_EQ(left, inSubpixels(-advance / 2.0));
    // The right end is rounded from its own exact position, not from the rounded left end plus a
    // rounded width. With an advance of 10.01 the ends are -1281 and 1281, whereas the width alone
    // rounds to 2563 and would put the right end at 1282.
    EXPECT_EQ(right, inSubpixels(-advance / 2.0 + advance));
}

INSTANTIATE_TEST_SUITE_P(Lines, UnderlinedRow,
                         ::testing::Values(RuleCase{"kanaAndLetters", "IPAPGothic", 30, false, u"あA文字"},
                                           RuleCase{"trailingBlanks", "IPAPGothic", 30, false,
                                                    u"  空白 を含む  "},
                                           RuleCase{"fallbackFace", "IPAPGothic", 30, false, u"A한😀B"},
                                           RuleCase{"latinFace", "DejaVu Sans", 30, false, u"Hello, World "},
                                           RuleCase{"largeOutlines", "IPAPGothic", 80, false, u"装飾 ABC"},
                                           RuleCase{"bold", "DejaVu Sans", 30, true, u"Bold ñ "}),
                         RowName());

} // namespace
