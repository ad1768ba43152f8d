#include "core/picture/dib_decoder.h"

#include "core/picture/embedded_picture.h"
#include "core/picture/picture_limits.h"
#include "core/picture/rle_decoder.h"

#include <algorithm>
#include <array>
#include <bit>

namespace glyfana {

namespace {

// The numbers are those stored in the info header. Which depths go with which value is decided in
// depthAllowed().
enum Compression : quint32
{
    Rgb = 0,
    RunLength8 = 1,
    RunLength4 = 2,
    Bitfields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitfields = 6
};

// Offsets in a Layout count from the info header, so this is added or subtracted wherever they
// meet offsets in the file.
constexpr std::int64_t kFileHeaderBytes = 14;
// This oldest header has 16-bit sizes and three-byte colour entries, and no field for compression
// or colour count.
constexpr std::int64_t kCoreHeaderBytes = 12;
constexpr std::int64_t kInfoHeaderBytes = 40;
// From this size on the info header holds the red, green and blue masks itself; from
// kAlphaMaskHeaderBytes on also the alpha mask.
constexpr std::int64_t kMaskHeaderBytes = 52;
constexpr std::int64_t kAlphaMaskHeaderBytes = 56;
constexpr std::int64_t kLargestOs2HeaderBytes = 64;

// An icon's bitmap has no file header, states twice its height, may use the fourth byte as alpha,
// and takes fewer kinds of compression.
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
        // The mask 0x03E0 gives a shift of 5 and a maximum of 31. A zero mask has to be left out,
        // since it would ask for a shift by all 32 bits.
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
        // Adding half the maximum rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. The
        // sum is done in 64 bits because a wide mask times 255 does not fit in 32.
        return static_cast<quint32>((value * 255 + maximum_ / 2) / maximum_);
    }

private:
    quint32 mask_ = 0;
    int shift_ = 0;
    quint64 maximum_ = 0;
};

// What the decoding steps need to know about a bitmap once its header has been accepted. The
// height is positive and, for icons, counts the picture rows only; the row direction is kept apart
// in topDown.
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
    UserMessage error;
};

LayoutResult refused(const UserMessage &error)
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
    // The embedded picture has its own depth, so the header has to state 0.
    case Jpeg:
    case Png:
        return bits == 0;
    default:
        return false;
    }
}

std::array<quint32, 4> defaultMasks(int bits, Source source)
{
    // Five bits for each colour, with the top bit unused.
    if (bits == 16)
        return {0x7C00, 0x03E0, 0x001F, 0};
    // Other depths get all-zero masks, which also means they never count as having alpha.
    if (bits != 32)
        return {};
    // Icons carry alpha in the fourth byte; plain bitmaps leave it unused.
    return {0x00FF0000, 0x0000FF00, 0x000000FF, source == Source::Icon ? 0xFF000000u : 0u};
}

