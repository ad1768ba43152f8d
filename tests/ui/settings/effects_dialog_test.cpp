/*
 * Drives the effects dialog of a wired settings window and checks where its edits end up: the
 * design, the preview and legend pictures, the undo stack, new image windows and the settings
 * file. Each test hands runDialog a function that works the dialog's controls, and the window
 * calls it through the runEffectsDialog hook once the menu item is triggered. The hook's bool
 * decides between accepting and cancelling. After that the test reads the window's state, or saves
 * and reopens it through the menus.
 */
#include "wired_settings_fixture.h"

#include "ui/settings/effects_dialog.h"
#include "ui/settings/picture_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

class EffectsDialogTest : public WiredSettingsTest
{
protected:
    // Opens 効果 through its menu item; edit changes the dialog's controls, then it is accepted
    // (or cancelled).
    void runDialog(const std::function<void(EffectsDialog &)> &edit, bool accept = true)
    {
        // The hook holds edit and accept by reference, so the menu item has to be triggered before
        // this call returns.
        settings->runEffectsDialog = [&](EffectsDialog &dialog) {
            edit(dialog);
            return accept;
        };
        trigger("effectsAction");
    }

    template <typename Widget> static Widget *control(EffectsDialog &dialog, const char *name)
    {
        // An EXPECT, because gtest's ASSERT macros return nothing and so cannot be used in a
        // function that returns a pointer.
        auto *found = dialog.findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString groundFile()
    {
        const QString file = pathIn(QStringLiteral("ground.png"));
        // One flat colour in a lossless format, so a test can compare a single preview pixel
        // exactly; the unequal sides also tell width from height.
        QImage ground(40, 30, QImage::Format_RGB32);
        ground.fill(qRgb(20, 160, 60));
        EXPECT_TRUE(ground.save(file));
        return file;
    }
};

TEST_F(EffectsDialogTest, menuItemEndsTheRunMenu)
{
    QMenu *run = settings->findChild<QMenu *>(QStringLiteral("MNU_R"));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->actions().back()->objectName(), QStringLiteral("effectsAction"));
    EXPECT_EQ(run->actions().back()->text(), QString::fromUtf16(u"効果(&E)..."));
}

TEST_F(EffectsDialogTest, acceptedEffectsRedrawPreviewAndLegendAndReachNewImageWindows)
{
    // A QImage copy keeps its pixels when the view is redrawn, so it can be compared with the
    // later picture.
    const QImage preview = settings->previewView()->picture();
    const QImage legend = settings->legendView()->picture();
    // Four control changes and the accept make five rounds of P and L in redraws. Each value set
    // must differ from the one the control holds, since Qt signals no change otherwise.
    runDialog([&](EffectsDialog &dialog) {
        control<QCheckBox>(dialog, "gradientCheck_5")->setChecked(true);
        control<QSpinBox>(dialog, "gradientAngle_5")->setValue(270);
        control<QCheckBox>(dialog, "glowCheck")->setChecked(true);
        control<QSpinBox>(dialog, "glowRadius")->setValue(12);
    });
    // Every edit redraws both while the dialog is open, and accepting draws the design once more.
    EXPECT_EQ(redraws, "PLPLPLPLPL");
    const LetteringEffects effects = settings->effects();
    // Control names count from 1 and the array from 0, so gradientCheck_5 is gradients[4]. ASSERT
    // ends the test before an empty gradient is dereferenced.
    ASSERT_TRUE(effects.gradients[4]);
    EXPECT_EQ(effects.gradients[4]->angle, 270);
    ASSERT_TRUE(effects.glow);
    EXPECT_EQ(effects.glow->radius, 12);
    EXPECT_NE(settings->previewView()->picture(), preview);
    EXPECT_NE(settings->legendView()->picture(), legend);

    settings->textBox()->setText(QStringLiteral("A"));
    trigger("MNU_R_M");
    ASSERT_EQ(imageWindows().size(), 1);
    EXPECT_EQ(imageWindows()[0]->design().effects, effects);
    // Changing the effects afterwards leaves the window's copy as it was.
    settings->setEffects({});
    EXPECT_EQ(imageWindows()[0]->design().effects, effects);
}

TEST_F(EffectsDialogTest, previewFollowsTheOpenDialogAndACancelPutsItBack)
{
    const QImage preview = settings->previewView()->picture();
    const QImage legend = settings->legendView()->picture();
    // The step count is taken before the dialog opens, so a preview that pushed an undo step would
    // show up after the cancel.
    const int steps = settings->undoStack()->count();
    runDialog(
        [&](EffectsDialog &dialog) {
            // Colour ③ runs to white.
            control<QCheckBox>(dialog, "gradientCheck_3")->setChecked(true);
            EXPECT_NE(settings->previewView()->picture(), preview);
            EXPECT_NE(settings->legendView()->picture(), legend);
            // The design itself changes only when the dialog is accepted.
            EXPECT_EQ(settings->effects(), LetteringEffects{});
            EXPECT_EQ(settings->imageDesign().effects, LetteringEffects{});
        },
        false);
    EXPECT_EQ(settings->effects(), LetteringEffects{});
    // Compared pixel by pixel with the picture from before the dialog, so no trace of the white
    // gradient may remain.
    EXPECT_EQ(settings->previewView()->picture(), preview);
    EXPECT_EQ(settings->legendView()->picture(), legend);
    EXPECT_EQ(settings->undoStack()->count(), steps);
}

