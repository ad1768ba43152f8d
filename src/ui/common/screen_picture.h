#pragma once

#include <QImage>
#include <QSize>

#include <functional>

namespace glyfana {

// The whole ratio a picture drawn only to show is drawn at on a screen of this device pixel
// ratio: the next whole one, so that every length of the design (and the rings' whole widths)
// is simply multiplied.
int wholeRatioFor(qreal devicePixelRatio);

// A picture for a screen of the ratio, logicalSize large in logical pixels: drawn by `draw` at the
// whole ratio, reduced smoothly where the ratio is fractional, and marked with the ratio so that
// it is painted at its logical size.
QImage pictureForScreen(QSize logicalSize, qreal devicePixelRatio,
                        const std::function<QImage(int scale)> &draw);

} // namespace glyfana
