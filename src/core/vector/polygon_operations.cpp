#include "core/vector/polygon_operations.h"

#include <clipper.hpp>

#include <cmath>

namespace glyfana {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

Path toPath(const VectorContour &contour)
{
    Path path;
    path.reserve(contour.size());
    for (const VectorPoint &point : contour)
        path.emplace_back(point.x, point.y);
    return path;
}

Paths toPaths(const VectorArea &area)
{
    Paths paths;
    paths.reserve(area.size());
    for (const VectorContour &contour : area)
        paths.push_back(toPath(contour));
    return paths;
}

VectorArea toArea(const Paths &paths)
{
    VectorArea area;
    area.reserve(paths.size());
    for (const Path &path : paths) {
        if (path.size() < 3)
            continue;
        VectorContour &contour = area.emplace_back();
        contour.reserve(path.size());
        for (const IntPoint &point : path)
            contour.push_back({point.X, point.Y});
    }
    return area;
}

Path boxPath(const VectorBox &box)
{
    return {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
}

} // namespace

VectorArea unitedFills(const std::vector<FlatContours> &fills, const VectorBox &box)
{
    // Each fill is made simple under its own rule first: the union then adds up windings of
    // shapes that each wind once, so two fills turning opposite ways cannot cancel out.
    ClipperLib::Clipper clipper;
    for (const FlatContours &fill : fills) {
        Paths paths;
        paths.reserve(fill.contours.size());
        for (const auto &contour : fill.contours) {
            Path &path = paths.emplace_back();
            path.reserve(contour.size());
            for (const FlatContours::Point &point : contour)
                path.emplace_back(point.x, point.y);
        }
        ClipperLib::SimplifyPolygons(paths, fill.rule == Qt::OddEvenFill ? ClipperLib::pftEvenOdd
                                                                         : ClipperLib::pftNonZero);
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    }
    clipper.AddPath(boxPath(box), ClipperLib::ptClip, true);
    Paths united;
    clipper.Execute(ClipperLib::ctIntersection, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return toArea(united);
}

VectorArea movedArea(const VectorArea &area, VectorPoint offset)
{
    VectorArea moved = area;
    for (VectorContour &contour : moved) {
        for (VectorPoint &point : contour) {
            point.x += offset.x;
            point.y += offset.y;
        }
    }
    return moved;
}

VectorArea minkowskiSum(const VectorArea &area, const VectorContour &convexPattern)
{
    if (area.empty() || convexPattern.empty())
        return {};
    if (convexPattern.size() == 1)
        return movedArea(area, convexPattern.front());
    // The library sweeps the pattern along each contour and unites that with the contours moved
    // by the pattern's first point; for a convex pattern the two together are the whole sum.
    Paths sum;
    ClipperLib::MinkowskiSum(toPath(convexPattern), toPaths(area), sum, true);
    return toArea(sum);
}

VectorArea roundOffset(const VectorArea &area, std::int64_t radius, double arcTolerance)
{
    if (radius <= 0)
        return area;
    ClipperLib::ClipperOffset offset;
    offset.ArcTolerance = arcTolerance;
    offset.AddPaths(toPaths(area), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Paths grown;
    offset.Execute(grown, static_cast<double>(radius));
    return toArea(grown);
}

VectorArea unitedAreas(const std::vector<VectorArea> &areas)
{
    if (areas.size() == 1)
        return areas.front();
    ClipperLib::Clipper clipper;
    for (const VectorArea &area : areas)
        clipper.AddPaths(toPaths(area), ClipperLib::ptSubject, true);
    Paths united;
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return toArea(united);
}

VectorArea clippedArea(const VectorArea &area, const VectorBox &box)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(toPaths(area), ClipperLib::ptSubject, true);
    clipper.AddPath(boxPath(box), ClipperLib::ptClip, true);
    Paths inside;
    clipper.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return toArea(inside);
}

void simplifyArea(VectorArea &area, double distance, double minimumArea)
{
    Paths paths = toPaths(area);
    ClipperLib::CleanPolygons(paths, distance);
    std::erase_if(paths, [&](const Path &path) {
        return path.size() < 3 || std::abs(ClipperLib::Area(path)) < minimumArea;
    });
    area = toArea(paths);
}

} // namespace glyfana
