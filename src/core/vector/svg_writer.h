#pragma once

#include "core/vector/vector_lettering.h"

#include <QByteArray>

namespace glyfana {

// The lettering as an SVG document: the picture's size in pixels as its size and view box, and
// each layer a group (an Inkscape layer, with its id and label) holding one filled path in the
// layer's colour, in drawing order. Positions are written to a hundredth of a pixel.
QByteArray svgDocument(const VectorLettering &lettering);

} // namespace glyfana
