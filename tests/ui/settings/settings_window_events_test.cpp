/*
 * Drives the settings window's controls and checks what each change writes, redraws and hands on.
 * The fixture records redraws as a string of letters, P for the preview and L for the legend, so a
 * comparison with "PL" checks number and order at once. Sliders and styles redraw the preview,
 * while a confirmed, cancelled or failed colour dialog redraws both pictures. A typed number
 * reaches its slider only when the box loses the focus, yet the preview reads the box text at once
 * and the image design takes the slider.
 */
#include "settings_window_fixture.h"

#include "core/render/legend.h"
#include "support/named_rows.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/picture_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// One text typed into a number box and the slider value expected afterwards. A value equal to
// startValue means that the text is refused or rounds to the old number.
struct NumberBoxCase
{
    const char *name;
    int index;      // fontNumberBox(index) with fontSlider(index)
    int startValue; // the slider's value before the user types
    const char16_t *typed;
    int value; // the slider's value after the box loses the focus
};

class NumberBoxTest : public SettingsWindowTest, public ::testing::WithParamInterface<NumberBoxCase>
{
};

struct ColourCase
{
    const char *name;
    enum class Answer
    {
        Confirm,
        Cancel,
        Failure,
    } answer;
    QColor confirmed;
    // Whether the button should take the confirmed colour. It is kept apart from the colour so
    // that black can be tested as a real choice.
    bool changes;
};

class ColourDialogTest : public SettingsWindowTest, public ::testing::WithParamInterface<ColourCase>
{
};

QRgb pixelOf(const QImage &picture, int x, int y)
{
    // Forces the alpha byte to opaque, so pixels compare by red, green and blue alone and match
    // qRgb values: 0x00010203 becomes 0xFF010203.
    return picture.pixel(x, y) | 0xFF000000;
}

