#pragma once

#include "core/picture/byte_view.h"
#include "core/picture/embedded_picture.h"
#include "core/picture/picture_loader.h"

namespace glyfana {

// Whether the bytes start like an icon (type 1) or cursor (type 2) file.
bool looksLikeIconFile(ByteView file);

// An icon or cursor file: of its entries, the largest picture with the most colours that
// decodes. Entries may be bitmaps with transparency masks or PNG streams.
PictureLoadResult decodeIconFile(ByteView file);
// The same with the PNG entries' checks drawing on the given budget, which tells what they cost.
PictureLoadResult decodeIconFile(ByteView file, PngInflateBudget &budget);

} // namespace glyfana
