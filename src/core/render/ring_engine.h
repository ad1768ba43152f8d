#pragma once

#include "core/render/colour.h"
#include "core/render/coverage_region.h"
#include "core/render/layers.h"
#include "core/render/text_outlines.h"
#include "core/text/make_font.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace glyfana {

class TextRasterCache;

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

// The text's colour glyphs in their own colours, laid over the picture where the last layer (the
// face) puts the text; the rings have grown around their silhouettes already.
void paintColourGlyphs(QImage &picture, const TextFont &font, const QString &text,
                       const std::vector<Layer> &layers);
// The same, from colour glyphs the caller has already taken from the text's outlines.
void paintColourPictures(QImage &picture, const std::vector<ColourPicture> &pictures,
                         const std::vector<Layer> &layers);

// Hands each layer's coverage to paint in order, as a region that holds only where the layer may
// be (the reference engine's is the picture's size), so that no picture-sized coverage is kept.
void forEachLayerCoverage(const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                          QSize picture, RingEngine engine, TextRasterCache *cache,
                          const std::function<void(const Layer &, const CoverageRegion &)> &paint);

} // namespace glyfana
