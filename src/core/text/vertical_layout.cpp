#include "core/text/vertical_layout.h"

#include "core/text/mbcs.h"

#include <QList>
#include <QFontMetricsF>
#include <QPainter>

#include <vector>

namespace glyfana {

namespace {

struct ColumnCell
{
    QString text;
    bool upright = true;
    qreal advance = 0.0; // extent along the column
};

std::vector<ColumnCell> layoutColumn(const QFontMetricsF &metrics, const QString &text, qreal widthScale)
{
    std::vector<ColumnCell> cells;
    for (const char32_t codePoint : text.toUcs4()) {
        const char32_t units[1] = {codePoint};
        ColumnCell cell;
        cell.text = QString::fromUcs4(units, 1);
        cell.upright = isDoubleByte(codePoint);
        // Upright characters advance one em down the column; turned ones by their width.
        cell.advance = cell.upright ? metrics.height() : metrics.horizontalAdvance(cell.text) * widthScale;
        cells.push_back(cell);
    }
    return cells;
}

} // namespace

void drawVerticalColumn(QPainter &painter, const TextFont &font, const QString &text)
{
    const QFontMetricsF metrics(font.font, painter.device());
    const std::vector<ColumnCell> cells = layoutColumn(metrics, text, font.widthScale);
    qreal length = 0.0;
    for (const ColumnCell &cell : cells)
        length += cell.advance;
    // Glyph boxes are centred on the column's centre line: half the ascent-to-descent span.
    const qreal baselineOffset = (metrics.ascent() - metrics.descent()) / 2.0;
    qreal top = -length / 2.0;
    for (const ColumnCell &cell : cells) {
        painter.save();
        if (cell.upright) {
            const qreal width = metrics.horizontalAdvance(cell.text) * font.widthScale;
            const qreal emTop = top + (cell.advance - metrics.height()) / 2.0;
            painter.translate(-width / 2.0, emTop + metrics.ascent());
            painter.scale(font.widthScale, 1.0);
            painter.drawText(QPointF(0.0, 0.0), cell.text);
        } else {
            painter.translate(-baselineOffset, top);
            painter.rotate(90.0);
            painter.scale(font.widthScale, 1.0);
            painter.drawText(QPointF(0.0, 0.0), cell.text);
        }
        painter.restore();
        top += cell.advance;
    }
}

} // namespace glyfana
