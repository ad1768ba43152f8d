#include "ui/settings/main_frm.h"

#include "core/text/units.h"
#include "ui/common/icons.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace glyfana {

namespace {

QString text(const char16_t *utf16)
{
    return QString::fromUtf16(utf16);
}

QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

void menuSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

QMenu *topMenu(QWidget *owner, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, owner);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

void MainFrm::buildMenus()
{
    QMenu *file = topMenu(this, "MNU_F", text(u"ファイル(&F)"));
    connect(menuItem(file, "MNU_F_I", text(u"イメージファイルを開く(&I)")), &QAction::triggered, this,
            [this] { runCommand(onOpenImageCommand); });
    menuSeparator(file, "MNU_F_SP");
    connect(menuItem(file, "MNU_F_O", text(u"設定ファイルを開く(&O)")), &QAction::triggered, this,
            [this] { runCommand(onOpenSettingsCommand); });
    connect(menuItem(file, "MNU_F_S", text(u"設定をファイルに保存(&S)")), &QAction::triggered, this,
            [this] { runCommand(onSaveSettingsCommand); });
    menuSeparator(file, "MNU_F_SP2");
    connect(menuItem(file, "MNU_F_X", text(u"Glyfanaの終了(&X)")), &QAction::triggered, this,
            [this] { exitProgram(); });

    QMenu *run = topMenu(this, "MNU_R", text(u"実行(&R)"));
    connect(menuItem(run, "MNU_R_M", text(u"文字作成(&M)")), &QAction::triggered, this,
            [this] { runCommand(onCreateCommand); });
    menuSeparator(run, "MNU_R_SP");
    connect(menuItem(run, "MNU_R_D", text(u"デフォルトの設定に戻す(&D)")), &QAction::triggered, this,
            [this] { MNU_R_D_Click(); });

    QMenu *help = topMenu(this, "MNU_H", text(u"ヘルプ(&H)"));
    connect(menuItem(help, "MNU_H_A", text(u"バージョン情報(&A)...")), &QAction::triggered, this,
            [this] { runCommand(onAboutCommand); });

    windowMenus = {file, run, help};
    // The frame shows a child's menus from the child's own actions.
    for (QMenu *menu : windowMenus)
        addAction(menu->menuAction());
}

void MainFrm::buildToolbar(QWidget *parent)
{
    toolbar1 = new QToolBar(parent);
    toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1->setMovable(false);
    toolbar1->setFloatable(false);
    toolbar1->setIconSize(QSize(16, 16));
    toolbar1->setContentsMargins(0, 0, 0, 0);
    toolbar1->setGeometry(0, 0, twipsToPixels(6990), twipsToPixels(360));

    struct Button
    {
        int index;
        QIcon icon;
        const char16_t *tip;
    };
    const Button buttons[3] = {
        {1, openFolderArrowIcon(), u"設定またはイメージを開く"},
        {2, floppyIcon(), u"設定ファイルの保存"},
        {4, letteringSampleIcon(), u"文字作成"},
    };
    for (const Button &button : buttons) {
        if (button.index == 4) {
            // Button 3 is an empty gap, as wide as a toolbar separator.
            auto *gap = new QWidget(toolbar1);
            gap->setObjectName(QStringLiteral("Toolbar1_Button3"));
            gap->setFixedSize(8, 22);
            toolbar1->addWidget(gap);
        }
        QAction *action = toolbar1->addAction(button.icon, text(button.tip));
        action->setObjectName(QStringLiteral("Toolbar1_Button") + QString::number(button.index));
        action->setToolTip(text(button.tip));
        const int index = button.index;
        connect(action, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
        toolbar1->widgetForAction(action)->setFixedSize(23, 22);
    }
}

void MainFrm::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    case 1:
        runCommand(onToolbarOpenCommand);
        break;
    case 2:
        runCommand(onSaveSettingsCommand);
        break;
    case 4:
        runCommand(onCreateCommand);
        break;
    default:
        break;
    }
}

void MainFrm::runCommand(const std::function<void()> &command)
{
    if (command)
        command();
}

} // namespace glyfana
