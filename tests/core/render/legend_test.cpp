/*
 * Draws the legend with legendPicture and reads single pixels back. inputsOf gives every slot a
 * colour of its own, so the colour of a pixel tells which slot painted it, and pixelAt and rgbOf
 * bring both sides of a comparison to the same opaque form. The picture has two parts that meet at
 * kLegendStripLeft: the sample on colour one at the left, and the strip with leader lines and
 * numbers at the right. Several tests find their answer by comparing two pictures, of two types or
 * of two scales.
 */
#include "core/render/legend.h"

#include "core/render/layers.h"
#include "core/text/make_font.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// The legend box at 96 dpi: 1215 × 975 twips without border.
const QSize kLegendSize(81, 65);
// This grey is none of the five slot colours, so bare strip cannot be taken for something drawn.
constexpr Colour kWindowColour = rgbColour(200, 200, 200);

// The slots are counted from 0 here: colours[0] is colour one, the ground behind the sample, and
// colours[1] is the first colour a layer uses.
LegendInputs inputsOf(int type, int solid = 5)
{
    LegendInputs inputs;
    inputs.colours = {rgbColour(0, 0, 0), rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 255),
                      rgbColour(255, 255, 0)};
    inputs.decorationType = type;
    inputs.solid = solid;
    inputs.windowColour = kWindowColour;
    inputs.numberFont = QFont(QStringLiteral("IPAPGothic"), 9);
    return inputs;
}

QRgb rgbOf(Colour colour)
{
    return toQColor(colour).rgb();
}

QRgb pixelAt(const QImage &picture, int x, int y)
{
    // Setting the alpha bits lets the value compare equal to the opaque colours from rgbOf and
    // qRgb, whatever alpha the picture's format reports.
    return picture.pixel(x, y) | 0xFF000000;
}

// True as soon as one pixel has exactly this colour; blended edge pixels do not count. The area
// must lie inside the picture. QRect's bottom and right are the last row and column within it,
// hence the <= in the loops.
bool holdsColour(const QImage &picture, const QRect &area, Colour colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (pixelAt(picture, x, y) == rgbOf(colour))
                return true;
        }
    }
    return false;
}

// Gives the smallest rectangle around everything left of the strip that is not the ground colour,
// or a null one if there is nothing. Leader lines that begin left of the strip are counted as
// well, so the left edge is the one to rely on for the sample.
QRect sampleInk(const QImage &picture, Colour ground)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < kLegendStripLeft; ++x) {
            if (pixelAt(picture, x, y) != rgbOf(ground))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

struct LeaderCase
{
    const char *name;
    int type;
    int slot;
    int y; // the row of a level leader line
};

class LegendLeaderTest : public ::testing::TestWithParam<LeaderCase>
{
};

// The faceSlot is an index into the colours, counted from 0.
struct FaceCase
{
    const char *name;
    int type;
    int faceSlot;
};

class LegendFaceTest : public ::testing::TestWithParam<FaceCase>
{
};

} // namespace

TEST_P(LegendLeaderTest, leaderLine_hasItsNumbersColourAndColourOneIsWhite)
{
    const LeaderCase &row = GetParam();
    const LegendInputs inputs = inputsOf(row.type);
    const QImage picture = legendPicture(inputs, kLegendSize);
    const QRgb expected = row.slot == 0 ? qRgb(255, 255, 255) : rgbOf(inputs.colours[row.slot]);
    // Only the part of the line on the strip is checked. The check after the loop, two pixels past
    // the end, makes sure the line stops and does not run on to the number.
    for (int x = kLegendStripLeft; x < kLegendLineEnd; ++x)
        EXPECT_EQ(pixelAt(picture, x, row.y), expected) << "x " << x;
    EXPECT_NE(pixelAt(picture, kLegendLineEnd + 2, row.y), expected);
}

// For types 0 and 1 the rows lie 10 pixels apart from y = 5, so slot 3 is at 5 + 3 × 10 = 35. The
// rows of the other types lie 15 apart, from 5 for type 2 and from 15 for types 3 to 5.
INSTANTIATE_TEST_SUITE_P(
    Rows, LegendLeaderTest,
    ::testing::Values(LeaderCase{"solidOne", 0, 0, 5}, LeaderCase{"solidThree", 0, 2, 25},
                      LeaderCase{"threeOutlinesTwo", 1, 1, 15}, LeaderCase{"threeOutlinesFour", 1, 3, 35},
                      LeaderCase{"twoOutlinesTwo", 2, 1, 20}, LeaderCase{"twoOutlinesThree", 2, 2, 35},
                      LeaderCase{"oneOutlineOne", 3, 0, 15}, LeaderCase{"oneOutlineTwo", 3, 1, 30},
                      LeaderCase{"shadowTwo", 4, 1, 30}, LeaderCase{"plainOne", 5, 0, 15},
                      LeaderCase{"plainTwo", 5, 1, 30}),
    RowName());

