#pragma once

#include "core/picture/picture_limits.h"
#include "core/text/user_message.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glyfana {

// Which kinds of picture a read takes: the Windows kinds below, or those and the formats people
// commonly have (PNG, JPEG, GIF, WebP, TIFF) through Qt's readers.
enum class PictureKinds
{
    Windows,
    WithCommonFormats,
};

// A picture read from a file: the image, or a description of why there is none.
struct PictureLoadResult
{
    // Format_ARGB32 at the picture's natural size; alpha 0 where the file gives no pixel
    // (run-length skips, icon and cursor masks). Null when the file was refused.
    QImage image;
    // Empty on success; otherwise why, for the caller to show the user.
    UserMessage error;
    // Icon and cursor pixels that change the ground instead of covering it (mask bit set over a
    // colour that is not black: the ground is XORed with that colour, white inverting it), as
    // Format_RGB32 of the picture's size, black elsewhere; null when there are none. The image is
    // transparent there.
    QImage groundXor = {};

    bool ok() const { return !image.isNull(); }
};

// Reads a bitmap (BMP, run-length RLE), icon, cursor, Windows metafile or enhanced metafile,
// deciding the kind by the bytes, not the name. A picture that would decode to more than kMaxPictureBytes or
// more than kMaxPictureSide pixels a side is refused before anything is allocated, except a BMP
// whose file holds every pixel uncompressed, which may have up to kMaxHeldPicturePixels. Only
// regular files are read (links to them included); a pipe or device is refused without waiting.
PictureLoadResult loadPicture(const QString &path, PictureKinds kinds = PictureKinds::Windows);

// The same for bytes already in memory.
PictureLoadResult loadPictureFromBytes(const QByteArray &bytes, PictureKinds kinds = PictureKinds::Windows);

} // namespace glyfana
