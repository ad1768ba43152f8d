#pragma once

#include "ui/app/frame_state.h"
#include "ui/platform/platform.h"
#include "ui/platform/qt_platform.h"
#include "ui/platform/remembered_folders.h"
#include "ui/platform/xdg_link_launcher.h"

#include <QStringList>

#include <memory>

namespace glyfana {

class MDIFrm;
class MainFrm;
class RecentFiles;
class ImageCommands;
class SettingsFileCommands;
class SettingsToolbarOpen;
struct CommandLine;

// The program's windows and the outside effects they use, put together once.
class Application
{
public:
    // The real dialogs (opening in the remembered folders), message boxes, link launcher, list
    // of recent files and the frame's state from the last run.
    Application();
    // The windows with outside effects of the caller's (tests script them); without a list of
    // recent files nothing is recorded, and without a frame store the frame opens at its first
    // size and keeps nothing.
    explicit Application(Platform &platform, RecentFiles *recentFiles = nullptr,
                         FrameStateStore *frameStore = nullptr);
    ~Application();

    // Start-up: the frame, the settings window in it, the font list and the default design.
    void Main();

    // Files given at start, once the windows are shown: the settings files in their order, then
    // the pictures, the first into the shared image window and each further one into an image
    // window of its own. A file that cannot be read is reported as from the menus.
    void openStartFiles(const QStringList &settingsFiles, const QStringList &pictures);

    MDIFrm &frame() { return *mdiFrm; }
    // Keeps the frame's state for the next run; done when the program ends.
    void saveFrameState();
    MainFrm &settings() { return *mainFrm; }

private:
    void connectCommands();

    QtDialogs qtDialogs;
    RememberedFolders folders;
    RememberingDialogs dialogs{qtDialogs, folders};
    QtMessageBoxes messages;
    XdgLinkLauncher links;
    Platform ownPlatform{dialogs, messages, links};
    Platform &platform;
    std::unique_ptr<RecentFiles> ownRecentFiles;
    RecentFiles *recentFiles = nullptr;
    std::unique_ptr<FrameStateStore> ownFrameStore;
    FrameStateStore *frameStore = nullptr;
    std::unique_ptr<MDIFrm> mdiFrm;
    MainFrm *mainFrm = nullptr; // a child of the frame
    std::unique_ptr<ImageCommands> imageCommands;
    std::unique_ptr<SettingsFileCommands> settingsFiles;
    std::unique_ptr<SettingsToolbarOpen> toolbarOpen;
};

} // namespace glyfana
