#pragma once

#include "ui/common/settings_access.h"
#include "ui/platform/platform.h"

#include <QString>

namespace glyfana {

class ImageFrm;

// A picture file dropped on an image window opens there as the window's open command opens it
// after its dialog: the caption stays. A file that cannot be read is reported and changes nothing.
bool openDroppedPicture(ImageFrm &window, Platform &platform, const QString &path);

// Lets the window take picture files dropped on it: the first it shows itself, the others go to
// windows of their own.
void acceptPictureDrops(ImageFrm &window, Platform &platform, AppWindows &windows);

} // namespace glyfana
