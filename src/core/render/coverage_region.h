#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

namespace glyfana {

// An 8-bit coverage over one rectangle of the plane, rows packed without padding; zero everywhere
// outside the rectangle, so a region only holds the part of a picture where something may be.
struct CoverageRegion
{
    QRect rect;
    std::vector<std::uint8_t> values;

    static CoverageRegion zero(QRect rect);

    bool isEmpty() const { return rect.isEmpty(); }
    std::uint8_t at(int x, int y) const
    {
        return rect.contains(x, y) ? values[index(x, y)] : std::uint8_t{0};
    }
    // The row of y from x = rect.left(); y must lie inside the rectangle.
    std::uint8_t *row(int y) { return values.data() + index(rect.left(), y); }
    const std::uint8_t *row(int y) const { return values.data() + index(rect.left(), y); }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y - rect.top()) * static_cast<std::size_t>(rect.width()) +
               static_cast<std::size_t>(x - rect.left());
    }
};

// The smallest rectangle that holds every pixel of the region above zero (empty if there is none).
QRect coveredBounds(const CoverageRegion &region);

// The same for rows of rect.width() values laid out stride bytes apart, the first row being
// rect.top(): an image's pixels can be measured before they are copied.
QRect coveredBounds(const std::uint8_t *first, std::size_t stride, QRect rect);

// Cuts the region down to rect, zero where it holds nothing: in place when rect lies within it.
void cutTo(CoverageRegion &region, QRect rect);

// Raises every pixel of target to at least the source's value where the two overlap.
void maximumInto(CoverageRegion &target, const CoverageRegion &source);

} // namespace glyfana
