#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>

class QPainter;
class QRawFont;

namespace glyfana {

// The stroke that makes the face drawing a glyph run look bold, in pixels (em / 24, as FreeType
// emboldens), or 0 when it needs none: not bold, or that face has a real bold style (a fallback
// face may have no bold style where the chosen one has).
qreal syntheticBoldStroke(const QRawFont &face, bool bold, qreal em);

// Draws glyph runs in the painter's pen colour. With bold set, each run whose face has no bold
// style is drawn as its plain outlines grown by the stroke: Qt draws large glyphs as plain
// outlines and would lose its own emboldening there, so the program emboldens itself at every
// size. Runs from a real bold style are drawn as they are.
void drawGlyphRuns(QPainter &painter, const QList<QGlyphRun> &runs, bool bold, qreal em);

} // namespace glyfana
