/*
 * Builds a round outline by brute force: it stamps the text once per offset inside a disc and
 * merges the weighted stamps into the given coverage by maximum, so the order of the offsets does
 * not matter and ink already in the coverage is never lowered.
 */
#include "core/render/disc_stamps.h"

#include "core/render/print_ring.h"
#include "core/render/round_dilation.h"

#include <algorithm>

namespace glyfana {

void printRoundRing(QImage &coverage, const TextFont &font, const QString &text, std::int16_t w,
                    std::int32_t x, std::int32_t y)
{
    if (w < 0 || text.isEmpty() || coverage.isNull())
        return;
    // One scratch image serves every offset and is cleared before each stamp, since ink left by an
    // earlier offset would be read again at the wrong level.
    QImage stamp = newCoverage(coverage.size());
    const int width = coverage.width();
    const int height = coverage.height();
    for (int dy = -w; dy <= w; ++dy) {
        for (int dx = -w; dx <= w; ++dx) {
            // The disc is asked by squared distance: for w = 1 the corner (-1, -1) passes 2 and
            // the side (0, -1) passes 1.
            const std::uint8_t level = discCoverage(w, std::int64_t{dx} * dx + std::int64_t{dy} * dy);
            if (level == 0)
                continue;
            // A ring of half-side 0 is the text stamped once, exactly as the square rings stamp it.
            stamp.fill(0);
            PrintRing(stamp, font, text, 0, x + dx, y + dy);
            const bool unmoved = dx == 0 && dy == 0;
            for (int row = 0; row < height; ++row) {
                const uchar *from = stamp.constScanLine(row);
                uchar *to = coverage.scanLine(row);
                for (int column = 0; column < width; ++column) {
                    const uchar value = isInk(from[column]) ? level : unmoved ? from[column] : uchar{0};
                    to[column] = std::max(to[column], value);
                }
            }
        }
    }
}

} // namespace glyfana
