#include "core/text/text_draw.h"

#include "core/text/vertical_layout.h"

#include <QFontMetricsF>
#include <QPainter>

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
        const qreal advance = QFontMetricsF(font.font, painter.device()).horizontalAdvance(text);
        painter.drawText(QPointF(-advance / 2.0, 0.0), text);
    }
    painter.restore();
}

} // namespace glyfana
