#include "core/vector/polygon_operations.h"

#include <clipper.hpp>

#include <algorithm>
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

// The convex hull of a few points, turning the way the library's outer contours turn (Andrew's
// monotone chain); points on its edges are left out.
Path convexHull(std::vector<IntPoint> &points)
{
    std::sort(points.begin(), points.end(),
              [](const IntPoint &a, const IntPoint &b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
    const auto cross = [](const IntPoint &o, const IntPoint &a, const IntPoint &b) {
        return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
    };
    Path hull(2 * points.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (count >= 2 && cross(hull[count - 2], hull[count - 1], points[i]) <= 0)
            --count;
        hull[count++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = count + 1; i-- > 0;) {
        while (count >= lower && cross(hull[count - 2], hull[count - 1], points[i]) <= 0)
            --count;
        hull[count++] = points[i];
    }
    hull.resize(count > 1 ? count - 1 : count);
    if (!ClipperLib::Orientation(hull))
        ClipperLib::ReversePath(hull);
    return hull;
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
    // The pattern swept along each edge is the convex hull of its copies at the edge's two ends;
    // those hulls cover the sum's border, and the area moved by any one point of the pattern fills
    // the rest. One hull per edge gives the union a quarter of the pieces that a quadrilateral
    // per edge and side of the pattern would (the library's own MinkowskiSum).
    ClipperLib::Clipper clipper;
    Paths hulls;
    std::vector<IntPoint> ends;
    for (const VectorContour &contour : area) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const VectorPoint &from = contour[i];
            const VectorPoint &to = contour[(i + 1) % contour.size()];
            ends.clear();
            for (const VectorPoint &offset : convexPattern) {
                ends.emplace_back(from.x + offset.x, from.y + offset.y);
                ends.emplace_back(to.x + offset.x, to.y + offset.y);
            }
            hulls.push_back(convexHull(ends));
        }
    }
    clipper.AddPaths(hulls, ClipperLib::ptSubject, true);
    clipper.AddPaths(toPaths(movedArea(area, convexPattern.front())), ClipperLib::ptSubject, true);
    Paths sum;
    clipper.Execute(ClipperLib::ctUnion, sum, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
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
