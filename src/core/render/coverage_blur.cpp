#include "core/render/coverage_blur.h"

#include "core/render/vector_loops.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace glyfana {

namespace {

// Dividing a window's sum by its width, rounded, as a multiplication: for the sums of windows of
// at most 2 × 50 + 1 bytes, (sum + width / 2) × ceil(2^24 / width) >> 24 is the exact quotient.
struct BoxDivision
{
    std::uint32_t half;
    std::uint32_t multiplier;
};

BoxDivision boxDivision(int halfWidth)
{
    const auto width = static_cast<std::uint32_t>(2 * halfWidth + 1);
    return {width / 2, ((1u << 24) + width - 1) / width};
}

[[gnu::always_inline]] inline std::uint8_t boxValue(std::uint32_t sum, BoxDivision division)
{
    return static_cast<std::uint8_t>(((sum + division.half) * division.multiplier) >> 24);
}

// One box blur along a line, the values outside it zero.
void blurLine(std::uint8_t *line, std::uint8_t *spare, int count, int halfWidth)
{
    const BoxDivision division = boxDivision(halfWidth);
    std::memcpy(spare, line, static_cast<std::size_t>(count));
    std::uint32_t sum = 0;
    for (int x = 0; x < std::min(halfWidth, count); ++x)
        sum += spare[x];
    for (int x = 0; x < count; ++x) {
        if (x + halfWidth < count)
            sum += spare[x + halfWidth];
        line[x] = boxValue(sum, division);
        if (x - halfWidth >= 0)
            sum -= spare[x - halfWidth];
    }
}

// One box blur down the columns of a block of rows: each column's window sum slides down the
// rows, every row's sums updated together, so the loop runs along rows in memory order.
GLYFANA_VECTOR_LOOP void blurColumns(const std::uint8_t *from, std::uint8_t *to, std::uint32_t *sums,
                                     int width, int height, int halfWidth)
{
    const BoxDivision division = boxDivision(halfWidth);
    const auto rowOf = [width](const std::uint8_t *block, int y) {
        return block + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    };
    std::fill(sums, sums + width, 0u);
    for (int y = 0; y < std::min(halfWidth, height); ++y) {
        const std::uint8_t *row = rowOf(from, y);
        for (int x = 0; x < width; ++x)
            sums[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        if (y + halfWidth < height) {
            const std::uint8_t *entering = rowOf(from, y + halfWidth);
            for (int x = 0; x < width; ++x)
                sums[x] += entering[x];
        }
        std::uint8_t *out = to + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x)
            out[x] = boxValue(sums[x], division);
        if (y - halfWidth >= 0) {
            const std::uint8_t *leaving = rowOf(from, y - halfWidth);
            for (int x = 0; x < width; ++x)
                sums[x] -= leaving[x];
        }
    }
}

// Three half-widths as even as whole numbers allow, adding up to the radius.
std::array<int, 3> boxHalfWidths(int radius)
{
    std::array<int, 3> halves{};
    for (int i = 0; i < 3; ++i)
        halves[static_cast<std::size_t>(i)] = radius / 3 + (i < radius % 3 ? 1 : 0);
    return halves;
}

} // namespace

CoverageRegion blurCoverage(const CoverageRegion &source, int radius)
{
    if (source.isEmpty() || radius <= 0)
        return source;
    CoverageRegion blurred = CoverageRegion::zero(source.rect.adjusted(-radius, -radius, radius, radius));
    const int width = blurred.rect.width();
    const int height = blurred.rect.height();
    const QRect inner = source.rect.translated(-blurred.rect.topLeft());
    const std::array<int, 3> halves = boxHalfWidths(radius);

    // Rows: only those holding source values are non-zero before the column passes.
    std::vector<std::uint8_t> spare(static_cast<std::size_t>(width));
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        std::uint8_t *line =
            blurred.values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::memcpy(line + inner.left(), source.row(y + blurred.rect.top()),
                    static_cast<std::size_t>(inner.width()));
        for (int halfWidth : halves) {
            if (halfWidth > 0)
                blurLine(line, spare.data(), width, halfWidth);
        }
    }

    std::vector<std::uint8_t> other(blurred.values.size());
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width));
    std::uint8_t *from = blurred.values.data();
    std::uint8_t *to = other.data();
    for (int halfWidth : halves) {
        if (halfWidth == 0)
            continue;
        blurColumns(from, to, sums.data(), width, height, halfWidth);
        std::swap(from, to);
    }
    if (from != blurred.values.data())
        std::memcpy(blurred.values.data(), from, blurred.values.size());
    return blurred;
}

} // namespace glyfana
