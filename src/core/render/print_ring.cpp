#include "core/render/print_ring.h"

#include "core/text/text_draw.h"

#include <QPainter>

#include <algorithm>

namespace glyfana {

QImage newCoverage(QSize size)
{
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    return coverage;
}

void PrintRing(QImage &coverage, const TextFont &font, const QString &text, std::int16_t w, std::int32_t x,
               std::int32_t y)
{
    if (w < 0 || text.isEmpty() || coverage.isNull())
        return;
    QImage stamp = newCoverage(coverage.size());
    const int width = coverage.width();
    const int height = coverage.height();
    for (int dy = -w; dy <= w; ++dy) {
        for (int dx = -w; dx <= w; ++dx) {
            stamp.fill(0);
            {
                QPainter painter(&stamp);
                painter.setPen(Qt::black);
                drawAnchoredText(painter, font, text, QPoint(x + dx, y + dy));
            }
            for (int row = 0; row < height; ++row) {
                const uchar *from = stamp.constScanLine(row);
                uchar *to = coverage.scanLine(row);
                for (int column = 0; column < width; ++column)
                    to[column] = std::max(to[column], from[column]);
            }
        }
    }
}

} // namespace glyfana
