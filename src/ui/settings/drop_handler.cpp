/*
 * Lets the settings window take dropped settings and picture files, and splits each drop into two
 * lists that are opened in one call. The handler keeps references to both command objects, so they
 * must outlive it.
 */
#include "ui/settings/drop_handler.h"

#include "ui/common/file_drop.h"
#include "ui/settings/main_frm.h"
#include "ui/settings/settings_toolbar.h"

namespace glyfana {

void acceptSettingsWindowDrops(MainFrm &settingsWindow, SettingsFileCommands &settingsFiles,
                               ImageCommands &images)
{
    new FileDropHandler(
        settingsWindow,
        [](const QString &path) { return isSettingsFileName(path) || isPictureFileName(path); },
        [&settingsFiles, &images](const QStringList &paths) {
            QStringList settingsFileList = paths;
            settingsFileList.removeIf([](const QString &path) { return !isSettingsFileName(path); });
            QStringList pictures = paths;
            // A name that passes both tests counts as a settings file only, so no file is opened
            // twice.
            pictures.removeIf(&isSettingsFileName);
            openSettingsFilesThenPictures(settingsFiles, images, settingsFileList, pictures);
        });
}

} // namespace glyfana
