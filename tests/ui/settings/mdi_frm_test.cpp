/*
 * Checks how the frame treats the windows in its workspace: whose menus fill the menu bar, the
 * window list at the end of the first menu, the count of loaded windows, where new windows are
 * placed and what happens to maximised ones. FrameTest shows a frame holding the settings window,
 * and tests add small widgets in the role of image windows. Such a widget is wrapped in a
 * QMdiSubWindow, reached through parentWidget(), whereas the settings window is a sub-window
 * itself. The window list is read only after the menu's aboutToShow has been emitted.
 */
#include "ui/app/mdi_frm.h"

#include "support/named_rows.h"
#include "ui/platform/scripted_platform.h"
#include "ui/settings/main_frm.h"
#include "ui/settings/picture_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <memory>

using namespace glyfana;

namespace {

using glyfana::testing::RowName;

// A child that asks for a size of its own, as an image window does.
class SizedChild : public QWidget
{
public:
    explicit SizedChild(QSize givenSize) : size(givenSize) {}
    QSize sizeHint() const override { return size; }

private:
    QSize size;
};

// A child window with one menu of its own, as image windows have.
QWidget *childWithMenu(const QString &title, const QString &menuTitle, QSize size = QSize(200, 100))
{
    // Made without a parent; adding it to the frame gives it one, and with it an owner.
    auto *child = new SizedChild(size);
    child->setWindowTitle(title);
    // The menu belongs to the child and is destroyed with it. Its action is put on the child's own
    // action list, since the widget has no menu bar.
    auto *menu = new QMenu(menuTitle, child);
    menu->addAction(QStringLiteral("item"));
    child->addAction(menu->menuAction());
    child->resize(size);
    return child;
}

QStringList menuBarTitles(MDIFrm &frame)
{
    QStringList titles;
    for (QAction *action : frame.menuBar()->actions())
        titles << action->text();
    return titles;
}

// Returns the entries after the menu's last separator, or none if it has no separator. With the
// items a, separator, b, separator, c, the result is just c. checked receives the text of a ticked
// entry and is left as it was when none is ticked.
QStringList windowList(QMenu *menu, QString *checked)
{
    QStringList entries;
    bool afterSeparator = false;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            afterSeparator = true;
            // Each further separator throws away what was gathered, because only the last section
            // is the window list.
            entries.clear();
            continue;
        }
        if (!afterSeparator)
            continue;
        entries << action->text();
        if (action->isChecked())
            *checked = action->text();
    }
    return entries;
}

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = std::make_unique<MDIFrm>();
        frame->show();
        settings = new MainFrm(platform);
        // The frame takes over the settings window, so the plain pointer kept in the fixture is
        // never deleted here.
        frame->addChildWindow(settings);
    }

    ScriptedDialogs dialogs;
    RecordingMessageBoxes messages;
    ScriptedLinkLauncher links;
    Platform platform{dialogs, messages, links};
    // Declared after platform and therefore destroyed before it, together with the settings window
    // that was made on it.
    std::unique_ptr<MDIFrm> frame;
    MainFrm *settings = nullptr;
};

} // namespace

TEST_F(FrameTest, menuBar_showsTheMenusOfTheActiveChild)
{
    QWidget *image = childWithMenu(QStringLiteral("イメージ - 1"), QStringLiteral("Image(&I)"));
    frame->addChildWindow(image);
    // The sub-window is the parent of the widget, and that is what the workspace can activate.
    frame->workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(image->parentWidget()));
    EXPECT_EQ(menuBarTitles(*frame), QStringList{QStringLiteral("Image(&I)")});
    frame->workspace()->setActiveSubWindow(settings);
    EXPECT_EQ(menuBarTitles(*frame).size(), 4);
    EXPECT_EQ(menuBarTitles(*frame).front(), QString::fromUtf16(u"ファイル(&F)"));
}

TEST_F(FrameTest, firstMenu_endsWithTheOpenWindowsAndTheActiveOneChecked)
{
    frame->addChildWindow(childWithMenu(QStringLiteral("イメージ - 1"), QStringLiteral("Image(&I)")));
    frame->workspace()->setActiveSubWindow(settings);
    QMenu *file = settings->menus().front();
    // The menu is not really opened, so the signal that normally precedes this is sent by hand to
    // have the list made.
    emit file->aboutToShow();
    QString checked;
    // Numbers follow the order in which the windows were added: settings in SetUp, then the image.
    // The ampersand makes the digit the access key.
    EXPECT_EQ(windowList(file, &checked),
              (QStringList{QString::fromUtf16(u"&1 設定"), QString::fromUtf16(u"&2 イメージ - 1")}));
    EXPECT_EQ(checked, QString::fromUtf16(u"&1 設定"));
    // The settings window's own items stay before the list.
    EXPECT_EQ(file->actions().front()->objectName(), QStringLiteral("MNU_F_I"));
}

