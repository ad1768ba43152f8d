#include "core/render/dilation.h"

#include "core/render/vector_loops.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace glyfana {

namespace {

// Working rows kept per thread between calls: a fresh allocation of this size per layer costs
// more in page faults than the dilation itself.
struct Scratch
{
    std::vector<std::uint8_t> lines;
    std::vector<std::uint8_t> spare;
    std::vector<std::uint8_t> suffix;
};
thread_local Scratch scratch;

std::size_t areaOf(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Copies the coverage of rect into a packed buffer, zero where the coverage holds nothing.
std::vector<std::uint8_t> packedCopy(const CoverageRegion &in, QRect rect)
{
    std::vector<std::uint8_t> buffer(areaOf(rect.width(), rect.height()), 0);
    const QRect overlap = in.rect & rect;
    if (overlap.isEmpty())
        return buffer;
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        const std::uint8_t *from = in.row(y) + (overlap.left() - in.rect.left());
        std::uint8_t *to =
            buffer.data() + areaOf(rect.width(), y - rect.top()) + (overlap.left() - rect.left());
        std::memcpy(to, from, static_cast<std::size_t>(overlap.width()));
    }
    return buffer;
}

// out[i] = max of values[i … i + window - 1] for every i whose window lies inside values, by
// tripling: after a pass with shifts s and 2s each value holds the maximum of 3s values from it,
// and a last pass of three overlapping windows (or two) gives any window. Every pass is one plain
// vectorisable loop over all the values, however many rows they hold: windows that run into the
// next row only give values the caller never reads.
GLYFANA_VECTOR_LOOP void windowMaximumByTripling(std::vector<std::uint8_t> &values, int window,
                                                 std::vector<std::uint8_t> &spare)
{
    spare.resize(values.size());
    // values[i] becomes the maximum of values[i], values[i + near] and values[i + far]; the last
    // far values have no partner there.
    const auto widenBy = [&](std::size_t near, std::size_t far) {
        const std::uint8_t *__restrict from = values.data();
        std::uint8_t *__restrict to = spare.data();
        const std::size_t inner = values.size() > far ? values.size() - far : 0;
        for (std::size_t i = 0; i < inner; ++i)
            to[i] = std::max(std::max(from[i], from[i + near]), from[i + far]);
        std::memcpy(to + inner, from + inner, values.size() - inner);
        values.swap(spare);
    };
    std::size_t span = 1;
    for (; span * 3 <= static_cast<std::size_t>(window); span *= 3)
        widenBy(span, 2 * span);
    // The windows of span from i, i + near and i + rest meet and end at i + window - 1.
    if (const std::size_t rest = static_cast<std::size_t>(window) - span; rest != 0)
        widenBy(std::min(span, rest), rest);
}

// out[i][c] = max over t < window of padded[i + t][c + slant * t], for rows × columns outputs;
// padded holds rows + window - 1 rows of columns + slant * (window - 1) values. The same block
// scheme as along a line, run on whole rows at once so that every step is a row-wide maximum.
GLYFANA_VECTOR_LOOP void slantedWindowMaximum(const std::uint8_t *padded, int paddedStride, int rows,
                                              int columns, int window, int slant, std::uint8_t *out)
{
    const int paddedRows = rows + window - 1;
    const int paddedWidth = columns + slant * (window - 1);
    const auto rowOf = [paddedWidth](int row) { return areaOf(paddedWidth, row); };

    std::vector<std::uint8_t> &suffix = scratch.suffix;
    suffix.resize(areaOf(paddedWidth, paddedRows));
    for (int r = paddedRows - 1; r >= 0; --r) {
        const std::uint8_t *from = padded + areaOf(paddedStride, r);
        std::uint8_t *to = suffix.data() + rowOf(r);
        const bool blockEnd = (r + 1) % window == 0 || r == paddedRows - 1;
        if (blockEnd) {
            std::memcpy(to, from, static_cast<std::size_t>(paddedWidth));
            continue;
        }
        const std::uint8_t *below = suffix.data() + rowOf(r + 1) + slant;
        const int inner = paddedWidth - slant;
        for (int c = 0; c < inner; ++c)
            to[c] = std::max(from[c], below[c]);
        std::memcpy(to + inner, from + inner, static_cast<std::size_t>(slant));
    }

    std::vector<std::uint8_t> current(static_cast<std::size_t>(paddedWidth));
    std::vector<std::uint8_t> previous(static_cast<std::size_t>(paddedWidth));
    const int reach = slant * (window - 1);
    for (int r = 0; r < paddedRows; ++r) {
        const std::uint8_t *from = padded + areaOf(paddedStride, r);
        if (r % window == 0) {
            std::memcpy(current.data(), from, static_cast<std::size_t>(paddedWidth));
        } else {
            std::memcpy(current.data(), from, static_cast<std::size_t>(slant));
            const std::uint8_t *above = previous.data();
            std::uint8_t *to = current.data() + slant;
            const std::uint8_t *source = from + slant;
            const int inner = paddedWidth - slant;
            for (int c = 0; c < inner; ++c)
                to[c] = std::max(source[c], above[c]);
        }
        if (r >= window - 1) {
            const int i = r - (window - 1);
            const std::uint8_t *back = suffix.data() + rowOf(i);
            const std::uint8_t *front = current.data() + reach;
            std::uint8_t *to = out + areaOf(columns, i);
            for (int c = 0; c < columns; ++c)
                to[c] = std::max(back[c], front[c]);
        }
        std::swap(current, previous);
    }
}

// to[c] = max(first[c], second[c]) for a whole row.
GLYFANA_VECTOR_LOOP void rowMaximum(const std::uint8_t *first, const std::uint8_t *second, int columns,
                                    std::uint8_t *to)
{
    for (int c = 0; c < columns; ++c)
        to[c] = std::max(first[c], second[c]);
}

// out row y = max of rows y - halfSide … y + halfSide of the source, for the output's rows; the
// source holds rows first … first + count - 1 (each of columns values, stride apart) and is zero
// beyond them. Windows reaching past the source's first row are running maxima from that row,
// windows past its last row running maxima back from it, and windows wholly inside meet a block
// scheme: with blocks of one window's length laid from the first row, the maximum from a row to
// its block's end and the maximum from the next block's start to a row cover any window. A few
// row maxima per output row, whatever the half-side; output rows no window of which meets the
// source stay zero.
void columnWindowMaximum(const std::uint8_t *source, int stride, int first, int count, int columns,
                         int halfSide, int outTop, int outRows, std::uint8_t *out)
{
    const int last = first + count - 1;
    const int window = 2 * halfSide + 1;
    const auto sourceRow = [&](int y) { return source + areaOf(stride, y - first); };
    const auto outRow = [&](int y) { return out + areaOf(columns, y - outTop); };
    const int outBottom = outTop + outRows - 1;
    const auto columnBytes = static_cast<std::size_t>(columns);

    // Windows that hold the source's first row: y - halfSide <= first, y + halfSide >= first.
    const int headEnd = std::min(first + halfSide, outBottom);
    int reached = first - 1;
    for (int y = std::max(first - halfSide, outTop); y <= headEnd; ++y) {
        std::uint8_t *to = outRow(y);
        const int bottom = std::min(y + halfSide, last);
        if (reached < first) {
            std::memcpy(to, sourceRow(first), columnBytes);
            reached = first;
        } else {
            std::memcpy(to, outRow(y - 1), columnBytes);
        }
        for (; reached < bottom; ++reached)
            rowMaximum(to, sourceRow(reached + 1), columns, to);
    }

    // Windows that hold the last row but not the first.
    const int tailStart = std::max({last - halfSide, first + halfSide + 1, outTop});
    reached = last + 1;
    for (int y = std::min(last + halfSide, outBottom); y >= tailStart; --y) {
        std::uint8_t *to = outRow(y);
        const int top = y - halfSide;
        if (reached > last) {
            std::memcpy(to, sourceRow(last), columnBytes);
            reached = last;
        } else {
            std::memcpy(to, outRow(y + 1), columnBytes);
        }
        for (; reached > top; --reached)
            rowMaximum(to, sourceRow(reached - 1), columns, to);
    }

    // Windows wholly inside: rows first + halfSide + 1 … last - halfSide - 1 of the output.
    const int middleStart = std::max(first + halfSide + 1, outTop);
    const int middleEnd = std::min(last - halfSide - 1, outBottom);
    if (middleStart > middleEnd)
        return;
    // The rows the middle windows read, and each one's maximum to its block's end.
    const int readTop = middleStart - halfSide;
    const int readBottom = middleEnd + halfSide;
    std::vector<std::uint8_t> &suffix = scratch.suffix;
    suffix.resize(areaOf(columns, readBottom - readTop + 1));
    const auto suffixRow = [&](int y) { return suffix.data() + areaOf(columns, y - readTop); };
    const auto blockStarts = [&](int y) { return (y - first) % window == 0; };
    for (int y = readBottom; y >= readTop; --y) {
        if (y == readBottom || blockStarts(y + 1))
            std::memcpy(suffixRow(y), sourceRow(y), columnBytes);
        else
            rowMaximum(sourceRow(y), suffixRow(y + 1), columns, suffixRow(y));
    }
    // The maximum from a block's start to each middle window's last row, carried down the rows.
    std::vector<std::uint8_t> &prefix = scratch.spare;
    prefix.resize(columnBytes);
    const int firstBottom = middleStart + halfSide;
    for (int y = firstBottom - (firstBottom - first) % window; y <= readBottom; ++y) {
        if (blockStarts(y))
            std::memcpy(prefix.data(), sourceRow(y), columnBytes);
        else
            rowMaximum(prefix.data(), sourceRow(y), columns, prefix.data());
        if (y >= firstBottom)
            rowMaximum(suffixRow(y - window + 1), prefix.data(), columns, outRow(y - halfSide));
    }
}

// to[i] = the maximum of the four rows at i.
GLYFANA_VECTOR_LOOP void maximumOfFour(const std::uint8_t *first, const std::uint8_t *second,
                                       const std::uint8_t *third, const std::uint8_t *fourth, int count,
                                       std::uint8_t *to)
{
    for (int i = 0; i < count; ++i)
        to[i] = std::max(std::max(first[i], second[i]), std::max(third[i], fourth[i]));
}

// The ring grown by more from one that is already a square dilation by at least more and holds
// every pixel that region grown by more reads: each pixel the maximum of the ring's four pixels
// at (±more, ±more).
CoverageRegion grownByCorners(const CoverageRegion &ring, int more, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    if (out.isEmpty())
        return out;
    const int left = region.left() - more - ring.rect.left();
    const int right = region.left() + more - ring.rect.left();
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const std::uint8_t *above = ring.row(y - more);
        const std::uint8_t *below = ring.row(y + more);
        maximumOfFour(above + left, above + right, below + left, below + right, region.width(), out.row(y));
    }
    return out;
}

} // namespace

