#include "core/picture/metafile/gdi_canvas.h"

#include "core/picture/metafile/dib.h"
#include "core/picture/metafile/outline_clipping.h"
#include "core/picture/metafile/regions.h"

#include <QLineF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace glyfana::metafile {

namespace {

// Output coordinates are kept well inside what the rasterizer handles; anything this far out is
// off the picture anyway.
constexpr double kCoordinateLimit = 1.0e6;
// Pixels the painter may touch per picture, counting each operation's covered area, so that a
// small file repeating huge fills cannot run for minutes.
constexpr double kPixelBudget = 1.0e9;
// The rasterizer walks every edge in full, on the picture or not; a pixel of outline costs
// about as much as this many pixels of area, twice that when it is stroked.
constexpr double kEdgeCostPerPixel = 16.0;
constexpr double kLongestDashedOutline = 1.0e5;
constexpr double kOperationCost = 1024.0;
// Decoding a bitmap costs more per pixel than filling one.
constexpr double kDecodeCostPerPixel = 4.0;
// Combining regions costs per rectangle they hold.
constexpr double kRegionCostPerRect = 16.0;
constexpr qsizetype kMaxSavedStates = 1024;
constexpr double kMaxPenWidth = 65536.0;

double clampCoordinate(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

QPointF clampPoint(QPointF point)
{
    return {clampCoordinate(point.x()), clampCoordinate(point.y())};
}

double metricMillimetresPerUnit(int mapMode)
{
    switch (mapMode) {
    case MM_LOMETRIC:
        return 0.1;
    case MM_HIMETRIC:
        return 0.01;
    case MM_LOENGLISH:
        return 0.254;
    case MM_HIENGLISH:
        return 0.0254;
    case MM_TWIPS:
        return 25.4 / 1440.0;
    default:
        return 0.0;
    }
}

bool transformIsSound(const QTransform &transform)
{
    const double values[] = {transform.m11(), transform.m12(), transform.m21(),
                             transform.m22(), transform.dx(),  transform.dy()};
    return std::all_of(std::begin(values), std::end(values),
                       [](double v) { return std::isfinite(v) && std::abs(v) < 1.0e12; });
}

// Qt's parametric angle, in degrees, of the point where the ray from the centre through point
// meets the ellipse.
double ellipseAngle(const QRectF &box, QPointF point)
{
    const QPointF centre = box.center();
    const double x = (point.x() - centre.x()) / (box.width() / 2.0);
    const double y = -(point.y() - centre.y()) / (box.height() / 2.0);
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return std::atan2(y, x) * 180.0 / M_PI;
}

// Dash lengths of the pen styles, in pixels for one-pixel pens and in pen widths for wide ones.
QList<qreal> dashPattern(std::uint32_t style, bool thin)
{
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
    default:
        return {};
    }
}

// The length of an outline's control polygon, which bounds the length of its edges.
double outlineLength(const QPainterPath &outline)
{
    double length = 0.0;
    for (int i = 1; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (!element.isMoveTo())
            length += QLineF(outline.elementAt(i - 1), element).length();
    }
    return length;
}

} // namespace

GdiCanvas::GdiCanvas(QImage *target, const DeviceSpace &device, const MetafileOptions &options)
    : target_(target), device_(device), options_(options), budget_(kPixelBudget)
{
    if (target_) {
        painter_ = std::make_unique<QPainter>(target_);
        painter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    }
}

GdiCanvas::~GdiCanvas() = default;

QTransform GdiCanvas::pageTransform() const
{
    const DcState &s = state_;
    double scaleX = s.viewportExt.width() / s.windowExt.width();
    double scaleY = s.viewportExt.height() / s.windowExt.height();
    if (s.mapMode == MM_ISOTROPIC) {
        const double common = std::min(std::abs(scaleX), std::abs(scaleY));
        scaleX = std::copysign(common, scaleX);
        scaleY = std::copysign(common, scaleY);
    }
    return {scaleX,
            0.0,
            0.0,
            scaleY,
            s.viewportOrg.x() - s.windowOrg.x() * scaleX,
            s.viewportOrg.y() - s.windowOrg.y() * scaleY};
}

QTransform GdiCanvas::logicalToOutput() const
{
    return state_.world * pageTransform() * device_.toOutput;
}

QPointF GdiCanvas::toOutput(QPointF logical) const
{
    return clampPoint(logicalToOutput().map(logical));
}

QPolygonF GdiCanvas::toOutput(const QPolygonF &logical) const
{
    QPolygonF mapped = logicalToOutput().map(logical);
    for (QPointF &point : mapped)
        point = clampPoint(point);
    return mapped;
}

