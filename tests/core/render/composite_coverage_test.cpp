/*
 * Blends one colour through a hand-made two-row coverage mask onto a flat ground and reads the
 * picture back pixel by pixel.
 */
#include "core/render/print_ring.h"
#include "core/render/ring_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace glyfana;

namespace {

// Runs of every kind, of lengths that start and end inside and across blocks of eight pixels.
TEST(CompositeCoverage, runsOfNoneFullAndPartialCoverage_blendEachPixelOnce)
{
    // Five blocks of eight and five pixels over. The full run, 3 to 19, starts inside the first
    // block, fills the second and ends inside the third.
    const int width = 45;
    QImage coverage = newCoverage({width, 2});
    uchar *alpha = coverage.scanLine(0);
    for (int x = 0; x < width; ++x) {
        if (x >= 3 && x < 20)
            alpha[x] = 255;
        else if (x >= 27 && x < 36)
            alpha[x] = 128;
        else if (x == 40)
            alpha[x] = 1;
    }
    std::memset(coverage.scanLine(1), 255, width);

    const QRgb ground = qRgb(10, 200, 40);
    QImage picture(width, 2, QImage::Format_RGB32);
    picture.fill(ground);
    compositeCoverage(picture, coverage, rgbColour(250, 0, 100));

    const QRgb full = qRgb(250, 0, 100);
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = picture.pixel(x, 0);
        if (alpha[x] == 0) {
            EXPECT_EQ(pixel, ground) << x;
        } else if (alpha[x] == 255) {
            EXPECT_EQ(pixel, full) << x;
        } else if (alpha[x] == 128) {
            // Half coverage is 128/255, so red goes from 10 to 10 + 240 × 0.502 = 130.5; the
            // tolerance of one accepts either rounding.
            EXPECT_LE(std::abs(qRed(pixel) - 130), 1) << x;
            EXPECT_LE(std::abs(qGreen(pixel) - 100), 1) << x;
            EXPECT_LE(std::abs(qBlue(pixel) - 70), 1) << x;
        } else {
            EXPECT_NE(pixel, ground) << "the faintest coverage still tints the pixel at " << x;
            // Coverage 1 lowers green by only 200/255, so it may stay 200 or become 199.
            EXPECT_LE(std::abs(qGreen(pixel) - 200), 1) << x;
        }
        EXPECT_EQ(picture.pixel(x, 1), full) << x;
    }
}

} // namespace
