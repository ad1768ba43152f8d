#pragma once

#include "core/picture/picture_loader.h"

#include <QString>

namespace glyfana {

// Reads a picture to lay under the lettering: every kind loadPicture reads, and PNG, JPEG, GIF
// (its first frame), WebP and TIFF through Qt's readers, within the same bounds and with the same
// refusals (regular files only, never waiting on a pipe or device).
PictureLoadResult loadGroundPicture(const QString &path);

} // namespace glyfana
