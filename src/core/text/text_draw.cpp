#include "core/text/text_draw.h"

#include "core/text/row_glyphs.h"
#include "core/text/vertical_layout.h"

#include <QFontMetrics>
#include <QPainter>

namespace glyfana {

namespace {

// One horizontal line centred on the painter's origin along its baseline.
void drawRow(QPainter &painter, const TextFont &font, const QString &line, OutlinesTaken outlines)
{
    if (line.isEmpty())
        return;
    const RowGlyphs glyphs(painter, font, line, outlines);
    const qreal start = -glyphs.advance() / 2.0;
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
                      OutlinesTaken outlines)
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
    for (int index = 0; index < count; ++index) {
        painter.save();
        painter.translate(0, first + index * spacing);
        if (font.vertical)
            drawVerticalLine(painter, font, lines[index], outlines);
        else
            drawRow(painter, font, lines[index], outlines);
        painter.restore();
    }
    painter.restore();
}

} // namespace glyfana
