/*
 * Builds icon and cursor files in memory and checks how loadPictureFromBytes picks an entry,
 * applies its transparency and refuses damaged input. Small builders make bitmap or PNG entries,
 * iconFile wraps them in a directory, and the tests compare the loaded size, pixels or message.
 * Broken PNG streams must also leave standard error empty, which standardErrorOf captures around
 * the load. The last tests cover pixels that invert the ground: the loader returns them apart from
 * the image, in groundXor, and the view functions need both to draw the result.
 */
#include "bitmap_builder.h"
#include "pixel_compare.h"
#include "png_builder.h"

#include "core/picture/picture_loader.h"
#include "core/picture/picture_view.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>

#include <functional>
#include <ostream>

#include <unistd.h>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

using testing::BitmapFile;
using testing::headerChunk;
using testing::iconFile;
using testing::packRows;
using testing::pictureFromRows;
using testing::pngFromChunks;
using testing::putLittle16;
using testing::putLittle32;
using testing::samePixels;
using testing::sixteenColours;
using testing::standardErrorOf;

// One-bit mask rows, bottom row first, from strings top row first: 'x' lets the ground through.
QByteArray maskRows(const std::vector<const char *> &rows)
{
    // Walking the rows backwards turns top-first text into the stored order: "x..x", ".xx.",
    // "...." becomes 0000, 0110, 1001.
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
    // An icon's info header counts the colour rows and the mask rows together, so the height is
    // twice that of the picture. trueColourEntry does the same.
    bitmap.height = 2 * height;
    bitmap.bits = static_cast<quint16>(bits);
    // The table needs an entry for every index the depth allows, so the sixteen colours repeat up
    // to 256 at eight bits. Index 2 therefore means the same colour at four and at eight bits.
    for (quint32 i = 0; i < (1u << bits); ++i)
        bitmap.palette.push_back(sixteenColours()[i % 16]);
    // The mask must follow the colour rows directly. An empty one leaves the entry without any
    // mask, which the missingMaskIsOpaque case relies on.
    bitmap.pixels =
        packRows(std::vector<std::vector<quint32>>(static_cast<size_t>(height),
                                                   std::vector<quint32>(static_cast<size_t>(width), index)),
                 bits) +
        mask;
    return bitmap.infoAndPixels();
}

// Mask rows take one bit a pixel, padded to four bytes: width 16 gives (16 + 31) / 32 * 4 = 4
// bytes, so a 16 x 16 mask has 64. Zero bits leave the whole picture opaque.
QByteArray clearMask(int width, int height)
{
    return QByteArray(static_cast<qsizetype>((width + 31) / 32 * 4 * height), '\0');
}

// The pixel is written as 0xAARRGGBB. With a top byte of zero in every pixel the entry has no
// alpha of its own and the mask decides.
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

// The kind of PNG follows from the image's format, which soundStreamsOfEveryKind_decode uses to
// get different streams.
QByteArray pngOf(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// The bitmap entries are filled with one colour each, so the size together with the pixel at (0,
// 0) tells which entry the loader took.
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
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_EQ(loaded.image.size(), row.expectedSize);
    EXPECT_EQ(loaded.image.pixel(0, 0), row.expectedPixel);
}

// The signature and header chunk take 33 bytes, so a cut at 40 keeps the claimed size readable
// while the rest is filler. The loader can thus rank the entry by its size and fail only when
// decoding it.
QByteArray brokenPng(int width, int height)
{
    QByteArray png = pngOf(QImage(width, height, QImage::Format_ARGB32));
    png.truncate(40);
    return png + QByteArray(20, '\x55');
}

// The first two cases swap the order of the same entries, so position in the directory must not
// matter. At equal size the 32-bit entry beats the 4-bit one. The last two cases need the loader
// to go on to another entry after one fails, whether in its pixels or already in its header.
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
    RowName());

// In the expected rows a dot is a pixel where the ground shows, and a digit is an index into the
// palette the test sets up. The file type is 1 for an icon and 2 for a cursor.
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
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    std::vector<QRgb> palette = sixteenColours();
    // Gives the digit 0 the colour used by the true-colour entries, so the same text patterns
    // serve them too. The indexed cases use 5, 1 and 2 and are not affected.
    palette[0] = qRgb(0x10, 0x20, 0x30);
    EXPECT_TRUE(samePixels(loaded.image, pictureFromRows(row.expected, palette)));
}

