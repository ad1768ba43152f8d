#include "core/text/text_draw.h"

#include "core/text/glyph_reach.h"
#include "core/text/row_glyphs.h"
#include "core/text/vertical_layout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

namespace glyfana {

namespace {

// One horizontal line centred on the painter's origin along its baseline. With a reach, a line
// that leaves it draws only the glyphs that may fall inside it.
void drawRow(QPainter &painter, const TextFont &font, const QString &line, OutlinesTaken outlines,
             TextReach *reach)
{
    if (line.isEmpty())
        return;
    const RowGlyphs glyphs(painter, font, line, outlines);
    const qreal start = -glyphs.advance() / 2.0;
    if (reach && glyphs.laidOut() &&
        !lineWithinReach(*reach, painter.combinedTransform(), QPointF(start, 0.0), glyphs.advance(),
                         glyphs.ascent(), font.font.pixelSize()))
        glyphs.drawWithin(painter, start, *reach);
    else
        glyphs.draw(painter, start);
    drawFaceRules(painter, font.font, start, glyphs.advance());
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
    // A vertical text is its lines at 270 degrees, as the vertical form of the face and its
    // escapement put them; only the characters that stand upright in it are drawn differently.
    painter.rotate(-(font.vertical ? kVerticalLineAngle : font.angle));
    painter.scale(font.widthScale, 1.0);
    const int first = -((count - 1) * spacing / 2);
    const QFontMetricsF metrics(font.font, painter.device());
    for (int index = 0; index < count; ++index) {
        painter.save();
        painter.translate(0, first + index * spacing);
        // Upright characters of a vertical line stand in the em box the turned line gives them,
        // so a vertical line keeps to the same band across its direction as a row.
        if (reach && lineBandMissesReach(*reach, painter.combinedTransform(), metrics.ascent(),
                                         metrics.descent(), font.font.pixelSize())) {
            if (mayHaveInk(lines[index]))
                reach->skipped |= painter.combinedTransform().mapRect(QRect(0, -1, 1, 1));
        } else if (font.vertical) {
            drawVerticalLine(painter, font, lines[index], outlines);
        } else {
            drawRow(painter, font, lines[index], outlines, reach);
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace glyfana
