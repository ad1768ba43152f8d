/*
 * Turns a device-independent bitmap into a QImage, mostly by wrapping it in a BMP file in memory
 * and letting the embedded picture reader decode that. Both entry points first pass the header
 * through readHeader, which rejects unusable sizes and depths and bounds the colour table, so the
 * later arithmetic can rely on its numbers. JPEG and PNG data go to the reader unwrapped, and
 * 32-bit pixels that keep their alpha are copied here by hand. decodePackedDib only finds where
 * the pixel bits begin and then joins the path of decodeDib.
 */
#include "core/picture/metafile/dib.h"

#include "core/picture/embedded_picture.h"
#include "core/picture/picture_limits.h"

#include <QtEndian>

#include <cstdlib>
#include <optional>

namespace glyfana::metafile {

namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_JPEG = 4;
constexpr std::uint32_t BI_PNG = 5;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// The two header layouts brought to one form. Sizes are held in 64 bits so that products of width,
// height and depth don't overflow. The coloursUsed field is the raw number from the header;
// tableEntries is the bounded count to work with.
struct DibHeader
{
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: top row first
    std::uint32_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t coloursUsed = 0;
    // Bytes of channel masks between the header and the colour table, zero when no separate masks
    // follow.
    std::int64_t masksSize = 0;
    std::int64_t tableEntries = 0;
};

// Accepts the 12-byte header, with unsigned 16-bit sizes, and headers from 40 to 1024 bytes, with
// signed 32-bit ones. Only the second kind can therefore have a negative height.
std::optional<DibHeader> readHeader(const ByteReader &info)
{
    DibHeader header;
    header.headerSize = info.u32(0);
    if (header.headerSize == kCoreHeaderSize && info.fits(0, kCoreHeaderSize)) {
        header.width = info.u16(4);
        header.height = info.u16(6);
        header.bitCount = info.u16(10);
    } else if (header.headerSize >= kInfoHeaderSize && header.headerSize <= 1024 &&
               info.fits(0, header.headerSize)) {
        header.width = info.s32(4);
        header.height = info.s32(8);
        header.bitCount = info.u16(14);
        header.compression = info.u32(16);
        header.coloursUsed = info.u32(32);
        // Masks follow as separate data only after a header of exactly 40 bytes. Longer headers
        // have the masks among their own fields, and counting them again would shift the colour
        // table.
        if (header.headerSize == kInfoHeaderSize) {
            if (header.compression == BI_BITFIELDS)
                header.masksSize = 12;
            else if (header.compression == BI_ALPHABITFIELDS)
                header.masksSize = 16;
        }
    } else {
        return std::nullopt;
    }
    // INT32_MIN is refused because its absolute value does not fit the int that
    // premultipliedPixels casts the height to.
    if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN)
        return std::nullopt;
    if (!pictureSizeAllowed(header.width, std::abs(header.height)))
        return std::nullopt;
    switch (header.bitCount) {
    case 1:
    case 4:
    case 8:
        // At these depths a count of zero means a full table: 16 entries for 4 bits, 256 for 8
        // bits. A stated count is cut to 256, so 1000 becomes 256.
        header.tableEntries = header.coloursUsed == 0 ? (std::int64_t{1} << header.bitCount)
                                                      : std::min<std::int64_t>(header.coloursUsed, 256);
        break;
    case 16:
    case 24:
    case 32:
        // These depths need no table, but one may still be present as a hint. It has to be
        // counted, or a packed bitmap's pixel bits would be looked for too early.
        header.tableEntries = std::min<std::int64_t>(header.coloursUsed, 65536);
        break;
    // A depth of zero is meaningful only when the embedded JPEG or PNG states its own.
    case 0:
        if (header.compression != BI_JPEG && header.compression != BI_PNG)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    return header;
}

// Size of an entry as the record stores it: a 16-bit palette index, a three-byte colour after the
// 12-byte header, or otherwise a four-byte colour. The table built by colourTable has four bytes
// per entry in each case.
std::int64_t tableEntrySize(const DibHeader &header, std::uint32_t usage)
{
    if (usage == DIB_PAL_COLORS)
        return 2;
    return header.headerSize == kCoreHeaderSize ? 3 : 4;
}

// The colour table as RGBQUAD entries, which is what a bitmap file holds.
QByteArray colourTable(const ByteReader &info, const DibHeader &header, std::uint32_t usage,
                       const Palette &palette)
{
    const std::int64_t start = header.headerSize + header.masksSize;
    const std::int64_t entrySize = tableEntrySize(header, usage);
    // Starting from zeros leaves the fourth, reserved byte of each entry at zero, as the loop
    // writes only three.
    QByteArray table(static_cast<qsizetype>(header.tableEntries * 4), '\0');
    for (std::int64_t i = 0; i < header.tableEntries; ++i) {
        const std::int64_t at = start + i * entrySize;
        QRgb colour;
        if (usage == DIB_PAL_COLORS) {
            const qsizetype index = info.u16(at);
            // An index beyond the selected palette gives black instead of reading past the list.
            colour = index < palette.colours.size() ? palette.colours[index] : qRgb(0, 0, 0);
        } else {
            colour = qRgb(info.u8(at + 2), info.u8(at + 1), info.u8(at));
        }
        const qsizetype entry = static_cast<qsizetype>(i) * 4;
        table[entry] = static_cast<char>(qBlue(colour));
        table[entry + 1] = static_cast<char>(qGreen(colour));
        table[entry + 2] = static_cast<char>(qRed(colour));
    }
    return table;
}

// Expects bits to hold four bytes for each pixel; decodeDib has checked that before it calls. At
// 32 bits a row needs no padding, so a pixel's place follows from the width alone.
QImage premultipliedPixels(const DibHeader &header, const ByteReader &bits)
{
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(std::abs(header.height));
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first: in a picture 3 rows high, stored
        // row 0 goes to image row 2.
        const int row = header.height > 0 ? height - 1 - y : y;
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(row));
        for (int x = 0; x < width; ++x) {
            const std::int64_t at = (static_cast<std::int64_t>(y) * width + x) * 4;
            const int alpha = bits.u8(at + 3);
            // A premultiplied channel may not exceed its alpha, so it is cut down to it: red 130
            // with alpha 100 becomes 100.
            line[x] = qRgba(std::min<int>(bits.u8(at + 2), alpha), std::min<int>(bits.u8(at + 1), alpha),
                            std::min<int>(bits.u8(at), alpha), alpha);
        }
    }
    return picture;
}

} // namespace

