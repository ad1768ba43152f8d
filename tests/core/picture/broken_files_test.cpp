/*
 * Feeds damaged, lying or oversized picture bytes to loadPictureFromBytes and checks that each is
 * refused with the right message or decoded at its full size. Most inputs come from BitmapFile,
 * whose fields are set one by one and then encoded; a few are data files cut at every length. Two
 * further suites call the size predicates directly, one for the tight bound on any claimed picture
 * and one for the larger bound on pictures whose pixels are really held. The expected messages
 * separate bytes that are no picture from a picture that is too large.
 */
#include "bitmap_builder.h"

#include "core/picture/picture_limits.h"
#include "core/picture/picture_loader.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFile>

#include <climits>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

using testing::BitmapFile;
using testing::packRows;

const QString kNotAPicture = QString::fromUtf16(u"画像ファイルとして読み込めません。");
const QString kTooLarge = QString::fromUtf16(u"画像が大きすぎます。");

// Gives an empty array when the file cannot be opened. TruncatedFiles asserts that its input is
// not empty, so a missing data file fails there instead of passing with no prefixes tried.
QByteArray dataFile(const char *name)
{
    QFile file(QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each row takes 9 bytes padded to 12. The first row given is stored first and is therefore the
// bottom one, so the pixel with value 1 ends up at (0, 1).
QByteArray smallBitmap()
{
    BitmapFile file;
    file.width = 3;
    file.height = 2;
    file.pixels = packRows({{1, 2, 3}, {4, 5, 6}}, 24);
    return file.encode();
}

struct TruncationCase
{
    const char *name;
    QByteArray file;
    // Shorter prefixes lack part of the headers or colour table and must be refused.
    qsizetype headersEnd;
};

class TruncatedFiles : public ::testing::TestWithParam<TruncationCase>
{
};

TEST_P(TruncatedFiles, everyPrefixIsRefusedOrDecodedAtFullSize)
{
    const TruncationCase &row = GetParam();
    ASSERT_FALSE(row.file.isEmpty());
    // The loader's own result for the whole file is the reference; the assertion below stops the
    // test if even that does not decode.
    const QSize fullSize = loadPictureFromBytes(row.file).image.size();
    ASSERT_FALSE(fullSize.isEmpty());
    // Past headersEnd both outcomes are accepted: a prefix may be refused, but one that decodes
    // must keep the full size and carry no error, so a short file cannot yield a smaller picture.
    for (qsizetype length = 0; length < row.file.size(); ++length) {
        const PictureLoadResult loaded = loadPictureFromBytes(row.file.left(length));
        if (length < row.headersEnd) {
            EXPECT_FALSE(loaded.ok()) << "prefix of " << length << " bytes";
            EXPECT_EQ(loaded.error.text(), kNotAPicture) << "prefix of " << length << " bytes";
        } else if (loaded.ok()) {
            EXPECT_EQ(loaded.image.size(), fullSize) << "prefix of " << length << " bytes";
            EXPECT_TRUE(loaded.error.isEmpty());
        }
    }
}

// The sums follow the file layout. A bitmap has 14 bytes of file header and 40 of info header,
// then four bytes for each colour: 1024 for 256 colours, 64 for 16. An icon or cursor starts with
// a 6-byte directory header and one 16-byte entry, which makes 22, and the two-colour cursor adds
// 8 for its table.
INSTANTIATE_TEST_SUITE_P(Files, TruncatedFiles,
                         ::testing::Values(TruncationCase{"bitmap24", smallBitmap(), 14 + 40},
                                           TruncationCase{"runLength8", dataFile("rle8.rle"), 14 + 40 + 1024},
                                           TruncationCase{"runLength4", dataFile("rle4.rle"), 14 + 40 + 64},
                                           TruncationCase{"cursor", dataFile("mono32.cur"), 22 + 40 + 8},
                                           TruncationCase{"icon", dataFile("qt.ico"), 22 + 40}),
                         RowName());

TEST(TruncatedFiles, missingRowsStayTransparent)
{
    // Pixels the file does not hold become transparent instead of black, so a cut picture can be
    // told from a dark one.
    QByteArray file = smallBitmap();
    // Keep the bottom row (stored first) and cut the top one.
    file.truncate(file.size() - 12);
    const QImage image = loadPictureFromBytes(file).image;
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 1));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

struct HeaderCase
{
    const char *name;
    qint32 width;
    qint32 height;
    quint16 bits;
    quint32 compression;
    QString error;
};

class RefusedHeaders : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(RefusedHeaders, isRefusedWithItsMessage)
{
    const HeaderCase &row = GetParam();
    BitmapFile file;
    file.width = row.width;
    file.height = row.height;
    file.bits = row.bits;
    file.compression = row.compression;
    // Depths up to eight bits get a full colour table, 128 entries for the unknown depth 7, so a
    // missing table cannot be the cause of the refusal.
    if (row.bits <= 8)
        file.palette.assign(std::size_t{1} << row.bits, qRgb(1, 2, 3));
    // Enough for the 4 x 4 cases, which need at most 4 * 12 = 48 bytes, so those are refused for
    // their header and not for lacking pixels.
    file.pixels = QByteArray(64, '\x11');
    const PictureLoadResult loaded = loadPictureFromBytes(file.encode());
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.image.isNull());
    EXPECT_EQ(loaded.error.text(), row.error);
}

