/*
 * Checks the menu item for round outlines: its place in the menu, the redraws it causes, and how
 * its state reaches the design, the pictures and newly made image windows. The tests toggle the
 * one checkable action and read the result from the settings window or from the image windows' own
 * designs.
 */
#include "wired_settings_fixture.h"

#include "ui/settings/picture_view.h"

#include <QMenu>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

class RoundOutlinesTest : public WiredSettingsTest
{
protected:
    QAction *roundOutlines() const
    {
        return settings->findChild<QAction *>(QStringLiteral("roundOutlinesAction"));
    }
};

} // namespace

TEST_F(RoundOutlinesTest, item_followsTheDefaultsBehindASeparatorAndIsCheckable)
{
    QMenu *run = settings->findChild<QMenu *>(QStringLiteral("MNU_R"));
    ASSERT_NE(run, nullptr);
    const QList<QAction *> items = run->actions();
    const qsizetype at = items.indexOf(roundOutlines());
    // A missing action gives index -1 and stops here; from 2 on, both items looked up before it
    // exist.
    ASSERT_GE(at, 2);
    // Only the effects item comes after it, ending the menu.
    ASSERT_EQ(at, items.size() - 2);
    EXPECT_EQ(items.back()->objectName(), QStringLiteral("effectsAction"));
    EXPECT_TRUE(items[at - 1]->isSeparator());
    EXPECT_EQ(items[at - 2]->objectName(), QStringLiteral("MNU_R_D"));
    EXPECT_TRUE(roundOutlines()->isCheckable());
    EXPECT_FALSE(roundOutlines()->isChecked());
}

TEST_F(RoundOutlinesTest, toggling_redrawsPreviewThenLegendAndReachesTheDesign)
{
    roundOutlines()->trigger();
    // One letter is recorded for each redraw, P for the preview and L for the legend, in the order
    // they happen.
    EXPECT_EQ(redraws, "PL");
    EXPECT_TRUE(settings->imageDesign().Rounded);
    roundOutlines()->trigger();
    EXPECT_EQ(redraws, "PLPL");
    EXPECT_FALSE(settings->imageDesign().Rounded);
}

TEST_F(RoundOutlinesTest, defaultCommand_clearsIt)
{
    roundOutlines()->setChecked(true);
    trigger("MNU_R_D");
    EXPECT_FALSE(roundOutlines()->isChecked());
    EXPECT_FALSE(settings->imageDesign().Rounded);
}

TEST_F(RoundOutlinesTest, imageWindow_keepsTheSettingItWasMadeWith)
{
    settings->textBox()->setText(QStringLiteral("O"));
    roundOutlines()->setChecked(true);
    trigger("MNU_R_M");
    // Changed after the first window was made, so that window must hold its own copy of the design
    // and not follow the control.
    roundOutlines()->setChecked(false);
    trigger("MNU_R_M");
    const QList<ImageFrm *> windows = imageWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[0]->design().Rounded);
    EXPECT_FALSE(windows[1]->design().Rounded);
}

TEST_F(RoundOutlinesTest, previewAndLegend_followTheSetting)
{
    // A wide outline gives the corners enough pixels for round and square ones to differ.
    settings->outlineWidthSlider()->setValue(10);
    const QImage squarePreview = settings->previewView()->picture();
    const QImage squareLegend = settings->legendView()->picture();
    roundOutlines()->trigger();
    EXPECT_NE(settings->previewView()->picture(), squarePreview);
    EXPECT_NE(settings->legendView()->picture(), squareLegend);
    // Switching back must give exactly the first pictures again, so nothing else changed along the
    // way.
    roundOutlines()->trigger();
    EXPECT_EQ(settings->previewView()->picture(), squarePreview);
    EXPECT_EQ(settings->legendView()->picture(), squareLegend);
}
