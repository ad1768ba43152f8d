#pragma once

#include <QList>
#include <QPainterPath>
#include <QRect>
#include <QRegion>

#include <cstdint>

namespace glyfana::metafile {

// The pixels of within that a path covers, by its own fill rule, as a region.
QRegion regionFromPath(const QPainterPath &path, const QRect &within);

// The union of rectangles as a file lists them, in any order and overlapping.
QRegion regionFromRects(const QList<QRect> &rects);

// Rectangles a region read from a file may list; the rest are left out.
inline constexpr qsizetype kMaxRegionRects = 2048;
// Coordinates of those rectangles are held within this, far off any picture.
inline constexpr std::int64_t kRegionCoordinateLimit = std::int64_t{1} << 29;

} // namespace glyfana::metafile
