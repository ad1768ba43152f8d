/*
 * Checks how the texts of the number boxes become a font specification, and what previewPicture
 * draws from them for decoration types 0 to 6. inputsOf builds the inputs with five colours so
 * distinct that a pixel's exact colour tells its slot, slot 0 being the ground. The pictures are
 * then measured by the set of colours in them or by the bounds of whatever differs from the
 * ground. Several tests subtract the bounds of plain type 5 from those of a decorated type, so the
 * shape of the letters cancels out and only the reach of the decoration remains.
 */
#include "core/render/preview.h"

#include "core/render/layers.h"
#include "core/text/make_font.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// The inner size of the settings window's preview box at 96 dpi.
const QSize kPreviewInner(85, 69);

// Black, red, green, blue and yellow, in slot order. Tests look for exact matches, so the colours
// must stay distinct, and black must stay in slot 0 because some tests pass 0 as the ground to
// inkBounds.
ColourSet farApartColours()
{
    return {rgbColour(0, 0, 0), rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 255),
            rgbColour(255, 255, 0)};
}

// The defaults are an upright sample at full width. A test varies only what it is about, so
// changing a default here shifts the expected numbers of several tests.
PreviewInputs inputsOf(int type, const QString &size = QStringLiteral("50"), int bordering = 5, int solid = 5)
{
    PreviewInputs inputs;
    inputs.face = QStringLiteral("IPAPGothic");
    inputs.sizeText = size;
    inputs.widthText = QStringLiteral("100");
    inputs.angleText = QStringLiteral("0");
    inputs.decorationType = type;
    inputs.bordering = bordering;
    inputs.solid = solid;
    inputs.colours = farApartColours();
    return inputs;
}

QRgb rgbOf(Colour colour)
{
    // QColor::rgb() gives an opaque value, which is why pixels are OR-ed with 0xFF000000 before
    // they are compared with it.
    return toQColor(colour).rgb();
}

// The exact colours present in a picture, edges between layers aside.
std::set<QRgb> coloursIn(const QImage &picture)
{
    std::set<QRgb> found;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            found.insert(picture.pixel(x, y) | 0xFF000000);
    }
    return found;
}

// Any pixel that is not exactly the ground counts, antialiased edges included. The bounds start as
// a null rectangle, which a union ignores, so a picture of bare ground returns a null QRect.
QRect inkBounds(const QImage &picture, Colour ground)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) | 0xFF000000) != rgbOf(ground))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Where the letters' face covers a pixel fully: the sample grown by one pixel about the centre.
QImage faceCoverage(const PreviewInputs &inputs)
{
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    // The font comes from the same inputs as the picture under test, and the ring is centred at
    // (42, 34), half of 85 by 69 rounded down. The mask lines up with the picture only while both
    // agree on these.
    const TextFont font = MakeFont(previewFontSpec(inputs), logFont, pixelsPerPoint);
    const QPoint centre(kPreviewInner.width() / 2, kPreviewInner.height() / 2);
    return layerCoverage(font, previewSample(), Layer{0, {Ring{1, centre}}}, kPreviewInner,
                         RingEngine::Reference);
}

struct FontSizeCase
{
    const char *name;
    const char *size;
    float points;
};

class PreviewFontSizeTest : public ::testing::TestWithParam<FontSizeCase>
{
};

struct NumberBoxCase
{
    const char *name;
    const char *width;
    const char *angle;
    int aspect;
    float escape;
};

class PreviewNumberBoxTest : public ::testing::TestWithParam<NumberBoxCase>
{
};

struct FaceCase
{
    const char *name;
    int type;
    // Index into the inputs' colours of the one the face is painted in.
    int faceSlot;
};

class PreviewFaceTest : public ::testing::TestWithParam<FaceCase>
{
};

struct ExtrusionCase
{
    const char *name;
    const char *size;
    int solid;
    int rightReach; // how far the extruded outline reaches right of the plain face
};

class PreviewExtrusionTest : public ::testing::TestWithParam<ExtrusionCase>
{
};

} // namespace

