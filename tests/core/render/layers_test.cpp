/*
 * Holds the rules for layers, presets and controls against tables written out by hand. The numbers
 * build on each other: ringWidths turns a bordering into three half-sides, and decorationLayers
 * puts those into rings, each layer with its colour slot and points. The tests for bordering 5
 * therefore expect 9, 6 and 3 from the width table again as half-sides. Numbers outside the
 * decoration types are tried too, and must give no layers or leave the colours as they were.
 */
#include "core/render/layers.h"
#include "core/render/presets.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

using namespace glyfana;

using glyfana::testing::RowName;

TEST(RingWidths, bordering1To10_roundHalvesToEven)
{
    // The tables equal 1.8, 1.2 and 0.6 times the bordering, rounded to the nearest whole number.
    // Bordering 7 gives 12.6, 8.4 and 4.2, hence 13, 8 and 4.
    const int wide[] = {2, 4, 5, 7, 9, 11, 13, 14, 16, 18};
    const int middle[] = {1, 2, 4, 5, 6, 7, 8, 10, 11, 12};
    const int narrow[] = {1, 1, 2, 2, 3, 4, 4, 5, 5, 6};
    for (int bordering = 1; bordering <= 10; ++bordering) {
        const RingWidths widths = ringWidths(bordering);
        EXPECT_EQ(widths.wide, wide[bordering - 1]) << bordering;
        EXPECT_EQ(widths.middle, middle[bordering - 1]) << bordering;
        EXPECT_EQ(widths.narrow, narrow[bordering - 1]) << bordering;
    }
}

struct StepsCase
{
    const char *name;
    int solid;
    double size;
    int steps;
};

class ExtrusionSteps : public ::testing::TestWithParam<StepsCase>
{
};

TEST_P(ExtrusionSteps, solidTimesSizeHundredths_halvesToEven)
{
    EXPECT_EQ(extrusionSteps(GetParam().solid, GetParam().size), GetParam().steps);
}

// The rows at sizes 30, 50 and 70 land on halves. 5 × 50 / 100 = 2.5 and 1 × 50 / 100 = 0.5 go
// down to 2 and 0, where rounding halves up would give 3 and 1; 1.5 and 3.5 go up to 2 and 4,
// where cutting off would give 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtrusionSteps,
    ::testing::Values(StepsCase{"solid5size50", 5, 50, 2}, StepsCase{"solid5size30", 5, 30, 2},
                      StepsCase{"solid5size70", 5, 70, 4}, StepsCase{"solid5size100", 5, 100, 5},
                      StepsCase{"solid1size50", 1, 50, 0}, StepsCase{"solid20size100", 20, 100, 20},
                      StepsCase{"solid0", 0, 100, 0}),
    RowName());

// With two steps each outline layer has two rings, at (101, 51) and (102, 52), and all rings of
// one colour come before the next layer. The face comes last and stays at the centre with
// half-side 1.
TEST(DecorationLayers, solidType_extrudesEachColourOverAllStepsBeforeTheNext)
{
    const QPoint centre(100, 50);
    const auto layers = decorationLayers(0, ringWidths(5), 2, 5, centre);
    ASSERT_EQ(layers.size(), 4u);
    const int halfSides[] = {9, 6, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layers[i].colourSlot, i + 1);
        ASSERT_EQ(layers[i].rings.size(), 2u);
        EXPECT_EQ(layers[i].rings[0].halfSide, halfSides[i]);
        EXPECT_EQ(layers[i].rings[0].point, centre + QPoint(1, 1));
        EXPECT_EQ(layers[i].rings[1].point, centre + QPoint(2, 2));
    }
    EXPECT_EQ(layers[3].colourSlot, 4);
    EXPECT_EQ(layers[3].rings.front().halfSide, 1);
    EXPECT_EQ(layers[3].rings.front().point, centre);
}

