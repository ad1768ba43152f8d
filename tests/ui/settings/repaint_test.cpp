/*
 * Checks what the preview and legend boxes show when they are repainted. A change may leave a held
 * picture out of date; the repaint then draws it anew, except while a preview batch is open. Tests
 * force a repaint with a grab and compare the held picture with one drawn explicitly.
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
    // Grabbing renders the widget at once, without waiting for the event loop.
    box->grab();
    return box->picture();
}

} // namespace

TEST_F(SettingsWindowTest, repaintAfterAShadowMove_showsTheLegendOfTheNewOffset)
{
    settings->Option1(4)->setChecked(true);
    // Choosing the type may have caused redraws of its own, so the record starts afresh here.
    redraws.clear();
    const QImage atFive = settings->Picture2()->picture();
    settings->Slider2(1)->setValue(20);
    // Only the preview follows the slider; the legend is drawn anew at the repaint.
    EXPECT_EQ(redraws, "P");
    const QImage painted = paintedPicture(settings->Picture2());
    EXPECT_NE(painted, atFive);
    // An explicit draw must give the same picture, which shows that the repaint used the new
    // offset.
    settings->DrawLegend();
    EXPECT_EQ(painted, settings->Picture2()->picture());
}

TEST_F(SettingsWindowTest, repaintAfterTypingInANumberBox_showsThePreviewOfTheBoxAsItStands)
{
    const QImage atFifty = settings->Picture1()->picture();
    // Only the text of the box changes here, yet the repaint has to take 90 from it.
    settings->Text2(0)->setText(QStringLiteral("90"));
    const QImage painted = paintedPicture(settings->Picture1());
    EXPECT_NE(painted, atFifty);
    settings->DrawPreview();
    EXPECT_EQ(painted, settings->Picture1()->picture());
}

TEST_F(SettingsWindowTest, repaintWithNothingChanged_showsTheHeldPictures)
{
    // The cache key changes when an image is replaced or modified. Equal keys therefore show that
    // nothing was drawn again, which equal pixels could not.
    const qint64 preview = settings->Picture1()->picture().cacheKey();
    const qint64 legend = settings->Picture2()->picture().cacheKey();
    EXPECT_EQ(paintedPicture(settings->Picture1()).cacheKey(), preview);
    EXPECT_EQ(paintedPicture(settings->Picture2()).cacheKey(), legend);
}

// While the batch is open, even a repaint must show the old preview. The slider's change appears
// once the batch has ended.
TEST_F(SettingsWindowTest, repaintDuringABatch_keepsTheOffScreenPreview)
{
    const QImage before = settings->Picture1()->picture();
    settings->beginPreviewBatch();
    settings->Slider1(0)->setValue(90);
    EXPECT_EQ(paintedPicture(settings->Picture1()), before);
    settings->endPreviewBatch();
    EXPECT_NE(paintedPicture(settings->Picture1()), before);
}
