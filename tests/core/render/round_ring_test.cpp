#include "render_test_support.h"

#include "core/render/dilation.h"
#include "core/render/legend.h"
#include "core/render/preview.h"
#include "core/render/print_font.h"
#include "core/render/ring_engine.h"
#include "core/render/round_dilation.h"
#include "core/render/transparent_picture.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

TextFont ipaFont(float size)
{
    FontSpec fontSpec;
    fontSpec.FaceName = QStringLiteral("IPAPGothic");
    fontSpec.Size = size;
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    return MakeFont(fontSpec, logFont, pixelsPerPoint);
}

// Covered area in whole pixels: the sum of the coverage over 255.
double coveredArea(const CoverageRegion &region)
{
    double sum = 0;
    for (const std::uint8_t value : region.values)
        sum += value;
    return sum / 255.0;
}

// Reads row by row through constScanLine because a QImage row may be padded beyond its width, and
// padding must not enter the sum.
double coveredArea(const QImage &coverage)
{
    double sum = 0;
    for (int y = 0; y < coverage.height(); ++y) {
        for (int x = 0; x < coverage.width(); ++x)
            sum += coverage.constScanLine(y)[x];
    }
    return sum / 255.0;
}

// The region is a single pixel, so its one value is the whole mask. The grey can be chosen to test
// both sides of the ink threshold.
CoverageRegion dotAt(QPoint where, std::uint8_t value = 255)
{
    CoverageRegion dot = CoverageRegion::zero(QRect(where, QSize(1, 1)));
    dot.values.front() = value;
    return dot;
}

// The 3 × 3 neighbourhood of a pixel, zero outside the region.
std::array<std::uint8_t, 9> aroundOf(const CoverageRegion &in, int x, int y)
{
    std::array<std::uint8_t, 9> around{};
    for (int k = 0; k < 9; ++k)
        around[static_cast<std::size_t>(k)] = in.at(x + k % 3 - 1, y + k / 3 - 1);
    return around;
}

// The round ring by its definition, pixel by pixel against every covered pixel.
CoverageRegion bruteForceRoundRing(const CoverageRegion &in, int halfSide, QRect region)
{
    CoverageRegion out = CoverageRegion::zero(region);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            // Of pixels that tie, the leftmost and then the topmost.
            std::optional<std::int64_t> nearest;
            QPoint from;
            for (int u = in.rect.left(); u <= in.rect.right() && halfSide > 0; ++u) {
                for (int v = in.rect.top(); v <= in.rect.bottom(); ++v) {
                    if (in.at(u, v) == 0)
                        continue;
                    const std::int64_t squared =
                        (std::int64_t{x - u} * (x - u) + std::int64_t{y - v} * (y - v)) *
                            kDistanceUnitsPerSquarePixel +
                        edgeHeight(halfSide, aroundOf(in, u, v));
                    if (!nearest || squared < *nearest) {
                        nearest = squared;
                        from = QPoint(x - u, y - v);
                    }
                }
            }
            const std::uint8_t ring = nearest ? ringCoverage(halfSide, *nearest, from) : 0;
            out.row(y)[x - region.left()] = std::max(ring, in.at(x, y));
        }
    }
    return out;
}

struct ShareCase
{
    const char *name;
    double distance; // from the text, in pixels
    QPoint direction;
    double share; // of the pixel the ring of half-width 5 covers
};

class RingCoverage : public ::testing::TestWithParam<ShareCase>
{
};

// Along the axes the edge covers w + ½ − D; across a diagonal the pixel's corners reach past it.
TEST_P(RingCoverage, edgeAtTheHalfWidth_coversTheShareOfThePixelInsideIt)
{
    const ShareCase &row = GetParam();
    const auto squared = static_cast<std::int64_t>(
        std::llround(row.distance * row.distance * static_cast<double>(kDistanceUnitsPerSquarePixel)));
    EXPECT_NEAR(ringCoverage(5, squared, row.direction), row.share * 255.0, 0.6);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, RingCoverage,
    ::testing::Values(ShareCase{"inside", 0.0, {0, 0}, 1.0}, ShareCase{"halfAPixelIn", 4.5, {1, 0}, 1.0},
                      ShareCase{"atTheHalfWidth", 5.0, {0, -1}, 0.5},
                      ShareCase{"aQuarterOut", 5.25, {-1, 0}, 0.25},
                      ShareCase{"halfAPixelOut", 5.5, {0, 1}, 0.0},
                      ShareCase{"diagonalAtTheHalfWidth", 5.0, {3, 3}, 0.5},
                      // The corner triangle beyond a diagonal edge half a pixel out: (√½ − ½)².
                      ShareCase{"diagonalHalfAPixelOut",
                                5.5,
                                {-2, 2},
                                (std::numbers::sqrt2 / 2 - 0.5) * (std::numbers::sqrt2 / 2 - 0.5)},
                      ShareCase{"diagonalPastTheCorner", 5.71, {4, -4}, 0.0}),
    RowName());

