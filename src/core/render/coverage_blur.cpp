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

// Each value of a line from the difference of two running totals of the line padded with zeros:
// totals[x + width] - totals[x] is the sum of the window around x.
GLYFANA_VECTOR_LOOP void boxFromTotals(std::uint8_t *line, const std::uint32_t *totals, int count,
                                       int halfWidth)
{
    const BoxDivision division = boxDivision(halfWidth);
    const int width = 2 * halfWidth + 1;
    for (int x = 0; x < count; ++x)
        line[x] = boxValue(totals[x + width] - totals[x], division);
}

constexpr int kLinesTogether = 4;

// One box blur along each of a few lines, the values outside them zero. The running totals are
// the only sequential part; taken for several lines in one loop they do not wait on each other,
// and the windows then come from them independently, as wide as the build.
void blurLines(std::uint8_t *const *lines, int lineCount, std::uint32_t *totals, int count, int halfWidth)
{
    const auto stride = static_cast<std::size_t>(count + 2 * halfWidth + 1);
    std::array<std::uint32_t, kLinesTogether> sums{};
    std::array<std::uint32_t *, kLinesTogether> into{};
    for (int line = 0; line < lineCount; ++line) {
        into[static_cast<std::size_t>(line)] = totals + static_cast<std::size_t>(line) * stride;
        std::fill(into[static_cast<std::size_t>(line)], into[static_cast<std::size_t>(line)] + halfWidth + 1,
                  0u);
    }
    if (lineCount == kLinesTogether) {
        for (int x = 0; x < count; ++x) {
            for (std::size_t line = 0; line < kLinesTogether; ++line) {
                sums[line] += lines[line][x];
                into[line][halfWidth + x + 1] = sums[line];
            }
        }
    } else {
        for (std::size_t line = 0; line < static_cast<std::size_t>(lineCount); ++line) {
            for (int x = 0; x < count; ++x) {
                sums[line] += lines[line][x];
                into[line][halfWidth + x + 1] = sums[line];
            }
        }
    }
    for (std::size_t line = 0; line < static_cast<std::size_t>(lineCount); ++line) {
        std::fill(into[line] + halfWidth + count + 1, into[line] + 2 * halfWidth + count + 1, sums[line]);
        boxFromTotals(lines[line], into[line], count, halfWidth);
    }
}

// One row of the column blur: the entering row joins each column's sum, the row's values are
// the windows, and the leaving row drops out.
[[gnu::always_inline]] inline void slideColumns(const std::uint8_t *__restrict entering,
                                                const std::uint8_t *__restrict leaving,
                                                std::uint8_t *__restrict out, std::uint16_t *__restrict sums,
                                                int width, BoxDivision division)
{
    for (int x = 0; x < width; ++x) {
        const auto sum = static_cast<std::uint16_t>(sums[x] + entering[x]);
        out[x] = boxValue(sum, division);
        sums[x] = static_cast<std::uint16_t>(sum - leaving[x]);
    }
}

// One box blur down the columns of a block of rows, rows outside it read as the zeros given:
// each column's window sum slides down the rows, a row's sums updated in one loop along it in
// memory order. Only rows first to last are written, first at out.
GLYFANA_VECTOR_LOOP void blurColumns(const std::uint8_t *from, std::uint8_t *out,
                                     std::uint16_t *__restrict sums, const std::uint8_t *zeros, int width,
                                     int height, int first, int last, int halfWidth)
{
    const BoxDivision division = boxDivision(halfWidth);
    const auto rowOf = [&](int y) {
        return y >= 0 && y < height ? from + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                                    : zeros;
    };
    std::fill(sums, sums + width, std::uint16_t{0});
    for (int y = std::max(first - halfWidth, 0); y < std::min(first + halfWidth, height); ++y) {
        const std::uint8_t *__restrict row = rowOf(y);
        for (int x = 0; x < width; ++x)
            sums[x] = static_cast<std::uint16_t>(sums[x] + row[x]);
    }
    for (int y = first; y <= last; ++y)
        slideColumns(rowOf(y + halfWidth), rowOf(y - halfWidth),
                     out + static_cast<std::size_t>(y - first) * static_cast<std::size_t>(width), sums, width,
                     division);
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
    return blurCoverage(source, radius, source.rect.adjusted(-radius, -radius, radius, radius));
}

