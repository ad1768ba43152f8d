#pragma once

#include "core/picture/metafile/byte_reader.h"
#include "core/picture/metafile/dc_state.h"

#include <QImage>

#include <cstdint>

namespace glyfana::metafile {

inline constexpr std::uint32_t DIB_RGB_COLORS = 0;
inline constexpr std::uint32_t DIB_PAL_COLORS = 1;

// A device-independent bitmap from its header with colour table (info) and its pixel bits;
// null when the header is unsound, the picture would be too large or the bits are too few.
// DIB_PAL_COLORS tables index the palette. With ownAlpha, 32-bit pixels keep their alpha
// (premultiplied, as alpha blending stores them); otherwise it is ignored, as for copying.
QImage decodeDib(const ByteReader &info, const ByteReader &bits, std::uint32_t usage, const Palette &palette,
                 bool ownAlpha = false);

// The same for a header, colour table and bits that follow each other.
QImage decodePackedDib(const ByteReader &packed, std::uint32_t usage, const Palette &palette);

} // namespace glyfana::metafile
