/*
 * Checks that the settings window's menu items and toolbar buttons carry their captions and tips,
 * stand in the right order and run their commands. The window offers its commands as std::function
 * members; the tables name the member for each item, and the tests put a counter in it and trigger
 * the action. Items without such a member are checked by caption only, and two of them, the
 * defaults and the exit, have tests of their own for what they do.
 */
#include "settings_window_fixture.h"
#include "support/named_rows.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// One menu or menu item, found by its object name, which also names the test row.
struct MenuCase
{
    const char *name;
    const char16_t *caption;
    // A pointer to the member, not to a function, so the test can fill and empty the hook on the
    // window of the running test.
    std::function<void()> MainFrm::*command; // the hook the item runs, if any
};

class MenuItemTest : public SettingsWindowTest, public ::testing::WithParamInterface<MenuCase>
{
};

// One toolbar button; the index completes the object name, so 4 stands for Toolbar1_Button4. Index
// 3 is the gap and has no row.
struct ButtonCase
{
    const char *name;
    int index;
    const char16_t *tip;
    std::function<void()> MainFrm::*command;
};

class ToolbarButtonTest : public SettingsWindowTest, public ::testing::WithParamInterface<ButtonCase>
{
};

} // namespace

TEST_P(MenuItemTest, menuItem_hasItsCaptionAndRunsItsCommand)
{
    const MenuCase &row = GetParam();
    auto *item = settings->findChild<QAction *>(QLatin1String(row.name));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf16(row.caption));
    // A null member pointer must not be applied to the window, so rows without a hook end here.
    if (!row.command)
        return;
    int runs = 0;
    settings->*row.command = [&runs] { ++runs; };
    item->trigger();
    EXPECT_EQ(runs, 1);
    // Calling an empty std::function throws, so the window has to test the hook first; the count
    // staying at 1 shows that triggering now does nothing.
    settings->*row.command = nullptr;
    item->trigger();
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuItemTest,
    ::testing::Values(MenuCase{"MNU_F", u"ファイル(&F)", nullptr},
                      MenuCase{"MNU_F_I", u"イメージファイルを開く(&I)", &MainFrm::onOpenImageCommand},
                      MenuCase{"MNU_F_O", u"設定ファイルを開く(&O)", &MainFrm::onOpenSettingsCommand},
                      MenuCase{"MNU_F_S", u"設定をファイルに保存(&S)", &MainFrm::onSaveSettingsCommand},
                      MenuCase{"MNU_F_X", u"Glyfanaの終了(&X)", nullptr},
                      MenuCase{"MNU_R", u"実行(&R)", nullptr},
                      MenuCase{"MNU_R_M", u"文字作成(&M)", &MainFrm::onCreateCommand},
                      MenuCase{"MNU_R_D", u"デフォルトの設定に戻す(&D)", nullptr},
                      MenuCase{"MNU_H", u"ヘルプ(&H)", nullptr},
                      MenuCase{"MNU_H_A", u"バージョン情報(&A)...", &MainFrm::onAboutCommand}),
    RowName());

TEST_F(SettingsWindowTest, menus_holdTheirItemsInOrder)
{
    QStringList items;
    for (QMenu *menu : settings->menus()) {
        items << menu->objectName();
        // The frame's window list, without names, follows the window's own items.
        for (QAction *action : menu->actions()) {
            // Separators that have a name are listed as well, so their places are checked too.
            if (!action->objectName().isEmpty())
                items << action->objectName();
        }
    }
    EXPECT_EQ(items.join(QLatin1Char(' ')),
              QStringLiteral(
                  "MNU_F MNU_F_I MNU_F_SP MNU_F_O MNU_F_S recentFilesMenu MNU_F_SP2 MNU_F_X "
                  "editMenu undoAction redoAction "
                  "MNU_R MNU_R_M MNU_R_SP MNU_R_D roundOutlinesSeparator roundOutlinesAction effectsAction "
                  "MNU_H MNU_H_A"));
}

TEST_F(SettingsWindowTest, defaultItem_runsTheDefaultCommand)
{
    settings->sizeSlider()->setValue(77);
    settings->findChild<QAction *>(QStringLiteral("MNU_R_D"))->trigger();
    // 50 is the default size; 77 above only makes sure there is something to undo.
    EXPECT_EQ(settings->sizeSlider()->value(), 50);
}

TEST_P(ToolbarButtonTest, toolbarButton_hasItsTipAndSizeAndRunsItsCommand)
{
    const ButtonCase &row = GetParam();
    auto *action =
        settings->findChild<QAction *>(QStringLiteral("Toolbar1_Button") + QString::number(row.index));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->toolTip(), QString::fromUtf16(row.tip));
    EXPECT_FALSE(action->icon().isNull());
    // The size belongs to the widget the toolbar made for the action, not to the action itself.
    EXPECT_EQ(settings->toolbar()->widgetForAction(action)->size(), QSize(23, 22));
    int runs = 0;
    settings->*row.command = [&runs] { ++runs; };
    action->trigger();
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ToolbarButtonTest,
    ::testing::Values(ButtonCase{"open", 1, u"設定またはイメージを開く", &MainFrm::onToolbarOpenCommand},
                      ButtonCase{"saveSettings", 2, u"設定ファイルの保存", &MainFrm::onSaveSettingsCommand},
                      ButtonCase{"create", 4, u"文字作成", &MainFrm::onCreateCommand}),
    RowName());

TEST_F(SettingsWindowTest, toolbarGap_sitsBetweenSaveAndCreateAndDoesNothing)
{
    QStringList order;
    for (QAction *action : settings->toolbar()->actions()) {
        QWidget *shown = settings->toolbar()->widgetForAction(action);
        // An action without a widget adds an empty string, so the positions still match the
        // toolbar's.
        order << (shown ? shown->objectName() : QString());
    }
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order[2], QStringLiteral("Toolbar1_Button3"));
    int runs = 0;
    // The hooks share one counter, so an entry that ran a command too many, or a gap that ran one,
    // would change the total of 3.
    for (auto command :
         {&MainFrm::onToolbarOpenCommand, &MainFrm::onSaveSettingsCommand, &MainFrm::onCreateCommand})
        settings->*command = [&runs] { ++runs; };
    // Every entry of the toolbar triggered once: the three buttons run one command each, the gap
    // none.
    for (QAction *action : settings->toolbar()->actions())
        action->trigger();
    EXPECT_EQ(runs, 3);
}

TEST_F(SettingsWindowTest, exitCommand_endsTheProgramAtOnce)
{
    // The exit leaves every event loop for good, so it runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process opens an extra child window, queues the exit item and starts the event
    // loop. It ends with 3 only when the loop returned 0 and the window is hidden, otherwise with
    // 4, so a wrong ending differs from the expected one.
    EXPECT_EXIT(
        {
            frame->addChildWindow(new QWidget);
            QTimer::singleShot(0, settings, [this] {
                // The timer fires only once the event loop runs; triggered earlier, the exit would
                // have no loop to leave.
                settings->findChild<QAction *>(QStringLiteral("MNU_F_X"))->trigger();
            });
            const int status = QApplication::exec();
            std::_Exit(status == 0 && !settings->isVisible() ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}
