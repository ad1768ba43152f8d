#pragma once

#include "core/render/colour.h"
#include "core/render/coverage_region.h"
#include "core/render/effects.h"
#include "core/render/layers.h"
#include "core/render/ring_engine.h"
#include "core/text/make_font.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace glyfana {

// How one coverage is coloured: one colour, or a gradient from it across the coverage's bounds.
struct CoveragePaint
{
    Colour colour = 0;
    std::optional<Gradient> gradient;
    // The coverage painted next, when it is known already: where it is full it hides this one.
    const CoverageRegion *paintedNext = nullptr;
};

// Whether the caller paints every coverage it is handed in turn over the same picture, so that
// pixels the next one covers fully are painted over anyway and may be left.
enum class LaterCoverages
{
    NotPainted,
    PaintedOver
};

// Opaque pictures stay opaque; premultiplied ones take the coverage as the paint's alpha.
enum class PictureKind
{
    Opaque,
    Premultiplied
};

// Whether the effects make painting a pixel cost more than a plain fill or blend, so that knowing
// which pixels the next layer hides pays for holding two layers' coverages at once.
bool worthPaintingHiddenPixelsOnce(const LetteringEffects &effects, int decorationType);

// Paints the coverage over the picture once, where the two overlap.
void paintCoverage(QImage &picture, const CoverageRegion &coverage, const CoveragePaint &paint,
                   PictureKind kind, LaterCoverages later = LaterCoverages::NotPainted);

// A coverage painted in one colour.
struct PlainCoverage
{
    const CoverageRegion *coverage = nullptr;
    Colour colour = 0;
};

// Paints the coverages over the picture in order, all of them in one pass over its rows: the same
// pixels as paintCoverage painting each in turn. An opaque picture's pixels must be opaque. With a
// flat ground, the picture is taken to be filled with that pixel first, and is never read.
void paintPlainCoverages(QImage &picture, const std::vector<PlainCoverage> &coverages, PictureKind kind,
                         std::optional<QRgb> flatGround = {});

// The lettering as it is painted: every layer in order, each in its slot's colour or gradient,
// preceded by the glow (the outermost layer blurred) and with type 4's shadow blurred when the
// effects ask. Only the blurred coverages' parts inside the picture are computed; the layers'
// own coverages lie inside it already.
void forEachPaintedCoverage(const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                            int decorationType, const ColourSet &colours, const LetteringEffects &effects,
                            QSize picture, RingEngine engine, TextRasterCache *cache,
                            const std::function<void(const CoverageRegion &, const CoveragePaint &)> &paint);

} // namespace glyfana
