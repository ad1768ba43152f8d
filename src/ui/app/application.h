#pragma once

#include "ui/platform/platform.h"
#include "ui/platform/qt_platform.h"
#include "ui/platform/xdg_link_launcher.h"

#include <memory>

namespace glyfana {

class MDIFrm;
class MainFrm;
class ImageCommands;
class SettingsFileCommands;
class SettingsToolbarOpen;

// The program's windows and the outside effects they use, put together once.
class Application
{
public:
    Application();
    ~Application();

    // Start-up: the frame, the settings window in it, the font list and the default design.
    void Main();

    MDIFrm &frame() { return *mdiFrm; }
    MainFrm &settings() { return *mainFrm; }

private:
    void connectCommands();

    QtDialogs dialogs;
    QtMessageBoxes messages;
    XdgLinkLauncher links;
    Platform platform{dialogs, messages, links};
    std::unique_ptr<MDIFrm> mdiFrm;
    MainFrm *mainFrm = nullptr; // a child of the frame
    std::unique_ptr<ImageCommands> imageCommands;
    std::unique_ptr<SettingsFileCommands> settingsFiles;
    std::unique_ptr<SettingsToolbarOpen> toolbarOpen;
};

} // namespace glyfana
