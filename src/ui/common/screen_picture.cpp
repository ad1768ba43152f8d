/*
 * Draws a picture at a whole multiple of its logical size, then shrinks it to the screen's device
 * pixels when the ratio is fractional.
 */
#include "ui/common/screen_picture.h"

#include <algorithm>
#include <cmath>

namespace glyfana {

namespace {

// Ratios within this of a whole one are that whole one (screens report 2.0000001 and the like).
constexpr qreal kRatioSlack = 1e-3;

} // namespace

int wholeRatioFor(qreal devicePixelRatio)
{
    // A ratio of 1.25 gives 2, while 2.0000001 less the slack stays below 2 and gives 2, not 3.
    return std::max(1, static_cast<int>(std::ceil(devicePixelRatio - kRatioSlack)));
}

QImage pictureForScreen(QSize logicalSize, qreal devicePixelRatio,
                        const std::function<QImage(int scale)> &draw)
{
    const int whole = wholeRatioFor(devicePixelRatio);
    QImage picture = draw(whole);
    if (whole == 1 || picture.isNull())
        return picture;
    if (std::abs(devicePixelRatio - whole) > kRatioSlack) {
        // At ratio 1.5, a 100 × 50 picture is drawn for ratio 2 and reduced to 150 × 75.
        const QSize device(static_cast<int>(std::lround(logicalSize.width() * devicePixelRatio)),
                           static_cast<int>(std::lround(logicalSize.height() * devicePixelRatio)));
        picture = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(devicePixelRatio);
    } else {
        picture.setDevicePixelRatio(whole);
    }
    return picture;
}

} // namespace glyfana