// Returns the smallest rectangle around the pixels that differ from the top left one, which is
// taken as the ground. Ink at (3, 2) and (5, 4) gives QRect(3, 2, 3, 3), and a picture of one
// colour gives an empty QRect. The picture needs at least one pixel, and ink in that corner would
// swap ground and ink.
QRect inkBounds(const QImage &picture)
{
    const QRgb ground = pixelOf(picture, 0, 0);
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (pixelOf(picture, x, y) != ground)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

TEST_F(SettingsWindowTest, fontSlider_writesItsBoxAndRedrawsOnlyThePreview)
{
    settings->sizeSlider()->setValue(70);
    EXPECT_EQ(settings->sizeBox()->text(), QStringLiteral("70"));
    settings->angleSlider()->setValue(360);
    EXPECT_EQ(settings->angleBox()->text(), QStringLiteral("360"));
    EXPECT_EQ(redraws, "PP");
}

TEST_F(SettingsWindowTest, draggingASlider_followsEveryStepWithOneRedrawEach)
{
    QSlider *slider = settings->widthSlider();
    // While the slider is held down, its value follows the position only if tracking is on.
    // Without tracking, the three moves would give a single redraw at the release.
    slider->setSliderDown(true);
    for (int position : {120, 150, 151})
        slider->setSliderPosition(position);
    slider->setSliderDown(false);
    EXPECT_EQ(settings->widthBox()->text(), QStringLiteral("151"));
    EXPECT_EQ(redraws, "PPP");
}

TEST_F(SettingsWindowTest, widthSliders_redrawThePreviewAndWriteNoText)
{
    const QString before =
        settings->sizeBox()->text() + settings->widthBox()->text() + settings->angleBox()->text();
    settings->outlineWidthSlider()->setValue(9);
    settings->depthSlider()->setValue(12);
    EXPECT_EQ(redraws, "PP");
    EXPECT_EQ(settings->sizeBox()->text() + settings->widthBox()->text() + settings->angleBox()->text(),
              before);
}

TEST_F(SettingsWindowTest, stylesAndFace_redrawOnlyThePreview)
{
    settings->boldCheck()->setChecked(true);
    settings->verticalCheck()->click();
    // Setting the index already selected would emit no change, so another one is chosen; the list
    // needs two faces.
    settings->faceList()->setCurrentIndex(settings->faceList()->currentIndex() == 0 ? 1 : 0);
    EXPECT_EQ(redraws, "PPP");
}

TEST_F(SettingsWindowTest, editingTheText_redrawsNothing)
{
    settings->textBox()->setText(QStringLiteral("Glyfana"));
    EXPECT_EQ(redraws, "");
}

TEST_F(SettingsWindowTest, typingInANumberBox_changesNothingUntilTheBoxLosesTheFocus)
{
    // setText leaves the focus alone, so the slider must stay at its starting value of 50.
    settings->sizeBox()->setText(QStringLiteral("70"));
    EXPECT_EQ(settings->sizeSlider()->value(), 50);
    // A menu opening borrows the keyboard without the box losing its focus.
    leaveBox(0, QStringLiteral("70"), Qt::PopupFocusReason);
    EXPECT_EQ(settings->sizeSlider()->value(), 50);
    EXPECT_EQ(redraws, "");
    leaveBox(0, QStringLiteral("70"));
    EXPECT_EQ(settings->sizeSlider()->value(), 70);
    EXPECT_EQ(redraws, "P");
}

TEST_P(NumberBoxTest, leavingTheBox_setsTheSliderOrPutsItsValueBack)
{
    const NumberBoxCase &row = GetParam();
    settings->fontSlider(row.index)->setValue(row.startValue);
    // Setting the start value may itself redraw, and that letter must not count against the row.
    redraws.clear();
    leaveBox(row.index, QString::fromUtf16(row.typed));
    EXPECT_EQ(settings->fontSlider(row.index)->value(), row.value);
    EXPECT_EQ(settings->fontNumberBox(row.index)->text(), QString::number(row.value));
    // Only a new slider value redraws; a text put back shows no message and draws nothing.
    EXPECT_EQ(redraws, row.value == row.startValue ? "" : "P");
    EXPECT_TRUE(messages.messages().empty());
}

// Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The range is checked before
// rounding, so 9.5 is refused though it would round to 10, which "1e1" shows to be allowed. &H20
// is read as 32, &O20 as 16, and blanks are skipped. 50.4 rounds to the old 50, so no redraw is
// expected. Letters in the angle box put 90 back and do not count as 0, although 0 is a valid
// angle.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberBoxTest,
    ::testing::Values(
        NumberBoxCase{"halfDownToEven", 0, 50, u"12.5", 12},
        NumberBoxCase{"halfUpToEven", 0, 50, u"13.5", 14}, NumberBoxCase{"belowRange", 0, 50, u"5", 50},
        NumberBoxCase{"belowRangeThoughItRoundsIn", 0, 50, u"9.5", 50},
        NumberBoxCase{"lettersOnly", 0, 50, u"abc", 50}, NumberBoxCase{"empty", 0, 50, u"", 50},
        NumberBoxCase{"hexadecimal", 0, 50, u"&H20", 32}, NumberBoxCase{"octal", 0, 50, u"&O20", 16},
        NumberBoxCase{"blanksInside", 0, 50, u" 3 0", 30}, NumberBoxCase{"exponent", 0, 50, u"1e1", 10},
        NumberBoxCase{"trailingLetters", 0, 50, u"30abc", 50},
        NumberBoxCase{"sameWholeNumber", 0, 50, u"50.4", 50}, NumberBoxCase{"widthTop", 1, 100, u"300", 300},
        NumberBoxCase{"widthAboveTop", 1, 100, u"301", 100}, NumberBoxCase{"angleTop", 2, 90, u"360", 360},
        NumberBoxCase{"angleAboveTop", 2, 90, u"361", 90}, NumberBoxCase{"angleZero", 2, 90, u"0", 0},
        NumberBoxCase{"angleNegative", 2, 90, u"-1", 90},
        NumberBoxCase{"angleLettersAreNoZero", 2, 90, u"abc", 90}),
    RowName());

