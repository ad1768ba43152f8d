#pragma once

#include "core/text/make_font.h"

#include <QPoint>
#include <QString>

class QPainter;

namespace glyfana {

// Draws the text's glyphs in the painter's pen colour, antialiased, on a transparent background,
// anchored by the centre of its baseline at the reference point (for vertical writing: a column
// centred on the point). The painter's state is left as it was.
void drawAnchoredText(QPainter &painter, const TextFont &font, const QString &text, QPoint reference);

} // namespace glyfana
