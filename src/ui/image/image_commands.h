#pragma once

#include "ui/common/settings_access.h"
#include "ui/platform/platform.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLineEdit;

namespace glyfana {

class ImageFrm;

// "イメージ - n" for a window made while that many windows are loaded, the new one not counted.
QString numberedCaption(int loadedWindowCount);

// "イメージ　- path", the caption of a window showing a loaded file.
QString fileCaption(const QString &path);

// The open command of an image window: asks for a picture file and shows it there, leaving the
// caption alone. Returns the path when a picture was loaded; anything else changes nothing.
std::optional<QString> openPictureIntoWindow(ImageFrm &window, Platform &platform);

// The save command of an image window: asks for a name and writes what the window shows as a BMP
// file, through the settings window's scratch picture. Returns the path when the file was written.
std::optional<QString> saveWindowPicture(ImageFrm &window, Platform &platform, SettingsAccess &settings);

// The settings window's image commands: making image windows and opening pictures into the shared
// image window, which exists at most once and is made again after the user closes it.
class ImageCommands
{
public:
    // textToDraw is the settings window's text box, which the create command checks and, when the
    // text is blank, steers the user back to.
    ImageCommands(Platform &platform, SettingsAccess &settings, AppWindows &windows, QLineEdit &textToDraw);

    // The create command. Returns the new window, or null when the text was refused.
    ImageFrm *createImageWindow();

    // The settings window's "イメージファイルを開く(&I)".
    void openIntoSharedWindow();

    // Shows a picture file in the shared image window after a dialog of the caller's own. Returns
    // false, after telling the user, when the file cannot be read; nothing is made or changed then.
    bool showPictureInSharedWindow(const QString &path);

    // Shows a picture file in a new image window captioned with its path. Returns null, after
    // telling the user, when the file cannot be read; no window is made then.
    ImageFrm *openInNewWindow(const QString &path);

    // The shared image window while it is open, otherwise null.
    ImageFrm *sharedWindow() const;

private:
    ImageFrm *newImageWindow(const QString &caption);
    ImageFrm *sharedWindowWithNumberedCaption();

    Platform &platform;
    SettingsAccess &settings;
    AppWindows &windows;
    QLineEdit &textBox;
    QPointer<ImageFrm> shared;
};

} // namespace glyfana
