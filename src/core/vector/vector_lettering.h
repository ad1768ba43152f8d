#pragma once

#include "core/render/colour.h"
#include "core/render/print_font.h"

#include <QBrush>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace glyfana {

// Positions of vector lettering are whole 1/256 pixels from the picture's top left corner: the
// grid the text raster places its outlines on, so both start from the same points.
struct VectorPoint
{
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const VectorPoint &) const = default;
};
using VectorContour = std::vector<VectorPoint>;

// What a layer paints, which also names it for an editor or a cutter.
enum class VectorRole
{
    Ground,
    Glow,
    Extrusion,
    Shadow,
    Outline,
    Face,
};

// One layer: closed contours filled in one colour by the non-zero rule. Outer contours turn one
// way and holes the other, none crosses another, and none holds a point on a straight line
// between its neighbours.
struct VectorLayer
{
    VectorRole role = VectorRole::Face;
    int colourSlot = 0;
    Colour colour = 0;
    std::vector<VectorContour> contours;
    // A gradient from colour to toColour along line (in pixels), as the picture's layer has it.
    struct Gradient
    {
        QLineF line;
        Colour toColour = 0;
    };
    std::optional<Gradient> gradient;
    // A softened layer (the glow, a soft shadow) as the picture's own pixels, premultiplied and
    // the lettering's size, drawn instead of contours; null for the others.
    QImage pixels;
    // Colour glyphs, which have no outlines, as their own pixels (premultiplied) drawn over the
    // face's fill with their top left corner at topLeft.
    struct Picture
    {
        QImage pixels;
        QPoint topLeft;
    };
    std::vector<Picture> pictures;
};

// The layer's name as a person reads it ("outline 2", "face"): its role and, for the rings, the
// number of its colour; and the same as an XML id ("outline-2").
QString layerLabel(const VectorLayer &layer);
QString layerId(const VectorLayer &layer);

struct VectorLettering
{
    QSize size;                      // in pixels
    std::vector<VectorLayer> layers; // in drawing order, the ground first unless it is transparent
};

// The lettering of a design as outlines, the same shapes the picture's layers cover: the text's
// own fills united, each ring the text grown by the square of its half-side (or by the disc, for
// rounded rings), an extrusion the text swept down the diagonal and then grown, the shadow the
// face moved. Only the part inside kept (a rectangle of the canvas) is kept, moved to the origin.
// A glow and a soft shadow come as the picture's own pixels, and so do colour glyphs, in the face.
VectorLettering vectorLettering(const ImageDesign &design, int decorationType, QSize canvas,
                                QPoint pictureOffsetTwips, QRect kept, bool transparent);

// The layer as a painter path in pixels.
QPainterPath layerPath(const VectorLayer &layer);

// How a painter fills the layer: its colour, or its gradient.
QBrush layerBrush(const VectorLayer &layer);

} // namespace glyfana
