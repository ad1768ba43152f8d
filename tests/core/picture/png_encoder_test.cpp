/*
 * Turns drawn and computed pictures into PNG bytes and reads them back with libpng, Qt and, where
 * it can be run, Pillow, so that no single reader decides whether the bytes are right. Pixels are
 * mostly compared as straight RGBA, with the expected bytes taken from the source picture. Qt's
 * own writer is the yardstick, for the size of flat pictures and for the exact bytes of a noisy
 * one. Further tests walk the chunks and inflate the image data to see which filter each row got,
 * or check metadata, kept picture kinds, a device that runs full and the flatness rule for rows.
 */
#include "core/picture/png_encoder.h"
#include "core/picture/png_writer.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <libdeflate.h>
#include <png.h>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

// Lettering-like pictures: a plain or transparent ground with antialiased shapes and text.
QImage flatPicture(QImage::Format format, QSize size, bool transparent)
{
    // The drawing is made in one format and converted at the end, so every requested format starts
    // from the same shapes.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // On the opaque ground the half-transparent pen and brush still leave alpha at 255, so
    // converting to a format without alpha loses nothing.
    image.fill(transparent ? QColor(Qt::transparent) : QColor(250, 240, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 60, 200, 180), 3));
    painter.setBrush(QColor(200, 30, 40));
    painter.drawEllipse(
        QRectF(size.width() * 0.1, size.height() * 0.2, size.width() * 0.3, size.height() * 0.5));
    painter.setBrush(QColor(30, 160, 40, 120));
    painter.drawRoundedRect(
        QRectF(size.width() * 0.5, size.height() * 0.3, size.width() * 0.4, size.height() * 0.4), 7, 7);
    // The painter has to finish with the image before it is converted and returned.
    painter.end();
    return image.convertToFormat(format);
}

// Every row different from its neighbours in every pixel: the picture kind of a photograph.
QImage noisyPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each run, which a comparison of encoded bytes
    // needs.
    std::uint32_t state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A linear congruential step that wraps at 32 bits. Its low bits repeat after short
            // periods, so the pixel below takes the top ones.
            state = state * 1664525u + 1013904223u;
            // Red alone rules out equal neighbours: it grows by 3 per column and 1 per row, modulo
            // 256, so a pixel never equals the one to its left or above it. Green is the noise, 0
            // to 63.
            row[x] = qRgb((x * 3 + y) & 0xFF, (state >> 24) & 0x3F, (x * y) & 0xFF);
        }
    }
    return image;
}

// Four bytes a pixel, rows without padding. The defaults, size 0 and no pixels, stand for a file
// that could not be read, so such a result cannot equal a real picture.
struct Decoded
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The file through libpng's own reader, as straight RGBA.
Decoded decodeWithLibpng(const QByteArray &file)
{
    png_image reader{};
    // The simplified libpng interface wants a zeroed structure with its version set before the
    // first call.
    reader.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (!png_image_begin_read_from_memory(&reader, file.constData(), static_cast<std::size_t>(file.size())))
        return decoded;
    // Beginning the read fills in the file's own format. It is replaced before the buffer is
    // sized, since the size macro works from the format: 317 x 109 pixels in RGBA take 138212
    // bytes.
    reader.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(reader));
    // A row stride of 0 means rows packed without gaps, matching expectedPixels. No background is
    // passed because the alpha is kept.
    if (png_image_finish_read(&reader, nullptr, pixels.data(), 0, nullptr)) {
        decoded = {static_cast<int>(reader.width), static_cast<int>(reader.height), std::move(pixels)};
    }
    png_image_free(&reader);
    return decoded;
}

// The straight RGBA bytes a reader should give back for the picture.
Decoded expectedPixels(const QImage &picture)
{
    // RGBA8888 fixes the order of the bytes in memory on any machine, unlike the ARGB32 formats,
    // and gives opaque pictures an alpha of 255, as libpng does when asked for RGBA.
    const QImage straight = picture.convertToFormat(QImage::Format_RGBA8888);
    Decoded expected{straight.width(), straight.height(), {}};
    for (int y = 0; y < straight.height(); ++y)
        expected.rgba.insert(expected.rgba.end(), straight.constScanLine(y),
                             straight.constScanLine(y) + 4 * straight.width());
    return expected;
}

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

