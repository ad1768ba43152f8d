#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace glyfana::testing {

// Pixel-by-pixel comparison that names the first difference. Pixels with alpha 0 match whatever
// colour they carry; tolerance is the largest difference allowed in any channel.
inline ::testing::AssertionResult samePixels(const QImage &actual, const QImage &expected, int tolerance = 0)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                             << ", expected " << expected.width() << "x" << expected.height();
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            if (qAlpha(a) == 0 && qAlpha(e) == 0)
                continue;
            const int difference = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                             std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
            if (difference > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << std::hex << a << ", expected " << e;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace glyfana::testing
