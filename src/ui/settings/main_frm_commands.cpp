#include "ui/settings/main_frm.h"

#include "core/text/units.h"
#include "ui/common/icons.h"
#include "ui/common/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace glyfana {

namespace {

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
    // The file menu; the frame appends the list of open windows to it.
    QMenu *file = topMenu(this, "MNU_F", tr("ファイル(&F)"));
    // Opens a picture file into the shared image window.
    openImageAction = menuItem(file, "MNU_F_I", tr("イメージファイルを開く(&I)"));
    connect(openImageAction, &QAction::triggered, this, [this] { runCommand(onOpenImageCommand); });
    menuSeparator(file, "MNU_F_SP");
    // Read a settings file into the controls; write the controls into one.
    openSettingsAction = menuItem(file, "MNU_F_O", tr("設定ファイルを開く(&O)"));
    connect(openSettingsAction, &QAction::triggered, this, [this] { runCommand(onOpenSettingsCommand); });
    saveSettingsAction = menuItem(file, "MNU_F_S", tr("設定をファイルに保存(&S)"));
    connect(saveSettingsAction, &QAction::triggered, this, [this] { runCommand(onSaveSettingsCommand); });
    // The files last opened, saved, dropped or given at start, each opened as the toolbar opens.
    recentFilesMenu = file->addMenu(tr("最近使ったファイル(&R)"));
    recentFilesMenu->setObjectName(QStringLiteral("recentFilesMenu"));
    recentFilesMenu->menuAction()->setObjectName(QStringLiteral("recentFilesMenu"));
    for (int entry = 1; entry <= RecentFiles::kLength; ++entry) {
        QAction *item = recentFilesMenu->addAction(QString());
        item->setObjectName(QStringLiteral("recentFile_") + QString::number(entry));
        connect(item, &QAction::triggered, this, [this, item] { openRecentFile(item->data().toString()); });
    }
    recentFilesMenu->addSeparator()->setObjectName(QStringLiteral("recentFilesSeparator"));
    connect(menuItem(recentFilesMenu, "clearRecentFilesAction", tr("一覧を消去(&C)")), &QAction::triggered,
            this, [this] {
                if (recent)
                    recent->clear();
            });
    // Another window or run may have changed the list since it was last shown.
    connect(recentFilesMenu, &QMenu::aboutToShow, this, [this] { fillRecentFilesMenu(); });
    fillRecentFilesMenu();
    menuSeparator(file, "MNU_F_SP2");
    // Ends the program, every window with it.
    exitAction = menuItem(file, "MNU_F_X", tr("Glyfanaの終了(&X)"));
    connect(exitAction, &QAction::triggered, this, [this] { exitProgram(); });

    QMenu *run = topMenu(this, "MNU_R", tr("実行(&R)"));
    // The create command — a new image window with the design and textBox().
    createAction = menuItem(run, "MNU_R_M", tr("文字作成(&M)"));
    connect(createAction, &QAction::triggered, this, [this] { runCommand(onCreateCommand); });
    menuSeparator(run, "MNU_R_SP");
    // Puts the default design into the controls; the text and the type stay.
    restoreDefaultsAction = menuItem(run, "MNU_R_D", tr("デフォルトの設定に戻す(&D)"));
    connect(restoreDefaultsAction, &QAction::triggered, this, [this] { restoreDefaults(); });
    menuSeparator(run, "roundOutlinesSeparator");
    // The design's Rounded: every outline grown by a disc instead of the square.
    roundOutlinesAction = menuItem(run, "roundOutlinesAction", tr("丸い縁取り(&U)"));
    roundOutlinesAction->setCheckable(true);
    connect(roundOutlinesAction, &QAction::toggled, this, [this] {
        redrawPreview();
        redrawLegend();
        commitDesignStep();
    });
    buildEffectsMenuItem(run);

    QMenu *help = topMenu(this, "MNU_H", tr("ヘルプ(&H)"));
    // The About box.
    aboutAction = menuItem(help, "MNU_H_A", tr("バージョン情報(&A)..."));
    connect(aboutAction, &QAction::triggered, this, [this] { runCommand(onAboutCommand); });

