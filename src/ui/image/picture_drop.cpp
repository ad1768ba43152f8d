/*
 * Loads picture files dropped on an image window, showing the first in that window and handing the
 * rest over to be opened in new ones.
 */
#include "ui/image/picture_drop.h"

#include "core/picture/picture_loader.h"
#include "ui/common/file_drop.h"
#include "ui/image/image_frm.h"

#include <QCoreApplication>
#include <QDir>

namespace glyfana {

bool openDroppedPicture(ImageFrm &window, Platform &platform, const QString &path)
{
    const PictureLoadResult loaded = loadPicture(path, PictureKinds::WithCommonFormats);
    if (!loaded.ok()) {
        platform.messages.show(
            &window, QDir::toNativeSeparators(path) + QLatin1Char('\n') + loaded.error.text(),
            QCoreApplication::translate("ImageCommands", "イメージを開く"), MessageBoxes::Icon::Exclamation);
        return false;
    }
    window.showLoadedPicture(loaded);
    return true;
}

void acceptPictureDrops(ImageFrm &window, Platform &platform, AppWindows &windows)
{
    // The window shows the first picture of a drop; each further one gets a window of its own.
    new FileDropHandler(window, &isPictureFileName, [&window, &platform, &windows](const QStringList &paths) {
        // The result is not looked at, so the further files are passed on even when the first
        // cannot be read. A drop of three paths passes on two; front() needs at least one.
        openDroppedPicture(window, platform, paths.front());
        windows.openInNewWindows(paths.mid(1));
    });
}

} // namespace glyfana
