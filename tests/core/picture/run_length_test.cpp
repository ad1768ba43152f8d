/*
 * Builds small run-length coded bitmaps in memory, loads them and compares the result with
 * pictures written as rows of characters. Each table row holds a hand-made byte stream;
 * runLengthFile wraps it in a bitmap and encode turns that into the bytes the loader reads. The
 * streams cover runs, literal pixels, skips, early ends and data that goes past the row, the
 * picture or the colour table. Two further tests compose skipped pixels on a ground colour and
 * refuse a top-down picture.
 */
#include "bitmap_builder.h"
#include "pixel_compare.h"

#include "core/picture/picture_loader.h"
#include "core/picture/picture_view.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

using testing::BitmapFile;
using testing::pictureFromRows;
using testing::samePixels;
using testing::sixteenColours;

BitmapFile runLengthFile(int bits, int width, int height, const QByteArray &stream)
{
    BitmapFile file;
    file.width = width;
    file.height = height;
    file.bits = static_cast<quint16>(bits);
    // In a BMP header 1 stands for 8-bit run-length coding and 2 for the 4-bit kind, so the value
    // has to follow bits.
    file.compression = bits == 8 ? 1 : 2;
    file.palette = sixteenColours();
    // The table has 16 entries at 8 bits too, which is what lets an index such as 200 lie outside
    // it.
    file.coloursUsed = 16;
    file.pixels = stream;
    return file;
}

struct RunLengthCase
{
    const char *name;
    int bits;
    int width;
    QByteArray stream;
    // Top row first; '.' is a pixel the stream never sets, '#' opaque black.
    std::vector<const char *> expected;
};

class RunLengthDecoding : public ::testing::TestWithParam<RunLengthCase>
{
};

TEST_P(RunLengthDecoding, drawsCodedPixelsAndLeavesSkippedOnesTransparent)
{
    const RunLengthCase &row = GetParam();
    // The height comes from the number of expected rows, so a case has to list a row of dots even
    // where the stream draws nothing.
    const int height = static_cast<int>(row.expected.size());
    const PictureLoadResult loaded =
        loadPictureFromBytes(runLengthFile(row.bits, row.width, height, row.stream).encode());
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_TRUE(samePixels(loaded.image, pictureFromRows(row.expected, sixteenColours())));
}

// Taking ints lets a case write values such as 200 or 0x9a, which would be a narrowing error in a
// list of signed chars.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(static_cast<char>(value));
    return out;
}

// Streams start at the bottom row, while the expected rows are listed from the top. In
// rle8DeltaSkipsAcrossRows, 1,1 draws one pixel of colour 1; 0,2,2,1 moves two right and one up,
// to column 3 of the middle row; 1,2 draws there, giving "...2"; 0,0 ends the line, 4,3 fills the
// top row and 0,1 ends the bitmap. A literal block such as 0,3,1,2,3 takes one more byte to reach
// an even length. At 4 bits a run alternates two nibbles, so 5,0x12 gives "12121".
INSTANTIATE_TEST_SUITE_P(
    Streams, RunLengthDecoding,
    ::testing::Values(
        RunLengthCase{"rle8RunsAndEndOfLine",
                      8,
                      4,
                      bytes({4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 1, 4, 3, 5, 0, 1}),
                      {"4555", "2233", "1111"}},
        RunLengthCase{"rle8EarlyEndOfLineSkipsTheRestOfTheRow",
                      8,
                      4,
                      bytes({1, 1, 0, 0, 2, 2, 0, 0, 4, 3, 0, 1}),
                      {"3333", "22..", "1..."}},
        RunLengthCase{"rle8DeltaSkipsAcrossRows",
                      8,
                      4,
                      bytes({1, 1, 0, 2, 2, 1, 1, 2, 0, 0, 4, 3, 0, 1}),
                      {"3333", "...2", "1..."}},
        RunLengthCase{
            "rle8EarlyEndOfBitmapLeavesTheRest", 8, 3, bytes({2, 6, 0, 1, 3, 7}), {"...", "...", "66."}},
        RunLengthCase{"rle8StreamWithoutEndStopsAtItsEnd", 8, 3, bytes({3, 6, 0, 0, 1}), {"...", "666"}},
        RunLengthCase{"rle8AbsoluteOddCountIsPadded", 8, 4, bytes({0, 3, 1, 2, 3, 0, 1, 9, 0, 1}), {"1239"}},
        RunLengthCase{"rle8RunPastTheRowIsCut", 8, 3, bytes({5, 1, 0, 0, 1, 2, 0, 1}), {"2..", "111"}},
        RunLengthCase{
            "rle8AbsolutePastTheRowIsCut", 8, 2, bytes({0, 4, 1, 2, 3, 4, 0, 0, 1, 5, 0, 1}), {"5.", "12"}},
        RunLengthCase{"rle8AbsoluteRunCutByTheFileEnd", 8, 5, bytes({0, 5, 1, 2}), {"12..."}},
        RunLengthCase{"rle8DeltaPastTheTopStops", 8, 2, bytes({1, 1, 0, 2, 0, 5, 1, 2}), {"..", "1."}},
        RunLengthCase{"rle8IndexBeyondTheTableIsBlack", 8, 1, bytes({1, 200, 0, 1}), {"#"}},
        RunLengthCase{"rle4RunAlternatesNibbles", 4, 5, bytes({5, 0x12, 0, 1}), {"12121"}},
        RunLengthCase{"rle4AbsoluteOddWidth", 4, 5, bytes({0, 5, 0x12, 0x34, 0x50, 0, 0, 1}), {"12345"}},
        RunLengthCase{"rle4DeltaAndEndOfLine",
                      4,
                      5,
                      bytes({2, 0x33, 0, 2, 1, 0, 1, 0x40, 0, 0, 0, 2, 3, 0, 2, 0x56, 0, 1}),
                      {"...56", "33.4."}},
        RunLengthCase{"rle4RunPastTheRowIsCut", 4, 3, bytes({7, 0x9a, 0, 0, 1, 0xb0, 0, 1}), {"b..", "9a9"}}),
    RowName());

TEST(RunLengthOnGround, skippedPixelsShowTheGroundOnEveryLoad)
{
    // The stream skips one pixel, draws one of colour 3 and ends, so columns 0 and 2 are never
    // set. Loading twice and comparing would show leftover memory in those pixels.
    const QByteArray file = runLengthFile(8, 3, 1, bytes({0, 2, 1, 0, 1, 3, 0, 1})).encode();
    const Colour ground = rgbColour(130, 130, 255);
    const QImage first = composeOnGround(loadPictureFromBytes(file).image, ground);
    const QImage second = composeOnGround(loadPictureFromBytes(file).image, ground);
    ASSERT_EQ(first.size(), QSize(3, 1));
    EXPECT_EQ(first.pixel(0, 0), qRgb(130, 130, 255));
    EXPECT_EQ(first.pixel(1, 0), sixteenColours()[3]);
    EXPECT_EQ(first.pixel(2, 0), qRgb(130, 130, 255));
    EXPECT_EQ(first, second);
}

TEST(RunLengthRefusal, topDownRunLengthIsRefused)
{
    // A negative height marks a bitmap stored top row first, so -2 means two rows in that order;
    // run-length coding goes only with the bottom-up order.
    const PictureLoadResult loaded =
        loadPictureFromBytes(runLengthFile(8, 2, -2, bytes({2, 1, 0, 1})).encode());
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"画像ファイルとして読み込めません。"));
}

} // namespace
} // namespace glyfana
