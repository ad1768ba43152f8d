#pragma once

#include <QImage>
#include <QRect>

namespace glyfana::testing {

// The picture composited onto white, opaque.
QImage onWhite(const QImage &picture);

// The smallest rectangle holding every pixel that is not white; empty for a white picture.
QRect inkBounds(const QImage &opaque);

// The mean absolute difference per channel (0-255) between reference and picture, both
// composited onto white, over an area of the reference (null: all of it), at the best shift of
// picture by up to maxShift pixels each way in quarter pixels. Pixels of the reference that the
// shifted picture does not cover count against white.
double bestMeanDifference(const QImage &picture, const QImage &reference, const QRect &area = {},
                          int maxShift = 2);

} // namespace glyfana::testing
