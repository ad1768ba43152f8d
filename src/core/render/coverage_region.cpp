#include "core/render/coverage_region.h"

#include <algorithm>

namespace glyfana {

CoverageRegion CoverageRegion::zero(QRect rect)
{
    CoverageRegion region;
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
    int left = region.rect.right() + 1;
    int right = region.rect.left() - 1;
    int top = region.rect.bottom() + 1;
    int bottom = region.rect.top() - 1;
    const int width = region.rect.width();
    for (int y = region.rect.top(); y <= region.rect.bottom(); ++y) {
        const std::uint8_t *row = region.row(y);
        const std::uint8_t *end = row + width;
        const std::uint8_t *first = std::find_if(row, end, [](std::uint8_t value) { return value != 0; });
        if (first == end)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                       [](std::uint8_t value) { return value != 0; });
        left = std::min(left, region.rect.left() + static_cast<int>(first - row));
        right = std::max(right, region.rect.left() + static_cast<int>(last.base() - row) - 1);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < left)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void maximumInto(CoverageRegion &target, const CoverageRegion &source)
{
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
