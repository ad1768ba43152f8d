#include "core/text/text_draw.h"

#include "core/text/face_tables.h"
#include "core/text/glyph_reach.h"
#include "core/text/outline_offsets.h"
#include "core/text/synthetic_bold.h"
#include "core/text/vertical_layout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace glyfana {

namespace {

// One line laid out once: its glyph runs, its metrics, and the layout to draw it from.
struct LineRuns
{
    std::unique_ptr<QTextLayout> layout;
    QList<QGlyphRun> runs; // the pen at x 0, the line's top at y 0
    qreal ascent = 0.0;
    qreal advance = 0.0;
};

LineRuns lineGlyphRuns(const QString &line, const QFont &font, const QPaintDevice *device,
                       std::optional<Qt::LayoutDirection> direction)
{
    auto layout = std::make_unique<QTextLayout>(line, font, device);
    if (direction) {
        QTextOption option = layout->textOption();
        option.setTextDirection(*direction);
        layout->setTextOption(option);
    }
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setLineWidth(1.0e6);
    layout->endLayout();
    return {std::move(layout), textLine.glyphRuns(), textLine.ascent(), textLine.horizontalAdvance()};
}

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

// One horizontal line centred on the painter's origin along its baseline.
void drawRow(QPainter &painter, const TextFont &font, const QString &line, OutlinesTaken outlines,
             TextReach *reach)
{
    if (line.isEmpty())
        return;
    const QFont &styled = font.font;
    QFont glyphFont = styled;
    // The face's own underline and strike-out are drawn below, not Qt's.
    glyphFont.setUnderline(false);
    glyphFont.setStrikeOut(false);
    painter.setFont(glyphFont);
    const bool bold = styled.weight() >= QFont::DemiBold;
    // Where the glyph runs are laid out anyway, their line gives the advance and is drawn from
    // the same layout: the text is shaped once. A line drawn from its layout is laid out in the
    // painter's direction, as drawText lays it out.
    std::optional<LineRuns> laid;
    if (bold || outlines == OutlinesTaken::Always ||
        drawnAsOutlines(painter.deviceTransform(), styled.pixelSize()))
        laid = lineGlyphRuns(line, glyphFont, painter.device(),
                             bold ? std::nullopt : std::optional(painter.layoutDirection()));
    const qreal advance =
        laid ? laid->advance : QFontMetricsF(glyphFont, painter.device()).horizontalAdvance(line);
    const QPointF start(-advance / 2.0, 0.0);
    const qreal em = styled.pixelSize();
    // A laid-out line is placed at its start cut to Qt's 1/64 pixel, towards zero, and its glyphs
    // from there; glyph runs drawn by themselves are placed from the same cut start, so each glyph
    // lands where the whole line puts it.
    const QPointF top = laid ? start + QPointF(0.0, -laid->ascent) : start;
    const QPointF cutTop(std::trunc(top.x() * 64.0) / 64.0, top.y());
    // Measuring glyphs loads them: the near ones are chosen before the faces are cleared.
    std::optional<QList<QGlyphRun>> near;
    if (laid && reach &&
        !lineWithinReach(*reach, painter.combinedTransform(), start, laid->advance, laid->ascent, em))
        near = glyphsWithinReach(laid->runs, *reach, painter.combinedTransform(), top, em);
    if (laid)
        clearLeftoverGlyphOffsets(laid->runs);
    if (near) {
        if (bold)
            drawGlyphRuns(painter, movedBy(*near, top), true, em);
        else
            for (const QGlyphRun &run : *near)
                drawRunFromItsFirstGlyph(painter, cutTop, run);
    } else if (bold)
        drawGlyphRuns(painter, movedBy(laid->runs, start + QPointF(0.0, -laid->ascent)), true,
                      styled.pixelSize());
    else if (laid)
        laid->layout->lineAt(0).draw(&painter, start + QPointF(0.0, -laid->ascent));
    else
        painter.drawText(start, line);

    if (!styled.underline() && !styled.strikeOut())
        return;
    const FaceLines lines = faceLines(QRawFont::fromFont(styled));
    const QBrush ink = painter.pen().brush();
    const auto rule = [&](qreal top, qreal thickness) {
        painter.fillRect(
            QRectF(start.x(), std::round(-top), advance, std::max<qreal>(1.0, std::round(thickness))), ink);
    };
    if (styled.underline())
        rule(lines.underlineTop, lines.underlineThickness);
    if (styled.strikeOut())
        rule(lines.strikeOutTop, lines.strikeOutThickness);
}

} // namespace

QStringList textLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

void drawAnchoredText(QPainter &painter, const TextFont &font, const QString &text, QPoint reference,
                      OutlinesTaken outlines, TextReach *reach)
{
    if (text.isEmpty())
        return;
    const QStringList lines = textLines(text);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font.font);
    // Whole-pixel translation keeps the glyph raster identical wherever the text is stamped.
    painter.translate(reference);
    const int spacing = QFontMetrics(font.font, painter.device()).lineSpacing();
    const auto count = static_cast<int>(lines.size());
    if (font.vertical) {
        const int across = static_cast<int>(std::lround(spacing * font.widthScale));
        const int first = (count - 1) * across / 2;
        for (int index = 0; index < count; ++index) {
            if (lines[index].isEmpty())
                continue;
            painter.save();
            painter.translate(first - index * across, 0);
            // A column's glyphs keep within its spacing and a few ems of its middle.
            const qreal halfWidth = across + 2.0 * font.font.pixelSize() * std::max(1.0, font.widthScale);
            if (reach && columnBandMissesReach(*reach, painter.combinedTransform(), halfWidth)) {
                if (mayHaveInk(lines[index]))
                    reach->skipped |= painter.combinedTransform().mapRect(QRect(-1, 0, 1, 1));
            } else {
                drawVerticalColumn(painter, font, lines[index], outlines);
            }
            painter.restore();
        }
    } else {
        painter.rotate(-font.angle);
        painter.scale(font.widthScale, 1.0);
        const int first = -((count - 1) * spacing / 2);
        const QFontMetricsF metrics(font.font, painter.device());
        for (int index = 0; index < count; ++index) {
            painter.save();
            painter.translate(0, first + index * spacing);
            if (reach && lineBandMissesReach(*reach, painter.combinedTransform(), metrics.ascent(),
                                             metrics.descent(), font.font.pixelSize())) {
                if (mayHaveInk(lines[index]))
                    reach->skipped |= painter.combinedTransform().mapRect(QRect(0, -1, 1, 1));
            } else {
                drawRow(painter, font, lines[index], outlines, reach);
            }
            painter.restore();
        }
    }
    painter.restore();
}

} // namespace glyfana
