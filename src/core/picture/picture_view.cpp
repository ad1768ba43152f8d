/*
 * Flattens a picture onto a solid ground colour, pixel by pixel in its own buffer, and returns it
 * opaque.
 */
#include "core/picture/picture_view.h"

namespace glyfana {

QImage composeOnGround(QImage picture, Colour ground)
{
    if (picture.isNull())
        return {};
    picture.convertTo(QImage::Format_ARGB32);
    // Colour keeps red in its lowest byte, the reverse of QRgb, so the channels are taken apart
    // first.
    const int groundRed = static_cast<int>(ground & 0xFF);
    const int groundGreen = static_cast<int>((ground >> 8) & 0xFF);
    const int groundBlue = static_cast<int>((ground >> 16) & 0xFF);
    // Blended by hand, rounding to nearest: QPainter's faster blending may be one step off.
    const auto blend = [](int over, int under, int alpha) {
        // Adding 127 rounds to nearest: 201 over 100 at alpha 128 is 38428 / 255, about 150.7, and
        // gives 151.
        return (over * alpha + under * (255 - alpha) + 127) / 255;
    };
    const QRgb groundPixel = qRgb(groundRed, groundGreen, groundBlue);
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // Most pixels are wholly ground or wholly picture.
            if (alpha == 0)
                line[x] = groundPixel;
            else if (alpha != 255)
                line[x] = qRgb(blend(qRed(pixel), groundRed, alpha), blend(qGreen(pixel), groundGreen, alpha),
                               blend(qBlue(pixel), groundBlue, alpha));
        }
    }
    // All alphas are 255 by now, so relabelling the format is enough.
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}

} // namespace glyfana
