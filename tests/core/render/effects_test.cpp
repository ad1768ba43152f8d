/*
 * Renders small designs with gradients, glows, soft shadows and ground pictures, and checks the
 * resulting pixels. Most tests draw a plain picture and one with the effect, then compare them by
 * colour slot, so that a change can be pinned to the layer it belongs to. Others measure a profile
 * outwards from the lettering's bounds, rebuild a picture from the layer functions, or require
 * both ring engines to agree. Bounds of the hard lettering have to be taken before a glow is set,
 * because letteringBounds includes the glow.
 */
#include "render_test_support.h"

#include "core/render/coverage_blur.h"
#include "core/render/effect_painting.h"
#include "core/render/ground_picture.h"
#include "core/render/layers.h"
#include "core/render/legend.h"
#include "core/render/lettering_fit.h"
#include "core/render/print_font.h"
#include "core/render/ring_engine.h"
#include "core/render/transparent_picture.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

// The two ends differ strongly and in opposite directions in red and blue, so a reversed gradient
// cannot pass within the tolerances used below.
constexpr Colour kFrom = rgbColour(250, 20, 10);
constexpr Colour kTo = rgbColour(10, 30, 240);
constexpr Colour kGlowColour = rgbColour(0, 255, 0);

// A face alone (type 5, colour ②) with a gradient on it, over a transparent ground.
QImage gradientFace(int angle, QSize picture = {200, 140})
{
    ImageDesign design = designOf(QStringLiteral("■"), 60);
    design.colours[1] = kFrom;
    design.effects.gradients[1] = Gradient{kTo, angle};
    // ARGB32 holds colours not multiplied by alpha, so a partly covered pixel can be compared
    // directly with the gradient's colours.
    return PrintFontTransparent(design, 5, picture).convertToFormat(QImage::Format_ARGB32);
}

// Whether every pixel of the lettering on this line that is mostly covered shows the colour.
void expectLineTakes(const QImage &straight, bool row, int at, Colour colour)
{
    const QColor expected = toQColor(colour);
    int seen = 0;
    const int length = row ? straight.width() : straight.height();
    for (int i = 0; i < length; ++i) {
        const QRgb pixel = row ? straight.pixel(i, at) : straight.pixel(at, i);
        // Faint edge pixels are left out, as their stored colour is too coarse to compare within
        // 3.
        if (qAlpha(pixel) < 128)
            continue;
        ++seen;
        EXPECT_NEAR(qRed(pixel), expected.red(), 3) << i;
        EXPECT_NEAR(qGreen(pixel), expected.green(), 3) << i;
        EXPECT_NEAR(qBlue(pixel), expected.blue(), 3) << i;
    }
    // Without this a line holding no covered pixel would pass with nothing compared.
    EXPECT_GT(seen, 0);
}

struct GradientRow
{
    const char *name;
    int angle;
    bool alongRows; // the gradient's two ends are the bounds' top and bottom rows
    bool startsAtFirst;
};

// Runs the gradient in the four axis directions, where its ends fall on whole rows or columns.
// Angles turn clockwise as seen in the picture: 0 goes right, 90 down, 180 left and 270 up, so at
// 270 the top row takes kTo.
class GradientLayer : public ::testing::TestWithParam<GradientRow>
{
};

