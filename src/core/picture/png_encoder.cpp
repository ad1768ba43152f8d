/*
 * Builds a whole PNG file in memory from a 32-bit picture. encodeTrueColourPng checks format and
 * size, has filterRows turn the pixels into filtered rows, compresses them in one libdeflate call
 * and wraps the result in chunks. The row buffers and compressor belong to the thread and are
 * reused by its next call, so calls on different threads share nothing. An empty array reports
 * failure. The flatness tests are also open to callers deciding whether this encoder suits a
 * picture.
 */
#include "core/picture/png_encoder.h"

#include <libdeflate.h>

#include <QScopeGuard>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace glyfana {

namespace {

// The values are the filter bytes PNG defines and are written in front of each row as they are, so
// they must not be renumbered.
enum Filter : std::uint8_t
{
    NoFilter = 0,
    Sub = 1,
    Up = 2,
    Average = 3,
    Paeth = 4
};

struct CompressorDeleter
{
    void operator()(libdeflate_compressor *compressor) const { libdeflate_free_compressor(compressor); }
};

void appendBigEndian(QByteArray &out, std::uint32_t value)
{
    char field[4];
    qToBigEndian<quint32>(value, field);
    out.append(field, 4);
}

// A chunk whose data is already in place after its length and type.
void closeChunk(QByteArray &out, qsizetype typeAt)
{
    // The checksum covers the type and the data but not the length, hence the start at typeAt. It
    // is computed before the append, which may move the buffer.
    const auto *start = reinterpret_cast<const unsigned char *>(out.constData() + typeAt);
    appendBigEndian(out, static_cast<std::uint32_t>(
                             libdeflate_crc32(0, start, static_cast<std::size_t>(out.size() - typeAt))));
}

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    // The length counts the data alone, without the type or checksum.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    closeChunk(out, typeAt);
}

QByteArray headerData(const QImage &image, bool alpha)
{
    QByteArray data;
    appendBigEndian(data, static_cast<std::uint32_t>(image.width()));
    appendBigEndian(data, static_cast<std::uint32_t>(image.height()));
    // Bit depth 8; colour type 6 (RGBA) or 2 (RGB); deflate, adaptive filtering, no interlace.
    data.append(char{8});
    data.append(alpha ? char{6} : char{2});
    data.append(3, char{0});
    return data;
}

QByteArray physicalSizeData(const QImage &image)
{
    QByteArray data;
    appendBigEndian(data, static_cast<std::uint32_t>(image.dotsPerMeterX()));
    appendBigEndian(data, static_cast<std::uint32_t>(image.dotsPerMeterY()));
    data.append(char{1}); // the unit is the metre
    return data;
}

// The pixels of a row as PNG keeps them: red, green, blue and, with alpha, alpha.
void unpackRow(const QRgb *row, int width, bool alpha, std::uint8_t *out)
{
    if (alpha) {
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = static_cast<std::uint8_t>(qRed(row[x]));
            out[1] = static_cast<std::uint8_t>(qGreen(row[x]));
            out[2] = static_cast<std::uint8_t>(qBlue(row[x]));
            out[3] = static_cast<std::uint8_t>(qAlpha(row[x]));
        }
        return;
    }
    for (int x = 0; x < width; ++x, out += 3) {
        out[0] = static_cast<std::uint8_t>(qRed(row[x]));
        out[1] = static_cast<std::uint8_t>(qGreen(row[x]));
        out[2] = static_cast<std::uint8_t>(qBlue(row[x]));
    }
}

int paethPredictor(int left, int above, int aboveLeft)
{
    // Kept as int because the estimate can leave the byte range: 250 + 240 - 200 is 290.
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    // Ties go to left, then above, then above-left. A decoder repeats this choice, so another
    // order would corrupt the picture.
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return left;
    return toAbove <= toAboveLeft ? above : aboveLeft;
}

