#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>

class QPainter;

namespace glyfana {

// The stroke that makes a face without a bold style look bold, in pixels (em / 24, as FreeType
// emboldens), or 0 when the font needs none: not bold, or the family has a real bold face.
qreal syntheticBoldStroke(const QFont &font, qreal em);

// Draws glyph runs in the painter's pen colour, their outlines grown by the stroke when it is
// above 0. Qt draws large glyphs as plain outlines and would lose its own emboldening there, so
// the program emboldens itself at every size.
void drawGlyphRuns(QPainter &painter, const QList<QGlyphRun> &runs, qreal boldStroke);

} // namespace glyfana