TEST(RingCoverageOfNoRing, negativeHalfWidth_coversNothing)
{
    EXPECT_EQ(ringCoverage(-1, 0, {0, 0}), 0);
}

// The coverage of a pixel whose centre lies at (x, y) from a straight edge's point nearest the
// origin, the edge at angle degrees, the covered side below it: the share of 64 × 64 samples.
std::uint8_t cutPixel(double degrees, double offset, int x, int y)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double nx = -std::sin(radians);
    const double ny = std::cos(radians);
    int inside = 0;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            const double sx = x - 0.5 + (i + 0.5) / 64.0;
            const double sy = y - 0.5 + (j + 0.5) / 64.0;
            inside += sx * nx + sy * ny > -offset ? 1 : 0;
        }
    }
    return static_cast<std::uint8_t>(std::lround(inside * 255.0 / 4096.0));
}

struct EdgeCase
{
    const char *name;
    double degrees;
    double offset; // of the centre pixel outside the edge, in pixels (negative: inside)
};

class EdgeOffset : public ::testing::TestWithParam<EdgeCase>
{
};

// A pixel's offset from the edge, read back from the height it adds (2we − e² = h), is where a
// straight edge cutting its neighbourhood lies.
TEST_P(EdgeOffset, straightEdgeThroughTheNeighbourhood_isFoundWithinATwentiethOfAPixel)
{
    const EdgeCase &row = GetParam();
    std::array<std::uint8_t, 9> around{};
    for (int k = 0; k < 9; ++k)
        around[static_cast<std::size_t>(k)] = cutPixel(row.degrees, -row.offset, k % 3 - 1, k / 3 - 1);
    const int halfSide = 10;
    const double r = halfSide;
    const double h = static_cast<double>(edgeHeight(halfSide, around)) / kDistanceUnitsPerSquarePixel;
    EXPECT_NEAR(r - std::sqrt(r * r - h), row.offset, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgeOffset,
    ::testing::Values(EdgeCase{"levelThroughTheCentre", 0, 0.0}, EdgeCase{"levelOutside", 0, 0.3},
                      EdgeCase{"levelInside", 0, -0.4}, EdgeCase{"slightlyTurned", 3, 0.2},
                      EdgeCase{"thirtyDegrees", 30, -0.25}, EdgeCase{"diagonal", 45, 0.1},
                      EdgeCase{"diagonalNearTheCorner", 45, 0.55}, EdgeCase{"steep", 70, -0.3}),
    RowName());

class DotRing : public ::testing::TestWithParam<int>
{
};

// The area of an anti-aliased disc of radius w + ½ is π (w + ½)²; the full square's would be
// (2w + 1)², which lies 27 % above it.
TEST_P(DotRing, singleInkPixel_growsIntoADiscWithoutTheSquaresCorners)
{
    const int w = GetParam();
    const QPoint centre(40, 30);
    // Two pixels of margin beyond w keep the whole ring in the region and leave room to read the
    // empty pixel at w + 1.
    const QRect region(centre - QPoint(w + 2, w + 2), centre + QPoint(w + 2, w + 2));
    const CoverageRegion ring = roundDilation(dotAt(centre), w, region);
    const double disc = std::numbers::pi * (w + 0.5) * (w + 0.5);
    EXPECT_NEAR(coveredArea(ring), disc, 0.03 * disc);
    // Shows that the area check can tell the shapes apart. For w = 3 the disc has 38.5 pixels and
    // the square 49, a gap of 10.5 where 7.7 is asked for.
    EXPECT_GT(std::abs(coveredArea(squareDilation(dotAt(centre), w, region)) - disc), 0.2 * disc);
    for (const QPoint corner : {QPoint(w, w), QPoint(-w, w), QPoint(w, -w), QPoint(-w, -w)})
        EXPECT_EQ(ring.at(centre.x() + corner.x(), centre.y() + corner.y()), 0)
            << corner.x() << "," << corner.y();
    // Along the axes the distance is a whole number, so the edge is sharp: full at w and zero at w
    // + 1, with no blended pixel between.
    for (const QPoint axis : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        const QPoint edge = centre + axis * w;
        EXPECT_EQ(ring.at(edge.x(), edge.y()), 255);
        EXPECT_EQ(ring.at(edge.x() + axis.x(), edge.y() + axis.y()), 0);
    }
}

// The widths start at 3 because the corner (w, w) lies w√2 away and is empty just when that is at
// least w + 1. For 3 that is 4.24 against 4; for 2 it would be 2.83 against 3, and the corner
// would hold a little coverage.
INSTANTIATE_TEST_SUITE_P(HalfWidths, DotRing, ::testing::Values(3, 6, 9, 13, 18));

// Returns void because the fatal assertions need it. They leave this helper at the first wrong
// pixel, but not the test that called it.
void expectBruteForce(const CoverageRegion &in, int halfSide, QRect region)
{
    const CoverageRegion fast = roundDilation(in, halfSide, region);
    const CoverageRegion expected = bruteForceRoundRing(in, halfSide, region);
    // Equal rectangles come first, so that the loop compares the same pixels in both results.
    ASSERT_EQ(fast.rect, expected.rect);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x)
            ASSERT_EQ(fast.at(x, y), expected.at(x, y)) << "(" << x << ", " << y << ")";
    }
}

