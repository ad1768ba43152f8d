#pragma once

#include "core/picture/safe_file.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

namespace glyfana {

// Writes the picture as a 24-bit Windows bitmap, bottom-up rows padded to four bytes, a few rows at
// a time, so no second copy of a large picture is held. An empty string, or why it failed.
QString writeBmp(const QImage &image, QIODevice &out);

// The same bitmap file in memory.
QByteArray encodeBmp(const QImage &image);

// Writes the picture as a 24-bit BMP file by the rule (the windows' rule unless told otherwise).
WriteResult saveBmp(const QImage &image, const QString &path, SaveRule rule = SaveRule::RegularFilesOnly);

} // namespace glyfana
