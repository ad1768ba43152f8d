#pragma once

#include "ui/platform/platform.h"

#include <QString>
#include <QStringList>

namespace glyfana {

class ImageCommands;
class MainFrm;
class SettingsFileCommands;

// The filter of the toolbar's open dialog: settings files and every picture kind together, then
// each kind on its own.
QString settingsToolbarFilter();

// A file a dialog chose, a drop brought or the recent files named: a settings file by its
// extension (FOO.INI is one too) loads into the controls, anything else is a picture for the
// shared image window. A picture shown goes to the top of the recent files; a settings file
// read goes there through its loading.
void openSettingsOrPicture(MainFrm &window, SettingsFileCommands &settingsFiles, ImageCommands &images,
                           const QString &path);

// Several files at once, given at start or dropped: the settings files in their order (so the
// last one read holds), then the pictures, the first that opens in the shared image window and
// each further one in an image window of its own. A file that cannot be read is reported as from
// the menus.
void openSettingsFilesThenPictures(SettingsFileCommands &settingsFiles, ImageCommands &images,
                                   const QStringList &settingsFileList, const QStringList &pictures);

// The open command of the settings window's toolbar: one dialog for settings files and
// pictures, the file's extension deciding whether it loads into the controls or into the shared
// image window.
class SettingsToolbarOpen
{
public:
    SettingsToolbarOpen(MainFrm &window, Platform &platform, SettingsFileCommands &settingsFiles,
                        ImageCommands &images);

    void open();
    // Opens the file as openSettingsOrPicture does.
    void openFile(const QString &path);

private:
    MainFrm &window;
    Platform &platform;
    SettingsFileCommands &settingsFiles;
    ImageCommands &images;
};

// Hooks the settings-file commands to MNU_F_O, MNU_F_S and toolbar button 2, and the toolbar's
// open command to button 1 and to the entries of 最近使ったファイル.
void connectSettingsFileCommands(MainFrm &window, SettingsFileCommands &settingsFiles,
                                 SettingsToolbarOpen &toolbarOpen);

} // namespace glyfana
