/*
 * These tests check how an image window is laid out, painted and connected to its menus, its
 * toolbar and the frame. Pictures are grabbed from the picture box by paintedPicture and compared
 * pixel for pixel with what PrintFont draws for the same design, type and size. The fake settings
 * note each size given to the scratch picture and count the reads of the decoration type, which
 * lets tests see when a window calls back. A window keeps the design it was made with but asks for
 * the type again at each paint, so the moment at which a test changes a setting matters.
 */
#include "image_test_support.h"

#include "core/render/print_font.h"
#include "support/named_rows.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// Looks through the direct entries of the window's menus, without entering submenus, and returns
// the first match or null. Menu titles are not entries here, so a name such as MNU_F is not found.
QAction *actionNamed(ImageFrm &window, const char *name)
{
    for (QMenu *menu : window.menus()) {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(name))
                return action;
        }
    }
    return nullptr;
}

TEST_F(ImageWindowTest, firstWindow_hasTheDesignedPictureBoxBelowTheToolbar)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    auto *box = window->findChild<QWidget *>(QStringLiteral("Picture1"));
    ASSERT_NE(box, nullptr);
    // The box starts below the 24 pixel toolbar. Its border takes 2 pixels on each side, so 321 x
    // 113 outside leaves 317 x 109 inside.
    EXPECT_EQ(box->geometry(), QRect(0, 24, 321, 113));
    EXPECT_EQ(window->pictureSize(), QSize(317, 109));
    ASSERT_FALSE(settings.scratchSizes.empty());
    EXPECT_EQ(settings.scratchSizes.back(), QSize(317, 109));
}

TEST_F(ImageWindowTest, paint_drawsTheDesignCopyWithTheReferencePointBelowTheToolbar)
{
    settings.design = sampleDesign(QString());
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QImage painted = paintedPicture(*window);
    // The reference point is in twips: 24 pixels at 15 twips a pixel make 360.
    EXPECT_EQ(painted, PrintFont(window->design(), 1, QSize(317, 109), QPoint(0, 360)));
    // Without the offset the lettering would sit 24 pixels higher.
    EXPECT_NE(painted, PrintFont(window->design(), 1, QSize(317, 109), QPoint(0, 0)));
}

TEST_F(ImageWindowTest, laterSettings_doNotReachAWindowMadeBefore)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    // A copy taken while the settings still match the window; the changes below do not touch it.
    const ImageDesign original = settings.imageDesign();

    settings.design.ImageSpec.Size = 60;
    settings.design.Bordering = 8;
    settings.design.colours[1] = rgbColour(10, 20, 30);
    text1.setText(QStringLiteral("XYZ"));

    EXPECT_EQ(window->design().ImageText, QStringLiteral("ABC"));
    // Each grab paints the box anew, so this would show a window that went back to the settings
    // for its design.
    EXPECT_EQ(paintedPicture(*window), PrintFont(original, 1, window->pictureSize()));
    // Shows that the changes above are visible at all; otherwise the comparison before it could
    // pass for the wrong reason.
    EXPECT_NE(paintedPicture(*window), PrintFont(settings.imageDesign(), 1, window->pictureSize()));
}

TEST_F(ImageWindowTest, decorationType_isReadAtEveryPaint)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QImage threeOutlines = paintedPicture(*window);
    EXPECT_EQ(threeOutlines, PrintFont(window->design(), 1, window->pictureSize()));

    settings.type = 3;
    // Read just before the grab, so that a higher count afterwards can only come from this paint.
    const int readsBefore = settings.typeReads;
    const QImage oneOutline = paintedPicture(*window);
    EXPECT_GT(settings.typeReads, readsBefore);
    EXPECT_EQ(oneOutline, PrintFont(window->design(), 3, window->pictureSize()));
    EXPECT_NE(oneOutline, threeOutlines);

    // With this type no lettering is drawn and the whole picture is the ground colour.
    settings.type = 6;
    QImage plainGround(window->pictureSize(), QImage::Format_RGB32);
    plainGround.fill(rgbOf(window->design().colours[0]));
    EXPECT_EQ(paintedPicture(*window), plainGround);
}

