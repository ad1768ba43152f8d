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

// Sixteen rows of sixteen bytes turned into sixteen columns: out[c] holds byte c of every row.
__attribute__((target("avx2"), always_inline)) inline void transposeSixteen(const __m128i *rows, __m128i *out)
{
    __m128i bytes[16];
    for (int k = 0; k < 8; ++k) {
        bytes[2 * k] = _mm_unpacklo_epi8(rows[2 * k], rows[2 * k + 1]);
        bytes[2 * k + 1] = _mm_unpackhi_epi8(rows[2 * k], rows[2 * k + 1]);
    }
    __m128i pairs[16];
    for (int quad = 0; quad < 4; ++quad) {
        const __m128i *at = bytes + 4 * quad;
        pairs[4 * quad] = _mm_unpacklo_epi16(at[0], at[2]);
        pairs[4 * quad + 1] = _mm_unpackhi_epi16(at[0], at[2]);
        pairs[4 * quad + 2] = _mm_unpacklo_epi16(at[1], at[3]);
        pairs[4 * quad + 3] = _mm_unpackhi_epi16(at[1], at[3]);
    }
    // pairs[4q + j]: rows 4q … 4q + 3 of columns 4j … 4j + 3.
    __m128i quads[16];
    for (int half = 0; half < 2; ++half) {
        const __m128i *upper = pairs + 8 * half;
        for (int j = 0; j < 4; ++j) {
            quads[8 * half + 2 * j] = _mm_unpacklo_epi32(upper[j], upper[4 + j]);
            quads[8 * half + 2 * j + 1] = _mm_unpackhi_epi32(upper[j], upper[4 + j]);
        }
    }
    // quads[8h + k]: rows 8h … 8h + 7 of columns 2k and 2k + 1.
    for (int k = 0; k < 8; ++k) {
        out[2 * k] = _mm_unpacklo_epi64(quads[k], quads[8 + k]);
        out[2 * k + 1] = _mm_unpackhi_epi64(quads[k], quads[8 + k]);
    }
}

constexpr int kLinesAcross = 16;

// One box blur down a block of columns sixteen bytes wide, rows -halfWidth - 1 … count + halfWidth
// readable and zero outside 0 … count - 1; rows 0 … count - 1 written.
__attribute__((target("avx2"))) void boxDownSixteen(const std::uint8_t *from, std::uint8_t *to, int count,
                                                    int halfWidth)
{
    const NarrowBoxDivision division = narrowBoxDivision(2 * halfWidth + 1);
    const __m256i half = _mm256_set1_epi16(static_cast<short>(division.half));
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(division.multiplier));
    const __m128i shift = _mm_cvtsi32_si128(division.shift);
    const auto rowAt = [&](int x) __attribute__((target("avx2")))
    {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(
            reinterpret_cast<const __m128i *>(from + static_cast<std::ptrdiff_t>(x) * kLinesAcross)));
    };
    __m256i sum = _mm256_setzero_si256();
    for (int x = 0; x < halfWidth; ++x)
        sum = _mm256_add_epi16(sum, rowAt(x));
    // The sum carried from row to row takes one add, the entering row less the leaving one.
    for (int x = 0; x < count; ++x) {
        const __m256i entering = rowAt(x + halfWidth);
        const __m256i window = _mm256_add_epi16(sum, entering);
        sum = _mm256_add_epi16(sum, _mm256_sub_epi16(entering, rowAt(x - halfWidth)));
        const __m256i values =
            _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(window, half), multiplier), shift);
        _mm_storeu_si128(
            reinterpret_cast<__m128i *>(to + static_cast<std::ptrdiff_t>(x) * kLinesAcross),
            _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(values, values), 0x08)));
    }
}