struct MaskCase
{
    const char *name;
    int halfSide;
    QRect region; // the ink lies in (0, 0) … (23, 17)
    // Chance that a pixel gets a random level at all. About half of those levels reach 128 and
    // count as ink, so 0.01 of the 432 pixels means roughly four greys and two ink pixels.
    double inkShare;
};

class RoundDilationMask : public ::testing::TestWithParam<MaskCase>
{
};

// Random ink with grey levels on both sides of one half, read through regions that cut it.
TEST_P(RoundDilationMask, equalsTheNearestInkOfEveryPixel)
{
    const MaskCase &row = GetParam();
    // A fixed seed repeats the same mask on the next run, so a failing pixel can be looked at
    // again.
    std::mt19937 random(7);
    std::bernoulli_distribution inked(row.inkShare);
    // Levels below 128 are wanted too: they must appear in the result unchanged where no ring
    // covers them, without growing one.
    std::uniform_int_distribution<int> level(0, 255);
    CoverageRegion in = CoverageRegion::zero(QRect(0, 0, 24, 18));
    for (std::uint8_t &value : in.values)
        value = inked(random) ? static_cast<std::uint8_t>(level(random)) : 0;
    expectBruteForce(in, row.halfSide, row.region);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RoundDilationMask,
    ::testing::Values(MaskCase{"sparseWide", 9, QRect(-12, -12, 48, 42), 0.02},
                      MaskCase{"denseNarrow", 2, QRect(-4, -4, 32, 26), 0.4},
                      MaskCase{"halfWidthZero", 0, QRect(-2, -2, 28, 22), 0.3},
                      MaskCase{"regionInsideTheInk", 4, QRect(5, 4, 10, 8), 0.1},
                      MaskCase{"regionOnlyReachedFromOutside", 6, QRect(26, -3, 5, 25), 0.1},
                      MaskCase{"halfWidthPastTheInk", 40, QRect(-50, -50, 120, 110), 0.01}),
    RowName());

// Long runs of one distance across a row: bars and blocks wider than the ring, with a gap.
TEST(RoundDilation, barsAndBlocks_equalTheNearestInkOfEveryPixel)
{
    CoverageRegion in = CoverageRegion::zero(QRect(0, 0, 60, 30));
    const auto fill = [&in](QRect rect) {
        // QRect::right() is the last column inside, hence the + 1 for the end pointer. Adding
        // rect.left() to the row pointer works because the region starts at x = 0.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::fill(in.row(y) + rect.left(), in.row(y) + rect.right() + 1, std::uint8_t{255});
    };
    fill(QRect(2, 3, 50, 2));
    fill(QRect(5, 12, 20, 15));
    fill(QRect(30, 12, 25, 1));
    fill(QRect(40, 20, 1, 9));
    // Between the block ending at x = 24 and the line starting at x = 30 lie five free columns.
    // Half-width 1 leaves a gap there along the line's row, while 3 and 7 close it from both
    // sides.
    for (const int halfSide : {1, 3, 7})
        expectBruteForce(in, halfSide, QRect(-8, -8, 76, 46));
}

