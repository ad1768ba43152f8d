#pragma once

#include <cstdint>

namespace glyfana {

// A box blur's window sum divided by the window's width, rounded: (sum + width / 2) / width, done
// as a multiplication. Both forms give that quotient exactly for every sum of width bytes; the
// tests check every width they are used for.

// In 32 bits: (sum + width / 2) × ceil(2^24 / width) >> 24, for widths up to 101.
struct BoxDivision
{
    std::uint32_t half;
    std::uint32_t multiplier;
};

inline BoxDivision boxDivision(int width)
{
    const auto whole = static_cast<std::uint32_t>(width);
    return {whole / 2, ((1u << 24) + whole - 1) / whole};
}

[[gnu::always_inline]] inline std::uint8_t boxValue(std::uint32_t sum, BoxDivision division)
{
    return static_cast<std::uint8_t>(((sum + division.half) * division.multiplier) >> 24);
}

// In 16 bits, the upper half of one product and a shift, which vector lanes of sixteen bits do
// in two instructions: with 2^shift ≤ width < 2^(shift + 1), the multiplier is
// ceil(2^(16 + shift) / width), for odd widths up to kNarrowBoxWidthLimit.
constexpr int kNarrowBoxWidthLimit = 201;

struct NarrowBoxDivision
{
    std::uint16_t half;
    std::uint16_t multiplier;
    int shift;
};

inline NarrowBoxDivision narrowBoxDivision(int width)
{
    int shift = 0;
    while ((2 << shift) <= width)
        ++shift;
    const auto whole = static_cast<std::uint32_t>(width);
    return {static_cast<std::uint16_t>(whole / 2),
            static_cast<std::uint16_t>(((1u << (16 + shift)) + whole - 1) / whole), shift};
}

[[gnu::always_inline]] inline std::uint8_t boxValue(std::uint16_t sum, NarrowBoxDivision division)
{
    const auto rounded = static_cast<std::uint16_t>(sum + division.half);
    const auto high = static_cast<std::uint16_t>((std::uint32_t{rounded} * division.multiplier) >> 16);
    return static_cast<std::uint8_t>(high >> division.shift);
}

} // namespace glyfana