TEST_P(GradientLayer, farEdgesOfTheLayerTakeTheTwoColours)
{
    const GradientRow &row = GetParam();
    const QImage face = gradientFace(row.angle);
    const QRect bounds = letteringBounds(face);
    ASSERT_FALSE(bounds.isEmpty());
    // The layer's first and last lines that hold a mostly covered pixel.
    const auto firstFull = [&](bool fromStart) {
        const int first = row.alongRows ? bounds.top() : bounds.left();
        const int last = row.alongRows ? bounds.bottom() : bounds.right();
        // One loop serves both directions: it walks from the first line to the last, or back from
        // the last, and stops at the first line with a pixel of alpha 128 or more.
        for (int i = fromStart ? first : last; fromStart ? i <= last : i >= first; i += fromStart ? 1 : -1) {
            for (int j = 0; j < (row.alongRows ? face.width() : face.height()); ++j) {
                if (qAlpha(row.alongRows ? face.pixel(j, i) : face.pixel(i, j)) >= 128)
                    return i;
            }
        }
        // Reached when no line qualifies. Searching from the far end this still gives the first
        // line, so the distance check on the far side fails for bounds more than two lines deep.
        return first;
    };
    const int near = firstFull(true);
    const int far = firstFull(false);
    // Partly covered edge lines lie within a pixel or two of the bounds; their colours are a
    // step or two from the ends.
    ASSERT_LE(near - (row.alongRows ? bounds.top() : bounds.left()), 1);
    ASSERT_LE((row.alongRows ? bounds.bottom() : bounds.right()) - far, 1);
    // The end colours are compared only when the covered line is the outermost one of the bounds,
    // since one line further in already has a mixed colour.
    if (near == (row.alongRows ? bounds.top() : bounds.left()))
        expectLineTakes(face, row.alongRows, near, row.startsAtFirst ? kFrom : kTo);
    if (far == (row.alongRows ? bounds.bottom() : bounds.right()))
        expectLineTakes(face, row.alongRows, far, row.startsAtFirst ? kTo : kFrom);
    // Half way the two colours mix about evenly.
    const int middle = (near + far) / 2;
    const int across =
        row.alongRows ? (bounds.left() + bounds.right()) / 2 : (bounds.top() + bounds.bottom()) / 2;
    const QRgb mid = row.alongRows ? face.pixel(across, middle) : face.pixel(middle, across);
    // Half way the red should be near 130 and the blue near 125; the margin of 8 allows for
    // rounding the middle to a whole line.
    EXPECT_NEAR(qRed(mid), (250 + 10) / 2, 8);
    EXPECT_NEAR(qBlue(mid), (10 + 240) / 2, 8);
}

INSTANTIATE_TEST_SUITE_P(Angles, GradientLayer,
                         ::testing::Values(GradientRow{"down", 90, true, true},
                                           GradientRow{"up", 270, true, false},
                                           GradientRow{"rightwards", 0, false, true},
                                           GradientRow{"leftwards", 180, false, false}),
                         RowName());

TEST(GradientLayers, topAndBottomRowsOfAFullyCoveredFaceAreExactlyTheTwoColours)
{
    // A face that covers the whole picture: its bounds are the picture, each row fully covered.
    ImageDesign design = designOf(QStringLiteral("■"), 100);
    design.colours[1] = kFrom;
    design.effects.gradients[1] = Gradient{kTo, 90};
    const QImage picture = PrintFont(design, 5, {40, 30});
    for (int x = 0; x < picture.width(); ++x) {
        // With the same colour in all five slots, exactSlot answers 0 just when the pixel has that
        // colour exactly, so the call serves as an equality test.
        EXPECT_EQ(exactSlot(picture, x, 0, {kFrom, kFrom, kFrom, kFrom, kFrom}), 0) << x;
        EXPECT_EQ(exactSlot(picture, x, picture.height() - 1, {kTo, kTo, kTo, kTo, kTo}), 0) << x;
    }
}

TEST(GradientLayers, eachSlotFollowsItsOwnGradientAndNoOther)
{
    ImageDesign design = designOf(QStringLiteral("字"), 50);
    const QImage plain = PrintFont(design, 1, {200, 100});
    design.effects.gradients[3] = Gradient{kTo, 45};
    const QImage graded = PrintFont(design, 1, {200, 100});
    const ColourSet colours = design.colours;
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const int slot = exactSlot(plain, x, y, colours);
            // Pixels that show the ground or the two outer outlines exactly must not change.
            // Blended pixels are left out, because an edge may mix in the graded slot.
            if (slot == 0 || slot == 1 || slot == 2) {
                ASSERT_EQ(plain.pixel(x, y), graded.pixel(x, y)) << x << ", " << y;
            }
            changed += plain.pixel(x, y) != graded.pixel(x, y);
        }
    }
    EXPECT_GT(changed, 50);
}

// The glow's green over a black ground with a white face, outwards from the face's right edge.
struct GlowProfile
{
    QRect ink;
    QImage picture;
};

// Gives the face's bounds without the glow, and the picture with it. Black ground and white face
// leave the red channel at zero wherever there is glow alone, so green measures the glow's
// strength.
GlowProfile glowProfile(int radius)
{
    ImageDesign design = designOf(QStringLiteral("I"), 60);
    design.colours[0] = rgbColour(0, 0, 0);
    design.colours[1] = rgbColour(255, 255, 255);
    const QSize size{200, 160};
    // Taken before the glow is set; afterwards the bounds would include the halo, and distances
    // would no longer count from the face's edge.
    const QRect ink = letteringBounds(design, 5, size);
    design.effects.glow = Glow{radius, kGlowColour};
    return {ink, PrintFont(design, 5, size)};
}

