#include "core/picture/metafile/gdi_canvas.h"

#include "core/picture/metafile/canvas_limits.h"
#include "core/picture/metafile/fill_cost.h"
#include "core/picture/metafile/outline_clipping.h"

#include <QLineF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace glyfana::metafile {

namespace {

// Work the painter may do per picture, in pixels of plain fill (a few nanoseconds each), so that
// a small file of costly records stops after about a second with what it drew by then.
constexpr double kDrawingBudget = 4.0e8;
// One step of the rasterizer's walk along an edge costs about as much as this many pixels.
constexpr double kSweepStepCost = 16.0;
// Dashed lines cut into more dashes than this spend the budget.
constexpr double kMostDashesDrawn = 1.0e5;
// The rasterizer walks every edge in full, on the picture or not; a pixel of outline costs
// about as much as this many pixels of area, twice that when it is stroked.
constexpr double kEdgeCostPerPixel = 16.0;
constexpr double kLongestDashedOutline = 1.0e5;
constexpr double kMaxPenWidth = 65536.0;
// Taking the outline out of the area an operation fills costs more than linear time in their
// points; larger shapes keep the area whole.
constexpr int kMostElementsSubtracted = 4096;

// Qt's parametric angle, in degrees, of the point where the ray from the centre through point
// meets the ellipse.
double ellipseAngle(const QRectF &box, QPointF point)
{
    // Offsets are scaled by the half axes, turning the ellipse into a unit circle. In a 200 by 100
    // box centred on the origin, the point (100, -50) becomes (1, 1) and gives 45 degrees, though
    // the ray itself rises at about 27. The y offset is negated because Qt's angles run
    // counterclockwise while y grows downwards. The box must have a width and height above zero,
    // which arc() checks.
    const QPointF centre = box.center();
    const double x = (point.x() - centre.x()) / (box.width() / 2.0);
    const double y = -(point.y() - centre.y()) / (box.height() / 2.0);
    // The centre itself defines no ray, so the angle is fixed at 0.
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return std::atan2(y, x) * 180.0 / M_PI;
}

// Dash lengths of the pen styles, in pixels for one-pixel pens and in pen widths for wide ones.
QList<qreal> dashPattern(std::uint32_t style, bool thin)
{
    // Entries alternate between drawn and blank lengths: a thin PS_DASH is 18 pixels on, 6 off.
    switch (style) {
    case PS_DASH:
        return thin ? QList<qreal>{18, 6} : QList<qreal>{3, 1};
    case PS_DOT:
        return thin ? QList<qreal>{3, 3} : QList<qreal>{1, 1};
    case PS_DASHDOT:
        return thin ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1};
    case PS_DASHDOTDOT:
        return thin ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
    case PS_ALTERNATE:
        return {1, 1};
    // An empty list means a solid line, since outputPen() then sets no dash pattern.
    default:
        return {};
    }
}

// The length of an outline's control polygon, which bounds the length of its edges.
double outlineLength(const QPainterPath &outline)
{
    double length = 0.0;
    // Control points are elements of their own, so summing the distance between neighbours follows
    // the control polygon. The jump to a new subpath draws nothing and is left out.
    for (int i = 1; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (!element.isMoveTo())
            length += QLineF(outline.elementAt(i - 1), element).length();
    }
    return length;
}

// Whether a dashed pen would cut lines into more dashes than are worth drawing.
bool tooManyDashes(const QPainterPath &lines, const QPen &pen)
{
    if (pen.style() == Qt::SolidLine)
        return false;
    // Qt gives dash lengths in pen widths, hence the multiplication by the width. A one-pixel
    // dotted pen repeats every 3 + 3 = 6 pixels, so the limit of 100,000 repeats is passed beyond
    // 600,000 pixels of line. The lower bound keeps the divisor above zero.
    double pattern = 0.0;
    for (const qreal length : pen.dashPattern())
        pattern += length;
    return outlineLength(lines) / std::max(pattern * pen.widthF(), 1.0e-3) > kMostDashesDrawn;
}

} // namespace

