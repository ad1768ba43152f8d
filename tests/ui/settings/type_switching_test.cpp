/*
 * Checks what choosing a decoration type does to the settings window: which colours it writes,
 * which controls it shows, how it names the depth slider and that it redraws. A table gives the
 * full outcome for the types 0 to 5, and one parameterised test brings the window into a
 * contrasting state before it clicks each type. The tests after it cover sequences that a single
 * click cannot show, such as going back to a type, an index out of range and clicking the type
 * that is already set.
 */
#include "settings_window_fixture.h"

#include "support/named_rows.h"
#include "ui/settings/colour_button.h"

#include <QLabel>
#include <QRadioButton>

#include <array>
#include <optional>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// A colour the user picked before switching: slots a type leaves alone keep it.
constexpr Colour kPicked = rgbColour(1, 2, 3);

// The expected state of the window after one type was clicked, starting from type 5, or from type
// 0 for the row of type 5.
struct TypeCase
{
    const char *name;
    int type;
    std::array<std::optional<Colour>, 5> preset; // empty: the slot keeps its colour
    std::array<bool, 3> slotsShown;              // ③, ④, ⑤
    bool borderingShown;
    bool solidShown;
    const char16_t *solidCaption; // the caption of depthLabel() afterwards (type 5 comes after type 0)
};

class TypeSwitchingTest : public SettingsWindowTest, public ::testing::WithParamInterface<TypeCase>
{
};

// The caption with the colon is there until type 0 or 4 writes its own. Types 1, 2, 3 and 5 leave
// the caption alone, so rows 1 to 3 still find this one, while type 5 follows type 0 and finds the
// caption without a colon.
const char16_t *const kDesignCaption = u"立体幅(&L):";

} // namespace

TEST_P(TypeSwitchingTest, selectingAType_appliesItsPresetShowsItsControlsAndRedrawsBoth)
{
    const TypeCase &row = GetParam();
    // Start from the other end of the list so that every cell must be written.
    settings->typeButton(row.type == 5 ? 0 : 5)->setChecked(true);
    // The colours are set after the starting type was chosen, because its preset would overwrite
    // them.
    for (int slot = 0; slot < 5; ++slot)
        settings->setColour(slot, kPicked);
    // Drops the redraws caused by the preparation, so that those of the click alone are left.
    redraws.clear();

    settings->typeButton(row.type)->click();

    for (size_t slot = 0; slot < 5; ++slot) {
        // A slot without a preset colour must still hold kPicked: for type 5 these are the last
        // three slots.
        EXPECT_EQ(settings->colourButton(static_cast<int>(slot))->colour(),
                  row.preset[slot].value_or(kPicked))
            << "slot " << slot + 1;
    }
    // The first two slots are shown for every type, so the table covers just the slots with index
    // 2 to 4, stored at 0 to 2.
    for (int slot = 2; slot < 5; ++slot) {
        EXPECT_EQ(!settings->colourButton(slot)->isHidden(), row.slotsShown[static_cast<size_t>(slot - 2)])
            << slot;
        EXPECT_EQ(!settings->slotLabel(slot)->isHidden(), row.slotsShown[static_cast<size_t>(slot - 2)])
            << slot;
    }
    EXPECT_FALSE(settings->colourButton(0)->isHidden());
    EXPECT_FALSE(settings->colourButton(1)->isHidden());
    EXPECT_EQ(!settings->outlineWidthSlider()->isHidden(), row.borderingShown);
    EXPECT_EQ(!settings->outlineWidthLabel()->isHidden(), row.borderingShown);
    EXPECT_EQ(!settings->depthSlider()->isHidden(), row.solidShown);
    EXPECT_EQ(!settings->depthLabel()->isHidden(), row.solidShown);
    EXPECT_EQ(settings->depthLabel()->text(), QString::fromUtf16(row.solidCaption));
    // One P and one L in this order; a second redraw of either would make the string longer.
    EXPECT_EQ(redraws, "PL");
}

