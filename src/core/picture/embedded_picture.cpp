#include "core/picture/embedded_picture.h"

#include "core/picture/picture_limits.h"

#include <QBuffer>
#include <QImageReader>
#include <QScopeGuard>

#include <zlib.h>

#include <array>
#include <mutex>
#include <optional>

namespace glyfana {

namespace {

constexpr std::int64_t kSignatureBytes = 8;
constexpr std::int64_t kHeaderChunkBytes = 8 + 13 + 4;
constexpr std::uint32_t kPngSideLimit = 0x7FFFFFFF;
constexpr std::uint32_t kHeaderType = 0x49484452u;       // "IHDR"
constexpr std::uint32_t kPaletteType = 0x504C5445u;      // "PLTE"
constexpr std::uint32_t kDataType = 0x49444154u;         // "IDAT"
constexpr std::uint32_t kEndType = 0x49454E44u;          // "IEND"
constexpr std::uint32_t kTransparencyType = 0x74524E53u; // "tRNS"

std::uint32_t checksumOf(const uchar *data, std::int64_t size)
{
    return static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0), data, static_cast<uInt>(size)));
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
    if (!bytes.holds(0, kSignatureBytes + kHeaderChunkBytes) ||
        !std::equal(signature, signature + kSignatureBytes, bytes.data()))
        return false;
    const std::int64_t chunk = kSignatureBytes;
    if (bytes.big32(chunk) != 13 || bytes.big32(chunk + 4) != kHeaderType)
        return false;
    if (checksumOf(bytes.data() + chunk + 4, 4 + 13) != bytes.big32(chunk + 8 + 13))
        return false;
    const std::uint32_t width = bytes.big32(chunk + 8);
    const std::uint32_t height = bytes.big32(chunk + 12);
    const int depth = bytes.byteAt(chunk + 16);
    const int colourType = bytes.byteAt(chunk + 17);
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

// What the walk over the chunks found out about a stream.
struct PngLayout
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    int depth = 0;
    int colourType = 0;
    bool interlaced = false;
    struct Span
    {
        std::int64_t at = 0;
        std::int64_t length = 0;
    };
    QList<Span> data;         // the data chunks' contents, in order
    Span transparencyChunk{}; // the whole tRNS chunk, its length field to its checksum
};

bool chunkNameSound(std::uint32_t type)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const char letter = static_cast<char>((type >> shift) & 0xFF);
        if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
            return false;
    }
    return true;
}

std::optional<PngLayout> pngLayout(ByteView bytes)
{
    if (!pngHeaderSound(bytes))
        return std::nullopt;
    PngLayout layout;
    layout.width = bytes.big32(kSignatureBytes + 8);
    layout.height = bytes.big32(kSignatureBytes + 12);
    layout.depth = bytes.byteAt(kSignatureBytes + 16);
    layout.colourType = bytes.byteAt(kSignatureBytes + 17);
    layout.interlaced = bytes.byteAt(kSignatureBytes + 20) == 1;
    bool palette = false;
    bool dataEnded = false;
    for (std::int64_t at = kSignatureBytes + kHeaderChunkBytes;;) {
        if (!bytes.holds(at, 12))
            return std::nullopt;
        const std::int64_t length = bytes.big32(at);
        const std::uint32_t type = bytes.big32(at + 4);
        if (length > 0x7FFFFFFF || !bytes.holds(at + 8, length + 4) || !chunkNameSound(type))
            return std::nullopt;
        // The reader refuses a damaged critical chunk (upper-case first letter); a damaged
        // ancillary one it only warns about and skips.
        const bool critical = (type & 0x20000000u) == 0;
        if (critical && checksumOf(bytes.data() + at + 4, 4 + length) != bytes.big32(at + 8 + length))
            return std::nullopt;
        const bool data = !layout.data.isEmpty();
        if (type == kDataType) {
            if (dataEnded || (layout.colourType == 3 && !palette))
                return std::nullopt;
            layout.data.append({at + 8, length});
        } else {
            dataEnded = data;
            if (type == kEndType)
                return data ? std::optional<PngLayout>(layout) : std::nullopt;
            if (type == kPaletteType) {
                // A palette after the data is out of place and skipped, as is one in a grey
                // image or, when it is malformed, one that only suggests colours for a true-colour
                // image; a second one before the data, an empty one, or a malformed one that the
                // pixels need are refused.
                if (palette)
                    return std::nullopt;
                if (!data) {
                    palette = true;
                    const bool malformed = length % 3 != 0 || length > 3 * 256;
                    const bool grey = layout.colourType == 0 || layout.colourType == 4;
                    if (!grey && (length == 0 || (malformed && layout.colourType == 3)))
                        return std::nullopt;
                }
            } else if (type == kTransparencyType) {
                layout.transparencyChunk = {at, 12 + length};
            } else if (critical) {
                return std::nullopt;
            }
        }
        at += 12 + length;
    }
}

