#include "support/named_rows.h"
#include "ui/common/screen_picture.h"

#include <gtest/gtest.h>

using namespace glyfana;

namespace {

using glyfana::testing::RowName;

struct RatioCase
{
    const char *name;
    qreal ratio;
    int drawnAt;
    QSize device;
};

class ScreenPicture : public ::testing::TestWithParam<RatioCase>
{
};

} // namespace

// Pictures that are only shown are drawn at the next whole ratio and reduced to the screen's own.
TEST_P(ScreenPicture, isDrawnAtTheNextWholeRatio_andShownAtItsLogicalSize)
{
    const QSize logical(10, 8);
    int askedScale = 0;
    const QImage picture = pictureForScreen(logical, GetParam().ratio, [&](int scale) {
        askedScale = scale;
        QImage drawn(logical * scale, QImage::Format_RGB32);
        // Columns alternate at the drawing's own pixels, so a reduction shows in the result.
        for (int x = 0; x < drawn.width(); ++x) {
            for (int y = 0; y < drawn.height(); ++y)
                drawn.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
        return drawn;
    });
    EXPECT_EQ(askedScale, GetParam().drawnAt);
    EXPECT_EQ(picture.size(), GetParam().device);
    EXPECT_NEAR(picture.devicePixelRatio(), GetParam().ratio, 1e-3);
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), logical);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScreenPicture,
                         ::testing::Values(RatioCase{"one", 1.0, 1, QSize(10, 8)},
                                           RatioCase{"oneAndAQuarter", 1.25, 2, QSize(13, 10)},
                                           RatioCase{"oneAndAHalf", 1.5, 2, QSize(15, 12)},
                                           RatioCase{"two", 2.0, 2, QSize(20, 16)},
                                           RatioCase{"nearlyTwo", 2.0000001, 2, QSize(20, 16)}),
                         RowName());