// Splits a file into its chunks without checking checksums. A length that points past the end
// yields the bytes there are and then ends the loop.
std::vector<Chunk> chunksOf(const QByteArray &file)
{
    std::vector<Chunk> chunks;
    // Skips the 8-byte signature.
    qsizetype at = 8;
    while (at + 12 <= file.size()) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(file.constData() + at));
        chunks.push_back({file.mid(at + 4, 4), file.mid(at + 8, length)});
        // Length, type and checksum take 12 bytes beside the data. A header chunk with 13 bytes of
        // data at 8 puts the next chunk at 33.
        at += 12 + length;
    }
    return chunks;
}

// The filter byte of every row, read from the inflated image data.
std::vector<int> rowFilters(const QByteArray &file, const QImage &picture)
{
    // One zlib stream may be spread over several IDAT chunks, so they are joined before inflating.
    QByteArray packed;
    for (const Chunk &chunk : chunksOf(file)) {
        if (chunk.type == "IDAT")
            packed += chunk.data;
    }
    // One filter byte, then 4 or 3 bytes a pixel, which holds for 8-bit RGBA and RGB files alone.
    // A picture 96 wide with alpha has rows of 385 bytes.
    const std::size_t rowBytes =
        1 + static_cast<std::size_t>(picture.width()) * (picture.hasAlphaChannel() ? 4 : 3);
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(picture.height()));
    libdeflate_decompressor *inflater = libdeflate_alloc_decompressor();
    // With no place given for the actual size, libdeflate reports success only when the output
    // fills the buffer exactly, so a stream with too few or too many rows fails as well. The
    // caller then gets an empty list.
    const libdeflate_result result =
        libdeflate_zlib_decompress(inflater, packed.constData(), static_cast<std::size_t>(packed.size()),
                                   rows.data(), rows.size(), nullptr);
    libdeflate_free_decompressor(inflater);
    std::vector<int> filters;
    if (result != LIBDEFLATE_SUCCESS)
        return filters;
    for (std::size_t at = 0; at < rows.size(); at += rowBytes)
        filters.push_back(rows[at]);
    return filters;
}

// The picture as Qt's PNG writer encodes it with its default settings.
QByteArray qtWriterBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, QByteArrayLiteral("png")).write(picture);
    return bytes;
}

struct FlatCase
{
    const char *name;
    QImage::Format format;
    QSize size;
    bool transparent;
};

// Both parameterised tests below run over the same table. Pillow has a test of its own, so its
// absence skips that part and leaves the libpng and Qt checks in force.
class FlatPng : public ::testing::TestWithParam<FlatCase>
{
};

TEST_P(FlatPng, readBackByQtAndLibpngAsDrawn_noLargerThanQtsWriter)
{
    const FlatCase &row = GetParam();
    const QImage picture = flatPicture(row.format, row.size, row.transparent);
    const QByteArray file = encodePng(picture);
    // Stops here on an empty result, because the next check reads byte 25: 8 of signature, 8 of
    // chunk length and type, 8 of width and height, then depth at 24 and colour type at 25.
    ASSERT_FALSE(file.isEmpty());
    // Colour type 6 is RGBA, 2 RGB.
    EXPECT_EQ(file.at(25), picture.hasAlphaChannel() ? 6 : 2);

    const Decoded expected = expectedPixels(picture);
    const Decoded libpng = decodeWithLibpng(file);
    EXPECT_EQ(libpng.width, expected.width);
    EXPECT_EQ(libpng.height, expected.height);
    EXPECT_TRUE(libpng.rgba == expected.rgba);

    const QImage qt = QImage::fromData(file, "PNG");
    ASSERT_FALSE(qt.isNull());
    // Checked apart from the pixels, since the conversion to ARGB32 below gives both sides an
    // alpha channel and would hide a difference.
    EXPECT_EQ(qt.hasAlphaChannel(), picture.hasAlphaChannel());
    EXPECT_EQ(qt.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(qt.dotsPerMeterX(), picture.dotsPerMeterX());
    EXPECT_EQ(qt.dotsPerMeterY(), picture.dotsPerMeterY());

    EXPECT_LE(file.size(), qtWriterBytes(picture).size());
}

// Pillow's pixels of the file as straight RGBA, or nothing when no Python with Pillow is here.
std::optional<QByteArray> decodeWithPillow(const QByteArray &file)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return std::nullopt;
    // Closing flushes the buffered bytes, so the other process finds the whole file.
    out.close();
    // Debian's python3-pil belongs to the system's Python, which a Python manager may hide.
    for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess process;
        // The path is passed as an argument of its own and needs no quoting. The script writes to
        // the binary buffer of standard output, so no text encoding touches the pixels.
        process.start(
            python,
            {QStringLiteral("-c"),
             QStringLiteral("import sys\nfrom PIL import Image\n"
                            "sys.stdout.buffer.write(Image.open(sys.argv[1]).convert('RGBA').tobytes())"),
             path});
        // An interpreter that is missing, takes longer than 30 seconds, crashes or exits with an
        // error makes the loop try the next one.
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0)
            return process.readAllStandardOutput();
    }
    return std::nullopt;
}