// A null target selects measuring: no painter is made, and prepare() collects bounds instead. The
// image is not owned and must outlive the canvas, whose painter works on it until destruction.
GdiCanvas::GdiCanvas(QImage *target, const DeviceSpace &device, const MetafileOptions &options)
    : target_(target), device_(device), options_(options), budget_(kDrawingBudget)
{
    if (target_) {
        painter_ = std::make_unique<QPainter>(target_);
        painter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    }
}

GdiCanvas::~GdiCanvas() = default;

// Builds the pen in output pixels. Of the raster operations, R2_NOP suppresses the line and
// R2_BLACK and R2_WHITE replace its colour; with the others the pen keeps its own colour.
QPen GdiCanvas::outputPen() const
{
    const Pen &pen = state_.pen;
    const std::uint32_t style = pen.style & PS_STYLE_MASK;
    if (style == PS_NULL || state_.rop2 == R2_NOP)
        return Qt::NoPen;
    QColor colour = QColor::fromRgb(pen.colour);
    if (state_.rop2 == R2_BLACK)
        colour = Qt::black;
    else if (state_.rop2 == R2_WHITE)
        colour = Qt::white;

    const QTransform transform = logicalToOutput();
    // The length to which the mapping stretches a horizontal unit vector, which stays right under
    // rotation.
    const double scale = std::hypot(transform.m11(), transform.m12());
    double width = std::clamp(pen.width * scale, 1.0, kMaxPenWidth);
    // The clamp already bounds an infinite width, but NaN passes through it, as when a zero width
    // meets an infinite scale; such a pen becomes one pixel wide.
    if (!std::isfinite(width) || options_.thinPens)
        width = 1.0;

    QPen result(colour, width);
    switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        result.setCapStyle(Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        result.setCapStyle(Qt::FlatCap);
        break;
    default:
        result.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        result.setJoinStyle(Qt::BevelJoin);
        break;
    case PS_JOIN_MITER:
        result.setJoinStyle(Qt::MiterJoin);
        // Qt measures the limit from the join point, GDI across the whole miter.
        result.setMiterLimit(std::max(0.5, state_.miterLimit / 2.0));
        break;
    default:
        result.setJoinStyle(Qt::RoundJoin);
        break;
    }

    QList<qreal> dashes;
    // User lengths are logical, while Qt wants multiples of the pen width. A dash of 12 with a pen
    // of width 2 at scale 3 gives 12 * 3 / 6 = 6 widths, or 36 pixels.
    if (style == PS_USERSTYLE) {
        for (const double length : pen.dashes)
            dashes << std::clamp(length * scale / width, 0.01, 1000.0);
        // Qt needs pairs of dash and gap, so an odd list is repeated: 5, 2, 3 becomes 5, 2, 3, 5,
        // 2, 3, with dashes and gaps swapped in the second half.
        if (dashes.size() % 2 != 0)
            dashes << dashes;
    } else {
        // The thin patterns are in pixels and so are divided by the width; at width 1.5 a dash of
        // 18 becomes 12 widths, again 18 pixels. Wide patterns are already in pen widths.
        const bool thin = width <= 1.5;
        dashes = dashPattern(style, thin);
        if (thin) {
            for (qreal &length : dashes)
                length /= width;
        }
    }
    if (!dashes.isEmpty())
        result.setDashPattern(dashes);
    return result;
}

