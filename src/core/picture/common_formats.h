#pragma once

#include "core/picture/byte_view.h"
#include "core/picture/picture_loader.h"

#include <QString>

#include <optional>

namespace glyfana {

// The picture formats people commonly have, read through Qt's readers: PNG, JPEG, GIF (its first
// frame), WebP and TIFF (these two through Qt's image-format plug-ins, where installed).
enum class CommonFormat
{
    Png,
    Jpeg,
    Gif,
    Webp,
    Tiff
};

// The format the bytes begin as, by their signature.
std::optional<CommonFormat> commonFormatOf(ByteView bytes);

// Whether Qt here has a reader for the format.
bool commonFormatReadable(CommonFormat format);

// "PNG(*.png)|*.png|…": a filter pair for each format Qt can read here, for the open dialogs.
QString readableCommonFormatsFilter();

// Whether a file name's extension is one of the formats Qt can read here.
bool isReadableCommonFormatName(const QString &path);

// Reads the picture within the same bounds as every other, Format_ARGB32; a PNG whose chunks are
// not sound is refused before Qt's reader sees it, and a format without its plug-in says which
// package brings it.
PictureLoadResult readCommonFormat(ByteView bytes, CommonFormat format);

} // namespace glyfana
