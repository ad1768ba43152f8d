#pragma once

#include "core/render/scan_conversion.h"
#include "core/vector/vector_lettering.h"

#include <cstdint>
#include <vector>

namespace glyfana {

// The polygon operations the vector lettering is made of, on whole 1/256 pixels. An area is a
// set of closed contours under the non-zero rule, outer contours and holes turning opposite
// ways, as every operation here hands them back. The polygon library stays behind this file.
using VectorArea = std::vector<VectorContour>;

// An axis-aligned box of the plane, in 1/256 pixel.
struct VectorBox
{
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

// The union of fills laid one over the other, each filled by its own rule, cut to the box.
VectorArea unitedFills(const std::vector<FlatContours> &fills, const VectorBox &box);

// The area moved by the offset.
VectorArea movedArea(const VectorArea &area, VectorPoint offset);

// The Minkowski sum of the area with a convex pattern: every point of the area moved by every
// point of the pattern.
VectorArea minkowskiSum(const VectorArea &area, const VectorContour &convexPattern);

// The area grown by a disc of the radius; arcs stray from the circle by at most arcTolerance.
VectorArea roundOffset(const VectorArea &area, std::int64_t radius, double arcTolerance);

// The union of the areas.
VectorArea unitedAreas(const std::vector<VectorArea> &areas);

// The part of the area inside the box.
VectorArea clippedArea(const VectorArea &area, const VectorBox &box);

// Drops points that lie within distance of their neighbours or of the straight line between
// them, then contours left with less area than minimumArea (square 1/256 pixels).
void simplifyArea(VectorArea &area, double distance, double minimumArea);

} // namespace glyfana
