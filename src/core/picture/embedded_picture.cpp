/*
 * Vets a PNG stream chunk by chunk, and decodes a picture held inside another file through Qt's
 * image reader within the picture size limits. The PNG check starts with the fixed header, then
 * walks the chunks and gathers the compressed data, and inflates it once the end chunk is reached.
 * The header must pass first, because later steps use its fields as table indexes and sizes.
 * Decoding does not run the PNG check itself, so a caller that wants it runs it beforehand. Both
 * paths silence Qt's messages through one counter and one saved handler shared by the whole
 * process.
 */
#include "core/picture/embedded_picture.h"

#include "core/picture/picture_limits.h"

#include <QBuffer>
#include <QImageReader>

#include <array>
#include <mutex>

namespace glyfana {

namespace {

constexpr std::int64_t kSignatureBytes = 8;
// Length and type, 13 bytes of header data, and the checksum: 25 in all, so the next chunk starts
// at byte 33.
constexpr std::int64_t kHeaderChunkBytes = 8 + 13 + 4;
constexpr std::uint32_t kPngSideLimit = 0x7FFFFFFF;
constexpr std::uint32_t kHeaderType = 0x49484452u;  // "IHDR"
constexpr std::uint32_t kPaletteType = 0x504C5445u; // "PLTE"
constexpr std::uint32_t kDataType = 0x49444154u;    // "IDAT"
constexpr std::uint32_t kEndType = 0x49454E44u;     // "IEND"

std::uint32_t crc32(const uchar *data, std::int64_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    // PNG's checksum starts from all ones and is inverted at the end; without both steps no stored
    // checksum would match.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::int64_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Bit depths each colour type allows.
bool depthAllowed(int colourType, int depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// While one is alive, warnings and notes are dropped whatever sends them: Qt's image readers pass
// on libpng's and libjpeg's complaints about a broken picture as plain warnings. Critical and
// fatal messages still go on to the handler that was there before.
class QuietImageReaders
{
public:
    // Counting lets several of these overlap, nested or on different threads. Only the first
    // installs the handler: a second install would save handle as its own predecessor, and a
    // critical message would then call itself without end.
    QuietImageReaders()
    {
        const std::lock_guard lock(mutex());
        if (depth()++ == 0)
            previous() = qInstallMessageHandler(&QuietImageReaders::handle);
    }
    // The last one to go puts the old handler back, in whatever order they are destroyed.
    ~QuietImageReaders()
    {
        const std::lock_guard lock(mutex());
        if (--depth() == 0)
            qInstallMessageHandler(previous());
    }
    QuietImageReaders(const QuietImageReaders &) = delete;
    QuietImageReaders &operator=(const QuietImageReaders &) = delete;

private:
    static std::mutex &mutex()
    {
        static std::mutex shared;
        return shared;
    }
    static int &depth()
    {
        static int count = 0;
        return count;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtFatalMsg && type != QtCriticalMsg)
            return;
        if (const QtMessageHandler next = previous())
            next(type, context, message);
    }
};

bool pngHeaderSound(ByteView bytes)
{
    static const uchar signature[kSignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Requiring all 33 bytes here lets the fixed offsets below be read without further checks.
    if (!bytes.holds(0, kSignatureBytes + kHeaderChunkBytes) ||
        !std::equal(signature, signature + kSignatureBytes, bytes.data()))
        return false;
    const std::int64_t chunk = kSignatureBytes;
    if (bytes.big32(chunk) != 13 || bytes.big32(chunk + 4) != kHeaderType)
        return false;
    // The checksum covers the type and the data but not the length: 17 bytes from offset 12,
    // compared with the value at offset 29.
    if (crc32(bytes.data() + chunk + 4, 4 + 13) != bytes.big32(chunk + 8 + 13))
        return false;
    const std::uint32_t width = bytes.big32(chunk + 8);
    const std::uint32_t height = bytes.big32(chunk + 12);
    const int depth = bytes.byteAt(chunk + 16);
    const int colourType = bytes.byteAt(chunk + 17);
    // The last three bytes are the compression and filter methods, which must be 0, and the
    // interlace flag, 0 or 1. Passing depthAllowed also limits the colour type to 0, 2, 3, 4 or 6,
    // which pixelsSound relies on when it indexes its channel table.
    return width > 0 && height > 0 && width <= kPngSideLimit && height <= kPngSideLimit &&
           depthAllowed(colourType, depth) && bytes.byteAt(chunk + 18) == 0 &&
           bytes.byteAt(chunk + 19) == 0 && bytes.byteAt(chunk + 20) <= 1;
}

// Rows of the image as stored: each pass of an interlaced image is a small image of its own.
struct StoredRows
{
    std::int64_t rows = 0;
    std::int64_t bytesPerRow = 0; // the filter byte included
};

QList<StoredRows> storedRows(std::int64_t width, std::int64_t height, int bitsPerPixel, bool interlaced)
{
    struct Pass
    {
        int x, y, dx, dy;
    };
    static constexpr Pass whole[] = {{0, 0, 1, 1}};
    static constexpr Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QList<StoredRows> passes;
    for (const Pass &pass : interlaced ? QList<Pass>(std::begin(adam7), std::end(adam7))
                                       : QList<Pass>(std::begin(whole), std::end(whole))) {
        // Rounds up the number of pixels a pass takes from each row. The second interlace pass
        // starts at x = 4 with step 8, so width 5 gives (5 - 4 + 7) / 8 = 1 column and width 4
        // gives none. A pass without columns or rows is left out, since it stores no filter bytes
        // either.
        const std::int64_t columns = width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0;
        const std::int64_t rows = height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0;
        if (columns > 0 && rows > 0)
            passes.append({rows, 1 + (columns * bitsPerPixel + 7) / 8});
    }
    return passes;
}

// Inflating can grow data about a thousandfold, so only streams this short are inflated to be
// checked; longer ones are left to the reader.
constexpr std::int64_t kLongestCheckedStream = 64 * 1024;

// Whether the compressed pixels inflate to exactly the rows the header asks for, each with a
// known filter.
bool pixelsSound(ByteView bytes, const QByteArray &stream)
{
    if (stream.size() > kLongestCheckedStream)
        return true;
    // Samples per pixel by colour type; type 6 at depth 8 gives 32 bits. The zeros stand at types
    // the header check has already refused.
    static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    const std::int64_t chunk = kSignatureBytes;
    const int bitsPerPixel = bytes.byteAt(chunk + 16) * channels[bytes.byteAt(chunk + 17)];
    const QList<StoredRows> passes = storedRows(bytes.big32(chunk + 8), bytes.big32(chunk + 12), bitsPerPixel,
                                                bytes.byteAt(chunk + 20) == 1);
    std::int64_t expected = 0;
    for (const StoredRows &pass : passes)
        expected += pass.rows * pass.bytesPerRow;
    // Deflate shrinks data at most about 1032 times.
    if (expected > std::int64_t{1100} * stream.size() + 64)
        return false;
    // qUncompress wants the expected size as four big-endian bytes before the zlib data, which PNG
    // does not store. The test above has already bounded that size: a 64 KiB stream can claim at
    // most 72,089,664 bytes.
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(std::min<std::int64_t>(expected, 0xFFFFFFFF)), framed.data());
    const QByteArray pixels = qUncompress(framed + stream);
    // Failed inflation gives an empty array, which is caught here too, as even a one-pixel image
    // needs two bytes.
    if (pixels.size() < expected)
        return false;
    std::int64_t at = 0;
    for (const StoredRows &pass : passes) {
        // Each stored row opens with its filter byte, so stepping by bytesPerRow lands on the next
        // one; PNG defines filters 0 to 4.
        for (std::int64_t row = 0; row < pass.rows; ++row, at += pass.bytesPerRow) {
            if (static_cast<uchar>(pixels.at(static_cast<qsizetype>(at))) > 4)
                return false;
        }
    }
    return true;
}

} // namespace

bool pngChunksSound(ByteView bytes)
{
    if (!pngHeaderSound(bytes))
        return false;
    const int colourType = bytes.byteAt(kSignatureBytes + 17);
    bool palette = false;
    bool data = false;
    bool dataEnded = false;
    QByteArray stream;
    // The loop needs no end condition: each turn either returns or moves on by at least 12 bytes,
    // so a stream without an end chunk fails when its bytes run out.
    for (std::int64_t at = kSignatureBytes + kHeaderChunkBytes;;) {
        if (!bytes.holds(at, 12))
            return false;
        const std::int64_t length = bytes.big32(at);
        const std::uint32_t type = bytes.big32(at + 4);
        if (length > 0x7FFFFFFF || !bytes.holds(at + 8, length + 4))
            return false;
        // The reader refuses a damaged critical chunk (upper-case first letter); a damaged
        // ancillary one it only warns about and skips.
        const bool critical = (type & 0x20000000u) == 0;
        // The tested bit is the lower-case bit of the first letter: IDAT starts with 0x49, where
        // it is clear, and tEXt with 0x74, where it is set, so a bad checksum in tEXt is let
        // through.
        if (critical && crc32(bytes.data() + at + 4, 4 + length) != bytes.big32(at + 8 + length))
            return false;
        if (type == kDataType) {
            if (dataEnded || (colourType == 3 && !palette))
                return false;
            data = true;
            // The length is tested before appending, so the stream may end up past the limit. That
            // is how pixelsSound knows it is too long to check, while later chunks are no longer
            // copied.
            if (stream.size() <= kLongestCheckedStream)
                stream.append(reinterpret_cast<const char *>(bytes.data() + at + 8),
                              static_cast<qsizetype>(length));
        } else {
            // Even an ancillary chunk ends the run, and a data chunk after it is refused.
            if (data)
                dataEnded = true;
            if (type == kEndType) {
                // qUncompress also warns about broken data, so it is silenced while the pixels are
                // checked. Bytes after the end chunk are not looked at.
                const QuietImageReaders quiet;
                return data && pixelsSound(bytes, stream);
            }
            if (type == kPaletteType) {
                // One palette at most, before the data, not for greyscale types, and made of 1 to
                // 256 whole three-byte colours.
                if (palette || data || colourType == 0 || colourType == 4 || length == 0 || length % 3 != 0 ||
                    length > 3 * 256)
                    return false;
                palette = true;
            } else if (critical) {
                // A second header chunk ends here, as does a critical chunk of unknown type.
                return false;
            }
        }
        at += 12 + length;
    }
}

PictureLoadResult readEmbeddedPicture(ByteView bytes, const char *format)
{
    // fromRawData does not copy, so the viewed bytes must stay valid until reading is done.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QuietImageReaders quiet;
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // Readers that cannot tell the size beforehand still keep to Qt's own allocation limit.
    const QSize size = reader.size();
    if (size.isValid() && !pictureSizeAllowed(size.width(), size.height()))
        return {QImage(), pictureTooLargeMessage()};
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {QImage(), notAPictureMessage()};
    // Checked again on the decoded image, because a reader that could not state a valid size got
    // past the first test.
    if (!pictureSizeAllowed(image.width(), image.height()))
        return {QImage(), pictureTooLargeMessage()};
    return {std::move(image), {}};
}

} // namespace glyfana
