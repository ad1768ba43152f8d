/*
 * Holds the transparent picture to the opaque one made from the same design, type and size. The
 * helpers lay the transparent picture over the ground colour and measure the largest difference in
 * a channel, and a copy with its partial coverage removed shows that the measure notices lost
 * edges. Further tests check the alpha of ground, face and outline pixel by pixel, and the bounds
 * of the lettering against the ink itself. The rest covers input that draws nothing, lettering
 * larger than its picture and the rectangle used for cropping.
 */
#include "render_test_support.h"

#include "core/render/print_font.h"
#include "core/render/transparent_picture.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// A ground that is none of the layer colours and not black, so that blends with it show.
constexpr Colour kGround = rgbColour(40, 90, 200);

// Slot 0 of the colours is the ground. It has to be the colour that overGround and inkBounds are
// given, or the comparisons with the opaque picture mean nothing.
ImageDesign groundedDesign(const QString &text, float size)
{
    ImageDesign design = designOf(text, size);
    design.colours[0] = kGround;
    return design;
}

// Lays a premultiplied picture over an opaque ground of one colour.
QImage overGround(const QImage &transparent, Colour ground)
{
    QImage picture(transparent.size(), QImage::Format_RGB32);
    picture.fill(toQColor(ground));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb top = transparent.pixel(x, y);
            const QRgb under = picture.pixel(x, y);
            // The upper picture is premultiplied, so its channels already hold their share and
            // only the ground is scaled. Adding 127 rounds to the nearest: under alpha 128 a
            // ground channel of 200 gives (200 * 127 + 127) / 255 = 100, where plain division
            // would cut 99.6 down to 99.
            const auto channel = [&](int over, int below) {
                return over + (below * (255 - qAlpha(top)) + 127) / 255;
            };
            picture.setPixel(x, y,
                             qRgb(channel(qRed(top), qRed(under)), channel(qGreen(top), qGreen(under)),
                                  channel(qBlue(top), qBlue(under))));
        }
    }
    return picture;
}

// Alpha is left out of the comparison. The loops follow the size of the first picture, so the
// second must be at least as large, and an empty first picture gives 0.
int largestChannelDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// Edges made hard: what a renderer that drops partial coverage would give.
QImage withHardEdges(QImage transparent)
{
    for (int y = 0; y < transparent.height(); ++y) {
        for (int x = 0; x < transparent.width(); ++x) {
            // The straight colour has to be recovered before the alpha is changed, or a
            // half-covered pixel would keep its darkened channels at full alpha. A red of 100
            // stored with alpha 128 stands for about 199 and becomes 199 at alpha 255; with alpha
            // 127 the pixel is cleared altogether.
            const QColor straight = QColor::fromRgba(qUnpremultiply(transparent.pixel(x, y)));
            const int alpha = straight.alpha() >= 128 ? 255 : 0;
            transparent.setPixel(
                x, y, qPremultiply(qRgba(straight.red(), straight.green(), straight.blue(), alpha)));
        }
    }
    return transparent;
}

// A boundary pixel has some alpha itself and a fully transparent neighbour above, below, left or
// right; diagonal neighbours do not count.
bool isLetteringBoundary(const QImage &transparent, int x, int y)
{
    if (qAlpha(transparent.pixel(x, y)) == 0)
        return false;
    const QRect inside = transparent.rect();
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        const QPoint next = QPoint(x, y) + step;
        // A neighbour outside the picture counts as transparent. That test comes first, so no
        // pixel is read beyond the edge.
        if (!inside.contains(next) || qAlpha(transparent.pixel(next)) == 0)
            return true;
    }
    return false;
}

struct TypeCase
{
    const char *name;
    int type;
};