TEST(Legend, leaderLineOfColourOne_isWhiteWhateverColourOneIs)
{
    LegendInputs inputs = inputsOf(1);
    inputs.colours[0] = rgbColour(10, 20, 30);
    const QImage picture = legendPicture(inputs, kLegendSize);
    // The point lies on the strip, on the leader line of slot 0 at y = 5.
    EXPECT_EQ(pixelAt(picture, 62, 5), qRgb(255, 255, 255));
}

// The face is drawn a second time by itself, as a single ring of half-side 1 at the legend's
// anchor, and serves as a mask: wherever it covers a pixel fully, the legend must show the face
// colour. Both drawings use the Reference engine, so the same pixels are covered in each.
TEST_P(LegendFaceTest, sample_isTheFixedCharacterWithItsFaceInTheTypesLastColour)
{
    const LegendInputs inputs = inputsOf(GetParam().type);
    const QImage picture = legendPicture(inputs, kLegendSize, RingEngine::Reference);
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    const TextFont font = MakeFont(legendFontSpec(), logFont, pixelsPerPoint);
    const QImage face = layerCoverage(font, legendSample(), Layer{0, {Ring{1, kLegendAnchor}}}, kLegendSize,
                                      RingEngine::Reference);
    int facePixels = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < kLegendStripLeft; ++x) {
            // A partly covered pixel mixes the face with the layers below it and has no single
            // expected colour.
            if (qAlpha(face.pixel(x, y)) != 255)
                continue;
            ++facePixels;
            ASSERT_EQ(pixelAt(picture, x, y), rgbOf(inputs.colours[GetParam().faceSlot])) << x << ", " << y;
        }
    }
    // Guards against a mask with hardly any full pixels, with which the loop would pass without
    // having checked anything.
    EXPECT_GT(facePixels, 100);
}

// The slots are those of the last layer of each type in decorationLayers: 4, 4, 3, 2, 2 and 1.
INSTANTIATE_TEST_SUITE_P(Types, LegendFaceTest,
                         ::testing::Values(FaceCase{"solid", 0, 4}, FaceCase{"threeOutlines", 1, 4},
                                           FaceCase{"twoOutlines", 2, 3}, FaceCase{"oneOutline", 3, 2},
                                           FaceCase{"shadow", 4, 2}, FaceCase{"plain", 5, 1}),
                         RowName());

TEST(Legend, labelStrip_hasTheWindowColourFromSixty)
{
    const QImage picture = legendPicture(inputsOf(1), kLegendSize);
    // These two neighbouring pixels in row 1 pin the border: x = 59 still has the ground colour
    // and x = 60 the window colour.
    EXPECT_EQ(pixelAt(picture, kLegendStripLeft - 1, 1), rgbOf(inputsOf(1).colours[0]));
    EXPECT_EQ(pixelAt(picture, kLegendStripLeft, 1), rgbOf(kWindowColour));
    EXPECT_EQ(pixelAt(picture, kLegendSize.width() - 1, kLegendSize.height() - 1), rgbOf(kWindowColour));
}

TEST(Legend, numbers_arePrintedInTheirColoursAtTheirRows)
{
    const LegendInputs inputs = inputsOf(3);
    const QImage picture = legendPicture(inputs, kLegendSize);
    // One outline: ① from 20, ② from 35, ③ from 50, all at x = 70.
    EXPECT_TRUE(holdsColour(picture, QRect(kLegendNumberLeft, 20, 11, 13), inputs.colours[0]));
    // The rectangles begin at the numbers, right of where the leader lines end, so a line of the
    // same colour cannot satisfy the check in place of the number.
    EXPECT_TRUE(holdsColour(picture, QRect(kLegendNumberLeft, 35, 11, 13), inputs.colours[1]));
    EXPECT_TRUE(holdsColour(picture, QRect(kLegendNumberLeft, 50, 11, 15), inputs.colours[2]));
    // Type 3 uses three colours, so the fourth must appear nowhere on the strip, which is 81 - 60
    // = 21 pixels wide.
    EXPECT_FALSE(holdsColour(picture, QRect(kLegendStripLeft, 0, 21, 65), inputs.colours[3]));
}

// Type 6 is the first number past the known types. It has neither layers nor legend rows, which
// leaves just the two fills.
TEST(Legend, noTypeSet_showsColourOneAndTheStripOnly)
{
    const LegendInputs inputs = inputsOf(6);
    const QImage picture = legendPicture(inputs, kLegendSize);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Colour expected = x < kLegendStripLeft ? inputs.colours[0] : kWindowColour;
            ASSERT_EQ(pixelAt(picture, x, y), rgbOf(expected)) << x << ", " << y;
        }
    }
    EXPECT_TRUE(legendRows(6).empty());
}

