#pragma once

#include "core/text/make_font.h"
#include "core/text/text_draw.h"

#include <QString>

class QPainter;

namespace glyfana {

// The angle of a vertical text's lines, in degrees counter-clockwise: they run top to bottom.
inline constexpr double kVerticalLineAngle = 270.0;

// Draws one line of vertical text in the line's own frame, the painter turned to 270 degrees and
// stretched along the line: the pen runs along x, the baseline is y 0, centred on the origin.
// Characters that are double-byte in code page 932 (and the other wide East Asian characters)
// stand upright in one-em cells, in the vertical forms the font has for punctuation, brackets
// and the long-vowel mark; their cells lie in the em box of the turned line, ascent to the right
// of the baseline. The others lie turned as at 270 degrees, runs of them shaped as one row. The
// width scale stretches everything along the line; underline and strike-out lie as in a row.
// With a reach, only the characters that may fall inside it are laid out and drawn.
void drawVerticalLine(QPainter &painter, const TextFont &font, const QString &text, OutlinesTaken outlines,
                      TextReach *reach = nullptr);

} // namespace glyfana
