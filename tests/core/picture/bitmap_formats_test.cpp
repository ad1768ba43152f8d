/*
 * Builds bitmap files in memory, decodes them with loadPictureFromBytes and compares the resulting
 * pixels with colours computed here on their own. The format table drives one test over header
 * sizes, depths, masks and row orders, with a function per row that turns a raw stored value into
 * its expected colour. Smaller tests then pin down how an alpha channel is judged and how the file
 * header's pixel offset is used.
 */
#include "bitmap_builder.h"
#include "pixel_compare.h"

#include "core/picture/picture_loader.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

using testing::BitmapFile;
using testing::packRows;
using testing::samePixels;

constexpr int kWidth = 7;
constexpr int kHeight = 5;

// Red equals the index, so all 256 possible entries differ and a wrong index shows up as a wrong
// colour. Index 1 gives (1, 254, 10).
QRgb paletteColour(quint32 index)
{
    return qRgb(static_cast<int>(index), static_cast<int>(255 - index),
                static_cast<int>((index * 7 + 3) % 256));
}

// Moves the masked field down to bit 0 and stretches it to 0..255, rounding to nearest. With mask
// 0x03E0 the shift is 5 and the maximum 31, so raw 0x0200 is 16 and becomes 132. The mask must be
// non-zero and its bits contiguous.
int scaled(quint32 raw, quint32 mask)
{
    const int shift = std::countr_zero(mask);
    const double maximum = mask >> shift;
    return static_cast<int>(std::lround(((raw & mask) >> shift) * 255.0 / maximum));
}

// An alpha mask of 0 means the format has no alpha, so the colour is opaque and scaled is not
// called with an empty mask. The masks are captured by value because the returned function
// outlives this call.
std::function<QRgb(quint32)> fromMasks(quint32 red, quint32 green, quint32 blue, quint32 alpha)
{
    return [=](quint32 raw) {
        return qRgba(scaled(raw, red), scaled(raw, green), scaled(raw, blue),
                     alpha ? scaled(raw, alpha) : 255);
    };
}

struct FormatCase
{
    const char *name;
    quint32 headerBytes;
    quint16 bits;
    quint32 compression;
    // In the order red, green, blue, then alpha if there is one; empty when the header carries no
    // masks.
    std::vector<quint32> masks;
    bool topDown;
    // Maps a raw pixel value, as packed into the file, to the colour the loader must produce.
    std::function<QRgb(quint32)> expected;
};

class BitmapFormats : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(BitmapFormats, decodesEveryPixel)
{
    const FormatCase &row = GetParam();
    BitmapFile file;
    file.headerBytes = row.headerBytes;
    file.width = kWidth;
    // A negative height marks rows stored from the top down.
    file.height = row.topDown ? -kHeight : kHeight;
    file.bits = row.bits;
    file.compression = row.compression;
    file.masks = row.masks;
    // The table is always full, 2 entries for one bit up to 256 for eight, which matches
    // coloursUsed staying 0.
    if (row.bits <= 8) {
        for (quint32 i = 0; i < (1u << row.bits); ++i)
            file.palette.push_back(paletteColour(i));
    }

    std::vector<std::vector<quint32>> stored(kHeight, std::vector<quint32>(kWidth));
    QImage expected(kWidth, kHeight, QImage::Format_ARGB32);
    // Needs 64 bits, since at 32 bits per pixel the range is 2^32.
    const quint64 range = quint64{1} << row.bits;
    for (int r = 0; r < kHeight; ++r) {
        for (int x = 0; x < kWidth; ++x) {
            // The multiplier is odd, so neighbouring pixels get different values at every depth,
            // and at eight bits all 35 differ, starting with 177. The product exceeds 32 bits and
            // is therefore formed in 64.
            const quint32 raw = static_cast<quint32>((quint64{2654435761u} * (r * kWidth + x + 1)) % range);
            stored[static_cast<size_t>(r)][static_cast<size_t>(x)] = raw;
            // Stored row 0 is the bottom line of a bottom-up picture, so it lands at y = 4;
            // top-down rows keep their number.
            expected.setPixel(x, row.topDown ? r : kHeight - 1 - r, row.expected(raw));
        }
    }
    file.pixels = packRows(stored, row.bits);

    const PictureLoadResult loaded = loadPictureFromBytes(file.encode());
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_TRUE(samePixels(loaded.image, expected));
}

const auto indexed = [](quint32 raw) { return paletteColour(raw); };
// packRows writes the low byte first, so 0x112233 is stored as 33 22 11, blue first. Bits above 23
// are dropped and the result is opaque, which is what the 32-bit row without masks relies on.
const auto bgr = [](quint32 raw) {
    return qRgb(static_cast<int>((raw >> 16) & 0xFF), static_cast<int>((raw >> 8) & 0xFF),
                static_cast<int>(raw & 0xFF));
};