// The box blurs along sixteen lines at once: the lines turned into columns sixteen bytes wide,
// so that each window slides down them, all sixteen in one vector, and turned back into the
// second lines. The lines are read in blocks of sixteen, up to count rounded up, zeros past count.
__attribute__((target("avx2"))) void blurSixteenLines(std::uint8_t *const *lines, std::uint8_t *const *into,
                                                      int count, const std::array<int, 3> &halves,
                                                      std::vector<std::uint8_t> &across, int margin)
{
    const int blocks = (count + 15) / 16;
    const auto rowOf = [&](int buffer, int x) {
        return across.data() +
               (static_cast<std::size_t>(buffer) * static_cast<std::size_t>(count + 16 + 2 * margin) +
                static_cast<std::size_t>(x + margin)) *
                   kLinesAcross;
    };
    __m128i rows[16];
    __m128i columns[16];
    for (int block = 0; block < blocks; ++block) {
        for (int line = 0; line < 16; ++line)
            rows[line] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lines[line] + 16 * block));
        transposeSixteen(rows, columns);
        for (int x = 0; x < 16; ++x)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(rowOf(0, 16 * block + x)), columns[x]);
    }
    // Past count the columns must read as zeros for the passes.
    std::fill(rowOf(0, count), rowOf(0, 16 * blocks), std::uint8_t{0});
    int buffer = 0;
    for (int halfWidth : halves) {
        if (halfWidth == 0)
            continue;
        boxDownSixteen(rowOf(buffer, 0), rowOf(1 - buffer, 0), count, halfWidth);
        buffer = 1 - buffer;
    }
    for (int block = 0; block < blocks; ++block) {
        for (int x = 0; x < 16; ++x)
            columns[x] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rowOf(buffer, 16 * block + x)));
        transposeSixteen(columns, rows);
        for (int line = 0; line < 16; ++line)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(into[line] + 16 * block), rows[line]);
    }
}
#endif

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

    thread_local std::vector<std::uint8_t> block;
    block.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows: only those holding source values are non-zero before the column passes. They are
    // blurred a few lines at a time along the lines' width (sixteen at a time, turned into
    // columns, on processors with AVX2), then their wanted columns kept. Each line has zeros
    // either side as far as a window reaches, and on the right up to a block of sixteen more.
#if GLYFANA_BLUR_AVX2
    const bool across =
        haveAvx2() && 2 * std::max({halves[0], halves[1], halves[2]}) + 1 <= kNarrowBoxWidthLimit;
    const int linesTogether = across ? kLinesAcross : kLinesTogether;
    std::vector<std::uint8_t> turned(
        across ? static_cast<std::size_t>(2 * (lineWidth + 16 + 2 * (radius + 1))) * kLinesAcross : 0);
#else
    const int linesTogether = kLinesTogether;
#endif
    const int pad = radius + 16;
    const auto stride = static_cast<std::size_t>(lineWidth + 2 * pad);
    std::vector<std::uint8_t> lineValues(stride * 2 * static_cast<std::size_t>(linesTogether));
    std::vector<std::uint8_t *> lines(2 * static_cast<std::size_t>(linesTogether));
    for (std::size_t line = 0; line < lines.size(); ++line)
        lines[line] = lineValues.data() + line * stride + pad;
    std::vector<std::uint32_t> totals(static_cast<std::size_t>(lineWidth + 2 * radius + 1) * kLinesTogether);
    const QRect copied = source.rect & QRect(left, top, lineWidth, height);
    const auto blockRow = [&](int y) {
        return block.data() + static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width);
    };
    std::fill(block.data(), blockRow(copied.top()), std::uint8_t{0});
    std::fill(blockRow(copied.bottom() + 1), block.data() + block.size(), std::uint8_t{0});
    for (int first = copied.top(); first <= copied.bottom(); first += linesTogether) {
        const int lineCount = std::min(linesTogether, copied.bottom() + 1 - first);
        for (int line = 0; line < lineCount; ++line) {
            std::uint8_t *values = lines[static_cast<std::size_t>(line)];
            std::fill(values, values + (copied.left() - left), std::uint8_t{0});
            std::memcpy(values + (copied.left() - left),
                        source.row(first + line) + (copied.left() - source.rect.left()),
                        static_cast<std::size_t>(copied.width()));
            std::fill(values + (copied.right() + 1 - left), values + lineWidth, std::uint8_t{0});
        }
        std::uint8_t *const *blurredLines = lines.data();
#if GLYFANA_BLUR_AVX2
        if (across) {
            blurSixteenLines(lines.data(), lines.data() + kLinesAcross, lineWidth, halves, turned,
                             radius + 1);
            blurredLines = lines.data() + kLinesAcross;
        } else
#endif
        {
            for (int halfWidth : halves) {
                if (halfWidth > 0)
                    blurLines(lines.data(), lineCount, totals.data(), lineWidth, halfWidth);
            }
        }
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
