/*
 * Checks what the preview and the legend show when they are painted after a control has changed. A
 * picture is read before the change, read again after a forced paint, and then compared with one
 * drawn by an explicit redraw.
 */
#include "settings_window_fixture.h"

#include "ui/settings/picture_view.h"

#include <QRadioButton>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

// The box as a repaint shows it, after which its held picture is what was shown.
QImage paintedPicture(PictureView *box)
{
    // Grabbing the widget runs its paint event at once, without waiting for the event loop.
    box->grab();
    return box->picture();
}

} // namespace

TEST_F(SettingsWindowTest, repaintAfterAShadowMove_showsTheLegendOfTheNewOffset)
{
    settings->typeButton(4)->setChecked(true);
    redraws.clear();
    const QImage atFive = settings->legendView()->picture();
    settings->depthSlider()->setValue(20);
    // Only the preview follows the slider; the legend is drawn anew at the repaint.
    EXPECT_EQ(redraws, "P");
    const QImage painted = paintedPicture(settings->legendView());
    EXPECT_NE(painted, atFive);
    // The explicit redraw serves as reference: the repaint must already have drawn the same
    // picture.
    settings->redrawLegend();
    EXPECT_EQ(painted, settings->legendView()->picture());
}

TEST_F(SettingsWindowTest, repaintAfterTypingInANumberBox_showsThePreviewOfTheBoxAsItStands)
{
    const QImage atFifty = settings->previewView()->picture();
    settings->sizeBox()->setText(QStringLiteral("90"));
    const QImage painted = paintedPicture(settings->previewView());
    EXPECT_NE(painted, atFifty);
    settings->redrawPreview();
    EXPECT_EQ(painted, settings->previewView()->picture());
}

TEST_F(SettingsWindowTest, repaintWithNothingChanged_showsTheHeldPictures)
{
    // Equal cache keys mean the very same image data, so even a redraw with identical pixels would
    // be noticed.
    const qint64 preview = settings->previewView()->picture().cacheKey();
    const qint64 legend = settings->legendView()->picture().cacheKey();
    EXPECT_EQ(paintedPicture(settings->previewView()).cacheKey(), preview);
    EXPECT_EQ(paintedPicture(settings->legendView()).cacheKey(), legend);
}

TEST_F(SettingsWindowTest, repaintDuringABatch_keepsTheOffScreenPreview)
{
    const QImage before = settings->previewView()->picture();
    settings->beginPreviewBatch();
    // Inside the batch the slider's new value must not reach the picture, even through a paint; it
    // shows once the batch has ended.
    settings->sizeSlider()->setValue(90);
    EXPECT_EQ(paintedPicture(settings->previewView()), before);
    settings->endPreviewBatch();
    EXPECT_NE(paintedPicture(settings->previewView()), before);
}
