#pragma once

#include "core/render/effects.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace glyfana {

// Where the ground picture's whole lies on a picture of this size when it is scaled to cover or
// fit it, centred (a tiled one keeps its own size at the top left).
QRect groundPlacement(QSize ground, QSize picture, GroundFit fit);

// Draws the ground picture over the picture, as its fit says; an empty one changes nothing.
void drawGround(QImage &picture, const GroundPicture &ground);

} // namespace glyfana
