/*
 * Turns a design's numbers into the list of rings to draw. Widths and extrusion depth are rounded
 * to whole pixels first, and decorationLayers then arranges them by type, widest outline first, so
 * that each later layer lies on the ones before.
 */
#include "core/render/layers.h"

#include "core/text/rounding.h"

namespace glyfana {

RingWidths ringWidths(int bordering)
{
    // A bordering of 7 gives 12.6, 8.4 and 4.2, so 13, 8 and 4.
    return {static_cast<int>(roundToWhole(bordering * 1.8)), static_cast<int>(roundToWhole(bordering * 1.2)),
            static_cast<int>(roundToWhole(bordering * 0.6))};
}

RingWidths scaledRingWidths(RingWidths widths, int scale)
{
    // Scales the rounded widths: 13 doubles to 26, where rounding 25.2 would give 25.
    return {widths.wide * scale, widths.middle * scale, widths.narrow * scale};
}

int extrusionSteps(int solid, double size)
{
    // Solid 5 at size 20 gives 1 step. The count is cut to 16 bits, so one past 32767 can turn
    // negative, and type 0 then gets outlines without rings.
    return static_cast<int>(static_cast<short>(roundToWhole(solid * size * 0.01)));
}

std::vector<Layer> decorationLayers(int type, const RingWidths &widths, int steps, int shadowOffset,
                                    QPoint centre, bool rounded)
{
    const auto at = [&](int slot, int halfSide) { return Layer{slot, {Ring{halfSide, centre}}}; };
    std::vector<Layer> layers;
    switch (type) {
    case 0: {
        const int halfSides[3] = {widths.wide, widths.middle, widths.narrow};
        for (int slot = 1; slot <= 3; ++slot) {
            Layer layer{slot, {}};
            for (int k = 1; k <= steps; ++k)
                layer.rings.push_back({halfSides[slot - 1], centre + QPoint(k, k)});
            layers.push_back(layer);
        }
        layers.push_back(at(4, 1));
        break;
    }
    case 1:
        layers = {at(1, widths.wide), at(2, widths.middle), at(3, widths.narrow), at(4, 1)};
        break;
    case 2:
        layers = {at(1, widths.middle), at(2, widths.narrow), at(3, 1)};
        break;
    case 3:
        layers = {at(1, widths.narrow), at(2, 1)};
        break;
    case 4:
        layers = {Layer{1, {Ring{1, centre + QPoint(shadowOffset, shadowOffset)}}}, at(2, 1)};
        break;
    case 5:
        layers = {at(1, 1)};
        break;
    default:
        break;
    }
    // Every layer before the face of the outlined types is an outline.
    if (rounded && type >= 0 && type <= 3) {
        // Stopping one short leaves out the face, which is the last layer.
        for (size_t i = 0; i + 1 < layers.size(); ++i)
            layers[i].rounded = true;
    }
    return layers;
}

} // namespace glyfana