// A faint pixel is a faint edge: its ring grows from where its coverage puts the edge, so a dot
// of half coverage grows into a disc of radius w, half a pixel short of a full dot's.
TEST(RoundDilation, greyDot_growsByItsOwnCoverage)
{
    const QRect region(0, 0, 21, 21);
    const double full = coveredArea(roundDilation(dotAt({10, 10}, 255), 5, region));
    const double half = coveredArea(roundDilation(dotAt({10, 10}, 128), 5, region));
    EXPECT_NEAR(full, std::numbers::pi * 5.5 * 5.5, 0.03 * full);
    EXPECT_NEAR(half, std::numbers::pi * 5.0 * 5.0, 0.03 * half);
    EXPECT_EQ(roundDilation(dotAt({10, 10}, 128), 5, region).at(14, 10), 255);
    EXPECT_TRUE(roundDilation(dotAt({10, 10}), -1, region).values == CoverageRegion::zero(region).values);
    const CoverageRegion none = roundDilation(dotAt({10, 10}, 100), 0, region);
    EXPECT_EQ(none.at(10, 10), 100);
    EXPECT_EQ(coveredArea(none), 100 / 255.0);
}

// Outer edge of the coverage along a ray from start in whole steps of step: the last step at
// half coverage or more, moved on by the share of half the next pixel holds (for sub-pixel edges).
double edgeAlong(const QImage &coverage, QPoint start, QPoint step)
{
    int last = -1;
    // The walk goes on to the border of the picture instead of stopping at the first empty pixel,
    // since a ray from the centre of an "O" starts in its hollow.
    for (int k = 0;; ++k) {
        const QPoint at = start + step * k;
        if (!coverage.rect().contains(at))
            break;
        if (coverage.constScanLine(at.y())[at.x()] >= 128)
            last = k;
    }
    const QPoint next = start + step * (last + 1);
    const double beyond =
        coverage.rect().contains(next) ? coverage.constScanLine(next.y())[next.x()] / 255.0 : 0.0;
    // The half step leads from the centre of the last covered pixel to its edge. With last = 20
    // and 51 of 255 in the next pixel the result is 20 + 0.5 + 0.2 = 20.7 steps, which on a
    // diagonal are √2 pixels long.
    return (last + 0.5 + beyond) * std::hypot(step.x(), step.y());
}

struct SidesCase
{
    const char *name;
    bool rounded;
};

class LetterO : public ::testing::TestWithParam<SidesCase>
{
};

