#pragma once

#include "core/render/coverage_region.h"

#include <QRect>

#include <vector>

namespace glyfana {

// Sliding-window maxima: along rows by tripling, over the input's own rows only; down columns in
// the manner of van Herk and Gil-Werman, a few row maxima per output row whatever the window's
// length. So a ring costs about the same per output pixel at half-side 1 and 200.

// out(x, y) = max of in(x + dx, y + dy) over |dx|, |dy| <= halfSide, for the pixels of region:
// the coverage grown by the full square (rows, then columns). A negative half-side gives zero.
CoverageRegion squareDilation(const CoverageRegion &in, int halfSide, QRect region);

// squareDilation(in, halfSides[i], regions[i]) for every i, the wider rings grown from the
// narrower ones: the maxima over squares compose, so growing a ring of half-side a by d more gives
// the ring of a + d, and when d <= a that growth is the maximum of the four copies of the ring
// moved by (±d, ±d), whose squares of side 2a + 1 overlap into one of side 2(a + d) + 1. Each
// narrower ring is worked out over its own region and as much around the wider ones' as they read.
std::vector<CoverageRegion> squareDilations(const CoverageRegion &in, const std::vector<int> &halfSides,
                                            const std::vector<QRect> &regions);

// out(x, y) = max of in(x - k, y - k) over k = 0 … steps - 1, for the pixels of region: the
// coverage dragged down and to the right along the diagonal. Fewer than one step gives zero.
CoverageRegion diagonalRun(const CoverageRegion &in, int steps, QRect region);

} // namespace glyfana
