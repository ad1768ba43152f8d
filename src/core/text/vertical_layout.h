#pragma once

#include "core/text/make_font.h"
#include "core/text/text_draw.h"

#include <QString>

class QPainter;

namespace glyfana {

// Draws the text as a column running top to bottom, centred on the painter's origin both ways.
// Characters that are double-byte in code page 932 (and the other wide East Asian characters)
// stand upright in one-em cells, in the vertical forms the font has for punctuation, brackets
// and the long-vowel mark; the others lie turned a quarter turn clockwise. The width scale
// stretches each glyph along its own horizontal axis: upright characters grow wider, turned ones
// longer along the column. Underline and strike-out run along the column.
void drawVerticalColumn(QPainter &painter, const TextFont &font, const QString &text, OutlinesTaken outlines);

} // namespace glyfana
