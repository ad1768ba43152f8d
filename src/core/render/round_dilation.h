#pragma once

#include "core/render/coverage_region.h"

#include <QRect>

#include <cstdint>

namespace glyfana {

// Round rings. The ink of a coverage is its pixels at 128 or more. A pixel whose centre lies
// within distance w of an ink pixel's centre belongs to the ring of half-width w in full; beyond
// that the coverage falls off over one pixel, round((w + 1 - d) × 255) at distance d, so that the
// ring's edge lies half a pixel past w, where the square ring's edge lies along the axes, and a
// single ink pixel grows into a disc of radius w + ½. The text's own coverage shows through where
// it is higher, so a ring always holds the text it grows.

// The coverage a ring of half-width halfSide gives a pixel whose centre lies at squared distance
// squaredDistance from the nearest ink; zero from distance halfSide + 1 on.
std::uint8_t discCoverage(int halfSide, std::int64_t squaredDistance);

// True when a coverage value counts as ink.
constexpr bool isInk(std::uint8_t coverage)
{
    return coverage >= 128;
}

// The round ring of half-width halfSide around the coverage, for the pixels of region. The
// distances come from an exact Euclidean distance transform of the ink (a pass down the columns,
// then the lower envelope of parabolas along each row, in whole numbers), so the cost follows the
// region's size and not the half-width. A negative half-width gives zero; one past 16 bits counts
// as the largest 16-bit one, which rings never exceed.
CoverageRegion roundDilation(const CoverageRegion &in, int halfSide, QRect region);

} // namespace glyfana
