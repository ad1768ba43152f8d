#pragma once

namespace glyfana {

class ImageCommands;
class MainFrm;
class SettingsFileCommands;

// The settings window's drops: a settings file loads as the open command loads it, a picture
// file opens in the shared image window; either goes to the top of the recent files.
void acceptSettingsWindowDrops(MainFrm &settingsWindow, SettingsFileCommands &settingsFiles,
                               ImageCommands &images);

} // namespace glyfana
