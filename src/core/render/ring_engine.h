#pragma once

#include "core/render/colour.h"
#include "core/render/layers.h"
#include "core/text/make_font.h"

#include <QImage>
#include <QString>

#include <vector>

namespace glyfana {

enum class RingEngine
{
    Fast,      // coverage from one raster of the text per redraw
    Reference, // every stamp drawn literally (slow; for verification)
};

// The coverage of one layer: the union (maximum) of all its rings, the size of the picture.
QImage layerCoverage(const TextFont &font, const QString &text, const Layer &layer, QSize picture,
                     RingEngine engine);

// The coverages of several layers of one text, in order: the fast engine rasterises it once.
std::vector<QImage> layerCoverages(const TextFont &font, const QString &text,
                                   const std::vector<Layer> &layers, QSize picture, RingEngine engine);

// Paints colour over the picture where the coverage says, once: antialiased edges stay soft.
void compositeCoverage(QImage &picture, const QImage &coverage, Colour colour);

// Paints the layers over the picture in order, each in the colour of its slot.
void paintLayers(QImage &picture, const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                 const ColourSet &colours, RingEngine engine);

} // namespace glyfana
