/*
 * Draws a single emoji through PrintFont and PrintFontTransparent and checks that it keeps its own
 * colours while outlines still form around it. The ColourGlyph cases each render one design with
 * both ring engines, demand identical pictures, and then count pixels by colour. The transparent
 * test compares one pixel and the lettering bounds with the opaque drawing. Both depend on an
 * installed colour font, so they ask colourFaceInstalled() first and skip without it.
 */
#include "render_test_support.h"

#include "core/render/print_font.h"
#include "core/render/transparent_picture.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <ostream>
#include <string>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// Only a colour face has the sushi; without one installed there is nothing to draw.
bool colourFaceInstalled()
{
    return QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji"));
}

struct ColourCase
{
    const char *name;
    int type;
    float angle;
    bool vertical;
};

class ColourGlyph : public ::testing::TestWithParam<ColourCase>
{
protected:
    // A skip raised in SetUp keeps the test body from running, so the pixel counts are not judged
    // on a machine that has no colour glyph to draw.
    void SetUp() override
    {
        if (!colourFaceInstalled())
            GTEST_SKIP() << "fonts-noto-color-emoji is not installed";
    }
};

// The sushi is drawn in its own colours, its outlines grow around its silhouette, and the
// literal stamping draws the same pixels.
TEST_P(ColourGlyph, colourOnlyCharacter_hasInkColoursAndRings)
{
    const ColourCase &row = GetParam();
    ImageDesign design = designOf(QString::fromUtf16(u"\U0001F363"), 50, 5, 5);
    design.ImageSpec.Escape = row.angle;
    design.ImageSpec.UpToDown = row.vertical;
    const QSize size(200, 200);
    const QImage fast = PrintFont(design, row.type, size, kImagePictureOffsetTwips, RingEngine::Fast);
    EXPECT_EQ(fast, PrintFont(design, row.type, size, kImagePictureOffsetTwips, RingEngine::Reference));

    int outer = 0;
    int ownColours = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int slot = exactSlot(fast, x, y, design.colours);
            outer += slot == 1 ? 1 : 0;
            // Colours far from every slot's: the glyph's own.
            bool far = true;
            // A pixel counts when its summed channel distance is over 120 from each slot colour:
            // one that is off by 40 in red, green and blue sums to exactly 120 and does not count.
            for (const Colour colour : design.colours) {
                const QColor slotColour = toQColor(colour);
                const QRgb pixel = fast.pixel(x, y);
                far = far && std::abs(qRed(pixel) - slotColour.red()) +
                                     std::abs(qGreen(pixel) - slotColour.green()) +
                                     std::abs(qBlue(pixel) - slotColour.blue()) >
                                 120;
            }
            ownColours += far ? 1 : 0;
        }
    }
    EXPECT_GT(outer, 200) << "the outermost outline";
    EXPECT_GT(ownColours, 300) << "the glyph's own colours";
    EXPECT_FALSE(letteringBounds(design, row.type, size).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Designs, ColourGlyph,
                         ::testing::Values(ColourCase{"threeOutlines", 1, 0, false},
                                           ColourCase{"solid", 0, 0, false},
                                           ColourCase{"turned", 1, 30, false},
                                           ColourCase{"vertical", 2, 0, true}),
                         RowName());

TEST(ColourGlyphTransparent, colourOnlyCharacter_keepsItsColoursOnTransparency)
{
    // No fixture stands behind this test, so it has to make the check for the font itself.
    if (!colourFaceInstalled())
        GTEST_SKIP() << "fonts-noto-color-emoji is not installed";
    const ImageDesign design = designOf(QString::fromUtf16(u"\U0001F363"), 50, 5, 5);
    const QImage opaque = PrintFont(design, 5, {120, 120});
    const QImage transparent = PrintFontTransparent(design, 5, {120, 120});
    const QPoint middle(60, 60 - 20);
    EXPECT_EQ(qAlpha(transparent.pixel(middle)), 255);
    // The alpha byte is filled in on the left, so this compares the colours alone; the line before
    // has already checked the alpha.
    EXPECT_EQ(transparent.pixel(middle) | 0xFF000000u, opaque.pixel(middle));
    EXPECT_EQ(letteringBounds(design, 5, {120, 120}), letteringBounds(transparent));
}

} // namespace
