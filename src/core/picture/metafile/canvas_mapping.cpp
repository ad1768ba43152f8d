/*
 * Maps logical coordinates to output pixels through the world transform, the page transform and
 * the device's own transform, in that order. The map mode, extents and world transform live in
 * state_, which saveState() and restoreState() push and pop as a whole. Setters ignore unusable
 * values and keep the former ones, so the extents they store don't give pageTransform() a zero
 * divisor. Mapped points and paths are clamped before they reach the painter.
 */
#include "core/picture/metafile/canvas_limits.h"
#include "core/picture/metafile/gdi_canvas.h"
#include "core/picture/metafile/regions.h"

#include <algorithm>
#include <cmath>

namespace glyfana::metafile {

namespace {

constexpr qsizetype kMaxSavedStates = 1024;

// Zero marks a mode without a fixed physical unit, which setMapMode() relies on to tell the metric
// modes apart.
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

} // namespace

QTransform GdiCanvas::pageTransform() const
{
    const DcState &s = state_;
    double scaleX = s.viewportExt.width() / s.windowExt.width();
    double scaleY = s.viewportExt.height() / s.windowExt.height();
    // Both axes take the smaller scale but keep their own sign. A window of 100 by 100 with a
    // viewport of 300 by -200 gives 3 and -2, which become 2 and -2.
    if (s.mapMode == MM_ISOTROPIC) {
        const double common = std::min(std::abs(scaleX), std::abs(scaleY));
        scaleX = std::copysign(common, scaleX);
        scaleY = std::copysign(common, scaleY);
    }
    // The translation puts the window origin exactly on the viewport origin.
    return {scaleX,
            0.0,
            0.0,
            scaleY,
            s.viewportOrg.x() - s.windowOrg.x() * scaleX,
            s.viewportOrg.y() - s.windowOrg.y() * scaleY};
}

QTransform GdiCanvas::logicalToOutput() const
{
    // Qt multiplies row vectors from the left, so the leftmost transform is applied first.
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

// Control points of curves are elements too and are clamped like end points, which can bend a
// curve that reaches far outside.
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
        // QRect includes its last row and column, hence the minus one: edges at 10 and 20 become
        // pixels 10 to 19, and neighbouring rectangles meet without overlapping.
        rects.push_back(QRect(
            QPoint(static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y()))),
            QPoint(static_cast<int>(std::lround(bottomRight.x())) - 1,
                   static_cast<int>(std::lround(bottomRight.y())) - 1)));
    }
    return regionFromRects(rects);
}

void GdiCanvas::saveState()
{
    // Past the limit a save is dropped silently, so a later relative restore counts from the last
    // state that was stored.
    if (saved_.size() < kMaxSavedStates)
        saved_.push_back(state_);
}

void GdiCanvas::restoreState(int which)
{
    qsizetype keep;
    // Negative numbers count back from the newest state, positive ones count from 1 at the oldest.
    // With three states saved, -1 gives index 2 and 1 gives index 0. Zero gives -1 and is ignored.
    if (which < 0) {
        keep = saved_.size() + which;
    } else {
        keep = static_cast<qsizetype>(which) - 1;
    }
    if (keep < 0 || keep >= saved_.size())
        return;
    state_ = saved_[keep];
    // The restored state and those saved after it leave the stack.
    saved_.resize(keep);
}

void GdiCanvas::setMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    state_.mapMode = mode;
    // The isotropic and anisotropic modes fall through both branches and keep the extents in
    // force.
    if (mode == MM_TEXT) {
        state_.windowExt = {1.0, 1.0};
        state_.viewportExt = {1.0, 1.0};
    } else if (const double millimetres = metricMillimetresPerUnit(mode); millimetres > 0.0) {
        state_.windowExt = {1.0, 1.0};
        // The negative height turns the y axis upwards, as the metric modes require.
        state_.viewportExt = {device_.unitsPerMillimetre.width() * millimetres,
                              -device_.unitsPerMillimetre.height() * millimetres};
    }
}

void GdiCanvas::setWindowExt(QSizeF ext)
{
    // The other modes fix their own extents, so a record can't change them there.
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
    // A left product applies the new transform before the existing one, a right product after it.
    // Both pass through setWorldTransform(), so an unsound product leaves the old transform in
    // place.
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
    // A high byte of 1 makes the low 16 bits a palette index, and an index past the palette gives
    // black. Otherwise red is the lowest byte: 0x0000FF is pure red.
    if ((colorRef >> 24) == 0x01) {
        const qsizetype index = colorRef & 0xFFFF;
        const QList<QRgb> &colours = state_.palette.colours;
        return index < colours.size() ? colours[index] : qRgb(0, 0, 0);
    }
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

} // namespace glyfana::metafile