CoverageRegion squareDilation(const CoverageRegion &in, int halfSide, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    if (out.isEmpty() || halfSide < 0 || in.isEmpty())
        return out;
    const int window = 2 * halfSide + 1;
    const int width = region.width();

    // Rows first, over the output's columns and only the input's rows that a column window
    // reaches: each is laid out padded by the half-side on both sides, then all are done at once.
    const int lineLeft = region.left() - halfSide;
    const int lineWidth = width + 2 * halfSide;
    const int firstRow = std::max(region.top() - halfSide, in.rect.top());
    const int lastRow = std::min(region.bottom() + halfSide, in.rect.bottom());
    const int left = std::max(lineLeft, in.rect.left());
    const int right = std::min(lineLeft + lineWidth - 1, in.rect.right());
    if (firstRow > lastRow || left > right)
        return out;
    // Only the padding beside the input's columns is zeroed: every line is one of the input's rows.
    std::vector<std::uint8_t> &lines = scratch.lines;
    lines.resize(areaOf(lineWidth, lastRow - firstRow + 1));
    const auto before = static_cast<std::size_t>(left - lineLeft);
    const auto copied = static_cast<std::size_t>(right - left + 1);
    const auto after = static_cast<std::size_t>(lineWidth) - before - copied;
    for (int y = firstRow; y <= lastRow; ++y) {
        std::uint8_t *line = lines.data() + areaOf(lineWidth, y - firstRow);
        std::memset(line, 0, before);
        std::memcpy(line + before, in.row(y) + (left - in.rect.left()), copied);
        std::memset(line + before + copied, 0, after);
    }
    windowMaximumByTripling(lines, window, scratch.spare);

    if (halfSide == 1) {
        // A window of three rows: its maximum taken straight, fewer rows at the input's ends.
        const auto line = [&](int y) {
            return lines.data() + areaOf(lineWidth, std::clamp(y, firstRow, lastRow) - firstRow);
        };
        for (int y = std::max(region.top(), firstRow - 1); y <= std::min(region.bottom(), lastRow + 1); ++y)
            maximumOfFour(line(y - 1), line(y), line(y), line(y + 1), width, out.row(y));
        return out;
    }
    columnWindowMaximum(lines.data(), lineWidth, firstRow, lastRow - firstRow + 1, width, halfSide,
                        region.top(), region.height(), out.values.data());
    return out;
}