const std::vector<const char *> kMaskPattern{"x..x", ".xx.", "...."};

// The two 32-bit cases form a pair. With alpha zero everywhere the mask cuts the shape; with alpha
// 0xFF the picture stays opaque although every mask bit is set.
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
    RowName());

TEST(IconPng, pngEntryKeepsItsAlpha)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    // Half transparency shows whether alpha is kept exactly: a detour through premultiplied
    // colours could round 10, 20, 30 to other values.
    picture.setPixel(2, 1, qRgba(10, 20, 30, 128));
    const PictureLoadResult loaded = loadPictureFromBytes(iconFile(1, {pngOf(picture)}));
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_EQ(loaded.image.format(), QImage::Format_ARGB32);
    EXPECT_TRUE(samePixels(loaded.image, picture));
}

TEST(IconRefusal, directoryLongerThanTheFile_isRefused)
{
    // The directory claims 3000 entries, which alone would take 6 + 3000 * 16 = 48006 bytes, far
    // more than the single small entry provides.
    const QByteArray file = iconFile(1, {indexedEntry(4, 4, 1, 1, clearMask(4, 4))}, 3000);
    EXPECT_FALSE(loadPictureFromBytes(file).ok());
}

TEST(IconRefusal, entryBeyondTheLimits_isTooLarge)
{
    BitmapFile bitmap;
    bitmap.width = 20000;
    // One picture row plus one mask row. No pixels follow, so the expected message requires the
    // width of 20000 to be judged before the missing data is noticed.
    bitmap.height = 2;
    bitmap.bits = 1;
    const PictureLoadResult loaded = loadPictureFromBytes(iconFile(1, {bitmap.infoAndPixels()}));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"画像が大きすぎます。"));
}

// A PNG stream whose header claims the given size; its pixels do not matter.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = pngOf(QImage(1, 1, QImage::Format_ARGB32));
    // Width and height sit at bytes 16 and 20 of a PNG, high byte first. The header's checksum
    // still belongs to the 1 x 1 picture, so a test that expects the size message needs the size
    // judged without relying on that checksum.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    return png;
}

// As signed 32-bit numbers these sides would read as -1, and their product does not fit a signed
// 64-bit number. The answer must still be that the picture is too large.
TEST(IconRefusal, pngClaimingAnAbsurdSize_isTooLarge)
{
    const PictureLoadResult loaded = loadPictureFromBytes(iconFile(1, {pngClaiming(0xFFFFFFFF, 0xFFFFFFFF)}));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"画像が大きすぎます。"));
}

// An oversized entry does not end the search, even when two of them come first; the size message
// is for icons where nothing else decodes.
TEST(IconRefusal, pngClaimingAnAbsurdSize_givesWayToASoundEntry)
{
    const PictureLoadResult loaded = loadPictureFromBytes(
        iconFile(1, {pngClaiming(0xFFFFFFFF, 0xFFFFFFFF), pngClaiming(0xFFFFFFFE, 0xFFFFFFFF),
                     indexedEntry(4, 4, 1, 1, clearMask(4, 4))}));
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_EQ(loaded.image.size(), QSize(4, 4));
}

TEST(IconRefusal, entryOutsideTheFile_isRefused)
{
    QByteArray file = iconFile(1, {indexedEntry(4, 4, 1, 1, clearMask(4, 4))});
    // Keeps the 6-byte header and the one 16-byte directory entry, so the directory is whole but
    // the data it points to is gone.
    file.truncate(6 + 16);
    const PictureLoadResult loaded = loadPictureFromBytes(file);
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"画像ファイルとして読み込めません。"));
}

// Rows of a 4 x 4 eight-bit RGBA picture, each behind its filter byte, compressed.
QByteArray compressedRows(char filter)
{
    // Each row is 1 + 4 * 4 = 17 bytes, 68 in all. Tests that pass these rows under another header
    // rely on that count.
    QByteArray rows;
    for (int row = 0; row < 4; ++row)
        rows += filter + QByteArray(16, '\x7F');
    // qCompress puts a four-byte length before the zlib stream, which a PNG data chunk must not
    // contain.
    return qCompress(rows).mid(4);
}

