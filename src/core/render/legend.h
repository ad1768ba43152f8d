#pragma once

#include "core/render/colour.h"
#include "core/render/effects.h"
#include "core/render/ring_engine.h"
#include "core/text/text_style.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

namespace glyfana {

// The colour legend shows this sample in every design.
QString legendSample();

// The legend's fixed font: "ＭＳ Ｐゴシック" at 20 points, plain, as wide as it comes.
FontSpec legendFontSpec();

// The sample's anchor (centre of the baseline), the start of the label strip, the left edge of
// the printed numbers and the fixed outline half-sides.
constexpr QPoint kLegendAnchor{30, 40};
constexpr int kLegendStripLeft = 60;
constexpr int kLegendNumberLeft = 70;
constexpr int kLegendLineEnd = 65;

// One printed number of the legend: its colour slot, the top of its text, and the leader line
// that points from the layer it names to the number.
struct LegendRow
{
    int slot = 0;
    int top = 0;
    QPoint lineFrom;
    QPoint lineTo;
};

// The rows of a decoration type, top to bottom; none outside 0 to 5.
const std::vector<LegendRow> &legendRows(int type);

// The circled number of a slot: "①" for slot 0 … "⑤" for slot 4.
QString slotNumber(int slot);

struct LegendInputs
{
    ColourSet colours{};
    int decorationType = 1; // anything outside 0 to 5 shows only the ground and the strip
    int solid = 5;          // the shadow's offset
    Colour windowColour = rgbColour(240, 240, 240);
    QFont numberFont;     // the box's own font, for the numbers
    bool rounded = false; // round outlines, as the design's Rounded
    // A slot with a gradient shows both its colours, in the sample and in its number.
    std::array<std::optional<Gradient>, 5> gradients{};

    friend bool operator==(const LegendInputs &, const LegendInputs &) = default;
};

// The legend picture: the sample in the type's layers on colour ① at the left, the strip in the
// window colour from x = 60, the numbers in their colours with their leader lines (that of ①
// always white); a gradient slot's number runs from its colour down to the second.
// A scale above 1 draws it that many times larger in every length, for a screen of that many
// device pixels to each logical one.
QImage legendPicture(const LegendInputs &inputs, QSize size, RingEngine engine = RingEngine::Fast,
                     int scale = 1);

} // namespace glyfana
