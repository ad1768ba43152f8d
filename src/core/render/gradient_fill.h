#pragma once

#include "core/render/colour.h"
#include "core/render/effects.h"
#include "core/render/pixel_blend.h"

#include <QLineF>
#include <QRect>

#include <cstdint>

namespace glyfana {

// A gradient laid over one rectangle: the pixel centres at its two far corners along the angle
// take the two colours exactly, every other pixel the mix of its place between them in 256 steps.
class GradientRamp
{
public:
    GradientRamp(Colour from, const Gradient &gradient, QRect bounds);

    // Row y from column x on, for the blends.
    RampRow row(int x, int y) const;

private:
    Colour m_from;
    Colour m_to;
    RampColours m_colours;
    // Weights in steps × 65536, whole numbers so that every build adds them alike: at (x, y)
    // the weight is m_origin + x × m_perColumn + y × m_perRow.
    std::int64_t m_origin = 0;
    std::int64_t m_perColumn = 0;
    std::int64_t m_perRow = 0;
};

// The segment a gradient over these pixels runs along, in the picture's continuous coordinates
// (a pixel's centre at its column and row plus a half): from where it is all the first colour to
// where it is all the second. Outlines filled along it match the pixels GradientRamp colours.
QLineF gradientLine(const Gradient &gradient, QRect bounds);

} // namespace glyfana