// Holds a function instead of finished bytes, so each stream is built when its test runs and not
// while the global table is set up.
struct BrokenPngCase
{
    const char *name;
    std::function<QByteArray()> build;
};

class BrokenPngEntry : public ::testing::TestWithParam<BrokenPngCase>
{
};

// The PNG reader's library reports such streams on standard error itself; they must be turned
// away before it sees them, or kept quiet.
TEST_P(BrokenPngEntry, isRefusedWithoutAWordOnStandardError)
{
    // Built before the capture starts, so anything the building step might print is not blamed on
    // the loader.
    const QByteArray icon = iconFile(1, {GetParam().build()});
    PictureLoadResult loaded;
    const QByteArray written = standardErrorOf([&] { loaded = loadPictureFromBytes(icon); });
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"画像ファイルとして読み込めません。"));
    EXPECT_EQ(written.toStdString(), "");
}

// Apart from the first two, the streams are assembled by hand so that each has one chosen defect
// in an otherwise well-formed file. Colour type 6 at depth 8 is RGBA, the layout compressedRows
// produces for width 4.
const BrokenPngCase kBrokenPngs[] = {
    {"cutShort", [] { return pngOf(QImage(8, 8, QImage::Format_ARGB32)).left(40); }},
    {"garbageAfterTheHeader", [] { return brokenPng(16, 16); }},
    {"damagedDataChecksum",
     [] {
         QByteArray png =
             pngFromChunks({{"IHDR", headerChunk(4, 4, 8, 6)}, {"IDAT", compressedRows(0)}, {"IEND", {}}});
         // The closing IEND chunk is 12 bytes long, so the byte 13 from the end is the last one of
         // the data chunk's checksum. Flipping one bit there leaves the pixel data itself intact.
         png[png.size() - 13] = static_cast<char>(png[png.size() - 13] ^ 1);
         return png;
     }},
    {"pixelsNotCompressed",
     [] {
         return pngFromChunks(
             {{"IHDR", headerChunk(4, 4, 8, 6)}, {"IDAT", QByteArray(30, 'x')}, {"IEND", {}}});
     }},
    {"pixelsTooFew",
     [] {
         // The header promises eight rows and the data holds four, 68 of 136 bytes.
         return pngFromChunks({{"IHDR", headerChunk(4, 8, 8, 6)}, {"IDAT", compressedRows(0)}, {"IEND", {}}});
     }},
    {"unknownFilter",
     [] {
         // PNG defines filters 0 to 4 only.
         return pngFromChunks({{"IHDR", headerChunk(4, 4, 8, 6)}, {"IDAT", compressedRows(9)}, {"IEND", {}}});
     }},
    {"paletteMissing",
     [] {
         // Sixteen one-byte indices also make 17 bytes a row with the filter byte, so the data
         // fits the header and the absent palette is the sole defect.
         return pngFromChunks(
             {{"IHDR", headerChunk(16, 4, 8, 3)}, {"IDAT", compressedRows(0)}, {"IEND", {}}});
     }},
    {"unknownCriticalChunk",
     [] {
         // A capital first letter marks a chunk as critical, so a reader that does not know it may
         // not skip it.
         return pngFromChunks({{"IHDR", headerChunk(4, 4, 8, 6)},
                               {"ZZZZ", QByteArray(4, 'z')},
                               {"IDAT", compressedRows(0)},
                               {"IEND", {}}});
     }},
};

INSTANTIATE_TEST_SUITE_P(Streams, BrokenPngEntry, ::testing::ValuesIn(kBrokenPngs), RowName());

