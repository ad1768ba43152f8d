#include "core/picture/dib_decoder.h"

#include "core/picture/picture_limits.h"
#include "core/picture/rle_decoder.h"

#include <algorithm>
#include <array>
#include <bit>

namespace glyfana {

namespace {

enum Compression : quint32
{
    Rgb = 0,
    RunLength8 = 1,
    RunLength4 = 2,
    Bitfields = 3,
    AlphaBitfields = 6
};

constexpr std::int64_t kFileHeaderBytes = 14;
constexpr std::int64_t kCoreHeaderBytes = 12;
constexpr std::int64_t kInfoHeaderBytes = 40;
// From this size on the info header holds the red, green and blue masks itself; from
// kAlphaMaskHeaderBytes on also the alpha mask.
constexpr std::int64_t kMaskHeaderBytes = 52;
constexpr std::int64_t kAlphaMaskHeaderBytes = 56;
constexpr std::int64_t kLargestOs2HeaderBytes = 64;

enum class Source
{
    File,
    Icon
};

// One colour channel of a 16- or 32-bit pixel, scaled from the mask's range to 0-255.
class ChannelMask
{
public:
    explicit ChannelMask(quint32 mask = 0) : mask_(mask)
    {
        if (mask != 0) {
            shift_ = std::countr_zero(mask);
            maximum_ = mask >> shift_;
        }
    }

    bool present() const { return maximum_ != 0; }