// Reads the info header and colour table at the start of dib.
LayoutResult readLayout(ByteView dib, Source source)
{
    // The first four bytes give the header's length, on which the meaning of all the following
    // fields depends.
    if (!dib.holds(0, 4))
        return refused(notAPictureMessage());
    Layout layout;
    layout.headerBytes = dib.little32(0);
    const bool core = layout.headerBytes == kCoreHeaderBytes;
    // Lengths of 16 to 39 bytes and exactly 64 are taken as OS/2 headers; 12 is the core header,
    // handled apart.
    const bool os2 = !core && ((layout.headerBytes >= 16 && layout.headerBytes < kInfoHeaderBytes) ||
                               layout.headerBytes == kLargestOs2HeaderBytes);
    if (!core && layout.headerBytes < 16)
        return refused(notAPictureMessage());
    // From here on the fixed header fields can be read without further checks. A BMP file of which
    // only the start was read may fail here and is then tried again as a whole.
    if (!dib.holds(0, layout.headerBytes))
        return refused(notAPictureMessage());

    std::int64_t signedHeight = 0;
    quint32 coloursUsed = 0;
    if (core) {
        // Core sizes are unsigned, so such a bitmap is never stored from the top down.
        layout.width = dib.little16(4);
        signedHeight = dib.little16(6);
        layout.bitsPerPixel = dib.little16(10);
    } else {
        layout.width = dib.littleSigned32(4);
        signedHeight = dib.littleSigned32(8);
        layout.bitsPerPixel = dib.little16(14);
        // Shorter headers end before this field and keep the default, uncompressed pixels;
        // likewise the colour count below stays 0.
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
    // Held in 64 bits, so even the lowest 32-bit height can be negated.
    layout.height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (source == Source::Icon) {
        if (layout.topDown)
            return refused(notAPictureMessage());
        // The stated height covers the colour rows and the mask rows together: 64 means a picture
        // of 32 rows. A stated height of 1 becomes 0 and is refused below.
        layout.height /= 2;
    }
    const bool embedded = layout.compression == Jpeg || layout.compression == Png;
    if (!depthAllowed(layout.bitsPerPixel, layout.compression) ||
        (embedded && (os2 || source == Source::Icon)))
        return refused(notAPictureMessage());
    // Run-length pixels are coded from the bottom row up only, and not in icons.
    if ((layout.compression == RunLength8 || layout.compression == RunLength4) &&
        (layout.topDown || source == Source::Icon))
        return refused(notAPictureMessage());
    // Checked after the halving. Later divisions by the row stride rely on a width of at least 1.
    if (layout.width <= 0 || layout.height <= 0)
        return refused(notAPictureMessage());
    // Uncompressed pixels may go up to the larger bound if the file turns out to hold them all.
    const bool uncompressed =
        layout.compression == Rgb || layout.compression == Bitfields || layout.compression == AlphaBitfields;
    if (!pictureSizeAllowed(layout.width, layout.height) &&
        !(uncompressed && source == Source::File && heldPictureSizeAllowed(layout.width, layout.height)))
        return refused(pictureTooLargeMessage());
    if (embedded) {
        // Neither masks nor a colour table are read for an embedded picture; its data follows the
        // header unless the file header points elsewhere.
        layout.tableEnd = layout.headerBytes;
        return {layout, {}};
    }

    std::int64_t tableStart = layout.headerBytes;
    layout.masks = defaultMasks(layout.bitsPerPixel, source);
    if (layout.compression == Bitfields || layout.compression == AlphaBitfields) {
        const bool alpha = layout.compression == AlphaBitfields;
        if (layout.headerBytes >= kMaskHeaderBytes) {
            layout.masks = {dib.little32(40), dib.little32(44), dib.little32(48),
                            layout.headerBytes >= kAlphaMaskHeaderBytes ? dib.little32(52) : 0u};
        } else {
            // In shorter headers the masks come after the header and push the colour table back by
            // 12 or 16 bytes.
            const std::int64_t maskCount = alpha ? 4 : 3;
            if (!dib.holds(tableStart, maskCount * 4))
                return refused(notAPictureMessage());
            for (std::int64_t i = 0; i < maskCount; ++i)
                layout.masks[static_cast<size_t>(i)] = dib.little32(tableStart + 4 * i);
            // Clears the default alpha mask of 32-bit icons: three stored masks mean there is no
            // alpha channel.
            if (!alpha)
                layout.masks[3] = 0;
            tableStart += maskCount * 4;
        }
    }

    const std::int64_t entryBytes = core ? 3 : 4;
    std::int64_t storedEntries = coloursUsed;
    // Pixels whose index lies beyond the stored entries come out opaque black.
    layout.palette.fill(qRgb(0, 0, 0));
    if (layout.bitsPerPixel <= 8) {
        const std::int64_t indexes = std::int64_t{1} << layout.bitsPerPixel;
        if (storedEntries == 0)
            storedEntries = indexes;
        // Only entries a pixel can name are read. An 8-bit bitmap that states 300 colours has 256
        // read, yet all 300 are skipped when tableEnd is worked out.
        const std::int64_t used = std::min(storedEntries, indexes);
        if (!dib.holds(tableStart, used * entryBytes))
            return refused(notAPictureMessage());
        for (std::int64_t i = 0; i < used; ++i) {
            const std::int64_t at = tableStart + i * entryBytes;
            // Entries are stored as blue, green, red; the fourth byte, where there is one, is
            // ignored.
            layout.palette[static_cast<size_t>(i)] =
                qRgb(dib.byteAt(at + 2), dib.byteAt(at + 1), dib.byteAt(at));
        }
    }
    // Deeper bitmaps may carry a colour table too; it is not read, but the pixels start after it.
    // For 4 bits, a 40-byte header and no stated count this gives 40 + 16 * 4 = 104.
    layout.tableEnd = tableStart + storedEntries * entryBytes;
    return {layout, {}};
}

// Five pixels of 24 bits are 120 bits, which gives 151 / 32 = 4 words or 16 bytes.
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

void decodeRow(const Layout &layout, const std::array<ChannelMask, 4> &masks, const uchar *in, QRgb *out)
{
    const int bits = layout.bitsPerPixel;
    const std::int64_t width = layout.width;
    // One loop per depth: this runs for every pixel of pictures of a hundred million pixels.
    if (bits <= 8) {
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 3 starts at bit 12, so
        // byte 1 is shifted by 0 and its low half is the index. The depths 1, 2, 4 and 8 all
        // divide a byte, so no pixel crosses into the next one.
        const int valueMask = (1 << bits) - 1;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::int64_t bit = x * bits;
            out[x] = layout.palette[static_cast<size_t>((in[bit / 8] >> (8 - bits - bit % 8)) & valueMask)];
        }
    } else if (bits == 24) {
        for (std::int64_t x = 0; x < width; ++x)
            out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
    } else if (bits == 32 && layout.masks == std::array<quint32, 4>{0x00FF0000, 0x0000FF00, 0x000000FF, 0}) {
        // With these masks the stored word already has the layout of a QRgb, so only the unused
        // top byte needs setting to opaque.
        for (std::int64_t x = 0; x < width; ++x)
            out[x] = qFromLittleEndian<quint32>(in + 4 * x) | 0xFF000000u;
    } else {
        const ChannelMask &alpha = masks[3];
        for (std::int64_t x = 0; x < width; ++x) {
            const quint32 pixel =
                bits == 16 ? qFromLittleEndian<quint16>(in + 2 * x) : qFromLittleEndian<quint32>(in + 4 * x);
            // Without an alpha mask the pixel is opaque; extract() alone would give 0 and make it
            // invisible.
            const quint32 opacity = alpha.present() ? alpha.extract(pixel) : 255;
            out[x] =
                qRgba(static_cast<int>(masks[0].extract(pixel)), static_cast<int>(masks[1].extract(pixel)),
                      static_cast<int>(masks[2].extract(pixel)), static_cast<int>(opacity));
        }
    }
}