QBrush GdiCanvas::outputBrush(const Brush &brush) const
{
    if (brush.style == BS_NULL || state_.rop2 == R2_NOP)
        return Qt::NoBrush;
    QColor colour = QColor::fromRgb(brush.colour);
    // Black and white are settled before the style is looked at, so hatches and patterns turn
    // solid under these operations.
    if (state_.rop2 == R2_BLACK)
        return QBrush(Qt::black);
    if (state_.rop2 == R2_WHITE)
        return QBrush(Qt::white);
    switch (brush.style) {
    case BS_HATCHED: {
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
        // The table is indexed by the hatch number from the brush; a number outside its six
        // entries falls back to a solid fill.
        return QBrush(colour, brush.hatch < 6 ? hatches[brush.hatch] : Qt::SolidPattern);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        // A pattern brush without an image still fills, with the brush's plain colour.
        if (!brush.pattern.isNull())
            return QBrush(brush.pattern);
        return QBrush(colour);
    default:
        return QBrush(colour);
    }
}

// Returns true when the caller may paint. False means that the bounds were only recorded, for want
// of a painter, or that the budget has run out; in both cases the caller must not touch the
// painter.
bool GdiCanvas::prepare(const QRectF &outputBounds, double costPerPixel)
{
    if (!painter_) {
        measured_ = measured_.isNull() ? outputBounds : measured_.united(outputBounds);
        return false;
    }
    // Area off the picture costs nothing, but each call still pays kOperationCost, so a long run
    // of invisible records also uses up the budget.
    const QRectF visible = outputBounds.intersected(QRectF(target_->rect()));
    budget_ -= visible.width() * visible.height() * costPerPixel + kOperationCost;
    if (budget_ <= 0.0)
        return false;
    // Callers pass output pixels, so the transform must be identity. It is reset before the clip
    // is set, because the painter reads a clip region through the current transform.
    painter_->setTransform(QTransform());
    if (state_.clip)
        painter_->setClipRegion(*state_.clip);
    else
        painter_->setClipping(false);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setBackgroundMode(state_.backgroundMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(QColor::fromRgb(state_.backgroundColour));
    return true;
}

void GdiCanvas::shape(const QPainterPath &outline, bool fill, bool stroke)
{
    if (openPath_) {
        openPath_->addPath(outline);
        figureOpen_ = false;
        return;
    }
    const QPen pen = stroke ? outputPen() : QPen(Qt::NoPen);
    const QBrush brush = fill ? outputBrush(state_.brush) : QBrush(Qt::NoBrush);
    if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush)
        return;
    QPainterPath path = outline;
    path.setFillRule(state_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const double reach =
        pen.style() == Qt::NoPen ? 0.0 : pen.widthF() * std::max(1.0, pen.miterLimit()) + 2.0;
    if (!painter_) {
        const double half = pen.style() == Qt::NoPen ? 0.0 : pen.widthF() / 2.0;
        prepare(path.boundingRect().adjusted(-half, -half, half, half));
        return;
    }
    // Outlines reaching far past the picture are cut down first.
    const QRectF picture(target_->rect());
    const QRectF bounds = path.controlPointRect();
    const QRectF fillKeep = picture.adjusted(-2.0, -2.0, 2.0, 2.0);
    const QRectF strokeKeep = picture.adjusted(-reach, -reach, reach, reach);
    QPainterPath area;
    if (brush.style() != Qt::NoBrush)
        area = fillKeep.contains(bounds) ? path : clipForFill(path, fillKeep);
    QPainterPath lines;
    if (pen.style() != Qt::NoPen) {
        const bool dashed = pen.style() != Qt::SolidLine;
        // Cutting a dashed line moves its dashes; only outlines far too long for any
        // picture are cut then.
        const bool cut =
            !strokeKeep.contains(bounds) && (!dashed || outlineLength(path) > kLongestDashedOutline);
        lines = cut ? clipForStroke(path, strokeKeep) : path;
    }
    // Lines wider than a pixel are drawn as the area their stroke covers (as Qt would draw
    // them), cut down like any area: a pen far wider than the picture would otherwise have the
    // rasterizer walk all of its outline.
    QPainterPath covered;
    if (!lines.isEmpty() && pen.widthF() > 1.0) {
        if (tooManyDashes(lines, pen)) {
            budget_ -= kDrawingBudget;
            return;
        }
        covered = QPainterPathStroker(pen).createStroke(lines);
        if (!fillKeep.contains(covered.controlPointRect()))
            covered = clipForFill(covered, fillKeep);
        lines = QPainterPath();
    }
    const int width = target_->width();
    const int height = target_->height();
    budget_ -=
        (outlineLength(area) + outlineLength(covered) + 2.0 * outlineLength(lines)) * kEdgeCostPerPixel;
    // Thin lines are drawn along their length; the rasterizer walks them about as it walks
    // both sides of a filled outline.
    budget_ -=
        kSweepStepCost * (fillSweepSteps(area, width, height) + fillSweepSteps(covered, width, height) +
                          fillSweepSteps(lines, width, height, 2.0));
    if (!prepare(bounds.adjusted(-reach, -reach, reach, reach)))
        return;
    // The brush fills what the pen leaves, each meeting the picture once, so that an operation
    // that reads the picture sees it as it was under the outline too.
    if (rasterOperationReadsPicture(state_.rop2)) {
        const QRectF drawn = bounds.adjusted(-reach, -reach, reach, reach);
        QPainterPath inside = area;
        if (!area.isEmpty() && (!covered.isEmpty() || !lines.isEmpty())) {
            const QPainterPath penned =
                covered.isEmpty() ? QPainterPathStroker(QPen(Qt::black, 1.0)).createStroke(lines) : covered;
            if (area.elementCount() + penned.elementCount() <= kMostElementsSubtracted)
                inside = area.subtracted(penned);
        }
        if (!inside.isEmpty())
            drawThroughRasterOperation(drawn, [&](QPainter &painter) { painter.fillPath(inside, brush); });
        if (!covered.isEmpty() || !lines.isEmpty())
            drawThroughRasterOperation(drawn, [&](QPainter &painter) {
                if (!covered.isEmpty())
                    painter.fillPath(covered, pen.brush());
                if (!lines.isEmpty())
                    painter.strokePath(lines, pen);
            });
        return;
    }
    if (!area.isEmpty())
        painter_->fillPath(area, brush);
    if (!covered.isEmpty())
        painter_->fillPath(covered, pen.brush());
    if (!lines.isEmpty())
        painter_->strokePath(lines, pen);
}

// Segments are in output pixels and begin with a move to the old position; end is the new position
// in logical coordinates.
void GdiCanvas::continueFigure(const QPainterPath &segments, QPointF end)
{
    state_.position = end;
    if (!openPath_) {
        shape(segments, false, true);
        return;
    }
    if (segments.isEmpty())
        return;
    // The starting point is needed only when a figure begins. Within an open figure the leading
    // move is skipped, since adding it would split the figure and spoil its joins and closing.
    if (!figureOpen_) {
        openPath_->moveTo(segments.elementAt(0));
        figureOpen_ = true;
    }
    for (int i = 1; i < segments.elementCount(); ++i) {
        const QPainterPath::Element element = segments.elementAt(i);
        // A curve occupies three elements, its two control points and its end, so they are
        // consumed together and the index skips the last two.
        if (element.isCurveTo() && i + 2 < segments.elementCount()) {
            openPath_->cubicTo(element, segments.elementAt(i + 1), segments.elementAt(i + 2));
            i += 2;
        } else if (element.isMoveTo()) {
            openPath_->moveTo(element);
        } else {
            openPath_->lineTo(element);
        }
    }
}

// Nothing is added to the open path yet. The move is written when a segment follows, so several
// moves in a row leave no empty figures.
void GdiCanvas::moveTo(QPointF point)
{
    state_.position = point;
    figureOpen_ = false;
}

void GdiCanvas::lineTo(QPointF point)
{
    QPainterPath segment(toOutput(state_.position));
    segment.lineTo(toOutput(point));
    continueFigure(segment, point);
}

// Unlike polylineTo(), this neither starts from the current position nor changes it.
void GdiCanvas::polyline(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(toOutput(points));
    shape(path, false, true);
}

void GdiCanvas::polylineTo(const QPolygonF &points)
{
    if (points.isEmpty())
        return;
    QPainterPath segments(toOutput(state_.position));
    for (const QPointF &point : toOutput(points))
        segments.lineTo(point);
    continueFigure(segments, points.last());
}

void GdiCanvas::polygon(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(toOutput(points));
    path.closeSubpath();
    shape(path, true, true);
}

// The polygons share one path so that the fill mode applies across them: with odd-even filling, a
// polygon inside another leaves a hole.
void GdiCanvas::polyPolygon(const QList<QPolygonF> &polygons)
{
    QPainterPath path;
    for (const QPolygonF &points : polygons) {
        if (points.size() < 2)
            continue;
        path.addPolygon(toOutput(points));
        path.closeSubpath();
    }
    if (!path.isEmpty())
        shape(path, true, true);
}

void GdiCanvas::polyPolyline(const QList<QPolygonF> &polylines)
{
    QPainterPath path;
    for (const QPolygonF &points : polylines) {
        if (points.size() >= 2)
            path.addPolygon(toOutput(points));
    }
    if (!path.isEmpty())
        shape(path, false, true);
}

// Expects a start point and then three points per curve. Leftovers are ignored: 8 points give two
// curves and the last is unused.
void GdiCanvas::polyBezier(const QPolygonF &points)
{
    if (points.size() < 4)
        return;
    const QPolygonF mapped = toOutput(points);
    QPainterPath path(mapped.first());
    for (qsizetype i = 1; i + 2 < mapped.size(); i += 3)
        path.cubicTo(mapped[i], mapped[i + 1], mapped[i + 2]);
    shape(path, false, true);
}

void GdiCanvas::polyBezierTo(const QPolygonF &points)
{
    // The current position is the start, so points count in threes. With 7 points, 6 are used and
    // the position moves to the sixth.
    const qsizetype usable = points.size() - points.size() % 3;
    if (usable == 0)
        return;
    const QPolygonF mapped = toOutput(points);
    QPainterPath segments(toOutput(state_.position));
    for (qsizetype i = 0; i + 2 < usable; i += 3)
        segments.cubicTo(mapped[i], mapped[i + 1], mapped[i + 2]);
    continueFigure(segments, points[usable - 1]);
}

void GdiCanvas::polyDraw(const QPolygonF &points, const QList<std::uint8_t> &types)
{
    constexpr std::uint8_t PT_CLOSEFIGURE = 0x01;
    constexpr std::uint8_t PT_LINETO = 0x02;
    constexpr std::uint8_t PT_BEZIERTO = 0x04;
    constexpr std::uint8_t PT_MOVETO = 0x06;
    // Without an open path a temporary one is recorded, letting the calls below build joined
    // figures instead of stroking each segment separately.
    const bool ownPath = !openPath_;
    if (ownPath) {
        openPath_ = QPainterPath();
        figureOpen_ = false;
    }
    const qsizetype count = std::min(points.size(), types.size());
    for (qsizetype i = 0; i < count; ++i) {
        // PT_MOVETO has the bits of both PT_LINETO and PT_BEZIERTO, so once the close flag is
        // masked off the kinds are compared whole rather than tested bit by bit.
        const std::uint8_t kind = types[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO) {
            moveTo(points[i]);
        } else if (kind == PT_LINETO) {
            lineTo(points[i]);
        } else if (kind == PT_BEZIERTO && i + 2 < count) {
            polyBezierTo(QPolygonF({points[i], points[i + 1], points[i + 2]}));
            i += 2;
        }
        // After a curve the index stands on its last point, so it is that point's flag which
        // closes the figure.
        if (types[i] & PT_CLOSEFIGURE)
            closeFigure();
    }
    if (ownPath) {
        const QPainterPath path = *openPath_;
        // Must come before shape(), which would otherwise append the outline to the open path
        // instead of drawing it.
        openPath_.reset();
        shape(path, false, true);
    }
}

// The path is built in logical coordinates and then mapped, so a rotating or shearing mapping
// turns the rectangle into the right parallelogram.
void GdiCanvas::rectangle(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect.normalized());
    shape(toOutput(path), true, true);
}

void GdiCanvas::roundRect(const QRectF &rect, QSizeF corner)
{
    QPainterPath path;
    // The corner is the full size of the rounding ellipse while Qt takes radii: 20 by 10 gives 10
    // and 5.
    path.addRoundedRect(rect.normalized(), std::abs(corner.width()) / 2.0, std::abs(corner.height()) / 2.0);
    shape(toOutput(path), true, true);
}

void GdiCanvas::ellipse(const QRectF &rect)
{
    QPainterPath path;
    path.addEllipse(rect.normalized());
    shape(toOutput(path), true, true);
}

void GdiCanvas::arc(const QRectF &boxIn, QPointF start, QPointF end, ArcKind kind)
{
    const QRectF box = boxIn.normalized();
    if (box.width() <= 0.0 || box.height() <= 0.0)
        return;
    const double from = ellipseAngle(box, start);
    const double to = ellipseAngle(box, end);
    // Directions are as seen in the picture, so a flipped mapping turns them round.
    const bool counterClockwise =
        (state_.arcDirection != AD_CLOCKWISE) != (logicalToOutput().determinant() < 0.0);
    // Brings the sweep to the side of zero that matches the direction. From 90 to 0 degrees the
    // difference is -90, kept for clockwise and turned into 270 for counterclockwise. Coinciding
    // start and end give a whole ellipse, not an empty arc.
    double sweep = std::fmod(to - from, 360.0);
    if (counterClockwise) {
        if (sweep <= 0.0)
            sweep += 360.0;
    } else if (sweep >= 0.0) {
        sweep -= 360.0;
    }

    QPainterPath path;
    if (kind == ArcKind::Pie) {
        path.moveTo(box.center());
        path.arcTo(box, from, sweep);
        path.closeSubpath();
    } else if (kind == ArcKind::ArcTo) {
        // The arc is joined to the current position by a straight line, which arcTo() adds. The
        // end is taken from the unmapped path because the position is kept in logical coordinates.
        path.moveTo(state_.position);
        path.arcTo(box, from, sweep);
        continueFigure(toOutput(path), path.currentPosition());
        return;
    } else {
        path.arcMoveTo(box, from);
        path.arcTo(box, from, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    shape(toOutput(path), kind != ArcKind::Arc, true);
}

void GdiCanvas::angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || radius <= 0.0)
        return;
    const QRectF box(centre.x() - radius, centre.y() - radius, radius * 2.0, radius * 2.0);
    // Under a mirrored mapping, Qt's counterclockwise angles would appear clockwise, so start and
    // sweep are both negated.
    const bool flipped = logicalToOutput().determinant() < 0.0;
    const double sweep = std::clamp(sweepDegrees, -720.0, 720.0);
    const double start = std::fmod(startDegrees, 360.0);
    QPainterPath path(state_.position);
    path.arcTo(box, flipped ? -start : start, flipped ? -sweep : sweep);
    continueFigure(toOutput(path), path.currentPosition());
}

void GdiCanvas::setPixel(QPointF point, QRgb colour)
{
    if (openPath_)
        return;
    const QPointF at = toOutput(point);
    // Snapped to the pixel grid so that antialiasing does not spread the colour over neighbours:
    // (3.7, 2.2) fills the pixel at (3, 2).
    const QRectF pixel(std::floor(at.x()), std::floor(at.y()), 1.0, 1.0);
    if (!prepare(pixel))
        return;
    painter_->fillRect(pixel, QColor::fromRgb(colour));
}

} // namespace glyfana::metafile