TEST_P(FlatPng, readBackByPillowAsDrawn)
{
    const FlatCase &row = GetParam();
    const QImage picture = flatPicture(row.format, row.size, row.transparent);
    const std::optional<QByteArray> pillow = decodeWithPillow(encodePng(picture));
    if (!pillow)
        GTEST_SKIP() << "no Python with Pillow";
    const Decoded expected = expectedPixels(picture);
    EXPECT_TRUE(QByteArray(reinterpret_cast<const char *>(expected.rgba.data()),
                           static_cast<qsizetype>(expected.rgba.size())) == *pillow);
}

// The RGB888 row is 131 pixels wide: 393 bytes, which QImage pads to 396. The three padding bytes
// must not get into the file.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FlatPng,
    ::testing::Values(FlatCase{"opaqueWindow", QImage::Format_RGB32, QSize(317, 109), false},
                      FlatCase{"transparentWide", QImage::Format_ARGB32, QSize(1200, 300), true},
                      FlatCase{"premultiplied", QImage::Format_ARGB32_Premultiplied, QSize(317, 109), true},
                      FlatCase{"rgb888OddWidth", QImage::Format_RGB888, QSize(131, 47), false},
                      FlatCase{"rgba8888", QImage::Format_RGBA8888, QSize(200, 90), true}),
    RowName());

// Small pictures whose sizes test the row and column edges of the filters.
class TinyPng : public ::testing::TestWithParam<QSize>
{
};

TEST_P(TinyPng, readBackAsDrawn)
{
    QImage picture(GetParam(), QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 40));
    // The marked pixel is in the first column, where filters have no left neighbour, and in the
    // last row. In the 1 x 1 and 9 x 1 pictures that is also the first row, with nothing above.
    picture.setPixel(0, picture.height() - 1, qRgba(250, 0, 5, 255));
    const QByteArray file = encodePng(picture);
    const Decoded libpng = decodeWithLibpng(file);
    EXPECT_TRUE(libpng.rgba == expectedPixels(picture).rgba);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyPng,
                         ::testing::Values(QSize(1, 1), QSize(1, 9), QSize(9, 1), QSize(2, 2)),
                         [](const auto &instance) {
                             // Gives names such as 1x9, as test names may hold only letters,
                             // digits and underscores.
                             return std::to_string(instance.param.width()) + "x" +
                                    std::to_string(instance.param.height());
                         });

