#include "core/render/round_dilation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace glyfana {

namespace {

std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

// The coverages of the squared distances from halfSide² (full) to (halfSide + 1)² (nothing): all
// that lie between are the ring's anti-aliased edge.
std::vector<std::uint8_t> edgeCoverages(int halfSide)
{
    std::vector<std::uint8_t> edge(static_cast<std::size_t>(2 * halfSide + 2));
    const std::int64_t inner = std::int64_t{halfSide} * halfSide;
    for (std::size_t i = 0; i < edge.size(); ++i)
        edge[i] = discCoverage(halfSide, inner + static_cast<std::int64_t>(i));
    return edge;
}

// The distance down or up each column to the nearest ink of sources, held at cap where there is
// none nearer, for every row of region: two sweeps, each row at once. A half-side is 16-bit, so
// the cap fits in 16 bits.
std::vector<std::uint16_t> columnDistances(const CoverageRegion &in, QRect sources, QRect region,
                                           std::uint16_t cap)
{
    const int columns = sources.width();
    const auto rowOf = [&](int y) {
        return static_cast<std::size_t>(y - region.top()) * static_cast<std::size_t>(columns);
    };
    std::vector<std::uint16_t> distances(
        static_cast<std::size_t>(region.height()) * static_cast<std::size_t>(columns), cap);
    std::vector<std::uint16_t> running(static_cast<std::size_t>(columns), cap);
    const auto further = [cap](std::uint16_t distance) {
        return static_cast<std::uint16_t>(distance < cap ? distance + 1 : cap);
    };
    const auto step = [&](int y) {
        if (y < sources.top() || y > sources.bottom()) {
            for (std::uint16_t &distance : running)
                distance = further(distance);
            return;
        }
        const std::uint8_t *ink = in.row(y) + (sources.left() - in.rect.left());
        for (int x = 0; x < columns; ++x)
            running[static_cast<std::size_t>(x)] =
                isInk(ink[x]) ? std::uint16_t{0} : further(running[static_cast<std::size_t>(x)]);
    };
    for (int y = sources.top(); y <= region.bottom(); ++y) {
        step(y);
        if (y >= region.top())
            std::copy(running.begin(), running.end(),
                      distances.begin() + static_cast<std::ptrdiff_t>(rowOf(y)));
    }
    std::fill(running.begin(), running.end(), cap);
    for (int y = sources.bottom(); y >= region.top(); --y) {
        step(y);
        if (y <= region.bottom()) {
            std::uint16_t *row = distances.data() + rowOf(y);
            for (int x = 0; x < columns; ++x)
                row[x] = std::min(row[x], running[static_cast<std::size_t>(x)]);
        }
    }
    return distances;
}

// The lower envelope of the parabolas (x - site)² + height, sites added in increasing order, read
// at every whole x from 0 to last. Each parabola takes over from the one before at the first x
// where it is strictly lower; whole-number division keeps the envelope exact.
class ParabolaEnvelope
{
public:
    ParabolaEnvelope(std::size_t capacity, std::int64_t last) : m_pieces(capacity), m_last(last) {}

    void clear() { m_count = 0; }

    void add(std::int64_t site, std::int64_t height)
    {
        while (m_count > 0) {
            const Piece &top = m_pieces[m_count - 1];
            if (valueOf(top, top.start) <= (top.start - site) * (top.start - site) + height)
                break;
            --m_count;
        }
        if (m_count == 0) {
            m_pieces[m_count++] = {site, height, 0};
            return;
        }
        const Piece &top = m_pieces[m_count - 1];
        // Parabolas of one height cross halfway between their sites (most often ink beside ink).
        const std::int64_t takeOver =
            1 + (height == top.height ? (site + top.site) >> 1
                                      : floorDivide(site * site - top.site * top.site + height - top.height,
                                                    2 * (site - top.site)));
        if (takeOver <= m_last)
            m_pieces[m_count++] = {site, height, takeOver};
    }

    // Hands each piece of the envelope to visit as (first x, last x, site, height), left to right.
    template <typename Visit> void read(Visit visit) const
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            const Piece &piece = m_pieces[i];
            visit(piece.start, i + 1 < m_count ? m_pieces[i + 1].start - 1 : m_last, piece.site,
                  piece.height);
        }
    }

private:
    struct Piece
    {
        std::int64_t site;
        std::int64_t height;
        std::int64_t start;
    };
    static std::int64_t valueOf(const Piece &piece, std::int64_t x)
    {
        return (x - piece.site) * (x - piece.site) + piece.height;
    }

    std::vector<Piece> m_pieces;
    std::size_t m_count = 0;
    std::int64_t m_last;
};

} // namespace

