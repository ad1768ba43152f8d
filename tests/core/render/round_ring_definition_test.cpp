#include "core/render/round_dilation.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// The round rings checked pixel by pixel against their definition, computed here from geometry
// alone: the edge of a covered pixel is found by cutting the pixel's square with a straight line
// until the share it leaves matches the coverage, and a ring's coverage is the share of the square
// that its edge leaves. Neither calls the code under test, so a changed rounding or a changed
// formula anywhere in the rings shows. This program is also built with the processor dispatch
// off, so that the baseline build of the rings is checked as well as the one this machine picks.

// Values within this of a rounding boundary may round either way: two sound computations of the
// same real number differ there in the last bits.
constexpr double kNearTie = 1e-6;

// The area of the unit square centred on the origin where direction · q ≤ limit.
double squareShareBelow(double dx, double dy, double limit)
{
    std::vector<std::pair<double, double>> polygon = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    std::vector<std::pair<double, double>> clipped;
    const auto side = [&](const std::pair<double, double> &q) {
        return dx * q.first + dy * q.second - limit;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto &from = polygon[i];
        const auto &to = polygon[(i + 1) % polygon.size()];
        const double a = side(from);
        const double b = side(to);
        if (a <= 0)
            clipped.push_back(from);
        if ((a < 0 && b > 0) || (a > 0 && b < 0)) {
            const double t = a / (a - b);
            clipped.push_back(
                {from.first + t * (to.first - from.first), from.second + t * (to.second - from.second)});
        }
    }
    double twiceArea = 0;
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        const auto &from = clipped[i];
        const auto &to = clipped[(i + 1) % clipped.size()];
        twiceArea += from.first * to.second - to.first * from.second;
    }
    return std::abs(twiceArea) / 2;
}

// A unit vector along (x, y); along the first axis when there is no direction.
std::pair<double, double> unit(double x, double y)
{
    const double length = std::sqrt(x * x + y * y);
    if (length == 0)
        return {1, 0};
    return {x / length, y / length};
}

// How far a covered pixel's centre lies outside its edge (negative inside): the straight edge
// across the direction in which its neighbourhood's coverage rises that leaves it its own
// coverage. The direction weighs the side neighbours by √2 and the corners by 1; its parts are
// whole numbers plus whole multiples of √2, so a neighbourhood without a direction has none
// exactly.
double edgeOffsetByDefinition(const std::array<std::uint8_t, 9> &around)
{
    const auto at = [&around](int k) { return int{around[static_cast<std::size_t>(k)]}; };
    const int cornersX = at(2) + at(8) - at(0) - at(6);
    const int sidesX = at(5) - at(3);
    const int cornersY = at(6) + at(8) - at(0) - at(2);
    const int sidesY = at(7) - at(1);
    const auto [gx, gy] =
        unit(cornersX + std::numbers::sqrt2 * sidesX, cornersY + std::numbers::sqrt2 * sidesY);
    const double coverage = at(4) / 255.0;
    // The covered side is where gradient · q ≥ offset; its share falls as the offset grows.
    double inside = -1;
    double outside = 1;
    for (int step = 0; step < 200; ++step) {
        const double middle = (inside + outside) / 2;
        if (1 - squareShareBelow(gx, gy, middle) >= coverage)
            inside = middle;
        else
            outside = middle;
    }
    return (inside + outside) / 2;
}

// The height a covered pixel adds to its squared distances, 2we − e², in 256ths of a square
// pixel before rounding.
double exactHeight(int halfSide, const std::array<std::uint8_t, 9> &around)
{
    const double e = edgeOffsetByDefinition(around);
    return (2.0 * halfSide * e - e * e) * static_cast<double>(kDistanceUnitsPerSquarePixel);
}

// The share of a pixel that a ring's edge leaves covered, the edge lying depth past the pixel's
// centre, straight across the direction (dx, dy) away from the text.
double ringShareByDefinition(int dx, int dy, double depth)
{
    const auto [nx, ny] = unit(dx, dy);
    return squareShareBelow(nx, ny, depth);
}

std::array<std::uint8_t, 9> aroundOf(const CoverageRegion &in, int x, int y)
{
    std::array<std::uint8_t, 9> around{};
    for (int k = 0; k < 9; ++k)
        around[static_cast<std::size_t>(k)] = in.at(x + k % 3 - 1, y + k / 3 - 1);
    return around;
}

// What the definition allows at one pixel: one value, or the two either side of a rounding
// boundary the real value lies on.
struct Allowed
{
    int value = 0;
    int other = -1;

    bool takes(int given) const { return given == value || given == other; }
};

Allowed roundedToByte(double share)
{
    const double scaled = share * 255.0 + 0.5;
    const double whole = std::floor(scaled);
    Allowed allowed{static_cast<int>(std::clamp(whole, 0.0, 255.0))};
    if (scaled - whole < kNearTie && whole > 0)
        allowed.other = allowed.value - 1;
    else if (whole + 1 - scaled < kNearTie && whole < 255)
        allowed.other = allowed.value + 1;
    return allowed;
}

