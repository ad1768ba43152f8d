#include "core/render/round_dilation.h"

#include "core/render/vector_loops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

// The hand-written AVX2 loop is chosen at run time, like the built-twice loops, and left out with
// them in the baseline build.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(GLYFANA_BASELINE_LOOPS)
#include <immintrin.h>
#define GLYFANA_ROUND_ROWS_AVX2 1
#else
#define GLYFANA_ROUND_ROWS_AVX2 0
#endif

namespace glyfana {

namespace {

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

// What the share of a pixel that a straight edge covers takes from the edge's normal.
struct EdgeNormal
{
    bool level = true;
    double nx = 0.0;
    double band = 0.0;
    double corner = 0.0;
    double twiceProduct = 0.0;
};

EdgeNormal edgeNormal(double nx, double ny)
{
    nx = std::abs(nx);
    ny = std::abs(ny);
    if (nx < ny)
        std::swap(nx, ny);
    const double length = std::hypot(nx, ny);
    if (length == 0.0 || ny == 0.0)
        return {};
    nx /= length;
    ny /= length;
    return {false, nx, 0.5 * (nx - ny), 0.5 * (nx + ny), 2.0 * nx * ny};
}

// The share of a pixel that a straight edge covers whose normal points away from the covered
// side and which lies inside past the pixel's centre by depth: edgeOffset turned round.
double coveredShare(const EdgeNormal &normal, double depth)
{
    if (normal.level)
        return std::clamp(0.5 + depth, 0.0, 1.0);
    const double corner = normal.corner;
    if (depth <= -corner)
        return 0.0;
    if (depth >= corner)
        return 1.0;
    if (depth < -normal.band)
        return (corner + depth) * (corner + depth) / normal.twiceProduct;
    if (depth > normal.band)
        return 1.0 - (corner - depth) * (corner - depth) / normal.twiceProduct;
    return 0.5 + depth / normal.nx;
}

// ringCoverage beyond the wholly covered distances, halfSide at most kMaxRoundHalfWidth.
std::uint8_t ringEdgeCoverage(int halfSide, std::int64_t squaredDistance, const EdgeNormal &normal)
{
    const double distance = std::sqrt(static_cast<double>(std::max<std::int64_t>(squaredDistance, 0)) /
                                      static_cast<double>(kDistanceUnitsPerSquarePixel));
    const double share = coveredShare(normal, halfSide - distance);
    return static_cast<std::uint8_t>(std::clamp(std::floor(share * 255.0 + 0.5), 0.0, 255.0));
}

#if GLYFANA_ROUND_ROWS_AVX2
bool haveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// ringEdgeCoverage for four pixels at once: every case of coveredShare worked out in the same
// operations, and the pixel's own chosen.
__attribute__((target("avx2"))) void edgeCoveragesAvx2(int halfSide, const std::int32_t *squaredDistances,
                                                       const EdgeNormal *const *normals, std::size_t count,
                                                       std::uint8_t *coverages)
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d full = _mm256_set1_pd(255.0);
    const __m256d units = _mm256_set1_pd(static_cast<double>(kDistanceUnitsPerSquarePixel));
    const __m256d side = _mm256_set1_pd(static_cast<double>(halfSide));
    const __m256d signs = _mm256_set1_pd(-0.0);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const EdgeNormal &n0 = *normals[i];
        const EdgeNormal &n1 = *normals[i + 1];
        const EdgeNormal &n2 = *normals[i + 2];
        const EdgeNormal &n3 = *normals[i + 3];
        const __m256d level =
            _mm256_castsi256_pd(_mm256_setr_epi64x(-std::int64_t{n0.level}, -std::int64_t{n1.level},
                                                   -std::int64_t{n2.level}, -std::int64_t{n3.level}));
        const __m256d nx = _mm256_setr_pd(n0.nx, n1.nx, n2.nx, n3.nx);
        const __m256d band = _mm256_setr_pd(n0.band, n1.band, n2.band, n3.band);
        const __m256d corner = _mm256_setr_pd(n0.corner, n1.corner, n2.corner, n3.corner);
        const __m256d twice =
            _mm256_setr_pd(n0.twiceProduct, n1.twiceProduct, n2.twiceProduct, n3.twiceProduct);
        const __m256d squared = _mm256_max_pd(
            _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i *>(squaredDistances + i))),
            zero);
        const __m256d depth = _mm256_sub_pd(side, _mm256_sqrt_pd(_mm256_div_pd(squared, units)));
        const __m256d nearSide = _mm256_add_pd(corner, depth);
        const __m256d farSide = _mm256_sub_pd(corner, depth);
        __m256d share = _mm256_add_pd(half, _mm256_div_pd(depth, nx));
        share =
            _mm256_blendv_pd(share, _mm256_sub_pd(one, _mm256_div_pd(_mm256_mul_pd(farSide, farSide), twice)),
                             _mm256_cmp_pd(depth, band, _CMP_GT_OQ));
        share = _mm256_blendv_pd(share, _mm256_div_pd(_mm256_mul_pd(nearSide, nearSide), twice),
                                 _mm256_cmp_pd(depth, _mm256_xor_pd(band, signs), _CMP_LT_OQ));
        share = _mm256_blendv_pd(share, one, _mm256_cmp_pd(depth, corner, _CMP_GE_OQ));
        share = _mm256_blendv_pd(share, zero, _mm256_cmp_pd(depth, _mm256_xor_pd(corner, signs), _CMP_LE_OQ));
        const __m256d flat = _mm256_add_pd(half, depth);
        const __m256d clamped =
            _mm256_blendv_pd(_mm256_blendv_pd(flat, one, _mm256_cmp_pd(one, flat, _CMP_LT_OQ)), zero,
                             _mm256_cmp_pd(flat, zero, _CMP_LT_OQ));
        share = _mm256_blendv_pd(share, clamped, level);
        __m256d scaled = _mm256_floor_pd(_mm256_add_pd(_mm256_mul_pd(share, full), half));
        scaled = _mm256_blendv_pd(scaled, zero, _mm256_cmp_pd(scaled, zero, _CMP_LT_OQ));
        scaled = _mm256_blendv_pd(scaled, full, _mm256_cmp_pd(full, scaled, _CMP_LT_OQ));
        const __m128i whole = _mm256_cvttpd_epi32(scaled);
        alignas(16) std::int32_t wholes[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(wholes), whole);
        for (int k = 0; k < 4; ++k)
            coverages[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(wholes[k]);
    }
    for (; i < count; ++i)
        coverages[i] = ringEdgeCoverage(halfSide, squaredDistances[i], *normals[i]);
}
#endif