// A sound stream holds little compressed data past its rows.
constexpr std::int64_t kSlackAfterRows = 1024 * 1024;

// Whether the compressed pixels inflate to at least the rows the header asks for, each with a
// known filter, and end as a whole stream. Inflated a block at a time, checking each row's filter
// byte as it passes, so that a broken stream costs no more than its sound start and memory stays
// at one block.
bool pixelsSound(ByteView bytes, const PngLayout &layout, PngInflateBudget &budget)
{
    static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    const QList<StoredRows> passes = storedRows(
        layout.width, layout.height, layout.depth * channels[layout.colourType], layout.interlaced);
    std::int64_t expected = 0;
    for (const StoredRows &pass : passes)
        expected += pass.rows * pass.bytesPerRow;
    std::int64_t compressed = 0;
    for (const PngLayout::Span &span : layout.data)
        compressed += span.length;
    // Deflate shrinks data at most about 1032 times.
    if (expected > std::int64_t{1100} * compressed + 64)
        return false;
    const std::int64_t limit = budget.allowance(expected + kSlackAfterRows);
    if (limit < expected)
        return false;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    const auto endStream = qScopeGuard([&stream] { inflateEnd(&stream); });
    std::array<Bytef, 64 * 1024> block;
    std::int64_t produced = 0;
    qsizetype pass = 0;
    std::int64_t rowOfPass = 0;
    std::int64_t nextFilter = 0;
    bool ended = false;
    for (qsizetype span = 0; span < layout.data.size() && !ended; ++span) {
        stream.next_in = const_cast<Bytef *>(bytes.data() + layout.data[span].at);
        stream.avail_in = static_cast<uInt>(layout.data[span].length);
        while (!ended) {
            const std::int64_t room = std::min<std::int64_t>(block.size(), limit - produced + 1);
            stream.next_out = block.data();
            stream.avail_out = static_cast<uInt>(room);
            const int status = inflate(&stream, Z_NO_FLUSH);
            const std::int64_t made = room - stream.avail_out;
            budget.spend(made);
            for (; pass < passes.size() && nextFilter < produced + made;) {
                if (block[static_cast<std::size_t>(nextFilter - produced)] > 4)
                    return false;
                nextFilter += passes[pass].bytesPerRow;
                if (++rowOfPass == passes[pass].rows) {
                    ++pass;
                    rowOfPass = 0;
                }
            }
            produced += made;
            if (produced > limit)
                return false;
            if (status == Z_STREAM_END)
                ended = true;
            else if (status == Z_BUF_ERROR ||
                     (status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0))
                break;
            else if (status != Z_OK)
                return false;
        }
    }
    return ended && produced >= expected;
}

