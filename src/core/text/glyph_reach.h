#pragma once

#include "core/text/text_draw.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QStringView>
#include <QTransform>

namespace glyfana {

// Whether a line drawn at offset under the transform lies wholly inside the reach, with room for
// any glyph's overhang: such a line is drawn whole, as it would be without a reach.
bool lineWithinReach(const TextReach &reach, const QTransform &transform, QPointF offset, qreal advance,
                     qreal ascent, qreal em);

// Whether no glyph of a line, however long, can reach the area: the band across the line's
// direction that its glyphs keep to misses it. Such a line need not be laid out at all; a line
// with any visible character then counts as skipped ink.
bool lineBandMissesReach(const TextReach &reach, const QTransform &transform, qreal ascent, qreal descent,
                         qreal em);
bool mayHaveInk(QStringView line);

// The lines, of count lines lying first + index × spacing across their direction under the
// transform, that may reach the area: every line outside this span misses it by the test above.
// All of them when there is no telling.
struct LineSpan
{
    int first = 0;
    int last = -1;
};
LineSpan linesNearReach(const TextReach &reach, const QTransform &transform, int first, int spacing,
                        int count, qreal ascent, qreal descent, qreal em);

// The glyphs of the runs, drawn at offset under the transform, whose ink may reach the area, and
// each run's first glyph; the ink box of every other glyph is added to the reach's skipped pixels.
QList<QGlyphRun> glyphsWithinReach(const QList<QGlyphRun> &runs, TextReach &reach,
                                   const QTransform &transform, QPointF offset, qreal em);

} // namespace glyfana