void edgeCoverages(int halfSide, const std::int32_t *squaredDistances, const EdgeNormal *const *normals,
                   std::size_t count, std::uint8_t *coverages)
{
#if GLYFANA_ROUND_ROWS_AVX2
    if (haveAvx2()) {
        edgeCoveragesAvx2(halfSide, squaredDistances, normals, count, coverages);
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        coverages[i] = ringEdgeCoverage(halfSide, squaredDistances[i], *normals[i]);
}

// The normals from the nearest edge pixel to pixels within reach of it, by how far across and
// down they lie, each found once. The normal does not change with the signs or the order of the
// two, so each pair is kept once, the longer first.
class EdgeNormals
{
public:
    explicit EdgeNormals(int reach)
        : m_normals(static_cast<std::size_t>(reach + 1) * static_cast<std::size_t>(reach + 2) / 2)
    {
    }

    const EdgeNormal &at(int across, int down)
    {
        const auto longer = static_cast<std::size_t>(std::max(std::abs(across), std::abs(down)));
        const auto shorter = static_cast<std::size_t>(std::min(std::abs(across), std::abs(down)));
        std::optional<EdgeNormal> &normal = m_normals[longer * (longer + 1) / 2 + shorter];
        if (!normal)
            normal = edgeNormal(static_cast<double>(longer), static_cast<double>(shorter));
        return *normal;
    }

private:
    std::vector<std::optional<EdgeNormal>> m_normals;
};

// The lower envelope of the parabolas units · (x − site)² + height, sites added in increasing
// order, read at every whole x from first to last. Each parabola takes over from the one before
// at the first x where it is strictly lower; whole-number division keeps the envelope exact.
class ParabolaEnvelope
{
public:
    void reset(std::int64_t first, std::int64_t last, std::size_t capacity)
    {
        m_first = first;
        m_last = last;
        m_count = 0;
        if (m_pieces.size() < capacity)
            m_pieces.resize(capacity);
    }

    void add(std::int32_t site, std::int32_t height)
    {
        while (m_count > 0) {
            const Piece &top = m_pieces[m_count - 1];
            if (valueOf(top, top.start) <= valueOf({site, height, 0}, top.start))
                break;
            --m_count;
        }
        if (m_count == 0) {
            m_pieces[m_count++] = {site, height, static_cast<std::int32_t>(m_first)};
            return;
        }
        const Piece &top = m_pieces[m_count - 1];
        // units · (site² − top²) + height − top's height over 2 · units · (site − top), floored:
        // the division by 2 · units is a shift, and neighbouring sites need no other.
        const std::int64_t apart = std::int64_t{site} - top.site;
        const std::int64_t numerator =
            kDistanceUnitsPerSquarePixel * apart * (std::int64_t{site} + top.site) + height - top.height;
        static_assert(2 * kDistanceUnitsPerSquarePixel == 512);
        std::int64_t quotient = numerator >> 9;
        if (apart > 1)
            quotient = floorDivide(quotient, apart);
        const std::int64_t takeOver = quotient + 1;
        if (takeOver <= m_last)
            m_pieces[m_count++] = {site, height, static_cast<std::int32_t>(std::max(takeOver, m_first))};
    }

    // Hands each x from first to last with the envelope's value there and the site that gives it
    // to visit, left to right. Where parabolas tie, the one of the lowest site gives the value.
    template <typename Visit> void read(Visit visit) const
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            const Piece &piece = m_pieces[i];
            const std::int64_t end = i + 1 < m_count ? m_pieces[i + 1].start - 1 : m_last;
            std::int64_t apart = piece.start - piece.site;
            std::int64_t value = valueOf(piece, piece.start);
            for (std::int64_t x = piece.start; x <= end; ++x) {
                visit(x, value, piece.site);
                value += kDistanceUnitsPerSquarePixel * (2 * apart + 1);
                ++apart;
            }
        }
    }

    // The parabolas that make up the envelope, left to right, each with the first and the last x
    // where it is the lowest.
    struct Span
    {
        std::int32_t site;
        std::int32_t height;
        std::int64_t first;
        std::int64_t last;
    };
    std::size_t spans() const { return m_count; }
    Span span(std::size_t i) const
    {
        const Piece &piece = m_pieces[i];
        return {piece.site, piece.height, piece.start, i + 1 < m_count ? m_pieces[i + 1].start - 1 : m_last};
    }

private:
    struct Piece
    {
        std::int32_t site;
        std::int32_t height;
        std::int32_t start;
    };
    static std::int64_t valueOf(const Piece &piece, std::int64_t x)
    {
        const std::int64_t apart = x - piece.site;
        return kDistanceUnitsPerSquarePixel * apart * apart + piece.height;
    }

    std::vector<Piece> m_pieces;
    std::size_t m_count = 0;
    std::int64_t m_first = 0;
    std::int64_t m_last = 0;
};

// Stands for no distance: above every distance that gives coverage, with room to add the
// squared reach of the row pass's windows within 32 bits.
constexpr std::int32_t kFar = std::int32_t{1} << 30;

// Where the least down the columns lies: column c of the sources in row y at y · stride +
// origin + c, pixel x of the region at y · stride + reach + x. Each row holds the region's
// pixels from reach before its left to reach past its right, rounded up to whole blocks of the
// search along the rows, and a vector more; what no column gives is kFar.
struct ColumnLeastLayout
{
    std::size_t stride = 0;
    std::size_t origin = 0;
};

// Working buffers kept per thread between calls: fresh ones for every ring cost more in page
// faults than a good part of the passes.
struct Scratch
{
    // Per column of the sources, where its edge pixels start in the lists below.
    std::vector<std::int32_t> columnStarts;
    std::vector<std::int32_t> sourceRows;
    std::vector<std::int32_t> sourceHeights;
    // The heights of all the edge pixels, in their order.
    std::vector<std::int32_t> edgeHeights;
    // The least down the columns, per row of the region; and how far below the edge pixel that
    // gives it each pixel lies.
    std::vector<std::int32_t> down;
    std::vector<std::int16_t> belowNearest;
    // The same for eight columns at a time, each column's rows in turn, before they are turned
    // into the rows above.
    std::vector<std::int32_t> columnsDown;
    std::vector<std::int16_t> columnsBelow;
    // The least along one row, and which of its blocks hold pixels of the ring's edge.
    std::vector<std::int32_t> alongRow;
    std::vector<std::uint32_t> bandedBlocks;
    // The pixels of one row between the two, with their least and the normal from the nearest.
    std::vector<std::int32_t> bandColumns;
    std::vector<std::int32_t> bandLeast;
    std::vector<const EdgeNormal *> bandNormals;
    std::vector<std::uint8_t> bandCoverage;
    ParabolaEnvelope envelope;
};
thread_local Scratch scratch;

// Buffers of more than this many bytes in all, which only large pictures need, are let go after
// use, so that a worker thread keeps little between pictures.
constexpr std::size_t kKeptScratchBytes = std::size_t{8} << 20;