QPainterPath GdiCanvas::toOutput(const QPainterPath &logical) const
{
    return clampedPath(logicalToOutput().map(logical));
}

QPainterPath clampedPath(QPainterPath path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF point = clampPoint(path.elementAt(i));
        path.setElementPositionAt(i, point.x(), point.y());
    }
    return path;
}

QRegion GdiCanvas::outputRegionOf(const QRegion &deviceRegion) const
{
    // Mapped rectangle by rectangle, so that far-off coordinates are held in range before they
    // become whole numbers.
    QList<QRect> rects;
    for (const QRect &rect : deviceRegion) {
        const QRectF mapped = device_.toOutput.mapRect(QRectF(rect));
        const QPointF topLeft = clampPoint(mapped.topLeft());
        const QPointF bottomRight = clampPoint(mapped.bottomRight());
        rects.push_back(QRect(
            QPoint(static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y()))),
            QPoint(static_cast<int>(std::lround(bottomRight.x())) - 1,
                   static_cast<int>(std::lround(bottomRight.y())) - 1)));
    }
    return regionFromRects(rects);
}

void GdiCanvas::saveState()
{
    if (saved_.size() < kMaxSavedStates)
        saved_.push_back(state_);
}

void GdiCanvas::restoreState(int which)
{
    qsizetype keep;
    if (which < 0) {
        keep = saved_.size() + which;
    } else {
        keep = static_cast<qsizetype>(which) - 1;
    }
    if (keep < 0 || keep >= saved_.size())
        return;
    state_ = saved_[keep];
    saved_.resize(keep);
}

void GdiCanvas::setMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    state_.mapMode = mode;
    if (mode == MM_TEXT) {
        state_.windowExt = {1.0, 1.0};
        state_.viewportExt = {1.0, 1.0};
    } else if (const double millimetres = metricMillimetresPerUnit(mode); millimetres > 0.0) {
        state_.windowExt = {1.0, 1.0};
        state_.viewportExt = {device_.unitsPerMillimetre.width() * millimetres,
                              -device_.unitsPerMillimetre.height() * millimetres};
    }
}

void GdiCanvas::setWindowExt(QSizeF ext)
{
    if (state_.mapMode != MM_ISOTROPIC && state_.mapMode != MM_ANISOTROPIC)
        return;
    if (ext.width() == 0.0 || ext.height() == 0.0 || !std::isfinite(ext.width()) ||
        !std::isfinite(ext.height()))
        return;
    state_.windowExt = ext;
}

void GdiCanvas::setViewportExt(QSizeF ext)
{
    if (state_.mapMode != MM_ISOTROPIC && state_.mapMode != MM_ANISOTROPIC)
        return;
    if (ext.width() == 0.0 || ext.height() == 0.0 || !std::isfinite(ext.width()) ||
        !std::isfinite(ext.height()))
        return;
    state_.viewportExt = ext;
}

void GdiCanvas::setWorldTransform(const QTransform &transform)
{
    if (transformIsSound(transform))
        state_.world = transform;
}

void GdiCanvas::modifyWorldTransform(const QTransform &transform, std::uint32_t mode)
{
    constexpr std::uint32_t MWT_IDENTITY = 1;
    constexpr std::uint32_t MWT_LEFTMULTIPLY = 2;
    constexpr std::uint32_t MWT_RIGHTMULTIPLY = 3;
    constexpr std::uint32_t MWT_SET = 4;
    switch (mode) {
    case MWT_IDENTITY:
        state_.world = QTransform();
        break;
    case MWT_LEFTMULTIPLY:
        setWorldTransform(transform * state_.world);
        break;
    case MWT_RIGHTMULTIPLY:
        setWorldTransform(state_.world * transform);
        break;
    case MWT_SET:
        setWorldTransform(transform);
        break;
    default:
        break;
    }
}

