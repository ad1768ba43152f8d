/*
 * Fills and frames regions, keeps the clip and manages the path being recorded. The clip lives in
 * state_.clip as a region of output pixels, and having no value means unclipped, which differs
 * from an empty region that hides everything. A path grows in openPath_, moves to finishedPath_ in
 * endPath(), and is used up by filling, stroking or clipping, which end an open path themselves.
 * Region work is charged to the drawing budget.
 */
#include "core/picture/metafile/canvas_limits.h"
#include "core/picture/metafile/gdi_canvas.h"
#include "core/picture/metafile/regions.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace glyfana::metafile {

void GdiCanvas::fillRegion(const QRegion &deviceRegion, const Brush &brush)
{
    const QRegion region = outputRegionOf(deviceRegion);
    if (region.isEmpty() || openPath_ || !prepare(region.boundingRect()))
        return;
    // The region narrows the state's clip when there is one. drawThroughRasterOperation() sets
    // that clip on the layer's painter before the callback runs, so the same choice holds there.
    const Qt::ClipOperation clip = state_.clip ? Qt::IntersectClip : Qt::ReplaceClip;
    if (rasterOperationReadsPicture(state_.rop2)) {
        drawThroughRasterOperation(region.boundingRect(), [&](QPainter &painter) {
            painter.setClipRegion(region, clip);
            painter.fillRect(region.boundingRect(), outputBrush(brush));
        });
        return;
    }
    // The clip gives the fill its shape; the rectangle painted is just the bounding box.
    painter_->setClipRegion(region, clip);
    painter_->fillRect(region.boundingRect(), outputBrush(brush));
}

void GdiCanvas::frameRegion(const QRegion &deviceRegion, const Brush &brush, QSizeF frame)
{
    const int across = std::clamp(static_cast<int>(std::lround(std::abs(frame.width()))), 1, 1024);
    const int down = std::clamp(static_cast<int>(std::lround(std::abs(frame.height()))), 1, 1024);
    // Shifting the region both ways and intersecting leaves the part at least a frame away from
    // the border. For a 10 by 10 square and a 2 by 1 frame that is 2 to 8 across and 1 to 9 down.
    // A region too thin to have such a part is filled whole.
    const QRegion inner = deviceRegion.translated(across, 0) & deviceRegion.translated(-across, 0) &
                          deviceRegion.translated(0, down) & deviceRegion.translated(0, -down) & deviceRegion;
    fillRegion(deviceRegion - inner, brush);
}

QRegion GdiCanvas::outputRegion(const QRectF &logicalRect)
{
    const QTransform transform = logicalToOutput();
    // Without rotation or shear, edges are rounded to whole pixels, so rectangles sharing an edge
    // neither overlap nor leave a gap: 0 to 10.4 and 10.4 to 20 become 0 to 10 and 10 to 20. Other
    // transforms need the costlier path mask.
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
    // With no target to mask against, the bounding box stands in for the outline.
    if (!target_)
        return QRegion(bounds);
    const QRect masked = bounds.intersected(target_->rect());
    budget_ -= static_cast<double>(masked.width()) * masked.height() + kOperationCost;
    if (budget_ <= 0.0)
        return {};
    return regionFromPath(outline, target_->rect());
}

void GdiCanvas::combineClip(const QRegion &region, int mode)
{
    // Operations such as RGN_DIFF need something to work on, so a missing clip counts as the whole
    // target, or without one as a square reaching 1048576 units each way from the origin.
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
    // An unknown mode leaves the clip unchanged.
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
    // Subtracting the mapped origin removes the translation: at scale 2 and shift 50, an offset of
    // 3 gives 56 - 50 = 6 pixels.
    const QPointF shift = toOutput(offset) - toOutput(QPointF());
    state_.clip->translate(static_cast<int>(std::lround(shift.x())),
                           static_cast<int>(std::lround(shift.y())));
    // Repeated offsets must not carry the clip out of the range of whole numbers.
    const QRect range(-1 << 22, -1 << 22, 1 << 23, 1 << 23);
    *state_.clip &= range;
}

void GdiCanvas::selectClipRegion(const std::optional<QRegion> &deviceRegion, int mode)
{
    // No region with RGN_COPY removes the clip altogether; with other modes it changes nothing.
    if (!deviceRegion) {
        if (mode == RGN_COPY)
            state_.clip.reset();
        return;
    }
    combineClip(outputRegionOf(*deviceRegion), mode);
}

// Starting a path throws away both an open and a finished one.
void GdiCanvas::beginPath()
{
    openPath_ = QPainterPath();
    figureOpen_ = false;
    finishedPath_ = QPainterPath();
}

void GdiCanvas::endPath()
{
    // An earlier finished path survives a call without an open one, so the methods below work
    // whether or not the path was ended first.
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
    // The path is taken out before drawing, so it can be used only once. The two flags choose
    // filling and outlining.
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
    // The state's fill mode decides whether overlapping parts of the path are inside the clip.
    outline.setFillRule(state_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    combineClip(pathRegion(outline), mode);
}

// Replaces the finished path by the outline of its stroke and keeps it for a later fill or clip.
// Without a visible pen or a path nothing changes.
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
