/*
 * Opens settings files and pictures from the toolbar, the recent files and lists of paths. A path
 * is sorted by its file name: settings go to SettingsFileCommands, anything else to ImageCommands
 * as a picture. connectSettingsFileCommands ties these routes to the window's callbacks.
 */
#include "ui/settings/settings_toolbar.h"

#include "ui/common/file_drop.h"
#include "ui/image/image_commands.h"
#include "ui/image/image_file_dialog.h"
#include "ui/settings/main_frm.h"
#include "ui/settings/settings_file_commands.h"

#include <QCoreApplication>

namespace glyfana {

// Descriptions and patterns alternate, split by bars, with the patterns of one entry split by
// semicolons. The first entry covers all the listed types together.
QString settingsToolbarFilter()
{
    return QCoreApplication::translate(
        "SettingsToolbar",
        "関連ファイル(*.ini,*.bmp,*.ico,*.cur,*.rle,*.wmf,*.emf)|*.ini;*.bmp;*.ico;*.cur;*.rle;*.wmf;*.emf|"
        "文字設定ファイル(*.ini)|*.ini|ビットマップ(*.bmp)|*.bmp|アイコン(*.ico)|*.ico|"
        "カーソル ファイル(*.cur)|*.cur|run-length エンコード ファイル(*.rle)|*.rle|"
        "メタファイル(*.wmf)|*.wmf|拡張メタファイル(*.emf)|*.emf");
}

SettingsToolbarOpen::SettingsToolbarOpen(MainFrm &givenWindow, Platform &givenPlatform,
                                         SettingsFileCommands &givenSettingsFiles, ImageCommands &givenImages)
    : window(givenWindow), platform(givenPlatform), settingsFiles(givenSettingsFiles), images(givenImages)
{
}

void SettingsToolbarOpen::open()
{
    const DialogOutcome outcome = platform.dialogs.showOpen(
        &window,
        fileDialogRequest(QString(), withCommonFormats(settingsToolbarFilter()), QStringLiteral("ini")));
    if (outcome.status != DialogOutcome::Status::Ok) {
        if (!outcome.cancelled())
            platform.messages.show(&window, outcome.description,
                                   QCoreApplication::translate("SettingsToolbar", "イメージを開く"),
                                   MessageBoxes::Icon::Exclamation);
        return;
    }
    openFile(outcome.path);
}

// Only pictures are recorded as recent here, and only when shown; loadSettingsFile records its own
// file.
void openSettingsOrPicture(MainFrm &window, SettingsFileCommands &settingsFiles, ImageCommands &images,
                           const QString &path)
{
    if (isSettingsFileName(path))
        settingsFiles.loadSettingsFile(path);
    else if (images.showPictureInSharedWindow(path))
        window.recordRecentFile(path);
}

// Loads the settings files in list order, then the pictures. The first picture that can be shown
// takes the shared window and later ones get new windows: if the first of three fails, the second
// takes the shared window and the third a new one.
void openSettingsFilesThenPictures(SettingsFileCommands &settingsFiles, ImageCommands &images,
                                   const QStringList &settingsFileList, const QStringList &pictures)
{
    for (const QString &path : settingsFileList)
        settingsFiles.loadSettingsFile(path);
    bool sharedShown = false;
    for (const QString &path : pictures) {
        if (sharedShown)
            images.openInNewWindow(path);
        else
            sharedShown = images.showPictureInSharedWindow(path);
    }
}

void SettingsToolbarOpen::openFile(const QString &path)
{
    openSettingsOrPicture(window, settingsFiles, images, path);
}

// The callbacks keep references, so settingsFiles and toolbarOpen must live as long as the window
// can call them.
void connectSettingsFileCommands(MainFrm &window, SettingsFileCommands &settingsFiles,
                                 SettingsToolbarOpen &toolbarOpen)
{
    window.onOpenSettingsCommand = [&settingsFiles] { settingsFiles.openSettings(); };
    window.onSaveSettingsCommand = [&settingsFiles] { settingsFiles.saveSettings(); };
    window.onToolbarOpenCommand = [&toolbarOpen] { toolbarOpen.open(); };
    window.onOpenRecentFile = [&toolbarOpen](const QString &path) { toolbarOpen.openFile(path); };
}

} // namespace glyfana