TEST(Legend, solidType_extrudesItsOutlinesOnePixel)
{
    const LegendInputs inputs = inputsOf(0);
    const QImage solid = legendPicture(inputsOf(0), kLegendSize);
    const QImage outlined = legendPicture(inputsOf(1), kLegendSize);
    const QRgb outer = rgbOf(inputs.colours[1]);
    int outerPixels = 0;
    // Left of every leader line, the outermost outline of the solid type is that of three
    // outlines moved one pixel right and down.
    for (int y = 0; y + 1 < kLegendSize.height(); ++y) {
        for (int x = 0; x + 1 < 38; ++x) {
            const bool inOutlined = pixelAt(outlined, x, y) == outer;
            outerPixels += inOutlined ? 1 : 0;
            // The test works in both directions: each outer pixel at (x, y) must turn up at (x +
            // 1, y + 1) in the solid type, and no outer pixel may appear there without one. The
            // loops stop one short of the last row and of column 38 to leave room for the shift.
            ASSERT_EQ(pixelAt(solid, x + 1, y + 1) == outer, inOutlined) << x << ", " << y;
        }
    }
    EXPECT_GT(outerPixels, 100);
}

TEST(Legend, outermostOutline_hasHalfSideThirteen)
{
    // The outermost ring has half-side 13: the sample reaches 12 beyond the plain face.
    const QRect outlined = sampleInk(legendPicture(inputsOf(1), kLegendSize), inputsOf(1).colours[0]);
    const QRect plain = sampleInk(legendPicture(inputsOf(5), kLegendSize), inputsOf(5).colours[0]);
    // The plain face has half-side 1, so the difference between the left edges is 13 - 1 = 12.
    EXPECT_EQ(plain.left() - outlined.left(), 12);
}

TEST(Legend, shadow_followsSolidIntoTheStrip)
{
    // With solid 0 the shadow falls exactly on the face. Both have half-side 1, so the face drawn
    // after it hides it completely.
    const LegendInputs covered = inputsOf(4, 0);
    // Left of the leader lines, colour ② could only be the shadow.
    EXPECT_FALSE(holdsColour(legendPicture(covered, kLegendSize), QRect(0, 0, 38, 65), covered.colours[1]));
    const LegendInputs far = inputsOf(4, 20);
    // The area checked begins at y = 50, well below the leader line of the same colour at y = 30,
    // so only the shadow can supply the colour.
    const QImage picture = legendPicture(far, kLegendSize);
    // The shadow at (50, 60) reaches past x = 60, over the strip's fill but left of the numbers.
    EXPECT_TRUE(holdsColour(picture, QRect(kLegendStripLeft, 50, 10, 15), far.colours[1]));
}

// For a screen of two device pixels to a logical one the legend is drawn at twice every length:
// the strip and the leader lines stand on the device pixels their logical ones cover, and the
// sample is drawn afresh rather than enlarged.
TEST(Legend, atScaleTwo_isTheSameLegendDrawnTwiceAsLarge)
{
    // The opposite of holdsColour: a single differing pixel is enough to fail, so a line or fill
    // that is half a device pixel off is found.
    const auto wholly = [](const QImage &picture, const QRect &area, Colour colour) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (pixelAt(picture, x, y) != rgbOf(colour))
                    return false;
            }
        }
        return true;
    };
    const LegendInputs inputs = inputsOf(1);
    const QImage single = legendPicture(inputs, kLegendSize);
    const QImage doubled = legendPicture(inputs, kLegendSize, RingEngine::Fast, 2);
    // The expected size is 162 × 130. A picture of another size would make the device coordinates
    // below meaningless.
    ASSERT_EQ(doubled.size(), kLegendSize * 2);
    // Between the leader lines' ends and the numbers the strip shows through from top to bottom.
    const int gap = (kLegendLineEnd + kLegendNumberLeft) / 2;
    ASSERT_TRUE(wholly(single, QRect(gap, 0, 1, single.height()), kWindowColour));
    // Logical column gap covers device columns 2 × gap and 2 × gap + 1, hence a width of 2.
    EXPECT_TRUE(wholly(doubled, QRect(2 * gap, 0, 2, doubled.height()), kWindowColour));
    for (const LegendRow &row : legendRows(1)) {
        // Slanting lines are passed over, since their midpoint need not fall on whole pixels of
        // one colour.
        if (row.lineFrom.y() != row.lineTo.y())
            continue;
        const Colour line =
            row.slot == 0 ? rgbColour(255, 255, 255) : inputs.colours[static_cast<size_t>(row.slot)];
        const QPoint middle((row.lineFrom.x() + row.lineTo.x()) / 2, row.lineFrom.y());
        EXPECT_EQ(pixelAt(single, middle.x(), middle.y()), rgbOf(line)) << row.slot;
        // One logical pixel is a block of two by two device pixels: (62, 5) becomes (124, 10) to
        // (125, 11).
        EXPECT_TRUE(wholly(doubled, QRect(middle * 2, QSize(2, 2)), line)) << row.slot;
    }
    const QRect sample(QPoint(0, 0), QSize(2 * kLegendStripLeft, doubled.height()));
    // Fast transformation repeats each pixel without smoothing. If the sample equalled that
    // picture it would merely have been enlarged, with none of the finer edges of a drawing at
    // double size.
    EXPECT_NE(doubled.copy(sample),
              single.scaled(kLegendSize * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).copy(sample));
}