// One row filtered by the filter into out; the previous row is all zeros for the first row.
void filterRow(Filter filter, const std::uint8_t *row, const std::uint8_t *previous, std::size_t length,
               std::size_t pixelBytes, std::uint8_t *out)
{
    for (std::size_t i = 0; i < length; ++i) {
        // Steps back a whole pixel, so that red is predicted from red; before the first pixel the
        // neighbours count as 0.
        const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
        const int above = previous[i];
        const int aboveLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
        int prediction = 0;
        switch (filter) {
        case NoFilter:
            break;
        case Sub:
            prediction = left;
            break;
        case Up:
            prediction = above;
            break;
        case Average:
            prediction = (left + above) / 2;
            break;
        case Paeth:
            prediction = paethPredictor(left, above, aboveLeft);
            break;
        }
        // Wraps modulo 256, which a decoder undoes by adding the prediction back: 10 - 20 is
        // stored as 246.
        out[i] = static_cast<std::uint8_t>(row[i] - prediction);
    }
}

// The sum of the bytes read as signed values, the usual guess at how well a row will compress.
std::size_t signedSum(const std::uint8_t *bytes, std::size_t length)
{
    std::size_t sum = 0;
    // Small differences either way count as small: 246 stands for -10 and adds 10.
    for (std::size_t i = 0; i < length; ++i)
        sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
    return sum;
}

std::size_t filteredRowBytes(const QImage &image)
{
    return 1 + static_cast<std::size_t>(image.width()) * (image.hasAlphaChannel() ? 4 : 3);
}

// Every row with its filter byte in front, one after another as the image data holds them.
void filterRows(const QImage &image, std::vector<std::uint8_t> &rows)
{
    const bool alpha = image.hasAlphaChannel();
    const int width = image.width();
    const std::size_t pixelBytes = alpha ? 4 : 3;
    const std::size_t length = static_cast<std::size_t>(width) * pixelBytes;
    rows.resize(filteredRowBytes(image) * static_cast<std::size_t>(image.height()));
    std::vector<std::uint8_t> previous(length, 0);
    std::vector<std::uint8_t> current(length);
    std::vector<std::uint8_t> trial(length);
    std::uint8_t *out = rows.data();
    for (int y = 0; y < image.height(); ++y, out += length + 1) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // A row that repeats the one above is all zeros under Up, which packs tighter than the
        // same bytes again.
        if (y > 0 &&
            std::memcmp(line, image.constScanLine(y - 1), static_cast<std::size_t>(width) * 4) == 0) {
            out[0] = Up;
            std::memset(out + 1, 0, length);
            // Skipping the swap is correct: previous already holds the row above, which is equal
            // to this one.
            continue;
        }
        unpackRow(line, width, alpha, current.data());
        Filter best = NoFilter;
        if (!rowIsFlat(line, width)) {
            std::size_t bestSum = signedSum(current.data(), length);
            for (const Filter filter : {Sub, Up, Average, Paeth}) {
                filterRow(filter, current.data(), previous.data(), length, pixelBytes, trial.data());
                const std::size_t sum = signedSum(trial.data(), length);
                // Strictly less, so a tie keeps the earlier candidate, beginning with no filter.
                if (sum < bestSum) {
                    bestSum = sum;
                    best = filter;
                }
            }
        }
        out[0] = best;
        // The trial buffer holds the last filter tried, not necessarily the best, so the winner is
        // run again straight into the output.
        if (best == NoFilter)
            std::memcpy(out + 1, current.data(), length);
        else
            filterRow(best, current.data(), previous.data(), length, pixelBytes, out + 1);
        // The unfiltered row becomes the previous one, since predictions use original bytes; the
        // old buffer is overwritten by the next row unpacked.
        current.swap(previous);
    }
}

// What one thread keeps from picture to picture: fresh memory for every picture would cost its
// page faults again, about a tenth of a lettering picture's encoding.
struct EncoderMemory
{
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> packed;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    // The level the compressor was made for; a call with another level replaces it.
    int level = 0;
};