template <typename Value> std::size_t bytesOf(const std::vector<Value> &buffer)
{
    return buffer.capacity() * sizeof(Value);
}

template <typename Value> void release(std::vector<Value> &buffer)
{
    buffer.clear();
    buffer.shrink_to_fit();
}

void keepScratchSmall()
{
    const std::size_t bytes =
        bytesOf(scratch.columnStarts) + bytesOf(scratch.sourceRows) + bytesOf(scratch.sourceHeights) +
        bytesOf(scratch.edgeHeights) + bytesOf(scratch.down) + bytesOf(scratch.belowNearest) +
        bytesOf(scratch.columnsDown) + bytesOf(scratch.columnsBelow) + bytesOf(scratch.alongRow) +
        bytesOf(scratch.bandedBlocks) + bytesOf(scratch.bandColumns) + bytesOf(scratch.bandLeast) +
        bytesOf(scratch.bandNormals) + bytesOf(scratch.bandCoverage);
    if (bytes <= kKeptScratchBytes)
        return;
    release(scratch.columnStarts);
    release(scratch.sourceRows);
    release(scratch.sourceHeights);
    release(scratch.edgeHeights);
    release(scratch.down);
    release(scratch.belowNearest);
    release(scratch.columnsDown);
    release(scratch.columnsBelow);
    release(scratch.alongRow);
    release(scratch.bandedBlocks);
    release(scratch.bandColumns);
    release(scratch.bandLeast);
    release(scratch.bandNormals);
    release(scratch.bandCoverage);
    scratch.envelope = ParabolaEnvelope();
}

// What edgeOffset takes from a pixel's 3 × 3 neighbourhood.
struct EdgeSlope
{
    double gx;
    double gy;
    double share;
};

EdgeSlope slopeAround(const std::array<std::uint8_t, 9> &around)
{
    // Weights of √2 at the sides make the direction of a straight edge come out true.
    const auto at = [&around](int k) { return static_cast<double>(around[static_cast<std::size_t>(k)]); };
    const double gx =
        (at(2) + std::numbers::sqrt2 * at(5) + at(8)) - (at(0) + std::numbers::sqrt2 * at(3) + at(6));
    const double gy =
        (at(6) + std::numbers::sqrt2 * at(7) + at(8)) - (at(0) + std::numbers::sqrt2 * at(1) + at(2));
    return {gx, gy, at(4) / 255.0};
}

double edgeOffsetAround(const std::array<std::uint8_t, 9> &around)
{
    const EdgeSlope slope = slopeAround(around);
    return edgeOffset(slope.gx, slope.gy, slope.share);
}

#if GLYFANA_ROUND_ROWS_AVX2

// edgeOffset for four slopes at once: every case worked out in the same operations, and the
// slope's own chosen.
__attribute__((target("avx2"))) void edgeOffsetsAvx2(const EdgeSlope *slopes, std::size_t count,
                                                     double *offsets)
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d two = _mm256_set1_pd(2.0);
    const __m256d minusHalf = _mm256_set1_pd(-0.5);
    const __m256d signless = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d gx = _mm256_set_pd(slopes[i + 3].gx, slopes[i + 2].gx, slopes[i + 1].gx, slopes[i].gx);
        const __m256d gy = _mm256_set_pd(slopes[i + 3].gy, slopes[i + 2].gy, slopes[i + 1].gy, slopes[i].gy);
        const __m256d a =
            _mm256_set_pd(slopes[i + 3].share, slopes[i + 2].share, slopes[i + 1].share, slopes[i].share);
        const __m256d level =
            _mm256_or_pd(_mm256_cmp_pd(gx, zero, _CMP_EQ_OQ), _mm256_cmp_pd(gy, zero, _CMP_EQ_OQ));
        const __m256d length = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(gx, gx), _mm256_mul_pd(gy, gy)));
        const __m256d across = _mm256_div_pd(_mm256_and_pd(gx, signless), length);
        const __m256d down = _mm256_div_pd(_mm256_and_pd(gy, signless), length);
        // The larger part first, as edgeOffset swaps them.
        const __m256d larger = _mm256_blendv_pd(across, down, _mm256_cmp_pd(across, down, _CMP_LT_OQ));
        const __m256d smaller = _mm256_blendv_pd(down, across, _mm256_cmp_pd(across, down, _CMP_LT_OQ));
        const __m256d corner = _mm256_div_pd(_mm256_mul_pd(half, smaller), larger);
        const __m256d sum = _mm256_add_pd(larger, smaller);
        const __m256d twice = _mm256_mul_pd(_mm256_mul_pd(two, larger), smaller);
        const __m256d low = _mm256_sub_pd(_mm256_mul_pd(half, sum), _mm256_sqrt_pd(_mm256_mul_pd(twice, a)));
        const __m256d middle = _mm256_mul_pd(_mm256_sub_pd(half, a), larger);
        const __m256d high = _mm256_add_pd(_mm256_mul_pd(minusHalf, sum),
                                           _mm256_sqrt_pd(_mm256_mul_pd(twice, _mm256_sub_pd(one, a))));
        __m256d offset =
            _mm256_blendv_pd(high, middle, _mm256_cmp_pd(a, _mm256_sub_pd(one, corner), _CMP_LT_OQ));
        offset = _mm256_blendv_pd(offset, low, _mm256_cmp_pd(a, corner, _CMP_LT_OQ));
        offset = _mm256_blendv_pd(offset, _mm256_sub_pd(half, a), level);
        _mm256_storeu_pd(offsets + i, offset);
    }
    for (; i < count; ++i)
        offsets[i] = edgeOffset(slopes[i].gx, slopes[i].gy, slopes[i].share);
}
#endif

