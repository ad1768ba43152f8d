#include "core/render/pixel_blend.h"
#include "core/render/scan_conversion.h"

#include "coverage_rows.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::everyCoverage;
using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// The arithmetic both ring engines and every layer share, checked over every input against its
// definition in real numbers. This program is also built with the processor dispatch off, so
// that the baseline build of each loop is checked as well as the one this machine picks.

// What a painter gives when it lays coverage s over coverage t, as the literal engine's painter
// lays one fill over another: s + t × (255 − s) / 255 in the painter's own rounding, which is not
// always the nearest value. Read off a painter once for every pair.
int paintedOver(int target, int source)
{
    static const QImage table = [] {
        QImage painted(256, 256, QImage::Format_Alpha8);
        QImage over(256, 256, QImage::Format_Alpha8);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                painted.scanLine(y)[x] = static_cast<uchar>(y);
                over.scanLine(y)[x] = static_cast<uchar>(x);
            }
        QPainter painter(&painted);
        painter.drawImage(0, 0, over);
        return painted;
    }();
    return table.constScanLine(target)[source];
}

// One channel of a colour laid over another as far as the coverage says, to the nearest whole
// value.
int blended(int over, int under, int coverage)
{
    return static_cast<int>(std::lround((over * coverage + under * (255.0 - coverage)) / 255.0));
}

TEST(PaintOver, everyPairOfCoverages_isWhatAPainterGives)
{
    // Target row t holds t everywhere; source column s holds s: one call meets every pair.
    CoverageRegion target = CoverageRegion::zero(QRect(0, 0, 256, 256));
    CoverageRegion source = CoverageRegion::zero(QRect(0, 0, 256, 256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            target.row(y)[x] = static_cast<std::uint8_t>(y);
            source.row(y)[x] = static_cast<std::uint8_t>(x);
        }
    paintOver(target, source);
    int wrong = 0;
    for (int t = 0; t < 256; ++t)
        for (int s = 0; s < 256; ++s)
            if (target.at(s, t) != paintedOver(t, s) && ++wrong <= 5)
                ADD_FAILURE() << "t " << t << " under s " << s << " gave " << int{target.at(s, t)} << ", not "
                              << paintedOver(t, s);
    EXPECT_EQ(wrong, 0);
}

// Regions that only partly meet: only the overlap changes, each pixel by its own pair.
struct OverlapCase
{
    const char *name;
    QRect target;
    QRect source;
};

class PaintOverOverlap : public ::testing::TestWithParam<OverlapCase>
{
};

std::uint8_t patternAt(int x, int y, int seed)
{
    return static_cast<std::uint8_t>((x * 37 + y * 101 + seed * 59 + x * y) & 0xFF);
}

CoverageRegion patterned(QRect rect, int seed)
{
    CoverageRegion region = CoverageRegion::zero(rect);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            region.row(y)[x - rect.left()] = patternAt(x, y, seed);
    return region;
}

TEST_P(PaintOverOverlap, changesTheOverlapOnly_eachPixelByItsPair)
{
    const OverlapCase &row = GetParam();
    CoverageRegion target = patterned(row.target, 1);
    const CoverageRegion source = patterned(row.source, 2);
    paintOver(target, source);
    ASSERT_EQ(target.rect, row.target);
    for (int y = row.target.top(); y <= row.target.bottom(); ++y)
        for (int x = row.target.left(); x <= row.target.right(); ++x) {
            const int before = patternAt(x, y, 1);
            const int expected = row.source.contains(x, y) ? paintedOver(before, patternAt(x, y, 2)) : before;
            ASSERT_EQ(target.at(x, y), expected) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, PaintOverOverlap,
    ::testing::Values(OverlapCase{"sourceInside", {3, 2, 40, 9}, {10, 4, 17, 3}},
                      OverlapCase{"sourceAcrossTheLeftEdge", {5, 5, 33, 7}, {-4, 3, 20, 20}},
                      OverlapCase{"sourceAroundTheTarget", {0, 0, 9, 3}, {-2, -2, 50, 50}},
                      OverlapCase{"apart", {0, 0, 8, 8}, {20, 0, 8, 8}},
                      OverlapCase{"negativePlane", {-30, -20, 25, 11}, {-12, -15, 31, 4}}),
    RowName());

// Three channels apart, so that a channel blended with another's values shows.
int redOf(int value)
{
    return value;
}
int greenOf(int value)
{
    return 255 - value;
}
int blueOf(int value)
{
    return (value * 7 + 3) & 0xFF;
}

enum class Ground
{
    Opaque,
    Premultiplied
};

struct BlendCase
{
    const char *name;
    Ground ground;
};

class BlendRounding : public ::testing::TestWithParam<BlendCase>
{
};

// Every colour channel over every channel below at every coverage: 256³ triples per channel.
TEST_P(BlendRounding, everyChannelTriple_isTheNearestWholeValue)
{
    const Ground ground = GetParam().ground;
    const std::vector<uchar> alpha = everyCoverage();
    const int width = static_cast<int>(alpha.size());
    std::vector<QRgb> row(alpha.size());
    int wrong = 0;
    for (int over = 0; over < 256 && wrong == 0; ++over) {
        const Colour colour = rgbColour(redOf(over), greenOf(over), blueOf(over));
        for (int under = 0; under < 256 && wrong == 0; ++under) {
            const QRgb below = qRgba(redOf(under), greenOf(under), blueOf(under),
                                     ground == Ground::Opaque ? 255 : 255 - blueOf(under));
            std::fill(row.begin(), row.end(), below);
            if (ground == Ground::Opaque)
                compositeRow(row.data(), alpha.data(), width, colour);
            else
                compositeOverRow(row.data(), alpha.data(), width, colour);
            for (int x = 0; x < width; ++x) {
                const int a = alpha[static_cast<std::size_t>(x)];
                const int expectedAlpha = ground == Ground::Opaque ? 255 : blended(255, qAlpha(below), a);
                const QRgb expected =
                    qRgba(blended(redOf(over), redOf(under), a), blended(greenOf(over), greenOf(under), a),
                          blended(blueOf(over), blueOf(under), a), expectedAlpha);
                if (row[static_cast<std::size_t>(x)] != expected && ++wrong <= 5)
                    ADD_FAILURE() << "colour " << over << " over " << under << " at coverage " << a
                                  << " gave " << std::hex << row[static_cast<std::size_t>(x)] << ", not "
                                  << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Grounds, BlendRounding,
                         ::testing::Values(BlendCase{"opaque", Ground::Opaque},
                                           BlendCase{"premultiplied", Ground::Premultiplied}),
                         RowName());

} // namespace
