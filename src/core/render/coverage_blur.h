#pragma once

#include "core/render/coverage_region.h"

namespace glyfana {

// The coverage softened by a Gaussian-like blur that reaches radius pixels: three box blurs whose
// half-widths add up to the radius, each a running sum, so the cost follows the region's area and
// not the radius. The region is taken as zero outside its rectangle, as everywhere, and the result
// covers that rectangle grown by the radius, so nothing it spreads is lost at the source's edges.
CoverageRegion blurCoverage(const CoverageRegion &source, int radius);

// The same blur over only the part of that grown rectangle inside within: the values there are the
// whole blur's, and the work follows that part, not the source.
CoverageRegion blurCoverage(const CoverageRegion &source, int radius, QRect within);

} // namespace glyfana
