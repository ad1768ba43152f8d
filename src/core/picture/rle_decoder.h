#pragma once

#include "core/picture/byte_view.h"

#include <QImage>

#include <array>

namespace glyfana {

// Colour table of an indexed bitmap; indexes the file does not define are opaque black.
using Palette = std::array<QRgb, 256>;

// Decodes run-length pixels (bitsPerPixel 8: RLE8, 4: RLE4) into image, whose rows are drawn
// from the bottom up. The image must arrive fully transparent: pixels the stream skips with
// delta, end-of-line or end-of-bitmap escapes stay so. Pixels past the end of a row are dropped,
// and decoding stops at the end of the bytes or of the picture.
void decodeRunLength(ByteView stream, int bitsPerPixel, const Palette &palette, QImage &image);

} // namespace glyfana