TEST(DecorationLayers, eachType_faceLastInItsColourAndOutlinesOutermostFirst)
{
    const QPoint centre(10, 20);
    struct Expected
    {
        int type;
        std::vector<std::pair<int, int>> slotAndHalfSide;
    };
    // Types with fewer outlines drop the widest first: type 2 keeps 6 and 3, type 3 only 3. The
    // face, half-side 1, takes the slot after the last outline or shadow.
    const Expected table[] = {
        {1, {{1, 9}, {2, 6}, {3, 3}, {4, 1}}},
        {2, {{1, 6}, {2, 3}, {3, 1}}},
        {3, {{1, 3}, {2, 1}}},
        {4, {{1, 1}, {2, 1}}},
        {5, {{1, 1}}},
    };
    for (const Expected &row : table) {
        const auto layers = decorationLayers(row.type, ringWidths(5), 2, 7, centre);
        // The loop below indexes both lists by the number of layers, so a difference in length has
        // to stop the test here.
        ASSERT_EQ(layers.size(), row.slotAndHalfSide.size()) << row.type;
        for (size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(layers[i].colourSlot, row.slotAndHalfSide[i].first) << row.type;
            EXPECT_EQ(layers[i].rings.front().halfSide, row.slotAndHalfSide[i].second) << row.type;
        }
    }
    // For the shadow type the fifth argument is the distance: (10, 20) moves to (17, 27). The two
    // steps passed in play no part.
    EXPECT_EQ(decorationLayers(4, ringWidths(5), 2, 7, centre).front().rings.front().point,
              centre + QPoint(7, 7));
}

TEST(DecorationLayers, solidTypeWithoutSteps_drawsOnlyTheFace)
{
    // The outline layers are still there but hold no rings, so the face keeps its place as the
    // fourth layer.
    const auto layers = decorationLayers(0, ringWidths(5), 0, 1, {0, 0});
    ASSERT_EQ(layers.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(layers[i].rings.empty());
    EXPECT_EQ(layers[3].rings.size(), 1u);
}

TEST(DecorationLayers, typeOutsideRange_hasNoLayers)
{
    EXPECT_TRUE(decorationLayers(6, ringWidths(5), 2, 5, {0, 0}).empty());
    EXPECT_TRUE(decorationLayers(-1, ringWidths(5), 2, 5, {0, 0}).empty());
}

TEST(ColourPresets, eachType_setsExactlyTheSlotsItUses)
{
    // Each slot starts with its own number, so a slot the preset leaves alone shows in the table
    // as that number, such as the final 5 of type 2.
    const ColourSet before{1, 2, 3, 4, 5};
    const ColourSet expected[] = {
        {16711680, 16777215, 255, 16777215, 16711680},
        {16745090, 16777215, 16711680, 16777215, 255},
        {9830400, 16777215, 255, 65535, 5},
        {16745090, 16777215, 327935, 4, 5},
        {16745090, 0, 16777215, 4, 5},
        {9830400, 16777215, 3, 4, 5},
    };
    // The table has six rows; a larger type count needs a new row here, or the loop reads past its
    // end.
    for (int type = 0; type < kDecorationTypeCount; ++type)
        EXPECT_EQ(applyPreset(type, before), expected[type]) << type;
    EXPECT_EQ(applyPreset(6, before), before);
}

TEST(TypeControls, visibilityAndSolidCaption_perType)
{
    EXPECT_EQ(typeControls(0).solidCaption.text(), QString::fromUtf16(u"立体幅(&L)"));
    EXPECT_EQ(typeControls(4).solidCaption.text(), QString::fromUtf16(u"影位置(&L)"));
    EXPECT_TRUE(typeControls(1).solidCaption.isEmpty());
    // One row per type; the columns are slots 3, 4 and 5, the bordering and the solid control, in
    // the order the shown array below repeats.
    const bool table[6][5] = {
        {true, true, true, true, true},    {true, true, true, true, false},
        {true, true, false, true, false},  {true, false, false, true, false},
        {true, false, false, false, true}, {false, false, false, false, false},
    };
    for (int type = 0; type < 6; ++type) {
        const TypeControls controls = typeControls(type);
        const bool shown[5] = {controls.slot3, controls.slot4, controls.slot5, controls.bordering,
                               controls.solid};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(shown[i], table[type][i]) << "type " << type << " column " << i;
    }
}
