#include "core/render/coverage_blur.h"

#include "core/render/box_division.h"
#include "core/render/vector_loops.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// The hand-written AVX2 row pass is chosen at run time, as the pixel blends' is, and left out in
// the baseline build.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(GLYFANA_BASELINE_LOOPS)
#include <immintrin.h>
#define GLYFANA_BLUR_AVX2 1
#else
#define GLYFANA_BLUR_AVX2 0
#endif

namespace glyfana {

namespace {

// Each value of a line from the difference of two running totals of the line padded with zeros:
// totals[x + width] - totals[x] is the sum of the window around x.
GLYFANA_VECTOR_LOOP void boxFromTotals(std::uint8_t *line, const std::uint32_t *totals, int count,
                                       int halfWidth)
{
    const BoxDivision division = boxDivision(2 * halfWidth + 1);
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

#if GLYFANA_BLUR_AVX2
bool haveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// One box blur along a line into another, sixteen values at a time: each window's sum is the
// one before plus the value entering less the value leaving, so the sums are running totals of
// those differences, taken inside a vector by shifted adds and carried from vector to vector by
// one add. Both lines are read as zeros for halfWidth + 1 values either side, which they hold;
// the sums and their division fit sixteen bits for windows up to kNarrowBoxWidthLimit wide.
__attribute__((target("avx2"))) void boxLineAvx2(const std::uint8_t *in, std::uint8_t *out, int count,
                                                 int halfWidth)
{
    const NarrowBoxDivision division = narrowBoxDivision(2 * halfWidth + 1);
    const __m256i half = _mm256_set1_epi16(static_cast<short>(division.half));
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(division.multiplier));
    const __m128i shift = _mm_cvtsi32_si128(division.shift);
    const __m256i lastWord = _mm256_setr_epi8(14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15,
                                              14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15);
    // The window's sum just before the first value.
    std::uint32_t sum = 0;
    for (int k = 0; k < halfWidth; ++k)
        sum += in[k];
    __m256i carry = _mm256_set1_epi16(static_cast<short>(sum));
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m256i entering =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x + halfWidth)));
        const __m256i leaving =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x - halfWidth - 1)));
        __m256i totals = _mm256_sub_epi16(entering, leaving);
        totals = _mm256_add_epi16(totals, _mm256_slli_si256(totals, 2));
        totals = _mm256_add_epi16(totals, _mm256_slli_si256(totals, 4));
        totals = _mm256_add_epi16(totals, _mm256_slli_si256(totals, 8));
        // The upper eight take the lower eight's total.
        totals = _mm256_add_epi16(
            totals, _mm256_shuffle_epi8(_mm256_permute2x128_si256(totals, totals, 0x08), lastWord));
        const __m256i sums = _mm256_add_epi16(totals, carry);
        carry = _mm256_add_epi16(
            carry, _mm256_shuffle_epi8(_mm256_permute2x128_si256(totals, totals, 0x11), lastWord));
        const __m256i values =
            _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(sums, half), multiplier), shift);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(values, values), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm256_castsi256_si128(bytes));
    }
    sum = static_cast<std::uint16_t>(_mm256_extract_epi16(carry, 0));
    for (; x < count; ++x) {
        sum = sum + in[x + halfWidth] - in[x - halfWidth - 1];
        out[x] = boxValue(static_cast<std::uint16_t>(sum), division);
    }
}
#endif

// The box blurs along a few lines, all three in the first lines or, on processors with AVX2,
// taking turns between the first and the second: the lines that hold the result.
std::uint8_t *const *blurRows(std::uint8_t *const *first, std::uint8_t *const *second, int lineCount,
                              std::uint32_t *totals, int count, const std::array<int, 3> &halves)
{
#if GLYFANA_BLUR_AVX2
    if (haveAvx2() && 2 * std::max({halves[0], halves[1], halves[2]}) + 1 <= kNarrowBoxWidthLimit) {
        std::uint8_t *const *from = first;
        std::uint8_t *const *to = second;
        for (int halfWidth : halves) {
            if (halfWidth == 0)
                continue;
            for (int line = 0; line < lineCount; ++line)
                boxLineAvx2(from[line], to[line], count, halfWidth);
            std::swap(from, to);
        }
        return from;
    }
#else
    (void)second;
#endif
    for (int halfWidth : halves) {
        if (halfWidth > 0)
            blurLines(first, lineCount, totals, count, halfWidth);
    }
    return first;
}

// One row of the column blur: the entering row joins each column's sum, the row's values are
// the windows, and the leaving row drops out.
template <typename Division>
[[gnu::always_inline]] inline void
slideColumns(const std::uint8_t *__restrict entering, const std::uint8_t *__restrict leaving,
             std::uint8_t *__restrict out, std::uint16_t *__restrict sums, int width, Division division)
{
    for (int x = 0; x < width; ++x) {
        const auto sum = static_cast<std::uint16_t>(sums[x] + entering[x]);
        out[x] = boxValue(sum, division);
        sums[x] = static_cast<std::uint16_t>(sum - leaving[x]);
    }
}

// One box blur down the columns of a block of rows, rows outside it read as the zeros given:
// each column's window sum slides down the rows, slide(entering, leaving, out) updating a row's
// sums in one loop along it in memory order. Only rows first to last are written, first at out.
template <typename Slide>
[[gnu::always_inline]] inline void slideDownColumns(const std::uint8_t *from, std::uint8_t *out,
                                                    std::uint16_t *__restrict sums, const std::uint8_t *zeros,
                                                    int width, int height, int first, int last, int halfWidth,
                                                    Slide slide)
{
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
        slide(rowOf(y + halfWidth), rowOf(y - halfWidth),
              out + static_cast<std::size_t>(y - first) * static_cast<std::size_t>(width));
}