TEST_P(PreviewFontSizeTest, sizeBox_givesThreeTenthsRoundedDown)
{
    PreviewInputs inputs = inputsOf(1, QLatin1String(GetParam().size));
    EXPECT_FLOAT_EQ(previewFontSpec(inputs).Size, GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PreviewFontSizeTest,
                         ::testing::Values(FontSizeCase{"fifty", "50", 15},
                                           FontSizeCase{"fiftyFive", "55", 16}, FontSizeCase{"ten", "10", 3},
                                           FontSizeCase{"hundred", "100", 30},
                                           FontSizeCase{"fractionBeforeScaling", "56.7", 17},
                                           FontSizeCase{"leadingNumberOfTyping", "60abc", 18},
                                           FontSizeCase{"belowRangeHeldToTen", "5", 3},
                                           FontSizeCase{"noNumberHeldToTen", "abc", 3},
                                           FontSizeCase{"hugeHeldToHundred", "1e999", 30}),
                         RowName());

// Width is rounded to a whole number with halves to even, 100.5 to 100 but 101.5 to 102, and held
// to 10 to 300. The angle keeps its fraction and is held to 0 to 360. 99999 must be held before it
// is narrowed: cut to sixteen signed bits it would be -31073 and end at 10 rather than 300. The
// prefixes &H and &O read as hexadecimal and octal, so &H20 is 32 and &O12 is 10.
TEST_P(PreviewNumberBoxTest, widthAndAngleBoxes_areReadAndHeldToTheSliderRange)
{
    PreviewInputs inputs = inputsOf(1);
    inputs.widthText = QLatin1String(GetParam().width);
    inputs.angleText = QLatin1String(GetParam().angle);
    const FontSpec fontSpec = previewFontSpec(inputs);
    EXPECT_EQ(fontSpec.Aspect, GetParam().aspect);
    EXPECT_FLOAT_EQ(fontSpec.Escape, GetParam().escape);
}

INSTANTIATE_TEST_SUITE_P(Boxes, PreviewNumberBoxTest,
                         ::testing::Values(NumberBoxCase{"plain", "100", "0", 100, 0},
                                           NumberBoxCase{"widthHalfToEven", "100.5", "12.5", 100, 12.5f},
                                           NumberBoxCase{"widthHalfUpToEven", "101.5", "45", 102, 45},
                                           NumberBoxCase{"widthPastSixteenBits", "99999", "361", 300, 360},
                                           NumberBoxCase{"negative", "-5", "-30", 10, 0},
                                           NumberBoxCase{"hexadecimal", "&H20", "&O12", 32, 10}),
                         RowName());

TEST_P(PreviewFaceTest, faceOfTheSample_isPaintedInTheTypesLastColour)
{
    const PreviewInputs inputs = inputsOf(GetParam().type);
    // The picture uses the reference engine because faceCoverage does.
    const QImage picture = previewPicture(inputs, kPreviewInner, RingEngine::Reference);
    const QImage face = faceCoverage(inputs);
    int facePixels = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            // Partly covered pixels blend the face with what lies under it, so only full coverage
            // has a predictable colour.
            if (qAlpha(face.pixel(x, y)) != 255)
                continue;
            ++facePixels;
            ASSERT_EQ(picture.pixel(x, y) | 0xFF000000, rgbOf(inputs.colours[GetParam().faceSlot]))
                << "at " << x << ", " << y;
        }
    }
    // Without this count an empty mask would pass, since the loop would compare nothing.
    EXPECT_GT(facePixels, 50);
}

INSTANTIATE_TEST_SUITE_P(Types, PreviewFaceTest,
                         ::testing::Values(FaceCase{"solid", 0, 4}, FaceCase{"threeOutlines", 1, 4},
                                           FaceCase{"twoOutlines", 2, 3}, FaceCase{"oneOutline", 3, 2},
                                           FaceCase{"shadow", 4, 2}, FaceCase{"plain", 5, 1}),
                         RowName());

