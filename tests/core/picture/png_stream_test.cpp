/*
 * Builds PNG streams chunk by chunk, sound or with one chosen fault, wraps them in icons, bitmaps
 * and metafiles, and loads those. Sound streams must decode to the samples they were made from,
 * and broken ones must be refused, in both cases with nothing written to standard error. The last
 * group calls the chunk check directly or through the icon decoder and reads from a shared budget
 * object how many bytes were inflated, which shows how early a bad stream is given up.
 */
#include "bitmap_builder.h"
#include "png_builder.h"

#include "core/picture/embedded_picture.h"
#include "core/picture/icon_decoder.h"
#include "core/picture/metafile/metafile.h"
#include "core/picture/metafile/metafile_builder.h"
#include "core/picture/metafile/record_numbers.h"
#include "core/picture/picture_loader.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;
using testing::BitmapFile;
using testing::compressed;
using testing::headerChunk;
using testing::iconFile;
using testing::pngFromChunks;
using testing::standardErrorOf;

using Chunks = std::vector<std::pair<QByteArray, QByteArray>>;

// Samples per pixel, indexed by PNG colour type. The argument must be 0 to 6. Types 1 and 5 do not
// exist and have 0, and type 3 has one sample, the palette index.
int channelsOf(int colourType)
{
    static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    return channels[colourType];
}

// A picture given by its samples, one vector a pixel, as a PNG stores them.
struct Samples
{
    int width = 5;
    int height = 4;
    int colourType = 2;
    int depth = 16;
    std::vector<std::vector<quint16>> pixels;

    // Pixels are stored row by row, so (3, 2) in a picture 5 wide is element 13. The list has to
    // be filled up to that element first.
    std::vector<quint16> &at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const std::vector<quint16> &at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y * width + x)];
    }

    // Every row behind filter byte 0, samples big-endian.
    QByteArray rows() const
    {
        // Handles depths 8 and 16, not packed samples. A 16-bit colour row of 5 pixels takes 1 + 5
        // * 6 = 31 bytes.
        QByteArray out;
        for (int y = 0; y < height; ++y) {
            out += '\0';
            for (int x = 0; x < width; ++x) {
                for (const quint16 sample : at(x, y)) {
                    // At depth 8 the high byte is left out, so samples must stay below 256 there,
                    // which the range in samplesFor ensures.
                    if (depth == 16)
                        out += static_cast<char>(sample >> 8);
                    out += static_cast<char>(sample & 0xFF);
                }
            }
        }
        return out;
    }
};

// Samples spread over the whole range, with pixel (3, 2) equal to pixel (1, 1), pixel (4, 0)
// differing from it only in the low byte of its first sample and pixel (0, 3) only in its last.
Samples samplesFor(int colourType, int depth)
{
    Samples samples;
    samples.colourType = colourType;
    samples.depth = depth;
    const int channels = channelsOf(colourType);
    const quint32 range = depth == 16 ? 65536 : 256;
    for (int y = 0; y < samples.height; ++y) {
        for (int x = 0; x < samples.width; ++x) {
            std::vector<quint16> pixel;
            // A multiplicative hash of position and channel, with unsigned wraparound. The values
            // look scattered but are the same on each run.
            for (int c = 0; c < channels; ++c)
                pixel.push_back(static_cast<quint16>(
                    (static_cast<quint32>(x * 7919 + y * 104729 + c * 15485863) * 2654435761u >> 7) % range));
            samples.pixels.push_back(pixel);
        }
    }
    // The near copies must be made after the loop and from the final pixel (1, 1), which serves as
    // the transparent colour. A reader that compared high bytes alone would wrongly clear (4, 0),
    // and one that ignored the last sample would clear (0, 3).
    samples.at(3, 2) = samples.at(1, 1);
    samples.at(4, 0) = samples.at(1, 1);
    samples.at(4, 0).front() ^= 1;
    samples.at(0, 3) = samples.at(1, 1);
    // At depth 16 the high byte changes, so for grey, where first and last sample are the same
    // one, this pixel still differs from (4, 0).
    samples.at(0, 3).back() ^= depth == 16 ? 0x100 : 1;
    return samples;
}

