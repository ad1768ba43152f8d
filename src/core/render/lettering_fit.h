#pragma once

#include "core/render/print_font.h"
#include "core/render/ring_engine.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace glyfana {

class FastRingEngine;

// Where the lettering's ink lies around its reference point, measured whole on a canvas grown
// until nothing touches its edges. complete is false when the lettering is too large to measure
// whole (more than kMeasureSide pixels on a side); the bounds are then what could be measured.
struct LetteringExtent
{
    QRect bounds;
    bool complete = true;
};
constexpr int kMeasureSide = 65536;
// Nothing when the design draws no ink at all.
std::optional<LetteringExtent> letteringExtent(const ImageDesign &design, int decorationType,
                                               RingEngine engine = RingEngine::Fast);

// The lettering's box around its reference point by the glyphs' own measures, found without
// drawing (nothing when the text has no ink); tolerance says by how much it may miss the measured
// bounds on any side (turned glyphs' boxes are wider than their ink). For refusing at once a text
// far too large to draw.
struct MeasuredBox
{
    QRect box;
    int tolerance = 0;
};
std::optional<MeasuredBox> measuredLetteringBox(const ImageDesign &design, int decorationType);

// A picture that is exactly the lettering's bounds plus margin pixels on every side: drawn with
// this size and picture offset it equals the lettering drawn on a large enough canvas and cut to
// those bounds. complete as in LetteringExtent.
struct FittedPicture
{
    QSize picture;
    QPoint pictureOffsetTwips;
    bool complete = true;
};
std::optional<FittedPicture> fitPictureSize(const ImageDesign &design, int decorationType, int margin,
                                            RingEngine engine = RingEngine::Fast);

// For a picture box at a fixed place (an image window's): the smallest picture size whose picture,
// drawn by the reference-point rule, holds every ink pixel at least margin pixels from its edges.
std::optional<QSize> fittedBoxSize(const ImageDesign &design, int decorationType, int margin,
                                   QPoint pictureOffsetTwips = kImagePictureOffsetTwips,
                                   RingEngine engine = RingEngine::Fast);

// Whether lettering drawn on this picture runs past its edges. Cheap for lettering well inside:
// only lettering near or over the edges is measured.
bool letteringCutByPicture(const ImageDesign &design, int decorationType, QSize picture,
                           QPoint pictureOffsetTwips = kImagePictureOffsetTwips,
                           RingEngine engine = RingEngine::Fast);

// Whether the cut is told by the fast engine's raster alone: the engine draws the lettering and
// nothing blurred is painted past the layers.
bool cutToldByRaster(const ImageDesign &design, int decorationType, RingEngine engine);

// The same for the layers an engine draws on this picture, from the raster it grows them from: a
// square ring's ink reaches exactly its half-side past the text's, and a round ring is grown only
// where it may pass the edges. The engine must have drawn its own raster, not a cache's.
bool layersRunPastPicture(const FastRingEngine &engine, const std::vector<Layer> &layers, QSize picture);

} // namespace glyfana
