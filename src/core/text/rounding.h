#pragma once

#include <cmath>
#include <cstdint>

namespace glyfana {

// Real values become whole numbers by rounding to the nearest, a half going to the even neighbour
// (2.5 gives 2, 3.5 gives 4), computed in double precision.
inline double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

inline std::int64_t roundToWhole(double value)
{
    return static_cast<std::int64_t>(roundHalfEven(value));
}

// Whole-number division of two real operands: both rounded first, the remainder dropped.
inline std::int64_t wholeDivide(double numerator, double denominator)
{
    const std::int64_t d = roundToWhole(denominator);
    return d == 0 ? 0 : roundToWhole(numerator) / d;
}

} // namespace glyfana