void edgeOffsets(const EdgeSlope *slopes, std::size_t count, double *offsets)
{
#if GLYFANA_ROUND_ROWS_AVX2
    if (haveAvx2()) {
        edgeOffsetsAvx2(slopes, count, offsets);
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        offsets[i] = edgeOffset(slopes[i].gx, slopes[i].gy, slopes[i].share);
}

// std::llround, halves away from zero, for values far within 64 bits: the fraction left by
// truncation is exact.
std::int64_t roundedToWhole(double value)
{
    const auto whole = static_cast<std::int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
}

std::int64_t heightFromOffset(int halfSide, double e)
{
    const double radius = std::min(halfSide, kMaxRoundHalfWidth);
    return roundedToWhole((2.0 * radius * e - e * e) * static_cast<double>(kDistanceUnitsPerSquarePixel));
}

// Squared distances from this one on give no coverage in any direction: the pixel's centre lies
// past the edge by more than half its diagonal, as 256 · (w + 0.7072)² < 256w² + 363w + 129.
std::int64_t ringCoversNothing(int halfSide)
{
    const std::int64_t w = std::min(halfSide, kMaxRoundHalfWidth);
    return kDistanceUnitsPerSquarePixel * w * w + 363 * w + 129;
}

void heightsPlain(const RoundRingSources::EdgePixel *pixels, std::size_t count, int halfSide,
                  std::int32_t *heights)
{
    for (std::size_t i = 0; i < count; ++i)
        heights[i] = static_cast<std::int32_t>(heightFromOffset(halfSide, pixels[i].offset));
}

#if GLYFANA_ROUND_ROWS_AVX2
// The same four at a time: heightFromOffset's operations in its order, its rounding of halves
// away from zero from the fraction the truncation leaves.
__attribute__((target("avx2"))) void heightsAvx2(const RoundRingSources::EdgePixel *pixels, std::size_t count,
                                                 int halfSide, std::int32_t *heights)
{
    const double radius = std::min(halfSide, kMaxRoundHalfWidth);
    const __m256d twiceRadius = _mm256_set1_pd(2.0 * radius);
    const __m256d units = _mm256_set1_pd(static_cast<double>(kDistanceUnitsPerSquarePixel));
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d minusHalf = _mm256_set1_pd(-0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d e = _mm256_setr_pd(pixels[i].offset, pixels[i + 1].offset, pixels[i + 2].offset,
                                         pixels[i + 3].offset);
        const __m256d value =
            _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(twiceRadius, e), _mm256_mul_pd(e, e)), units);
        const __m256d whole = _mm256_round_pd(value, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d fraction = _mm256_sub_pd(value, whole);
        const __m256d up = _mm256_and_pd(_mm256_cmp_pd(fraction, half, _CMP_GE_OQ), one);
        const __m256d down = _mm256_and_pd(_mm256_cmp_pd(fraction, minusHalf, _CMP_LE_OQ), one);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(heights + i),
                         _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(whole, up), down)));
    }
    heightsPlain(pixels + i, count - i, halfSide, heights + i);
}
#endif

// The edge pixels within the rectangle, column by column, each column's top first, with their
// rows counted from top and their heights in a ring of half-width halfSide.
void gatherEdgePixels(const RoundRingSources &sources, QRect within, int top, int halfSide)
{
    std::vector<std::int32_t> &heights = scratch.edgeHeights;
    roundRingHeights(sources, halfSide, heights);
    const auto columns = static_cast<std::size_t>(within.width());
    std::vector<std::int32_t> &columnStarts = scratch.columnStarts;
    columnStarts.assign(columns + 1, 0);
    std::vector<std::int32_t> &sourceRows = scratch.sourceRows;
    std::vector<std::int32_t> &sourceHeights = scratch.sourceHeights;
    sourceRows.resize(sources.pixels.size());
    sourceHeights.resize(sources.pixels.size());
    const auto belowTop = [](const RoundRingSources::EdgePixel &pixel, int row) { return pixel.y < row; };
    const auto aboveBottom = [](int row, const RoundRingSources::EdgePixel &pixel) { return row < pixel.y; };
    const RoundRingSources::EdgePixel *const pixels = sources.pixels.data();
    std::size_t count = 0;
    for (std::size_t column = 0; column < columns; ++column) {
        const std::int64_t at =
            std::int64_t{within.left()} + static_cast<std::int64_t>(column) - sources.left;
        if (at >= 0 && at + 1 < static_cast<std::int64_t>(sources.columnStarts.size())) {
            const auto *const begin = pixels + sources.columnStarts[static_cast<std::size_t>(at)];
            const auto *const end = pixels + sources.columnStarts[static_cast<std::size_t>(at) + 1];
            const auto *const first = std::lower_bound(begin, end, within.top(), belowTop);
            const auto *const last = std::upper_bound(first, end, within.bottom(), aboveBottom);
            for (const auto *pixel = first; pixel != last; ++pixel) {
                sourceRows[count] = pixel->y - top;
                sourceHeights[count++] = heights[static_cast<std::size_t>(pixel - pixels)];
            }
        }
        columnStarts[column + 1] = static_cast<std::int32_t>(count);
    }
    sourceRows.resize(count);
    sourceHeights.resize(count);
}

// Down each column: the least over its edge pixels, for the rows of the region they reach.
void leastDownColumnsPlain(QRect region, std::size_t columns, int reach, std::int64_t nothing,
                           ColumnLeastLayout layout)
{
    const std::int32_t *columnStarts = scratch.columnStarts.data();
    const std::int32_t *sourceRows = scratch.sourceRows.data();
    const std::int32_t *sourceHeights = scratch.sourceHeights.data();
    const int regionRows = region.height();
    scratch.down.assign(static_cast<std::size_t>(regionRows) * layout.stride, kFar);
    scratch.belowNearest.resize(scratch.down.size());
    std::int32_t *down = scratch.down.data() + layout.origin;
    std::int16_t *belowNearest = scratch.belowNearest.data() + layout.origin;
    const std::size_t stride = layout.stride;
    ParabolaEnvelope &envelope = scratch.envelope;
    for (std::size_t column = 0; column < columns; ++column) {
        const auto first = static_cast<std::size_t>(columnStarts[column]);
        const auto end = static_cast<std::size_t>(columnStarts[column + 1]);
        if (first == end)
            continue;
        const std::int64_t top = std::max(0, sourceRows[first] - reach);
        const std::int64_t bottom = std::min(regionRows - 1, sourceRows[end - 1] + reach);
        if (top > bottom)
            continue;
        envelope.reset(top, bottom, end - first);
        for (std::size_t at = first; at < end; ++at)
            envelope.add(sourceRows[at], sourceHeights[at]);
        std::int32_t *toLeast = down + column;
        std::int16_t *toBelow = belowNearest + column;
        envelope.read([=](std::int64_t y, std::int64_t value, std::int32_t site) {
            const std::size_t at = static_cast<std::size_t>(y) * stride;
            toLeast[at] = value < nothing ? static_cast<std::int32_t>(value) : kFar;
            toBelow[at] = static_cast<std::int16_t>(y - site);
        });
    }
}

// Windows along the rows are searched pixel by pixel up to this reach; rings wider than that
// take the envelope along the rows, whose cost does not grow with the reach.
constexpr int kWindowedReach = 256;
static_assert(kFar + kDistanceUnitsPerSquarePixel * kWindowedReach * kWindowedReach <
              std::numeric_limits<std::int32_t>::max());