// Flat rows around bands of rows whose best filters differ: a ramp along the row, a row repeated,
// a slope in both directions, a smooth field with noise, and rows that step halfway between their
// left and upper neighbours, then a few levels in blocks, where the predictors tie.
QImage bandedPicture(bool alpha)
{
    QImage picture(96, 80, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Rows 0 to 49 keep this fill and form the flat part whose filters the test below predicts one
    // by one.
    picture.fill(qRgba(255, 255, 255, 0));
    std::uint32_t state = 99;
    for (int y = 0; y < 80; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < 96; ++x) {
            // Advanced for each pixel, flat ones too, so the noise at a place does not depend on
            // which bands use it. The noise itself is 0 to 3.
            state = state * 1103515245u + 12345u;
            const int noise = static_cast<int>((state >> 28) & 3);
            // The ramp depends on x alone: from x = 10 to 11 it goes from (20, 30, 245) to (22,
            // 33, 244), a constant step from the left neighbour. Rows 51 to 53 therefore repeat
            // row 50.
            if (y >= 50 && y < 54)
                row[x] = qRgba(x * 2, x * 3 % 256, 255 - x, 200);
            else if (y >= 54 && y < 58)
                row[x] = qRgba((x * 37) % 256, (x * 91) % 256, (x * 53) % 256, x % 256);
            else if (y >= 58 && y < 62)
                row[x] = qRgba((x + y * 3) % 256, (2 * x + y) % 256, (x * 5 + y * 7) % 256, 255 - x);
            else if (y >= 70)
                row[x] = qRgba(((x / 3 + y / 2) % 3) * 60 + noise, ((x / 2) % 2) * 90,
                               ((x + y) / 4 % 2) * 120 + noise, ((x / 5 + y) % 3) * 80);
            else if (y >= 62 && y < 66)
                row[x] = qRgba((x * y / 4 + noise) % 256, (x * x / 40 + y * y / 40 + noise) % 256,
                               (x + noise) % 256, (y * 3 + noise) % 256);
        }
    }
    for (int y = 55; y < 58; ++y)
        std::memcpy(picture.scanLine(y), picture.constScanLine(54), picture.bytesPerLine());
    const auto channels = [](QRgb pixel) {
        return std::array<int, 4>{qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel)};
    };
    // These rows are filled after the loop above because each is computed from the finished row
    // over it, the first from row 65.
    for (int y = 66; y < 70; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const auto *above = reinterpret_cast<const QRgb *>(picture.constScanLine(y - 1));
        for (int x = 0; x < 96; ++x) {
            const std::array<int, 4> up = channels(above[x]);
            // Left of the first pixel counts as zero, as in PNG's own filters.
            const std::array<int, 4> left = x > 0 ? channels(row[x - 1]) : std::array<int, 4>{};
            std::array<int, 4> value{};
            // Each value lies 9 above the rounded-down mean of left and upper neighbour, so the
            // Average filter leaves 9 in every byte. Left 100 and up 51 give 75 + 9 = 84.
            for (int c = 0; c < 4; ++c)
                value[c] = ((left[c] + up[c]) / 2 + 9) % 256;
            row[x] = qRgba(value[0], value[1], value[2], alpha ? value[3] : 255);
        }
    }
    return picture;
}

class FilteredRows : public ::testing::TestWithParam<bool>
{
};

TEST_P(FilteredRows, everyFilterUsed_repeatedRowsUp_otherFlatRowsUnfiltered_readBackAsDrawn)
{
    QImage picture = bandedPicture(GetParam());
    // Row 20 is flat but for a short mark, so neither it nor row 21 repeats the row above.
    for (int x = 10; x < 15; ++x)
        picture.setPixel(x, 20, qRgba(90, 10, 200, 255));
    // Calls the true-colour encoder by name, because encodePng may give a picture the bytes of
    // Qt's writer, as the photograph test expects, and the filters would then be Qt's.
    const QByteArray file = encodeTrueColourPng(picture);
    const std::vector<int> filters = rowFilters(file, picture);
    // A failed inflation gives an empty list, which must stop the test before the rows are
    // indexed.
    ASSERT_EQ(filters.size(), 80u);
    EXPECT_EQ(std::set<int>(filters.begin(), filters.end()), (std::set<int>{0, 1, 2, 3, 4}));
    // Row 0 has no row above to repeat. Row 20 differs from 19 by the mark, and 21 from 20 by its
    // absence. The other flat rows equal the one above and should use filter 2, Up.
    for (int y = 0; y < 50; ++y)
        EXPECT_EQ(filters[static_cast<std::size_t>(y)], y == 0 || y == 20 || y == 21 ? 0 : 2) << "row " << y;

    EXPECT_TRUE(decodeWithLibpng(file).rgba == expectedPixels(picture).rgba);
    EXPECT_EQ(QImage::fromData(file, "PNG").convertToFormat(QImage::Format_ARGB32),
              picture.convertToFormat(QImage::Format_ARGB32));
}

INSTANTIATE_TEST_SUITE_P(Channels, FilteredRows, ::testing::Bool(),
                         [](const auto &instance) { return std::string(instance.param ? "rgba" : "rgb"); });

