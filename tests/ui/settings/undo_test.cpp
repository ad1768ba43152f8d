/*
 * Checks how changes in the settings window become steps of its undo stack, and that undo and redo
 * bring back the whole design. Every test starts with an empty history in an active window, makes
 * its changes through the widgets or menu actions, counts the steps and then walks back and forth.
 * Drags and held buttons have to merge into one step, while refused or cancelled input must add
 * none. The last test looks at the place of the edit menu and its shortcuts.
 */
#include "wired_settings_fixture.h"

#include <QMenu>
#include <QUndoStack>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

// The settings window as the program starts it, with its history starting from the defaults.
class UndoTest : public WiredSettingsTest
{
protected:
    void SetUp() override
    {
        // The base class has to go first, as the lines below need its window and frame.
        WiredSettingsTest::SetUp();
        // Removes steps left over from setting up, so that steps() counts from zero.
        settings->clearUndoHistory();
        frame->activateWindow();
        // Activation is up to the window system and takes effect later. Without the wait, the key
        // presses of the shortcut test could arrive before the window has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    void undo() { trigger("undoAction"); }
    void redo() { trigger("redoAction"); }
    // Steps that were undone still count until a new change drops them, so this is read before the
    // first undo.
    int steps() const { return settings->undoStack()->count(); }

    // A drag of the thumb through the values, from press to release.
    static void drag(QSlider *slider, std::initializer_list<int> values)
    {
        // Marks the thumb as held, as a mouse press would; the matching call at the end is the
        // release that closes the step.
        slider->setSliderDown(true);
        for (const int value : values)
            slider->setSliderPosition(value);
        slider->setSliderDown(false);
    }
};

} // namespace

TEST_F(UndoTest, drag_isOneStepFromPressToRelease)
{
    // The slider goes from 50 over 55 and 60 to 73, and a single undo has to lead back to 50 and
    // not to 60.
    drag(settings->sizeSlider(), {55, 60, 73});
    ASSERT_EQ(settings->sizeSlider()->value(), 73);
    EXPECT_EQ(steps(), 1);
    redraws.clear();
    undo();
    EXPECT_EQ(settings->sizeSlider()->value(), 50);
    EXPECT_EQ(settings->sizeBox()->text(), QStringLiteral("50"));
    EXPECT_EQ(redraws, "PL");
    redo();
    EXPECT_EQ(settings->sizeSlider()->value(), 73);
    EXPECT_EQ(settings->sizeBox()->text(), QStringLiteral("73"));
}

TEST_F(UndoTest, buttonHeldOnTheGroove_isOneStepForAllItsRepeats)
{
    QSlider *size = settings->sizeSlider();
    // A point close to the right end is well away from the thumb, which stands at 50, so the press
    // lands on the groove.
    const QPoint nearTheEnd(size->width() - 4, size->height() / 2);
    QTest::mousePress(size, Qt::LeftButton, Qt::NoModifier, nearTheEnd);
    // The repeats of the held button.
    size->triggerAction(QAbstractSlider::SliderPageStepAdd);
    size->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QTest::mouseRelease(size, Qt::LeftButton, Qt::NoModifier, nearTheEnd);
    // A lower bound is used because the style decides how far a press on the groove moves the
    // thumb.
    ASSERT_GE(size->value(), 70);
    EXPECT_EQ(steps(), 1);
    undo();
    EXPECT_EQ(size->value(), 50);
}

TEST_F(UndoTest, keyboardStepsAndConfirmedNumbers_areStepsOfTheirOwn)
{
    // The width goes from 5 to 6 and 7 in two steps, and the number 90 makes the third. The text
    // "abc" is not a number and adds nothing, so undoing leads first to angle 0 and then to width
    // 6.
    settings->outlineWidthSlider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    settings->outlineWidthSlider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    leaveBox(2, QStringLiteral("90"));
    leaveBox(2, QStringLiteral("abc"));
    EXPECT_EQ(steps(), 3);
    undo();
    EXPECT_EQ(settings->angleSlider()->value(), 0);
    EXPECT_EQ(settings->outlineWidthSlider()->value(), 7);
    undo();
    EXPECT_EQ(settings->outlineWidthSlider()->value(), 6);
}

