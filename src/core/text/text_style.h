#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace glyfana {

// The program's one description of a text style, handed to MakeFont.
struct FontSpec
{
    QString FaceName;
    float Size = 0.0f;       // points
    std::int32_t Weight = 0; // 0 lets Bold decide
    bool Bold = false;
    bool Underline = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool UpToDown = false;   // vertical writing
    float Escape = 0.0f;     // degrees counter-clockwise; ignored for vertical writing
    std::int16_t Aspect = 0; // percent of the natural average width; 0 or less keeps it
    std::optional<std::uint8_t> CharSet;
};

} // namespace glyfana