// The content of a tRNS chunk for grey or colour pictures: two bytes a sample at either depth, so
// an 8-bit sample of 200 is written as 0 and 200.
QByteArray transparencyKey(const Samples &samples)
{
    QByteArray key;
    for (const quint16 sample : samples.at(1, 1)) {
        key += static_cast<char>(sample >> 8);
        key += static_cast<char>(sample & 0xFF);
    }
    return key;
}

// Scales 0 to 65535 onto 0 to 255 with rounding: 65535 / 257 is 255, and 255 / 257 rounds to 1,
// where taking the high byte would give 0.
int eightBits(const Samples &samples, quint16 sample)
{
    return samples.depth == 16 ? static_cast<int>(std::lround(sample / 257.0)) : sample;
}

// The pixel as the format defines it: grey spread over the three colours, the transparent colour
// (when given) without alpha.
QRgb expectedPixel(const Samples &samples, int x, int y, bool transparentColour)
{
    const std::vector<quint16> &pixel = samples.at(x, y);
    // Palette pictures must not come here, since their single sample is an index and the lines
    // below would read a second and third.
    const bool grey = samples.colourType == 0 || samples.colourType == 4;
    const int red = eightBits(samples, pixel[0]);
    const int green = grey ? red : eightBits(samples, pixel[1]);
    const int blue = grey ? red : eightBits(samples, pixel[2]);
    // The transparent colour is matched on the full samples, before any reduction to 8 bits. So
    // (1, 1) and (3, 2) get alpha 0 and their near copies stay opaque.
    int alpha = 255;
    if (samples.colourType == 4 || samples.colourType == 6)
        alpha = eightBits(samples, pixel.back());
    else if (transparentColour && pixel == samples.at(1, 1))
        alpha = 0;
    return qRgba(red, green, blue, alpha);
}

// The extra chunks of a row go in around the image data: beforeData straight after the header and
// ahead of tRNS, afterData between IDAT and the end.
struct ReadRow
{
    const char *name;
    int colourType;
    int depth;
    bool transparentColour;
    Chunks beforeData;
    Chunks afterData;
};

class PngReadTest : public ::testing::TestWithParam<ReadRow>
{
};

// Each way a PNG stream comes in: as an icon entry and as the pixels of a bitmap file.
std::vector<std::pair<const char *, QByteArray>> filesHolding(const QByteArray &png, const Samples &samples)
{
    // A bit count of 0 with compression 5 is how a bitmap header announces pixels that are
    // themselves a PNG stream. The size must agree with the stream's own header.
    BitmapFile bitmap;
    bitmap.width = samples.width;
    bitmap.height = samples.height;
    bitmap.bits = 0;
    bitmap.compression = 5;
    bitmap.pixels = png;
    return {{"icon", iconFile(1, {png})}, {"bitmap", bitmap.encode()}};
}

