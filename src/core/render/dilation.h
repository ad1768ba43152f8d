#pragma once

#include "core/render/coverage_region.h"

#include <QRect>

namespace glyfana {

// Sliding-window maxima: along rows by tripling, over the input's own rows only; down columns in
// the manner of van Herk and Gil-Werman, a few row maxima per output row whatever the window's
// length. So a ring costs about the same per output pixel at half-side 1 and 200.

// out(x, y) = max of in(x + dx, y + dy) over |dx|, |dy| <= halfSide, for the pixels of region:
// the coverage grown by the full square (rows, then columns). A negative half-side gives zero.
CoverageRegion squareDilation(const CoverageRegion &in, int halfSide, QRect region);

// out(x, y) = max of in(x - k, y - k) over k = 0 … steps - 1, for the pixels of region: the
// coverage dragged down and to the right along the diagonal. Fewer than one step gives zero.
CoverageRegion diagonalRun(const CoverageRegion &in, int steps, QRect region);

} // namespace glyfana