GLYFANA_VECTOR_LOOP void blurColumnsPortably(const std::uint8_t *from, std::uint8_t *out,
                                             std::uint16_t *__restrict sums, const std::uint8_t *zeros,
                                             int width, int height, int first, int last, int halfWidth)
{
    const auto slideBy = [&](auto division) {
        slideDownColumns(
            from, out, sums, zeros, width, height, first, last, halfWidth,
            [&](const std::uint8_t *entering, const std::uint8_t *leaving, std::uint8_t *values) {
                slideColumns(entering, leaving, values, sums, width, division);
            });
    };
    const int boxWidth = 2 * halfWidth + 1;
    if (boxWidth <= kNarrowBoxWidthLimit)
        slideBy(narrowBoxDivision(boxWidth));
    else
        slideBy(boxDivision(boxWidth));
}

#if GLYFANA_BLUR_AVX2
// The column blur for windows up to kNarrowBoxWidthLimit, 32 columns at a time with the division
// in sixteen-bit lanes, which the compiler widens to 32 bits in the portable build.
__attribute__((target("avx2"))) void blurColumnsAvx2(const std::uint8_t *from, std::uint8_t *out,
                                                     std::uint16_t *__restrict sums,
                                                     const std::uint8_t *zeros, int width, int height,
                                                     int first, int last, int halfWidth)
{
    const NarrowBoxDivision division = narrowBoxDivision(2 * halfWidth + 1);
    const __m256i half = _mm256_set1_epi16(static_cast<short>(division.half));
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(division.multiplier));
    const __m128i shift = _mm_cvtsi32_si128(division.shift);
    const auto slide = [&](const std::uint8_t *entering, const std::uint8_t *leaving, std::uint8_t *values)
        __attribute__((target("avx2")))
    {
        const auto valuesOf = [&](__m256i sum) __attribute__((target("avx2")))
        {
            return _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(sum, half), multiplier), shift);
        };
        int x = 0;
        for (; x + 32 <= width; x += 32) {
            const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(entering + x));
            const __m256i away = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(leaving + x));
            auto *sumsAt = reinterpret_cast<__m256i *>(sums + x);
            const __m256i low = _mm256_add_epi16(_mm256_loadu_si256(sumsAt),
                                                 _mm256_cvtepu8_epi16(_mm256_castsi256_si128(in)));
            const __m256i high = _mm256_add_epi16(_mm256_loadu_si256(sumsAt + 1),
                                                  _mm256_cvtepu8_epi16(_mm256_extracti128_si256(in, 1)));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i *>(values + x),
                _mm256_permute4x64_epi64(_mm256_packus_epi16(valuesOf(low), valuesOf(high)), 0xD8));
            _mm256_storeu_si256(sumsAt,
                                _mm256_sub_epi16(low, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(away))));
            _mm256_storeu_si256(
                sumsAt + 1, _mm256_sub_epi16(high, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(away, 1))));
        }
        for (; x < width; ++x) {
            const auto sum = static_cast<std::uint16_t>(sums[x] + entering[x]);
            values[x] = boxValue(sum, division);
            sums[x] = static_cast<std::uint16_t>(sum - leaving[x]);
        }
    };
    slideDownColumns(from, out, sums, zeros, width, height, first, last, halfWidth, slide);
}
#endif

void blurColumns(const std::uint8_t *from, std::uint8_t *out, std::uint16_t *sums, const std::uint8_t *zeros,
                 int width, int height, int first, int last, int halfWidth)
{
#if GLYFANA_BLUR_AVX2
    if (haveAvx2() && 2 * halfWidth + 1 <= kNarrowBoxWidthLimit) {
        blurColumnsAvx2(from, out, sums, zeros, width, height, first, last, halfWidth);
        return;
    }
#endif
    blurColumnsPortably(from, out, sums, zeros, width, height, first, last, halfWidth);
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
    // Two sets of lines, each line with zeros either side as far as a window reaches.
    const int pad = radius + 1;
    const auto stride = static_cast<std::size_t>(lineWidth + 2 * pad);
    std::vector<std::uint8_t> lineValues(stride * 2 * kLinesTogether);
    std::array<std::uint8_t *, 2 * kLinesTogether> lines{};
    for (std::size_t line = 0; line < lines.size(); ++line)
        lines[line] = lineValues.data() + line * stride + pad;
    std::vector<std::uint32_t> totals(static_cast<std::size_t>(lineWidth + 2 * radius + 1) * kLinesTogether);
    const QRect copied = source.rect & QRect(left, top, lineWidth, height);
    const auto blockRow = [&](int y) {
        return block.data() + static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width);
    };
    std::fill(block.data(), blockRow(copied.top()), std::uint8_t{0});
    std::fill(blockRow(copied.bottom() + 1), block.data() + block.size(), std::uint8_t{0});
    for (int first = copied.top(); first <= copied.bottom(); first += kLinesTogether) {
        const int lineCount = std::min(kLinesTogether, copied.bottom() + 1 - first);
        for (int line = 0; line < lineCount; ++line) {
            std::uint8_t *values = lines[static_cast<std::size_t>(line)];
            std::fill(values, values + (copied.left() - left), std::uint8_t{0});
            std::memcpy(values + (copied.left() - left),
                        source.row(first + line) + (copied.left() - source.rect.left()),
                        static_cast<std::size_t>(copied.width()));
            std::fill(values + (copied.right() + 1 - left), values + lineWidth, std::uint8_t{0});
        }
        std::uint8_t *const *blurredLines = blurRows(lines.data(), lines.data() + kLinesTogether, lineCount,
                                                     totals.data(), lineWidth, halves);
        for (int line = 0; line < lineCount; ++line)
            std::memcpy(blockRow(first + line), blurredLines[line] + (out.left() - left),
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
