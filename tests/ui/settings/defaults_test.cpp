/*
 * Checks what the settings window holds when it is new, after font names are added and after its
 * defaults are restored. The first test moves the controls away from their defaults, restores them
 * and compares a snapshot from stateOf with the expected values. Cases that need a known or an
 * empty font list make a MainFrm of their own instead of using the fixture's window.
 */
#include "settings_window_fixture.h"
#include "window_state.h"

#include "core/render/presets.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/picture_view.h"

#include <QCheckBox>
#include <QRadioButton>

#include <array>

using namespace glyfana;
using namespace glyfana::testing;

TEST_F(SettingsWindowTest, defaultCommand_restoresTheDesignButKeepsTextAndType)
{
    settings->textBox()->setText(QStringLiteral("keep me"));
    settings->typeButton(4)->click();
    settings->faceList()->setCurrentIndex(settings->faceList()->count() - 1);
    settings->sizeSlider()->setValue(20);
    settings->widthSlider()->setValue(250);
    settings->angleSlider()->setValue(90);
    settings->widthBox()->setText(QStringLiteral("77"));
    for (int i = 0; i < 5; ++i)
        settings->styleCheck(i)->setChecked(true);
    settings->outlineWidthSlider()->setValue(1);
    settings->depthSlider()->setValue(20);
    // All slots get the same colour, so what the preset changes afterwards stands out.
    for (int slot = 0; slot < 5; ++slot)
        settings->setColour(slot, rgbColour(1, 2, 3));
    // Drops the redraws caused by the preparation, so the log holds only those of restoreDefaults.
    redraws.clear();

    settings->restoreDefaults();

    const WindowState state = stateOf(*settings);
    EXPECT_EQ(state.text, QStringLiteral("keep me"));
    EXPECT_EQ(state.type, 4);
    // The expected face goes through the same lookup in the screen's font families, because the
    // font may not be installed under this name.
    EXPECT_EQ(state.face, resolveFaceName(QString::fromUtf16(u"ＭＳ Ｐゴシック"), screenFontFamilies()));
    EXPECT_EQ(state.boxes,
              (std::array<QString, 3>{QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("0")}));
    EXPECT_EQ(state.fontSliders, (std::array<int, 3>{50, 100, 0}));
    EXPECT_EQ(state.styles, (std::array<bool, 5>{}));
    EXPECT_EQ(state.widths, (std::array<int, 2>{5, 5}));
    // The preset of the kept type 4 is laid over the colours from before the reset, so a slot it
    // leaves alone would keep 1, 2, 3.
    EXPECT_EQ(state.colours,
              applyPreset(4, ColourSet{rgbColour(1, 2, 3), rgbColour(1, 2, 3), rgbColour(1, 2, 3),
                                       rgbColour(1, 2, 3), rgbColour(1, 2, 3)}));
    EXPECT_EQ(state.colourShown, (std::array<bool, 5>{true, true, true, false, false}));
    // The changes land off screen; the legend of the type switch and one preview at the end show.
    EXPECT_EQ(redraws, "LP");
}

TEST_F(SettingsWindowTest, defaultCommand_twiceEqualsOnce)
{
    settings->typeButton(0)->click();
    settings->sizeSlider()->setValue(33);
    settings->restoreDefaults();
    const WindowState once = stateOf(*settings);
    const QImage preview = settings->previewView()->picture();
    // The second run starts from the state the first one left and must change neither a control
    // nor the preview.
    settings->restoreDefaults();
    EXPECT_EQ(stateOf(*settings), once);
    EXPECT_EQ(settings->previewView()->picture(), preview);
}

TEST_F(SettingsWindowTest, defaultCommand_withoutTheDefaultFace_takesTheFirstOfTheList)
{
    MainFrm window(platform);
    // The names are not in alphabetical order, so this shows that the first one added is taken and
    // not the first by sorting.
    window.addFontNames({QStringLiteral("Zeta Sans"), QStringLiteral("Alpha Serif")});
    window.restoreDefaults();
    EXPECT_EQ(window.faceList()->currentText(), QStringLiteral("Zeta Sans"));
}

TEST_F(SettingsWindowTest, defaultCommand_withAnEmptyFontList_stillSetsEverythingElse)
{
    MainFrm window(platform);
    window.sizeSlider()->setValue(90);
    window.restoreDefaults();
    // With no entries there is nothing to select, and that must not stop the other values: the
    // size still goes from 90 back to 50.
    EXPECT_EQ(window.faceList()->currentIndex(), -1);
    EXPECT_EQ(window.sizeSlider()->value(), 50);
}

TEST_F(SettingsWindowTest, addingFontNames_selectsNothingAnew)
{
    MainFrm window(platform);
    std::string drawn;
    // Connected after the window is made, so only previews drawn while names are added are
    // counted.
    QObject::connect(&window, &MainFrm::previewDrawn, [&drawn] { drawn += 'P'; });
    window.addFontNames({QStringLiteral("Zeta Sans"), QStringLiteral("Alpha Serif")});
    EXPECT_EQ(window.faceList()->count(), 2);
    EXPECT_EQ(drawn, "");
}

TEST_F(SettingsWindowTest, newWindow_loadsWithThreeOutlinesOverTheDesignValues)
{
    MainFrm window(platform);
    EXPECT_EQ(window.decorationType(), 1);
    // Laying the preset over the colours once more changes nothing, so it is already in effect.
    EXPECT_EQ(window.colours(), applyPreset(1, window.colours()));
    // A new window starts at 10, 10 and 0, not at the 50, 100 and 0 that restoreDefaults sets.
    EXPECT_EQ(window.sizeSlider()->value(), 10);
    EXPECT_EQ(window.widthSlider()->value(), 10);
    EXPECT_EQ(window.angleSlider()->value(), 0);
    EXPECT_EQ(window.sizeBox()->text(), QStringLiteral("10"));
    EXPECT_EQ(window.outlineWidthSlider()->value(), 5);
    EXPECT_EQ(window.depthSlider()->value(), 5);
    EXPECT_TRUE(window.textBox()->text().isEmpty());
}