std::array<ChannelMask, 4> channelMasks(const Layout &layout)
{
    // Made once per picture, so that the shift and maximum are not worked out again for each row.
    return {ChannelMask(layout.masks[0]), ChannelMask(layout.masks[1]), ChannelMask(layout.masks[2]),
            ChannelMask(layout.masks[3])};
}

// The rows the data holds in full, decoded into image; rows beyond stay transparent.
// Returns how many rows were decoded.
std::int64_t decodeUncompressed(const Layout &layout, ByteView pixels, QImage &image)
{
    const std::int64_t stride = rowStride(layout.width, layout.bitsPerPixel);
    // The division drops a last row that is only partly there, so decodeRow() never reads past the
    // data.
    const std::int64_t rows = std::min(layout.height, pixels.size() / stride);
    const std::array<ChannelMask, 4> masks = channelMasks(layout);
    for (std::int64_t row = 0; row < rows; ++row)
        decodeRow(layout, masks, pixels.data() + row * stride,
                  reinterpret_cast<QRgb *>(image.scanLine(lineOf(layout, row))));
    return rows;
}

QImage transparentImage(const Layout &layout)
{
    QImage image(static_cast<int>(layout.width), static_cast<int>(layout.height), QImage::Format_ARGB32);
    // The image is null when its memory could not be had; the caller has to check for that.
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

// Icons without alpha take their transparency from the one-bit mask after the colour pixels,
// as the system draws them: the ground is kept where the mask is set and the colour XORed onto
// it. So a set bit over black lets the ground through, and over another colour changes the
// ground: white inverts it, which is how I-beam and cross-hair cursors draw their strokes. Those
// pixels go to groundXor, made when the first one comes.
void applyMask(const Layout &layout, ByteView mask, std::int64_t decodedRows, QImage &image,
               QImage &groundXor)
{
    const std::int64_t stride = rowStride(layout.width, 1);
    const std::int64_t rows = std::min(decodedRows, mask.size() / stride);
    for (std::int64_t row = 0; row < rows; ++row) {
        const uchar *in = mask.data() + row * stride;
        const int line = lineOf(layout, row);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(line));
        for (std::int64_t x = 0; x < layout.width; ++x) {
            if (((in[x / 8] >> (7 - x % 8)) & 1) == 0)
                continue;
            if ((out[x] & 0xFFFFFFu) != 0 && groundXor.isNull()) {
                groundXor = QImage(image.size(), QImage::Format_RGB32);
                groundXor.fill(0u);
            }
            if ((out[x] & 0xFFFFFFu) != 0 && !groundXor.isNull())
                reinterpret_cast<QRgb *>(groundXor.scanLine(line))[x] = out[x] | 0xFF000000u;
            out[x] = qRgba(0, 0, 0, 0);
        }
    }
}

