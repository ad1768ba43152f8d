#include "core/picture/picture_view.h"

namespace glyfana {

QImage composeOnGround(const QImage &picture, Colour ground)
{
    if (picture.isNull())
        return {};
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage shown(source.size(), QImage::Format_RGB32);
    const int groundRed = static_cast<int>(ground & 0xFF);
    const int groundGreen = static_cast<int>((ground >> 8) & 0xFF);
    const int groundBlue = static_cast<int>((ground >> 16) & 0xFF);
    // Blended by hand, rounding to nearest: QPainter's faster blending may be one step off.
    const auto blend = [](int over, int under, int alpha) {
        return (over * alpha + under * (255 - alpha) + 127) / 255;
    };
    const QRgb groundPixel = qRgb(groundRed, groundGreen, groundBlue);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            // Most pixels are wholly ground or wholly picture.
            if (alpha == 0)
                out[x] = groundPixel;
            else if (alpha == 255)
                out[x] = in[x];
            else
                out[x] = qRgb(blend(qRed(in[x]), groundRed, alpha), blend(qGreen(in[x]), groundGreen, alpha),
                              blend(qBlue(in[x]), groundBlue, alpha));
        }
    }
    return shown;
}

} // namespace glyfana
