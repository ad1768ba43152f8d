/*
 * Allocates, measures, crops and merges coverage rectangles. Work on two regions goes through the
 * intersection of their rectangles, with each row pointer shifted by the distance between left
 * edges. Throughout, values holds exactly width times height bytes for rect, which row addressing
 * depends on.
 */
#include "core/render/coverage_region.h"

#include <algorithm>
#include <cstring>

namespace glyfana {

namespace {

// The index of the first value above zero, or count if there is none; mostly empty rows are
// passed over eight values at a time.
int firstInked(const std::uint8_t *row, int count)
{
    int x = 0;
    // The bound keeps each eight-byte read inside the row. With the first ink at 13, this loop
    // stops at x = 8 and the bytewise one below steps on to 13.
    for (; x + 8 <= count; x += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, row + x, sizeof eight);
        if (eight != 0)
            break;
    }
    while (x < count && row[x] == 0)
        ++x;
    return x;
}

} // namespace

CoverageRegion CoverageRegion::zero(QRect rect)
{
    CoverageRegion region;
    // An invalid QRect can have a negative width, which the casts below would turn into a huge
    // size.
    if (rect.isEmpty())
        return region;
    region.rect = rect;
    region.values.assign(static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height()), 0);
    return region;
}

QRect coveredBounds(const CoverageRegion &region)
{
    if (region.isEmpty())
        return {};
    return coveredBounds(region.values.data(), static_cast<std::size_t>(region.rect.width()), region.rect);
}

QRect coveredBounds(const std::uint8_t *first, std::size_t stride, QRect rect)
{
    if (rect.isEmpty())
        return {};
    const int width = rect.width();
    int left = width;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < rect.height(); ++y) {
        const std::uint8_t *row = first + static_cast<std::size_t>(y) * stride;
        const int begin = firstInked(row, width);
        if (begin == width)
            continue;
        int end = width;
        // Needs no lower bound: row[begin] is above zero, so the scan stops there at the latest.
        while (row[end - 1] == 0)
            --end;
        left = std::min(left, begin);
        right = std::max(right, end - 1);
        if (top < 0)
            top = y;
        bottom = y;
    }
    if (top < 0)
        return {};
    // QRect corners are inclusive: columns 2 to 4 of a rectangle starting at x = 10 give 12 to 14.
    return QRect(QPoint(rect.left() + left, rect.top() + top),
                 QPoint(rect.left() + right, rect.top() + bottom));
}

void cutTo(CoverageRegion &region, QRect rect)
{
    if (region.rect == rect)
        return;
    if (!rect.isEmpty() && region.rect.contains(rect)) {
        const auto width = static_cast<std::size_t>(rect.width());
        // Rows are packed towards the front of the same buffer, top down, so no write reaches a
        // row still to be read. Cutting width 10 to 4 columns from offset 3 moves the second row
        // from byte 13 to byte 4. region.rect must stay old until the end, as row() computes from
        // it.
        std::uint8_t *to = region.values.data();
        for (int y = rect.top(); y <= rect.bottom(); ++y, to += width)
            std::memmove(to, region.row(y) + (rect.left() - region.rect.left()), width);
        region.values.resize(static_cast<std::size_t>(rect.width()) *
                             static_cast<std::size_t>(rect.height()));
        // A region kept for long holds no more than twice its pixels.
        if (region.values.size() < region.values.capacity() / 2)
            region.values.shrink_to_fit();
        region.rect = rect;
        return;
    }
    CoverageRegion cut = CoverageRegion::zero(rect);
    // For disjoint rectangles this is null, with bottom() below top(), so the loop is skipped and
    // cut stays zero.
    const QRect overlap = region.rect & rect;
    for (int y = overlap.top(); y <= overlap.bottom(); ++y)
        std::memcpy(cut.row(y) + (overlap.left() - rect.left()),
                    region.row(y) + (overlap.left() - region.rect.left()),
                    static_cast<std::size_t>(overlap.width()));
    region = std::move(cut);
}

void maximumInto(CoverageRegion &target, const CoverageRegion &source)
{
    // The target never grows: source pixels outside its rectangle are dropped.
    const QRect overlap = target.rect & source.rect;
    if (overlap.isEmpty())
        return;
    const int width = overlap.width();
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        std::uint8_t *to = target.row(y) + (overlap.left() - target.rect.left());
        const std::uint8_t *from = source.row(y) + (overlap.left() - source.rect.left());
        for (int x = 0; x < width; ++x)
            to[x] = std::max(to[x], from[x]);
    }
}

} // namespace glyfana