std::uint8_t discCoverage(int halfSide, std::int64_t squaredDistance)
{
    if (halfSide < 0 || squaredDistance < 0)
        return 0;
    const std::int64_t reach = std::int64_t{halfSide} + 1;
    if (squaredDistance >= reach * reach)
        return 0;
    if (squaredDistance <= std::int64_t{halfSide} * halfSide)
        return 255;
    const double level =
        (static_cast<double>(reach) - std::sqrt(static_cast<double>(squaredDistance))) * 255.0;
    return static_cast<std::uint8_t>(std::clamp(std::floor(level + 0.5), 0.0, 255.0));
}

CoverageRegion roundDilation(const CoverageRegion &in, int halfSide, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    if (out.isEmpty() || halfSide < 0 || in.isEmpty())
        return out;
    halfSide = std::min(halfSide, int{std::numeric_limits<std::int16_t>::max()});
    // Ink farther than halfSide across or down from every pixel of region cannot reach it.
    const QRect sources = region.adjusted(-halfSide, -halfSide, halfSide, halfSide) & in.rect;
    if (sources.isEmpty())
        return out;
    // Distances from halfSide + 1 on give nothing, so every longer one may stand at that.
    const auto cap = static_cast<std::uint16_t>(halfSide + 1);
    const std::int64_t full = std::int64_t{halfSide} * halfSide;
    const std::vector<std::uint8_t> edge = edgeCoverages(halfSide);
    const std::int64_t beyond = static_cast<std::int64_t>(edge.size()) - 1;
    const std::vector<std::uint16_t> distances = columnDistances(in, sources, region, cap);

    const auto levelOf = [&](std::int64_t squared) {
        return edge[static_cast<std::size_t>(std::clamp(squared - full, std::int64_t{0}, beyond))];
    };

    // Sites and the envelope's x count from the region's left edge.
    const std::int64_t firstSite = sources.left() - region.left();
    const std::int64_t lastX = region.width() - 1;
    ParabolaEnvelope envelope(static_cast<std::size_t>(sources.width()), lastX);
    // Columns between the ends of a run of one distance: beyond the run its ends are nearer, so only
    // they go into the envelope, and inside it the run's own distance is laid over what that gives.
    struct Run
    {
        std::int64_t first;
        std::int64_t last;
        std::uint8_t level;
    };
    std::vector<Run> runs;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const std::uint16_t *column = distances.data() + static_cast<std::size_t>(y - region.top()) *
                                                             static_cast<std::size_t>(sources.width());
        envelope.clear();
        runs.clear();
        for (int x = 0; x < sources.width();) {
            const std::uint16_t distance = column[x];
            int end = x;
            while (end + 1 < sources.width() && column[end + 1] == distance)
                ++end;
            if (distance < cap) {
                const std::int64_t height = std::int64_t{distance} * distance;
                envelope.add(firstSite + x, height);
                if (end > x)
                    envelope.add(firstSite + end, height);
                if (end > x + 1)
                    runs.push_back({firstSite + x + 1, firstSite + end - 1, levelOf(height)});
            }
            x = end + 1;
        }
        std::uint8_t *to = out.row(y);
        // A piece wholly inside the ring or wholly beyond it is filled at once; only the pieces
        // the edge crosses are read pixel by pixel.
        envelope.read([&](std::int64_t first, std::int64_t last, std::int64_t site, std::int64_t height) {
            const auto at = [&](std::int64_t x) { return (x - site) * (x - site) + height; };
            const std::int64_t nearest = site < first ? at(first) : site > last ? at(last) : height;
            if (nearest - full >= beyond)
                return;
            if (std::max(at(first), at(last)) <= full) {
                std::fill(to + first, to + last + 1, std::uint8_t{255});
                return;
            }
            for (std::int64_t x = first; x <= last; ++x)
                to[x] = levelOf(at(x));
        });
        for (const Run &run : runs) {
            const std::int64_t first = std::max(run.first, std::int64_t{0});
            const std::int64_t last = std::min(run.last, lastX);
            for (std::int64_t x = first; x <= last; ++x)
                to[x] = std::max(to[x], run.level);
        }
        if (y >= in.rect.top() && y <= in.rect.bottom()) {
            const int left = std::max(region.left(), in.rect.left());
            const int right = std::min(region.right(), in.rect.right());
            const std::uint8_t *text = in.row(y) + (left - in.rect.left());
            for (int x = left; x <= right; ++x)
                to[x - region.left()] = std::max(to[x - region.left()], text[x - left]);
        }
    }
    return out;
}

} // namespace glyfana
