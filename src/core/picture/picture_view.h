#pragma once

#include "core/render/colour.h"

#include <QImage>

namespace glyfana {

// A loaded picture as an image window shows it: natural size, its transparent parts
// showing the ground colour (colour ①). The result is opaque (Format_RGB32). A picture handed
// over (moved in) is composed in its own buffer, so that a large one is not held twice.
QImage composeOnGround(QImage picture, Colour ground);

} // namespace glyfana
