#pragma once

#include "core/picture/picture_limits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glyfana {

// A picture read from a file: the image, or a description of why there is none.
struct PictureLoadResult
{
    // Format_ARGB32 at the picture's natural size; alpha 0 where the file gives no pixel
    // (run-length skips, icon and cursor masks). Null when the file was refused.
    QImage image;
    // Empty on success; otherwise a sentence for the user, in the language the program installed.
    QString error;

    bool ok() const { return !image.isNull(); }
};

// Reads a bitmap (BMP, run-length RLE), icon, cursor, Windows metafile or enhanced metafile,
// deciding the kind by the bytes, not the name. A picture that would decode to more than kMaxPictureBytes or
// more than kMaxPictureSide pixels a side is refused before anything is allocated, except a BMP
// whose file holds every pixel uncompressed, which may have up to kMaxHeldPicturePixels. Only
// regular files are read (links to them included); a pipe or device is refused without waiting.
PictureLoadResult loadPicture(const QString &path);

// The same for bytes already in memory.
PictureLoadResult loadPictureFromBytes(const QByteArray &bytes);

} // namespace glyfana
