#include "core/render/round_dilation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace glyfana {

namespace {

constexpr std::int64_t kFar = std::numeric_limits<std::int32_t>::max();

std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

// How far a pixel's centre lies outside a straight edge (negative inside) that leaves it the
// covered share a, the edge's normal (gx, gy) pointing into the covered side. Symmetric in the
// normal's signs and in swapping its parts, so one octant serves: a corner triangle at low and
// high shares, a band in between.
double edgeOffset(double gx, double gy, double a)
{
    if (gx == 0.0 || gy == 0.0)
        return 0.5 - a;
    const double length = std::sqrt(gx * gx + gy * gy);
    gx = std::abs(gx) / length;
    gy = std::abs(gy) / length;
    if (gx < gy)
        std::swap(gx, gy);
    const double corner = 0.5 * gy / gx;
    if (a < corner)
        return 0.5 * (gx + gy) - std::sqrt(2.0 * gx * gy * a);
    if (a < 1.0 - corner)
        return (0.5 - a) * gx;
    return -0.5 * (gx + gy) + std::sqrt(2.0 * gx * gy * (1.0 - a));
}

// The share of a pixel that a straight edge covers whose normal (nx, ny) points away from the
// covered side and which lies inside past the pixel's centre by depth: edgeOffset turned round.
double coveredShare(double nx, double ny, double depth)
{
    nx = std::abs(nx);
    ny = std::abs(ny);
    if (nx < ny)
        std::swap(nx, ny);
    const double length = std::hypot(nx, ny);
    if (length == 0.0 || ny == 0.0)
        return std::clamp(0.5 + depth, 0.0, 1.0);
    nx /= length;
    ny /= length;
    const double band = 0.5 * (nx - ny);
    const double corner = 0.5 * (nx + ny);
    if (depth <= -corner)
        return 0.0;
    if (depth >= corner)
        return 1.0;
    if (depth < -band)
        return (corner + depth) * (corner + depth) / (2.0 * nx * ny);
    if (depth > band)
        return 1.0 - (corner - depth) * (corner - depth) / (2.0 * nx * ny);
    return 0.5 + depth / nx;
}

// The lower envelope of the parabolas units · (x − site)² + height, sites added in increasing
// order, read at every whole x from 0 to last. Each parabola takes over from the one before at
// the first x where it is strictly lower; whole-number division keeps the envelope exact.
class ParabolaEnvelope
{
public:
    ParabolaEnvelope(std::size_t capacity, std::int64_t last) : m_pieces(capacity), m_last(last) {}

    void clear() { m_count = 0; }

    void add(std::int64_t site, std::int64_t height)
    {
        while (m_count > 0) {
            const Piece &top = m_pieces[m_count - 1];
            if (valueOf(top, top.start) <= valueOf({site, height, 0}, top.start))
                break;
            --m_count;
        }
        if (m_count == 0) {
            m_pieces[m_count++] = {site, height, 0};
            return;
        }
        const Piece &top = m_pieces[m_count - 1];
        const std::int64_t takeOver =
            1 + floorDivide(kDistanceUnitsPerSquarePixel * (site * site - top.site * top.site) + height -
                                top.height,
                            2 * kDistanceUnitsPerSquarePixel * (site - top.site));
        if (takeOver <= m_last)
            m_pieces[m_count++] = {site, height, std::max<std::int64_t>(takeOver, 0)};
    }

    bool empty() const { return m_count == 0; }

    // Hands each x from 0 to last with the envelope's value there and the site that gives it
    // to visit, left to right. Where parabolas tie, the one of the lowest site gives the value.
    template <typename Visit> void read(Visit visit) const
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            const Piece &piece = m_pieces[i];
            const std::int64_t end = i + 1 < m_count ? m_pieces[i + 1].start - 1 : m_last;
            for (std::int64_t x = piece.start; x <= end; ++x)
                visit(x, valueOf(piece, x), piece.site);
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
        return kDistanceUnitsPerSquarePixel * (x - piece.site) * (x - piece.site) + piece.height;
    }

    std::vector<Piece> m_pieces;
    std::size_t m_count = 0;
    std::int64_t m_last;
};

// Working buffers kept per thread between calls: fresh ones for every ring cost more in page
// faults than a good part of the passes.
struct Scratch
{
    std::vector<std::int32_t> heights;
    std::vector<std::int32_t> down;
    std::vector<std::int32_t> nearestRow;
    std::vector<std::int32_t> blockLeast;
    std::vector<std::int32_t> blockRow;
};
thread_local Scratch scratch;

// Buffers of more than this many bytes in all, which only large pictures need, are let go after
// use, so that a worker thread keeps little between pictures.
constexpr std::size_t kKeptScratchBytes = std::size_t{8} << 20;