TEST_F(FrameTest, windowListEntry_activatesItsWindow)
{
    QWidget *image = childWithMenu(QStringLiteral("イメージ - 1"), QStringLiteral("Image(&I)"));
    frame->addChildWindow(image);
    frame->workspace()->setActiveSubWindow(settings);
    emit settings->menus().front()->aboutToShow();
    // The last entry belongs to the window added last, here the image, while the settings window
    // is active.
    frame->windowListActions().back()->trigger();
    EXPECT_EQ(frame->workspace()->activeSubWindow()->widget(), image);
}

TEST_F(FrameTest, loadedWindows_countFrameSettingsImagesAndAnOpenAboutBox)
{
    // The frame itself counts as one and the settings window as the other.
    EXPECT_EQ(frame->loadedWindowCount(), 2);
    QWidget *image = childWithMenu(QStringLiteral("イメージ - 1"), QStringLiteral("Image(&I)"));
    frame->addChildWindow(image);
    EXPECT_EQ(frame->loadedWindowCount(), 3);

    // Lives on the test's stack, so the frame may show it but must not take ownership of it.
    QWidget about;
    int opened = 0;
    frame->aboutWindow = [&about, &opened] {
        ++opened;
        return &about;
    };
    frame->showAbout();
    EXPECT_TRUE(about.isVisible());
    // Frame, settings, image and the visible about box make four; hiding the box is enough to
    // bring the count back to three.
    EXPECT_EQ(frame->loadedWindowCount(), 4);
    about.hide();
    EXPECT_EQ(frame->loadedWindowCount(), 3);

    // Deleting the sub-window deletes the image widget inside it as well.
    delete image->parentWidget();
    EXPECT_EQ(frame->loadedWindowCount(), 2);
    // The count was asked for several times, yet the function ran once, for showAbout: counting
    // must not create the box.
    EXPECT_EQ(opened, 1);
}

TEST_F(FrameTest, aboutWithoutItsWindow_doesNothing)
{
    // aboutWindow is not set here, so the call has to return without showing or counting anything.
    frame->showAbout();
    EXPECT_EQ(frame->loadedWindowCount(), 2);
}

TEST_F(FrameTest, closingTheSettingsWindow_isRefused)
{
    // close() returns false when the close event is refused, and the window must still be in the
    // workspace afterwards.
    EXPECT_FALSE(settings->close());
    EXPECT_EQ(frame->workspace()->subWindowList().size(), 1);
}

TEST_F(FrameTest, closedWindow_leavesTheWindowList)
{
    QWidget *image = childWithMenu(QStringLiteral("イメージ - 1"), QStringLiteral("Image(&I)"));
    frame->addChildWindow(image);
    frame->workspace()->setActiveSubWindow(settings);
    image->parentWidget()->close();
    QMenu *file = settings->menus().front();
    emit file->aboutToShow();
    QString checked;
    // Only the settings entry is left, still with number 1.
    EXPECT_EQ(windowList(file, &checked), QStringList{QString::fromUtf16(u"&1 設定")});
}

TEST_F(FrameTest, maximisedImageWindow_leavesTheSettingsWindowAsItWas)
{
    const QRect settingsPlace = settings->geometry();
    QWidget *image = childWithMenu(QStringLiteral("イメージ - 1"), QStringLiteral("Image(&I)"));
    frame->addChildWindow(image);
    auto *imageWindow = qobject_cast<QMdiSubWindow *>(image->parentWidget());
    imageWindow->showMaximized();

    // By default QMdiArea maximises the next window activated while the active one is maximised.
    // Going back and forth would show that happening to the settings window.
    frame->workspace()->setActiveSubWindow(settings);
    frame->workspace()->setActiveSubWindow(imageWindow);
    frame->workspace()->setActiveSubWindow(settings);

    EXPECT_TRUE(imageWindow->isMaximized());
    EXPECT_FALSE(settings->isMaximized());
    EXPECT_EQ(settings->geometry(), settingsPlace);
    EXPECT_TRUE(settings->scratchView()->visibleRegion().isEmpty()) << "the scratch picture shows";
}

TEST_F(FrameTest, settingsWindowMaximisedItself_returnsToItsSizeAndPlace)
{
    // Moved to a place of its own first, so returning there cannot be mistaken for landing in the
    // corner.
    settings->move(10, 5);
    const QRect settingsPlace = settings->geometry();
    settings->showMaximized();
    // Checked without handling events in between, so the window has to be back to normal when
    // showMaximized returns.
    EXPECT_FALSE(settings->isMaximized());
    EXPECT_EQ(settings->geometry(), settingsPlace);
    EXPECT_TRUE(settings->scratchView()->visibleRegion().isEmpty()) << "the scratch picture shows";
}

// New windows of the image window's size, made one after another in a frame of its first size.
struct PlacementCase
{
    const char *name;
    QSize widget;
};

