#include "bitmap_builder.h"
#include "pixel_compare.h"

#include "core/picture/picture_loader.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace glyfana {
namespace {

using testing::BitmapFile;
using testing::packRows;
using testing::pictureFromRows;
using testing::putLittle16;
using testing::putLittle32;
using testing::samePixels;
using testing::sixteenColours;

// An icon (type 1) or cursor (type 2) file whose entries hold the given bytes, in order.
QByteArray iconFile(quint16 type, const std::vector<QByteArray> &entries, quint16 declaredCount = 0)
{
    QByteArray out;
    putLittle16(out, 0);
    putLittle16(out, type);
    putLittle16(out, declaredCount ? declaredCount : static_cast<quint16>(entries.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(entries.size());
    for (const QByteArray &entry : entries) {
        // The directory's own size fields are left zero: the entries' headers are what count.
        putLittle32(out, 0);
        putLittle16(out, 1);
        putLittle16(out, 0);
        putLittle32(out, static_cast<quint32>(entry.size()));
        putLittle32(out, offset);
        offset += static_cast<quint32>(entry.size());
    }
    for (const QByteArray &entry : entries)
        out += entry;
    return out;
}

// One-bit mask rows, bottom row first, from strings top row first: 'x' lets the ground through.
QByteArray maskRows(const std::vector<const char *> &rows)
{
    std::vector<std::vector<quint32>> stored;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::vector<quint32> bits;
        for (const char *c = *row; *c; ++c)
            bits.push_back(*c == 'x' ? 1 : 0);
        stored.push_back(bits);
    }
    return packRows(stored, 1);
}

// An indexed icon bitmap: every pixel the same index, the mask as given.
QByteArray indexedEntry(int width, int height, int bits, quint32 index, const QByteArray &mask)
{
    BitmapFile bitmap;
    bitmap.width = width;
    bitmap.height = 2 * height;
    bitmap.bits = static_cast<quint16>(bits);
    for (quint32 i = 0; i < (1u << bits); ++i)
        bitmap.palette.push_back(sixteenColours()[i % 16]);
    bitmap.pixels =
        packRows(std::vector<std::vector<quint32>>(static_cast<size_t>(height),
                                                   std::vector<quint32>(static_cast<size_t>(width), index)),
                 bits) +
        mask;
    return bitmap.infoAndPixels();
}

QByteArray clearMask(int width, int height)
{
    return QByteArray(static_cast<qsizetype>((width + 31) / 32 * 4 * height), '\0');
}

QByteArray trueColourEntry(int width, int height, quint32 pixel, const QByteArray &mask)
{
    BitmapFile bitmap;
    bitmap.width = width;
    bitmap.height = 2 * height;
    bitmap.bits = 32;
    bitmap.pixels =
        packRows(std::vector<std::vector<quint32>>(static_cast<size_t>(height),
                                                   std::vector<quint32>(static_cast<size_t>(width), pixel)),
                 32) +
        mask;
    return bitmap.infoAndPixels();
}

QByteArray pngOf(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

struct ChoiceCase
{
    const char *name;
    std::vector<QByteArray> entries;
    QSize expectedSize;
    QRgb expectedPixel;
};

class IconEntryChoice : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(IconEntryChoice, takesTheLargestDeepestEntryThatDecodes)
{
    const ChoiceCase &row = GetParam();
    const PictureLoadResult loaded = loadPictureFromBytes(iconFile(1, row.entries));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.image.size(), row.expectedSize);
    EXPECT_EQ(loaded.image.pixel(0, 0), row.expectedPixel);
}

QByteArray brokenPng(int width, int height)
{
    QByteArray png = pngOf(QImage(width, height, QImage::Format_ARGB32));
    png.truncate(40);
    return png + QByteArray(20, '\x55');
}

INSTANTIATE_TEST_SUITE_P(
    Entries, IconEntryChoice,
    ::testing::Values(ChoiceCase{"largerSecond",
                                 {indexedEntry(16, 16, 4, 1, clearMask(16, 16)),
                                  indexedEntry(32, 32, 8, 2, clearMask(32, 32))},
                                 QSize(32, 32),
                                 sixteenColours()[2]},
                      ChoiceCase{"largerFirst",
                                 {indexedEntry(32, 32, 8, 2, clearMask(32, 32)),
                                  indexedEntry(16, 16, 4, 1, clearMask(16, 16))},
                                 QSize(32, 32),
                                 sixteenColours()[2]},
                      ChoiceCase{"sameSizeDeeperWins",
                                 {indexedEntry(8, 8, 4, 1, clearMask(8, 8)),
                                  trueColourEntry(8, 8, 0xFF102030, clearMask(8, 8))},
                                 QSize(8, 8),
                                 qRgb(0x10, 0x20, 0x30)},
                      ChoiceCase{"brokenLargestFallsBack",
                                 {brokenPng(64, 64), indexedEntry(16, 16, 4, 3, clearMask(16, 16))},
                                 QSize(16, 16),
                                 sixteenColours()[3]},
                      ChoiceCase{"unreadableHeaderSkipped",
                                 {QByteArray(40, '\x01'), indexedEntry(4, 4, 1, 1, clearMask(4, 4))},
                                 QSize(4, 4),
                                 sixteenColours()[1]}),
    [](const ::testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

struct MaskCase
{
    const char *name;
    quint16 fileType;
    QByteArray entry;
    std::vector<const char *> expected;
};

class IconTransparency : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(IconTransparency, groundShowsWhereTheIconSaysSo)
{
    const MaskCase &row = GetParam();
    const PictureLoadResult loaded = loadPictureFromBytes(iconFile(row.fileType, {row.entry}));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    std::vector<QRgb> palette = sixteenColours();
    palette[0] = qRgb(0x10, 0x20, 0x30);
    EXPECT_TRUE(samePixels(loaded.image, pictureFromRows(row.expected, palette)));
}

const std::vector<const char *> kMaskPattern{"x..x", ".xx.", "...."};

INSTANTIATE_TEST_SUITE_P(
    Masks, IconTransparency,
    ::testing::Values(
        MaskCase{
            "iconAndMask", 1, indexedEntry(4, 3, 8, 5, maskRows(kMaskPattern)), {".55.", "5..5", "5555"}},
        MaskCase{
            "cursorAndMask", 2, indexedEntry(4, 3, 1, 1, maskRows(kMaskPattern)), {".11.", "1..1", "1111"}},
        MaskCase{"thirtyTwoBitWithoutAlphaUsesTheMask",
                 1,
                 trueColourEntry(4, 3, 0x00102030, maskRows(kMaskPattern)),
                 {".00.", "0..0", "0000"}},
        MaskCase{"thirtyTwoBitAlphaOverridesTheMask",
                 1,
                 trueColourEntry(4, 3, 0xFF102030, maskRows({"xxxx", "xxxx", "xxxx"})),
                 {"0000", "0000", "0000"}},
        MaskCase{"missingMaskIsOpaque", 1, indexedEntry(4, 3, 4, 2, {}), {"2222", "2222", "2222"}}),
    [](const ::testing::TestParamInfo<MaskCase> &info) { return std::string(info.param.name); });

TEST(IconPng, pngEntryKeepsItsAlpha)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(2, 1, qRgba(10, 20, 30, 128));
    const PictureLoadResult loaded = loadPictureFromBytes(iconFile(1, {pngOf(picture)}));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.image.format(), QImage::Format_ARGB32);
    EXPECT_TRUE(samePixels(loaded.image, picture));
}

TEST(IconRefusal, directoryLongerThanTheFile_isRefused)
{
    const QByteArray file = iconFile(1, {indexedEntry(4, 4, 1, 1, clearMask(4, 4))}, 3000);
    EXPECT_FALSE(loadPictureFromBytes(file).ok());
}

TEST(IconRefusal, entryBeyondTheLimits_isTooLarge)
{
    BitmapFile bitmap;
    bitmap.width = 20000;
    bitmap.height = 2;
    bitmap.bits = 1;
    const PictureLoadResult loaded = loadPictureFromBytes(iconFile(1, {bitmap.infoAndPixels()}));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error, QString::fromUtf16(u"画像が大きすぎます。"));
}

// A PNG stream whose header claims the given size; its pixels do not matter.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = pngOf(QImage(1, 1, QImage::Format_ARGB32));
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    return png;
}

TEST(IconRefusal, pngClaimingAnAbsurdSize_isTooLarge)
{
    const PictureLoadResult loaded = loadPictureFromBytes(iconFile(1, {pngClaiming(0xFFFFFFFF, 0xFFFFFFFF)}));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error, QString::fromUtf16(u"画像が大きすぎます。"));
}

TEST(IconRefusal, pngClaimingAnAbsurdSize_givesWayToASoundEntry)
{
    const PictureLoadResult loaded = loadPictureFromBytes(
        iconFile(1, {pngClaiming(0xFFFFFFFF, 0xFFFFFFFF), pngClaiming(0xFFFFFFFE, 0xFFFFFFFF),
                     indexedEntry(4, 4, 1, 1, clearMask(4, 4))}));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.image.size(), QSize(4, 4));
}

TEST(IconRefusal, entryOutsideTheFile_isRefused)
{
    QByteArray file = iconFile(1, {indexedEntry(4, 4, 1, 1, clearMask(4, 4))});
    file.truncate(6 + 16);
    const PictureLoadResult loaded = loadPictureFromBytes(file);
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error, QString::fromUtf16(u"画像ファイルとして読み込めません。"));
}

} // namespace
} // namespace glyfana
