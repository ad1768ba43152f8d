#pragma once

#include "core/picture/byte_view.h"
#include "core/picture/picture_loader.h"

#include <optional>

namespace glyfana {

// A BMP file (run-length RLE files included): file header, info header, colour table, and the
// pixels at the offset the file header gives.
PictureLoadResult decodeBmpFile(ByteView file);

// The bitmap of an icon or cursor entry: an info header whose height counts the colour pixels
// and the one-bit transparency mask together, the colour table, the colour pixels, the mask.
PictureLoadResult decodeIconBitmap(ByteView entry);

struct BitmapSummary
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitsPerPixel = 0;
};

// The size and depth an icon entry's bitmap declares, for choosing among entries; nullopt when
// its header cannot be read.
std::optional<BitmapSummary> summariseIconBitmap(ByteView entry);

} // namespace glyfana
