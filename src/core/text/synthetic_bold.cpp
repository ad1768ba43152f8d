#include "core/text/synthetic_bold.h"

#include "core/text/face_tables.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>

namespace glyfana {

namespace {

// The outlines of a face without a bold style, as its regular style draws them: Qt's bold
// request of such a face already grows small glyphs' outlines, which the stroke would double.
QRawFont regularOutlines(const QRawFont &face)
{
    QFont font;
    font.setFamilies({face.familyName()});
    font.setStyleName(face.styleName());
    font.setStyle(face.style());
    font.setWeight(QFont::Normal);
    font.setPixelSize(std::max(1, qRound(face.pixelSize())));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    const QRawFont regular = QRawFont::fromFont(font);
    const bool sameFace = regular.isValid() && regular.familyName() == face.familyName() &&
                          regular.styleName() == face.styleName() && regular.pixelSize() == face.pixelSize();
    return sameFace ? regular : face;
}

} // namespace

qreal syntheticBoldStroke(const QRawFont &face, bool bold, qreal em)
{
    if (!bold || em <= 0.0 || faceIsBold(face))
        return 0.0;
    return em / 24.0;
}

void drawGlyphRuns(QPainter &painter, const QList<QGlyphRun> &runs, bool bold, qreal em)
{
    // Outlines are gathered before any run is drawn, so no glyph image loaded for a drawn run
    // comes between the outlines of a face.
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    QList<QGlyphRun> asTheyAre;
    qreal boldStroke = 0.0;
    for (const QGlyphRun &run : runs) {
        const qreal stroke = syntheticBoldStroke(run.rawFont(), bold, em);
        if (stroke <= 0.0) {
            asTheyAre << run;
            continue;
        }
        boldStroke = stroke;
        const QRawFont rawFont = regularOutlines(run.rawFont());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            outlines.addPath(rawFont.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    for (const QGlyphRun &run : asTheyAre)
        painter.drawGlyphRun(QPointF(0.0, 0.0), run);
    if (outlines.isEmpty())
        return;
    const QBrush ink = painter.pen().brush();
    painter.fillPath(outlines, ink);
    painter.strokePath(outlines, QPen(ink, boldStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace glyfana
