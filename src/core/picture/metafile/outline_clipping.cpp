/*
 * Cuts outlines down to a rectangle in two ways, because stroking and filling need different
 * results. For strokes, each line is cut on its own and left open at the cut, so no pen line
 * appears along the border, while curves are passed on or dropped whole. For fills, each subpath
 * is flattened to a polygon and cut against the four edges in turn, which does add edges along the
 * border to keep the area closed.
 */
#include "core/picture/metafile/outline_clipping.h"

#include <QLineF>
#include <QPolygonF>

#include <optional>

namespace glyfana::metafile {

namespace {

// The part of the segment inside the rectangle (Liang-Barsky), if any.
std::optional<QLineF> clipLine(const QLineF &line, const QRectF &keep)
{
    // Points on the line are p1 + t * (dx, dy), and from and to bracket the t still inside. For a
    // level line from x = 0 to 10 with keep spanning 2 to 6, the left edge gives -2 / -10 = 0.2
    // and the right 6 / 10 = 0.6, leaving x = 2 to 6.
    double from = 0.0;
    double to = 1.0;
    const double dx = line.dx();
    const double dy = line.dy();
    const double edges[4][2] = {{-dx, line.x1() - keep.left()},
                                {dx, keep.right() - line.x1()},
                                {-dy, line.y1() - keep.top()},
                                {dy, keep.bottom() - line.y1()}};
    for (const auto &[p, q] : edges) {
        // A line parallel to this edge is either wholly outside it or not limited by it, and p
        // cannot be divided by.
        if (p == 0.0) {
            if (q < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q / p;
        if (p < 0.0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        if (from > to)
            return std::nullopt;
    }
    // The ends that are not cut stay exact, so that pieces still meet at their corners.
    return QLineF(from == 0.0 ? line.p1() : line.pointAt(from), to == 1.0 ? line.p2() : line.pointAt(to));
}

// One edge of the rectangle, for clipping polygons against it in turn.
struct Edge
{
    int axis; // 0: x, 1: y
    double bound;
    bool keepBelow; // keep coordinates at or below the bound
};

double coordinate(QPointF point, int axis)
{
    return axis == 0 ? point.x() : point.y();
}

bool inside(QPointF point, const Edge &edge)
{
    const double value = coordinate(point, edge.axis);
    return edge.keepBelow ? value <= edge.bound : value >= edge.bound;
}

QPointF crossing(QPointF a, QPointF b, const Edge &edge)
{
    // The caller passes ends on opposite sides of the bound, so bv - av is not zero.
    const double av = coordinate(a, edge.axis);
    const double bv = coordinate(b, edge.axis);
    const double t = (edge.bound - av) / (bv - av);
    return a + (b - a) * t;
}

// Sutherland-Hodgman against one edge; the winding inside the edge's half-plane is kept.
QPolygonF clipPolygon(const QPolygonF &polygon, const Edge &edge)
{
    QPolygonF result;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF current = polygon[i];
        // For the first point this is the last one, so the closing edge is cut as well.
        const QPointF previous = polygon[(i + polygon.size() - 1) % polygon.size()];
        const bool currentIn = inside(current, edge);
        if (currentIn != inside(previous, edge))
            result << crossing(previous, current, edge);
        if (currentIn)
            result << current;
    }
    return result;
}

} // namespace

QPainterPath clipForStroke(const QPainterPath &outline, const QRectF &keep)
{
    // A closed figure that stays whole still ends where it starts, so the stroker joins it there.
    QPainterPath result;
    QPointF at;
    bool drawing = false; // result's current point is at
    const auto lineTo = [&](QPointF end) {
        const std::optional<QLineF> piece = clipLine(QLineF(at, end), keep);
        if (piece) {
            if (!drawing || piece->p1() != at)
                result.moveTo(piece->p1());
            result.lineTo(piece->p2());
            // A cut end leaves the result short of the outline's own point, so the next piece has
            // to start with a moveTo.
            drawing = piece->p2() == end;
        } else {
            drawing = false;
        }
        at = end;
    };
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (element.isMoveTo()) {
            at = element;
            drawing = false;
        } else if (element.isLineTo()) {
            lineTo(element);
        } else if (element.isCurveTo() && i + 2 < outline.elementCount()) {
            const QPointF first = outline.elementAt(i);
            const QPointF second = outline.elementAt(i + 1);
            const QPointF end = outline.elementAt(i + 2);
            // A cubic takes three elements; with the loop's own step this lands on the next
            // segment.
            i += 2;
            const QRectF hull = QPolygonF({at, first, second, end}).boundingRect();
            if (hull.intersects(keep)) {
                if (!drawing)
                    result.moveTo(at);
                result.cubicTo(first, second, end);
                drawing = true;
            } else {
                drawing = false;
            }
            at = end;
        }
    }
    return result;
}

QPainterPath clipForFill(const QPainterPath &outline, const QRectF &keep)
{
    const Edge edges[4] = {
        {0, keep.left(), false}, {0, keep.right(), true}, {1, keep.top(), false}, {1, keep.bottom(), true}};
    QPainterPath result;
    // A new path fills odd-even by default, which would open holes where a winding outline
    // overlaps itself.
    result.setFillRule(outline.fillRule());
    for (QPolygonF polygon : outline.toSubpathPolygons()) {
        for (const Edge &edge : edges) {
            polygon = clipPolygon(polygon, edge);
            if (polygon.isEmpty())
                break;
        }
        if (polygon.size() >= 3) {
            result.addPolygon(polygon);
            result.closeSubpath();
        }
    }
    return result;
}

} // namespace glyfana::metafile
