/*
 * Turns a loaded picture into pixels ready to show, either over a ground colour or with a
 * transparent ground kept. Both functions take the picture by value, bring it to straight ARGB32
 * so that rows can be read as QRgb, and edit it in place. The ground-changing pixels come from the
 * separate groundXor image, which is used only when it matches the picture.
 */
#include "core/picture/picture_view.h"

namespace glyfana {

namespace {

bool changesGround(const QImage &groundXor, int x, int y)
{
    // The top byte is masked off because an RGB32 pixel normally holds 0xFF there, which would
    // make black count as a change.
    return (reinterpret_cast<const QRgb *>(groundXor.constScanLine(y))[x] & 0xFFFFFFu) != 0;
}

bool fits(const QImage &picture, const QImage &groundXor)
{
    // Equal sizes let the callers use the picture's coordinates in groundXor without range checks,
    // and the depth of 32 is what makes reading its rows as QRgb valid.
    return !groundXor.isNull() && groundXor.size() == picture.size() && groundXor.depth() == 32;
}

} // namespace

QImage composeOnGround(QImage picture, Colour ground, const QImage &groundXor)
{
    if (picture.isNull())
        return {};
    picture.convertTo(QImage::Format_ARGB32);
    // Colour keeps red in its lowest byte, the reverse of QRgb: #336699 arrives as 0x996633.
    const int groundRed = static_cast<int>(ground & 0xFF);
    const int groundGreen = static_cast<int>((ground >> 8) & 0xFF);
    const int groundBlue = static_cast<int>((ground >> 16) & 0xFF);
    // Blended by hand, rounding to nearest: QPainter's faster blending may be one step off.
    const auto blend = [](int over, int under, int alpha) {
        // Adding 127 before dividing rounds to nearest: 10 over 0 at alpha 20 gives 327 / 255 = 1,
        // where plain division would give 0.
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
    if (fits(picture, groundXor)) {
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            const auto *changes = reinterpret_cast<const QRgb *>(groundXor.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                // The XOR starts from the plain ground, not from the composed pixel. It cancels
                // the two 0xFF alpha bytes, so opacity is put back.
                if (changesGround(groundXor, x, y))
                    line[x] = (groundPixel ^ changes[x]) | 0xFF000000u;
            }
        }
    }
    // Only the label changes, which is right because the loops above left every pixel with alpha
    // 255.
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}

QImage withGroundChangesShown(QImage picture, const QImage &groundXor)
{
    if (picture.isNull() || !fits(picture, groundXor))
        return picture;
    picture.convertTo(QImage::Format_ARGB32);
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (changesGround(groundXor, x, y)) {
                line[x] = qRgb(0, 0, 0);
                continue;
            }
            // Pixels the picture itself draws, even faintly, are not overwritten by the outline.
            if (qAlpha(line[x]) != 0)
                continue;
            bool touches = false;
            // Counts through the 3 by 3 block around the pixel: 5 gives offsets +1 and 0, the
            // right neighbour. The test reads groundXor, not the picture being edited, so white
            // pixels already written cannot spread the outline.
            for (int around = 0; around < 9 && !touches; ++around) {
                const int nearX = x + around % 3 - 1;
                const int nearY = y + around / 3 - 1;
                touches = nearX >= 0 && nearY >= 0 && nearX < width && nearY < height &&
                          changesGround(groundXor, nearX, nearY);
            }
            if (touches)
                line[x] = qRgb(255, 255, 255);
        }
    }
    return picture;
}

} // namespace glyfana
