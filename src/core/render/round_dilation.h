#pragma once

#include "core/render/coverage_region.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

namespace glyfana {

// Round rings. A ring of half-width w grows the text's edge by w in every direction, the edge
// being where the text's own coverage puts it: every pixel the text covers at all tells how far
// its centre lies from the edge, e (negative inside), from its coverage and the way its
// neighbours' coverage rises, as the area a straight edge in that direction cuts from a pixel.
// A pixel p then lies at distance D from the text, D² being the least, over the covered pixels
// s, of |p − s|² + 2we(s) − e(s)², which is (|p − s| + e)² wherever that is w: exactly so at the
// middle of the ring's anti-aliased edge. Its coverage is the share of it that an edge w − D
// past its centre covers, the edge lying across the direction from the nearest covered pixel
// (of the least squared distance, the leftmost and then the topmost of those that tie).
// Squared distances count in 256ths of a square pixel, whole numbers, so that every way of
// taking the least gives the same pixels. The text's own coverage shows through where it is
// higher, so a ring always holds the text it grows; a ring of half-width 0 is the text.

// Half-widths beyond this count as this; rings never come near it.
constexpr int kMaxRoundHalfWidth = 2000;

// Squared distances are whole multiples of one of these.
constexpr std::int64_t kDistanceUnitsPerSquarePixel = 256;

// The covered pixels from this far off reach nothing (the edge lies within 0.71 pixels of a
// covered pixel's centre).
constexpr int roundReach(int halfSide)
{
    return halfSide + 2;
}

// The height a covered pixel adds to its squared distances in a ring of half-width halfSide,
// from its 3 × 3 neighbourhood (row by row, the pixel itself in the middle).
std::int64_t edgeHeight(int halfSide, const std::array<std::uint8_t, 9> &around);

// The squared distances up to which a ring of half-width halfSide covers a pixel wholly,
// whatever the direction; below any distance when it covers none wholly.
std::int64_t ringWhollyCovers(int halfSide);

// The coverage a ring of half-width halfSide gives a pixel at that squared distance (in
// kDistanceUnitsPerSquarePixel units, as |p − s|² · units + edgeHeight) from the text, whose
// nearest covered pixel s lies fromNearest = p − s away: the share of the pixel that the ring's
// edge, straight across that direction, leaves covered.
std::uint8_t ringCoverage(int halfSide, std::int64_t squaredDistance, QPoint fromNearest);

// The covered pixels a ring can be nearest to, each with how far its centre lies from the edge
// (e above). A covered pixel among wholly covered neighbours is never the nearest one of any
// other pixel, since its neighbour towards that pixel lies nearer by a square pixel and adds no
// more height, so only the pixels along the edges count. Their offsets do not depend on the
// half-width: found once, they serve the rings of every half-width grown from one coverage.
struct RoundRingSources
{
    struct EdgePixel
    {
        int x = 0;
        int y = 0;
        double offset = 0.0;
    };
    // Column by column, each column from the top.
    std::vector<EdgePixel> pixels;
    // Where the pixels of column left + i start in pixels, and where the last column's end.
    int left = 0;
    std::vector<std::size_t> columnStarts;
};

RoundRingSources roundRingSources(const CoverageRegion &in);

// The heights edgeHeight gives the sources in a ring of half-width halfSide, in their order.
void roundRingHeights(const RoundRingSources &sources, int halfSide, std::vector<std::int32_t> &heights);

// The round ring of half-width halfSide around the coverage, for the pixels of region. The least
// squared distances come from a pass of parabola envelopes down the columns, then along the rows
// from a search of the window within reach, which for most pixels stops after a few steps once
// they are known to lie wholly inside the ring or beyond it; only blocks of pixels that hold the
// ring's edge search the whole window. Rings wider than a reach of 256 take parabola envelopes
// along the rows too, whose cost does not grow with the half-width. A negative half-width gives
// zero.
CoverageRegion roundDilation(const CoverageRegion &in, int halfSide, QRect region);

// The same from the coverage's sources, found beforehand by roundRingSources(in).
CoverageRegion roundDilation(const CoverageRegion &in, const RoundRingSources &sources, int halfSide,
                             QRect region);

} // namespace glyfana
