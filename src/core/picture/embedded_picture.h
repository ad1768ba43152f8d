#pragma once

#include "core/picture/byte_view.h"
#include "core/picture/picture_limits.h"
#include "core/picture/picture_loader.h"

#include <algorithm>
#include <cstdint>

namespace glyfana {

// What checking the PNG streams of one file may inflate, counted across its streams. The first
// stream checked may inflate all its rows, however large the picture bounds let them be; later
// ones only what is left of one picture's worth, so that a file of many large broken streams is
// decided after about twice the work of its largest picture.
class PngInflateBudget
{
public:
    static constexpr std::int64_t kDefaultBytes = kMaxPictureBytes + 4 * 1024 * 1024;

    explicit PngInflateBudget(std::int64_t bytes = kDefaultBytes) : left_(bytes) {}

    // How much a stream needing this many bytes may inflate.
    std::int64_t allowance(std::int64_t needed) const
    {
        return inflated_ == 0 ? needed : std::min(left_, needed);
    }
    std::int64_t inflated() const { return inflated_; }
    void spend(std::int64_t bytes)
    {
        left_ -= bytes;
        inflated_ += bytes;
    }

private:
    std::int64_t left_;
    std::int64_t inflated_ = 0;
};

// Whether bytes hold a PNG stream the PNG reader takes without an error: the signature, a sound
// header, the chunks up to the end chunk whole with their names of letters, every critical one
// with its checksum, in the order the reader asks (one run of data chunks, a palette before it
// where one is needed, never two palettes before the data), and pixels that inflate to the rows
// the header asks for, each row with a known filter. Inflating stops at the first bad row and
// never spends more than the budget holds.
bool pngChunksSound(ByteView bytes, PngInflateBudget &budget);
bool pngChunksSound(ByteView bytes);

// A PNG stream read as the PNG reader reads it, after the checks above and the picture bounds, so
// that the reader's library never reports a broken stream on standard error. Sixteen-bit colour
// with a transparent colour, which the reader gets wrong, is read without it and made transparent
// here.
PictureLoadResult readPngStream(ByteView bytes, PngInflateBudget &budget);

// A picture stored whole inside another file (a PNG icon entry, a BMP holding a PNG or JPEG),
// read by Qt's reader for format: refused before decoding when the size it states is past the
// bounds, and read without the reader's complaints reaching standard error. PNG streams go
// through readPngStream with a budget of their own. The image is in the format the reader gives,
// which draws fastest.
PictureLoadResult readEmbeddedPicture(ByteView bytes, const char *format);

} // namespace glyfana