void keepScratchSmall()
{
    const std::initializer_list<std::vector<std::int32_t> *> buffers = {
        &scratch.heights, &scratch.down, &scratch.nearestRow, &scratch.blockLeast, &scratch.blockRow};
    std::size_t bytes = 0;
    for (const std::vector<std::int32_t> *buffer : buffers)
        bytes += buffer->capacity() * sizeof(std::int32_t);
    if (bytes <= kKeptScratchBytes)
        return;
    for (std::vector<std::int32_t> *buffer : buffers) {
        buffer->clear();
        buffer->shrink_to_fit();
    }
}

// The edge heights of the covered pixels of sources, column by column (each column's rows
// together, for the pass down the columns), kFar where nothing is covered. Heights stay far
// within 32 bits: the edge lies within a pixel's half-diagonal of a covered pixel's centre.
const std::vector<std::int32_t> &edgeHeights(const CoverageRegion &in, QRect sources, int halfSide)
{
    std::vector<std::int32_t> &heights = scratch.heights;
    heights.assign(static_cast<std::size_t>(sources.width()) * static_cast<std::size_t>(sources.height()),
                   static_cast<std::int32_t>(kFar));
    // Most covered pixels lie wholly inside, among wholly covered neighbours: they all add the
    // same height.
    std::array<std::uint8_t, 9> full;
    full.fill(255);
    const auto inside = static_cast<std::int32_t>(edgeHeight(halfSide, full));
    const std::uint8_t none = 0;
    const auto rowsPerColumn = static_cast<std::size_t>(sources.height());
    for (int y = sources.top(); y <= sources.bottom(); ++y) {
        const std::uint8_t *rows[3];
        for (int k = 0; k < 3; ++k) {
            const int row = y + k - 1;
            rows[k] = row >= in.rect.top() && row <= in.rect.bottom() ? in.row(row) : nullptr;
        }
        const auto value = [&](int k, int x) -> std::uint8_t {
            return rows[k] && x >= in.rect.left() && x <= in.rect.right() ? rows[k][x - in.rect.left()]
                                                                          : none;
        };
        for (int x = sources.left(); x <= sources.right(); ++x) {
            if (value(1, x) == 0)
                continue;
            const std::size_t at = static_cast<std::size_t>(x - sources.left()) * rowsPerColumn +
                                   static_cast<std::size_t>(y - sources.top());
            std::array<std::uint8_t, 9> around{};
            bool whollyInside = true;
            for (int k = 0; k < 9; ++k) {
                around[static_cast<std::size_t>(k)] = value(k / 3, x + k % 3 - 1);
                whollyInside = whollyInside && around[static_cast<std::size_t>(k)] == 255;
            }
            heights[at] = whollyInside ? inside : static_cast<std::int32_t>(edgeHeight(halfSide, around));
        }
    }
    return heights;
}

} // namespace

std::int64_t edgeHeight(int halfSide, const std::array<std::uint8_t, 9> &around)
{
    // Weights of √2 at the sides make the direction of a straight edge come out true.
    const auto at = [&around](int k) { return static_cast<double>(around[static_cast<std::size_t>(k)]); };
    const double gx =
        (at(2) + std::numbers::sqrt2 * at(5) + at(8)) - (at(0) + std::numbers::sqrt2 * at(3) + at(6));
    const double gy =
        (at(6) + std::numbers::sqrt2 * at(7) + at(8)) - (at(0) + std::numbers::sqrt2 * at(1) + at(2));
    const double e = edgeOffset(gx, gy, at(4) / 255.0);
    const double radius = std::min(halfSide, kMaxRoundHalfWidth);
    return static_cast<std::int64_t>(
        std::llround((2.0 * radius * e - e * e) * static_cast<double>(kDistanceUnitsPerSquarePixel)));
}

std::int64_t ringWhollyCovers(int halfSide)
{
    // No edge covers less of a pixel whose centre lies further in than half its diagonal.
    const double inside = std::min(halfSide, kMaxRoundHalfWidth) - 0.7072;
    if (inside <= 0.0)
        return -1 - kDistanceUnitsPerSquarePixel * kMaxRoundHalfWidth;
    return static_cast<std::int64_t>(inside * inside * static_cast<double>(kDistanceUnitsPerSquarePixel));
}

std::uint8_t ringCoverage(int halfSide, std::int64_t squaredDistance, QPoint fromNearest)
{
    if (halfSide < 0)
        return 0;
    halfSide = std::min(halfSide, kMaxRoundHalfWidth);
    // No edge covers less of a pixel whose centre lies further in than half its diagonal.
    const double wholly = halfSide - 0.7072;
    if (wholly > 0.0 &&
        squaredDistance <=
            static_cast<std::int64_t>(wholly * wholly * static_cast<double>(kDistanceUnitsPerSquarePixel)))
        return 255;
    const double distance = std::sqrt(static_cast<double>(std::max<std::int64_t>(squaredDistance, 0)) /
                                      static_cast<double>(kDistanceUnitsPerSquarePixel));
    const double share = coveredShare(fromNearest.x(), fromNearest.y(), halfSide - distance);
    return static_cast<std::uint8_t>(std::clamp(std::floor(share * 255.0 + 0.5), 0.0, 255.0));
}

