#pragma once

#include "core/picture/byte_view.h"
#include "core/picture/picture_loader.h"

namespace glyfana {

// Whether bytes hold a PNG stream the PNG reader takes without an error: the signature, a sound
// header, the chunks up to the end chunk whole, every critical one with its checksum, in the order
// the format asks (one run of data chunks, a palette before it where one is needed), and, where
// they are short enough to check, pixels that inflate to the rows the header asks for.
bool pngChunksSound(ByteView bytes);

// A picture stored whole inside another file (a PNG icon entry, a BMP holding a PNG or JPEG),
// read by Qt's reader for format: refused before decoding when the size it states is past the
// bounds, and read without the reader's complaints reaching standard error. The image is in the
// format the reader gives, which draws fastest.
PictureLoadResult readEmbeddedPicture(ByteView bytes, const char *format);

} // namespace glyfana
