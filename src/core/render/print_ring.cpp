#include "core/render/print_ring.h"

#include "core/render/fast_ring_engine.h"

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
    // Each stamp is drawn on its own, as the whole text, through the same raster the fast engine
    // moves about; only its pixels inside the picture are kept.
    const TextOutlines outlines = textOutlines(font, text);
    const QRect picture = coverage.rect();
    for (int dy = -w; dy <= w; ++dy) {
        for (int dx = -w; dx <= w; ++dx) {
            const CoverageRegion stamp = rasteriseText(outlines, QPoint(x + dx, y + dy), picture);
            for (int row = stamp.rect.top(); row <= stamp.rect.bottom(); ++row) {
                const std::uint8_t *from = stamp.row(row);
                uchar *to = coverage.scanLine(row) + stamp.rect.left();
                for (int column = 0; column < stamp.rect.width(); ++column)
                    to[column] = std::max(to[column], from[column]);
            }
        }
    }
}

} // namespace glyfana