TEST_P(PngReadTest, soundStream_decodesToThePixelsItStores)
{
    const ReadRow &row = GetParam();
    const Samples samples = samplesFor(row.colourType, row.depth);
    // The order matters to a PNG reader: IHDR first, a palette before tRNS, tRNS before IDAT, IEND
    // last.
    Chunks chunks{{"IHDR", headerChunk(samples.width, samples.height, row.depth, row.colourType)}};
    chunks.insert(chunks.end(), row.beforeData.begin(), row.beforeData.end());
    if (row.transparentColour)
        chunks.push_back({"tRNS", transparencyKey(samples)});
    chunks.push_back({"IDAT", compressed(samples.rows())});
    chunks.insert(chunks.end(), row.afterData.begin(), row.afterData.end());
    chunks.push_back({"IEND", {}});
    const QByteArray png = pngFromChunks(chunks);

    for (const auto &[kind, file] : filesHolding(png, samples)) {
        PictureLoadResult loaded;
        // The result is assigned inside the captured call, so messages from the decoding itself
        // are caught.
        const QByteArray written = standardErrorOf([&] { loaded = loadPictureFromBytes(file); });
        ASSERT_TRUE(loaded.ok()) << kind << ": " << loaded.error.text().toStdString();
        EXPECT_EQ(written.toStdString(), "") << kind;
        // Brings the loader's format, whatever it is, to straight ARGB, the form expectedPixel
        // returns.
        const QImage image = loaded.image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(samples.width, samples.height)) << kind;
        for (int y = 0; y < samples.height; ++y) {
            for (int x = 0; x < samples.width; ++x)
                EXPECT_EQ(image.pixel(x, y), expectedPixel(samples, x, y, row.transparentColour))
                    << kind << " at (" << x << "," << y << ")";
        }
    }
}

// The palette rows break one rule each: 4 bytes are no multiple of 3, 257 colours exceed the limit
// of 256, grey pictures may have none, and a palette must precede the data. In zzZz the small
// first letter marks a chunk that readers may skip.
INSTANTIATE_TEST_SUITE_P(
    Table, PngReadTest,
    ::testing::Values(
        ReadRow{"colour16WithTransparentColour", 2, 16, true, {}, {}},
        ReadRow{"colour16", 2, 16, false, {}, {}},
        ReadRow{"grey16WithTransparentColour", 0, 16, true, {}, {}},
        ReadRow{"colour8WithTransparentColour", 2, 8, true, {}, {}},
        ReadRow{"colourAlpha16", 6, 16, false, {}, {}},
        // A palette only suggests colours for true-colour pixels; a malformed one is skipped.
        ReadRow{"colourWithPaletteOfBrokenLength", 2, 8, false, {{"PLTE", QByteArray(4, '\x10')}}, {}},
        ReadRow{
            "colourWithPaletteOfTooManyColours", 6, 8, false, {{"PLTE", QByteArray(3 * 257, '\x10')}}, {}},
        ReadRow{"greyWithPalette", 0, 8, false, {{"PLTE", QByteArray(3, '\x10')}}, {}},
        ReadRow{"paletteAfterTheData", 2, 8, false, {}, {{"PLTE", QByteArray(6, '\x10')}}},
        ReadRow{"unknownAncillaryChunk", 2, 8, false, {{"zzZz", QByteArray(3, 'z')}}, {}}),
    RowName());

// A PNG of 8-bit RGBA rows, each behind the filter byte the function gives for its row.
QByteArray rgbaPng(int width, int height, const std::function<char(int)> &filterOfRow, Chunks beforeData = {})
{
    // All pixel bytes are zero, so filters 0 to 4 give the same zeros back and the filter byte
    // alone decides whether a row is sound. A row 32 pixels wide takes 129 bytes.
    QByteArray rows;
    for (int y = 0; y < height; ++y)
        rows += filterOfRow(y) + QByteArray(width * 4, '\0');
    Chunks chunks{{"IHDR", headerChunk(width, height, 8, 6)}};
    chunks.insert(chunks.end(), beforeData.begin(), beforeData.end());
    chunks.push_back({"IDAT", compressed(rows)});
    chunks.push_back({"IEND", {}});
    return pngFromChunks(chunks);
}

// Holds a function, not the bytes, so a stream is built when its test runs and not when the table
// is set up.
struct BrokenRow
{
    const char *name;
    std::function<QByteArray()> build;
};

class BrokenPngTest : public ::testing::TestWithParam<BrokenRow>
{
};

// A 32 x 32 bitmap whose pixels are the PNG stream.
QByteArray bitmapHolding(const QByteArray &png)
{
    BitmapFile bitmap;
    bitmap.width = 32;
    bitmap.height = 32;
    bitmap.bits = 0;
    bitmap.compression = 5;
    bitmap.pixels = png;
    return bitmap.encode();
}