struct Checked
{
    int pixels = 0;
    int nearTies = 0;
    std::string firstFault;
};

// Compares the ring of half-width halfSide over region with its definition, pixel by pixel.
void checkAgainstDefinition(const CoverageRegion &in, int halfSide, QRect region, const std::string &what,
                            Checked &checked)
{
    const CoverageRegion ring = roundDilation(in, halfSide, region);
    const auto fault = [&](const std::string &text) {
        if (checked.firstFault.empty())
            checked.firstFault = what + ", half-width " + std::to_string(halfSide) + ": " + text;
    };
    if (ring.rect != region) {
        fault("the ring does not cover the region asked for");
        return;
    }
    // Each covered pixel's height in whole 256ths: the nearest, or at a boundary whichever of
    // the two the code chose.
    std::vector<std::pair<QPoint, std::int64_t>> sources;
    for (int u = in.rect.left(); u <= in.rect.right() && halfSide > 0; ++u)
        for (int v = in.rect.top(); v <= in.rect.bottom(); ++v) {
            if (in.at(u, v) == 0)
                continue;
            const std::array<std::uint8_t, 9> around = aroundOf(in, u, v);
            const double exact = exactHeight(halfSide, around);
            auto height = static_cast<std::int64_t>(std::llround(exact));
            if (std::abs(std::abs(exact - std::trunc(exact)) - 0.5) < kNearTie) {
                ++checked.nearTies;
                const std::int64_t given = edgeHeight(halfSide, around);
                if (given == static_cast<std::int64_t>(std::floor(exact)) ||
                    given == static_cast<std::int64_t>(std::ceil(exact)))
                    height = given;
            }
            sources.push_back({QPoint(u, v), height});
        }
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            ++checked.pixels;
            Allowed allowed;
            if (halfSide > 0) {
                // The least squared distance; of pixels that tie, the leftmost, then the topmost.
                std::optional<std::int64_t> least;
                QPoint from;
                for (const auto &[s, height] : sources) {
                    const std::int64_t dx = x - s.x();
                    const std::int64_t dy = y - s.y();
                    const std::int64_t squared = (dx * dx + dy * dy) * kDistanceUnitsPerSquarePixel + height;
                    if (!least || squared < *least) {
                        least = squared;
                        from = QPoint(x - s.x(), y - s.y());
                    }
                }
                if (least) {
                    const double distance = std::sqrt(static_cast<double>(std::max<std::int64_t>(*least, 0)) /
                                                      static_cast<double>(kDistanceUnitsPerSquarePixel));
                    allowed = roundedToByte(ringShareByDefinition(from.x(), from.y(), halfSide - distance));
                    if (allowed.other >= 0)
                        ++checked.nearTies;
                }
            }
            // The text shows through where it is higher.
            const int text = in.at(x, y);
            allowed.value = std::max(allowed.value, text);
            if (allowed.other >= 0)
                allowed.other = std::max(allowed.other, text);
            const int given = ring.at(x, y);
            if (!allowed.takes(given)) {
                std::ostringstream message;
                message << "(" << x << ", " << y << ") gave " << given << ", not " << allowed.value;
                fault(message.str());
            }
        }
}

// A coverage of the given size, every pixel drawn from pick.
template <typename Pick> CoverageRegion coverageOf(QRect rect, Pick pick)
{
    CoverageRegion in = CoverageRegion::zero(rect);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            in.row(y)[x - rect.left()] = static_cast<std::uint8_t>(pick(x, y));
    return in;
}

// The region a ring can reach around the coverage, and a pixel more.
QRect around(const CoverageRegion &in, int halfSide)
{
    const int margin = roundReach(halfSide) + 1;
    return in.rect.adjusted(-margin, -margin, margin, margin);
}

// An anti-aliased straight edge through the coverage's middle at the angle, the share of each
// pixel on its inner side.
CoverageRegion halfPlane(QRect rect, double degrees, double offset)
{
    const double angle = degrees * std::numbers::pi / 180;
    const QPointF centre = QRectF(rect).center();
    return coverageOf(rect, [&](int x, int y) {
        const double along = std::cos(angle) * (x - centre.x()) + std::sin(angle) * (y - centre.y());
        return std::lround(255 * squareShareBelow(std::cos(angle), std::sin(angle), offset - along));
    });
}

// An anti-aliased disc of the radius at the coverage's middle, sampled 16 × 16 times a pixel.
CoverageRegion disc(QRect rect, double radius)
{
    const QPointF centre = QRectF(rect).center();
    return coverageOf(rect, [&](int x, int y) {
        int inside = 0;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                const double px = x - 0.5 + (i + 0.5) / 16 - centre.x();
                const double py = y - 0.5 + (j + 0.5) / 16 - centre.y();
                inside += px * px + py * py <= radius * radius;
            }
        return (inside * 255 + 128) / 256;
    });
}

struct HalfWidthCase
{
    const char *name;
    int halfSide;
};

