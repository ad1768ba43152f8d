#pragma once

#include <QPainterPath>
#include <QRectF>

namespace glyfana::metafile {

// Outlines cut down to what lies near the picture, so that the rasterizer, which walks every
// edge in full, does not spend its time far outside it.

// The parts of an outline's lines and curves that reach into keep, as open pieces; stroking them
// draws the same inside keep shrunk by the pen's reach.
QPainterPath clipForStroke(const QPainterPath &outline, const QRectF &keep);

// The outline's areas inside keep, by the outline's own fill rule.
QPainterPath clipForFill(const QPainterPath &outline, const QRectF &keep);

} // namespace glyfana::metafile