struct BlurRow
{
    const char *name;
    int radius;
};

class GlowRadius : public ::testing::TestWithParam<BlurRow>
{
};

TEST_P(GlowRadius, fallsOffWithDistanceAndEndsWithinTheRadius)
{
    const int radius = GetParam().radius;
    const GlowProfile glow = glowProfile(radius);
    const int y = glow.ink.center().y();
    // One above the largest channel value, so the first pixel passes whatever its green is.
    int previous = 256;
    for (int x = glow.ink.right() + 1; x <= glow.ink.right() + radius + 3; ++x) {
        const QRgb pixel = glow.picture.pixel(x, y);
        // Red here would mean that the white face reaches beyond the bounds from which the
        // distances are counted.
        EXPECT_EQ(qRed(pixel), 0) << x;
        EXPECT_LE(qGreen(pixel), previous) << x;
        previous = qGreen(pixel);
    }
    // The halo has to start right beside the face and be gone one pixel past the radius: for
    // radius 10 there is green at distance 1 and none at 11.
    EXPECT_GT(qGreen(glow.picture.pixel(glow.ink.right() + 1, y)), 0);
    EXPECT_EQ(qGreen(glow.picture.pixel(glow.ink.right() + radius + 1, y)), 0);
    // The face itself is drawn over its glow.
    EXPECT_EQ(glow.picture.pixel(glow.ink.center()), qRgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Radii, GlowRadius,
                         ::testing::Values(BlurRow{"three", 3}, BlurRow{"ten", 10}, BlurRow{"fifty", 50}),
                         RowName());

TEST(Glow, transparentPictureKeepsTheGlowsAlpha)
{
    ImageDesign design = designOf(QStringLiteral("I"), 60);
    const QSize size{160, 140};
    const QRect ink = letteringBounds(design, 5, size);
    design.effects.glow = Glow{12, kGlowColour};
    const QImage straight = PrintFontTransparent(design, 5, size).convertToFormat(QImage::Format_ARGB32);
    // The samples lie 2 and 8 pixels from the face, inside the radius of 12; the one at 14 lies
    // outside it and must be fully clear.
    const QRgb near = straight.pixel(ink.right() + 2, ink.center().y());
    const QRgb far = straight.pixel(ink.right() + 8, ink.center().y());
    EXPECT_GT(qAlpha(near), qAlpha(far));
    EXPECT_GT(qAlpha(far), 0);
    EXPECT_LT(qAlpha(near), 255);
    // The glow weakens through its alpha while its colour stays pure green. A colour already mixed
    // with some ground would show less than 255 here.
    EXPECT_NEAR(qGreen(near), 255, 2);
    EXPECT_EQ(qAlpha(straight.pixel(ink.right() + 14, ink.center().y())), 0);
    // The bounds read from the drawn pixels must match those computed from the design, with the
    // halo counted in both.
    EXPECT_EQ(letteringBounds(straight), letteringBounds(design, 5, size));
}

TEST(Glow, boundsFittingAndTheCutWarningReachAsFarAsTheGlow)
{
    ImageDesign design = designOf(QStringLiteral("I"), 60);
    const QSize size{300, 200};
    const QRect hard = letteringBounds(design, 1, size);
    const std::optional<FittedPicture> hardFit = fitPictureSize(design, 1, 0);
    design.effects.glow = Glow{20, kGlowColour};
    const QRect soft = letteringBounds(design, 1, size);
    EXPECT_TRUE(soft.contains(hard));
    // A radius of 20 can add at most 20 pixels on each side, 40 in all. The faint outer end may
    // round to nothing, so the lower limit asks for just over half of that.
    EXPECT_GT(soft.width(), hard.width() + 20);
    EXPECT_LE(soft.width(), hard.width() + 40);
    const std::optional<FittedPicture> softFit = fitPictureSize(design, 1, 0);
    ASSERT_TRUE(hardFit && softFit);
    EXPECT_EQ(softFit->picture, soft.size());
    // A picture that holds the hard lettering but not its glow is cut.
    ImageDesign without = design;
    // Clearing the effects gives the box that fits the hard lettering. The same box is then tried
    // with both designs, so the glow alone accounts for the different answers.
    without.effects = {};
    const std::optional<QSize> tightBox = fittedBoxSize(without, 1, 3, {0, 0});
    ASSERT_TRUE(tightBox);
    const QSize tight = *tightBox;
    EXPECT_FALSE(letteringCutByPicture(without, 1, tight, {0, 0}));
    EXPECT_TRUE(letteringCutByPicture(design, 1, tight, {0, 0}));
}

// A gradient on a soft shadow spans the blurred shadow's own bounds, past the picture's edge where
// the shadow crosses it: the picture is the hard shadow blurred whole and painted with its
// gradient, then the face.
TEST(SoftShadow, gradientSpansTheWholeBlurredShadowWhereItCrossesThePictureEdge)
{
    // Compares PrintFont with a picture put together here from the layer functions: coverages,
    // blur, then paint. The arguments must repeat what the design holds, such as 60 for the text
    // size and 15 for the shadow's radius, or the two pictures stop matching.
    ImageDesign design = designOf(QStringLiteral("I"), 60, 5, 20);
    design.effects.softShadow = 15;
    design.effects.gradients[1] = Gradient{rgbColour(255, 255, 255), 45};
    // The letter is taller than the picture, so its shadow runs off the upper edge.
    const QSize size{90, 70};
    const QImage drawn = PrintFont(design, 4, size);

    const TextFont font = letteringFont(design);
    const std::vector<Layer> layers =
        decorationLayers(4, ringWidths(design.Bordering), extrusionSteps(design.Solid, 60), design.Solid,
                         imageReferencePoint(size, kImagePictureOffsetTwips));
    const std::vector<QImage> coverages =
        layerCoverages(font, design.ImageText, layers, size, RingEngine::Fast);
    // Copies a coverage image into the region type that the blur takes. It goes line by line
    // because QImage pads its lines to four bytes, and a width of 90 leaves such padding.
    const auto regionOf = [](const QImage &coverage) {
        CoverageRegion region = CoverageRegion::zero(coverage.rect());
        for (int y = 0; y < coverage.height(); ++y) {
            for (int x = 0; x < coverage.width(); ++x)
                region.row(y)[x] = coverage.constScanLine(y)[x];
        }
        return region;
    };
    const CoverageRegion hardShadow = regionOf(coverages[0]);
    // The inner rectangle spans (1, 1) to (88, 68) in a picture of 90 × 70, so it fails to hold a
    // shadow that has ink in the outermost row or column. Without that crossing the test would not
    // show the case it is for.
    ASSERT_FALSE(QRect(QPoint(1, 1), size - QSize(2, 2)).contains(coveredBounds(hardShadow)))
        << "the shadow must cross the edge";
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(toQColor(design.colours[0]));
    // The blurred region is 15 pixels larger than the picture on each side and is handed over
    // uncut, so the gradient can span all of it and not just the visible part.
    paintCoverage(expected, blurCoverage(hardShadow, 15),
                  CoveragePaint{design.colours[1], design.effects.gradients[1]}, PictureKind::Opaque);
    // The face comes second, so that it covers the shadow beneath it. It takes colour slot 2 and
    // no gradient.
    paintCoverage(expected, regionOf(coverages[1]), CoveragePaint{design.colours[2], {}},
                  PictureKind::Opaque);
    EXPECT_TRUE(drawn == expected);
}

TEST(SoftShadow, softensTypeFoursShadowOnly)
{
    ImageDesign design = designOf(QStringLiteral("I"), 60, 5, 8);
    const QSize size{200, 140};
    const QImage hard = PrintFont(design, 4, size);
    design.effects.softShadow = 6;
    const QImage soft = PrintFont(design, 4, size);
    // The hard shadow shows colour ② exactly over a run; the soft one blends into the ground at
    // its outer edge, so fewer pixels show it exactly and more are neither.
    const auto count = [&](const QImage &picture, int wanted) {
        // A wanted slot of -1 counts the pixels that match no slot exactly, which are the blends
        // along edges and in the softened shadow.
        int n = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                n += exactSlot(picture, x, y, design.colours) == wanted;
        }
        return n;
    };
    EXPECT_LT(count(soft, 1), count(hard, 1));
    EXPECT_GT(count(soft, -1), count(hard, -1) + 50);
    // The face is the same.
    EXPECT_EQ(count(soft, 2), count(hard, 2));
    // Other types keep every pixel.
    ImageDesign outlined = designOf(QStringLiteral("I"), 60);
    // Type 1 draws outlines and no shadow, so setting the radius must leave its picture as it was.
    const QImage before = PrintFont(outlined, 1, size);
    outlined.effects.softShadow = 6;
    EXPECT_TRUE(before == PrintFont(outlined, 1, size));
}