    windowMenus = {file};
    buildEditMenu();
    windowMenus << run << help;
    // The frame shows a child's menus from the child's own actions.
    for (QMenu *menu : windowMenus)
        addAction(menu->menuAction());
}

void MainFrm::setRecentFiles(RecentFiles *files)
{
    if (recent)
        disconnect(recent, nullptr, this, nullptr);
    recent = files;
    if (recent)
        connect(recent, &RecentFiles::changed, this, [this] { fillRecentFilesMenu(); });
    fillRecentFilesMenu();
}

void MainFrm::recordRecentFile(const QString &path)
{
    if (recent)
        recent->add(path);
}

void MainFrm::fillRecentFilesMenu()
{
    const QStringList files = recent ? recent->files() : QStringList();
    const QList<QAction *> items = recentFilesMenu->actions();
    for (int entry = 0; entry < RecentFiles::kLength; ++entry) {
        QAction *item = items[entry];
        const bool used = entry < files.size();
        item->setVisible(used);
        item->setData(used ? files[entry] : QString());
        QString shown = used ? files[entry] : QString();
        // An ampersand in a path is part of the name, not an access key.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        item->setText(QStringLiteral("&%1 %2").arg(entry + 1).arg(shown));
    }
    items[RecentFiles::kLength]->setVisible(!files.isEmpty());
    items[RecentFiles::kLength + 1]->setEnabled(!files.isEmpty());
}

void MainFrm::openRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        if (recent)
            recent->remove(path);
        platform.messages.show(this,
                               tr("「%1」が見つかりません。最近使ったファイルの一覧から削除しました。")
                                   .arg(QDir::toNativeSeparators(path)),
                               tr("最近使ったファイル"), MessageBoxes::Icon::Exclamation);
        return;
    }
    if (onOpenRecentFile)
        onOpenRecentFile(path);
}

void MainFrm::buildToolbar(QWidget *parent)
{
    settingsToolbar = new QToolBar(parent);
    settingsToolbar->setObjectName(QStringLiteral("Toolbar1"));
    settingsToolbar->setMovable(false);
    settingsToolbar->setFloatable(false);
    settingsToolbar->setIconSize(QSize(16, 16));
    settingsToolbar->setContentsMargins(0, 0, 0, 0);
    settingsToolbar->setGeometry(0, 0, twipsToPixels(6990), twipsToPixels(360));

    struct Button
    {
        ToolbarButton button;
        QIcon icon;
        const char *tip;
    };
    const Button buttons[3] = {
        {ToolbarButton::Open, openFolderArrowIcon(), QT_TR_NOOP("設定またはイメージを開く")},
        {ToolbarButton::SaveSettings, floppyIcon(), QT_TR_NOOP("設定ファイルの保存")},
        {ToolbarButton::Create, letteringSampleIcon(), QT_TR_NOOP("文字作成")},
    };
    for (const Button &button : buttons) {
        if (button.button == ToolbarButton::Create) {
            // Button 3 is an empty gap, as wide as a toolbar separator.
            auto *gap = new QWidget(settingsToolbar);
            gap->setObjectName(QStringLiteral("Toolbar1_Button3"));
            gap->setFixedSize(8, 22);
            settingsToolbar->addWidget(gap);
        }
        QAction *action = settingsToolbar->addAction(button.icon, tr(button.tip));
        action->setObjectName(QStringLiteral("Toolbar1_Button") +
                              QString::number(static_cast<int>(button.button)));
        action->setToolTip(tr(button.tip));
        const ToolbarButton clicked = button.button;
        connect(action, &QAction::triggered, this, [this, clicked] { toolbarButtonClicked(clicked); });
        settingsToolbar->widgetForAction(action)->setFixedSize(23, 22);
    }
}

void MainFrm::toolbarButtonClicked(ToolbarButton button)
{
    switch (button) {
    case ToolbarButton::Open:
        runCommand(onToolbarOpenCommand);
        return;
    case ToolbarButton::SaveSettings:
        runCommand(onSaveSettingsCommand);
        return;
    case ToolbarButton::Create:
        runCommand(onCreateCommand);
        return;
    }
    Q_UNREACHABLE();
}

void MainFrm::runCommand(const std::function<void()> &command)
{
    if (command)
        command();
}

} // namespace glyfana
