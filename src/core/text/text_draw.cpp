#include "core/text/text_draw.h"

#include "core/text/synthetic_bold.h"
#include "core/text/vertical_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace glyfana {

void drawAnchoredText(QPainter &painter, const TextFont &font, const QString &text, QPoint reference)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font.font);
    // Whole-pixel translation keeps the glyph raster identical wherever the text is stamped.
    painter.translate(reference);
    if (font.vertical) {
        drawVerticalColumn(painter, font, text);
    } else {
        painter.rotate(-font.angle);
        painter.scale(font.widthScale, 1.0);
        const qreal boldStroke = syntheticBoldStroke(font.font, font.font.pixelSize());
        if (boldStroke > 0.0) {
            QFont plain = font.font;
            plain.setWeight(QFont::Normal);
            const qreal advance = QFontMetricsF(plain, painter.device()).horizontalAdvance(text);
            QPainterPath outlines;
            outlines.addText(QPointF(-advance / 2.0, 0.0), plain, text);
            const QBrush ink = painter.pen().brush();
            painter.fillPath(outlines, ink);
            painter.strokePath(outlines, QPen(ink, boldStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            const qreal advance = QFontMetricsF(font.font, painter.device()).horizontalAdvance(text);
            painter.drawText(QPointF(-advance / 2.0, 0.0), text);
        }
    }
    painter.restore();
}

} // namespace glyfana
