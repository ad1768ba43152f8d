#include "core/text/row_glyphs.h"

#include "core/text/face_tables.h"
#include "core/text/glyph_reach.h"
#include "core/text/outline_offsets.h"
#include "core/text/synthetic_bold.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace glyfana {

namespace {

QList<QGlyphRun> movedBy(QList<QGlyphRun> runs, QPointF offset)
{
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position += offset;
        run.setPositions(positions);
    }
    return runs;
}

// Draws a glyph run with the arithmetic of a laid-out line: the painter moved to the run's first
// glyph, the others placed from it, so every outline point comes out the same to the last bit.
void drawRunFromItsFirstGlyph(QPainter &painter, QPointF lineTop, QGlyphRun run)
{
    QList<QPointF> positions = run.positions();
    if (positions.isEmpty())
        return;
    const QPointF first = positions.front();
    for (QPointF &position : positions)
        position -= first;
    run.setPositions(positions);
    painter.save();
    painter.translate(lineTop + first);
    painter.drawGlyphRun(QPointF(0.0, 0.0), run);
    painter.restore();
}

} // namespace

RowGlyphs::RowGlyphs(QPainter &painter, const TextFont &font, const QString &piece, OutlinesTaken outlines)
    : font_(font), piece_(piece), bold_(font.font.weight() >= QFont::DemiBold)
{
    QFont glyphFont = font.font;
    // The face's own underline and strike-out are drawn by drawFaceRules, not Qt's.
    glyphFont.setUnderline(false);
    glyphFont.setStrikeOut(false);
    painter.setFont(glyphFont);
    // Where the glyph runs are laid out anyway, their line gives the advance and is drawn from
    // the same layout: the text is shaped once. A line drawn from its layout is laid out in the
    // painter's direction, as drawText lays it out.
    if (bold_ || outlines == OutlinesTaken::Always ||
        drawnAsOutlines(painter.deviceTransform(), font.font.pixelSize())) {
        layout_ = std::make_unique<QTextLayout>(piece, glyphFont, painter.device());
        if (!bold_) {
            QTextOption option = layout_->textOption();
            option.setTextDirection(painter.layoutDirection());
            layout_->setTextOption(option);
        }
        layout_->beginLayout();
        QTextLine textLine = layout_->createLine();
        textLine.setLineWidth(1.0e6);
        layout_->endLayout();
        runs_ = textLine.glyphRuns();
        ascent_ = textLine.ascent();
        advance_ = textLine.horizontalAdvance();
        clearLeftoverGlyphOffsets(runs_);
    } else {
        advance_ = QFontMetricsF(glyphFont, painter.device()).horizontalAdvance(piece);
    }
}

RowGlyphs::~RowGlyphs() = default;

void RowGlyphs::draw(QPainter &painter, qreal penX) const
{
    const QPointF start(penX, 0.0);
    if (bold_)
        drawGlyphRuns(painter, movedBy(runs_, start + QPointF(0.0, -ascent_)), true, font_.font.pixelSize());
    else if (layout_)
        layout_->lineAt(0).draw(&painter, start + QPointF(0.0, -ascent_));
    else
        painter.drawText(start, piece_);
}

void RowGlyphs::drawWithin(QPainter &painter, qreal penX, TextReach &reach) const
{
    Q_ASSERT(layout_);
    const qreal em = font_.font.pixelSize();
    const QPointF top(penX, -ascent_);
    const QList<QGlyphRun> near = glyphsWithinReach(runs_, reach, painter.combinedTransform(), top, em);
    // Measuring the glyphs loaded their images: their faces are cleared again before the outlines.
    clearLeftoverGlyphOffsets(near);
    const auto glyphCount = [](const QList<QGlyphRun> &runs) {
        qsizetype count = 0;
        for (const QGlyphRun &run : runs)
            count += run.glyphIndexes().size();
        return count;
    };
    // Where no glyph is left out, the piece is drawn as it is without a reach: colour glyphs
    // placed by a run of their own would not land on the same pixels.
    if (glyphCount(near) == glyphCount(runs_)) {
        draw(painter, penX);
        return;
    }
    if (bold_) {
        drawGlyphRuns(painter, movedBy(near, top), true, em);
        return;
    }
    // A laid-out line is placed at its start cut to Qt's 1/64 pixel, towards zero, and its glyphs
    // from there; glyph runs drawn by themselves are placed from the same cut start, so each glyph
    // lands where the whole line puts it.
    const QPointF cutTop(std::trunc(top.x() * 64.0) / 64.0, top.y());
    for (const QGlyphRun &run : near)
        drawRunFromItsFirstGlyph(painter, cutTop, run);
}

void drawFaceRules(QPainter &painter, const QFont &styled, qreal penX, qreal advance)
{
    if (!styled.underline() && !styled.strikeOut())
        return;
    const FaceLines lines = faceLines(QRawFont::fromFont(styled));
    const QBrush ink = painter.pen().brush();
    const auto rule = [&](qreal top, qreal thickness) {
        painter.fillRect(QRectF(penX, std::round(-top), advance, std::max<qreal>(1.0, std::round(thickness))),
                         ink);
    };
    if (styled.underline())
        rule(lines.underlineTop, lines.underlineThickness);
    if (styled.strikeOut())
        rule(lines.strikeOutTop, lines.strikeOutThickness);
}

} // namespace glyfana
