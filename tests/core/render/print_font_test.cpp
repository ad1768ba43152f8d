/*
 * Checks the ring drawing on bare coverages first, then the reference point that text is anchored
 * to, and last whole pictures from PrintFont. The ring tests compare a grown shape with the same
 * text drawn at half-side 0. The picture tests read colours along a row through the stem of "I",
 * or take the bounds of what differs from the corner pixel, which must therefore stay ground.
 * Offsets and extrusions are measured against a second picture of the same design with Solid 0.
 */
#include "render_test_support.h"

#include "core/render/print_font.h"
#include "core/render/print_ring.h"
#include "core/text/units.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

// The LOGFONT and the pixels per point are there because MakeFont takes them; the tests need only
// the font.
TextFont fontOf(const QString &face, float size)
{
    FontSpec fontSpec;
    fontSpec.FaceName = face;
    fontSpec.Size = size;
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    return MakeFont(fontSpec, logFont, pixelsPerPoint);
}

// Searches squares of growing half-side d around the pixel and returns the first d whose square
// holds a fully covered pixel, so 0 means the pixel itself is solid. Partly covered pixels do not
// count as ink, and places outside the mask are skipped. With nothing found up to the limit the
// result is limit + 1, which callers can treat as "farther".
int chebyshevDistanceToInk(const QImage &mask, int x, int y, int limit)
{
    for (int d = 0; d <= limit; ++d) {
        for (int dy = -d; dy <= d; ++dy) {
            for (int dx = -d; dx <= d; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px < 0 || py < 0 || px >= mask.width() || py >= mask.height())
                    continue;
                if (qAlpha(mask.pixel(px, py)) == 255)
                    return d;
            }
        }
    }
    return limit + 1;
}

