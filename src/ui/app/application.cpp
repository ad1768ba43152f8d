/*
 * Builds the program's windows, wires their commands together and keeps the frame's state across
 * runs. Main makes the frame, restores its last place, puts the settings window in it and fills
 * that window. connectCommands runs in the middle, once both windows exist, and gives them
 * callbacks that capture this, so the object must outlive the event loop. openStartFiles uses
 * helpers that Main creates and has to come after it.
 */
#include "ui/app/application.h"

#include "core/text/face_names.h"
#include "ui/about/about_frm.h"
#include "ui/app/mdi_frm.h"
#include "ui/common/icons.h"
#include "ui/common/recent_files.h"
#include "ui/common/shortcuts.h"
#include "ui/image/image_commands.h"
#include "ui/settings/drop_handler.h"
#include "ui/settings/main_frm.h"
#include "ui/settings/settings_file_commands.h"
#include "ui/settings/settings_toolbar.h"

#include <QApplication>

namespace glyfana {

// The plain pointers are taken from owners declared before them in the class, so the owners are
// already built; reordering those members would break this.
Application::Application()
    : platform(ownPlatform), ownRecentFiles(std::make_unique<RecentFiles>()),
      recentFiles(ownRecentFiles.get()), ownFrameStore(std::make_unique<FrameStateStore>()),
      frameStore(ownFrameStore.get())
{
}

Application::Application(Platform &givenPlatform, RecentFiles *givenRecentFiles,
                         FrameStateStore *givenFrameStore)
    : platform(givenPlatform), recentFiles(givenRecentFiles), frameStore(givenFrameStore)
{
}

// Defined here, where the full types held by the unique_ptr members are known; the class header
// only declares them forward.
Application::~Application() = default;

void Application::Main()
{
    installFaceSubstitutions();
    QApplication::setWindowIcon(glyfanaIcon());

    mdiFrm = std::make_unique<MDIFrm>();
    const std::optional<FrameState> kept = frameStore ? frameStore->load() : std::nullopt;
    if (kept)
        mdiFrm->restoreFrameState(*kept);
    // The kept geometry is set before this, so a maximised frame has a normal place to go back to.
    if (kept && kept->maximised)
        mdiFrm->showMaximized();
    else
        mdiFrm->show();
    if (frameStore) {
        // Both the exit command and closing the frame leave the event loop.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, mdiFrm.get(), [this] { saveFrameState(); });
    }

    mainFrm = new MainFrm(platform);
    mainFrm->setCursor(Qt::WaitCursor);
    connectCommands();
    mdiFrm->addChildWindow(mainFrm);
    // Runs waiting events now, so the windows can appear with the wait cursor before the font list
    // is filled.
    QCoreApplication::processEvents();

    mainFrm->addFontNames(screenFontFamilies());
    mainFrm->restoreDefaults();
    // The design the program starts with is where undoing stops, not a step of its own.
    mainFrm->clearUndoHistory();
    mainFrm->unsetCursor();
}

void Application::saveFrameState()
{
    if (frameStore && mdiFrm)
        frameStore->save(mdiFrm->frameState());
}

void Application::connectCommands()
{
    mdiFrm->aboutWindow = [this] { return AboutFrm::showAbout(platform.links, platform.messages); };
    mainFrm->onAboutCommand = [this] { mdiFrm->showAbout(); };
    mainFrm->setRecentFiles(recentFiles);
    mdiFrm->onFileUsed = [this](const QString &path) { mainFrm->recordRecentFile(path); };
    imageCommands = std::make_unique<ImageCommands>(platform, *mainFrm, *mdiFrm, *mainFrm->textBox());
    mainFrm->onCreateCommand = [this] { imageCommands->createImageWindow(); };
    mainFrm->onOpenImageCommand = [this] { imageCommands->openIntoSharedWindow(); };
    mdiFrm->onOpenInNewWindows = [this](const QStringList &paths) {
        for (const QString &path : paths)
            imageCommands->openInNewWindow(path);
    };
    settingsFiles = std::make_unique<SettingsFileCommands>(*mainFrm, platform);
    // Takes references to the two helpers made before it; being declared after them in the class,
    // it is also destroyed before them.
    toolbarOpen = std::make_unique<SettingsToolbarOpen>(*mainFrm, platform, *settingsFiles, *imageCommands);
    connectSettingsFileCommands(*mainFrm, *settingsFiles, *toolbarOpen);
    addSettingsWindowShortcuts(mainFrm->keyedCommands(), mainFrm->textBox());
    acceptSettingsWindowDrops(*mainFrm, *settingsFiles, *imageCommands);
}

void Application::openStartFiles(const QStringList &settingsFileList, const QStringList &pictures)
{
    openSettingsFilesThenPictures(*settingsFiles, *imageCommands, settingsFileList, pictures);
}

} // namespace glyfana