CoverageRegion blurCoverage(const CoverageRegion &source, int radius, QRect within)
{
    if (source.isEmpty() || radius <= 0)
        return source;
    const QRect whole = source.rect.adjusted(-radius, -radius, radius, radius);
    CoverageRegion blurred = CoverageRegion::zero(whole & within);
    if (blurred.isEmpty())
        return blurred;
    const std::array<int, 3> halves = boxHalfWidths(radius);
    const QRect &out = blurred.rect;

    // Each pass reads its window around the pixels it writes, so values radius pixels beyond the
    // wanted ones are enough, and past the whole rectangle all are zero. Where the lines stop short
    // of the whole rectangle, the passes' first and last values are wrong, less so pass by pass,
    // and those radius pixels in are exact.
    const int left = std::max(out.left() - radius, whole.left());
    const int right = std::min(out.right() + radius, whole.right());
    const int top = std::max(out.top() - radius, whole.top());
    const int bottom = std::min(out.bottom() + radius, whole.bottom());
    const int lineWidth = right - left + 1;
    const int width = out.width();
    const int height = bottom - top + 1;

    // Rows: only those holding source values are non-zero before the column passes, and each is
    // blurred along the lines' width, then its wanted columns kept.
    thread_local std::vector<std::uint8_t> block;
    block.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> lineValues(static_cast<std::size_t>(lineWidth) * kLinesTogether);
    std::vector<std::uint32_t> totals(static_cast<std::size_t>(lineWidth + 2 * radius + 1) * kLinesTogether);
    const QRect copied = source.rect & QRect(left, top, lineWidth, height);
    const auto blockRow = [&](int y) {
        return block.data() + static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width);
    };
    std::fill(block.data(), blockRow(copied.top()), std::uint8_t{0});
    std::fill(blockRow(copied.bottom() + 1), block.data() + block.size(), std::uint8_t{0});
    for (int first = copied.top(); first <= copied.bottom(); first += kLinesTogether) {
        const int lineCount = std::min(kLinesTogether, copied.bottom() + 1 - first);
        std::array<std::uint8_t *, kLinesTogether> lines{};
        for (int line = 0; line < lineCount; ++line) {
            std::uint8_t *values =
                lineValues.data() + static_cast<std::size_t>(line) * static_cast<std::size_t>(lineWidth);
            lines[static_cast<std::size_t>(line)] = values;
            std::fill(values, values + (copied.left() - left), std::uint8_t{0});
            std::memcpy(values + (copied.left() - left),
                        source.row(first + line) + (copied.left() - source.rect.left()),
                        static_cast<std::size_t>(copied.width()));
            std::fill(values + (copied.right() + 1 - left), values + lineWidth, std::uint8_t{0});
        }
        for (int halfWidth : halves) {
            if (halfWidth > 0)
                blurLines(lines.data(), lineCount, totals.data(), lineWidth, halfWidth);
        }
        for (int line = 0; line < lineCount; ++line)
            std::memcpy(blockRow(first + line), lines[static_cast<std::size_t>(line)] + (out.left() - left),
                        static_cast<std::size_t>(width));
    }

    // Columns: each pass writes the rows the passes after it read, the last only the wanted ones,
    // into the result. The passes take turns between two buffers this thread keeps: fresh ones of
    // this size would be fresh pages from the system, each faulted in, on every call.
    thread_local std::vector<std::uint8_t> other;
    if (other.size() < block.size())
        other.resize(block.size());
    std::vector<std::uint16_t> sums(static_cast<std::size_t>(width));
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width));
    std::array<int, 3> passes{};
    int passCount = 0;
    for (int halfWidth : halves) {
        if (halfWidth > 0)
            passes[static_cast<std::size_t>(passCount++)] = halfWidth;
    }
    std::uint8_t *from = block.data();
    std::uint8_t *to = other.data();
    // How far the passes after this one still reach.
    int still = radius;
    for (int pass = 0; pass < passCount; ++pass) {
        const int halfWidth = passes[static_cast<std::size_t>(pass)];
        still -= halfWidth;
        const int firstRow = std::max(out.top() - still, top) - top;
        const int lastRow = std::min(out.bottom() + still, bottom) - top;
        if (pass + 1 == passCount) {
            blurColumns(from, blurred.values.data(), sums.data(), zeros.data(), width, height, firstRow,
                        lastRow, halfWidth);
        } else {
            blurColumns(from, to + static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(width),
                        sums.data(), zeros.data(), width, height, firstRow, lastRow, halfWidth);
            std::swap(from, to);
        }
    }
    return blurred;
}

} // namespace glyfana