    quint32 extract(quint32 pixel) const
    {
        if (maximum_ == 0)
            return 0;
        const quint64 value = (pixel & mask_) >> shift_;
        if (maximum_ == 255)
            return static_cast<quint32>(value);
        return static_cast<quint32>((value * 255 + maximum_ / 2) / maximum_);
    }

private:
    quint32 mask_ = 0;
    int shift_ = 0;
    quint64 maximum_ = 0;
};

struct Layout
{
    std::int64_t headerBytes = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    quint32 compression = Rgb;
    std::array<quint32, 4> masks{}; // red, green, blue, alpha
    Palette palette{};
    // Where the colour table ends, counted from the start of the info header.
    std::int64_t tableEnd = 0;
};

struct LayoutResult
{
    std::optional<Layout> layout;
    QString error;
};

LayoutResult refused(const QString &error)
{
    return {std::nullopt, error};
}

bool depthAllowed(int bits, quint32 compression)
{
    switch (compression) {
    case Rgb:
        return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case RunLength8:
        return bits == 8;
    case RunLength4:
        return bits == 4;
    case Bitfields:
    case AlphaBitfields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

std::array<quint32, 4> defaultMasks(int bits, Source source)
{
    if (bits == 16)
        return {0x7C00, 0x03E0, 0x001F, 0};
    if (bits != 32)
        return {};
    // Icons carry alpha in the fourth byte; plain bitmaps leave it unused.
    return {0x00FF0000, 0x0000FF00, 0x000000FF, source == Source::Icon ? 0xFF000000u : 0u};
}

// Reads the info header and colour table at the start of dib.
LayoutResult readLayout(ByteView dib, Source source)
{
    if (!dib.holds(0, 4))
        return refused(notAPictureMessage());
    Layout layout;
    layout.headerBytes = dib.little32(0);
    const bool core = layout.headerBytes == kCoreHeaderBytes;
    const bool os2 = !core && ((layout.headerBytes >= 16 && layout.headerBytes < kInfoHeaderBytes) ||
                               layout.headerBytes == kLargestOs2HeaderBytes);
    if (!core && layout.headerBytes < 16)
        return refused(notAPictureMessage());
    if (!dib.holds(0, layout.headerBytes))
        return refused(notAPictureMessage());

    std::int64_t signedHeight = 0;
    quint32 coloursUsed = 0;
    if (core) {
        layout.width = dib.little16(4);
        signedHeight = dib.little16(6);
        layout.bitsPerPixel = dib.little16(10);
    } else {
        layout.width = dib.littleSigned32(4);
        signedHeight = dib.littleSigned32(8);
        layout.bitsPerPixel = dib.little16(14);
        if (layout.headerBytes >= 20)
            layout.compression = dib.little32(16);
        if (layout.headerBytes >= 36)
            coloursUsed = dib.little32(32);
        // Values 3 and 4 mean Huffman and 24-bit run-length coding in OS/2 headers.
        if (os2 && layout.compression != Rgb && layout.compression != RunLength8 &&
            layout.compression != RunLength4)
            return refused(notAPictureMessage());
    }
    layout.topDown = signedHeight < 0;
    layout.height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (source == Source::Icon) {
        if (layout.topDown)
            return refused(notAPictureMessage());
        layout.height /= 2;
    }
    if (!depthAllowed(layout.bitsPerPixel, layout.compression))
        return refused(notAPictureMessage());
    // Run-length pixels are coded from the bottom row up only, and not in icons.
    if ((layout.compression == RunLength8 || layout.compression == RunLength4) &&
        (layout.topDown || source == Source::Icon))
        return refused(notAPictureMessage());
    if (layout.width <= 0 || layout.height <= 0)
        return refused(notAPictureMessage());
    if (!pictureSizeAllowed(layout.width, layout.height))
        return refused(pictureTooLargeMessage());

    std::int64_t tableStart = layout.headerBytes;
    layout.masks = defaultMasks(layout.bitsPerPixel, source);
    if (layout.compression == Bitfields || layout.compression == AlphaBitfields) {
        const bool alpha = layout.compression == AlphaBitfields;
        if (layout.headerBytes >= kMaskHeaderBytes) {
            layout.masks = {dib.little32(40), dib.little32(44), dib.little32(48),
                            layout.headerBytes >= kAlphaMaskHeaderBytes ? dib.little32(52) : 0u};
        } else {
            const std::int64_t maskCount = alpha ? 4 : 3;
            if (!dib.holds(tableStart, maskCount * 4))
                return refused(notAPictureMessage());
            for (std::int64_t i = 0; i < maskCount; ++i)
                layout.masks[static_cast<size_t>(i)] = dib.little32(tableStart + 4 * i);
            if (!alpha)
                layout.masks[3] = 0;
            tableStart += maskCount * 4;
        }
    }

    const std::int64_t entryBytes = core ? 3 : 4;
    std::int64_t storedEntries = coloursUsed;
    layout.palette.fill(qRgb(0, 0, 0));
    if (layout.bitsPerPixel <= 8) {
        const std::int64_t indexes = std::int64_t{1} << layout.bitsPerPixel;
        if (storedEntries == 0)
            storedEntries = indexes;
        const std::int64_t used = std::min(storedEntries, indexes);
        if (!dib.holds(tableStart, used * entryBytes))
            return refused(notAPictureMessage());
        for (std::int64_t i = 0; i < used; ++i) {
            const std::int64_t at = tableStart + i * entryBytes;
            layout.palette[static_cast<size_t>(i)] =
                qRgb(dib.byteAt(at + 2), dib.byteAt(at + 1), dib.byteAt(at));
        }
    }
    layout.tableEnd = tableStart + storedEntries * entryBytes;
    return {layout, {}};
}

std::int64_t rowStride(std::int64_t width, int bits)
{
    // Rows are padded to whole 32-bit words.
    return (width * bits + 31) / 32 * 4;
}

// Rows are stored from the bottom up unless the header's height is negative.
int lineOf(const Layout &layout, std::int64_t row)
{
    return static_cast<int>(layout.topDown ? row : layout.height - 1 - row);
}

// The rows the data holds in full, decoded into image; rows beyond stay transparent.
// Returns how many rows were decoded.
std::int64_t decodeUncompressed(const Layout &layout, ByteView pixels, QImage &image)
{
    const std::int64_t stride = rowStride(layout.width, layout.bitsPerPixel);
    const std::int64_t rows = std::min(layout.height, pixels.size() / stride);
    const int bits = layout.bitsPerPixel;
    const ChannelMask red(layout.masks[0]);
    const ChannelMask green(layout.masks[1]);
    const ChannelMask blue(layout.masks[2]);
    const ChannelMask alpha(layout.masks[3]);

    for (std::int64_t row = 0; row < rows; ++row) {
        const uchar *in = pixels.data() + row * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(lineOf(layout, row)));
        for (std::int64_t x = 0; x < layout.width; ++x) {
            if (bits <= 8) {
                const std::int64_t bit = x * bits;
                const int index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                out[x] = layout.palette[static_cast<size_t>(index)];
            } else if (bits == 24) {
                out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
            } else {
                const quint32 pixel = bits == 16 ? qFromLittleEndian<quint16>(in + 2 * x)
                                                 : qFromLittleEndian<quint32>(in + 4 * x);
                const quint32 opacity = alpha.present() ? alpha.extract(pixel) : 255;
                out[x] = qRgba(static_cast<int>(red.extract(pixel)), static_cast<int>(green.extract(pixel)),
                               static_cast<int>(blue.extract(pixel)), static_cast<int>(opacity));
            }
        }
    }
    return rows;
}

QImage transparentImage(const Layout &layout)
{
    QImage image(static_cast<int>(layout.width), static_cast<int>(layout.height), QImage::Format_ARGB32);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

// Icons without alpha take their transparency from the one-bit mask after the colour pixels:
// a set bit lets the background through.
void applyMask(const Layout &layout, ByteView mask, std::int64_t decodedRows, QImage &image)
{
    const std::int64_t stride = rowStride(layout.width, 1);
    const std::int64_t rows = std::min(decodedRows, mask.size() / stride);
    for (std::int64_t row = 0; row < rows; ++row) {
        const uchar *in = mask.data() + row * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(lineOf(layout, row)));
        for (std::int64_t x = 0; x < layout.width; ++x) {
            if ((in[x / 8] >> (7 - x % 8)) & 1)
                out[x] = qRgba(0, 0, 0, 0);
        }
    }
}

// Many writers leave the alpha byte zero throughout; such a picture is meant to be opaque.
bool carriesAlpha(const Layout &layout, const QImage &image, std::int64_t decodedRows)
{
    if (!ChannelMask(layout.masks[3]).present())
        return false;
    for (std::int64_t row = 0; row < decodedRows; ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(lineOf(layout, row)));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; }))
            return true;
    }
    return false;
}