#if GLYFANA_ROUND_ROWS_AVX2
// Eight columns' values, each column's rows one after another, turned into the rows of the layout
// from row first on, at most eight of them.
__attribute__((target("avx2"))) void turnColumnsIntoRows(const std::int32_t *least, const std::int16_t *below,
                                                         std::size_t columnRows, int first, int rows,
                                                         std::int32_t *toLeast, std::int16_t *toBelow,
                                                         std::size_t stride)
{
    __m256i r[8];
    __m128i s[8];
    for (std::size_t j = 0; j < 8; ++j) {
        r[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(least + j * columnRows + first));
        s[j] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(below + j * columnRows + first));
    }
    const __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]);
    const __m256i t1 = _mm256_unpackhi_epi32(r[0], r[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]);
    const __m256i t3 = _mm256_unpackhi_epi32(r[2], r[3]);
    const __m256i t4 = _mm256_unpacklo_epi32(r[4], r[5]);
    const __m256i t5 = _mm256_unpackhi_epi32(r[4], r[5]);
    const __m256i t6 = _mm256_unpacklo_epi32(r[6], r[7]);
    const __m256i t7 = _mm256_unpackhi_epi32(r[6], r[7]);
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2);
    const __m256i u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3);
    const __m256i u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6);
    const __m256i u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7);
    const __m256i u7 = _mm256_unpackhi_epi64(t5, t7);
    const __m256i byRow[8] = {
        _mm256_permute2x128_si256(u0, u4, 0x20), _mm256_permute2x128_si256(u1, u5, 0x20),
        _mm256_permute2x128_si256(u2, u6, 0x20), _mm256_permute2x128_si256(u3, u7, 0x20),
        _mm256_permute2x128_si256(u0, u4, 0x31), _mm256_permute2x128_si256(u1, u5, 0x31),
        _mm256_permute2x128_si256(u2, u6, 0x31), _mm256_permute2x128_si256(u3, u7, 0x31)};
    const __m128i a0 = _mm_unpacklo_epi16(s[0], s[1]);
    const __m128i a1 = _mm_unpackhi_epi16(s[0], s[1]);
    const __m128i a2 = _mm_unpacklo_epi16(s[2], s[3]);
    const __m128i a3 = _mm_unpackhi_epi16(s[2], s[3]);
    const __m128i a4 = _mm_unpacklo_epi16(s[4], s[5]);
    const __m128i a5 = _mm_unpackhi_epi16(s[4], s[5]);
    const __m128i a6 = _mm_unpacklo_epi16(s[6], s[7]);
    const __m128i a7 = _mm_unpackhi_epi16(s[6], s[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2);
    const __m128i b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3);
    const __m128i b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6);
    const __m128i b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7);
    const __m128i b7 = _mm_unpackhi_epi32(a5, a7);
    const __m128i belowByRow[8] = {_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4),
                                   _mm_unpacklo_epi64(b1, b5), _mm_unpackhi_epi64(b1, b5),
                                   _mm_unpacklo_epi64(b2, b6), _mm_unpackhi_epi64(b2, b6),
                                   _mm_unpacklo_epi64(b3, b7), _mm_unpackhi_epi64(b3, b7)};
    for (int i = 0; i < rows; ++i) {
        const std::size_t at = static_cast<std::size_t>(first + i) * stride;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(toLeast + at), byRow[i]);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(toBelow + at), belowByRow[i]);
    }
}

// leastDownColumnsPlain for reaches the rows are searched within: eight columns at a time, each
// column's rows written eight at a time into a buffer of its own, then turned into rows.
__attribute__((target("avx2"))) void leastDownColumnsAvx2(QRect region, std::size_t columns, int reach,
                                                          std::int64_t nothing, ColumnLeastLayout layout)
{
    const std::int32_t *columnStarts = scratch.columnStarts.data();
    const std::int32_t *sourceRows = scratch.sourceRows.data();
    const std::int32_t *sourceHeights = scratch.sourceHeights.data();
    const int regionRows = region.height();
    const std::size_t stride = layout.stride;
    const std::size_t groups = (columns + 7) / 8;
    // The rows in whole eights, and eight more for the last eight's writes to run over into.
    const int wholeRows = (regionRows + 7) / 8 * 8;
    const auto columnRows = static_cast<std::size_t>(wholeRows) + 8;
    scratch.down.resize(static_cast<std::size_t>(regionRows) * stride);
    scratch.belowNearest.resize(scratch.down.size());
    scratch.columnsDown.resize(8 * columnRows);
    scratch.columnsBelow.resize(8 * columnRows);
    // Only the margins are not written from the columns.
    for (int y = 0; y < regionRows; ++y) {
        std::int32_t *row = scratch.down.data() + static_cast<std::size_t>(y) * stride;
        std::fill(row, row + layout.origin, kFar);
        std::fill(row + layout.origin + 8 * groups, row + stride, kFar);
    }
    const __m256i fars = _mm256_set1_epi32(kFar);
    const __m256i nothings = _mm256_set1_epi32(static_cast<std::int32_t>(nothing));
    const __m256i rowsOfEight = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i rowsOfEightNarrow = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    // Farther apart than this gives at least kFar − the least height, which is past nothing.
    const __m256i farthest = _mm256_set1_epi32(2048);
    const __m256i nearest = _mm256_set1_epi32(-2048);
    ParabolaEnvelope &envelope = scratch.envelope;
    for (std::size_t group = 0; group < groups; ++group) {
        for (std::size_t j = 0; j < 8; ++j) {
            std::int32_t *least = scratch.columnsDown.data() + j * columnRows;
            std::int16_t *below = scratch.columnsBelow.data() + j * columnRows;
            const std::size_t column = 8 * group + j;
            std::int64_t top = wholeRows;
            std::int64_t bottom = wholeRows - 1;
            if (column < columns) {
                const auto first = static_cast<std::size_t>(columnStarts[column]);
                const auto end = static_cast<std::size_t>(columnStarts[column + 1]);
                if (first != end) {
                    top = std::max(0, sourceRows[first] - reach);
                    bottom = std::min(regionRows - 1, sourceRows[end - 1] + reach);
                }
                if (top <= bottom) {
                    envelope.reset(top, bottom, end - first);
                    for (std::size_t at = first; at < end; ++at)
                        envelope.add(sourceRows[at], sourceHeights[at]);
                } else {
                    top = wholeRows;
                    bottom = wholeRows - 1;
                }
            }
            for (std::int64_t y = 0; y < top; y += 8)
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(least + y), fars);
            if (top <= bottom) {
                for (std::size_t i = 0; i < envelope.spans(); ++i) {
                    const ParabolaEnvelope::Span span = envelope.span(i);
                    const __m256i heights = _mm256_set1_epi32(span.height);
                    for (std::int64_t y = span.first; y <= span.last; y += 8) {
                        const auto apart = static_cast<std::int32_t>(y - span.site);
                        __m256i aparts = _mm256_add_epi32(_mm256_set1_epi32(apart), rowsOfEight);
                        aparts = _mm256_min_epi32(_mm256_max_epi32(aparts, nearest), farthest);
                        const __m256i values = _mm256_add_epi32(
                            _mm256_slli_epi32(_mm256_mullo_epi32(aparts, aparts), 8), heights);
                        _mm256_storeu_si256(
                            reinterpret_cast<__m256i *>(least + y),
                            _mm256_blendv_epi8(fars, values, _mm256_cmpgt_epi32(nothings, values)));
                        _mm_storeu_si128(reinterpret_cast<__m128i *>(below + y),
                                         _mm_add_epi16(_mm_set1_epi16(static_cast<std::int16_t>(apart)),
                                                       rowsOfEightNarrow));
                    }
                }
            }
            for (std::int64_t y = bottom + 1; y < wholeRows; y += 8)
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(least + y), fars);
        }
        std::int32_t *toLeast = scratch.down.data() + layout.origin + 8 * group;
        std::int16_t *toBelow = scratch.belowNearest.data() + layout.origin + 8 * group;
        for (int first = 0; first < regionRows; first += 8)
            turnColumnsIntoRows(scratch.columnsDown.data(), scratch.columnsBelow.data(), columnRows, first,
                                std::min(8, regionRows - first), toLeast, toBelow, stride);
    }
}
#endif