QImage readQuietly(const QByteArray &data, const char *format, QSize *statedSize = nullptr)
{
    QByteArray held = data;
    QBuffer buffer(&held);
    buffer.open(QIODevice::ReadOnly);
    const QuietImageReaders quiet;
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // Readers that cannot tell the size beforehand still keep to Qt's own allocation limit.
    const QSize size = reader.size();
    if (statedSize)
        *statedSize = size;
    if (size.isValid() && !pictureSizeAllowed(size.width(), size.height()))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

// The reader takes a sixteen-bit true-colour image with a transparent colour for one with an alpha
// channel and scrambles its pixels; read without that chunk, the image keeps its exact samples,
// and the pixels of the transparent colour get no alpha here.
QImage transparentColourApplied(QImage image, ByteView bytes, const PngLayout &layout)
{
    const std::int64_t key = layout.transparencyChunk.at + 8;
    const quint16 red = static_cast<quint16>(bytes.byteAt(key) << 8 | bytes.byteAt(key + 1));
    const quint16 green = static_cast<quint16>(bytes.byteAt(key + 2) << 8 | bytes.byteAt(key + 3));
    const quint16 blue = static_cast<quint16>(bytes.byteAt(key + 4) << 8 | bytes.byteAt(key + 5));
    image.convertTo(QImage::Format_RGBA64);
    for (int y = 0; y < image.height(); ++y) {
        QRgba64 *line = reinterpret_cast<QRgba64 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x].red() == red && line[x].green() == green && line[x].blue() == blue)
                line[x].setAlpha(0);
        }
    }
    return image;
}

} // namespace

bool pngChunksSound(ByteView bytes, PngInflateBudget &budget)
{
    const std::optional<PngLayout> layout = pngLayout(bytes);
    return layout && pixelsSound(bytes, *layout, budget);
}

bool pngChunksSound(ByteView bytes)
{
    PngInflateBudget budget;
    return pngChunksSound(bytes, budget);
}

PictureLoadResult readPngStream(ByteView bytes, PngInflateBudget &budget)
{
    // The size is judged before anything else, so that a stream claiming a huge one is too large
    // whatever follows its header.
    if (bytes.holds(0, kSignatureBytes + 16)) {
        const std::int64_t width = bytes.big32(kSignatureBytes + 8);
        const std::int64_t height = bytes.big32(kSignatureBytes + 12);
        if (width > 0 && height > 0 && !pictureSizeAllowed(width, height))
            return {QImage(), pictureTooLargeMessage()};
    }
    const std::optional<PngLayout> layout = pngLayout(bytes);
    if (!layout || !pixelsSound(bytes, *layout, budget))
        return {QImage(), notAPictureMessage()};
    const bool transparentColour =
        layout->colourType == 2 && layout->depth == 16 && layout->transparencyChunk.length == 12 + 6;
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    if (transparentColour)
        data = data.first(layout->transparencyChunk.at) +
               data.sliced(layout->transparencyChunk.at + layout->transparencyChunk.length);
    QImage image = readQuietly(data, "PNG");
    if (image.isNull())
        return {QImage(), notAPictureMessage()};
    if (transparentColour)
        image = transparentColourApplied(std::move(image), bytes, *layout);
    return {std::move(image), {}};
}

PictureLoadResult readEmbeddedPicture(ByteView bytes, const char *format)
{
    if (qstrcmp(format, "PNG") == 0) {
        PngInflateBudget budget;
        return readPngStream(bytes, budget);
    }
    QSize statedSize;
    QImage image = readQuietly(QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()),
                                                       static_cast<qsizetype>(bytes.size())),
                               format, &statedSize);
    if (statedSize.isValid() && !pictureSizeAllowed(statedSize.width(), statedSize.height()))
        return {QImage(), pictureTooLargeMessage()};
    if (image.isNull())
        return {QImage(), notAPictureMessage()};
    if (!pictureSizeAllowed(image.width(), image.height()))
        return {QImage(), pictureTooLargeMessage()};
    return {std::move(image), {}};
}

} // namespace glyfana
