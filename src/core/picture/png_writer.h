#pragma once

#include "core/picture/bmp_writer.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glyfana {

// The picture as a PNG file: with an alpha channel when the picture has one (straight alpha, as
// PNG keeps it), else 24-bit colour. Empty when the picture cannot be encoded (a null picture).
QByteArray encodePng(const QImage &image);

// Writes the picture as a PNG file through a temporary file beside the target and a rename, so a
// failure leaves any old file as it was.
WriteResult savePng(const QImage &image, const QString &path);

} // namespace glyfana
