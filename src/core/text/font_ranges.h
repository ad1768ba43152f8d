#pragma once

#include <cstdint>

namespace glyfana {

// The values a number of the design takes; anything else leaves it as it is.
struct ControlRange
{
    int low = 0;
    int high = 0;
    constexpr bool contains(std::int64_t value) const { return value >= low && value <= high; }
};

// The font's three measures as the size, width and angle boxes take them.
constexpr ControlRange kFontSizeRange{10, 100};
constexpr ControlRange kFontWidthRange{10, 300};
constexpr ControlRange kFontAngleRange{0, 360};

} // namespace glyfana
