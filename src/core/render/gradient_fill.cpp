/*
 * Lays a linear colour ramp over a rectangle of pixels. An angle becomes a direction, the
 * rectangle's corner pixels are projected on it, and the span between the least and greatest
 * projection is spread over 255 steps held as fixed-point weights. The constructor does this once,
 * and row() then only multiplies and adds. gradientLine finds the same span from the same two
 * helpers, so the segment and the pixel ramp agree.
 */
#include "core/render/gradient_fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace glyfana {

namespace {

// The direction of an angle, exact at the quarter turns, so that a gradient down the picture has
// no slope along its rows.
void directionOf(int angle, double &x, double &y)
{
    // The second remainder brings negative angles into 0 to 359: -90 gives -90, then 270.
    const int turned = ((angle % 360) + 360) % 360;
    switch (turned) {
    case 0:
        x = 1, y = 0;
        return;
    case 90:
        x = 0, y = 1;
        return;
    case 180:
        x = -1, y = 0;
        return;
    case 270:
        x = 0, y = -1;
        return;
    default: {
        const double radians = turned * std::numbers::pi / 180.0;
        x = std::cos(radians);
        y = std::sin(radians);
    }
    }
}

constexpr double kFixedOne = 65536.0;

// The least and greatest projection of the bounds' corner pixels on the direction.
std::pair<double, double> spanAlong(QRect bounds, double dx, double dy)
{
    // A projection is linear, so its extremes over the rectangle lie at corners. right() and
    // bottom() are the last pixels inside, not one past them.
    const double corners[4] = {
        bounds.left() * dx + bounds.top() * dy, bounds.right() * dx + bounds.top() * dy,
        bounds.left() * dx + bounds.bottom() * dy, bounds.right() * dx + bounds.bottom() * dy};
    return {*std::min_element(corners, corners + 4), *std::max_element(corners, corners + 4)};
}

} // namespace

GradientRamp::GradientRamp(Colour from, const Gradient &gradient, QRect bounds)
    : m_from(from), m_to(gradient.to), m_colours(rampColours(from, gradient.to))
{
    // Empty bounds leave all three weights at zero, so every pixel gets the same weight.
    if (bounds.isEmpty())
        return;
    double dx = 0;
    double dy = 0;
    directionOf(gradient.angle, dx, dy);
    const auto [low, high] = spanAlong(bounds, dx, dy);
    // A single pixel, or one row under a 90 degree angle, has no length along the direction; going
    // on would divide by zero.
    if (high - low <= 0)
        return;
    // Columns 0 to 255 at angle 0 give a scale of 65536, one whole step per column.
    const double scale = 255.0 / (high - low) * kFixedOne;
    m_perColumn = std::llround(dx * scale);
    m_perRow = std::llround(dy * scale);
    // Shifts the weights so that the corner with the least projection has weight 0.
    m_origin = std::llround(-low * scale);
}

QLineF gradientLine(const Gradient &gradient, QRect bounds)
{
    double dx = 0;
    double dy = 0;
    directionOf(gradient.angle, dx, dy);
    const auto [low, high] = spanAlong(bounds, dx, dy);
    const QPointF centre((bounds.left() + bounds.right()) / 2.0 + 0.5,
                         (bounds.top() + bounds.bottom()) / 2.0 + 0.5);
    // low and high are measured between pixel indices, so the half is taken off again here. For
    // columns 0 to 9 at angle 0 the centre is 5, along is 4.5, and the segment runs from 0.5 to
    // 9.5.
    const double along = (centre.x() - 0.5) * dx + (centre.y() - 0.5) * dy;
    const QPointF direction(dx, dy);
    return {centre + direction * (low - along), centre + direction * (high - along)};
}

RampRow GradientRamp::row(int x, int y) const
{
    // The half step makes cutting off the fraction round to the nearest step. The row points at
    // this ramp's colour table, so the ramp must outlive it.
    return {m_from, m_to,
            m_origin + m_perColumn * x + m_perRow * y + static_cast<std::int64_t>(kFixedOne / 2), m_perColumn,
            &m_colours};
}

} // namespace glyfana
