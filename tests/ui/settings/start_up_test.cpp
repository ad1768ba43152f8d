#include "core/render/presets.h"
#include "core/text/face_names.h"
#include "core/text/units.h"
#include "ui/app/application.h"
#include "ui/app/mdi_frm.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/main_frm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>

using namespace glyfana;

TEST(StartUp, program_startsWithTheDefaultDesignInThreeOutlines)
{
    Application program;
    program.Main();
    const MainFrm &settings = program.settings();

    EXPECT_EQ(program.frame().windowTitle(), QStringLiteral("Glyfana"));
    EXPECT_TRUE(program.frame().isVisible());
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(program.frame().workspace()->activeSubWindow(), &settings);

    // The font list holds the screen's faces; the Windows default face selects its stand-in.
    EXPECT_EQ(settings.Combo1()->count(), screenFontFamilies().size());
    EXPECT_EQ(settings.Combo1()->currentText(), QStringLiteral("IPAPGothic"));
    EXPECT_TRUE(settings.Text1(0)->text().isEmpty());
    const int fontDefaults[3] = {50, 100, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(settings.Slider1(i)->value(), fontDefaults[i]);
        EXPECT_EQ(settings.Text2(i)->text(), QString::number(fontDefaults[i]));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(settings.Check1(i)->isChecked()) << i;
    EXPECT_EQ(settings.Slider2(0)->value(), 5);
    EXPECT_EQ(settings.Slider2(1)->value(), 5);
    EXPECT_TRUE(settings.Option1(1)->isChecked());
    EXPECT_EQ(settings.colours(), applyPreset(1, {}));
    EXPECT_TRUE(settings.cursor().shape() == Qt::ArrowCursor);
    EXPECT_FALSE(settings.testAttribute(Qt::WA_SetCursor));
}

TEST(StartUp, frame_hasItsWorkspaceSizeColourIconAndTheSettingsMenus)
{
    Application program;
    program.Main();
    MDIFrm &frame = program.frame();

    EXPECT_EQ(frame.workspace()->size(), QSize(626, 459));
    EXPECT_EQ(frame.workspace()->background(), frame.palette().brush(QPalette::Dark));
    const QList<QSize> iconSizes = frame.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));

    QStringList titles;
    for (QAction *action : frame.menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{QString::fromUtf16(u"ファイル(&F)"), QString::fromUtf16(u"実行(&R)"),
                                   QString::fromUtf16(u"ヘルプ(&H)")}));
}

TEST(StartUp, createCommand_showsTheImageWindowsMenusAndListsItInTheFrame)
{
    Application program;
    program.Main();
    MDIFrm &frame = program.frame();
    program.settings().Text1(0)->setText(QStringLiteral("Glyfana"));
    program.settings().findChild<QAction *>(QStringLiteral("MNU_R_M"))->trigger();

    ASSERT_EQ(frame.workspace()->subWindowList().size(), 2);
    QMdiSubWindow *image = frame.workspace()->activeSubWindow();
    ASSERT_NE(image, &program.settings());
    EXPECT_EQ(image->windowTitle(), QString::fromUtf16(u"イメージ - 1"));
    EXPECT_EQ(frame.loadedWindowCount(), 3);

    QStringList titles;
    for (QAction *action : frame.menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{QString::fromUtf16(u"ファイル(&F)"), QString::fromUtf16(u"編集(&E)"),
                                   QString::fromUtf16(u"ヘルプ(&H)")}));
    QMenu *file = frame.menuBar()->actions().front()->menu();
    emit file->aboutToShow();
    QStringList listed;
    for (QAction *action : frame.windowListActions()) {
        if (!action->isSeparator())
            listed << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
    }
    EXPECT_EQ(listed,
              (QStringList{QString::fromUtf16(u"&1 設定"), QString::fromUtf16(u"&2 イメージ - 1 *")}));
}