TEST_F(EffectsDialogTest, cancelledDialogChangesNothingAndAStepIsUndone)
{
    const int steps = settings->undoStack()->count();
    runDialog([&](EffectsDialog &dialog) { control<QSpinBox>(dialog, "softShadowRadius")->setValue(9); },
              false);
    EXPECT_EQ(settings->effects(), LetteringEffects{});
    EXPECT_EQ(settings->undoStack()->count(), steps);

    // The same edit as in the cancelled run, now accepted: only the answer differs between no
    // change and a radius of 9.
    runDialog([&](EffectsDialog &dialog) { control<QSpinBox>(dialog, "softShadowRadius")->setValue(9); });
    EXPECT_EQ(settings->effects().softShadow, 9);
    // A single undo has to lead from 9 back to the default effects, so accepting the dialog counts
    // as one step.
    trigger("undoAction");
    EXPECT_EQ(settings->effects(), LetteringEffects{});
    trigger("redoAction");
    EXPECT_EQ(settings->effects().softShadow, 9);
    // The redo has just brought the 9 back, which gives this item something to reset.
    trigger("MNU_R_D");
    EXPECT_EQ(settings->effects(), LetteringEffects{});
}

TEST_F(EffectsDialogTest, dialogStartsFromTheDesignsEffects)
{
    LetteringEffects effects;
    // Only the third colour gets a gradient; the other entries stay empty and must come back empty
    // too.
    effects.gradients[2] = Gradient{rgbColour(1, 2, 3), 33};
    effects.softShadow = 4;
    settings->setEffects(effects);
    // Nothing is edited, so after accepting, the controls must give back exactly the effects they
    // were filled from.
    runDialog([&](EffectsDialog &dialog) { EXPECT_EQ(dialog.effects(), effects); });
    EXPECT_EQ(settings->effects(), effects);
}

TEST_F(EffectsDialogTest, groundPictureIsChosenShownAndKeptInTheSettingsFileWhenTicked)
{
    const QString ground = groundFile();
    runDialog([&](EffectsDialog &dialog) {
        // The answer must be queued before the click, because the button asks for its file while
        // the click is being handled.
        dialogs.answerOk(ground);
        control<QPushButton>(dialog, "groundPictureButton")->click();
        // The entry at index 2 is the one that has to arrive as GroundFit::Tile below.
        control<QComboBox>(dialog, "groundFit")->setCurrentIndex(2);
        control<QCheckBox>(dialog, "keepGroundCheck")->setChecked(true);
    });
    ASSERT_TRUE(settings->effects().ground);
    EXPECT_EQ(settings->effects().ground->fit, GroundFit::Tile);
    EXPECT_EQ(settings->effects().ground->image.size(), QSize(40, 30));
    // The preview shows the ground where the sample leaves it bare.
    EXPECT_EQ(settings->previewView()->picture().pixel(0, 0), qRgb(20, 160, 60));

    const QString file = pathIn(QStringLiteral("design.ini"));
    saveThroughMenu(file);
    // The picture is written by its bare file name, without the folder pathIn gave it; both files
    // lie in that folder, and the lines end in CR LF.
    EXPECT_TRUE(fileBytes(file).contains("Ground=ground.png\r\nGroundFit=tile\r\n"));
    // Clears the ground first, so the one found after opening can only have come from the file.
    settings->setEffects({});
    openThroughMenu(file);
    ASSERT_TRUE(settings->effects().ground);
    EXPECT_EQ(settings->effects().ground->image.size(), QSize(40, 30));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(EffectsDialogTest, groundPictureThatCannotBeReadIsReportedAndTheRestOpens)
{
    const QString file = pathIn(QStringLiteral("design.ini"));
    // SoftShadow stands after the unreadable ground, so reading 5 shows that the failure did not
    // end the loading.
    writeFile(file, "[Effects]\r\nGround=absent.png\r\nSoftShadow=5\r\n");
    openThroughMenu(file);
    EXPECT_FALSE(settings->effects().ground);
    EXPECT_EQ(settings->effects().softShadow, 5);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, groundPictureTitle());

    // Chosen in the dialog, a file that is no picture is refused and the ground stays as it was.
    const QString text = pathIn(QStringLiteral("text.png"));
    // The name ends in .png but the content is text, so the refusal has to come from reading the
    // file and not from its extension.
    writeFile(text, "no picture");
    // The dialog is still accepted. The ground stays empty, and the message count goes from one to
    // two.
    runDialog([&](EffectsDialog &dialog) {
        dialogs.answerOk(text);
        control<QPushButton>(dialog, "groundPictureButton")->click();
    });
    EXPECT_FALSE(settings->effects().ground);
    EXPECT_EQ(messages.messages().size(), 2u);
}

TEST_F(EffectsDialogTest, designWithoutEffects_savesAsBefore)
{
    const QString file = pathIn(QStringLiteral("plain.ini"));
    saveThroughMenu(file);
    // Searches for the bare word, so neither the section heading nor a key containing it may be
    // written for a default design.
    EXPECT_FALSE(fileBytes(file).contains("Effects"));
}

} // namespace