// Repaints, a change of type and a resize by a few pixels reuse the window's text raster; the
// pictures are still exactly what drawing them afresh gives.
TEST_F(ImageWindowTest, repaintsAndSmallResizes_reuseTheTextRaster)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    // The first paint may still have to draw the raster, so the count is taken after it.
    paintedPicture(*window);
    const int drawn = window->textRaster().drawings();
    // Without at least one drawing the final comparison could be 0 with 0 and would prove nothing.
    ASSERT_GE(drawn, 1);

    paintedPicture(*window);
    settings.type = 4;
    // PrintFont is called here without the window's raster, so a reused raster that no longer
    // suited the type or size would show as a difference.
    EXPECT_EQ(paintedPicture(*window), PrintFont(window->design(), 4, window->pictureSize()));
    window->resize(window->size() + QSize(5, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(paintedPicture(*window), PrintFont(window->design(), 4, window->pictureSize()));
    EXPECT_EQ(window->textRaster().drawings(), drawn);
}

struct ResizeRow
{
    const char *name;
    QSize inner;   // the window's inner size in pixels
    QSize picture; // the picture box's inside
};

class ImageWindowResize : public ImageWindowTest, public ::testing::WithParamInterface<ResizeRow>
{
};

TEST_P(ImageWindowResize, resize_keepsTheMarginsAndNeverGoesNegative)
{
    settings.design.ImageText = QStringLiteral("ABC");
    // Made directly and not through createWith, so no sub-window decides its size and the inner
    // size can be set to the pixel. It is a local object and goes before the fixture members it
    // refers to.
    ImageFrm window(platform, settings, windows);
    window.show();
    window.resize(GetParam().inner);
    QCoreApplication::processEvents();
    // The smallest rows count only if the window really shrank that far; a minimum size would make
    // the expected values wrong.
    ASSERT_EQ(window.size(), GetParam().inner);

    // In the designed row the width is 325 - 4 - 4 = 317. The height of 138 pixels is 2070 twips;
    // less 370 that leaves 1700, or 113 whole pixels, and 109 inside the border. Where the sum
    // falls below zero, as with a width of 5, the size stays at 0.
    EXPECT_EQ(window.pictureSize(), GetParam().picture);
    ASSERT_FALSE(settings.scratchSizes.empty());
    EXPECT_EQ(settings.scratchSizes.back(), GetParam().picture);
    const QImage shown = window.picture();
    // One side of 0 is enough for an empty size: the row with 0 x 171 expects a picture of 0 x 0,
    // although the box itself keeps its height of 171.
    EXPECT_EQ(shown.size(), GetParam().picture.isEmpty() ? QSize(0, 0) : GetParam().picture);
    // Painting must also work when the picture box has no inside left.
    EXPECT_FALSE(window.grab().isNull());
}

// Inner width − 60 twips by inner height − 370 twips, at 15 twips a pixel, less the 2-pixel border.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageWindowResize,
                         ::testing::Values(ResizeRow{"designed", {325, 138}, {317, 109}},
                                           ResizeRow{"large", {640, 480}, {632, 451}},
                                           ResizeRow{"oneRowInside", {10, 30}, {2, 1}},
                                           ResizeRow{"exactlyTheWidthMargin", {4, 200}, {0, 171}},
                                           ResizeRow{"onlyTheBorderFits", {5, 26}, {0, 0}},
                                           ResizeRow{"belowBothMargins", {2, 10}, {0, 0}}),
                         RowName());

TEST_F(ImageWindowTest, activate_givesTheScratchPictureThisWindowsSize)
{
    ImageFrm *small = createWith(QStringLiteral("A"));
    ImageFrm *large = createWith(QStringLiteral("B"));
    ASSERT_TRUE(small && large);
    // The size is set on the sub-window, which then lays out the image window within it.
    small->parentWidget()->resize(200, 150);
    large->parentWidget()->resize(500, 300);
    QCoreApplication::processEvents();
    // With equal sizes the checks below could not tell which window set the scratch picture.
    ASSERT_NE(small->pictureSize(), large->pictureSize());
    QApplication::setActiveWindow(&windows.area);

    // The resizing may have left the large window's size as the last one recorded, so the small
    // window comes first; switching back then shows that the size follows each activation.
    windows.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(small->parentWidget()));
    EXPECT_EQ(settings.scratchSizes.back(), small->pictureSize());
    windows.area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(large->parentWidget()));
    EXPECT_EQ(settings.scratchSizes.back(), large->pictureSize());
}

struct MenuRow
{
    const char *objectName;
    const char16_t *caption;
};

class ImageWindowMenus : public ImageWindowTest, public ::testing::WithParamInterface<MenuRow>
{
};