struct EngineRow
{
    const char *name;
    int type;
};

class EffectsEngines : public ::testing::TestWithParam<EngineRow>
{
};

// Turns on all the effects at once, so each type draws those that apply to it. Opaque and
// transparent pictures are both compared, and the equality is exact: a rounding difference of one
// between the engines fails the test.
TEST_P(EffectsEngines, fastAndLiteralPathsAgreeBitForBit)
{
    ImageDesign design = designOf(QStringLiteral("Ag"), 18, 2, 3);
    design.effects.gradients[1] = Gradient{kTo, 30};
    design.effects.gradients[2] = Gradient{kFrom, 200};
    design.effects.glow = Glow{7, kGlowColour};
    design.effects.softShadow = 4;
    // Placed so that the glow runs over the picture's left edge.
    const QPoint offset{-600, 0};
    const QSize size{70, 50};
    EXPECT_TRUE(PrintFont(design, GetParam().type, size, offset, RingEngine::Fast) ==
                PrintFont(design, GetParam().type, size, offset, RingEngine::Reference));
    EXPECT_TRUE(PrintFontTransparent(design, GetParam().type, size, offset, RingEngine::Fast) ==
                PrintFontTransparent(design, GetParam().type, size, offset, RingEngine::Reference));
}

INSTANTIATE_TEST_SUITE_P(Types, EffectsEngines,
                         ::testing::Values(EngineRow{"solid", 0}, EngineRow{"threeOutlines", 1},
                                           EngineRow{"shadow", 4}, EngineRow{"faceOnly", 5}),
                         RowName());