// An enhanced metafile that stretches the PNG stream over its picture, then draws a rectangle.
QByteArray metafileHolding(const QByteArray &png)
{
    using namespace testing;
    // The 40-byte bitmap header, again with bit count 0 and compression 5, followed by the length
    // of the stream.
    const QByteArray info = words32({40, 32, 32}) + words16({1, 0}) + words32({5, png.size(), 0, 0, 0, 0});
    // Offsets in the record count from its start: 8 bytes of type and size plus 18 fields of 4
    // bytes make 80. The bitmap header sits there and the stream 40 bytes further on.
    constexpr int kFixedSize = 80;
    const QByteArray stretch = words32({0, 0, 32, 32, 0, 0, 0, 0, 32, 32, kFixedSize, 40, kFixedSize + 40,
                                        png.size(), 0, 0x00CC0020, 32, 32}) +
                               info + png;
    return EmfBuilder(32, 32)
        .record(EMR_STRETCHDIBITS, stretch)
        .record(EMR_CREATEBRUSHINDIRECT, {1, 0, colorRef(qRgb(255, 0, 0)), 0})
        .record(EMR_SELECTOBJECT, {1})
        .record(EMR_RECTANGLE, {4, 4, 12, 12})
        .bytes();
}

// The PNG reader's library reports these on standard error itself, wherever the stream comes from.
TEST_P(BrokenPngTest, brokenStreamInABitmapOrMetafile_isRefusedWithoutAWordOnStandardError)
{
    // The two carriers differ in outcome: a bitmap has nothing else to show and fails, while a
    // metafile drops the broken picture and plays on.
    const QByteArray png = GetParam().build();
    PictureLoadResult bitmap;
    EXPECT_EQ(standardErrorOf([&] { bitmap = loadPictureFromBytes(bitmapHolding(png)); }).toStdString(), "");
    EXPECT_FALSE(bitmap.ok());
    EXPECT_EQ(bitmap.error.text(), QString::fromUtf16(u"画像ファイルとして読み込めません。"));

    MetafileResult played;
    EXPECT_EQ(standardErrorOf([&] { played = renderMetafile(metafileHolding(png)); }).toStdString(), "");
    ASSERT_TRUE(played.ok()) << played.error.text().toStdString();
    // (8, 8) lies inside the red rectangle drawn after the broken picture, so later records still
    // ran. (20, 20) is covered by the stretched picture alone and must stay transparent.
    EXPECT_EQ(played.image.pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(played.image.pixel(20, 20)), 0);
}

// Apart from the first row and the cut stream, checksums are right even over the faulty chunk,
// because pngFromChunks computes them last. Each refusal is therefore due to the fault in the
// row's name.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPngTest,
    ::testing::Values(
        BrokenRow{"damagedDataChecksum",
                  [] {
                      QByteArray png = rgbaPng(32, 32, [](int) { return '\0'; });
                      // The closing IEND chunk takes 12 bytes, so the 13th from the end is the
                      // last byte of the IDAT checksum.
                      png[png.size() - 13] = static_cast<char>(png[png.size() - 13] ^ 1);
                      return png;
                  }},
        BrokenRow{"chunkNameNotLetters",
                  [] {
                      // The length is given because the name begins with a zero byte, at which a
                      // plain string would end.
                      return rgbaPng(32, 32, [](int) { return '\0'; },
                                     {{QByteArray("\0IEN", 4), QByteArray(2, 'x')}});
                  }},
        BrokenRow{"badFilterOfLastRow",
                  [] { return rgbaPng(32, 32, [](int row) { return row == 31 ? '\5' : '\0'; }); }},
        BrokenRow{"twoPalettesBeforeTheData",
                  [] {
                      return rgbaPng(32, 32, [](int) { return '\0'; },
                                     {{"PLTE", QByteArray(3, 'x')}, {"PLTE", QByteArray(3, 'x')}});
                  }},
        BrokenRow{"emptyPalette",
                  [] {
                      return rgbaPng(32, 32, [](int) { return '\0'; }, {{"PLTE", {}}});
                  }},
        BrokenRow{"streamCutShort", [] { return rgbaPng(32, 32, [](int) { return '\0'; }).left(60); }}),
    RowName());