QRgb GdiCanvas::resolveColour(std::uint32_t colorRef) const
{
    if ((colorRef >> 24) == 0x01) {
        const qsizetype index = colorRef & 0xFFFF;
        const QList<QRgb> &colours = state_.palette.colours;
        return index < colours.size() ? colours[index] : qRgb(0, 0, 0);
    }
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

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
    const double scale = std::hypot(transform.m11(), transform.m12());
    double width = std::clamp(pen.width * scale, 1.0, kMaxPenWidth);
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
    if (style == PS_USERSTYLE) {
        for (const double length : pen.dashes)
            dashes << std::clamp(length * scale / width, 0.01, 1000.0);
        if (dashes.size() % 2 != 0)
            dashes << dashes;
    } else {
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
    if (state_.rop2 == R2_BLACK)
        return QBrush(Qt::black);
    if (state_.rop2 == R2_WHITE)
        return QBrush(Qt::white);
    switch (brush.style) {
    case BS_HATCHED: {
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(colour, brush.hatch < 6 ? hatches[brush.hatch] : Qt::SolidPattern);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        if (!brush.pattern.isNull())
            return QBrush(brush.pattern);
        return QBrush(colour);
    default:
        return QBrush(colour);
    }
}

bool GdiCanvas::prepare(const QRectF &outputBounds)
{
    if (!painter_) {
        measured_ = measured_.isNull() ? outputBounds : measured_.united(outputBounds);
        return false;
    }
    const QRectF visible = outputBounds.intersected(QRectF(target_->rect()));
    budget_ -= visible.width() * visible.height() + kOperationCost;
    if (budget_ <= 0.0)
        return false;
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
    budget_ -= (outlineLength(area) + 2.0 * outlineLength(lines)) * kEdgeCostPerPixel;
    if (!prepare(bounds.adjusted(-reach, -reach, reach, reach)))
        return;
    if (!area.isEmpty())
        painter_->fillPath(area, brush);
    if (!lines.isEmpty())
        painter_->strokePath(lines, pen);
}

void GdiCanvas::continueFigure(const QPainterPath &segments, QPointF end)
{
    state_.position = end;
    if (!openPath_) {
        shape(segments, false, true);
        return;
    }
    if (segments.isEmpty())
        return;
    if (!figureOpen_) {
        openPath_->moveTo(segments.elementAt(0));
        figureOpen_ = true;
    }
    for (int i = 1; i < segments.elementCount(); ++i) {
        const QPainterPath::Element element = segments.elementAt(i);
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
    const bool ownPath = !openPath_;
    if (ownPath) {
        openPath_ = QPainterPath();
        figureOpen_ = false;
    }
    const qsizetype count = std::min(points.size(), types.size());
    for (qsizetype i = 0; i < count; ++i) {
        const std::uint8_t kind = types[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO) {
            moveTo(points[i]);
        } else if (kind == PT_LINETO) {
            lineTo(points[i]);
        } else if (kind == PT_BEZIERTO && i + 2 < count) {
            polyBezierTo(QPolygonF({points[i], points[i + 1], points[i + 2]}));
            i += 2;
        }
        if (types[i] & PT_CLOSEFIGURE)
            closeFigure();
    }
    if (ownPath) {
        const QPainterPath path = *openPath_;
        openPath_.reset();
        shape(path, false, true);
    }
}

void GdiCanvas::rectangle(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect.normalized());
    shape(toOutput(path), true, true);
}

void GdiCanvas::roundRect(const QRectF &rect, QSizeF corner)
{
    QPainterPath path;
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
    const QRectF pixel(std::floor(at.x()), std::floor(at.y()), 1.0, 1.0);
    if (!prepare(pixel))
        return;
    painter_->fillRect(pixel, QColor::fromRgb(colour));
}

void GdiCanvas::image(const QRectF &destination, const QImage &source, const QRectF &sourceRect,
                      std::uint32_t rop)
{
    if (source.isNull() || openPath_)
        return;
    const std::uint32_t operation = (rop >> 16) & 0xFF;
    const bool usesSource = ((operation >> 2) ^ operation) & 0x33;
    if (!usesSource) {
        patternBlit(destination, rop);
        return;
    }
    QImage picture = source;
    QRectF from = sourceRect.isEmpty() ? QRectF(source.rect()) : sourceRect;
    QRectF to = destination;
    if (from.width() < 0.0 || from.height() < 0.0)
        from = from.normalized();
    const bool mirrorX = to.width() < 0.0;
    const bool mirrorY = to.height() < 0.0;
    if (mirrorX || mirrorY) {
        picture = picture.mirrored(mirrorX, mirrorY);
        if (mirrorX)
            from.moveLeft(picture.width() - from.right());
        if (mirrorY)
            from.moveTop(picture.height() - from.bottom());
        to = to.normalized();
    }
    constexpr std::uint32_t NOTSRCCOPY = 0x33;
    if (operation == NOTSRCCOPY)
        picture.invertPixels();

    const QTransform transform = logicalToOutput();
    QRectF bounds = transform.mapRect(to);
    bounds = QRectF(clampPoint(bounds.topLeft()), clampPoint(bounds.bottomRight()));
    if (!prepare(bounds))
        return;
    constexpr std::uint32_t SRCAND = 0x88;
    constexpr std::uint32_t SRCPAINT = 0xEE;
    constexpr std::uint32_t SRCINVERT = 0x66;
    if (operation == SRCAND)
        painter_->setCompositionMode(QPainter::CompositionMode_Multiply);
    else if (operation == SRCPAINT)
        painter_->setCompositionMode(QPainter::CompositionMode_Lighten);
    else if (operation == SRCINVERT)
        painter_->setCompositionMode(QPainter::CompositionMode_Difference);
    if (transformIsSound(transform) && std::abs(transform.determinant()) > 1.0e-12) {
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, state_.stretchMode == HALFTONE);
        painter_->setTransform(transform);
        painter_->drawImage(to, picture, from);
    }
}

void GdiCanvas::patternBlit(const QRectF &destination, std::uint32_t rop)
{
    constexpr std::uint32_t BLACKNESS = 0x00;
    constexpr std::uint32_t WHITENESS = 0xFF;
    constexpr std::uint32_t PATCOPY = 0xF0;
    const std::uint32_t operation = (rop >> 16) & 0xFF;
    Brush brush = state_.brush;
    if (operation == BLACKNESS)
        brush = Brush{BS_SOLID, qRgb(0, 0, 0), 0, {}};
    else if (operation == WHITENESS)
        brush = Brush{BS_SOLID, qRgb(255, 255, 255), 0, {}};
    else if (operation != PATCOPY)
        return;
    QPainterPath path;
    path.addRect(destination.normalized());
    const QPainterPath outline = toOutput(path);
    if (openPath_ || !prepare(outline.controlPointRect()))
        return;
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(outputBrush(brush));
    painter_->drawPath(outline);
}

void GdiCanvas::fillRegion(const QRegion &deviceRegion, const Brush &brush)
{
    const QRegion region = outputRegionOf(deviceRegion);
    if (region.isEmpty() || openPath_ || !prepare(region.boundingRect()))
        return;
    painter_->setClipRegion(region, state_.clip ? Qt::IntersectClip : Qt::ReplaceClip);
    painter_->fillRect(region.boundingRect(), outputBrush(brush));
}

void GdiCanvas::frameRegion(const QRegion &deviceRegion, const Brush &brush, QSizeF frame)
{
    const int across = std::clamp(static_cast<int>(std::lround(std::abs(frame.width()))), 1, 1024);
    const int down = std::clamp(static_cast<int>(std::lround(std::abs(frame.height()))), 1, 1024);
    const QRegion inner = deviceRegion.translated(across, 0) & deviceRegion.translated(-across, 0) &
                          deviceRegion.translated(0, down) & deviceRegion.translated(0, -down) & deviceRegion;
    fillRegion(deviceRegion - inner, brush);
}

QRegion GdiCanvas::outputRegion(const QRectF &logicalRect)
{
    const QTransform transform = logicalToOutput();
    if (transform.type() <= QTransform::TxScale) {
        const QRectF mapped = transform.mapRect(logicalRect.normalized());
        const QPointF topLeft = clampPoint(mapped.topLeft());
        const QPointF bottomRight = clampPoint(mapped.bottomRight());
        const int left = static_cast<int>(std::lround(topLeft.x()));
        const int top = static_cast<int>(std::lround(topLeft.y()));
        const int right = static_cast<int>(std::lround(bottomRight.x()));
        const int bottom = static_cast<int>(std::lround(bottomRight.y()));
        if (right <= left || bottom <= top)
            return {};
        return QRegion(left, top, right - left, bottom - top);
    }
    QPainterPath outline;
    outline.addPolygon(toOutput(QPolygonF(logicalRect.normalized())));
    return pathRegion(outline);
}

QRegion GdiCanvas::pathRegion(const QPainterPath &outline)
{
    const QRect bounds = outline.boundingRect().toAlignedRect();
    if (!target_)
        return QRegion(bounds);
    const QRect masked = bounds.intersected(target_->rect());
    budget_ -= static_cast<double>(masked.width()) * masked.height() + kOperationCost;
    if (budget_ <= 0.0)
        return {};
    return regionFromPath(outline, target_->rect());
}

QImage GdiCanvas::charged(QImage picture)
{
    budget_ -= kDecodeCostPerPixel * picture.width() * picture.height() + kOperationCost;
    return budget_ > 0.0 ? picture : QImage();
}

QImage GdiCanvas::decodeBitmap(const ByteReader &info, const ByteReader &bits, std::uint32_t usage,
                               bool ownAlpha)
{
    if (budget_ <= 0.0)
        return {};
    return charged(decodeDib(info, bits, usage, state_.palette, ownAlpha));
}

QImage GdiCanvas::decodePackedBitmap(const ByteReader &packed, std::uint32_t usage)
{
    if (budget_ <= 0.0)
        return {};
    return charged(decodePackedDib(packed, usage, state_.palette));
}

namespace {

// Patterns are small tiles; a file full of large ones would hold their memory to the end.
constexpr int kMaxPatternSide = 256;
constexpr double kPatternCostPerPixel = 64.0;

QImage smallPattern(const QImage &pattern)
{
    return pattern.width() <= kMaxPatternSide && pattern.height() <= kMaxPatternSide ? pattern : QImage();
}

} // namespace

QImage GdiCanvas::decodePattern(const ByteReader &info, const ByteReader &bits, std::uint32_t usage)
{
    const QImage pattern = smallPattern(decodeBitmap(info, bits, usage));
    budget_ -= kPatternCostPerPixel * pattern.width() * pattern.height();
    return pattern;
}

QImage GdiCanvas::decodePackedPattern(const ByteReader &packed, std::uint32_t usage)
{
    const QImage pattern = smallPattern(decodePackedBitmap(packed, usage));
    budget_ -= kPatternCostPerPixel * pattern.width() * pattern.height();
    return pattern;
}

void GdiCanvas::combineClip(const QRegion &region, int mode)
{
    const QRegion everything =
        target_ ? QRegion(target_->rect()) : QRegion(-1 << 20, -1 << 20, 1 << 21, 1 << 21);
    const QRegion current = state_.clip.value_or(everything);
    budget_ -= kRegionCostPerRect * (current.rectCount() + region.rectCount());
    switch (mode) {
    case RGN_AND:
        state_.clip = current & region;
        break;
    case RGN_OR:
        state_.clip = current | region;
        break;
    case RGN_XOR:
        state_.clip = current ^ region;
        break;
    case RGN_DIFF:
        state_.clip = current - region;
        break;
    case RGN_COPY:
        state_.clip = region;
        break;
    default:
        break;
    }
}

void GdiCanvas::intersectClip(const QRectF &rect)
{
    combineClip(outputRegion(rect), RGN_AND);
}

void GdiCanvas::excludeClip(const QRectF &rect)
{
    combineClip(outputRegion(rect), RGN_DIFF);
}

void GdiCanvas::offsetClip(QPointF offset)
{
    if (!state_.clip)
        return;
    const QPointF shift = toOutput(offset) - toOutput(QPointF());
    state_.clip->translate(static_cast<int>(std::lround(shift.x())),
                           static_cast<int>(std::lround(shift.y())));
    // Repeated offsets must not carry the clip out of the range of whole numbers.
    const QRect range(-1 << 22, -1 << 22, 1 << 23, 1 << 23);
    *state_.clip &= range;
}

void GdiCanvas::selectClipRegion(const std::optional<QRegion> &deviceRegion, int mode)
{
    if (!deviceRegion) {
        if (mode == RGN_COPY)
            state_.clip.reset();
        return;
    }
    combineClip(outputRegionOf(*deviceRegion), mode);
}

void GdiCanvas::beginPath()
{
    openPath_ = QPainterPath();
    figureOpen_ = false;
    finishedPath_ = QPainterPath();
}

void GdiCanvas::endPath()
{
    if (!openPath_)
        return;
    finishedPath_ = *openPath_;
    openPath_.reset();
}

void GdiCanvas::closeFigure()
{
    if (openPath_) {
        openPath_->closeSubpath();
        figureOpen_ = false;
    }
}

void GdiCanvas::abortPath()
{
    openPath_.reset();
    finishedPath_ = QPainterPath();
}

void GdiCanvas::fillPath()
{
    endPath();
    QPainterPath path = finishedPath_;
    finishedPath_ = QPainterPath();
    shape(path, true, false);
}

void GdiCanvas::strokePath()
{
    endPath();
    QPainterPath path = finishedPath_;
    finishedPath_ = QPainterPath();
    shape(path, false, true);
}

void GdiCanvas::strokeAndFillPath()
{
    endPath();
    QPainterPath path = finishedPath_;
    finishedPath_ = QPainterPath();
    shape(path, true, true);
}

void GdiCanvas::selectClipPath(int mode)
{
    endPath();
    const QPainterPath path = finishedPath_;
    finishedPath_ = QPainterPath();
    QPainterPath outline = path;
    outline.setFillRule(state_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    combineClip(pathRegion(outline), mode);
}

void GdiCanvas::widenPath()
{
    endPath();
    const QPen pen = outputPen();
    if (pen.style() == Qt::NoPen || finishedPath_.isEmpty())
        return;
    QPainterPathStroker stroker(pen);
    finishedPath_ = stroker.createStroke(finishedPath_);
}

} // namespace glyfana::metafile
