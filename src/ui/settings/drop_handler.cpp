#include "ui/settings/drop_handler.h"

#include "ui/common/file_drop.h"
#include "ui/image/image_commands.h"
#include "ui/settings/main_frm.h"
#include "ui/settings/settings_file_commands.h"

namespace glyfana {

void acceptSettingsWindowDrops(MainFrm &settingsWindow, SettingsFileCommands &settingsFiles,
                               ImageCommands &images)
{
    new FileDropHandler(
        settingsWindow,
        [](const QString &path) { return isSettingsFileName(path) || isPictureFileName(path); },
        [&settingsWindow, &settingsFiles, &images](const QString &path) {
            if (isSettingsFileName(path))
                settingsFiles.loadSettingsFile(path);
            else if (images.showPictureInSharedWindow(path))
                settingsWindow.recordRecentFile(path);
        });
}

} // namespace glyfana