// Compares whole files, not pixels, so chunk order and compression must match Qt's default output
// too.
TEST(PngKinds, photograph_writtenAsQtWritesIt)
{
    const QImage picture = noisyPicture(QSize(120, 80));
    EXPECT_FALSE(pictureIsFlat(picture));
    EXPECT_EQ(encodePng(picture), qtWriterBytes(picture));
}

TEST(PngKinds, paletteGreyAndDeepPictures_keepTheirKind)
{
    // Threshold dithering keeps flat areas flat, where diffusion would scatter palette colours
    // over them.
    QImage indexed = flatPicture(QImage::Format_RGB32, QSize(64, 32), false)
                         .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QImage grey =
        flatPicture(QImage::Format_RGB32, QSize(64, 32), false).convertToFormat(QImage::Format_Grayscale8);
    const QImage deep =
        flatPicture(QImage::Format_ARGB32, QSize(64, 32), true).convertToFormat(QImage::Format_RGBA64);
    // IHDR bit depth and colour type: palette 3, grey 0, 16-bit RGBA 6.
    EXPECT_EQ(encodePng(indexed).at(25), 3);
    EXPECT_EQ(encodePng(grey).at(25), 0);
    const QByteArray deepFile = encodePng(deep);
    // Byte 24 is the bit depth. It shows that the samples stayed 16 bits wide, and the comparison
    // in RGBA64 that their low bytes survived.
    EXPECT_EQ(deepFile.at(24), 16);
    EXPECT_EQ(QImage::fromData(deepFile, "PNG").convertToFormat(QImage::Format_RGBA64), deep);
}

TEST(PngKinds, textAndColourProfile_keptAlong)
{
    QImage picture = flatPicture(QImage::Format_ARGB32, QSize(64, 32), true);
    picture.setText(QStringLiteral("Title"), QStringLiteral("lettering"));
    // Setting the colour space tags the picture and leaves its pixels alone.
    picture.setColorSpace(QColorSpace::DisplayP3);
    const QImage read = QImage::fromData(encodePng(picture), "PNG");
    EXPECT_EQ(read.text(QStringLiteral("Title")), QStringLiteral("lettering"));
    EXPECT_EQ(read.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
}

TEST(PngKinds, dotsPerMetreKept)
{
    QImage picture = flatPicture(QImage::Format_RGB32, QSize(40, 30), false);
    // The two values differ, so exchanged axes would be noticed.
    picture.setDotsPerMeterX(5000);
    picture.setDotsPerMeterY(2000);
    const QImage read = QImage::fromData(encodePng(picture), "PNG");
    EXPECT_EQ(read.dotsPerMeterX(), 5000);
    EXPECT_EQ(read.dotsPerMeterY(), 2000);
}

// A device that takes the first bytes and then refuses, as a full disc does.
class ShortDevice : public QIODevice
{
public:
    // Opened at once, so the device can be handed over ready for writing.
    ShortDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        setErrorString(QStringLiteral("no space left"));
        // Takes at most 100 bytes in all. Writes of 60, 60 and 10 take 60, then 40, then fail with
        // -1. Since the count never passes 100, the difference cannot go negative.
        const qint64 taken = std::min<qint64>(length, 100 - written);
        written += taken;
        return taken > 0 ? taken : -1;
    }

private:
    qint64 written = 0;
};

// The encoded picture has to be longer than 100 bytes, or the device would never refuse.
TEST(PngKinds, deviceRefusesBytes_reportsItsReason)
{
    ShortDevice device;
    EXPECT_EQ(writePng(flatPicture(QImage::Format_ARGB32, QSize(200, 100), true), device),
              QStringLiteral("no space left"));
}

// Both rows hold four 1s and one 2, so order decides, not the number of colours: 3 of 4
// neighbouring pairs are equal in the first, 2 of 4 in the second. The last check passes a single
// pixel, which has no neighbour and counts as flat.
TEST(PngRows, flatness)
{
    const QRgb runs[] = {1, 1, 1, 1, 2};
    const QRgb mixed[] = {1, 2, 1, 1, 1};
    EXPECT_TRUE(rowIsFlat(runs, 5));
    EXPECT_FALSE(rowIsFlat(mixed, 5));
    EXPECT_TRUE(rowIsFlat(runs, 1));
}

} // namespace
} // namespace glyfana
