#pragma once

#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace glyfana::metafile {

// Output coordinates are kept well inside what the rasterizer handles; anything this far out is
// off the picture anyway.
inline constexpr double kCoordinateLimit = 1.0e6;
// What any drawing operation counts against the drawing budget, besides the pixels it covers.
inline constexpr double kOperationCost = 1024.0;
// Combining regions costs per rectangle they hold.
inline constexpr double kRegionCostPerRect = 16.0;

inline double clampCoordinate(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

inline QPointF clampPoint(QPointF point)
{
    return {clampCoordinate(point.x()), clampCoordinate(point.y())};
}

inline bool transformIsSound(const QTransform &transform)
{
    const double values[] = {transform.m11(), transform.m12(), transform.m21(),
                             transform.m22(), transform.dx(),  transform.dy()};
    return std::all_of(std::begin(values), std::end(values),
                       [](double v) { return std::isfinite(v) && std::abs(v) < 1.0e12; });
}

} // namespace glyfana::metafile
