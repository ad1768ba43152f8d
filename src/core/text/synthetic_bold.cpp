#include "core/text/synthetic_bold.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace glyfana {

namespace {

bool familyHasBoldFace(const QString &family)
{
    for (const QString &style : QFontDatabase::styles(family)) {
        if (QFontDatabase::weight(family, style) >= QFont::DemiBold)
            return true;
    }
    return false;
}

} // namespace

qreal syntheticBoldStroke(const QFont &font, qreal em)
{
    if (font.weight() < QFont::DemiBold || em <= 0.0)
        return 0.0;
    return familyHasBoldFace(QFontInfo(font).family()) ? 0.0 : em / 24.0;
}

void drawGlyphRuns(QPainter &painter, const QList<QGlyphRun> &runs, qreal boldStroke)
{
    if (boldStroke <= 0.0) {
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(QPointF(0.0, 0.0), run);
        return;
    }
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (const QGlyphRun &run : runs) {
        const QRawFont rawFont = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            outlines.addPath(rawFont.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    const QBrush ink = painter.pen().brush();
    painter.fillPath(outlines, ink);
    painter.strokePath(outlines, QPen(ink, boldStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace glyfana