class TransparentLettering : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(TransparentLettering, laidOverColourOne_matchesTheOpaquePicture)
{
    const ImageDesign design = groundedDesign(QStringLiteral("あA"), 50);
    const QImage transparent = PrintFontTransparent(design, GetParam().type, {317, 109});
    const QImage opaque = PrintFont(design, GetParam().type, {317, 109});
    // Both checks must stop the test on failure: overGround takes the channels as premultiplied,
    // and the comparison reads both pictures at the same coordinates.
    ASSERT_EQ(transparent.format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(transparent.size(), opaque.size());

    // The stored channels are rounded once and the blend over the ground rounds again, so exact
    // equality cannot be asked for.
    const int tolerance = 2;
    EXPECT_LE(largestChannelDifference(overGround(transparent, kGround), opaque), tolerance);
    EXPECT_GT(largestChannelDifference(overGround(withHardEdges(transparent), kGround), opaque), tolerance)
        << "the tolerance must be tight enough to see lost edges";
}

TEST_P(TransparentLettering, bounds_holdAllInkAndTouchItOnEverySide)
{
    const ImageDesign design = groundedDesign(QStringLiteral("文字"), 40);
    const QRect bounds = letteringBounds(design, GetParam().type, {317, 109});
    const QImage transparent = PrintFontTransparent(design, GetParam().type, {317, 109});
    const QImage opaque = PrintFont(design, GetParam().type, {317, 109});

    ASSERT_FALSE(bounds.isEmpty());
    // The bounds need only contain the ink of the opaque picture. A pixel of very low alpha can
    // round to the ground colour there and not show as ink.
    EXPECT_TRUE(bounds.contains(inkBounds(opaque, toQColor(kGround).rgb())));
    // The bounds worked out from the design must agree with those read from the finished picture.
    EXPECT_EQ(letteringBounds(transparent), bounds);
    // Walks along one edge of the bounds from a corner. If an edge had no ink, the bounds would be
    // larger than the lettering. QRect's bottom and right are the last row and column inside it,
    // so these walks stay within the bounds.
    const auto anyInk = [&](QPoint from, QPoint step, int count) {
        for (int i = 0; i < count; ++i) {
            if (qAlpha(transparent.pixel(from + i * step)) != 0)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(anyInk(bounds.topLeft(), {1, 0}, bounds.width()));
    EXPECT_TRUE(anyInk(bounds.bottomLeft(), {1, 0}, bounds.width()));
    EXPECT_TRUE(anyInk(bounds.topLeft(), {0, 1}, bounds.height()));
    EXPECT_TRUE(anyInk(bounds.topRight(), {0, 1}, bounds.height()));
}

// Type 6 is not among the rows because it draws nothing, which would fail the check that the
// bounds are not empty; it is tested on its own further down.
INSTANTIATE_TEST_SUITE_P(Types, TransparentLettering,
                         ::testing::Values(TypeCase{"solid", 0}, TypeCase{"threeOutlines", 1},
                                           TypeCase{"twoOutlines", 2}, TypeCase{"oneOutline", 3},
                                           TypeCase{"shadow", 4}, TypeCase{"plain", 5}),
                         RowName());

TEST(PrintFontTransparent, groundFaceAndEdges_haveTheirAlpha)
{
    const ImageDesign design = groundedDesign(QStringLiteral("あ"), 60);
    const QImage transparent = PrintFontTransparent(design, 3, {200, 120});
    const QImage opaque = PrintFont(design, 3, {200, 120});

    // The whole pixel must be zero, not just its alpha, since a premultiplied pixel without alpha
    // has no colour left either.
    EXPECT_EQ(transparent.pixel(0, 0), 0u) << "the ground is fully transparent";
    EXPECT_EQ(transparent.pixel(199, 119), 0u);

    const QColor face = toQColor(design.colours[2]);
    int facePixels = 0;
    int boundary = 0;
    int softBoundary = 0;
    const QColor outline = toQColor(design.colours[1]);
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            const QRgb pixel = transparent.pixel(x, y);
            // The opaque picture tells which pixels show the face colour and nothing else. There
            // the transparent picture must hold that colour unmixed.
            if (exactSlot(opaque, x, y, design.colours) == 2) {
                ++facePixels;
                EXPECT_EQ(pixel, face.rgba()) << "inside the face at " << x << "," << y;
            }
            if (!isLetteringBoundary(transparent, x, y))
                continue;
            ++boundary;
            // A premultiplied channel is the colour times alpha over 255, rounded: 255 at alpha
            // 128 gives (32640 + 127) / 255 = 128. The checks below allow one step either way.
            const int alpha = qAlpha(pixel);
            if (alpha < 255)
                ++softBoundary;
            // Only the outline reaches the outer edge: its colour, scaled by the coverage.
            EXPECT_NEAR(qRed(pixel), (outline.red() * alpha + 127) / 255, 1);
            EXPECT_NEAR(qGreen(pixel), (outline.green() * alpha + 127) / 255, 1);
            EXPECT_NEAR(qBlue(pixel), (outline.blue() * alpha + 127) / 255, 1);
        }
    }
    // These totals keep the loop from passing because it found hardly any pixels to check. The
    // last one asks for more than half of the boundary to be soft: of 100 pixels, at least 51.
    EXPECT_GT(facePixels, 200);
    ASSERT_GT(boundary, 50);
    EXPECT_GT(softBoundary * 2, boundary) << "antialiased edges keep partial alpha";
}

TEST(PrintFontTransparent, nothingToDraw_leavesEveryPixelTransparent)
{
    // Compares whole pixels with zero, so colour left behind under zero alpha would be noticed
    // too.
    const auto allTransparent = [](const QImage &picture) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != 0u)
                    return false;
            }
        }
        return true;
    };
    const ImageDesign text = groundedDesign(QStringLiteral("文字"), 50);
    EXPECT_TRUE(allTransparent(PrintFontTransparent(text, 6, {100, 60})));
    EXPECT_TRUE(allTransparent(PrintFontTransparent(groundedDesign(QString(), 50), 1, {100, 60})));
    EXPECT_TRUE(letteringBounds(text, 6, {100, 60}).isEmpty());
    EXPECT_TRUE(letteringBounds(groundedDesign(QString(), 50), 1, {100, 60}).isEmpty());
    // A picture of no size comes back as a null image, and its bounds are empty.
    EXPECT_TRUE(PrintFontTransparent(text, 1, {0, 0}).isNull());
    EXPECT_TRUE(letteringBounds(text, 1, {0, 0}).isEmpty());
}

