#pragma once

#include "core/render/coverage_region.h"

#include <QPainterPath>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace glyfana {

// Positions of flattened outlines are held in 1/256 pixel, so that a fill moved by whole pixels
// gives exactly the same coverage, moved.
constexpr int kSubpixels = 256;

// A fill cut into straight edges, in 1/256 pixel from its own origin; curves are followed to
// well under a tenth of a pixel.
struct FlatFill
{
    struct Edge
    {
        std::int32_t x0, y0, x1, y1;
        bool operator==(const Edge &) const = default;
    };
    std::vector<Edge> edges;
    Qt::FillRule rule = Qt::WindingFill;
    QRect pixels; // the pixels the edges reach, from the origin
};

FlatFill flattenFill(const QPainterPath &path);

// The same flattening kept as closed contours: each subpath's points in 1/256 pixel, exactly the
// ends of the edges flattenFill gives (horizontal ones included), under the path's fill rule.
struct FlatContours
{
    struct Point
    {
        std::int32_t x, y;
        bool operator==(const Point &) const = default;
    };
    std::vector<std::vector<Point>> contours;
    Qt::FillRule rule = Qt::WindingFill;
};
FlatContours flattenContours(const QPainterPath &path);

// The antialiased coverage of the fill, its origin placed at the point, over the pixels of clip
// that its bounds reach: each pixel holds the share of its square that the fill covers under
// its rule, from the exact signed area each edge sweeps, as 0 to 255.
CoverageRegion fillCoverage(const FlatFill &fill, QPoint origin, QRect clip);

// Lays the fill's coverage over the target as paintOver lays fillCoverage(fill, origin,
// target.rect) over it, without a region of the fill's own. Rows of the target outside held's
// rows must hold zero, and are written straight.
void paintFillOver(CoverageRegion &target, const FlatFill &fill, QPoint origin, QRect held);

// Lays the source over the target as a painter lays one fill over another in one colour:
// t = s + t × (255 − s) / 255, where the two overlap.
void paintOver(CoverageRegion &target, const CoverageRegion &source);

} // namespace glyfana