// Takes SetUp from FrameTest, so every size starts with a new frame that holds only the settings
// window.
class PlacementTest : public FrameTest, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(PlacementTest, newWindows_lieWhollyInsideTheWorkspace_theirTitleBarButtonsClearOfTheSettingsWindow)
{
    QCoreApplication::processEvents();
    // Placement depends on the room available, so the test is meaningful only at the frame's first
    // size.
    ASSERT_EQ(frame->workspace()->viewport()->size(), MDIFrm::clientAreaSize());
    const QRect settingsPlace = settings->geometry();
    const QRect workspace(QPoint(0, 0), frame->workspace()->viewport()->size());
    QList<QMdiSubWindow *> made;
    // Six in a row, so that the placement is also tried once the first steps have used up some of
    // the room.
    for (int i = 0; i < 6; ++i) {
        QWidget *image = childWithMenu(QStringLiteral("イメージ - %1").arg(i + 1),
                                       QStringLiteral("Image(&I)"), GetParam().widget);
        frame->addChildWindow(image);
        made << qobject_cast<QMdiSubWindow *>(image->parentWidget());
    }
    QCoreApplication::processEvents();
    for (int i = 0; i < made.size(); ++i) {
        const QRect place = made[i]->geometry();
        EXPECT_TRUE(workspace.contains(place)) << i;
        // The title bar's right end, where its buttons are.
        const QRect buttons(place.right() - 40, place.top(), 40, 18);
        // For a window at x = 0 that is 351 wide, right() is 350 and the strip covers x from 310
        // to 349, 18 high. Other parts of the window may overlap the settings window.
        EXPECT_FALSE(buttons.intersects(settingsPlace)) << i;
    }
    // While there is room, each window steps on from the one before.
    EXPECT_NE(made[1]->pos(), made[0]->pos());
    // A visible scroll bar would mean that something reaches past the workspace.
    EXPECT_FALSE(frame->workspace()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(frame->workspace()->verticalScrollBar()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlacementTest,
                         ::testing::Values(PlacementCase{"imageWindow", QSize(351, 163)},
                                           PlacementCase{"narrowEnoughForTheRight", QSize(120, 80)},
                                           PlacementCase{"lowEnoughForBelow", QSize(400, 90)}),
                         RowName());

TEST_F(FrameTest, aWindowReachingPastTheWorkspace_canBeScrolledTo)
{
    QWidget *image = childWithMenu(QStringLiteral("イメージ - 1"), QStringLiteral("Image(&I)"));
    frame->addChildWindow(image);
    auto *imageWindow = qobject_cast<QMdiSubWindow *>(image->parentWidget());
    const QSize workspace = frame->workspace()->viewport()->size();
    // Only 50 by 30 pixels of the window stay inside, so about 150 by 70 of its 200 by 100 content
    // lie beyond the edges.
    imageWindow->move(workspace.width() - 50, workspace.height() - 30);
    QCoreApplication::processEvents();
    EXPECT_GT(frame->workspace()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(frame->workspace()->verticalScrollBar()->maximum(), 0);
}

TEST_F(FrameTest, settingsWindowChosenOverAMaximisedImageWindow_keepsTheFrameConsistentAndTheImageMaximised)
{
    QWidget *image = childWithMenu(QStringLiteral("イメージ - 1"), QStringLiteral("Image(&I)"));
    frame->addChildWindow(image);
    auto *imageWindow = qobject_cast<QMdiSubWindow *>(image->parentWidget());
    frame->activateWindow();
    QCoreApplication::processEvents();
    frame->workspace()->setActiveSubWindow(imageWindow);
    imageWindow->showMaximized();
    QCoreApplication::processEvents();
    // Counts the menu bar corners in use, from 0 to 2. A maximised sub-window puts its icon in one
    // and its buttons in the other. isVisibleTo asks about visibility relative to the frame, so
    // the frame's own state on the screen does not matter.
    const auto cornersShown = [this] {
        int shown = 0;
        for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
            const QWidget *widget = frame->menuBar()->cornerWidget(corner);
            shown += widget && widget->isVisibleTo(frame.get());
        }
        return shown;
    };
    // While a child is maximised, its title is added in brackets to the frame's own.
    ASSERT_EQ(frame->windowTitle(), QString::fromUtf16(u"Glyfana - [イメージ - 1]"));
    ASSERT_EQ(cornersShown(), 2);

    // Picks a window through the list in the first menu of whichever child is active. Positions
    // match the numbers shown, so 1 is the settings window and 2 the image; position 0 is no
    // window entry.
    const auto choose = [this](int number) {
        emit frame->menuBar()->actions().front()->menu()->aboutToShow();
        frame->windowListActions().at(number)->trigger();
        QCoreApplication::processEvents();
    };
    // The hard case: a normal window is chosen over a maximised one. The menus, title and corner
    // buttons must all leave the image window, although it stays maximised behind.
    choose(1);
    EXPECT_EQ(frame->workspace()->activeSubWindow(), settings);
    EXPECT_EQ(frame->menuBar()->actions().front()->text(), QString::fromUtf16(u"ファイル(&F)"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Glyfana"));
    EXPECT_EQ(cornersShown(), 0) << "the image window's buttons are left in the menu bar";
    EXPECT_TRUE(imageWindow->isMaximized());

    // Coming back, the image window must take over the title and both corners again without being
    // maximised anew.
    choose(2);
    EXPECT_EQ(frame->workspace()->activeSubWindow(), imageWindow);
    EXPECT_TRUE(imageWindow->isMaximized());
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf16(u"Glyfana - [イメージ - 1]"));
    EXPECT_EQ(cornersShown(), 2);
}