class RoundRingDefinition : public ::testing::TestWithParam<HalfWidthCase>
{
protected:
    void expectNoFault(const Checked &checked)
    {
        EXPECT_TRUE(checked.firstFault.empty()) << checked.firstFault;
        EXPECT_GT(checked.pixels, 0);
        // Rounding boundaries are rare: a definition that put every pixel on one would hold
        // nothing.
        EXPECT_LT(checked.nearTies, checked.pixels / 100 + 1);
    }
};

// A lone pixel of every coverage, one at a time.
TEST_P(RoundRingDefinition, lonePixelOfEveryCoverage)
{
    const int halfSide = GetParam().halfSide;
    Checked checked;
    for (int level = 1; level < 256; ++level) {
        const CoverageRegion in = coverageOf(QRect(3, -2, 1, 1), [&](int, int) { return level; });
        checkAgainstDefinition(in, halfSide, around(in, halfSide), "coverage " + std::to_string(level),
                               checked);
    }
    expectNoFault(checked);
}

// Straight edges at angles round the circle, discs, lines and corners: the shapes letters have.
TEST_P(RoundRingDefinition, edgesDiscsLinesAndCorners)
{
    const int halfSide = GetParam().halfSide;
    const QRect rect(0, 0, 9, 8);
    Checked checked;
    for (int degrees = 0; degrees < 360; degrees += 15)
        for (const double offset : {-0.3, 0.0, 0.45}) {
            const CoverageRegion in = halfPlane(rect, degrees, offset);
            checkAgainstDefinition(in, halfSide, around(in, halfSide),
                                   "edge at " + std::to_string(degrees) + " degrees", checked);
        }
    for (const double radius : {0.6, 1.3, 2.5, 3.7}) {
        const CoverageRegion in = disc(rect, radius);
        checkAgainstDefinition(in, halfSide, around(in, halfSide), "disc of radius " + std::to_string(radius),
                               checked);
    }
    const std::vector<std::pair<std::string, CoverageRegion>> shapes = {
        {"row", coverageOf(QRect(0, 0, 7, 3), [](int, int y) { return y == 1 ? 255 : 0; })},
        {"faint column", coverageOf(QRect(0, 0, 3, 6), [](int x, int) { return x == 1 ? 90 : 0; })},
        {"diagonal",
         coverageOf(QRect(0, 0, 6, 6), [](int x, int y) { return x == y ? 255 : (x - y == 1 ? 60 : 0); })},
        {"corner", coverageOf(QRect(0, 0, 6, 6), [](int x, int y) { return x < 3 || y < 3 ? 255 : 0; })},
        {"chequers", coverageOf(QRect(0, 0, 5, 5), [](int x, int y) { return (x + y) % 2 ? 200 : 0; })},
        {"two dots", coverageOf(QRect(0, 0, 6, 1), [](int x, int) { return x == 0 || x == 5 ? 255 : 0; })},
    };
    for (const auto &[name, in] : shapes)
        checkAgainstDefinition(in, halfSide, around(in, halfSide), name, checked);
    expectNoFault(checked);
}

// Random coverages of every density, some grey, some solid, read through the whole reach and
// through regions that cut it: inside the coverage, across its edge and reached only from outside.
TEST_P(RoundRingDefinition, randomCoveragesThroughRegionsThatCutThem)
{
    const int halfSide = GetParam().halfSide;
    std::mt19937 random(static_cast<unsigned>(halfSide) * 7919u + 13u);
    std::uniform_int_distribution<int> level(1, 255);
    std::uniform_int_distribution<int> size(1, 7);
    Checked checked;
    for (int sample = 0; sample < 150; ++sample) {
        std::bernoulli_distribution covered(0.1 + 0.8 * (sample % 5) / 4.0);
        const bool solid = sample % 3 == 0;
        const QRect rect(sample % 4 - 2, sample % 3 - 1, size(random), size(random));
        const CoverageRegion in =
            coverageOf(rect, [&](int, int) { return covered(random) ? (solid ? 255 : level(random)) : 0; });
        const std::string what = "random coverage " + std::to_string(sample);
        const QRect reach = around(in, halfSide);
        checkAgainstDefinition(in, halfSide, reach, what, checked);
        checkAgainstDefinition(in, halfSide, rect.adjusted(1, 1, 0, 0) | QRect(rect.topLeft(), QSize(1, 1)),
                               what + ", inside", checked);
        checkAgainstDefinition(in, halfSide, QRect(rect.right() - 1, reach.top(), 4, reach.height()),
                               what + ", across the right edge", checked);
        checkAgainstDefinition(in, halfSide, QRect(reach.left(), rect.bottom() + 2, reach.width(), 3),
                               what + ", below", checked);
    }
    expectNoFault(checked);
}

INSTANTIATE_TEST_SUITE_P(HalfWidths, RoundRingDefinition,
                         ::testing::Values(HalfWidthCase{"halfWidth0", 0}, HalfWidthCase{"halfWidth1", 1},
                                           HalfWidthCase{"halfWidth2", 2}, HalfWidthCase{"halfWidth3", 3},
                                           HalfWidthCase{"halfWidth4", 4}, HalfWidthCase{"halfWidth5", 5},
                                           HalfWidthCase{"halfWidth6", 6}),
                         RowName());

} // namespace
