#include "core/render/round_dilation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glyfana {

namespace {

std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

// The coverages of the squared distances strictly between halfSide² and (halfSide + 1)², the
// only ones that are neither full nor nothing, from halfSide² + 1 on.
std::vector<std::uint8_t> edgeCoverages(int halfSide)
{
    std::vector<std::uint8_t> edge(static_cast<std::size_t>(2 * halfSide));
    const std::int64_t inner = std::int64_t{halfSide} * halfSide;
    for (std::size_t i = 0; i < edge.size(); ++i)
        edge[i] = discCoverage(halfSide, inner + 1 + static_cast<std::int64_t>(i));
    return edge;
}

// The distance down or up each column to the nearest ink of sources, held at cap where there is
// none nearer, for every row of region: two sweeps, each row at once.
std::vector<int> columnDistances(const CoverageRegion &in, QRect sources, QRect region, int cap)
{
    const int columns = sources.width();
    const auto rowOf = [&](int y) {
        return static_cast<std::size_t>(y - region.top()) * static_cast<std::size_t>(columns);
    };
    std::vector<int> distances(static_cast<std::size_t>(region.height()) * static_cast<std::size_t>(columns),
                               cap);
    std::vector<int> running(static_cast<std::size_t>(columns), cap);
    const auto step = [&](int y) {
        if (y < sources.top() || y > sources.bottom()) {
            for (int &distance : running)
                distance = std::min(distance + 1, cap);
            return;
        }
        const std::uint8_t *ink = in.row(y) + (sources.left() - in.rect.left());
        for (int x = 0; x < columns; ++x)
            running[static_cast<std::size_t>(x)] =
                isInk(ink[x]) ? 0 : std::min(running[static_cast<std::size_t>(x)] + 1, cap);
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
            int *row = distances.data() + rowOf(y);
            for (int x = 0; x < columns; ++x)
                row[x] = std::min(row[x], running[static_cast<std::size_t>(x)]);
        }
    }
    return distances;
}

// The lower envelope of the parabolas (x - site)² + height, one per site in increasing order,
// read at every whole x from first to last. Each parabola takes over from the one before at the
// first x where it is strictly lower; whole-number division keeps the envelope exact.
class ParabolaEnvelope
{
public:
    void build(const std::vector<int> &sites, const std::vector<std::int64_t> &heights, int first, int last)
    {
        m_sites.clear();
        m_heights.clear();
        m_starts.clear();
        for (std::size_t i = 0; i < sites.size(); ++i) {
            const int site = sites[i];
            const std::int64_t height = heights[i];
            while (!m_sites.empty() &&
                   valueOf(m_sites.size() - 1, m_starts.back()) > valueAt(m_starts.back(), site, height)) {
                m_sites.pop_back();
                m_heights.pop_back();
                m_starts.pop_back();
            }
            if (m_sites.empty()) {
                push(site, height, first);
                continue;
            }
            const std::int64_t before = m_sites.back();
            const std::int64_t takeOver =
                1 + floorDivide(std::int64_t{site} * site - before * before + height - m_heights.back(),
                                2 * (site - before));
            if (takeOver <= last)
                push(site, height, static_cast<int>(takeOver));
        }
    }

    // Squared distances for x = first … last into out, read from the right.
    void read(int first, int last, std::int64_t *out) const
    {
        std::size_t piece = m_sites.size() - 1;
        for (int x = last; x >= first; --x) {
            out[x - first] = valueOf(piece, x);
            if (x == m_starts[piece] && piece > 0)
                --piece;
        }
    }

    bool empty() const { return m_sites.empty(); }

private:
    static std::int64_t valueAt(std::int64_t x, std::int64_t site, std::int64_t height)
    {
        return (x - site) * (x - site) + height;
    }
    std::int64_t valueOf(std::size_t piece, std::int64_t x) const
    {
        return valueAt(x, m_sites[piece], m_heights[piece]);
    }
    void push(int site, std::int64_t height, int start)
    {
        m_sites.push_back(site);
        m_heights.push_back(height);
        m_starts.push_back(start);
    }

    std::vector<int> m_sites;
    std::vector<std::int64_t> m_heights;
    std::vector<int> m_starts;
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
    // Ink farther than halfSide across or down from every pixel of region cannot reach it.
    const QRect sources = region.adjusted(-halfSide, -halfSide, halfSide, halfSide) & in.rect;
    if (sources.isEmpty())
        return out;
    // Distances from halfSide + 1 on give nothing, so every longer one may stand at that.
    const int cap = halfSide + 1;
    const std::int64_t full = std::int64_t{halfSide} * halfSide;
    const std::int64_t none = std::int64_t{cap} * cap;
    const std::vector<std::uint8_t> edge = edgeCoverages(halfSide);
    const std::vector<int> distances = columnDistances(in, sources, region, cap);

    const int width = region.width();
    std::vector<int> sites;
    std::vector<std::int64_t> heights;
    std::vector<std::int64_t> squared(static_cast<std::size_t>(width));
    ParabolaEnvelope envelope;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const int *column = distances.data() + static_cast<std::size_t>(y - region.top()) *
                                                   static_cast<std::size_t>(sources.width());
        sites.clear();
        heights.clear();
        for (int x = 0; x < sources.width(); ++x) {
            if (column[x] < cap) {
                sites.push_back(sources.left() + x);
                heights.push_back(std::int64_t{column[x]} * column[x]);
            }
        }
        std::uint8_t *to = out.row(y);
        if (!sites.empty()) {
            envelope.build(sites, heights, region.left(), region.right());
            envelope.read(region.left(), region.right(), squared.data());
            for (int x = 0; x < width; ++x) {
                const std::int64_t distance = squared[static_cast<std::size_t>(x)];
                to[x] = distance <= full   ? 255
                        : distance >= none ? 0
                                           : edge[static_cast<std::size_t>(distance - full - 1)];
            }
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