CoverageRegion roundDilation(const CoverageRegion &in, int halfSide, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    if (out.isEmpty() || halfSide < 0 || in.isEmpty())
        return out;
    halfSide = std::min(halfSide, kMaxRoundHalfWidth);
    const auto showText = [&] {
        const QRect overlap = region & in.rect;
        for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
            const std::uint8_t *text = in.row(y) + (overlap.left() - in.rect.left());
            std::uint8_t *to = out.row(y) + (overlap.left() - region.left());
            for (int x = 0; x < overlap.width(); ++x)
                to[x] = std::max(to[x], text[x]);
        }
    };
    const int reach = roundReach(halfSide);
    const QRect sources = region.adjusted(-reach, -reach, reach, reach) & in.rect;
    if (halfSide == 0 || sources.isEmpty()) {
        showText();
        return out;
    }
    const std::vector<std::int32_t> &heights = edgeHeights(in, sources, halfSide);
    const std::int64_t nothing = std::int64_t{reach} * reach * kDistanceUnitsPerSquarePixel;

    // Down each column of the sources: the least over its rows, for every row of the region.
    const auto columns = static_cast<std::size_t>(sources.width());
    std::vector<std::int32_t> &down = scratch.down;
    down.assign(static_cast<std::size_t>(region.height()) * columns, static_cast<std::int32_t>(kFar));
    // The row of the sources that gives each least, for the direction to the nearest edge.
    std::vector<std::int32_t> &nearestRow = scratch.nearestRow;
    nearestRow.assign(down.size(), 0);
    ParabolaEnvelope alongColumn(static_cast<std::size_t>(sources.height()), region.height() - 1);
    // Columns are read a block at a time and their results laid into the rows together, so that
    // neither the reading nor the writing strides across the whole plane pixel by pixel.
    constexpr std::size_t kBlock = 32;
    const auto regionRows = static_cast<std::size_t>(region.height());
    std::vector<std::int32_t> &blockLeast = scratch.blockLeast;
    blockLeast.resize(kBlock * regionRows);
    std::vector<std::int32_t> &blockRow = scratch.blockRow;
    blockRow.assign(kBlock * regionRows, 0);
    for (std::size_t first = 0; first < columns; first += kBlock) {
        const std::size_t count = std::min(kBlock, columns - first);
        std::fill(blockLeast.begin(), blockLeast.end(), static_cast<std::int32_t>(kFar));
        for (std::size_t inBlock = 0; inBlock < count; ++inBlock) {
            alongColumn.clear();
            const std::int32_t *column =
                heights.data() + (first + inBlock) * static_cast<std::size_t>(sources.height());
            for (int row = 0; row < sources.height(); ++row) {
                if (column[row] != kFar)
                    alongColumn.add(sources.top() + row - region.top(), column[row]);
            }
            alongColumn.read([&](std::int64_t y, std::int64_t value, std::int64_t site) {
                if (value >= nothing)
                    return;
                blockLeast[inBlock * regionRows + static_cast<std::size_t>(y)] =
                    static_cast<std::int32_t>(value);
                blockRow[inBlock * regionRows + static_cast<std::size_t>(y)] =
                    static_cast<std::int32_t>(site);
            });
        }
        for (std::size_t y = 0; y < regionRows; ++y) {
            for (std::size_t inBlock = 0; inBlock < count; ++inBlock) {
                down[y * columns + first + inBlock] = blockLeast[inBlock * regionRows + y];
                nearestRow[y * columns + first + inBlock] = blockRow[inBlock * regionRows + y];
            }
        }
    }

    // Along each row of the region: the least over the columns. Pixels wholly inside the ring
    // are told by their distance alone, as ringCoverage tells them.
    const std::int64_t wholly = ringWhollyCovers(halfSide);
    ParabolaEnvelope alongRow(columns, region.width() - 1);
    for (int y = 0; y < region.height(); ++y) {
        alongRow.clear();
        const std::int32_t *least = down.data() + static_cast<std::size_t>(y) * columns;
        for (std::size_t column = 0; column < columns; ++column) {
            if (least[column] != kFar)
                alongRow.add(sources.left() + static_cast<int>(column) - region.left(), least[column]);
        }
        std::uint8_t *to = out.row(region.top() + y);
        const std::int32_t *rows = nearestRow.data() + static_cast<std::size_t>(y) * columns;
        alongRow.read([&](std::int64_t x, std::int64_t value, std::int64_t site) {
            if (value >= nothing)
                return;
            if (value <= wholly) {
                to[x] = 255;
                return;
            }
            const auto column = static_cast<std::size_t>(site - (sources.left() - region.left()));
            const QPoint fromNearest(static_cast<int>(x - site), static_cast<int>(y - rows[column]));
            to[x] = ringCoverage(halfSide, value, fromNearest);
        });
    }
    keepScratchSmall();
    showText();
    return out;
}

} // namespace glyfana
