#pragma once

#include <QPoint>

#include <vector>

namespace glyfana {

// The outline half-sides of a Bordering: 1.8, 1.2 and 0.6 times it, halves to even.
struct RingWidths
{
    int wide = 0;
    int middle = 0;
    int narrow = 0;
};
RingWidths ringWidths(int bordering);
// The same rings on a picture drawn that many times larger: the widths stay whole.
RingWidths scaledRingWidths(RingWidths widths, int scale);

// Extrusion steps of the solid type: Solid × size × 0.01, halves to even.
int extrusionSteps(int solid, double size);

// One ring: the text grown by the full square of half-side halfSide around a reference point.
struct Ring
{
    int halfSide = 0;
    QPoint point;
};

// One layer: rings painted in one colour slot (0 = colour ① … 4 = colour ⑤) as one coverage;
// a rounded layer grows the text by a disc instead of the square (round_dilation.h).
struct Layer
{
    int colourSlot = 0;
    std::vector<Ring> rings;
    bool rounded = false;
};

// The layers of a decoration type, in drawing order, the face last. A type outside 0 to 5 has
// none. Type 0 extrudes each outline over steps k = 1 … steps at (centre + (k, k)); type 4 puts
// its shadow at centre + (shadowOffset, shadowOffset). Rounded makes the outlines round; the face
// and the shadow, its copy, keep the square.
std::vector<Layer> decorationLayers(int type, const RingWidths &widths, int steps, int shadowOffset,
                                    QPoint centre, bool rounded = false);

} // namespace glyfana