TEST_P(ColourDialogTest, colourButton_opensAtItsColour_takesAnyConfirmedColourThenRedrawsBoth)
{
    const ColourCase &row = GetParam();
    const Colour before = settings->colourButton(1)->colour();
    switch (row.answer) {
    case ColourCase::Answer::Confirm:
        dialogs.answerColour(row.confirmed);
        break;
    case ColourCase::Answer::Cancel:
        dialogs.answerCancel();
        break;
    case ColourCase::Answer::Failure:
        dialogs.answerFailure(1, QStringLiteral("no colour dialog"));
        break;
    }
    // The focus starts on another control, so finding it in the text box afterwards proves that
    // the click's handler moved it there. click() itself does not move the focus.
    settings->boldCheck()->setFocus();
    settings->colourButton(1)->click();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().kind, ScriptedDialogs::Shown::Kind::ColourDialog);
    EXPECT_EQ(dialogs.shown().front().initialColour, toQColor(before));
    EXPECT_EQ(settings->colourButton(1)->colour(), row.changes ? fromQColor(row.confirmed) : before);
    // Expected for all outcomes: a cancelled or failed dialog redraws both pictures too, although
    // the colour stays.
    EXPECT_EQ(redraws, "PL");
    EXPECT_EQ(settings->focusWidget(), settings->textBox());
    EXPECT_TRUE(messages.messages().empty());
    // The legend shows the button's colour in the leader line of ② and in the label beside it.
    const QRgb shown = toQColor(settings->colourButton(1)->colour()).rgb();
    // The point lies on the level part of the leader line, at height 15 for slot 1, so the legend
    // must have been redrawn with the new colour.
    EXPECT_EQ(pixelOf(settings->legendView()->picture(), 62, 15), shown);
    EXPECT_EQ(settings->slotLabel(1)->palette().color(QPalette::WindowText).rgb(), shown);
}

// Black and near black are confirmed choices like any other; a handler that took black for "no
// answer" would fail these rows.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ColourDialogTest,
    ::testing::Values(ColourCase{"confirmed", ColourCase::Answer::Confirm, QColor(12, 34, 56), true},
                      ColourCase{"confirmedNearBlack", ColourCase::Answer::Confirm, QColor(0, 0, 1), true},
                      ColourCase{"confirmedBlack", ColourCase::Answer::Confirm, QColor(0, 0, 0), true},
                      ColourCase{"cancelled", ColourCase::Answer::Cancel, QColor(), false},
                      ColourCase{"failed", ColourCase::Answer::Failure, QColor(), false}),
    RowName());

TEST_F(SettingsWindowTest, pickedColour_changesOnlyItsOwnButton)
{
    const ColourSet before = settings->colours();
    dialogs.answerColour(QColor(1, 2, 3));
    settings->colourButton(3)->click();
    // Comparing the whole set, with only slot 3 replaced, also catches a colour written to a
    // neighbouring slot.
    ColourSet expected = before;
    expected[3] = rgbColour(1, 2, 3);
    EXPECT_EQ(settings->colours(), expected);
}

TEST_F(SettingsWindowTest, legend_drawsTheLeaderLinesInTheirColoursAndThatOfColourOneWhite)
{
    const QImage legend = settings->legendView()->picture();
    const ColourSet colours = settings->colours();
    // Three outlines: level lines of ① at 5, ② at 15, ③ at 25, ④ at 35.
    EXPECT_EQ(pixelOf(legend, 62, 5), qRgb(255, 255, 255));
    for (const auto &[slot, y] : {std::pair{1, 15}, std::pair{2, 25}, std::pair{3, 35}})
        EXPECT_EQ(pixelOf(legend, 62, y), toQColor(colours[static_cast<size_t>(slot)]).rgb())
            << "slot " << slot;
    // From kLegendStripLeft on, the legend shows the window's background colour, not the ground of
    // the drawing.
    EXPECT_EQ(pixelOf(legend, kLegendStripLeft, 0),
              settings->widget()->palette().color(QPalette::Window).rgb());
}

TEST_F(SettingsWindowTest, preview_withoutAnyTypeSet_isPlainColourOne)
{
    for (int i = 0; i < MainFrm::kDecorationTypes; ++i) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so this must
        // be switched off before setChecked(false) can work.
        settings->typeButton(i)->setAutoExclusive(false);
        settings->typeButton(i)->setChecked(false);
    }
    // With no button checked the type reads as 6, the state the rest of the test depends on.
    ASSERT_EQ(settings->decorationType(), 6);
    settings->redrawPreview();
    settings->redrawLegend();
    const QImage preview = settings->previewView()->picture();
    EXPECT_EQ(inkBounds(preview), QRect());
    EXPECT_EQ(pixelOf(preview, 0, 0), toQColor(settings->colourButton(0)->colour()).rgb());
    // Only the part left of the strip is examined, because the strip has another colour and would
    // count as ink. An empty result means that no leader lines are drawn.
    EXPECT_EQ(inkBounds(settings->legendView()->picture().copy(0, 0, kLegendStripLeft, 65)), QRect());
}