// The ring's thickness outside an "O", along the axes and along the diagonals: equal for the
// disc; the square makes it √2 times as thick on the diagonals, so its sides come out flat.
TEST_P(LetterO, ringThickness_diagonalAgainstAxes)
{
    const SidesCase &row = GetParam();
    const TextFont font = ipaFont(100);
    const QString text = QStringLiteral("O");
    const QSize picture(240, 240);
    const QPoint anchor(120, 170);
    const int halfSide = 13;
    const QImage ink = layerCoverage(font, text, Layer{1, {Ring{0, anchor}}}, picture, RingEngine::Fast);
    const QImage ring =
        layerCoverage(font, text, Layer{1, {Ring{halfSide, anchor}}, row.rounded}, picture, RingEngine::Fast);
    QRect bounds;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (ink.constScanLine(y)[x] >= 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_GT(bounds.width(), 40);
    const QPoint centre = bounds.center();
    double axes = 0;
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        axes += (edgeAlong(ring, centre, step) - edgeAlong(ink, centre, step)) / 4;
    double diagonals = 0;
    for (const QPoint step : {QPoint(1, 1), QPoint(-1, 1), QPoint(1, -1), QPoint(-1, -1)})
        diagonals += (edgeAlong(ring, centre, step) - edgeAlong(ink, centre, step)) / 4;
    EXPECT_NEAR(axes, halfSide, 1.0);
    if (row.rounded)
        EXPECT_NEAR(diagonals, axes, 1.0);
    else
        EXPECT_GT(diagonals - axes, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Rings, LetterO,
                         ::testing::Values(SidesCase{"round", true}, SidesCase{"square", false}), RowName());

// A real dot: its ring is the disc of the dot's ink area grown by w, and leaves the corners of the
// square it would fill as a square ring.
TEST(RoundRing, middleDot_ringIsADisc)
{
    const TextFont font = ipaFont(30);
    const QString text = QString::fromUtf16(u"・");
    const QSize picture(100, 100);
    const QPoint anchor(50, 60);
    const int halfSide = 18;
    const QImage ink = layerCoverage(font, text, Layer{1, {Ring{0, anchor}}}, picture, RingEngine::Fast);
    const QImage ring =
        layerCoverage(font, text, Layer{1, {Ring{halfSide, anchor}}, true}, picture, RingEngine::Reference);
    QRect bounds;
    double inkArea = 0;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (ink.constScanLine(y)[x] >= 128) {
                bounds |= QRect(x, y, 1, 1);
                ++inkArea;
            }
        }
    }
    ASSERT_GT(inkArea, 0);
    ASSERT_LT(bounds.width(), 8);
    const double radius = std::sqrt(inkArea / std::numbers::pi) + halfSide;
    const double disc = std::numbers::pi * radius * radius;
    EXPECT_NEAR(coveredArea(ring), disc, 0.03 * disc);
    const QRect square = bounds.adjusted(-halfSide, -halfSide, halfSide, halfSide);
    for (const QPoint corner :
         {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()})
        EXPECT_EQ(ring.constScanLine(corner.y())[corner.x()], 0) << corner.x() << "," << corner.y();
}

// A half-width far beyond any slider only makes every pixel lie within reach of the ink; what the
// transform holds stays the size of the picture and the ink.
TEST(RoundRing, enormousHalfWidth_coversThePicture)
{
    const TextFont font = ipaFont(30);
    // The diagonal of a 60 by 40 picture is about 72 pixels, so with ink near the anchor the whole
    // picture lies within the half-width and must be fully covered.
    const Layer layer{1, {Ring{20000, {30, 20}}}, true};
    const QImage coverage = layerCoverage(font, QStringLiteral("■"), layer, {60, 40}, RingEngine::Fast);
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *row = coverage.constScanLine(y);
        EXPECT_TRUE(std::all_of(row, row + coverage.width(), [](uchar value) { return value == 255; })) << y;
    }
}

// The face is the last layer and stays unrounded in the six types tested. The layers before it are
// rounded for types 0 to 3, but not for type 4, whose lower layer is the shadow.
TEST(RoundRing, decorationLayers_roundTheOutlinesButNotTheFaceOrTheShadow)
{
    for (int type = 0; type <= 5; ++type) {
        const std::vector<Layer> layers = decorationLayers(type, ringWidths(5), 2, 5, {40, 40}, true);
        ASSERT_FALSE(layers.empty());
        EXPECT_FALSE(layers.back().rounded) << type;
        // Written as i + 1 < size() to leave out the face; a list with one layer runs no step.
        for (size_t i = 0; i + 1 < layers.size(); ++i)
            EXPECT_EQ(layers[i].rounded, type <= 3) << type << " layer " << i;
        // Without the last argument no layer may come out rounded.
        for (const Layer &layer : decorationLayers(type, ringWidths(5), 2, 5, {40, 40}))
            EXPECT_FALSE(layer.rounded) << type;
    }
}

// The set of pixels that show the face's colour exactly.
std::vector<bool> faceColourPixels(const QImage &picture, Colour face)
{
    // Row by row, so equal vectors mean the same pixels and not just the same number. Blended edge
    // pixels are left out on purpose: their colour depends on the outline beneath, which does
    // change with the rounding.
    std::vector<bool> pixels;
    const QRgb colour = toQColor(face).rgb();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            pixels.push_back(picture.pixel(x, y) == colour);
    }
    return pixels;
}

// Face slot of each type: ⑤, ⑤, ④, ③, ③, ②.
constexpr int kFaceSlot[] = {4, 4, 3, 2, 2, 1};