// Many writers leave the alpha byte zero throughout; such a picture is meant to be opaque.
bool carriesAlpha(const Layout &layout, const QImage &image, std::int64_t decodedRows)
{
    if (!ChannelMask(layout.masks[3]).present())
        return false;
    // Only decoded rows are searched, and one pixel with any opacity settles the question.
    for (std::int64_t row = 0; row < decodedRows; ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(lineOf(layout, row)));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; }))
            return true;
    }
    return false;
}

// Leaves the rows that were not decoded alone, since those are meant to stay transparent. The
// colours need no change because the format is not premultiplied.
void makeOpaque(const Layout &layout, QImage &image, std::int64_t decodedRows)
{
    for (std::int64_t row = 0; row < decodedRows; ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(lineOf(layout, row)));
        std::for_each(line, line + image.width(), [](QRgb &pixel) { pixel |= 0xFF000000u; });
    }
}

PictureLoadResult failure(const UserMessage &error)
{
    return {QImage(), error};
}

// A file already held in memory.
class HeldFile : public PictureFile
{
public:
    // Keeps a view and no copy, so the bytes must outlive this object.
    explicit HeldFile(ByteView bytes) : bytes_(bytes) {}
    std::int64_t size() const override { return bytes_.size(); }
    // The head is the whole file here, so decodeBmpFile() never needs its second attempt at the
    // header.
    ByteView head() override { return bytes_; }
    ByteView from(std::int64_t offset) override { return bytes_.from(offset); }
    const uchar *read(std::int64_t offset, std::int64_t count) override
    {
        // Returns a pointer into the held bytes, or null if the range is not wholly inside them.
        return bytes_.holds(offset, count) ? bytes_.data() + offset : nullptr;
    }

private:
    ByteView bytes_;
};

} // namespace

PictureLoadResult decodeBmpFile(ByteView file)
{
    HeldFile held(file);
    return decodeBmpFile(held);
}

