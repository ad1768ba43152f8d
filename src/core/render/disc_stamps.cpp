/*
 * Works out the round ring by brute force: the text is stamped afresh into a scratch picture for
 * each offset within reach, and each output pixel keeps the least squared distance so far with the
 * offset that gave it. Coverage is derived from those two values only after the last stamp.
 * Writing to the picture takes the larger value, so what it already holds is never lowered.
 */
#include "core/render/disc_stamps.h"

#include "core/render/print_ring.h"
#include "core/render/round_dilation.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace glyfana {

void printRoundRing(QImage &coverage, const TextFont &font, const QString &text, std::int16_t w,
                    std::int32_t x, std::int32_t y)
{
    if (w < 0 || text.isEmpty() || coverage.isNull())
        return;
    const int width = coverage.width();
    const int height = coverage.height();
    // One pixel of margin all round, so that every pixel of the picture has its neighbours.
    QImage stamp = newCoverage(coverage.size() + QSize(2, 2));
    const auto raise = [&](const auto &level) {
        for (int row = 0; row < height; ++row) {
            uchar *to = coverage.scanLine(row);
            for (int column = 0; column < width; ++column)
                to[column] = std::max(to[column], level(column + 1, row + 1));
        }
    };
    const auto stampAt = [&](int dx, int dy) {
        // A ring of half-side 0 is the text stamped once, exactly as the square rings stamp it.
        stamp.fill(0);
        PrintRing(stamp, font, text, 0, x + dx + 1, y + dy + 1);
    };
    const auto value = [&stamp](int column, int row) { return stamp.constScanLine(row)[column]; };
    if (w == 0) {
        stampAt(0, 0);
        raise(value);
        return;
    }
    // The least squared distance of each pixel and the offset of the stamp that gives it; of
    // offsets that tie, the one whose covered pixel lies leftmost, then topmost.
    struct Nearest
    {
        std::int64_t squared = std::numeric_limits<std::int64_t>::max();
        QPoint offset;
    };
    std::vector<Nearest> nearest(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int reach = roundReach(std::min<int>(w, kMaxRoundHalfWidth));
    for (int dy = -reach + 1; dy < reach; ++dy) {
        for (int dx = -reach + 1; dx < reach; ++dx) {
            const std::int64_t offset = std::int64_t{dx} * dx + std::int64_t{dy} * dy;
            // Keeps the offsets to an open disc: with a reach of 4, (3, 2) is stamped since 13 <
            // 16, and (3, 3) is skipped since 18 is not.
            if (offset >= std::int64_t{reach} * reach)
                continue;
            stampAt(dx, dy);
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    if (value(column + 1, row + 1) == 0)
                        continue;
                    std::array<std::uint8_t, 9> around{};
                    // k walks the 3 by 3 square row by row, the pixel itself at k = 4. The
                    // farthest read is column + 2, which the margin keeps inside the stamp.
                    for (int k = 0; k < 9; ++k)
                        around[static_cast<std::size_t>(k)] = value(column + k % 3, row + k / 3);
                    const std::int64_t squared =
                        offset * kDistanceUnitsPerSquarePixel + edgeHeight(w, around);
                    Nearest &best = nearest[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(column)];
                    // The stamp moved by (dx, dy) covers a pixel with the text's pixel that far up
                    // and left of it, so on a tie the larger dx is the source farther left: (2, 0)
                    // beats (0, 2).
                    const bool nearer =
                        squared < best.squared ||
                        (squared == best.squared &&
                         (dx > best.offset.x() || (dx == best.offset.x() && dy > best.offset.y())));
                    if (nearer)
                        best = {squared, QPoint(dx, dy)};
                }
            }
            if (dx == 0 && dy == 0)
                raise(value);
        }
    }
    // raise passes stamp coordinates, one more than the picture's, hence the - 1. A pixel that no
    // stamp covered still holds the maximum and gives zero.
    raise([&](int column, int row) -> uchar {
        const Nearest &best = nearest[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(column - 1)];
        return best.squared == std::numeric_limits<std::int64_t>::max()
                   ? uchar{0}
                   : ringCoverage(w, best.squared, best.offset);
    });
}

} // namespace glyfana