// Rows kept beyond one picture are capped, so a thread that once wrote a large picture gives its
// memory back.
constexpr std::size_t kKeptRowBytes = std::size_t{4} << 20;

} // namespace

bool rowIsFlat(const QRgb *row, int width)
{
    int same = 0;
    for (int x = 1; x < width; ++x)
        same += row[x] == row[x - 1] ? 1 : 0;
    // Compares in whole numbers, widened against overflow. Five pixels have four neighbouring
    // pairs, so three equal pairs suffice (12 >= 12); a single pixel has none and counts as flat.
    return std::int64_t{same} * 4 >= std::int64_t{width - 1} * 3;
}

bool pictureIsFlat(const QImage &image)
{
    int sampled = 0;
    int flat = 0;
    for (int y = 0; y < image.height(); y += 8, ++sampled)
        flat += rowIsFlat(reinterpret_cast<const QRgb *>(image.constScanLine(y)), image.width()) ? 1 : 0;
    // Half is enough: of 20 rows, rows 0, 8 and 16 are sampled, and two flat ones pass (4 >= 3)
    // while one does not.
    return flat * 2 >= sampled;
}

bool fitsPngEncoder(const QImage &image)
{
    // The null test comes first because it rules out a zero height. Dividing the limit instead of
    // multiplying the row size by the height avoids overflow and gives the same answer.
    return !image.isNull() &&
           filteredRowBytes(image) <= kPngMaxFilteredBytes / static_cast<std::size_t>(image.height());
}

QByteArray encodeTrueColourPng(const QImage &image, int level)
{
    // Premultiplied pixels are refused too: filterRows copies the channels as they stand, while
    // PNG stores straight alpha.
    if (!fitsPngEncoder(image) ||
        (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32))
        return {};
    thread_local EncoderMemory memory;
    try {
        if (!memory.compressor || memory.level != level) {
            memory.compressor.reset(libdeflate_alloc_compressor(level));
            memory.level = level;
        }
        if (!memory.compressor)
            return {};
        std::vector<std::uint8_t> &rows = memory.rows;
        filterRows(image, rows);
        libdeflate_compressor *compressor = memory.compressor.get();
        std::vector<std::uint8_t> &packed = memory.packed;
        // Swapping with an empty vector really frees the memory, where clear() would keep the
        // capacity. As a guard it also runs when a later allocation throws.
        const auto release = qScopeGuard([&rows, &packed] {
            if (rows.capacity() > kKeptRowBytes) {
                std::vector<std::uint8_t>().swap(rows);
                std::vector<std::uint8_t>().swap(packed);
            }
        });

        QByteArray file("\x89PNG\r\n\x1a\n", 8);
        appendChunk(file, "IHDR", headerData(image, image.hasAlphaChannel()));
        // Placed here because PNG requires pHYs before the image data.
        if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0)
            appendChunk(file, "pHYs", physicalSizeData(image));

        // Sized to the worst case, so that incompressible rows still fit.
        packed.resize(libdeflate_zlib_compress_bound(compressor, rows.size()));
        const std::size_t packedBytes =
            libdeflate_zlib_compress(compressor, rows.data(), rows.size(), packed.data(), packed.size());
        if (packedBytes == 0)
            return {};
        // Wraps the packed bytes without copying them; appendChunk copies them into the file while
        // packed is still alive.
        appendChunk(file, "IDAT",
                    QByteArray::fromRawData(reinterpret_cast<const char *>(packed.data()),
                                            static_cast<qsizetype>(packedBytes)));
        appendChunk(file, "IEND", {});
        return file;
    } catch (const std::bad_alloc &) {
        // Running out of memory becomes the same empty result as a refusal, on which writePng
        // falls back to Qt's writer.
        return {};
    }
}

} // namespace glyfana
