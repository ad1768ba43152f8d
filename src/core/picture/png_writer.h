#pragma once

#include "core/picture/safe_file.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glyfana {

// The picture as a PNG file: with an alpha channel when the picture has one (straight alpha, as
// PNG keeps it), else 24-bit colour. Empty when the picture cannot be encoded (a null picture).
QByteArray encodePng(const QImage &image);

// Writes the picture as a PNG file by the rule (the windows' rule unless told otherwise), encoded
// straight into the temporary file.
WriteResult savePng(const QImage &image, const QString &path, SaveRule rule = SaveRule::RegularFilesOnly);

} // namespace glyfana