TEST_F(SettingsWindowTest, preview_readsTheNumberBoxesAsTheyStand)
{
    const QRect atFifty = inkBounds(settings->previewView()->picture());
    // The box keeps its new text without losing the focus, so the slider does not move; wider ink
    // can only come from the box.
    settings->sizeBox()->setText(QStringLiteral("90"));
    settings->redrawPreview();
    const QRect atNinety = inkBounds(settings->previewView()->picture());
    EXPECT_GT(atNinety.width(), atFifty.width());
    settings->sizeBox()->setText(QStringLiteral("50"));
    settings->redrawPreview();
    // Going back to 50 must give exactly the first bounds, so the redraw leaves nothing of the
    // larger text behind.
    EXPECT_EQ(inkBounds(settings->previewView()->picture()), atFifty);
}

TEST_F(SettingsWindowTest, preview_ignoresTheUsersText)
{
    const QImage before = settings->previewView()->picture();
    settings->textBox()->setText(QStringLiteral("WWWWWW"));
    settings->redrawPreview();
    // The whole picture is compared, since a changed text could happen to fill the same bounds.
    EXPECT_EQ(settings->previewView()->picture(), before);
}

TEST_F(SettingsWindowTest, showingTheWindow_drawsPreviewThenLegend)
{
    settings->hide();
    settings->show();
    EXPECT_EQ(redraws, "PL");
}

TEST_F(SettingsWindowTest, batch_holdsBackPreviewsUntilItsEndAndNests)
{
    settings->beginPreviewBatch();
    settings->beginPreviewBatch();
    settings->sizeSlider()->setValue(60);
    settings->endPreviewBatch();
    // The inner end has passed but the outer batch is still open, so this change must stay silent
    // too.
    settings->outlineWidthSlider()->setValue(2);
    EXPECT_EQ(redraws, "");
    settings->endPreviewBatch();
    settings->outlineWidthSlider()->setValue(3);
    // The one P belongs to the change to 3, made outside the batch. Ending the batch draws nothing
    // itself, so redraws held back are dropped and a caller that needs one must ask for it.
    EXPECT_EQ(redraws, "P");
}

TEST_F(SettingsWindowTest, imageDesign_takesTheSlidersNotTheBoxes)
{
    settings->sizeSlider()->setValue(64);
    settings->widthSlider()->setValue(150);
    settings->angleSlider()->setValue(30);
    // The box says 90 while the slider stays at 64, and the design must take 64. The preview would
    // read the 90 here.
    settings->sizeBox()->setText(QStringLiteral("90"));
    settings->italicCheck()->setChecked(true);
    settings->outlineWidthSlider()->setValue(7);
    settings->textBox()->setText(QStringLiteral("文字"));
    const ImageDesign design = settings->imageDesign();
    EXPECT_EQ(design.ImageSpec.FaceName, settings->faceList()->currentText());
    EXPECT_FLOAT_EQ(design.ImageSpec.Size, 64.0f);
    EXPECT_EQ(design.ImageSpec.Aspect, 150);
    EXPECT_FLOAT_EQ(design.ImageSpec.Escape, 30.0f);
    EXPECT_TRUE(design.ImageSpec.Italic);
    // Bold was not checked, so it must stay false beside the italic set above; this catches styles
    // that are mixed up.
    EXPECT_FALSE(design.ImageSpec.Bold);
    EXPECT_EQ(design.ImageSpec.Weight, 0);
    EXPECT_FALSE(design.ImageSpec.CharSet.has_value());
    EXPECT_EQ(design.ImageText, QString::fromUtf16(u"文字"));
    EXPECT_EQ(design.Bordering, 7);
    EXPECT_EQ(design.Solid, 5);
    EXPECT_EQ(design.colours, settings->colours());
}

TEST_F(SettingsWindowTest, scratchPicture_keepsWhatFitsWhenResized)
{
    settings->setScratchPictureSize(QSize(20, 10));
    settings->scratchPicture().fill(qRgb(1, 2, 3));
    // The sizes share an area of 20 by 5. Its last pixel (19, 4) must keep the colour, while (25,
    // 4) lies in the added width and must not have it.
    settings->setScratchPictureSize(QSize(30, 5));
    EXPECT_EQ(settings->scratchPicture().size(), QSize(30, 5));
    EXPECT_EQ(settings->scratchView()->size(), QSize(30, 5));
    EXPECT_EQ(pixelOf(settings->scratchPicture(), 19, 4), qRgb(1, 2, 3));
    EXPECT_NE(pixelOf(settings->scratchPicture(), 25, 4), qRgb(1, 2, 3));
}
