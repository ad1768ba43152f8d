#include "core/picture/icon_decoder.h"

#include "core/picture/dib_decoder.h"
#include "core/picture/embedded_picture.h"
#include "core/picture/picture_limits.h"

#include <algorithm>
#include <vector>

namespace glyfana {

namespace {

constexpr std::int64_t kDirectoryBytes = 6;
constexpr std::int64_t kEntryBytes = 16;
constexpr std::int64_t kPngHeaderEnd = 26;
const uchar kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Entries are tried best first; a file whose best ones all fail is not worth reading further,
// however many entries its directory lists.
constexpr std::size_t kMaxEntriesTried = 16;

bool isPng(ByteView entry)
{
    return entry.holds(0, 8) && std::equal(kPngSignature, kPngSignature + 8, entry.data());
}

struct Candidate
{
    ByteView bytes;
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitsPerPixel = 0;
    bool png = false;
};

std::optional<Candidate> describe(ByteView entry)
{
    if (entry.size() == 0)
        return std::nullopt;
    if (isPng(entry)) {
        // The IHDR chunk comes first: width, height, bit depth, colour type.
        if (!entry.holds(0, kPngHeaderEnd))
            return std::nullopt;
        static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
        const int colourType = entry.byteAt(25);
        const int depth = entry.byteAt(24) * (colourType < 7 ? channels[colourType] : 0);
        // Sizes past the bounds are all alike (refused), and clamped they cannot overflow an area.
        const auto side = [&](std::int64_t at) {
            return std::min<std::int64_t>(entry.big32(at), kMaxPictureSide + 1);
        };
        return Candidate{entry, side(16), side(20), depth, true};
    }
    // An entry whose header cannot be read still counts, last, so that its refusal is reported
    // when nothing better decodes.
    const std::optional<BitmapSummary> summary = summariseIconBitmap(entry);
    if (!summary)
        return Candidate{entry, 0, 0, 0, false};
    return Candidate{entry, summary->width, summary->height, summary->bitsPerPixel, false};
}

PictureLoadResult decodePng(ByteView entry, PngInflateBudget &budget)
{
    PictureLoadResult read = readPngStream(entry, budget);
    read.image.convertTo(QImage::Format_ARGB32);
    return read;
}

} // namespace

bool looksLikeIconFile(ByteView file)
{
    if (!file.holds(0, kDirectoryBytes))
        return false;
    const quint16 type = file.little16(2);
    return file.little16(0) == 0 && (type == 1 || type == 2) && file.little16(4) > 0;
}

PictureLoadResult decodeIconFile(ByteView file)
{
    PngInflateBudget budget;
    return decodeIconFile(file, budget);
}

PictureLoadResult decodeIconFile(ByteView file, PngInflateBudget &budget)
{
    if (!looksLikeIconFile(file))
        return {QImage(), notAPictureMessage()};
    const std::int64_t count = file.little16(4);
    if (!file.holds(kDirectoryBytes, count * kEntryBytes))
        return {QImage(), notAPictureMessage()};

    std::vector<Candidate> candidates;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = kDirectoryBytes + i * kEntryBytes;
        // The entry's byte count is often wrong; the decoders stop at what they need.
        if (const std::optional<Candidate> candidate = describe(file.from(file.little32(at + 12))))
            candidates.push_back(*candidate);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        const std::int64_t areaA = a.width * a.height;
        const std::int64_t areaB = b.width * b.height;
        if (areaA != areaB)
            return areaA > areaB;
        return a.bitsPerPixel > b.bitsPerPixel;
    });

    PictureLoadResult first{QImage(), notAPictureMessage()};
    // Entries sharing their bytes are read once.
    std::vector<Candidate> tried;
    for (const Candidate &candidate : candidates) {
        if (tried.size() == kMaxEntriesTried)
            break;
        if (std::none_of(tried.begin(), tried.end(), [&](const Candidate &other) {
                return other.bytes.data() == candidate.bytes.data();
            }))
            tried.push_back(candidate);
    }
    for (const Candidate &candidate : tried) {
        PictureLoadResult result =
            candidate.png ? decodePng(candidate.bytes, budget) : decodeIconBitmap(candidate.bytes);
        if (result.ok())
            return result;
        if (&candidate == &tried.front())
            first = result;
    }
    return first;
}

} // namespace glyfana
