#pragma once

#include "core/text/text_style.h"

namespace glyfana::testing {

// A table row's font styles as one set of flags.
enum Style : unsigned
{
    Plain = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    StrikeOut = 8,
    Vertical = 16,
};

inline void applyStyles(FontSpec &font, unsigned styles)
{
    font.Bold = (styles & Bold) != 0;
    font.Italic = (styles & Italic) != 0;
    font.Underline = (styles & Underline) != 0;
    font.StrikeOut = (styles & StrikeOut) != 0;
    font.UpToDown = (styles & Vertical) != 0;
}

} // namespace glyfana::testing
