#pragma once

#include "core/picture/byte_view.h"
#include "core/picture/picture_loader.h"

#include <optional>

namespace glyfana {

// A picture file's bytes, held in memory or read from the file a part at a time.
class PictureFile
{
public:
    virtual ~PictureFile() = default;
    virtual std::int64_t size() const = 0;
    // The first bytes, enough for any file's headers and colour table, or the whole file.
    virtual ByteView head() = 0;
    // The bytes from offset to the end, held; empty when the file is too large to hold.
    virtual ByteView from(std::int64_t offset) = 0;
    // count bytes at offset, valid until the next call; null when they cannot be read.
    virtual const uchar *read(std::int64_t offset, std::int64_t count) = 0;
};

// A BMP file (run-length RLE files included): file header, info header, colour table, and the
// pixels at the offset the file header gives. Uncompressed pixels are read a row at a time, so
// a file that holds every pixel of a large picture is never held beside it.
PictureLoadResult decodeBmpFile(ByteView file);
PictureLoadResult decodeBmpFile(PictureFile &file);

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