// The checks that turn broken streams away let every sound kind through.
TEST(IconPng, soundStreamsOfEveryKind_decode)
{
    const QImage kinds[] = {QImage(5, 3, QImage::Format_ARGB32), QImage(5, 3, QImage::Format_RGBA64),
                            QImage(5, 3, QImage::Format_Grayscale8), QImage(5, 3, QImage::Format_Mono),
                            QImage(5, 3, QImage::Format_Indexed8)};
    // Iterates over copies because each picture is changed before it is saved.
    for (QImage picture : kinds) {
        if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono)
            picture.setColorTable({qRgb(10, 20, 30), qRgb(40, 50, 60)});
        // Gives every format defined pixels. In the two palette formats the value is index 1,
        // valid because the table set just before has two colours.
        picture.fill(1);
        const PictureLoadResult loaded = loadPictureFromBytes(iconFile(1, {pngOf(picture)}));
        ASSERT_TRUE(loaded.ok()) << picture.format() << ": " << loaded.error.text().toStdString();
        EXPECT_EQ(loaded.image.size(), QSize(5, 3));
    }
    // Uses the same helpers as the broken streams but without a defect, which shows that those
    // fail for their damage and not for the way they are built.
    const QByteArray built =
        pngFromChunks({{"IHDR", headerChunk(4, 4, 8, 6)}, {"IDAT", compressedRows(0)}, {"IEND", {}}});
    EXPECT_TRUE(loadPictureFromBytes(iconFile(1, {built})).ok());
}

TEST(IconRefusal, iconOfSixtyFiveThousandBrokenPngs_isRefusedQuietly)
{
    const QByteArray broken =
        pngFromChunks({{"IHDR", headerChunk(64, 64, 8, 6)}, {"IDAT", QByteArray(30, 'x')}, {"IEND", {}}});
    // The largest number of entries the directory's 16-bit count can express.
    std::vector<QByteArray> entries(65535);
    // The entry's distance from the start of the vector is its index, and odd ones get one extra
    // zero byte, so neighbouring entries differ in length.
    for (QByteArray &entry : entries)
        entry = broken + QByteArray(static_cast<qsizetype>(&entry - entries.data()) % 2, '\0');
    const QByteArray icon = iconFile(1, entries);
    PictureLoadResult loaded;
    const QByteArray written = standardErrorOf([&] { loaded = loadPictureFromBytes(icon); });
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(written.toStdString(), "");
}

// However many entries a directory lists, only the best few are tried.
TEST(IconRefusal, soundEntryBehindManyBrokenOnes_isNotReached)
{
    // Every broken picture is larger than the 4 x 4 one and so ranks ahead of it, and each has its
    // own width, from 64 upwards.
    const auto iconWithBrokenFirst = [](int broken) {
        std::vector<QByteArray> entries;
        for (int i = 0; i < broken; ++i)
            entries.push_back(brokenPng(64 + i, 64));
        entries.push_back(indexedEntry(4, 4, 1, 1, clearMask(4, 4)));
        return iconFile(1, entries);
    };
    // With 15 broken entries the sound one is the sixteenth try and is reached; with 16 it would
    // be the seventeenth and is not. This pins the number of tries at 16.
    EXPECT_TRUE(loadPictureFromBytes(iconWithBrokenFirst(15)).ok());
    EXPECT_FALSE(loadPictureFromBytes(iconWithBrokenFirst(16)).ok());
}

// A 16 x 16 one-bit I-beam cursor: '.' lets the ground through (black under a set mask bit), 'i'
// inverts it (white under a set bit), '#' is opaque black, 'o' opaque white.
const std::vector<const char *> kIBeam = {
    "##..............", "#o..............", "................", "....iii.iii.....",
    ".......i........", ".......i........", ".......i........", ".......i........",
    ".......i........", ".......i........", ".......i........", ".......i........",
    "....iii.iii.....", "................", "..............o#", "..............##",
};

QByteArray oneBitIcon(const std::vector<const char *> &rows)
{
    // Splits each character into a colour bit and a mask bit: '.' is black under a set mask bit,
    // 'i' white under a set one, '#' black and 'o' white under a clear one. The sizes below are
    // fixed, so the input must be 16 rows of 16 characters.
    std::vector<std::vector<quint32>> colours;
    std::vector<const char *> mask;
    std::vector<std::string> maskText;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::vector<quint32> line;
        for (const char *c = *row; *c; ++c)
            line.push_back(*c == 'i' || *c == 'o' ? 1 : 0);
        colours.push_back(line);
    }
    // The mask text stays top row first because maskRows reverses it, whereas the colour rows
    // above were reversed here.
    for (const char *row : rows) {
        std::string line;
        for (const char *c = row; *c; ++c)
            line += *c == '.' || *c == 'i' ? 'x' : ' ';
        maskText.push_back(line);
    }
    // Pointers are taken only once maskText is complete. Growing the vector moves its strings, and
    // a short string may keep its characters inside itself, so earlier pointers could dangle.
    // maskText must also outlive the call to maskRows.
    for (const std::string &line : maskText)
        mask.push_back(line.c_str());
    BitmapFile bitmap;
    bitmap.width = 16;
    bitmap.height = 32;
    bitmap.bits = 1;
    bitmap.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    bitmap.pixels = packRows(colours, 1) + maskRows(mask);
    return iconFile(1, {bitmap.infoAndPixels()});
}