// A negative height means rows stored top down, so its absolute value is what gets bounded.
// INT_MIN has no positive counterpart in 32 bits, and INT_MAX squared times four bytes does not
// fit a signed 64-bit number, so both rows also guard the arithmetic of the check.
INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedHeaders,
    ::testing::Values(HeaderCase{"zeroWidth", 0, 4, 24, 0, kNotAPicture},
                      HeaderCase{"negativeWidth", -4, 4, 24, 0, kNotAPicture},
                      HeaderCase{"zeroHeight", 4, 0, 24, 0, kNotAPicture},
                      HeaderCase{"widerThanTheLimit", 16385, 1, 1, 0, kTooLarge},
                      HeaderCase{"tallerThanTheLimitTopDown", 1, -16385, 1, 0, kTooLarge},
                      HeaderCase{"mostNegativeHeight", 1, INT_MIN, 1, 0, kTooLarge},
                      HeaderCase{"absurdWidth", INT_MAX, INT_MAX, 24, 0, kTooLarge},
                      HeaderCase{"moreBytesThanTheLimit", 5793, 5793, 1, 0, kTooLarge},
                      HeaderCase{"runLengthTooLarge", 16384, 16384, 8, 1, kTooLarge},
                      HeaderCase{"unknownDepth", 4, 4, 7, 0, kNotAPicture},
                      HeaderCase{"runLength8WithFourBits", 4, 4, 4, 1, kNotAPicture},
                      HeaderCase{"bitfieldsWithTwentyFourBits", 4, 4, 24, 3, kNotAPicture},
                      HeaderCase{"jpegInside", 4, 4, 24, 4, kNotAPicture},
                      HeaderCase{"pngInside", 4, 4, 24, 5, kNotAPicture}),
    RowName());

// Shared by both limit suites below. The sides are 64-bit, so a caller can pass values beyond the
// 32-bit range.
struct LimitCase
{
    const char *name;
    std::int64_t width;
    std::int64_t height;
    bool allowed;
};

class PictureLimits : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(PictureLimits, boundsAreInclusive)
{
    EXPECT_EQ(pictureSizeAllowed(GetParam().width, GetParam().height), GetParam().allowed);
}

// The largest allowed area is 16384 * 2048 = 33554432 pixels, or 128 MiB at four bytes each. 5792
// squared is 33547264 and fits, 5793 squared is 33558849 and does not. The side limit of 16384
// applies on its own, even to a single row.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureLimits,
                         ::testing::Values(LimitCase{"fullWidthAtTheByteLimit", 16384, 2048, true},
                                           LimitCase{"oneRowOverTheByteLimit", 16384, 2049, false},
                                           LimitCase{"fullHeightAtTheByteLimit", 2048, 16384, true},
                                           LimitCase{"widestSingleRow", 16384, 1, true},
                                           LimitCase{"widerThanTheSideLimit", 16385, 1, false},
                                           LimitCase{"squareUnderTheByteLimit", 5792, 5792, true},
                                           LimitCase{"squareOverTheByteLimit", 5793, 5793, false},
                                           LimitCase{"empty", 0, 1, false}),
                         RowName());

class HeldPictureLimits : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(HeldPictureLimits, boundsAreInclusive)
{
    EXPECT_EQ(heldPictureSizeAllowed(GetParam().width, GetParam().height), GetParam().allowed);
}

// Here the area may reach 16384 * 8192 = 134217728 pixels, four times the tight bound, while the
// side limit stays the same. 9000 x 9000 passes here but not under pictureSizeAllowed, which is
// why RefusedBytes uses that size.
INSTANTIATE_TEST_SUITE_P(Sizes, HeldPictureLimits,
                         ::testing::Values(LimitCase{"fullWidthAtThePixelLimit", 16384, 8192, true},
                                           LimitCase{"oneRowOverThePixelLimit", 16384, 8193, false},
                                           LimitCase{"nineThousandSquare", 9000, 9000, true},
                                           LimitCase{"squareOverThePixelLimit", 11586, 11586, false},
                                           LimitCase{"widerThanTheSideLimit", 16385, 1, false},
                                           LimitCase{"empty", 1, 0, false}),
                         RowName());

// A header may claim a picture past the tight bound; only pixels the file really holds, stored
// uncompressed, earn the larger one.
TEST(RefusedBytes, largePictureWhoseFileLacksItsPixels_isTooLarge)
{
    for (const quint32 compression : {0u, 1u}) {
        BitmapFile file;
        file.width = 9000;
        file.height = 9000;
        file.bits = compression == 1 ? 8 : 24;
        file.compression = compression;
        file.palette.assign(compression == 1 ? 256 : 0, qRgb(1, 2, 3));
        // The 24-bit picture would need 27000 * 9000 = 243000000 bytes, so 4096 are far too few.
        // The run-length variant stays under the tight bound whatever its data holds, because it
        // is compressed.
        file.pixels = QByteArray(4096, '\1');
        const PictureLoadResult loaded = loadPictureFromBytes(file.encode());
        EXPECT_FALSE(loaded.ok()) << compression;
        EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"画像が大きすぎます。")) << compression;
    }
}

// TruncatedFiles leaves the outcome open when a file ends right after its headers; this pins it to
// a refusal.
TEST(RefusedBytes, headerOnlyWithoutPixels_isRefused)
{
    BitmapFile file;
    file.width = 2;
    const PictureLoadResult loaded = loadPictureFromBytes(file.encode());
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.text(), kNotAPicture);
}

TEST(RefusedBytes, unknownInfoHeaderSize_isRefused)
{
    BitmapFile file;
    // Too small for any info header the format defines.
    file.headerBytes = 8;
    file.pixels = QByteArray(16, '\0');
    EXPECT_EQ(loadPictureFromBytes(file.encode()).error.text(), kNotAPicture);
}

} // namespace
} // namespace glyfana
