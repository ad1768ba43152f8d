#pragma once

#include "core/text/user_message.h"

#include <cstdint>

namespace glyfana {

// Bounds on a decoded picture, so that a few bytes claiming a huge size cannot exhaust memory.
inline constexpr std::int64_t kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{128} * 1024 * 1024;

// A file that holds every pixel uncompressed has paid for its size in bytes already; it may
// decode to this many pixels.
inline constexpr std::int64_t kMaxHeldPicturePixels = std::int64_t{1} << 27;

// Whether a picture of this size fits the bounds at four bytes a pixel.
constexpr bool pictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height * 4 <= kMaxPictureBytes;
}

// The same for a picture whose file holds every one of its pixels uncompressed.
constexpr bool heldPictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxHeldPicturePixels;
}

// The messages a refused picture file gets.
UserMessage missingFileMessage();
UserMessage unreadableFileMessage();
UserMessage notAPictureMessage();
UserMessage pictureTooLargeMessage();
UserMessage notARegularFileMessage();

} // namespace glyfana