TEST(LetteringBounds, letteringLargerThanThePicture_staysInsideIt)
{
    // The lettering runs past all four sides, so the bounds are the whole picture and a margin
    // cannot enlarge the crop any further.
    const QRect bounds = letteringBounds(groundedDesign(QStringLiteral("文字"), 100), 1, {60, 40});
    EXPECT_EQ(bounds, QRect(0, 0, 60, 40));
    EXPECT_EQ(cropRectangle(bounds, 10, {60, 40}), QRect(0, 0, 60, 40));
}

struct CropCase
{
    const char *name;
    QRect bounds;
    int margin;
    QRect expected;
};

class CropRectangle : public ::testing::TestWithParam<CropCase>
{
};

TEST_P(CropRectangle, growsByTheMarginInsideThePicture)
{
    // Every row is cropped within the same 317 by 109 picture, which sets the limits in the
    // expected values.
    EXPECT_EQ(cropRectangle(GetParam().bounds, GetParam().margin, {317, 109}), GetParam().expected);
}

// The margin is added on all four sides first and the result is then cut to the picture. In
// clampedBottomRight the grown rectangle starts at 240, 70 and would reach 320 and 115; cut at 317
// and 109 it is 77 by 39. In clampedTopLeft it would start at -7, -5 and end at 113 and 55, so
// those ends become its size. Empty bounds stay empty, although a margin of 20 alone would turn
// them into a real rectangle.
INSTANTIATE_TEST_SUITE_P(
    Cases, CropRectangle,
    ::testing::Values(CropCase{"noMargin", QRect(50, 20, 100, 40), 0, QRect(50, 20, 100, 40)},
                      CropCase{"marginInside", QRect(50, 20, 100, 40), 8, QRect(42, 12, 116, 56)},
                      CropCase{"clampedTopLeft", QRect(3, 5, 100, 40), 10, QRect(0, 0, 113, 55)},
                      CropCase{"clampedBottomRight", QRect(250, 80, 60, 25), 10, QRect(240, 70, 77, 39)},
                      CropCase{"marginBeyondEverySide", QRect(100, 40, 10, 10), 1000, QRect(0, 0, 317, 109)},
                      CropCase{"emptyBounds", QRect(), 20, QRect()}),
    RowName());

} // namespace
