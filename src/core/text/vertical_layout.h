#pragma once

#include "core/text/make_font.h"

#include <QString>

class QPainter;

namespace glyfana {

// Draws a vertical column whose centre lies at the painter's origin: the column runs top to
// bottom; characters that are double-byte in code page 932 stand upright, others lie turned a
// quarter turn clockwise.
void drawVerticalColumn(QPainter &painter, const TextFont &font, const QString &text);

} // namespace glyfana
