#include "core/text/text_draw.h"

#include "core/text/glyph_reach.h"
#include "core/text/row_glyphs.h"
#include "core/text/vertical_layout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringView>

#include <algorithm>
#include <vector>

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

namespace {

// The lines as textLines splits them, without a copy of each.
std::vector<QStringView> lineViews(const QString &text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        QStringView line = QStringView(text).mid(start, (end < 0 ? text.size() : end) - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.push_back(line);
        if (end < 0)
            return lines;
        start = end + 1;
    }
}

} // namespace

void drawAnchoredText(QPainter &painter, const TextFont &font, const QString &text, QPoint reference,
                      OutlinesTaken outlines, TextReach *reach)
{
    if (text.isEmpty())
        return;
    const std::vector<QStringView> lines = lineViews(text);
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
    const qreal em = font.font.pixelSize();
    // Upright characters of a vertical line stand in the em box the turned line gives them, so a
    // vertical line keeps to the same band across its direction as a row. Only the lines near the
    // reach are looked at one by one; of those left out, only the farthest apart with ink are
    // told, which bound the pixels of all the others.
    const LineSpan near = reach ? linesNearReach(*reach, painter.combinedTransform(), first, spacing, count,
                                                 metrics.ascent(), metrics.descent(), em)
                                : LineSpan{0, count - 1};
    int firstLeftOut = count;
    int lastLeftOut = -1;
    const auto leaveOut = [&](int index) {
        if (mayHaveInk(lines[static_cast<std::size_t>(index)])) {
            firstLeftOut = std::min(firstLeftOut, index);
            lastLeftOut = std::max(lastLeftOut, index);
            return true;
        }
        return false;
    };
    for (int index = 0; index < near.first && !leaveOut(index); ++index) {
    }
    for (int index = near.first - 1; index >= 0 && !leaveOut(index); --index) {
    }
    for (int index = near.last + 1; index < count && !leaveOut(index); ++index) {
    }
    for (int index = count - 1; index > near.last && !leaveOut(index); --index) {
    }
    for (int index = near.first; index <= near.last; ++index) {
        if (reach)
            ++reach->linesLookedAt;
        painter.save();
        painter.translate(0, first + index * spacing);
        if (reach && lineBandMissesReach(*reach, painter.combinedTransform(), metrics.ascent(),
                                         metrics.descent(), em)) {
            leaveOut(index);
        } else {
            const QString line = lines[static_cast<std::size_t>(index)].toString();
            if (font.vertical)
                drawVerticalLine(painter, font, line, outlines, reach);
            else
                drawRow(painter, font, line, outlines, reach);
        }
        painter.restore();
    }
    for (const int index : {firstLeftOut, lastLeftOut}) {
        if (index < 0 || index >= count)
            continue;
        painter.save();
        painter.translate(0, first + index * spacing);
        reach->skipped |= QRect(painter.combinedTransform().map(QPoint(0, 0)), QSize(1, 1));
        painter.restore();
    }
    painter.restore();
}

} // namespace glyfana