std::vector<CoverageRegion> squareDilations(const CoverageRegion &in, const std::vector<int> &halfSides,
                                            const std::vector<QRect> &regions)
{
    std::vector<CoverageRegion> out(halfSides.size());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < halfSides.size(); ++i) {
        if (halfSides[i] < 0)
            out[i] = CoverageRegion::zero(regions[i]);
        else
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return halfSides[a] < halfSides[b]; });
    // Each ring over its own region and all that the next wider one reads of it.
    std::vector<QRect> worked(order.size());
    for (std::size_t k = order.size(); k-- > 0;) {
        worked[k] = regions[order[k]];
        if (k + 1 < order.size() && !worked[k + 1].isEmpty()) {
            const int more = halfSides[order[k + 1]] - halfSides[order[k]];
            worked[k] |= worked[k + 1].adjusted(-more, -more, more, more);
        }
    }
    std::vector<CoverageRegion> rings(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int halfSide = halfSides[order[k]];
        const int more = k == 0 ? 0 : halfSide - halfSides[order[k - 1]];
        if (k == 0)
            rings[k] = squareDilation(in, halfSide, worked[k]);
        else if (more <= halfSides[order[k - 1]])
            rings[k] = grownByCorners(rings[k - 1], more, worked[k]);
        else
            rings[k] = squareDilation(rings[k - 1], more, worked[k]);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        cutTo(rings[k], regions[order[k]]);
        out[order[k]] = std::move(rings[k]);
    }
    return out;
}

CoverageRegion diagonalRun(const CoverageRegion &in, int steps, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    if (out.isEmpty() || steps < 1 || in.isEmpty())
        return out;
    const QRect reach = region.adjusted(-(steps - 1), -(steps - 1), 0, 0);
    const std::vector<std::uint8_t> padded = packedCopy(in, reach);
    slantedWindowMaximum(padded.data(), region.width() + steps - 1, region.height(), region.width(), steps, 1,
                         out.values.data());
    return out;
}

} // namespace glyfana