void leastDownColumns(QRect region, std::size_t columns, int reach, std::int64_t nothing,
                      ColumnLeastLayout layout)
{
#if GLYFANA_ROUND_ROWS_AVX2
    if (reach <= kWindowedReach && haveAvx2()) {
        leastDownColumnsAvx2(region, columns, reach, nothing, layout);
        return;
    }
#endif
    leastDownColumnsPlain(region, columns, reach, nothing, layout);
}

// Pixels of a row taken together by the windowed search.
constexpr int kWindowBlock = 32;

// The least of row[x + reach + k] + units · k² over |k| ≤ reach, into least[x] for x from 0 to
// count − 1 (a whole number of blocks; row holds count + 2 · reach values). A block stops
// searching once every pixel of it is known to lie wholly inside the ring (at most wholly),
// or no wider step could lower any of the others: those left at nothing or above stay there,
// the others are exact. Marks in banded, a bit for each pixel of a block, those between the two.
void leastWithinReachPlain(const std::int32_t *row, int count, int reach, std::int32_t wholly,
                           std::int32_t nothing, std::int32_t *least, std::uint32_t *banded)
{
    for (int first = 0; first < count; first += kWindowBlock) {
        const std::int32_t *centre = row + first + reach;
        std::int32_t *block = least + first;
        const std::int32_t windowLeast =
            *std::min_element(row + first, row + first + kWindowBlock + 2 * reach);
        std::copy(centre, centre + kWindowBlock, block);
        for (int k = 1; k <= reach; ++k) {
            const std::int32_t step = static_cast<std::int32_t>(kDistanceUnitsPerSquarePixel) * k * k;
            // Pixels above this are neither known inside nor shown to stay at nothing or above.
            const std::int32_t open = std::max(wholly, windowLeast + step);
            if (open >= nothing || *std::max_element(block, block + kWindowBlock) <= open)
                break;
            for (int i = 0; i < kWindowBlock; ++i)
                block[i] = std::min(block[i], std::min(centre[i - k], centre[i + k]) + step);
        }
        std::uint32_t between = 0;
        for (int i = 0; i < kWindowBlock; ++i)
            between |= block[i] > wholly && block[i] < nothing ? std::uint32_t{1} << i : 0;
        banded[first / kWindowBlock] = between;
    }
}

#if GLYFANA_ROUND_ROWS_AVX2
__attribute__((target("avx2"), always_inline)) inline __m256i load(const std::int32_t *from)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from));
}

// The same, a block as four vectors.
__attribute__((target("avx2"))) void leastWithinReachAvx2(const std::int32_t *row, int count, int reach,
                                                          std::int32_t wholly, std::int32_t nothing,
                                                          std::int32_t *least, std::uint32_t *banded)
{
    static_assert(kWindowBlock == 32);
    const __m256i whollies = _mm256_set1_epi32(wholly);
    const __m256i nothings = _mm256_set1_epi32(nothing);
    for (int first = 0; first < count; first += kWindowBlock) {
        const std::int32_t *centre = row + first + reach;
        const int window = kWindowBlock + 2 * reach;
        __m256i lows = _mm256_set1_epi32(kFar);
        int i = 0;
        for (; i + 8 <= window; i += 8)
            lows = _mm256_min_epi32(lows, load(row + first + i));
        __m128i low = _mm_min_epi32(_mm256_castsi256_si128(lows), _mm256_extracti128_si256(lows, 1));
        low = _mm_min_epi32(low, _mm_shuffle_epi32(low, 0x4E));
        low = _mm_min_epi32(low, _mm_shuffle_epi32(low, 0xB1));
        std::int32_t windowLeast = _mm_cvtsi128_si32(low);
        for (; i < window; ++i)
            windowLeast = std::min(windowLeast, row[first + i]);
        __m256i block[4] = {load(centre), load(centre + 8), load(centre + 16), load(centre + 24)};
        for (int k = 1; k <= reach; ++k) {
            const std::int32_t step = static_cast<std::int32_t>(kDistanceUnitsPerSquarePixel) * k * k;
            const std::int32_t open = std::max(wholly, windowLeast + step);
            if (open >= nothing)
                break;
            const __m256i opens = _mm256_set1_epi32(open);
            const __m256i above = _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpgt_epi32(block[0], opens), _mm256_cmpgt_epi32(block[1], opens)),
                _mm256_or_si256(_mm256_cmpgt_epi32(block[2], opens), _mm256_cmpgt_epi32(block[3], opens)));
            if (_mm256_testz_si256(above, above))
                break;
            const __m256i steps = _mm256_set1_epi32(step);
            for (int part = 0; part < 4; ++part) {
                const __m256i sides =
                    _mm256_min_epi32(load(centre + 8 * part - k), load(centre + 8 * part + k));
                block[part] = _mm256_min_epi32(block[part], _mm256_add_epi32(sides, steps));
            }
            // The next step goes unchecked: a step more than needed leaves every pixel as it was.
            if (k == reach)
                break;
            ++k;
            const __m256i nextSteps =
                _mm256_set1_epi32(static_cast<std::int32_t>(kDistanceUnitsPerSquarePixel) * k * k);
            for (int part = 0; part < 4; ++part) {
                const __m256i sides =
                    _mm256_min_epi32(load(centre + 8 * part - k), load(centre + 8 * part + k));
                block[part] = _mm256_min_epi32(block[part], _mm256_add_epi32(sides, nextSteps));
            }
        }
        std::uint32_t between = 0;
        for (int part = 0; part < 4; ++part) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(least + first + 8 * part), block[part]);
            const __m256i inBand = _mm256_and_si256(_mm256_cmpgt_epi32(block[part], whollies),
                                                    _mm256_cmpgt_epi32(nothings, block[part]));
            between |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(inBand)))
                       << (8 * part);
        }
        banded[first / kWindowBlock] = between;
    }
}
#endif