// 4096 x 4096 RGBA rows of zeros: 64 MiB inflated from about 64 KiB.
constexpr int kLargeSide = 4096;
// The filter bytes count too: 4096 rows of 16385 bytes are 67112960, which is 4096 more than 64
// MiB.
constexpr std::int64_t kLargeStoredBytes = std::int64_t{kLargeSide} * (1 + kLargeSide * 4);

// The bad filter byte is the first byte inflated. The lower bound shows that the data was really
// looked at, the upper one that the check did not go on through the other 64 MiB.
TEST(PngInflateBound, badFilterOfFirstRow_stopsAfterOneBlock)
{
    const QByteArray png = rgbaPng(kLargeSide, kLargeSide, [](int row) { return row == 0 ? '\7' : '\0'; });
    PngInflateBudget budget;
    EXPECT_FALSE(pngChunksSound(ByteView(png), budget));
    EXPECT_GT(budget.inflated(), 0);
    EXPECT_LE(budget.inflated(), 64 * 1024);
}

// The first stream is checked whole whatever the budget, so that no picture the bounds allow is
// refused for its size alone.
TEST(PngInflateBound, firstStreamLargerThanTheBudget_isStillCheckedWhole)
{
    const QByteArray png = rgbaPng(kLargeSide, kLargeSide, [](int) { return '\0'; });
    PngInflateBudget budget(1024);
    EXPECT_TRUE(pngChunksSound(ByteView(png), budget));
    // The budget object remembers what was spent, so the same stream is now refused. The count
    // checked below is still that of one stream, so the second call inflated nothing.
    EXPECT_FALSE(pngChunksSound(ByteView(png), budget));
    EXPECT_EQ(budget.inflated(), kLargeStoredBytes);
}

TEST(PngInflateBound, soundStream_inflatesItsRowsOnce)
{
    const QByteArray png =
        rgbaPng(kLargeSide, kLargeSide, [](int row) { return static_cast<char>(row % 5); });
    // Goes through all five filters, so each is accepted. The exact count below rules out a second
    // pass over the data.
    PngInflateBudget budget;
    EXPECT_TRUE(pngChunksSound(ByteView(png), budget));
    EXPECT_EQ(budget.inflated(), kLargeStoredBytes);
}

// Sixteen entries that each inflate to 64 MiB before their last row shows them broken: the checks
// of one file share one budget, so only the first entries are inflated, and the rest are refused
// unread.
TEST(PngInflateBound, iconOfManyLargeBrokenEntries_inflatesAtMostTheBudget)
{
    // The fault sits in the last row, so each entry costs its full 67112960 bytes before it is
    // found. Sixteen of them would come to about 1 GiB.
    const QByteArray entry =
        rgbaPng(kLargeSide, kLargeSide, [](int row) { return row == kLargeSide - 1 ? '\6' : '\0'; });
    const QByteArray icon = iconFile(1, std::vector<QByteArray>(16, entry));
    PngInflateBudget budget;
    EXPECT_FALSE(decodeIconFile(ByteView(icon), budget).ok());
    EXPECT_LE(budget.inflated(), PngInflateBudget::kDefaultBytes);
    // More than one stream shows that the decoder went on after the first broken entry. At most
    // two shows that it stopped soon after.
    EXPECT_GT(budget.inflated(), kLargeStoredBytes);
    EXPECT_LE(budget.inflated(), 2 * kLargeStoredBytes);
}

} // namespace
} // namespace glyfana