// Compression 0 at 16 bits carries no masks and must be read as 5-5-5. Compression 3 and 6 supply
// masks, placed after a 40-byte header but inside the 108 and 124-byte ones. The ten-bit fields
// check that wide channels are scaled down to eight bits, not cut off.
INSTANTIATE_TEST_SUITE_P(
    Depths, BitmapFormats,
    ::testing::Values(FormatCase{"oneBit", 40, 1, 0, {}, false, indexed},
                      FormatCase{"twoBit", 40, 2, 0, {}, false, indexed},
                      FormatCase{"fourBit", 40, 4, 0, {}, false, indexed},
                      FormatCase{"eightBit", 40, 8, 0, {}, false, indexed},
                      FormatCase{"eightBitTopDown", 40, 8, 0, {}, true, indexed},
                      FormatCase{
                          "sixteenBitDefault555", 40, 16, 0, {}, false, fromMasks(0x7C00, 0x03E0, 0x001F, 0)},
                      FormatCase{"sixteenBitFields565",
                                 40,
                                 16,
                                 3,
                                 {0xF800, 0x07E0, 0x001F},
                                 false,
                                 fromMasks(0xF800, 0x07E0, 0x001F, 0)},
                      FormatCase{"sixteenBitV4Argb4444",
                                 108,
                                 16,
                                 3,
                                 {0x0F00, 0x00F0, 0x000F, 0xF000},
                                 false,
                                 fromMasks(0x0F00, 0x00F0, 0x000F, 0xF000)},
                      FormatCase{"twentyFourBit", 40, 24, 0, {}, false, bgr},
                      FormatCase{"twentyFourBitTopDown", 40, 24, 0, {}, true, bgr},
                      FormatCase{"thirtyTwoBitIgnoresFourthByte", 40, 32, 0, {}, false, bgr},
                      FormatCase{"thirtyTwoBitV5WithAlpha",
                                 124,
                                 32,
                                 3,
                                 {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                                 false,
                                 fromMasks(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)},
                      FormatCase{"thirtyTwoBitAlphaFieldsAfterHeaderTopDown",
                                 40,
                                 32,
                                 6,
                                 {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                                 true,
                                 fromMasks(0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000)},
                      FormatCase{"thirtyTwoBitTenBitFields",
                                 40,
                                 32,
                                 3,
                                 {0x3FF00000, 0x000FFC00, 0x000003FF},
                                 false,
                                 fromMasks(0x3FF00000, 0x000FFC00, 0x000003FF, 0)},
                      FormatCase{"os2CoreEightBit", 12, 8, 0, {}, false, indexed},
                      FormatCase{"os2CoreTwentyFourBit", 12, 24, 0, {}, false, bgr},
                      FormatCase{"os2SecondHeaderFourBit", 64, 4, 0, {}, false, indexed}),
    RowName());

// Makes a picture one row high and as wide as the pixel list, with the masks inside the 124-byte
// header.
BitmapFile oneRowOf32Bit(std::vector<quint32> pixels, std::vector<quint32> masks)
{
    BitmapFile file;
    file.headerBytes = 124;
    file.width = static_cast<qint32>(pixels.size());
    file.bits = 32;
    file.compression = 3;
    file.masks = std::move(masks);
    file.pixels = packRows({pixels}, 32);
    return file;
}

// An alpha channel that is zero throughout counts as unused, so the colours must come out opaque
// instead of the picture vanishing.
TEST(BitmapAlpha, alphaMaskButEveryAlphaZero_isOpaque)
{
    const BitmapFile file = oneRowOf32Bit({0x00102030, 0x00405060}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000});
    const QImage image = loadPictureFromBytes(file.encode()).image;
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0x40, 0x50, 0x60));
}

// A single non-zero alpha, here 0x80, makes the channel count for the whole picture, so the first
// pixel stays fully transparent. Only its alpha is compared, leaving its colour open.
TEST(BitmapAlpha, oneAlphaSet_keepsTheOthersTransparent)
{
    const BitmapFile file = oneRowOf32Bit({0x00102030, 0x80405060}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000});
    const QImage image = loadPictureFromBytes(file.encode()).image;
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(1, 0), qRgba(0x40, 0x50, 0x60, 0x80));
}

struct OffsetCase
{
    const char *name;
    // Without a value, encode writes the position right after the colour table.
    std::optional<quint32> pixelOffset;
    // Filler placed between the headers and the pixels.
    QByteArray gap;
};

class BitmapPixelOffset : public ::testing::TestWithParam<OffsetCase>
{
};

TEST_P(BitmapPixelOffset, findsThePixels)
{
    BitmapFile file;
    file.width = 2;
    // Two 24-bit pixels take 6 bytes, which packRows pads to 8.
    file.pixels = GetParam().gap + packRows({{0x112233, 0x445566}}, 24);
    file.pixelOffset = GetParam().pixelOffset;
    const QImage image = loadPictureFromBytes(file.encode()).image;
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0x44, 0x55, 0x66));
}

// The headers end at byte 54, so the six filler bytes move the pixels to 60; starting too early
// would read 0x7F as colour. Offsets of 0 and 100000, the latter far beyond the 62-byte file, must
// both fall back to 54.
INSTANTIATE_TEST_SUITE_P(Offsets, BitmapPixelOffset,
                         ::testing::Values(OffsetCase{"afterTheTable", std::nullopt, {}},
                                           OffsetCase{"pastAGap", 14 + 40 + 6, QByteArray(6, '\x7F')},
                                           OffsetCase{"zeroMeansAfterTheTable", 0, {}},
                                           OffsetCase{"pastTheEndMeansAfterTheTable", 100000, {}}),
                         RowName());

} // namespace
} // namespace glyfana