void leastWithinReach(const std::int32_t *row, int count, int reach, std::int32_t wholly,
                      std::int32_t nothing, std::int32_t *least, std::uint32_t *banded)
{
#if GLYFANA_ROUND_ROWS_AVX2
    if (haveAvx2()) {
        leastWithinReachAvx2(row, count, reach, wholly, nothing, least, banded);
        return;
    }
#endif
    leastWithinReachPlain(row, count, reach, wholly, nothing, least, banded);
}

// The first i below count where window[i] + squares[i] is value, which one of them is; window
// and squares hold 8 values more, squares kFar there.
int firstOfLeastPlain(const std::int32_t *window, const std::int32_t *squares, int count, std::int32_t value)
{
    int i = 0;
    while (i + 1 < count && window[i] + squares[i] != value)
        ++i;
    return i;
}

#if GLYFANA_ROUND_ROWS_AVX2
__attribute__((target("avx2"))) int firstOfLeastAvx2(const std::int32_t *window, const std::int32_t *squares,
                                                     int count, std::int32_t value)
{
    const __m256i values = _mm256_set1_epi32(value);
    for (int i = 0; i < count; i += 8) {
        // Past count, kFar on kFar wraps round to below every distance.
        const __m256i sums = _mm256_add_epi32(load(window + i), load(squares + i));
        const int found = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(sums, values)));
        if (found != 0)
            return std::min(i + __builtin_ctz(static_cast<unsigned>(found)), count - 1);
    }
    return count - 1;
}
#endif

int firstOfLeast(const std::int32_t *window, const std::int32_t *squares, int count, std::int32_t value)
{
#if GLYFANA_ROUND_ROWS_AVX2
    if (haveAvx2())
        return firstOfLeastAvx2(window, squares, count, value);
#endif
    return firstOfLeastPlain(window, squares, count, value);
}

// Full coverage where the least along the row is at most wholly.
GLYFANA_VECTOR_LOOP void coverWhollyInside(const std::int32_t *least, int count, std::int32_t wholly,
                                           std::uint8_t *to)
{
    for (int x = 0; x < count; ++x)
        to[x] = least[x] <= wholly ? std::uint8_t{255} : to[x];
}

// Along each row of the region: the least over the columns, and the ring's coverage from it.
void ringAlongRowsByWindows(CoverageRegion &out, ColumnLeastLayout layout, int halfSide, std::int64_t wholly,
                            std::int64_t nothing)
{
    const int reach = roundReach(halfSide);
    const QRect region = out.rect;
    const int width = region.width();
    const int blocks = (width + kWindowBlock - 1) / kWindowBlock * kWindowBlock;
    std::vector<std::int32_t> &along = scratch.alongRow;
    along.resize(static_cast<std::size_t>(blocks));
    std::vector<std::uint32_t> &banded = scratch.bandedBlocks;
    banded.resize(static_cast<std::size_t>(blocks / kWindowBlock));
    const std::int32_t *alongRow = along.data();
    std::vector<std::int32_t> &bandColumns = scratch.bandColumns;
    std::vector<std::int32_t> &bandLeast = scratch.bandLeast;
    std::vector<const EdgeNormal *> &bandNormals = scratch.bandNormals;
    std::vector<std::uint8_t> &bandCoverage = scratch.bandCoverage;
    bandColumns.resize(static_cast<std::size_t>(width));
    bandLeast.resize(static_cast<std::size_t>(width));
    bandNormals.resize(static_cast<std::size_t>(width));
    bandCoverage.resize(static_cast<std::size_t>(width));
    EdgeNormals normals(reach);
    std::vector<std::int32_t> squares(static_cast<std::size_t>(2 * reach + 1 + 8), kFar);
    for (int k = -reach; k <= reach; ++k)
        squares[static_cast<std::size_t>(k + reach)] =
            static_cast<std::int32_t>(kDistanceUnitsPerSquarePixel) * k * k;
    for (int y = 0; y < region.height(); ++y) {
        // Pixel x of the region is at x + reach in both rows.
        const std::int32_t *least = scratch.down.data() + static_cast<std::size_t>(y) * layout.stride;
        const std::int16_t *below = scratch.belowNearest.data() + static_cast<std::size_t>(y) * layout.stride;
        leastWithinReach(least, blocks, reach, static_cast<std::int32_t>(wholly),
                         static_cast<std::int32_t>(nothing), along.data(), banded.data());
        std::uint8_t *to = out.row(region.top() + y);
        coverWhollyInside(along.data(), width, static_cast<std::int32_t>(wholly), to);
        std::size_t count = 0;
        for (int block = 0; block < blocks / kWindowBlock; ++block) {
            std::uint32_t between = banded[static_cast<std::size_t>(block)];
            while (between != 0) {
                const int x = block * kWindowBlock + __builtin_ctz(between);
                between &= between - 1;
                if (x >= width)
                    break;
                const std::int32_t value = alongRow[x];
                // The nearest is the leftmost pixel of the window that gives the least.
                const int k = firstOfLeast(least + x, squares.data(), 2 * reach + 1, value) - reach;
                bandColumns[count] = x;
                bandLeast[count] = value;
                bandNormals[count++] = &normals.at(k, below[x + reach + k]);
            }
        }
        edgeCoverages(halfSide, bandLeast.data(), bandNormals.data(), count, bandCoverage.data());
        for (std::size_t i = 0; i < count; ++i)
            to[bandColumns[i]] = bandCoverage[i];
    }
}

// Along each row of the region: the least over the columns, and the ring's coverage from it.
void ringAlongRowsByEnvelope(CoverageRegion &out, ColumnLeastLayout layout, int halfSide, std::int64_t wholly,
                             std::int64_t nothing)
{
    const int reach = roundReach(halfSide);
    const QRect region = out.rect;
    const int width = region.width();
    ParabolaEnvelope &envelope = scratch.envelope;
    for (int y = 0; y < region.height(); ++y) {
        // Pixel x of the region is at x + reach in both rows.
        const std::int32_t *least = scratch.down.data() + static_cast<std::size_t>(y) * layout.stride;
        const std::int16_t *below = scratch.belowNearest.data() + static_cast<std::size_t>(y) * layout.stride;
        const int end = width + 2 * reach;
        int first = 0;
        while (first < end && least[first] == kFar)
            ++first;
        if (first == end)
            continue;
        int last = end - 1;
        while (least[last] == kFar)
            --last;
        const std::int64_t left = std::max(0, first - 2 * reach);
        const std::int64_t right = std::min(width - 1, last);
        if (left > right)
            continue;
        envelope.reset(left, right, static_cast<std::size_t>(last - first + 1));
        for (int at = first; at <= last; ++at) {
            if (least[at] != kFar)
                envelope.add(at - reach, least[at]);
        }
        std::uint8_t *to = out.row(region.top() + y);
        envelope.read([&](std::int64_t x, std::int64_t value, std::int32_t site) {
            if (value <= wholly) {
                to[x] = 255;
                return;
            }
            if (value >= nothing)
                return;
            const QPoint fromNearest(static_cast<int>(x - site), below[site + reach]);
            to[x] = ringCoverage(halfSide, value, fromNearest);
        });
    }
}

