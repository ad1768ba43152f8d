#include "core/text/glyph_reach.h"

#include <QHash>
#include <QPolygonF>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <optional>

namespace glyfana {

namespace {

// Room around a glyph's measured box for what drawing adds to it: the stroke of synthetic bold,
// antialiasing, and measures that round inwards.
qreal glyphPadding(qreal em)
{
    return em / 4.0 + 2.0;
}

} // namespace

bool lineWithinReach(const TextReach &reach, const QTransform &transform, QPointF offset, qreal advance,
                     qreal ascent, qreal em)
{
    const QRectF line(offset.x() - em, offset.y() - ascent - em, advance + 2.0 * em, ascent + 3.0 * em);
    return QRectF(reach.area).contains(transform.mapRect(line));
}

namespace {

// The reach's area seen from the line's own coordinates; nothing when there is no telling.
std::optional<QRectF> localReach(const TextReach &reach, const QTransform &transform)
{
    if (reach.area.isEmpty() || !transform.isInvertible())
        return std::nullopt;
    return transform.inverted().map(QPolygonF(QRectF(reach.area))).boundingRect();
}

} // namespace

bool lineBandMissesReach(const TextReach &reach, const QTransform &transform, qreal ascent, qreal descent,
                         qreal em)
{
    const std::optional<QRectF> local = localReach(reach, transform);
    return local && (local->bottom() < -ascent - em || local->top() > descent + em);
}

LineSpan linesNearReach(const TextReach &reach, const QTransform &transform, int first, int spacing,
                        int count, qreal ascent, qreal descent, qreal em)
{
    const std::optional<QRectF> local = localReach(reach, transform);
    if (!local || spacing <= 0)
        return {0, count - 1};
    // A line moved by y across its direction sees the reach moved by -y; a line more off than
    // the band and one more line spacing is left out, so that rounding never decides.
    const qreal low = (local->top() - descent - em - first) / spacing - 1.0;
    const qreal high = (local->bottom() + ascent + em - first) / spacing + 1.0;
    const qreal lastLine = count - 1;
    return {static_cast<int>(std::ceil(std::clamp<qreal>(low, 0.0, lastLine + 1.0))),
            static_cast<int>(std::floor(std::clamp<qreal>(high, -1.0, lastLine)))};
}

bool mayHaveInk(QStringView line)
{
    for (const QChar character : line) {
        if (character.isSpace())
            continue;
        switch (character.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
            continue;
        default:
            return true;
        }
    }
    return false;
}

QList<QGlyphRun> glyphsWithinReach(const QList<QGlyphRun> &runs, TextReach &reach,
                                   const QTransform &transform, QPointF offset, qreal em)
{
    const QRectF area(reach.area);
    const qreal padding = glyphPadding(em);
    QList<QGlyphRun> near;
    for (const QGlyphRun &run : runs) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // A long line repeats few glyphs: each is measured once.
        QHash<quint32, QRectF> measured;
        QList<quint32> keptGlyphs;
        QList<QPointF> keptPositions;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            auto found = measured.constFind(glyphs[i]);
            if (found == measured.constEnd())
                found = measured.insert(glyphs[i], face.boundingRect(glyphs[i]));
            // A run's first glyph is always drawn: the run's outlines are placed from it, and from
            // the same glyph as the whole line's, they come out the same to the last bit.
            if (i == 0) {
                keptGlyphs << glyphs[i];
                keptPositions << positions[i];
                continue;
            }
            if (found->isEmpty())
                continue;
            const QRectF box = found->translated(positions[i] + offset);
            if (transform.mapRect(box.adjusted(-padding, -padding, padding, padding)).intersects(area)) {
                keptGlyphs << glyphs[i];
                keptPositions << positions[i];
            } else {
                reach.skipped |= transform.mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1);
            }
        }
        if (keptGlyphs.isEmpty())
            continue;
        QGlyphRun part = run;
        part.setGlyphIndexes(keptGlyphs);
        part.setPositions(keptPositions);
        near << part;
    }
    return near;
}

} // namespace glyfana