// A ground of two colours, left and right halves, so that its placement shows.
QImage halvedGround(QSize size)
{
    // The split is at half the width, rounded down: a ground 10 wide has columns 0 to 4 in the
    // first colour and 5 to 9 in the second.
    QImage ground(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            ground.setPixel(x, y, x < size.width() / 2 ? qRgb(200, 100, 0) : qRgb(0, 100, 200));
    }
    return ground;
}

TEST(GroundPicture, showsThroughWhereThereIsNoInkAndTheLetteringGoesOverIt)
{
    ImageDesign design = designOf(QStringLiteral("I"), 60);
    const QSize size{120, 100};
    const QImage plain = PrintFont(design, 5, size);
    design.effects.ground = GroundPicture{halvedGround(size), GroundFit::Cover, {}, false};
    const QImage grounded = PrintFont(design, 5, size);
    const QImage ground = halvedGround(size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb was = plain.pixel(x, y);
            // The plain picture tells where ink lies. Slot 0 means none, so the ground must show;
            // slot 1 means full cover, so the pixel must stay. Blended edge pixels are not
            // compared, since they now mix with another ground.
            const int slot = exactSlot(plain, x, y, design.colours);
            if (slot == 0) {
                ASSERT_EQ(grounded.pixel(x, y), ground.pixel(x, y)) << x << ", " << y;
            } else if (slot == 1) {
                ASSERT_EQ(grounded.pixel(x, y), was) << x << ", " << y;
            }
        }
    }
    // The lettering's bounds, and so a crop, follow the lettering, not the ground.
    EXPECT_EQ(letteringBounds(design, 5, size), inkBounds(plain, plain.pixel(0, 0)));
    // In a transparent picture the ground is opaque where it lies.
    const QImage transparent = PrintFontTransparent(design, 5, size);
    EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 255);
}

struct PlacementRow
{
    const char *name;
    QSize ground;
    GroundFit fit;
    QRect expected;
};

class GroundPlacement : public ::testing::TestWithParam<PlacementRow>
{
};