void makeOpaque(const Layout &layout, QImage &image, std::int64_t decodedRows)
{
    for (std::int64_t row = 0; row < decodedRows; ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(lineOf(layout, row)));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
}

PictureLoadResult failure(const QString &error)
{
    return {QImage(), error};
}

} // namespace

PictureLoadResult decodeBmpFile(ByteView file)
{
    if (!file.holds(0, kFileHeaderBytes) || file.byteAt(0) != 'B' || file.byteAt(1) != 'M')
        return failure(notAPictureMessage());
    const ByteView dib = file.from(kFileHeaderBytes);
    const LayoutResult read = readLayout(dib, Source::File);
    if (!read.layout)
        return failure(read.error);
    const Layout &layout = *read.layout;

    // The file header's pixel offset wins unless it points into the headers or past the end;
    // then the pixels are taken to follow the colour table.
    const std::int64_t declared = std::int64_t{file.little32(10)} - kFileHeaderBytes;
    std::int64_t pixelStart = layout.tableEnd;
    if (declared >= layout.headerBytes && declared < dib.size())
        pixelStart = declared;
    const ByteView pixels = dib.from(pixelStart);
    if (pixels.size() == 0)
        return failure(notAPictureMessage());

    QImage image = transparentImage(layout);
    if (image.isNull())
        return failure(pictureTooLargeMessage());
    if (layout.compression == RunLength8 || layout.compression == RunLength4) {
        decodeRunLength(pixels, layout.bitsPerPixel, layout.palette, image);
        return {image, {}};
    }
    const std::int64_t rows = decodeUncompressed(layout, pixels, image);
    if (!carriesAlpha(layout, image, rows))
        makeOpaque(layout, image, rows);
    return {image, {}};
}

PictureLoadResult decodeIconBitmap(ByteView entry)
{
    const LayoutResult read = readLayout(entry, Source::Icon);
    if (!read.layout)
        return failure(read.error);
    const Layout &layout = *read.layout;
    const ByteView pixels = entry.from(layout.tableEnd);
    if (pixels.size() == 0)
        return failure(notAPictureMessage());

    QImage image = transparentImage(layout);
    if (image.isNull())
        return failure(pictureTooLargeMessage());
    const std::int64_t rows = decodeUncompressed(layout, pixels, image);
    if (carriesAlpha(layout, image, rows))
        return {image, {}};
    makeOpaque(layout, image, rows);
    const std::int64_t colourBytes = rowStride(layout.width, layout.bitsPerPixel) * layout.height;
    applyMask(layout, pixels.from(colourBytes), rows, image);
    return {image, {}};
}

std::optional<BitmapSummary> summariseIconBitmap(ByteView entry)
{
    const LayoutResult read = readLayout(entry, Source::Icon);
    if (!read.layout)
        return std::nullopt;
    return BitmapSummary{read.layout->width, read.layout->height, read.layout->bitsPerPixel};
}

} // namespace glyfana
