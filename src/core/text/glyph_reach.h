#pragma once

#include "core/text/text_draw.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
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
// The same for a vertical column, whose glyphs keep within halfWidth of its middle.
bool columnBandMissesReach(const TextReach &reach, const QTransform &transform, qreal halfWidth);
bool mayHaveInk(const QString &line);

// The glyphs of the runs, drawn at offset under the transform, whose ink may reach the area; the
// ink box of every other glyph is added to the reach's skipped pixels.
struct NearGlyphs
{
    QList<QGlyphRun> runs;
    qsizetype left = 0; // glyphs with ink left out
};
NearGlyphs glyphsWithinReach(const QList<QGlyphRun> &runs, TextReach &reach, const QTransform &transform,
                             QPointF offset, qreal em);

// Below this many glyphs left out, a line that reaches the area at all is drawn whole, exactly as
// without a reach: glyph runs are filled one per face where a line is filled one per script item,
// which can shade a pixel that two glyphs share differently.
constexpr qsizetype kGlyphsLeftOutBeforeCutting = 256;

} // namespace glyfana
