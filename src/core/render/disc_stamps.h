#pragma once

#include "core/text/make_font.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace glyfana {

// The literal round ring: stamps the text at every whole-pixel offset (dx, dy) around (x, y) that
// lies nearer than w + 1, keeping for each pixel the maximum of the disc's coverage at that offset
// (discCoverage) wherever the stamp is ink, and of the unmoved text's own coverage. Nothing for
// w < 0. This is the reference the fast round ring must match bit for bit.
void printRoundRing(QImage &coverage, const TextFont &font, const QString &text, std::int16_t w,
                    std::int32_t x, std::int32_t y);

} // namespace glyfana
