#pragma once

#include <QColor>

#include <array>
#include <cstdint>

namespace glyfana {

// A colour as the program stores it: red in the lowest byte, then green, then blue (0x00BBGGRR).
using Colour = std::uint32_t;

constexpr Colour rgbColour(int red, int green, int blue)
{
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

inline QColor toQColor(Colour colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline Colour fromQColor(const QColor &colour)
{
    return rgbColour(colour.red(), colour.green(), colour.blue());
}

// Colours ① to ⑤, by slot 0 to 4.
using ColourSet = std::array<Colour, 5>;

} // namespace glyfana
