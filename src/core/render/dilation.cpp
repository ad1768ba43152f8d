#include "core/render/dilation.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace glyfana {

namespace {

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

// out[i] = max of line[i … i + window - 1] for i < count; line holds count + window - 1 values.
// Running maxima forwards and backwards inside blocks of window values meet in every window.
void lineWindowMaximum(const std::uint8_t *line, int count, int window, std::uint8_t *out,
                       std::vector<std::uint8_t> &prefix, std::vector<std::uint8_t> &suffix)
{
    const int length = count + window - 1;
    prefix.resize(static_cast<std::size_t>(length));
    suffix.resize(static_cast<std::size_t>(length));
    for (int start = 0; start < length; start += window) {
        const int end = std::min(start + window, length);
        prefix[static_cast<std::size_t>(start)] = line[start];
        for (int j = start + 1; j < end; ++j)
            prefix[static_cast<std::size_t>(j)] = std::max(prefix[static_cast<std::size_t>(j - 1)], line[j]);
        suffix[static_cast<std::size_t>(end - 1)] = line[end - 1];
        for (int j = end - 2; j >= start; --j)
            suffix[static_cast<std::size_t>(j)] = std::max(suffix[static_cast<std::size_t>(j + 1)], line[j]);
    }
    for (int i = 0; i < count; ++i)
        out[i] =
            std::max(suffix[static_cast<std::size_t>(i)], prefix[static_cast<std::size_t>(i + window - 1)]);
}

// out[i][c] = max over t < window of padded[i + t][c + slant * t], for rows × columns outputs;
// padded holds rows + window - 1 rows of columns + slant * (window - 1) values. The same block
// scheme as along a line, run on whole rows at once so that every step is a row-wide maximum.
void slantedWindowMaximum(const std::uint8_t *padded, int rows, int columns, int window, int slant,
                          std::uint8_t *out)
{
    const int paddedRows = rows + window - 1;
    const int paddedWidth = columns + slant * (window - 1);
    const auto rowOf = [paddedWidth](int row) { return areaOf(paddedWidth, row); };

    std::vector<std::uint8_t> suffix(areaOf(paddedWidth, paddedRows));
    for (int r = paddedRows - 1; r >= 0; --r) {
        const std::uint8_t *from = padded + rowOf(r);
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
        const std::uint8_t *from = padded + rowOf(r);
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

} // namespace

CoverageRegion squareDilation(const CoverageRegion &in, int halfSide, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    if (out.isEmpty() || halfSide < 0 || in.isEmpty())
        return out;
    const int window = 2 * halfSide + 1;
    const int width = region.width();

    // Rows first, over the output's columns and every row a column window reaches.
    const QRect rowsRect(region.left(), region.top() - halfSide, width, region.height() + 2 * halfSide);
    std::vector<std::uint8_t> rowsDone(areaOf(width, rowsRect.height()), 0);
    const QRect lineRect(region.left() - halfSide, 0, width + 2 * halfSide, 1);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineRect.width()));
    std::vector<std::uint8_t> prefix;
    std::vector<std::uint8_t> suffix;
    const int firstRow = std::max(rowsRect.top(), in.rect.top());
    const int lastRow = std::min(rowsRect.bottom(), in.rect.bottom());
    const int left = std::max(lineRect.left(), in.rect.left());
    const int right = std::min(lineRect.right(), in.rect.right());
    if (left <= right) {
        for (int y = firstRow; y <= lastRow; ++y) {
            std::fill(line.begin(), line.end(), std::uint8_t{0});
            std::memcpy(line.data() + (left - lineRect.left()), in.row(y) + (left - in.rect.left()),
                        static_cast<std::size_t>(right - left + 1));
            lineWindowMaximum(line.data(), width, window, rowsDone.data() + areaOf(width, y - rowsRect.top()),
                              prefix, suffix);
        }
    }

    slantedWindowMaximum(rowsDone.data(), region.height(), width, window, 0, out.values.data());
    return out;
}

CoverageRegion diagonalRun(const CoverageRegion &in, int steps, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    if (out.isEmpty() || steps < 1 || in.isEmpty())
        return out;
    const QRect reach = region.adjusted(-(steps - 1), -(steps - 1), 0, 0);
    const std::vector<std::uint8_t> padded = packedCopy(in, reach);
    slantedWindowMaximum(padded.data(), region.height(), region.width(), steps, 1, out.values.data());
    return out;
}

} // namespace glyfana
