/*
 * These tests check the command that resizes an image window until its picture just holds the
 * lettering and a margin. They start it from the menu item, from the toolbar button or by calling
 * fitToLettering(), and then measure the picture, the sub-window and the frame around the
 * workspace. The simple cases have room to spare; the others cover a workspace that is too small,
 * a window near the edge, a loaded picture and a maximised window. Since a window copies its
 * design when it is made, the design settings are filled in before createWith.
 */
#include "image_test_support.h"

#include "support/named_rows.h"
#include "ui/image/fit_to_lettering.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// The smallest rectangle of pixels that are not the ground.
QRect inkBounds(const QImage &picture, QRgb ground)
{
    // A null rectangle united with another gives the other, so the first ink pixel sets the
    // bounds. A picture of bare ground returns the null rectangle, which callers must test for.
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The comparison is exact, so a pixel only slightly blended with the lettering counts
            // as ink.
            if (picture.pixel(x, y) != ground)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The workspace wraps each image window in a sub-window, and that wrapper carries the position and
// outer size. The result is null for a window that was not added to a workspace.
QMdiSubWindow *subWindowOf(ImageFrm &window)
{
    return qobject_cast<QMdiSubWindow *>(window.parentWidget());
}

// One design to fit. All values but type go into the design or its text; type goes into the
// settings, where the window reads it at each paint.
struct FitCase
{
    const char *name;
    const char16_t *text;
    int size;
    int width;
    bool vertical;
    int type;
    int solid;
};

class FitCommand : public ImageWindowTest, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(FitCommand, leavesAtLeastEightPixelsOfGroundOnEverySide_andNoMore)
{
    const FitCase &row = GetParam();
    settings.design.ImageSpec.Size = static_cast<std::int16_t>(row.size);
    settings.design.ImageSpec.Aspect = static_cast<std::int16_t>(row.width);
    settings.design.ImageSpec.UpToDown = row.vertical;
    settings.design.Solid = row.solid;
    settings.type = row.type;
    ImageFrm *window = createWith(QString::fromUtf16(row.text));
    ASSERT_NE(window, nullptr);
    // Taken before the command runs, to show afterwards that the top left corner stayed where it
    // was.
    const QRect before = subWindowOf(*window)->geometry();

    window->findChild<QAction *>(QStringLiteral("MNU_F_F"))->trigger();

    const QImage picture = window->picture();
    const QRect ink = inkBounds(picture, rgbOf(window->design().colours[0]));
    // The margins below mean nothing without ink: a null rectangle has its right edge at -1.
    ASSERT_FALSE(ink.isEmpty());
    const int left = ink.left();
    const int top = ink.top();
    // QRect::right() is the last column inside, hence the extra 1. In a picture 100 wide with ink
    // up to column 91, 100 - 1 - 91 leaves 8 columns of ground.
    const int right = picture.width() - 1 - ink.right();
    const int bottom = picture.height() - 1 - ink.bottom();
    // The lower limit holds for all four sides, while the upper limits below bind only the closer
    // side of each pair; the side facing it may keep more ground.
    EXPECT_GE(std::min({left, top, right, bottom}), kFitMargin)
        << left << " " << top << " " << right << " " << bottom << " in " << picture.width() << "x"
        << picture.height();
    // The reference point halves the picture in whole pixels, so the closer side may keep one more.
    EXPECT_LE(std::min(left, right), kFitMargin + 1);
    EXPECT_LE(std::min(top, bottom), kFitMargin + 1);
    EXPECT_EQ(subWindowOf(*window)->pos(), before.topLeft()) << "a window with room is not moved";
}

INSTANTIATE_TEST_SUITE_P(Designs, FitCommand,
                         ::testing::Values(FitCase{"threeOutlines", u"ABC", 30, 100, false, 1, 5},
                                           FitCase{"longTitle", u"Summer Trip", 72, 100, false, 1, 5},
                                           FitCase{"vertical", u"縦書き", 40, 100, true, 2, 5},
                                           FitCase{"deepShadow", u"影", 60, 150, false, 4, 20},
                                           FitCase{"solid", u"Ag", 50, 100, false, 0, 20}),
                         RowName());

TEST_F(ImageWindowTest, fitWiderThanTheWorkspace_takesAllOfIt_andLiesInsideIt)
{
    settings.design.ImageSpec.Size = 100;
    settings.design.ImageSpec.Aspect = 300;
    ImageFrm *window = createWith(QStringLiteral("Summer Trip"));
    ASSERT_NE(window, nullptr);
    QMdiSubWindow *sub = subWindowOf(*window);
    // Moved away from the corner so that the fit has to bring it back: a window as wide as the
    // workspace lies inside it only at x = 0.
    sub->move(300, 200);
    const QSize workspace = windows.area.viewport()->size();

    window->fitToLettering();

    EXPECT_EQ(sub->width(), workspace.width());
    EXPECT_LE(sub->height(), workspace.height());
    EXPECT_TRUE(QRect(QPoint(0, 0), workspace).contains(sub->geometry())) << sub->geometry().x();
}

// A frame smaller than the fitted window, on a screen that holds either size or neither.
struct SmallFrameCase
{
    const char *name;
    int size;
    int width;
    // Chooses the expectations: true for a fit that needs a larger frame but still goes on the
    // screen, false for one that the screen cannot hold.
    bool fitsOnTheScreen;
};

class FitInASmallFrame : public ImageWindowTest, public ::testing::WithParamInterface<SmallFrameCase>
{
};

TEST_P(FitInASmallFrame, frameGrowsWithinTheScreen_orAMessageNamesTheSizeNeeded)
{
    windows.area.setGeometry(QRect(QPoint(10, 10), QSize(400, 300)));
    // Lets the workspace take its new size before the image window is placed in it.
    QCoreApplication::processEvents();
    settings.design.ImageSpec.Size = static_cast<std::int16_t>(GetParam().size);
    settings.design.ImageSpec.Aspect = static_cast<std::int16_t>(GetParam().width);
    ImageFrm *window = createWith(QStringLiteral("ABCDEFGHIJ"));
    ASSERT_NE(window, nullptr);
    const QSize needed = letteringFitSize(window->design(), settings.type);
    // If the lettering needed no more than the frame's 400 pixels, the frame would have no reason
    // to grow and the row would prove nothing.
    ASSERT_GT(needed.width(), 400);

    window->fitToLettering();
    QCoreApplication::processEvents();

    const QRect screen = windows.area.screen()->availableGeometry();
    // This holds in both cases. Where the frame also takes the full screen width, it must have
    // moved from its starting x of 10 to the screen's left edge.
    EXPECT_TRUE(screen.contains(windows.area.frameGeometry()));
    const QRect workspace(QPoint(0, 0), windows.area.viewport()->size());
    EXPECT_TRUE(workspace.contains(subWindowOf(*window)->geometry()));
    if (GetParam().fitsOnTheScreen) {
        EXPECT_EQ(window->pictureSize(), needed);
        EXPECT_TRUE(messages.messages().empty());
    } else {
        EXPECT_EQ(windows.area.frameGeometry().width(), screen.width())
            << "the frame takes the screen's width";
        // The window is still fitted as far as the screen allows, and the single message gives the
        // size that would have been needed.
        EXPECT_LT(window->pictureSize().width(), needed.width());
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_TRUE(messages.messages()[0].text.contains(
            QStringLiteral("%1 × %2").arg(needed.width()).arg(needed.height())))
            << messages.messages()[0].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitInASmallFrame,
                         ::testing::Values(SmallFrameCase{"growsTheFrame", 86, 100, true},
                                           SmallFrameCase{"widerThanTheScreen", 100, 300, false}),
                         RowName());

TEST_F(ImageWindowTest, fitNearTheWorkspaceEdge_movesTheWindowOnlyIntoIt)
{
    ImageFrm *window = createWith(QStringLiteral("ABCDEFGHIJ"));
    ASSERT_NE(window, nullptr);
    QMdiSubWindow *sub = subWindowOf(*window);
    const QSize workspace = windows.area.viewport()->size();
    // Only 100 pixels are left to the right of this position, so the fitted window would stick out
    // of the workspace there.
    sub->move(workspace.width() - 100, 40);

    window->fitToLettering();

    // The window moves left just until its last column is the workspace's last one, column 899 in
    // a workspace 900 wide. It has room below, so its y stays at 40.
    EXPECT_EQ(sub->geometry().right(), workspace.width() - 1);
    EXPECT_EQ(sub->y(), 40);
}

TEST_F(ImageWindowTest, fitOnALoadedPicture_takesItsNaturalSize)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    QImage loaded(123, 45, QImage::Format_RGB32);
    loaded.fill(Qt::red);
    // From here the window shows a picture and not its design, so the fit has to go by the
    // picture's own size and not by the lettering ABC.
    window->showLoadedPicture({loaded, {}});

    window->fitToLettering();

    EXPECT_EQ(window->pictureSize(), QSize(123, 45));
}

TEST_F(ImageWindowTest, fitCommand_followsThePngExports_andHasAnAccessibleToolbarButton)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QList<QAction *> file = window->menus().front()->actions();
    const auto fit = std::find_if(file.begin(), file.end(), [](QAction *action) {
        return action->objectName() == QStringLiteral("MNU_F_F");
    });
    ASSERT_NE(fit, file.end());
    // Needed before fit - 1 is read below; there is no entry before the first one.
    ASSERT_NE(fit, file.begin());
    // The PNG exports come first, then the vector exports beside them.
    EXPECT_EQ((*(fit - 1))->objectName(), QStringLiteral("MNU_F_D"));
    EXPECT_EQ((*fit)->text(), QString::fromUtf16(u"文字に合わせる(&F)"));

    auto *toolbar = window->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    auto *button = window->findChild<QAction *>(QStringLiteral("Toolbar1_Button4"));
    ASSERT_NE(button, nullptr);
    QWidget *control = toolbar->widgetForAction(button);
    // The accessible name is the caption without its access key, which a screen reader would
    // otherwise read out.
    EXPECT_EQ(control->accessibleName(), QString::fromUtf16(u"文字に合わせる"));
    EXPECT_FALSE(button->icon().isNull());

    const QSize before = window->pictureSize();
    button->trigger();
    // A new window starts at the designed size and not at the fitted one, so a button wired to the
    // command must change the size.
    EXPECT_NE(window->pictureSize(), before);
}

} // namespace
} // namespace glyfana::testing

namespace glyfana::testing {
namespace {

TEST_F(ImageWindowTest, fitOnAMaximisedWindow_restoresItToTheFittedSize)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    // A maximised sub-window fills the workspace, so the fit has to leave that state before a size
    // of its own can apply.
    sub->showMaximized();

    window->fitToLettering();

    EXPECT_FALSE(sub->isMaximized());
    // Comparing with the computed size shows that the window did not merely go back to the size it
    // had before it was maximised.
    EXPECT_EQ(window->pictureSize(), letteringFitSize(window->design(), settings.type));
}

} // namespace
} // namespace glyfana::testing
