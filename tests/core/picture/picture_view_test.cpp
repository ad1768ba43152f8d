/*
 * Checks composeOnGround, which lays a picture over a solid colour and returns an image without
 * alpha. Single-colour pictures are composed and read back pixel by pixel, then the premultiplied
 * format and the null image are tried.
 */
#include "core/picture/picture_view.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct GroundCase
{
    const char *name;
    QRgb pixel;
    Colour ground;
    QRgb shown;
};

class PictureOnGround : public ::testing::TestWithParam<GroundCase>
{
};

TEST_P(PictureOnGround, transparentPartsShowTheGround)
{
    const GroundCase &row = GetParam();
    // Width and height differ, so swapping them would be noticed.
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(row.pixel);
    const QImage shown = composeOnGround(picture, row.ground);
    ASSERT_EQ(shown.size(), QSize(3, 2));
    EXPECT_FALSE(shown.hasAlphaChannel());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(shown.pixel(x, y), row.shown) << x << "," << y;
    }
}

// With alpha 128 the picture counts 128/255 and the ground 127/255: red 255 gives 128, the
// ground's green 255 gives 127, and blue 100 gives 50. The last row uses three different values to
// expose swapped channels.
INSTANTIATE_TEST_SUITE_P(
    Pixels, PictureOnGround,
    ::testing::Values(
        GroundCase{"transparent", qRgba(10, 20, 30, 0), rgbColour(130, 130, 255), qRgb(130, 130, 255)},
        GroundCase{"opaque", qRgb(10, 20, 30), rgbColour(130, 130, 255), qRgb(10, 20, 30)},
        GroundCase{"halfTransparent", qRgba(255, 0, 100, 128), rgbColour(0, 255, 0), qRgb(128, 127, 50)},
        GroundCase{"groundOrderIsRedGreenBlue", qRgba(0, 0, 0, 0), rgbColour(1, 2, 3), qRgb(1, 2, 3)}),
    RowName());

TEST(PictureOnGroundFormats, premultipliedPictureShowsTheSame)
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    // Alpha 51 is exactly one fifth of 255, so premultiplying gives 40, 20, 0 without rounding and
    // the two results can be compared for equality.
    picture.setPixel(0, 0, qRgba(200, 100, 0, 51));
    const Colour ground = rgbColour(0, 0, 200);
    EXPECT_EQ(composeOnGround(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), ground),
              composeOnGround(picture, ground));
}

TEST(PictureOnGroundFormats, nullPicture_showsNothing)
{
    EXPECT_TRUE(composeOnGround(QImage(), rgbColour(1, 2, 3)).isNull());
}

} // namespace
} // namespace glyfana