QByteArray iBeamIcon()
{
    return oneBitIcon(kIBeam);
}

struct InversePixelCase
{
    const char *name;
    QPoint at;
    QRgb onGround;      // on the ground #336699
    QRgb onTransparent; // on a transparent ground
};

class InverseIconPixel : public ::testing::TestWithParam<InversePixelCase>
{
};

// Inverting #336699 gives #CC9966, as each channel is XORed with 0xFF. A transparent ground has no
// colour to invert, so there withGroundChangesShown draws the inverting pixels black.
TEST_P(InverseIconPixel, setMaskOverWhite_invertsTheGround)
{
    const InversePixelCase &row = GetParam();
    const PictureLoadResult loaded = loadPictureFromBytes(iBeamIcon());
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    ASSERT_EQ(loaded.image.size(), QSize(16, 16));
    EXPECT_EQ(composeOnGround(loaded.image, rgbColour(0x33, 0x66, 0x99), loaded.groundXor).pixel(row.at),
              row.onGround);
    EXPECT_EQ(withGroundChangesShown(loaded.image, loaded.groundXor).pixel(row.at), row.onTransparent);
}

// On a transparent ground the pixels next to a stroke turn white, diagonals included, so the black
// shape stays visible on any backdrop. Pixels further away, such as (12, 8), remain transparent,
// and the opaque corner pixels look the same in both views.
INSTANTIATE_TEST_SUITE_P(
    Pixels, InverseIconPixel,
    ::testing::Values(
        InversePixelCase{"stroke", {7, 8}, qRgb(0xCC, 0x99, 0x66), qRgb(0, 0, 0)},
        InversePixelCase{"serif", {4, 3}, qRgb(0xCC, 0x99, 0x66), qRgb(0, 0, 0)},
        InversePixelCase{"beside the stroke", {6, 8}, qRgb(0x33, 0x66, 0x99), qRgb(255, 255, 255)},
        InversePixelCase{"diagonal to a serif", {3, 2}, qRgb(0x33, 0x66, 0x99), qRgb(255, 255, 255)},
        InversePixelCase{"between the serifs", {7, 3}, qRgb(0x33, 0x66, 0x99), qRgb(255, 255, 255)},
        InversePixelCase{"away from the strokes", {12, 8}, qRgb(0x33, 0x66, 0x99), qRgba(0, 0, 0, 0)},
        InversePixelCase{"opaque black", {0, 0}, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        InversePixelCase{"opaque white", {1, 1}, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        InversePixelCase{"opaque white below", {14, 14}, qRgb(255, 255, 255), qRgb(255, 255, 255)}),
    [](const auto &instance) {
        std::string name = instance.param.name;
        // GoogleTest does not accept spaces in test names, so "beside the stroke" becomes
        // "besidethestroke".
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

// A set mask bit over black XORs the ground with zero and changes nothing. Such an icon is plainly
// transparent there, and groundXor stays null instead of holding an empty picture.
TEST(InverseIconPixels, setMaskOverBlackOnly_changesNoGround)
{
    std::vector<const char *> rows(16, "....##oo....##oo");
    const PictureLoadResult loaded = loadPictureFromBytes(oneBitIcon(rows));
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded.groundXor.isNull());
    EXPECT_EQ(qAlpha(loaded.image.pixel(0, 0)), 0);
    // The rows still contain opaque white at column 6, so white alone, without a set mask bit,
    // must not count as inverting.
    EXPECT_EQ(loaded.image.pixel(6, 0), qRgb(255, 255, 255));
}

} // namespace
} // namespace glyfana
