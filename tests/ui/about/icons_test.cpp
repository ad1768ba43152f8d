/*
 * Checks the program's drawn icons and its hand cursor by looking at their pixels. The icons are
 * rendered to images, and the tests then count opaque or exactly coloured pixels or probe single
 * ones. A table covers the sizes and the amount of drawing for the icons in general, while the
 * separate tests pin down the colours and edges of particular pictures. The checks are loose about
 * shape, so a picture can be retouched as long as its colours, ground and size stay.
 */
#include "support/named_rows.h"
#include "ui/common/icons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

QImage imageOf(const QIcon &icon, int side)
{
    // ARGB32 keeps the colour unmultiplied by alpha, so pixels can be compared directly with
    // qRgb() values.
    return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool isOpaque(QRgb pixel)
{
    return qAlpha(pixel) == 255;
}

struct ColourCounts
{
    int red = 0;
    int white = 0;
    int blue = 0;
};

// Counts the exact pure colours in a region, which must lie inside the image because pixel() is
// called without a range check. A blended shade adds to none of the counts.
ColourCounts countColours(const QImage &image, const QRect &region)
{
    ColourCounts counts;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. QRect(10, 10,
    // 12, 12) covers 10 to 21 both ways.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!isOpaque(pixel)) {
                continue;
            }
            // A comparison adds 1 when it holds and 0 otherwise. At most one of the three can hold
            // for a pixel.
            counts.red += pixel == qRgb(255, 0, 0);
            counts.white += pixel == qRgb(255, 255, 255);
            counts.blue += pixel == qRgb(0, 0, 255);
        }
    }
    return counts;
}

struct IconCase
{
    const char *name;
    // A function instead of a finished icon, so that the icon is made inside the test body: a
    // QPixmap needs the application object to exist first.
    QIcon (*make)();
    QList<int> sides;   // in device pixels, every ratio's together
    QList<int> logical; // the sizes it is drawn at, each for screens of ratio 1 and 2
};

class IconSizes : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(IconSizes, icon_offersItsSizes_andDrawsSomething)
{
    const QIcon icon = GetParam().make();
    QList<int> sides;
    for (const QSize &size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sides.append(size.width());
    }
    // Sorting makes the order in which the icon lists its sizes irrelevant. Duplicates stay in, so
    // a size offered twice fails the comparison.
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, GetParam().sides);
    for (const int logical : GetParam().logical) {
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image =
                icon.pixmap(QSize(logical, logical), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
            const int side = static_cast<int>(logical * ratio);
            // This must stop the test on a mismatch, because the loops below read side by side
            // pixels. Logical 16 at ratio 2 has to give a 32-pixel image, not a 16-pixel one.
            ASSERT_EQ(image.size(), QSize(side, side)) << "ratio " << ratio;
            int opaque = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    opaque += isOpaque(image.pixel(x, y));
                }
            }
            // More than a quarter must be opaque: at least 65 of 256 pixels for side 16, and 257
            // of 1024 for side 32.
            EXPECT_GT(opaque, side * side / 4) << "side " << side;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, IconSizes,
                         // Each 16-pixel icon is drawn once more for screens of two device pixels
                         // to one logical pixel; the frame's also in 64 for the About box there.
                         ::testing::Values(IconCase{"frame", glyfanaIcon, {16, 32, 64}, {16, 32}},
                                           IconCase{"openFolderArrow", openFolderArrowIcon, {16, 32}, {16}},
                                           IconCase{"floppy", floppyIcon, {16, 32}, {16}},
                                           IconCase{"letteringSample", letteringSampleIcon, {16, 32}, {16}},
                                           IconCase{"openFolder", openFolderIcon, {16, 32}, {16}},
                                           IconCase{"imageWindow", imageWindowIcon, {16, 32}, {16}},
                                           IconCase{"fitToLettering", fitToLetteringIcon, {16, 32}, {16}}),
                         RowName());

TEST(FrameIcon, largeIcon_centreIsRedWithWhiteAndBlueOutlines)
{
    const QImage image = imageOf(glyfanaIcon(), 32);
    // The middle 12 by 12 pixels of the 32, leaving a margin of 10 on each side, where red must
    // outnumber each outline colour.
    const ColourCounts centre = countColours(image, QRect(10, 10, 12, 12));
    EXPECT_GT(centre.red, centre.white);
    EXPECT_GT(centre.red, centre.blue);
    const ColourCounts whole = countColours(image, image.rect());
    EXPECT_GT(whole.white, 20);
    EXPECT_GT(whole.blue, 20);
    EXPECT_FALSE(isOpaque(image.pixel(0, 0))) << "the ground is transparent";
}

TEST(FrameIcon, smallIcon_isTheSameCharacterInItsColours)
{
    const ColourCounts whole = countColours(imageOf(glyfanaIcon(), 16), QRect(0, 0, 16, 16));
    EXPECT_GT(whole.red, 0);
    EXPECT_GT(whole.white, 0);
    EXPECT_GT(whole.blue, 0);
}

TEST(LetteringSampleIcon, groundIsBlueFifteenSquare_characterRedOnWhite)
{
    const QImage image = imageOf(letteringSampleIcon(), 16);
    // The blue ground runs from 0 to 14, so column 15 and row 15 of the 16-pixel picture lie
    // outside it and are checked at two corners.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(14, 14), qRgb(0, 0, 255));
    EXPECT_FALSE(isOpaque(image.pixel(15, 15)));
    EXPECT_FALSE(isOpaque(image.pixel(15, 0)));
    const ColourCounts counts = countColours(image, image.rect());
    EXPECT_GT(counts.red, 0);
    EXPECT_GT(counts.white, 0);
}

TEST(ImageWindowIcon, groundFillsTheWholePicture)
{
    const QImage image = imageOf(imageWindowIcon(), 16);
    EXPECT_EQ(image.pixel(15, 15), qRgb(0, 0, 255));
    const ColourCounts counts = countColours(image, image.rect());
    EXPECT_GT(counts.red, 0);
    EXPECT_GT(counts.white, 0);
}

TEST(HandCursor, thirtyTwoSquare_hotSpotOnTheTopmostFingertip)
{
    const QCursor cursor = handCursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(12, 1));
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    // Row 0 holds no opaque pixel and the hot spot's pixel in row 1 is opaque, so the hot spot
    // sits in the topmost drawn row.
    EXPECT_TRUE(isOpaque(image.pixel(12, 1)));
    for (int x = 0; x < 32; ++x) {
        EXPECT_FALSE(isOpaque(image.pixel(x, 0))) << "row 0, x " << x;
    }
}

} // namespace
} // namespace glyfana