TEST_P(ImageWindowMenus, menuEntry_hasItsCaption)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QString name = QLatin1String(GetParam().objectName);
    // Stays null when neither a menu nor an item has the name, and so fails the comparison instead
    // of being skipped.
    QString caption;
    for (QMenu *menu : window->menus()) {
        if (menu->objectName() == name)
            caption = menu->title();
    }
    // The rows name both menus and items, so both are searched and an item found here replaces a
    // menu title.
    if (QAction *action = actionNamed(*window, GetParam().objectName))
        caption = action->text();
    EXPECT_EQ(caption, QString::fromUtf16(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(Captions, ImageWindowMenus,
                         ::testing::Values(MenuRow{"MNU_F", u"ファイル(&F)"},
                                           MenuRow{"MNU_F_O", u"イメージファイルを開く(&O)"},
                                           MenuRow{"MNU_F_S", u"イメージをファイルへ保存(&S)"},
                                           MenuRow{"MNU_F_C", u"イメージを閉じる(&C)"},
                                           MenuRow{"MNU_F_V", u"SVG形式で書き出す(&V)..."},
                                           MenuRow{"MNU_F_D", u"PDF形式で書き出す(&D)..."},
                                           MenuRow{"MNU_H", u"ヘルプ(&H)"},
                                           MenuRow{"MNU_H_A", u"バージョン情報(&A)..."}),
                         [](const auto &instance) { return std::string(instance.param.objectName); });

TEST_F(ImageWindowTest, fileMenu_listsOpenSaveSeparatorCloseBeforeTheExports)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->menus().size(), 3);
    QStringList names;
    for (QAction *action : window->menus().front()->actions())
        names << action->objectName();
    // The whole list is compared, so an entry that is added, lost or moved fails the test. The
    // separators have object names of their own, which keeps their places checked too.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("MNU_F_O"), QStringLiteral("MNU_F_S"), QStringLiteral("MNU_F_SP"),
                           QStringLiteral("MNU_F_C"), QStringLiteral("MNU_F_SP2"), QStringLiteral("MNU_F_P"),
                           QStringLiteral("MNU_F_T"), QStringLiteral("MNU_F_V"), QStringLiteral("MNU_F_D"),
                           QStringLiteral("MNU_F_F")}));
    EXPECT_TRUE(actionNamed(*window, "MNU_F_SP")->isSeparator());
    EXPECT_TRUE(actionNamed(*window, "MNU_F_SP2")->isSeparator());
}

TEST_F(ImageWindowTest, windowActions_carryTheMenusForTheFrame)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    QList<QMenu *> carried;
    // The frame can take a window's menus from its actions. Actions without a menu are passed
    // over, and the rest must match menus() in order as well as in content.
    for (QAction *action : window->actions()) {
        if (action->menu())
            carried << action->menu();
    }
    EXPECT_EQ(carried, window->menus());
}

TEST_F(ImageWindowTest, toolbar_startsWithTwoIconButtonsWithTheirTooltipsAndCommands)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    auto *toolbar = window->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    const QList<QAction *> buttons = toolbar->actions();
    ASSERT_GE(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->toolTip(), QString::fromUtf16(u"イメージファイルを開く"));
    EXPECT_EQ(buttons[1]->toolTip(), QString::fromUtf16(u"イメージを保存"));
    EXPECT_FALSE(buttons[0]->icon().isNull());
    EXPECT_FALSE(buttons[1]->icon().isNull());
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(window->windowIcon().isNull());

    // The buttons are told apart by the dialogs they open: the first has to ask for a file to
    // open, the second for a place to save.
    buttons[0]->trigger();
    buttons[1]->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Shown::Kind::Open);
    EXPECT_EQ(dialogs.shown()[1].kind, ScriptedDialogs::Shown::Kind::Save);
}

TEST_F(ImageWindowTest, aboutEntry_asksTheFrameForTheAboutBox)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    actionNamed(*window, "MNU_H_A")->trigger();
    // The window only passes the request on; the fake frame counts it and opens nothing.
    EXPECT_EQ(windows.aboutRequests, 1);
}

TEST_F(ImageWindowTest, closeEntry_closesTheWindowWithoutAsking)
{
    // A QPointer turns null when its object is destroyed, so it can be tested after the close,
    // when a plain pointer would dangle.
    QPointer<ImageFrm> window = createWith(QStringLiteral("ABC"));
    ASSERT_TRUE(window);
    actionNamed(*window, "MNU_F_C")->trigger();
    // Closing only schedules the deletion. Without this call the window would still exist at the
    // checks below.
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(windows.area.subWindowList().isEmpty());
    // No message and no dialog together mean that the user was asked nothing.
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
} // namespace glyfana::testing
