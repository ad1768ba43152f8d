#pragma once

#include "core/vector/vector_lettering.h"

#include <QIODevice>
#include <QString>

namespace glyfana {

// Writes the lettering as a one-page PDF into the device: the page is the picture's size in
// points (one pixel to a point, 72 to the inch) and each layer one filled path in its colour, in
// drawing order; no font is embedded, since no text is drawn. An empty string, or why it failed.
QString writePdf(const VectorLettering &lettering, QIODevice &out);

} // namespace glyfana