// In each row the presets fill the slots from the first one up, and the slots shown are those with
// a preset. Type 2, for example, has four colours and shows ③ and ④ but not ⑤.
INSTANTIATE_TEST_SUITE_P(
    Types, TypeSwitchingTest,
    ::testing::Values(TypeCase{"solid",
                               0,
                               {rgbColour(0, 0, 255), rgbColour(255, 255, 255), rgbColour(255, 0, 0),
                                rgbColour(255, 255, 255), rgbColour(0, 0, 255)},
                               {true, true, true},
                               true,
                               true,
                               u"立体幅(&L)"},
                      TypeCase{"threeOutlines",
                               1,
                               {rgbColour(130, 130, 255), rgbColour(255, 255, 255), rgbColour(0, 0, 255),
                                rgbColour(255, 255, 255), rgbColour(255, 0, 0)},
                               {true, true, true},
                               true,
                               false,
                               kDesignCaption},
                      TypeCase{"twoOutlines",
                               2,
                               {rgbColour(0, 0, 150), rgbColour(255, 255, 255), rgbColour(255, 0, 0),
                                rgbColour(255, 255, 0), std::nullopt},
                               {true, true, false},
                               true,
                               false,
                               kDesignCaption},
                      TypeCase{"oneOutline",
                               3,
                               {rgbColour(130, 130, 255), rgbColour(255, 255, 255), rgbColour(255, 0, 5),
                                std::nullopt, std::nullopt},
                               {true, false, false},
                               true,
                               false,
                               kDesignCaption},
                      TypeCase{"shadow",
                               4,
                               {rgbColour(130, 130, 255), rgbColour(0, 0, 0), rgbColour(255, 255, 255),
                                std::nullopt, std::nullopt},
                               {true, false, false},
                               false,
                               true,
                               u"影位置(&L)"},
                      TypeCase{"plain",
                               5,
                               {rgbColour(0, 0, 150), rgbColour(255, 255, 255), std::nullopt, std::nullopt,
                                std::nullopt},
                               {false, false, false},
                               false,
                               false,
                               u"立体幅(&L)"}),
    RowName());

TEST_F(SettingsWindowTest, solidAfterShadow_showsEverythingAndRenamesTheSlider)
{
    // Type 4 hides the last two slots and the outline width and changes the caption, so type 0 has
    // to bring back all of these.
    settings->typeButton(4)->click();
    settings->typeButton(0)->click();
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_FALSE(settings->colourButton(slot)->isHidden()) << slot;
    EXPECT_FALSE(settings->outlineWidthSlider()->isHidden());
    EXPECT_FALSE(settings->depthSlider()->isHidden());
    EXPECT_EQ(settings->depthLabel()->text(), QString::fromUtf16(u"立体幅(&L)"));
}

TEST_F(SettingsWindowTest, hiddenSlot_keepsAPickedColourUntilItsTypeComesBack)
{
    settings->typeButton(0)->click();
    // The answer has to be ready before the click, as the click asks for the colour.
    dialogs.answerColour(QColor(9, 8, 7));
    settings->colourButton(4)->click();
    settings->typeButton(2)->click();
    EXPECT_TRUE(settings->colourButton(4)->isHidden());
    EXPECT_EQ(settings->colourButton(4)->colour(), rgbColour(9, 8, 7));
    settings->typeButton(0)->click();
    // The picked colour outlasts the types that leave its slot alone, but choosing type 0 again
    // writes the preset blue over it.
    EXPECT_EQ(settings->colourButton(4)->colour(), rgbColour(0, 0, 255));
}

TEST_F(SettingsWindowTest, indexOutsideTheTypes_onlyRedraws)
{
    settings->typeButton(3)->click();
    const ColourSet before = settings->colours();
    redraws.clear();
    // The types end at 5, so 6 is the first index beyond them. The state that type 3 left has to
    // stay: the slot with index 3 hidden and the outline width shown.
    settings->selectDecorationType(6);
    EXPECT_EQ(settings->colours(), before);
    EXPECT_TRUE(settings->colourButton(3)->isHidden());
    EXPECT_FALSE(settings->outlineWidthSlider()->isHidden());
    EXPECT_EQ(redraws, "PL");
}

TEST_F(SettingsWindowTest, clickingTheSetType_keepsThePickedColours)
{
    dialogs.answerColour(QColor(9, 8, 7));
    settings->colourButton(0)->click();
    redraws.clear();
    // Type 1 is already set, and clicking a checked radio button does not toggle it, so no preset
    // is applied over the picked colour.
    settings->typeButton(1)->click();
    EXPECT_EQ(settings->colourButton(0)->colour(), rgbColour(9, 8, 7));
    EXPECT_EQ(redraws, "");
}