PictureLoadResult decodeBmpFile(PictureFile &file)
{
    const ByteView head = file.head();
    if (!head.holds(0, kFileHeaderBytes) || head.byteAt(0) != 'B' || head.byteAt(1) != 'M')
        return failure(notAPictureMessage());
    const std::int64_t dibSize = file.size() - kFileHeaderBytes;
    LayoutResult read = readLayout(head.from(kFileHeaderBytes), Source::File);
    // Headers too long for the part read first are read with the whole file.
    if (!read.layout && head.size() < file.size()) {
        const ByteView whole = file.from(0);
        if (whole.size() == 0)
            return failure(pictureTooLargeMessage());
        read = readLayout(whole.from(kFileHeaderBytes), Source::File);
    }
    if (!read.layout)
        return failure(read.error);
    const Layout &layout = *read.layout;

    // The file header's pixel offset wins unless it points into the headers or past the end;
    // then the pixels are taken to follow the colour table.
    const std::int64_t declared = std::int64_t{head.little32(10)} - kFileHeaderBytes;
    std::int64_t pixelStart = layout.tableEnd;
    if (declared >= layout.headerBytes && declared < dibSize)
        pixelStart = declared;
    const std::int64_t pixelBytes = dibSize - pixelStart;
    if (pixelBytes <= 0)
        return failure(notAPictureMessage());
    const std::int64_t pixelOffset = kFileHeaderBytes + pixelStart;

    if (layout.compression == Jpeg || layout.compression == Png) {
        const ByteView embedded = file.from(pixelOffset);
        if (embedded.size() == 0)
            return failure(pictureTooLargeMessage());
        PictureLoadResult picture = readEmbeddedPicture(embedded, layout.compression == Png ? "PNG" : "JPEG");
        picture.image.convertTo(QImage::Format_ARGB32);
        return picture;
    }
    const std::int64_t stride = rowStride(layout.width, layout.bitsPerPixel);
    const bool runLength = layout.compression == RunLength8 || layout.compression == RunLength4;
    // Past the tight bound only a file holding every row is taken: its size bounds the work.
    if (!pictureSizeAllowed(layout.width, layout.height) &&
        (runLength || pixelBytes / stride < layout.height))
        return failure(pictureTooLargeMessage());

    QImage image(static_cast<int>(layout.width), static_cast<int>(layout.height), QImage::Format_ARGB32);
    if (image.isNull())
        return failure(pictureTooLargeMessage());
    if (runLength) {
        image.fill(Qt::transparent);
        const ByteView pixels = file.from(pixelOffset);
        if (pixels.size() == 0)
            return failure(pictureTooLargeMessage());
        decodeRunLength(pixels, layout.bitsPerPixel, layout.palette, image);
        return {image, {}};
    }
    const std::int64_t available = std::min(layout.height, pixelBytes / stride);
    const std::array<ChannelMask, 4> masks = channelMasks(layout);
    std::int64_t rows = 0;
    for (; rows < available; ++rows) {
        const uchar *in = file.read(pixelOffset + rows * stride, stride);
        if (!in)
            break;
        decodeRow(layout, masks, in, reinterpret_cast<QRgb *>(image.scanLine(lineOf(layout, rows))));
    }
    // Rows the file does not hold stay transparent.
    for (std::int64_t row = rows; row < layout.height; ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(lineOf(layout, row)));
        std::fill(line, line + image.width(), qRgba(0, 0, 0, 0));
    }
    if (ChannelMask(layout.masks[3]).present() && !carriesAlpha(layout, image, rows))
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
    QImage groundXor;
    applyMask(layout, pixels.from(colourBytes), rows, image, groundXor);
    return {image, {}, groundXor};
}

std::optional<BitmapSummary> summariseIconBitmap(ByteView entry)
{
    // Only the header, masks and colour table are read, so a summary does not prove that the
    // pixels are there. The height is already that of the picture alone.
    const LayoutResult read = readLayout(entry, Source::Icon);
    if (!read.layout)
        return std::nullopt;
    return BitmapSummary{read.layout->width, read.layout->height, read.layout->bitsPerPixel};
}

} // namespace glyfana