// One design is drawn twice per type with nothing but Rounded changed. Types 4 and 5 have no
// outline to round, so their pictures must be equal bit for bit; types 0 to 3 must differ while
// the face keeps its exact pixels.
TEST(RoundRing, roundDesign_changesTheOutlinesAndKeepsTheFace)
{
    ImageDesign design = designOf(QStringLiteral("字O"), 50, 7, 5);
    for (int type = 0; type <= 5; ++type) {
        design.Rounded = false;
        const QImage square = PrintFont(design, type, {200, 110});
        design.Rounded = true;
        const QImage round = PrintFont(design, type, {200, 110});
        const Colour face = design.colours[static_cast<size_t>(kFaceSlot[type])];
        EXPECT_EQ(faceColourPixels(round, face), faceColourPixels(square, face)) << type;
        if (type <= 3)
            EXPECT_FALSE(round == square) << type;
        else
            EXPECT_TRUE(round == square) << type;
    }
}

// Pixels that anything covers: alpha above zero, or not the ground.
std::vector<bool> coveredPixels(const QImage &picture, const std::function<bool(QRgb)> &covered)
{
    // The caller supplies the test because the pictures mark emptiness differently: the
    // transparent one by alpha 0, the opaque one by the ground colour.
    std::vector<bool> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            pixels.push_back(covered(picture.pixel(x, y)));
    }
    return pixels;
}

TEST(RoundRing, transparentPictureAndBounds_followTheDesign)
{
    ImageDesign design = designOf(QStringLiteral("丸"), 40, 10, 5);
    design.Rounded = true;
    const QSize size(140, 120);
    const QImage opaque = PrintFont(design, 1, size);
    const QRgb ground = toQColor(design.colours[0]).rgb();
    const QImage transparent = PrintFontTransparent(design, 1, size);
    EXPECT_EQ(coveredPixels(transparent, [](QRgb pixel) { return qAlpha(pixel) != 0; }),
              coveredPixels(opaque, [ground](QRgb pixel) { return pixel != ground; }));
    // The bounds reported for the design must match those measured on the drawn picture, with its
    // round outlines.
    EXPECT_EQ(letteringBounds(design, 1, size), inkBounds(opaque, ground));
    design.Rounded = false;
    // The opaque picture is still the round one, so the square transparent picture must differ
    // from it. This shows that the equality above is able to tell the two shapes apart.
    EXPECT_NE(
        coveredPixels(PrintFontTransparent(design, 1, size), [](QRgb pixel) { return qAlpha(pixel) != 0; }),
        coveredPixels(opaque, [ground](QRgb pixel) { return pixel != ground; }));
}

int groundPixels(const QImage &picture, Colour ground)
{
    const QRgb colour = toQColor(ground).rgb();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

// The inputs are reused, so both square pictures have to be drawn before rounded is set.
TEST(RoundRing, previewAndLegend_followTheSwitch)
{
    PreviewInputs preview;
    preview.face = QStringLiteral("IPAPGothic");
    preview.sizeText = QStringLiteral("100");
    preview.widthText = QStringLiteral("100");
    preview.angleText = QStringLiteral("0");
    preview.decorationType = 1;
    preview.bordering = 10;
    preview.colours = distinctColours();
    LegendInputs legend;
    legend.decorationType = 1;
    legend.colours = distinctColours();
    const QImage squarePreview = previewPicture(preview, {85, 69});
    const QImage squareLegend = legendPicture(legend, {100, 60});
    preview.rounded = true;
    legend.rounded = true;
    const QImage roundPreview = previewPicture(preview, {85, 69});
    const QImage roundLegend = legendPicture(legend, {100, 60});
    // Leaves the engine to its default on one side and names Reference on the other, so the round
    // preview and legend must also match literal stamping.
    EXPECT_TRUE(roundPreview == previewPicture(preview, {85, 69}, RingEngine::Reference));
    EXPECT_TRUE(roundLegend == legendPicture(legend, {100, 60}, RingEngine::Reference));
    // The disc lies inside the square: a round outline leaves more of the ground.
    EXPECT_GT(groundPixels(roundPreview, preview.colours[0]),
              groundPixels(squarePreview, preview.colours[0]));
    EXPECT_GT(groundPixels(roundLegend, legend.colours[0]), groundPixels(squareLegend, legend.colours[0]));
}

} // namespace
