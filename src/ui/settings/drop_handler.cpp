/*
 * Gives the settings window a drop handler built from two callbacks: one judges a path by its file
 * name, the other opens it.
 */
#include "ui/settings/drop_handler.h"

#include "ui/common/file_drop.h"
#include "ui/settings/main_frm.h"
#include "ui/settings/settings_toolbar.h"

namespace glyfana {

void acceptSettingsWindowDrops(MainFrm &settingsWindow, SettingsFileCommands &settingsFiles,
                               ImageCommands &images)
{
    // The callbacks hold references, so all three objects must outlive the handler.
    new FileDropHandler(
        settingsWindow,
        [](const QString &path) { return isSettingsFileName(path) || isPictureFileName(path); },
        [&settingsWindow, &settingsFiles, &images](const QString &path) {
            openSettingsOrPicture(settingsWindow, settingsFiles, images, path);
        });
}

} // namespace glyfana