// Cover takes the larger of the two scales and Fit the smaller. For a ground of 10 × 40 in 100 ×
// 100 these are 10 and 2.5: Cover gives 100 × 400 starting at -150, and Fit gives 25 × 100 with a
// left edge of 37.5 cut to 37. Tile keeps the size and starts at the origin.
TEST_P(GroundPlacement, scalesAndCentresAsItsFitSays)
{
    EXPECT_EQ(groundPlacement(GetParam().ground, {100, 100}, GetParam().fit), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fits, GroundPlacement,
    ::testing::Values(PlacementRow{"coverWide", {200, 100}, GroundFit::Cover, {-50, 0, 200, 100}},
                      PlacementRow{"coverSmallTall", {10, 40}, GroundFit::Cover, {0, -150, 100, 400}},
                      PlacementRow{"fitWide", {200, 100}, GroundFit::Fit, {0, 25, 100, 50}},
                      PlacementRow{"fitSmallTall", {10, 40}, GroundFit::Fit, {37, 0, 25, 100}},
                      PlacementRow{"tileKeepsItsSize", {30, 20}, GroundFit::Tile, {0, 0, 30, 20}}),
    RowName());

TEST(GroundPicture, tilesRepeatFromTheTopLeftAndFitLeavesColourOneAround)
{
    ImageDesign design = designOf(QString(), 60);
    const QImage tile = halvedGround({10, 6});
    design.effects.ground = GroundPicture{tile, GroundFit::Tile, {}, false};
    // With no text the ground is all there is to see. The size is no multiple of the 10 × 6 tile,
    // so tiles cut off at the right and bottom are checked too.
    const QImage tiled = PrintFont(design, 5, {25, 19});
    for (int y = 0; y < tiled.height(); ++y) {
        for (int x = 0; x < tiled.width(); ++x)
            ASSERT_EQ(tiled.pixel(x, y), tile.pixel(x % 10, y % 6)) << x << ", " << y;
    }
    design.effects.ground->fit = GroundFit::Fit;
    // The tile is doubled to 20 × 12 and centred over columns 10 to 29. Column 0 therefore keeps
    // the ground colour, 12 lies in the left half and 27 in the right half.
    const QImage fitted = PrintFont(design, 5, {40, 12});
    EXPECT_EQ(fitted.pixel(0, 6), toQColor(design.colours[0]).rgb());
    EXPECT_EQ(fitted.pixel(12, 6), qRgb(200, 100, 0));
    EXPECT_EQ(fitted.pixel(27, 6), qRgb(0, 100, 200));
}

TEST(Effects, noneOrAGlowOfRadiusZeroDrawsAsTheDecorationsAlone)
{
    ImageDesign design = designOf(QStringLiteral("字"), 40);
    const QImage plain = PrintFont(design, 1, {120, 80});
    // A radius of zero has to switch the glow off even though a glow with a colour is set.
    design.effects.glow = Glow{0, kGlowColour};
    design.effects.softShadow = 0;
    EXPECT_TRUE(plain == PrintFont(design, 1, {120, 80}));
}

} // namespace

namespace {

TEST(EffectsLegend, gradientSlotShowsBothItsColoursInTheSampleAndItsNumber)
{
    LegendInputs inputs;
    inputs.colours = distinctColours();
    inputs.decorationType = 1;
    inputs.numberFont = QFont(QStringLiteral("IPAPGothic"), 9);
    const QSize size{120, 100};
    const QImage plain = legendPicture(inputs, size);
    inputs.gradients[4] = Gradient{rgbColour(0, 255, 255), 90};
    const QImage graded = legendPicture(inputs, size);
    // Counts the pixels in an area whose three channel differences from the colour add up to at
    // most 90, for instance 30 in each channel.
    const auto counts = [&](const QImage &picture, QRect area, QRgb colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = picture.pixel(x, y);
                // Near the colour: edges and the mix along the gradient are rarely exact.
                n += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                         std::abs(qBlue(p) - qBlue(colour)) <=
                     90;
            }
        }
        return n;
    };
    const QRgb second = qRgb(0, 255, 255);
    const QRect sample(0, 0, kLegendStripLeft, size.height());
    const QRect numbers(kLegendNumberLeft, 0, size.width() - kLegendNumberLeft, size.height());
    // The plain legend must hold nothing near the second colour in either area; otherwise finding
    // it in the graded legend would prove nothing.
    EXPECT_EQ(counts(plain, sample, second) + counts(plain, numbers, second), 0);
    EXPECT_GT(counts(graded, sample, second), 0);
    EXPECT_GT(counts(graded, numbers, second), 0);
    // The number still shows its first colour too.
    EXPECT_GT(counts(graded, numbers, toQColor(inputs.colours[4]).rgb()), 0);
}

} // namespace