// Unlike the distance above, this counts every pixel with any coverage at all. Without one it
// returns a null QRect.
QRect coverageBounds(const QImage &coverage)
{
    QRect bounds;
    for (int y = 0; y < coverage.height(); ++y) {
        for (int x = 0; x < coverage.width(); ++x) {
            if (qAlpha(coverage.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

TEST(PrintRing, dotGrownByTheFullSquare_leavesNoHoleInside)
{
    const TextFont font = fontOf(QStringLiteral("IPAPGothic"), 40);
    QImage dot = newCoverage({120, 100});
    PrintRing(dot, font, QStringLiteral("."), 0, 60, 60);
    QImage ring = newCoverage({120, 100});
    const int w = 6;
    PrintRing(ring, font, QStringLiteral("."), w, 60, 60);

    int solidPixels = 0;
    for (int y = 0; y < ring.height(); ++y) {
        for (int x = 0; x < ring.width(); ++x) {
            // With w = 6, distances up to 6 must be solid and those from 8 on must be empty.
            // Distance 7 is left open, since the dot's antialiased edge, one pixel outside its
            // solid part, may be carried there. The limit of 8 is enough to tell these apart.
            const int distance = chebyshevDistanceToInk(dot, x, y, w + 2);
            if (distance <= w) {
                EXPECT_EQ(qAlpha(ring.pixel(x, y)), 255) << "hole at " << x << "," << y;
                ++solidPixels;
            }
            if (distance > w + 1) {
                EXPECT_EQ(qAlpha(ring.pixel(x, y)), 0) << "ink too far out at " << x << "," << y;
            }
        }
    }
    // A single solid pixel grown by 6 fills 13 × 13 = 169 pixels, so more than that proves the dot
    // had a larger solid core and the loop really checked something.
    EXPECT_GT(solidPixels, (2 * w + 1) * (2 * w + 1));
}

TEST(PrintRing, negativeHalfSideDrawsNothing_zeroDrawsTheTextOnce)
{
    const TextFont font = fontOf(QStringLiteral("IPAPGothic"), 30);
    QImage none = newCoverage({80, 60});
    PrintRing(none, font, QStringLiteral("A"), -1, 40, 45);
    EXPECT_EQ(coverageBounds(none), QRect());

    QImage once = newCoverage({80, 60});
    PrintRing(once, font, QStringLiteral("A"), 0, 40, 45);
    // The copy is stamped at the very same place. If coverage built up, an edge pixel at 128 would
    // rise to about 192 and the two pictures would differ.
    QImage twice = once.copy();
    PrintRing(twice, font, QStringLiteral("A"), 0, 40, 45);
    EXPECT_FALSE(coverageBounds(once).isEmpty());
    EXPECT_EQ(once, twice) << "stamping the same place again must not darken antialiased edges";
}

TEST(ImageReferencePoint, pictureBoxBelowTheToolbar_addsItsOffset)
{
    // Halves are rounded down: 317 / 2 is 158, and 109 / 2 is 54, to which the default offset adds
    // 24 to make 78. Passing an offset of {0, 0} leaves the bare centre.
    EXPECT_EQ(imageReferencePoint({317, 109}), QPoint(158, 78));
    EXPECT_EQ(imageReferencePoint({318, 110}, {0, 0}), QPoint(159, 55));
    // The default offset grows with the logical dpi: 24 × 120 / 96 = 30, and 54 + 30 = 84. The
    // setting outlives this test, so it has to go back to 96 for the positions expected further
    // down.
    setLogicalDpi(120);
    EXPECT_EQ(imageReferencePoint({317, 109}), QPoint(158, 84));
    setLogicalDpi(96);
}

struct BandCase
{
    const char *name;
    int type;
    std::vector<std::pair<int, int>> outsideIn; // slot and band width (0: the face), outside first
};

class OutlineBands : public ::testing::TestWithParam<BandCase>
{
};

// A scan line through the stem of "I" crosses every outline band of the type before the face.
TEST_P(OutlineBands, stemOfI_crossesEachBandInItsColourAndWidth)
{
    const ImageDesign design = designOf(QStringLiteral("I"), 100, 5, 0);
    const QImage picture = PrintFont(design, GetParam().type, {317, 109});
    // Row 38 is 40 pixels above the baseline at 78, well within the stem. The first run is the
    // ground, so band i is run i + 1, and the size check before the loop keeps that index in
    // range. For type 1 the widths 3 + 3 + 2 make 8, the outermost half-side 9 less the 1 of the
    // face.
    const auto runs = slotRuns(picture, 78 - 40, design.colours);
    ASSERT_GE(runs.size(), GetParam().outsideIn.size() + 1);
    EXPECT_EQ(runs.front().first, 0);
    for (size_t i = 0; i < GetParam().outsideIn.size(); ++i) {
        EXPECT_EQ(runs[i + 1].first, GetParam().outsideIn[i].first) << "band " << i;
        if (GetParam().outsideIn[i].second > 0) {
            EXPECT_NEAR(runs[i + 1].second, GetParam().outsideIn[i].second, 1) << "band " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, OutlineBands,
                         ::testing::Values(BandCase{"threeOutlines", 1, {{1, 3}, {2, 3}, {3, 2}, {4, 0}}},
                                           BandCase{"twoOutlines", 2, {{1, 3}, {2, 2}, {3, 0}}},
                                           BandCase{"oneOutline", 3, {{1, 2}, {2, 0}}},
                                           BandCase{"shadowUnderTheFace", 4, {{2, 0}}},
                                           BandCase{"plain", 5, {{1, 0}}}),
                         RowName());

TEST(PrintFont, faceColourPerType_isTheLastLayer)
{
    // Indexed by type. Column 158 and row 38 lie in the middle of the stem, where the last layer
    // painted is the one seen.
    const int faceSlot[] = {4, 4, 3, 2, 2, 1};
    for (int type = 0; type < 6; ++type) {
        const ImageDesign design = designOf(QStringLiteral("I"), 100);
        const QImage picture = PrintFont(design, type, {317, 109});
        EXPECT_EQ(exactSlot(picture, 158, 78 - 40, design.colours), faceSlot[type]) << type;
    }
}

TEST(PrintFont, noDecorationType_showsOnlyColourOne)
{
    const ImageDesign design = designOf(QStringLiteral("文字"), 50);
    const QImage picture = PrintFont(design, 6, {100, 60});
    // Empty bounds prove only that the picture has a single colour; the slot of the corner pixel
    // then proves that it is colour one.
    EXPECT_EQ(inkBounds(picture, picture.pixel(0, 0)), QRect());
    EXPECT_EQ(exactSlot(picture, 0, 0, design.colours), 0);
}

TEST(PrintFont, solidType_extrudesTowardsTheLowerRightOnly)
{
    const ImageDesign design = designOf(QStringLiteral("I"), 100, 2, 10);
    const QImage picture = PrintFont(design, 0, {317, 200});
    // Solid 0 gives no depth, which leaves the face alone as the measure. The ink of both pictures
    // must end inside the 317 by 200 area, or the bounds would be cut and their differences wrong.
    const QImage faceOnly = PrintFont(designOf(QStringLiteral("I"), 100, 2, 0), 0, {317, 200});
    const QRect solid = inkBounds(picture, picture.pixel(0, 0));
    const QRect face = inkBounds(faceOnly, faceOnly.pixel(0, 0));
    // Ten steps at size 100 carry the widest outline (half-side 4, the face ring 1) from one pixel
    // to ten pixels down and right of the face.
    EXPECT_EQ(solid.right() - face.right(), 10 + 4 - 1);
    EXPECT_EQ(solid.bottom() - face.bottom(), 10 + 4 - 1);
    // The left and top edges come from the first step: its outline reaches 4 out but sits 1 down
    // and right, leaving 3, and the face's own ring takes 1 of that, so 2 pixels show.
    EXPECT_EQ(face.left() - solid.left(), 4 - 1 - 1);
    EXPECT_EQ(face.top() - solid.top(), 4 - 1 - 1);
}

TEST(PrintFont, shadowOffset_movesColourTwoBySolidPixels)
{
    const ImageDesign design = designOf(QStringLiteral("I"), 100, 5, 8);
    const QImage picture = PrintFont(design, 4, {317, 109});
    // With Solid 0 the shadow hides under the face, so these bounds are the face's own. Both
    // designs have the same ground, which lets one corner pixel serve for both.
    const QRect face =
        inkBounds(PrintFont(designOf(QStringLiteral("I"), 100, 5, 0), 4, {317, 109}), picture.pixel(0, 0));
    const QRect all = inkBounds(picture, picture.pixel(0, 0));
    EXPECT_EQ(all.right() - face.right(), 8);
    EXPECT_EQ(all.bottom() - face.bottom(), 8);
}

TEST(PrintFont, anchoredAtTheBaselineCentre)
{
    const ImageDesign design = designOf(QStringLiteral("I"), 100, 5, 0);
    const QImage picture = PrintFont(design, 5, {317, 109});
    const QRect face = inkBounds(picture, picture.pixel(0, 0));
    // Dividing by 2.0 keeps the half pixel of a face with an even width. 158 and 78 are the
    // reference point of a 317 by 109 picture.
    EXPECT_NEAR((face.left() + face.right()) / 2.0, 158, 1.5);
    EXPECT_NEAR(face.bottom(), 78, 2) << "the stem of I stands on the baseline";
}

TEST(PrintFont, rotatedAndVerticalText_turnTheLine)
{
    ImageDesign design = designOf(QStringLiteral("ABCD"), 30);
    design.ImageSpec.Escape = 90;
    const QImage upright = PrintFont(design, 5, {300, 300});
    const QRect turned = inkBounds(upright, upright.pixel(0, 0));
    // A line of four letters is much wider than high, so being more than twice as high as wide
    // shows that it was turned.
    EXPECT_GT(turned.height(), 2 * turned.width());

    design.ImageSpec.Escape = 45;
    const QImage diagonal = PrintFont(design, 5, {300, 300});
    const QRect slanted = inkBounds(diagonal, diagonal.pixel(0, 0));
    // At 45 degrees a line spreads equally both ways; a quarter of the width is allowed for the
    // height of the letters and their shapes.
    EXPECT_NEAR(slanted.width(), slanted.height(), slanted.width() / 4);

    ImageDesign column = designOf(QStringLiteral("あいう"), 30);
    column.ImageSpec.UpToDown = true;
    // An angle of 45 is set on purpose: if it were applied, the column would come out about as
    // wide as high and miss the factor of two.
    column.ImageSpec.Escape = 45;
    const QImage vertical = PrintFont(column, 5, {300, 300});
    const QRect bounds = inkBounds(vertical, vertical.pixel(0, 0));
    EXPECT_GT(bounds.height(), 2 * bounds.width()) << "vertical writing ignores the angle";
}

TEST(PrintFont, textOutsideCodePage932_isDrawnAsItself)
{
    const ImageDesign design = designOf(QStringLiteral("é€"), 50);
    const QImage picture = PrintFont(design, 5, {200, 100});
    EXPECT_FALSE(inkBounds(picture, picture.pixel(0, 0)).isEmpty());
}

TEST(PrintFont, emptyPictureOrText_doesNotFail)
{
    // A picture without area comes back as a null QImage. Empty text still yields a picture of the
    // requested size, so reading its corner pixel is valid, and nothing in it may differ from the
    // ground, outlines included.
    EXPECT_TRUE(PrintFont(designOf(QStringLiteral("A"), 50), 1, {0, 0}).isNull());
    const QImage blank = PrintFont(designOf(QString(), 50), 1, {50, 40});
    EXPECT_EQ(inkBounds(blank, blank.pixel(0, 0)), QRect());
}
