#pragma once

#include "core/text/make_font.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace glyfana {

// The literal round ring: stamps the text at every whole-pixel offset q around (x, y) with
// |q| < roundReach(w), and raises each pixel p to the ring's coverage at the squared distance
// |q|² + edgeHeight of the stamp's pixel there, wherever the stamp covers p at all; the unmoved
// text's own coverage shows through. A ring of half-width 0 is the text stamped once; nothing for
// w < 0. This is the reference the fast round ring must match bit for bit.
void printRoundRing(QImage &coverage, const TextFont &font, const QString &text, std::int16_t w,
                    std::int32_t x, std::int32_t y);

} // namespace glyfana
