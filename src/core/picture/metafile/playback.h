#pragma once

#include "core/picture/metafile/byte_reader.h"
#include "core/picture/metafile/dc_state.h"
#include "core/picture/metafile/gdi_canvas.h"

#include <cstdint>
#include <optional>

namespace glyfana::metafile {

// How a file is laid onto its picture: the natural size in output pixels, where its device units
// land, and the state its playback starts from.
struct PlaybackLayout
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    DeviceSpace device;
    DcState initial;
};

// Records a file may hold before its playback is stopped, whatever its size.
inline constexpr std::int64_t kMaxRecords = 4'000'000;
// Points one record may draw; a file that claims more has the rest left out.
inline constexpr std::int64_t kMaxPointsPerRecord = std::int64_t{1} << 20;

bool looksLikeEmf(const ByteReader &file);
// Empty when the header gives no sound frame or bounds.
std::optional<PlaybackLayout> emfLayout(const ByteReader &file);
void playEmf(const ByteReader &file, GdiCanvas &canvas);

bool looksLikeWmf(const ByteReader &file);
// Empty when neither the placeable header nor the drawing gives a size.
std::optional<PlaybackLayout> wmfLayout(const ByteReader &file);
void playWmf(const ByteReader &file, GdiCanvas &canvas);

} // namespace glyfana::metafile