TEST_F(UndoTest, typeChange_comesBackWithTheUsersOwnColours)
{
    const Colour picked = rgbColour(10, 200, 30);
    dialogs.answerColour(toQColor(picked));
    settings->colourButton(1)->click();
    settings->typeButton(4)->setChecked(true);
    ASSERT_NE(settings->colours()[1], picked);
    // The picked colour is the first step and the type change the second, although the new type
    // overwrites several colours at once.
    EXPECT_EQ(steps(), 2);
    undo();
    EXPECT_EQ(settings->decorationType(), 1);
    EXPECT_EQ(settings->colours()[1], picked);
    // Undoing the type also has to bring back its controls: type 1 shows the fifth slot and hides
    // the depth slider.
    EXPECT_TRUE(settings->colourButton(4)->isVisibleTo(settings));
    EXPECT_FALSE(settings->depthSlider()->isVisibleTo(settings));
    redo();
    EXPECT_EQ(settings->decorationType(), 4);
    EXPECT_EQ(settings->colours()[1], rgbColour(0, 0, 0));
    undo();
    undo();
    EXPECT_NE(settings->colours()[1], picked);
}

TEST_F(UndoTest, openedSettingsFile_isOneStepBackToTheDesignBefore)
{
    writeFile(pathIn(QStringLiteral("design.ini")),
              "[Font]\r\nFontSize=77\r\nFontBold=1\r\n[Width]\r\nBordering=9\r\n[View]\r\nType=3\r\n"
              "[Color]\r\nColor0=255\r\n");
    // A change before opening makes the earlier design differ from the defaults, so an undo that
    // merely restored the defaults would be noticed.
    settings->italicCheck()->setChecked(true);
    const WindowState before = stateOf(*settings);
    openThroughMenu(pathIn(QStringLiteral("design.ini")));
    const WindowState opened = stateOf(*settings);
    ASSERT_NE(opened, before);
    EXPECT_EQ(steps(), 2);
    undo();
    EXPECT_EQ(stateOf(*settings), before);
    redo();
    EXPECT_EQ(stateOf(*settings), opened);
}

TEST_F(UndoTest, everyKindOfChange_isAStepAndTheDefaultsOneMore)
{
    const WindowState start = stateOf(*settings);
    settings->boldCheck()->setChecked(true);
    // The last face must not be the selected one, or this would not be a change and the count
    // would come to 3.
    settings->faceList()->setCurrentIndex(settings->faceList()->count() - 1);
    trigger("roundOutlinesAction");
    trigger("MNU_R_D");
    EXPECT_EQ(steps(), 4);
    EXPECT_FALSE(settings->roundOutlines());
    // Takes back the defaults, so the round outlines return; the next undo takes back the round
    // outlines themselves.
    undo();
    EXPECT_TRUE(settings->roundOutlines());
    undo();
    EXPECT_FALSE(settings->roundOutlines());
    undo();
    undo();
    EXPECT_EQ(stateOf(*settings), start);
    EXPECT_FALSE(settings->findChild<QAction *>(QStringLiteral("undoAction"))->isEnabled());
}

TEST_F(UndoTest, cancelledDialogsAndRedrawsOnly_addNoStep)
{
    dialogs.answerCancel();
    trigger("MNU_F_O");
    dialogs.answerCancel();
    settings->colourButton(0)->click();
    settings->redrawPreview();
    // The text is not part of the design history, as typing in the box adds no step to it.
    settings->textBox()->setText(QStringLiteral("typed"));
    EXPECT_EQ(steps(), 0);
}

TEST_F(UndoTest, ctrlZInTheTextBox_undoesTypingAndElsewhereTheDesign)
{
    settings->sizeSlider()->setValue(60);
    QLineEdit *text = settings->textBox();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("abc"));
    // With the focus in the text box the key belongs to the box, which takes back the typing and
    // leaves the slider at 60.
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text->text(), QString());
    EXPECT_EQ(settings->sizeSlider()->value(), 60);

    settings->boldCheck()->setFocus();
    // The check box has no use for the key, so it reaches the undo action of the window and the
    // size goes from 60 to 50.
    QTest::keyClick(settings->boldCheck(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(settings->sizeSlider()->value(), 50);
    QTest::keyClick(settings->boldCheck(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(settings->sizeSlider()->value(), 60);
    QTest::keyClick(settings->boldCheck(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(settings->boldCheck(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(settings->sizeSlider()->value(), 60);
}

TEST_F(UndoTest, editMenu_standsBetweenFileAndRunWithoutAccessKey)
{
    QStringList titles;
    for (QMenu *menu : settings->menus())
        titles << menu->title();
    EXPECT_EQ(titles, (QStringList{QString::fromUtf16(u"ファイル(&F)"), QString::fromUtf16(u"編集"),
                                   QString::fromUtf16(u"実行(&R)"), QString::fromUtf16(u"ヘルプ(&H)")}));
    const auto keysOf = [this](const char *name) {
        return settings->findChild<QAction *>(QLatin1String(name))->shortcuts();
    };
    EXPECT_EQ(keysOf("undoAction"), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    EXPECT_EQ(keysOf("redoAction"), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                         QKeySequence(Qt::CTRL | Qt::Key_Y)}));
}
