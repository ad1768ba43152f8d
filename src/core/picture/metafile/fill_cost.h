#pragma once

#include <QPainterPath>

namespace glyfana::metafile {

// Steps the rasterizer takes to fill outline on a picture height rows tall, each edge counted
// multiplicity times (a stroke fills an outline with both sides of every edge).
//
// The rasterizer keeps the cells of a band of rows in a small pool and starts the band again,
// halved, whenever the pool overflows; every edge crossing a band is walked row by row again each
// time. An outline of many long edges that cross one another, such as a star polygon, makes
// thousands of one-row bands, each walking every edge, although its area and length are small.
double fillSweepSteps(const QPainterPath &outline, int width, int height, double multiplicity = 1.0);

} // namespace glyfana::metafile