// Type 6 lies past the six types that draw something. The set must hold exactly one colour, so
// even a single blended pixel would fail the test.
TEST(Preview, noTypeSet_showsColourOneOnly)
{
    const PreviewInputs inputs = inputsOf(6);
    const QImage picture = previewPicture(inputs, kPreviewInner);
    ASSERT_EQ(picture.size(), kPreviewInner);
    EXPECT_EQ(coloursIn(picture), std::set<QRgb>{rgbOf(inputs.colours[0])});
}

TEST(Preview, outlines_keepTheirFullPixelWidthsBesideTheSmallLetters)
{
    // Outermost outline half-sides [1.8 B]: 2 for B = 1, 9 for B = 5, 18 for B = 10; the plain
    // face reaches 1 beyond the letters.
    for (const auto &[bordering, wide] : {std::pair{1, 2}, std::pair{5, 9}, std::pair{10, 18}}) {
        const QRect outlined =
            inkBounds(previewPicture(inputsOf(1, QStringLiteral("50"), bordering), kPreviewInner), 0);
        const QRect plain =
            inkBounds(previewPicture(inputsOf(5, QStringLiteral("50"), bordering), kPreviewInner), 0);
        // The plain face already reaches 1 beyond the letters, so the outline shows one less than
        // its half-side: 8 pixels on either side for Bordering 5.
        EXPECT_EQ(plain.left() - outlined.left(), wide - 1) << "Bordering " << bordering;
        EXPECT_EQ(outlined.right() - plain.right(), wide - 1) << "Bordering " << bordering;
    }
}

// The depth uses the number in the size box, not the reduced point size. For 50 and Solid 5 it is
// 2.5, rounded to 2, and the reach is 2 + 9 - 1 = 10; from the 15 points it would be 0.75, rounded
// to 1, and the reach 9. A depth of 0 expects a reach of 0 rather than 8, because the outlines go
// along with the extrusion.
TEST_P(PreviewExtrusionTest, solidType_extrudesBySizeTimesSolidUnscaled)
{
    const ExtrusionCase &row = GetParam();
    const QString size = QLatin1String(row.size);
    const QRect solid = inkBounds(previewPicture(inputsOf(0, size, 5, row.solid), kPreviewInner), 0);
    const QRect plain = inkBounds(previewPicture(inputsOf(5, size, 5, row.solid), kPreviewInner), 0);
    EXPECT_EQ(solid.right() - plain.right(), row.rightReach);
    EXPECT_EQ(solid.bottom() - plain.bottom(), row.rightReach);
}

// Depth n = size × Solid / 100, halves to even; the outermost outline (half-side 9 for B = 5)
// then reaches n + 9 - 1 right of the face.
INSTANTIATE_TEST_SUITE_P(Depths, PreviewExtrusionTest,
                         ::testing::Values(ExtrusionCase{"depthTwoOfFive", "50", 5, 10},
                                           ExtrusionCase{"depthTwoOfThree", "50", 3, 10},
                                           ExtrusionCase{"depthFourOfSeven", "50", 7, 12},
                                           ExtrusionCase{"noDepthOfOne", "50", 1, 0},
                                           ExtrusionCase{"noDepthAtSizeTen", "10", 5, 0},
                                           ExtrusionCase{"noDepthWithoutSolid", "50", 0, 0}),
                         RowName());

// Edge pixels between the black ground and the yellow face are darker yellows, so blending cannot
// produce the red, green or blue of slots 1 to 3. Finding one of them means an outline was drawn.
TEST(Preview, solidTypeWithoutDepth_showsOnlyTheFaceOnColourOne)
{
    const PreviewInputs inputs = inputsOf(0, QStringLiteral("50"), 5, 0);
    const std::set<QRgb> found = coloursIn(previewPicture(inputs, kPreviewInner));
    for (int slot : {1, 2, 3})
        EXPECT_EQ(found.count(rgbOf(inputs.colours[slot])), 0u) << "slot " << slot;
    EXPECT_EQ(found.count(rgbOf(inputs.colours[4])), 1u);
}