QImage decodeDib(const ByteReader &info, const ByteReader &bits, std::uint32_t usage, const Palette &palette,
                 bool ownAlpha)
{
    const std::optional<DibHeader> header = readHeader(info);
    // readHeader has vouched for the header alone. Masks after it are copied into the file below,
    // so a 40-byte header with 12 bytes of masks needs 52 bytes here.
    if (!header || !info.fits(0, header->headerSize + header->masksSize))
        return {};
    if (header->compression == BI_JPEG || header->compression == BI_PNG) {
        const ByteView embedded(reinterpret_cast<const uchar *>(bits.data()), bits.size());
        return readEmbeddedPicture(embedded, header->compression == BI_PNG ? "PNG" : "JPEG").image;
    }
    if (header->compression == BI_RGB) {
        // Rows are padded to whole 32-bit words. Five pixels at 24 bits take 120 bits, and (120 +
        // 31) / 32 * 4 gives 16 bytes for 15 bytes of colour.
        const std::int64_t stride = (header->width * header->bitCount + 31) / 32 * 4;
        if (bits.size() < stride * std::abs(header->height))
            return {};
        if (ownAlpha && header->bitCount == 32)
            return premultipliedPixels(*header, bits);
    } else if (header->compression == BI_RLE8 || header->compression == BI_RLE4) {
        // The format has no run-length encoded bitmaps with the top row first.
        if (header->height < 0)
            return {};
    }

    QByteArray file;
    const QByteArray table = colourTable(info, *header, usage, palette);
    const std::int64_t pixelsAt = 14 + header->headerSize + header->masksSize + table.size();
    const std::int64_t total = pixelsAt + bits.size();
    // Tested before the buffer is reserved, so that an oversized bitmap costs no memory for the
    // copy.
    if (total > kMaxPictureBytes)
        return {};
    file.reserve(static_cast<qsizetype>(total));
    // The BMP file header follows: the signature, the file size, four reserved bytes and the
    // offset of the pixels. Its numbers are little-endian on each platform.
    file += "BM";
    char field[4];
    qToLittleEndian<quint32>(static_cast<quint32>(total), field);
    file.append(field, 4);
    file.append(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(pixelsAt), field);
    file.append(field, 4);
    file += info.bytes(0, header->headerSize + header->masksSize);
    if (header->headerSize > kCoreHeaderSize) {
        // The table is always written in full, so the file must say how long it is.
        qToLittleEndian<quint32>(static_cast<quint32>(header->tableEntries), field);
        // The number of colours used stands 32 bytes into the header, and the header stands after
        // the 14-byte file header.
        file.replace(14 + 32, 4, field, 4);
    }
    if (header->headerSize == kCoreHeaderSize) {
        for (qsizetype i = 0; i < table.size(); i += 4)
            file.append(table.constData() + i, 3);
    } else {
        file += table;
    }
    file.append(bits.data(), static_cast<qsizetype>(bits.size()));

    return readEmbeddedPicture(ByteView(file), "BMP").image;
}

QImage decodePackedDib(const ByteReader &packed, std::uint32_t usage, const Palette &palette)
{
    const std::optional<DibHeader> header = readHeader(packed);
    if (!header)
        return {};
    // Uses the entry size of the source. A 40-byte header with 256 entries ends at 40 + 1024 =
    // 1064 with colours, but at 40 + 512 = 552 with palette indices.
    const std::int64_t infoSize =
        header->headerSize + header->masksSize + header->tableEntries * tableEntrySize(*header, usage);
    return decodeDib(packed.part(0, infoSize), packed.part(infoSize, packed.size() - infoSize), usage,
                     palette);
}

} // namespace glyfana::metafile
