#include "core/render/round_dilation.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace glyfana;
using glyfana::testing::RowName;

namespace {

using glyfana::testing::PrintTo;

// Round rings against their definition, over ink that takes every way through the passes: a
// solid block whose inner pixels the passes leave out, a grey rim, a hole, faint pixels, regions
// cut by the reach, and half-widths on both sides of the widest window searched along the rows.
// This program is also built with the processor dispatch off, so that the plain search along the
// rows is checked as well as the one this machine picks.

CoverageRegion blockWithHole()
{
    CoverageRegion ink = CoverageRegion::zero(QRect(0, 0, 30, 22));
    const auto fill = [&ink](QRect rect, std::uint8_t value) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::fill(ink.row(y) + rect.left(), ink.row(y) + rect.right() + 1, value);
    };
    fill(QRect(3, 2, 22, 18), 90);
    fill(QRect(4, 3, 20, 16), 255);
    fill(QRect(11, 8, 6, 5), 0);
    fill(QRect(12, 9, 4, 3), 0);
    fill(QRect(11, 8, 1, 5), 170);
    for (int k = 0; k < 5; ++k)
        ink.row(20 - k / 2)[25 + k] = static_cast<std::uint8_t>(60 + 40 * k);
    ink.row(1)[28] = 3;
    ink.row(21)[0] = 255;
    return ink;
}

// Of every covered pixel, the least |p − s|² · units + edgeHeight(s), the leftmost and then the
// topmost of those that tie; with the text's own coverage where it is higher.
CoverageRegion ringByDefinition(const CoverageRegion &in, int halfSide, QRect region)
{
    struct Source
    {
        int x;
        int y;
        std::int64_t height;
    };
    std::vector<Source> sources;
    for (int x = in.rect.left(); x <= in.rect.right(); ++x) {
        for (int y = in.rect.top(); y <= in.rect.bottom(); ++y) {
            if (in.at(x, y) == 0)
                continue;
            std::array<std::uint8_t, 9> around{};
            for (int k = 0; k < 9; ++k)
                around[static_cast<std::size_t>(k)] = in.at(x + k % 3 - 1, y + k / 3 - 1);
            sources.push_back({x, y, edgeHeight(halfSide, around)});
        }
    }
    CoverageRegion out = CoverageRegion::zero(region);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            std::optional<std::int64_t> nearest;
            QPoint from;
            for (const Source &source : sources) {
                const std::int64_t squared = (std::int64_t{x - source.x} * (x - source.x) +
                                              std::int64_t{y - source.y} * (y - source.y)) *
                                                 kDistanceUnitsPerSquarePixel +
                                             source.height;
                if (!nearest || squared < *nearest) {
                    nearest = squared;
                    from = QPoint(x - source.x, y - source.y);
                }
            }
            const std::uint8_t ring = nearest ? ringCoverage(halfSide, *nearest, from) : 0;
            out.row(y)[x - region.left()] = std::max(ring, in.at(x, y));
        }
    }
    return out;
}

struct BlockCase
{
    const char *name;
    int halfSide;
    QRect region; // the ink lies in (0, 0) … (29, 21)
};

class RoundRingOfABlock : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(RoundRingOfABlock, everyPixel_isTheNearestEdgeOfTheDefinition)
{
    const BlockCase &row = GetParam();
    const CoverageRegion ink = blockWithHole();
    const CoverageRegion expected = ringByDefinition(ink, row.halfSide, row.region);
    const CoverageRegion ring = roundDilation(ink, row.halfSide, row.region);
    const CoverageRegion fromSources = roundDilation(ink, roundRingSources(ink), row.halfSide, row.region);
    ASSERT_EQ(ring.rect, row.region);
    int wrong = 0;
    for (int y = row.region.top(); y <= row.region.bottom(); ++y) {
        for (int x = row.region.left(); x <= row.region.right(); ++x) {
            EXPECT_EQ(ring.at(x, y), expected.at(x, y)) << "(" << x << ", " << y << ")";
            wrong += ring.at(x, y) != expected.at(x, y) ? 1 : 0;
            if (wrong > 5)
                return;
        }
    }
    EXPECT_TRUE(fromSources.values == ring.values);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, RoundRingOfABlock,
    ::testing::Values(BlockCase{"oneWide", 1, QRect(-4, -4, 38, 30)},
                      BlockCase{"narrowerThanTheHole", 2, QRect(-5, -5, 40, 32)},
                      BlockCase{"asTheWorstCasesOuterRing", 18, QRect(-21, -21, 72, 64)},
                      BlockCase{"wide", 62, QRect(-65, -65, 160, 152)},
                      BlockCase{"regionInsideAndAbove", 18, QRect(10, -30, 15, 40)},
                      BlockCase{"regionPastACornerOnly", 62, QRect(40, 30, 60, 50)},
                      // The pass down the columns takes eight rows of eight columns at a time.
                      BlockCase{"rowsAndColumnsNotInEights", 3, QRect(-6, -5, 43, 29)},
                      BlockCase{"oneRowOfTheRegion", 5, QRect(-8, 10, 47, 1)},
                      BlockCase{"oneColumnOfTheRegion", 9, QRect(27, -12, 1, 46)},
                      BlockCase{"columnsStartingPastTheInk", 4, QRect(33, -7, 9, 13)},
                      // Reach 256, the widest searched along the rows, and one more.
                      BlockCase{"widestSearchedAlongTheRows", 254, QRect(-20, -262, 320, 40)},
                      BlockCase{"narrowestByTheEnvelope", 255, QRect(-20, -10, 310, 30)},
                      BlockCase{"regionPastACornerByTheEnvelope", 270, QRect(-280, 60, 100, 250)}),
    RowName());