// Marks the covered pixels of a row that have a neighbour less than fully covered: the row and
// those above and below it, each with a zero before its first pixel and after its last.
GLYFANA_VECTOR_LOOP void markEdges(const std::uint8_t *above, const std::uint8_t *row,
                                   const std::uint8_t *below, int width, std::uint8_t *edges)
{
    for (int x = 0; x < width; ++x) {
        const unsigned fullAround = above[x] & above[x + 1] & above[x + 2] & row[x] & row[x + 1] &
                                    row[x + 2] & below[x] & below[x + 1] & below[x + 2];
        edges[x] = row[x + 1] != 0 && fullAround != 255 ? 1 : 0;
    }
}

} // namespace

std::int64_t edgeHeight(int halfSide, const std::array<std::uint8_t, 9> &around)
{
    return heightFromOffset(halfSide, edgeOffsetAround(around));
}

void roundRingHeights(const RoundRingSources &sources, int halfSide, std::vector<std::int32_t> &heights)
{
    heights.resize(sources.pixels.size());
#if GLYFANA_ROUND_ROWS_AVX2
    if (haveAvx2()) {
        heightsAvx2(sources.pixels.data(), heights.size(), halfSide, heights.data());
        return;
    }
#endif
    heightsPlain(sources.pixels.data(), heights.size(), halfSide, heights.data());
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
    return ringEdgeCoverage(halfSide, squaredDistance, edgeNormal(fromNearest.x(), fromNearest.y()));
}

RoundRingSources roundRingSources(const CoverageRegion &in)
{
    RoundRingSources sources;
    if (in.isEmpty())
        return sources;
    // Rows with a zero on either side, and zero rows above and below.
    const int width = in.rect.width();
    const auto padded = static_cast<std::size_t>(width) + 2;
    std::vector<std::uint8_t> rows(3 * padded, 0);
    const auto load = [&](int y, std::size_t slot) {
        std::uint8_t *to = rows.data() + slot * padded + 1;
        if (y >= in.rect.top() && y <= in.rect.bottom())
            std::copy(in.row(y), in.row(y) + width, to);
        else
            std::fill(to, to + width, std::uint8_t{0});
    };
    load(in.rect.top() - 1, 0);
    load(in.rect.top(), 1);
    std::vector<std::uint8_t> edges(static_cast<std::size_t>(width));
    std::vector<RoundRingSources::EdgePixel> byRow;
    // One row's edge pixels: where they are and their slopes, then their offsets.
    std::vector<int> columns(static_cast<std::size_t>(width));
    std::vector<EdgeSlope> slopes(static_cast<std::size_t>(width));
    std::vector<double> offsets(static_cast<std::size_t>(width));
    for (int y = in.rect.top(); y <= in.rect.bottom(); ++y) {
        std::size_t found = 0;
        const auto above = static_cast<std::size_t>((y - in.rect.top()) % 3);
        const std::size_t middle = (above + 1) % 3;
        const std::size_t below = (above + 2) % 3;
        load(y + 1, below);
        const std::uint8_t *lines[3] = {rows.data() + above * padded, rows.data() + middle * padded,
                                        rows.data() + below * padded};
        markEdges(lines[0], lines[1], lines[2], width, edges.data());
        for (int x = 0; x < width; ++x) {
            std::uint64_t eight = 0;
            if (x + 8 <= width && (std::memcpy(&eight, edges.data() + x, sizeof eight), eight == 0)) {
                x += 7;
                continue;
            }
            if (!edges[static_cast<std::size_t>(x)])
                continue;
            std::array<std::uint8_t, 9> around;
            for (int k = 0; k < 9; ++k)
                around[static_cast<std::size_t>(k)] = lines[k / 3][x + k % 3];
            slopes[found] = slopeAround(around);
            columns[found++] = x;
        }
        edgeOffsets(slopes.data(), found, offsets.data());
        for (std::size_t k = 0; k < found; ++k)
            byRow.push_back({in.rect.left() + columns[k], y, offsets[k]});
    }
    // Column by column, as the pass down the columns takes them.
    std::vector<std::size_t> columnStarts(static_cast<std::size_t>(width) + 1, 0);
    for (const RoundRingSources::EdgePixel &pixel : byRow)
        ++columnStarts[static_cast<std::size_t>(pixel.x - in.rect.left()) + 1];
    for (std::size_t column = 0; column < static_cast<std::size_t>(width); ++column)
        columnStarts[column + 1] += columnStarts[column];
    sources.left = in.rect.left();
    sources.columnStarts = columnStarts;
    sources.pixels.resize(byRow.size());
    for (const RoundRingSources::EdgePixel &pixel : byRow)
        sources.pixels[columnStarts[static_cast<std::size_t>(pixel.x - in.rect.left())]++] = pixel;
    return sources;
}

CoverageRegion roundDilation(const CoverageRegion &in, int halfSide, QRect region)
{
    return roundDilation(in, roundRingSources(in), halfSide, region);
}

CoverageRegion roundDilation(const CoverageRegion &in, const RoundRingSources &sources, int halfSide,
                             QRect region)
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
    const QRect within = region.adjusted(-reach, -reach, reach, reach) & in.rect;
    if (halfSide == 0 || within.isEmpty()) {
        showText();
        return out;
    }
    // Pixels wholly inside the ring are told by their distance alone, as ringCoverage tells them,
    // and so are those it leaves untouched; least distances from there on are left out
    // altogether, as they give nothing wherever they are least.
    const std::int64_t wholly = ringWhollyCovers(halfSide);
    const std::int64_t nothing = ringCoversNothing(halfSide);

    const auto columns = static_cast<std::size_t>(within.width());
    gatherEdgePixels(sources, within, region.top(), halfSide);
    const int blocks = (region.width() + kWindowBlock - 1) / kWindowBlock * kWindowBlock;
    const ColumnLeastLayout layout{static_cast<std::size_t>(blocks + 2 * reach + 8),
                                   static_cast<std::size_t>(within.left() - region.left() + reach)};
    leastDownColumns(region, columns, reach, nothing, layout);
    if (reach <= kWindowedReach)
        ringAlongRowsByWindows(out, layout, halfSide, wholly, nothing);
    else
        ringAlongRowsByEnvelope(out, layout, halfSide, wholly, nothing);
    keepScratchSmall();
    showText();
    return out;
}

} // namespace glyfana
