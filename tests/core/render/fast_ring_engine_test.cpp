/*
 * Draws text through rasteriseText and layerCoverage and judges the result pixel by pixel. Text
 * drawn in small tiles is held against the same text drawn in one call, and the Fast ring engine
 * against a known flat picture or the Reference engine. The fonts all come from ipaFont, so the
 * tests differ only in size, angle, direction and ring.
 */
#include "core/render/fast_ring_engine.h"
#include "core/render/ring_engine.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// MakeFont also fills a LOGFONT and a pixels-per-point value; both are dropped here because these
// tests need only the returned font.
TextFont ipaFont(float size, float angle = 0, bool vertical = false)
{
    FontSpec fontSpec;
    fontSpec.FaceName = QStringLiteral("IPAPGothic");
    fontSpec.Size = size;
    fontSpec.Escape = angle;
    fontSpec.UpToDown = vertical;
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    return MakeFont(fontSpec, logFont, pixelsPerPoint);
}

struct TileCase
{
    const char *name;
    float size;
    float angle;
    bool vertical;
    int tileSide;
};

class TextRaster : public ::testing::TestWithParam<TileCase>
{
};

// Tiles cut through glyphs; each tile must still hold exactly the pixels of one whole drawing.
TEST_P(TextRaster, drawnInTiles_equalsOneDrawing)
{
    const TileCase &row = GetParam();
    const TextFont font = ipaFont(row.size, row.angle, row.vertical);
    const QString text = QStringLiteral("字gA");
    // The plane starts at negative coordinates, so the result must hold on both sides of zero.
    // None of the tile sides used below divides 260 or 220.
    const QRect plane(-40, -30, 260, 220);
    const QPoint anchor(90, 100);
    const CoverageRegion whole = rasteriseText(font, text, anchor, plane);
    const CoverageRegion tiled = rasteriseText(font, text, anchor, plane, row.tileSide);
    // Two empty regions would be equal as well, so without ink the comparisons below would prove
    // nothing.
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_EQ(tiled.rect, whole.rect);
    EXPECT_TRUE(tiled.values == whole.values);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TextRaster,
                         ::testing::Values(TileCase{"cachedGlyphsSmallTiles", 20, 0, false, 7},
                                           TileCase{"outlinesAbove64Pixels", 60, 0, false, 32},
                                           TileCase{"rotated", 40, 45, false, 50},
                                           TileCase{"vertical", 40, 0, true, 19}),
                         RowName());

TEST(TextRaster, emptyTextOrRectangle_hasNoInk)
{
    const TextFont font = ipaFont(30);
    EXPECT_TRUE(rasteriseText(font, QString(), {20, 20}, QRect(0, 0, 50, 50)).isEmpty());
    EXPECT_TRUE(rasteriseText(font, QStringLiteral("A"), {20, 20}, QRect()).isEmpty());
    // The anchor lies 450 pixels past the right and bottom edges, much further than a glyph of
    // size 30 reaches back.
    EXPECT_TRUE(rasteriseText(font, QStringLiteral("A"), {500, 500}, QRect(0, 0, 50, 50)).isEmpty());
}

// A half-side far beyond any slider only makes every window hold the whole text; the raster it
// needs stays the size of the ink.
TEST(FastRingEngine, enormousHalfSide_coversThePictureWithTheTextsDarkest)
{
    const TextFont font = ipaFont(30);
    // 20000 still fits a signed sixteen-bit number, so this half-side does not wrap as those in
    // the next test do.
    const Layer layer{1, {Ring{20000, {30, 20}}}};
    const QImage coverage = layerCoverage(font, QStringLiteral("■"), layer, {60, 40}, RingEngine::Fast);
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *row = coverage.constScanLine(y);
        EXPECT_TRUE(std::all_of(row, row + coverage.width(), [](uchar value) { return value == 255; })) << y;
    }
}

TEST(FastRingEngine, halfSideBeyondSixteenBits_wrapsAsLiteralStampingDoes)
{
    const TextFont font = ipaFont(30);
    // 65536 + 1 is half-side 1 in sixteen bits; 40000 wraps to a negative one and draws nothing.
    const Layer wrapsToOne{1, {Ring{65537, {30, 30}}}};
    // 40000 - 65536 = -25536.
    const Layer wrapsNegative{1, {Ring{40000, {30, 30}}}};
    for (const Layer &layer : {wrapsToOne, wrapsNegative}) {
        EXPECT_TRUE(layerCoverage(font, QStringLiteral("A"), layer, {60, 40}, RingEngine::Fast) ==
                    layerCoverage(font, QStringLiteral("A"), layer, {60, 40}, RingEngine::Reference));
    }
    // Equality with the reference would also hold if both engines drew the same ink, so the empty
    // result is checked by itself.
    const QImage none = layerCoverage(font, QStringLiteral("A"), wrapsNegative, {60, 40}, RingEngine::Fast);
    EXPECT_EQ(*std::max_element(none.constBits(), none.constBits() + none.sizeInBytes()), 0);
}

} // namespace
