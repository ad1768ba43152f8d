#pragma once

#include "core/text/make_font.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace glyfana {

// An 8-bit coverage mask of the picture's size (QImage::Format_Alpha8), zero where nothing is.
QImage newCoverage(QSize size);

// Stamps the text literally at every whole-pixel offset (dx, dy), |dx|, |dy| <= w, around (x, y)
// into the coverage, keeping the maximum coverage of each pixel. Nothing for w < 0; w = 0 stamps
// once. This is the reference the fast ring engine must match bit for bit.
void PrintRing(QImage &coverage, const TextFont &font, const QString &text, std::int16_t w, std::int32_t x,
               std::int32_t y);

} // namespace glyfana