// Slot 1 is the shadow and slot 2 the face. With Solid 0 both cover the same pixels, so no pure
// red is left. The second picture, with Solid 5, shows that the red does appear once the shadow
// moves, and keeps the first check from passing merely because no shadow is drawn.
TEST(Preview, shadowWithoutOffset_liesWhollyUnderTheFace)
{
    const PreviewInputs inputs = inputsOf(4, QStringLiteral("50"), 5, 0);
    const std::set<QRgb> withoutOffset = coloursIn(previewPicture(inputs, kPreviewInner));
    EXPECT_EQ(withoutOffset.count(rgbOf(inputs.colours[1])), 0u);
    const std::set<QRgb> withOffset =
        coloursIn(previewPicture(inputsOf(4, QStringLiteral("50"), 5, 5), kPreviewInner));
    EXPECT_EQ(withOffset.count(rgbOf(inputs.colours[1])), 1u);
}

// Both 1e999 texts are beyond the range of a double, and the hexadecimal angle needs 48 bits. More
// than one colour in the result means that lettering was still drawn, not just the ground.
TEST(Preview, numberBoxesHoldingAnything_stillDraw)
{
    PreviewInputs inputs = inputsOf(0, QStringLiteral("1e999"), 10, 20);
    inputs.widthText = QStringLiteral("-1e999");
    inputs.angleText = QStringLiteral("&HFFFFFFFFFFFF");
    const QImage picture = previewPicture(inputs, kPreviewInner);
    EXPECT_EQ(picture.size(), kPreviewInner);
    EXPECT_GT(coloursIn(picture).size(), 1u);
}

namespace {

struct ScaledCase
{
    const char *name;
    int type;
};

class ScaledPreview : public ::testing::TestWithParam<ScaledCase>
{
};

} // namespace

// For a screen of two device pixels to a logical one the preview is drawn afresh at twice every
// length, not enlarged: its lettering reaches twice as far (the rings' widths too, or the ink
// would fall short by a ring), and its pixels do not come in equal pairs.
TEST_P(ScaledPreview, atScaleTwo_isTheSameDesignDrawnTwiceAsLarge)
{
    // Solid 6 at size 50 gives a depth of exactly 3, so no rounding of halves enters the
    // comparison of the two scales.
    const PreviewInputs inputs = inputsOf(GetParam().type, QStringLiteral("50"), 8, 6);
    const QImage single = previewPicture(inputs, kPreviewInner);
    const QImage doubled = previewPicture(inputs, kPreviewInner, RingEngine::Fast, 2);
    ASSERT_EQ(doubled.size(), kPreviewInner * 2);

    const QRect ink = inkBounds(single, inputs.colours[0]);
    const QRect doubledInk = inkBounds(doubled, inputs.colours[0]);
    ASSERT_FALSE(ink.isEmpty());
    // Glyph outlines are hinted at each size, so the edges may move by a pixel or two.
    EXPECT_NEAR(doubledInk.width(), 2 * ink.width(), 4);
    EXPECT_NEAR(doubledInk.height(), 2 * ink.height(), 4);
    // Even exact doubling moves the whole-number centre: ink in columns 10 to 19 has its centre at
    // 14, and doubled to 20 to 39 at 29, not 28. The tolerance has to cover that as well as the
    // hinting.
    EXPECT_NEAR(doubledInk.center().x(), 2 * ink.center().x(), 3);
    EXPECT_NEAR(doubledInk.center().y(), 2 * ink.center().y(), 3);

    // The fast transformation repeats each pixel, which is just what a mere enlargement would look
    // like.
    EXPECT_NE(doubled, single.scaled(kPreviewInner * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    int unequalPairs = 0;
    for (int y = 0; y < doubled.height(); ++y) {
        // Pairs start at even columns, the way an enlargement would lay them: 0 with 1, 2 with 3.
        // Starting at odd columns would compare neighbours that differ in an enlarged picture too.
        for (int x = 0; x + 1 < doubled.width(); x += 2)
            unequalPairs += doubled.pixel(x, y) != doubled.pixel(x + 1, y);
    }
    EXPECT_GT(unequalPairs, 0);
}

INSTANTIATE_TEST_SUITE_P(Types, ScaledPreview,
                         ::testing::Values(ScaledCase{"solid", 0}, ScaledCase{"threeOutlines", 1},
                                           ScaledCase{"shadow", 4}),
                         RowName());