// Two dots far apart down one column: the rows between lie farther from either than a square of
// their distance in 32 bits holds, and the ring leaves them untouched.
TEST(RoundRingOfTwoDots, farApartDownOneColumn_ringEachAndLeaveTheRowsBetween)
{
    CoverageRegion ink = CoverageRegion::zero(QRect(0, 0, 3, 6001));
    ink.row(0)[1] = 255;
    ink.row(6000)[1] = 200;
    const QRect region = ink.rect.adjusted(-5, -5, 5, 5);
    const CoverageRegion expected = ringByDefinition(ink, 3, region);
    const CoverageRegion ring = roundDilation(ink, 3, region);
    ASSERT_EQ(ring.rect, region);
    EXPECT_TRUE(ring.values == expected.values);
    EXPECT_EQ(ring.at(1, 3000), 0);
    EXPECT_EQ(ring.at(1, -3), 255);
    EXPECT_GT(ring.at(1, 6002), 0);
}

// The sources are the covered pixels with some neighbour less than fully covered, each once.
TEST(RoundRingSources, edgePixels_areTheCoveredOnesBesideLessCoverage)
{
    const CoverageRegion ink = blockWithHole();
    const RoundRingSources sources = roundRingSources(ink);
    int expected = 0;
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool inner = true;
            for (int k = 0; k < 9; ++k)
                inner = inner && ink.at(x + k % 3 - 1, y + k / 3 - 1) == 255;
            expected += ink.at(x, y) != 0 && !inner ? 1 : 0;
        }
    }
    EXPECT_EQ(static_cast<int>(sources.pixels.size()), expected);
    for (std::size_t k = 1; k < sources.pixels.size(); ++k) {
        const auto &before = sources.pixels[k - 1];
        const auto &pixel = sources.pixels[k];
        EXPECT_TRUE(before.x < pixel.x || (before.x == pixel.x && before.y < pixel.y)) << k;
    }
    EXPECT_TRUE(roundRingSources(CoverageRegion{}).pixels.empty());
}

// Each edge pixel's offset gives the heights edgeHeight gives its neighbourhood, for grey ink of
// every slope: levels, corners and the bands between, read in fours and one by one.
TEST(RoundRingSources, offsets_giveTheHeightsOfTheirNeighbourhoods)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> level(0, 255);
    std::bernoulli_distribution full(0.3);
    CoverageRegion ink = CoverageRegion::zero(QRect(-3, 5, 41, 23));
    for (std::uint8_t &value : ink.values)
        value = full(random) ? std::uint8_t{255} : static_cast<std::uint8_t>(level(random) / 2 * 2 % 256);
    const RoundRingSources sources = roundRingSources(ink);
    ASSERT_GT(sources.pixels.size(), 400u);
    for (const auto &pixel : sources.pixels) {
        std::array<std::uint8_t, 9> around{};
        for (int k = 0; k < 9; ++k)
            around[static_cast<std::size_t>(k)] = ink.at(pixel.x + k % 3 - 1, pixel.y + k / 3 - 1);
        for (const int halfSide : {1, 7, 18, 300}) {
            const double e = pixel.offset;
            const auto height = static_cast<std::int64_t>(std::llround(
                (2.0 * halfSide * e - e * e) * static_cast<double>(kDistanceUnitsPerSquarePixel)));
            ASSERT_EQ(height, edgeHeight(halfSide, around))
                << pixel.x << ", " << pixel.y << " at " << halfSide;
        }
    }
}

// The heights of all the sources at once, four at a time where the processor can, are the ones
// edgeHeight gives each neighbourhood: rounded to the nearest on both sides of zero, and
// half-widths past the widest counted as the widest.
TEST(RoundRingSources, heightsAtOnce_areEachNeighbourhoodsHeight)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> level(0, 255);
    std::bernoulli_distribution full(0.4);
    CoverageRegion ink = CoverageRegion::zero(QRect(2, -4, 37, 19));
    for (std::uint8_t &value : ink.values)
        value = full(random) ? std::uint8_t{255} : static_cast<std::uint8_t>(level(random));
    const RoundRingSources sources = roundRingSources(ink);
    ASSERT_GT(sources.pixels.size(), 300u);
    ASSERT_NE(sources.pixels.size() % 4, 0u);
    std::vector<std::int32_t> heights;
    for (const int halfSide : {0, 1, 6, 18, 255, kMaxRoundHalfWidth, kMaxRoundHalfWidth + 7}) {
        roundRingHeights(sources, halfSide, heights);
        ASSERT_EQ(heights.size(), sources.pixels.size());
        for (std::size_t k = 0; k < heights.size(); ++k) {
            const auto &pixel = sources.pixels[k];
            std::array<std::uint8_t, 9> around{};
            for (int j = 0; j < 9; ++j)
                around[static_cast<std::size_t>(j)] = ink.at(pixel.x + j % 3 - 1, pixel.y + j / 3 - 1);
            ASSERT_EQ(heights[k], edgeHeight(halfSide, around))
                << pixel.x << ", " << pixel.y << " at " << halfSide;
        }
    }
}

} // namespace
