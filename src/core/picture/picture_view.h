#pragma once

#include "core/render/colour.h"

#include <QImage>

namespace glyfana {

// A loaded picture as an image window shows it: natural size, its transparent parts
// showing the ground colour (colour ①). The result is opaque (Format_RGB32). A picture handed
// over (moved in) is composed in its own buffer, so that a large one is not held twice. Where
// groundXor (a loaded icon's pixels that change the ground) is not black, the ground is XORed
// with it: an inverting pixel on #336699 shows #CC9966.
QImage composeOnGround(QImage picture, Colour ground, const QImage &groundXor = {});

// A loaded picture for a transparent ground, which has no colour to change: the pixels that
// would change the ground are opaque black, and the transparent pixels touching them (the eight
// around each) opaque white, so that a cursor's strokes show over anything. Without groundXor the
// picture is returned as it is.
QImage withGroundChangesShown(QImage picture, const QImage &groundXor);

} // namespace glyfana
