#pragma once

#include "core/ini/settings_file.h"
#include "ui/platform/platform.h"

#include <QString>

namespace glyfana {

class MainFrm;

// The request both settings-file dialogs are shown with: the settings filter, default extension
// "ini", flags 4.
FileDialogRequest settingsFileRequest(const QString &fileName);

// The keys the save command writes: the window's design, the size boxes' texts as they stand.
QList<SettingsEntry> settingsLinesOf(const MainFrm &window, const QString &settingsPath);

// The File menu's settings-file commands of the settings window, and the loading of a settings
// file into its controls that the toolbar shares.
class SettingsFileCommands
{
public:
    SettingsFileCommands(MainFrm &window, Platform &platform);

    // "設定ファイルを開く(&O)".
    void openSettings();
    // "設定をファイルに保存(&S)" and toolbar button 2.
    void saveSettings();

    // Sets the window's controls from a settings file one key after another, so that each
    // control's own handler runs. A file that is refused is reported and changes nothing.
    // Returns whether the file was read.
    bool ReadSettingsFile(const QString &path);

    // ReadSettingsFile with the preview held back, then one redraw of the preview and, when the
    // file was read, of the legend. A file read, opened or saved goes to the top of the recent
    // files.
    void loadSettingsFile(const QString &path);

private:
    MainFrm &window;
    Platform &platform;
};

} // namespace glyfana
