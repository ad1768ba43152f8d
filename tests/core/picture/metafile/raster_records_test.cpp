/*
 * Builds small metafiles record by record, plays them, and checks single pixels or the extent of
 * the ink for raster operations, gradients, masked and sheared bitmaps, and text spacing. Helpers
 * write the record bodies, including offsets that are counted from the start of the record, while
 * the tests choose sample points well inside or outside each shape. Where the blank page matters,
 * onWhite() turns its transparent pixels white before they are compared. Records play in order, so
 * objects, modes and spacing have to be set before the drawing record they affect.
 */
#include "core/picture/metafile/metafile.h"
#include "core/picture/metafile/metafile_builder.h"
#include "core/picture/metafile/picture_difference.h"
#include "core/picture/metafile/record_numbers.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

using namespace testing;

constexpr std::uint32_t EMR_MASKBLT = 78;
constexpr std::uint32_t EMR_PLGBLT = 79;
constexpr std::uint32_t EMR_GRADIENTFILL = 118;
constexpr std::uint32_t EMR_SETTEXTJUSTIFICATION = 120;
constexpr std::uint16_t META_SETTEXTCHAREXTRA = 0x0108;
constexpr std::uint16_t META_SETTEXTJUSTIFICATION = 0x020A;

constexpr QRgb kGround = 0xFFC83C14; // a colour whose bits differ from the pen's in every channel
constexpr QRgb kPen = 0xFF35A65C;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;

QImage played(const QByteArray &bytes)
{
    // A failed render is reported here but does not stop the caller, which goes on with whatever
    // image the result holds.
    const MetafileResult result = renderMetafile(bytes);
    EXPECT_TRUE(result.ok()) << result.error.text().toStdString();
    return result.image;
}

// Pairs the mode number written to the file with the same operation in plain integer arithmetic,
// which gives the expected colour independently of the renderer.
struct RasterRow
{
    const char *name;
    int mode;
    std::function<int(int pen, int picture)> operation; // on one channel's eight bits
};

QRgb combined(const RasterRow &row, QRgb pen, QRgb picture)
{
    // Inverting an int also sets the bits above the channel, so the result is masked: ~0x35 ends
    // in 0xCA once reduced to eight bits. With exclusive-or, kPen on kGround gives 0xFD, 0x9A and
    // 0x48.
    const auto channel = [&](int (*part)(QRgb)) { return row.operation(part(pen), part(picture)) & 0xFF; };
    return qRgb(channel(qRed), channel(qGreen), channel(qBlue));
}

class RasterOperationTest : public ::testing::TestWithParam<RasterRow>
{
};

// The left half is painted with a known colour first; the right half is the blank page, which
// counts as white. A brush rectangle, then a pen line, cross both under the operation.
EmfBuilder groundedPicture()
{
    // The null pen stays selected for the caller, so rectangles added afterwards have no outline
    // unless another pen is chosen. Object 1 is taken by the brush, which is why callers create
    // theirs as object 2.
    EmfBuilder emf(100, 60);
    emf.record(EMR_CREATEBRUSHINDIRECT, {1, 0, colorRef(kGround), 0})
        .record(EMR_SELECTOBJECT, {1})
        .record(EMR_SELECTOBJECT, {kNullPen})
        .record(EMR_RECTANGLE, {0, 0, 50, 60});
    return emf;
}

TEST_P(RasterOperationTest, brushAndPen_meetThePictureByTheOperation)
{
    const RasterRow &row = GetParam();
    // Compositing onto white matters for modes that leave the page alone: with "nop" the right
    // half may stay transparent and still has to compare as white.
    const QImage brushed = onWhite(played(groundedPicture()
                                              .record(EMR_CREATEBRUSHINDIRECT, {2, 0, colorRef(kPen), 0})
                                              .record(EMR_SELECTOBJECT, {2})
                                              .record(EMR_SETROP2, {row.mode})
                                              .record(EMR_RECTANGLE, {10, 10, 90, 30})
                                              .bytes()));
    EXPECT_EQ(brushed.pixel(25, 20), combined(row, kPen, kGround));
    EXPECT_EQ(brushed.pixel(75, 20), combined(row, kPen, kWhite));
    // Below the rectangle, both halves have to be as they were before the operation.
    EXPECT_EQ(brushed.pixel(25, 45), kGround);
    EXPECT_EQ(brushed.pixel(75, 45), kWhite);

    // The pen is 8 units wide around y = 45, so samples on that row lie in the middle of the
    // stroke, and row 20 is well clear of it.
    const QImage stroked = onWhite(played(groundedPicture()
                                              .record(EMR_CREATEPEN, {2, 0, 8, 0, colorRef(kPen)})
                                              .record(EMR_SELECTOBJECT, {2})
                                              .record(EMR_SETROP2, {row.mode})
                                              .record(EMR_MOVETOEX, {5, 45})
                                              .record(EMR_LINETO, {95, 45})
                                              .bytes()));
    EXPECT_EQ(stroked.pixel(25, 45), combined(row, kPen, kGround));
    EXPECT_EQ(stroked.pixel(75, 45), combined(row, kPen, kWhite));
    EXPECT_EQ(stroked.pixel(25, 20), kGround);
}

// Two input bits allow 16 different operations, and these rows are all of them. Bit 2 * pen +
// picture of the mode number less one is the result: for exclusive-or, 7 - 1 = 6 = 0110 in binary,
// which is set just where pen and picture differ.
INSTANTIATE_TEST_SUITE_P(EveryMode, RasterOperationTest,
                         ::testing::Values(RasterRow{"black", 1, [](int, int) { return 0; }},
                                           RasterRow{"notMergePen", 2, [](int p, int d) { return ~(p | d); }},
                                           RasterRow{"maskNotPen", 3, [](int p, int d) { return ~p & d; }},
                                           RasterRow{"notCopyPen", 4, [](int p, int) { return ~p; }},
                                           RasterRow{"maskPenNot", 5, [](int p, int d) { return p & ~d; }},
                                           RasterRow{"not", 6, [](int, int d) { return ~d; }},
                                           RasterRow{"xorPen", 7, [](int p, int d) { return p ^ d; }},
                                           RasterRow{"notMaskPen", 8, [](int p, int d) { return ~(p & d); }},
                                           RasterRow{"maskPen", 9, [](int p, int d) { return p & d; }},
                                           RasterRow{"notXorPen", 10, [](int p, int d) { return ~(p ^ d); }},
                                           RasterRow{"nop", 11, [](int, int d) { return d; }},
                                           RasterRow{"mergeNotPen", 12, [](int p, int d) { return ~p | d; }},
                                           RasterRow{"copyPen", 13, [](int p, int) { return p; }},
                                           RasterRow{"mergePenNot", 14, [](int p, int d) { return p | ~d; }},
                                           RasterRow{"mergePen", 15, [](int p, int d) { return p | d; }},
                                           RasterRow{"white", 16, [](int, int) { return 0xFF; }}),
                         RowName());

// The pen meets what the brush left: a white brush and a blue pen, both exclusive-or on the white
// page, give black inside a yellow border.
TEST(RasterOperation, xorPenAroundXorBrush_givesBlackInsideAYellowBorder)
{
    const QImage picture = onWhite(played(EmfBuilder(60, 60)
                                              .record(EMR_CREATEBRUSHINDIRECT, {1, 0, colorRef(kWhite), 0})
                                              .record(EMR_SELECTOBJECT, {1})
                                              .record(EMR_CREATEPEN, {2, 0, 6, 0, colorRef(qRgb(0, 0, 255))})
                                              .record(EMR_SELECTOBJECT, {2})
                                              .record(EMR_SETROP2, {7})
                                              .record(EMR_RECTANGLE, {10, 10, 50, 50})
                                              .bytes()));
    // White on white under exclusive-or is black.
    EXPECT_EQ(picture.pixel(30, 30), qRgb(0, 0, 0));
    // Yellow is white combined with blue, so at this pixel the pen has to meet the page and not
    // the fill. Had the brush turned it black first, the pen would leave blue.
    EXPECT_EQ(picture.pixel(30, 10), qRgb(255, 255, 0));
    EXPECT_EQ(picture.pixel(5, 5), kWhite);
}

// Painting a region uses the brush as a shape's fill does.
TEST(RasterOperation, paintedRegion_meetsThePictureByTheOperation)
{
    constexpr std::uint32_t EMR_PAINTRGN = 74;
    // A 32-byte region header (its size, type, one rectangle, 16 bytes of data, then the bounds)
    // followed by that rectangle, which equals the bounds.
    const QByteArray region = words32({32, 1, 1, 16, 10, 10, 90, 30, 10, 10, 90, 30});
    const QImage picture =
        onWhite(played(groundedPicture()
                           .record(EMR_CREATEBRUSHINDIRECT, {2, 0, colorRef(kPen), 0})
                           .record(EMR_SELECTOBJECT, {2})
                           .record(EMR_SETROP2, {7})
                           .record(EMR_PAINTRGN, words32({0, 0, 0, 0, region.size()}) + region)
                           .bytes()));
    // Both colours have alpha 0xFF, which exclusive-or clears to zero, so it is put back before
    // comparing.
    EXPECT_EQ(picture.pixel(25, 20), (kGround ^ kPen) | 0xFF000000);
    EXPECT_EQ(picture.pixel(75, 20), (kWhite ^ kPen) | 0xFF000000);
    EXPECT_EQ(picture.pixel(75, 45), kWhite);
}

TEST(RasterOperation, windowsMetafile_takesTheSameOperation)
{
    // Windows metafile records list their parameters backwards: {60, 50, 0, 0} is bottom, right,
    // top, left. Objects are numbered in order of creation, so the second brush is object 1.
    const QImage picture = onWhite(played(
        WmfBuilder(QRect(0, 0, 100, 60), 96)
            .record(META_CREATEBRUSHINDIRECT, words16({0}) + words32({colorRef(kGround)}) + words16({0}))
            .record(META_SELECTOBJECT, {0})
            .record(META_RECTANGLE, {60, 50, 0, 0})
            .record(0x0104, {7})
            .record(META_CREATEBRUSHINDIRECT, words16({0}) + words32({colorRef(kPen)}) + words16({0}))
            .record(META_SELECTOBJECT, {1})
            .record(META_RECTANGLE, {30, 90, 10, 10})
            .bytes()));
    EXPECT_EQ(picture.pixel(25, 20), (kGround ^ kPen) | 0xFF000000);
    EXPECT_EQ(picture.pixel(75, 20), (kWhite ^ kPen) | 0xFF000000);
}

// A vertex of a gradient: position and 16-bit colour channels.
QByteArray vertex(int x, int y, QRgb colour)
{
    // An 8-bit channel goes into the high byte of its 16-bit field, so 0xFF becomes 0xFF00. The
    // last field is alpha, left at zero. A vertex takes 16 bytes.
    return words32({x, y}) + words16({qRed(colour) << 8, qGreen(colour) << 8, qBlue(colour) << 8, 0});
}

// Writes bounds, counts and mode, then the vertices, then the vertex indices of each shape: two
// for a rectangle, three for a triangle.
QByteArray gradientRecordBody(const std::vector<QByteArray> &vertices,
                              const std::vector<std::vector<int>> &shapes, int mode, bool padded)
{
    QByteArray body =
        words32({0, 0, 0, 0, static_cast<int>(vertices.size()), static_cast<int>(shapes.size()), mode});
    for (const QByteArray &point : vertices)
        body += point;
    // The padding, four bytes a shape, goes between the vertices and the shapes. No field says
    // whether it is present: with two vertices and one rectangle the body is 72 bytes with it and
    // 68 without, and both have to draw the same.
    if (padded)
        body += QByteArray(4 * static_cast<qsizetype>(shapes.size()), '\0');
    for (const std::vector<int> &shape : shapes) {
        for (const int index : shape)
            body += words32({index});
    }
    return body;
}

// Alpha is compared as well, so a transparent pixel does not pass for an opaque one of similar
// colour.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

struct GradientRow
{
    const char *name;
    int mode;
    bool padded;
    QPoint start;     // where the first colour shows
    QPoint end;       // where the second colour shows
    QPoint crossways; // along the other axis from start, with the same colour
};

class GradientRectangleTest : public ::testing::TestWithParam<GradientRow>
{
};

TEST_P(GradientRectangleTest, rectangle_shadesFromCornerToCorner)
{
    const GradientRow &row = GetParam();
    const QImage picture =
        played(EmfBuilder(100, 100)
                   .record(EMR_GRADIENTFILL, gradientRecordBody({vertex(10, 10, kRed), vertex(90, 90, kBlue)},
                                                                {{0, 1}}, row.mode, row.padded))
                   .bytes());
    // The centre of a pixel at 11 is 1.5 units into a gradient 80 long, which shifts a channel by
    // about 5 of 255; the tolerance of 8 allows for that.
    EXPECT_TRUE(near(picture.pixel(row.start), kRed, 8));
    EXPECT_TRUE(near(picture.pixel(row.end), kBlue, 8));
    // Moving across the gradient must not change the colour; a blend along the diagonal would fail
    // here.
    EXPECT_TRUE(near(picture.pixel(row.crossways), kRed, 8));
    EXPECT_TRUE(near(picture.pixel(50, 50), qRgb(128, 0, 128), 8));
    // Outside the rectangle from 10 to 90 the page stays transparent.
    EXPECT_EQ(qAlpha(picture.pixel(5, 50)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(50, 95)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GradientRectangleTest,
    ::testing::Values(GradientRow{"across", 0, true, {11, 50}, {88, 50}, {11, 88}},
                      GradientRow{"down", 1, true, {50, 11}, {50, 88}, {88, 11}},
                      GradientRow{"acrossWithoutPadding", 0, false, {11, 50}, {88, 50}, {11, 88}}),
    RowName());

TEST(GradientFill, triangle_blendsTheColoursOfItsCorners)
{
    const QImage picture = played(
        EmfBuilder(100, 100)
            .record(EMR_GRADIENTFILL,
                    gradientRecordBody({vertex(10, 10, kRed), vertex(90, 10, kGreen), vertex(10, 90, kBlue)},
                                       {{0, 1, 2}}, 2, false))
            .bytes());
    // Near a corner the other two colours already mix in: at (87, 11) green has fallen by about 8,
    // hence the wider tolerance.
    EXPECT_TRUE(near(picture.pixel(11, 11), kRed, 12));
    EXPECT_TRUE(near(picture.pixel(87, 11), kGreen, 12));
    EXPECT_TRUE(near(picture.pixel(11, 87), kBlue, 12));
    // One third from each corner at the centroid.
    EXPECT_TRUE(near(picture.pixel(36, 36), qRgb(85, 85, 85), 6));
    // The long side runs along x + y = 100, so this point lies beyond it although it is inside the
    // triangle's bounding box.
    EXPECT_EQ(qAlpha(picture.pixel(70, 70)), 0);
}

// The first shape names vertex 7 of two. Skipping it must not end the record, since the second
// shape is sound and still has to be drawn.
TEST(GradientFill, shapeNamingAVertexPastTheList_isSkipped)
{
    const QImage picture =
        played(EmfBuilder(100, 100)
                   .record(EMR_GRADIENTFILL, gradientRecordBody({vertex(10, 10, kRed), vertex(90, 90, kBlue)},
                                                                {{0, 7}, {0, 1}}, 0, true))
                   .bytes());
    EXPECT_TRUE(near(picture.pixel(11, 50), kRed, 8));
}

// A bitmap info header and its rows, bottom row first: 24-bit colour, or one bit a pixel with a
// black and a white entry.
QByteArray dib(int width, const std::vector<std::vector<QRgb>> &rows, bool monochrome)
{
    // A positive height in the header means that the rows are stored from the bottom up, which the
    // reversed loop below matches.
    const int height = static_cast<int>(rows.size());
    QByteArray info =
        words32({40, width, height}) + words16({1, monochrome ? 1 : 24}) + words32({0, 0, 0, 0, 0, 0});
    if (monochrome)
        info += words32({0x00000000, 0x00FFFFFF});
    QByteArray bits;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        QByteArray line;
        if (monochrome) {
            // Eight pixels share a byte, rounded up: 20 pixels need 3 bytes.
            line.fill('\0', (width + 7) / 8);
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit, so x = 9 sets 0x40 in the second byte. A
                // set bit selects the white entry; a colour other than kWhite ends up black.
                if ((*row)[static_cast<std::size_t>(x)] == kWhite)
                    line[x / 8] = static_cast<char>(line[x / 8] | (0x80 >> (x % 8)));
            }
        } else {
            for (const QRgb pixel : *row) {
                // A 24-bit bitmap stores each pixel as blue, green, red.
                line += static_cast<char>(qBlue(pixel));
                line += static_cast<char>(qGreen(pixel));
                line += static_cast<char>(qRed(pixel));
            }
        }
        // Rows are padded to a multiple of four bytes, so the 5 bytes of a 40-pixel monochrome row
        // become 8.
        while (line.size() % 4 != 0)
            line += '\0';
        bits += line;
    }
    return info + bits;
}

std::vector<std::vector<QRgb>> split(int width, int height, QRgb left, QRgb right)
{
    std::vector<std::vector<QRgb>> rows(static_cast<std::size_t>(height));
    for (std::vector<QRgb> &row : rows) {
        for (int x = 0; x < width; ++x)
            row.push_back(x < width / 2 ? left : right);
    }
    return rows;
}

// The info header with its colour table, as dib() writes it.
int infoBytes(bool monochrome)
{
    return 40 + (monochrome ? 8 : 0);
}

// The fields of a world transform are 32-bit floats, passed as their bit patterns; the two ones
// are the scale factors.
const QByteArray kIdentity = words32({floatBits(1.0F), 0, 0, floatBits(1.0F), 0, 0});

// Places the bitmap at (20, 20), 40 by 40 units. The source has to be a 24-bit dib() and the mask
// a monochrome one, because the header lengths are derived from that.
QByteArray maskBltBody(std::uint32_t rop4, const QByteArray &source, const QByteArray &mask)
{
    // The 8-byte record header and 30 fields of four bytes. Offsets count from the start of the
    // record, so adding or removing a field changes this number.
    constexpr int kFixedSize = 128;
    const int sourceHeader = infoBytes(false);
    const int maskHeader = infoBytes(true);
    const int sourceAt = kFixedSize;
    // The mask follows the source directly: a 40 by 40 source takes 40 + 4800 bytes, which puts
    // the mask at 4968.
    const int maskAt = kFixedSize + static_cast<int>(source.size());
    return words32({0, 0, 0, 0, 20, 20, 40, 40, rop4, 0, 0}) + kIdentity +
           words32({0, 0, sourceAt, sourceHeader, sourceAt + sourceHeader, source.size() - sourceHeader, 0, 0,
                    0, maskAt, maskHeader, maskAt + maskHeader, mask.size() - maskHeader}) +
           source + mask;
}

struct MaskRow
{
    const char *name;
    // The top byte is the operation for dark mask pixels, and the rest is the one for lit pixels.
    // In 0xF0CC0020, 0xCC copies the source where the mask is lit and 0xF0 paints the brush where
    // it is dark.
    std::uint32_t rop4;
    QRgb lit;  // what shows where the mask is lit
    QRgb dark; // and where it is dark
};

class MaskBltTest : public ::testing::TestWithParam<MaskRow>
{
};

// A green source over a blue ground, through a mask lit on its left half, with a red brush.
TEST_P(MaskBltTest, mask_choosesForegroundOrBackgroundOperation)
{
    const MaskRow &row = GetParam();
    const QImage picture = onWhite(
        played(EmfBuilder(80, 80)
                   .record(EMR_CREATEBRUSHINDIRECT, {1, 0, colorRef(kBlue), 0})
                   .record(EMR_SELECTOBJECT, {1})
                   .record(EMR_SELECTOBJECT, {kNullPen})
                   .record(EMR_RECTANGLE, {0, 0, 80, 80})
                   .record(EMR_CREATEBRUSHINDIRECT, {2, 0, colorRef(kRed), 0})
                   .record(EMR_SELECTOBJECT, {2})
                   .record(EMR_MASKBLT, maskBltBody(row.rop4, dib(40, split(40, 40, kGreen, kGreen), false),
                                                    dib(40, split(40, 40, kWhite, qRgb(0, 0, 0)), true)))
                   .bytes()));
    // The bitmap covers 20 to 60 and the mask changes at its middle, x = 40, so these two samples
    // lie on either side; the third is outside the bitmap.
    EXPECT_EQ(picture.pixel(28, 40), row.lit);
    EXPECT_EQ(picture.pixel(52, 40), row.dark);
    EXPECT_EQ(picture.pixel(10, 10), kBlue);
}

// Expected colours follow from the blue ground, green source and red brush; inverted green, for
// example, is magenta, (255, 0, 255).
INSTANTIATE_TEST_SUITE_P(Table, MaskBltTest,
                         ::testing::Values(MaskRow{"sourceThroughMaskOnly", 0xAACC0020, kGreen, kBlue},
                                           MaskRow{"blacknessBehind", 0x00CC0020, kGreen, qRgb(0, 0, 0)},
                                           MaskRow{"brushBehind", 0xF0CC0020, kGreen, kRed},
                                           MaskRow{"invertedSourceBehind", 0x33CC0020, kGreen,
                                                   qRgb(255, 0, 255)},
                                           MaskRow{"brushInFrontSourceBehind", 0xCCF00021, kRed, kGreen},
                                           MaskRow{"pictureKeptInFront", 0xCCAA0029, kBlue, kGreen}),
                         RowName());

// The three points are where the source's corners land. The source rectangle is written as 20 by
// 10, so the bitmaps passed in need that size.
QByteArray parallelogramBody(QPoint upperLeft, QPoint upperRight, QPoint lowerLeft, const QByteArray &source,
                             const QByteArray &mask)
{
    // The 8-byte record header and 33 fields of four bytes.
    constexpr int kFixedSize = 140;
    const int sourceHeader = infoBytes(false);
    const int sourceAt = kFixedSize;
    const int maskAt = kFixedSize + static_cast<int>(source.size());
    // An empty mask is written with zero offsets and lengths, which tells the player that there is
    // none.
    const int maskHeader = mask.isEmpty() ? 0 : infoBytes(true);
    return words32({0, 0, 0, 0, upperLeft.x(), upperLeft.y(), upperRight.x(), upperRight.y(), lowerLeft.x(),
                    lowerLeft.y(), 0, 0, 20, 10}) +
           kIdentity +
           words32({0, 0, sourceAt, sourceHeader, sourceAt + sourceHeader, source.size() - sourceHeader, 0, 0,
                    0, mask.isEmpty() ? 0 : maskAt, maskHeader, mask.isEmpty() ? 0 : maskAt + maskHeader,
                    mask.isEmpty() ? 0 : mask.size() - maskHeader}) +
           source + mask;
}

// The source's left half is red and its right half blue; its corners go to (10, 10), (50, 10)
// and (30, 40), a sheared parallelogram.
TEST(ParallelogramBlt, sourceLandsOnTheParallelogram)
{
    const QImage picture =
        played(EmfBuilder(80, 60)
                   .record(EMR_PLGBLT, parallelogramBody({10, 10}, {50, 10}, {30, 40},
                                                         dib(20, split(20, 10, kRed, kBlue), false), {}))
                   .bytes());
    // The fourth corner falls at (70, 40). Halfway down, at y = 25, the shape runs from x = 20 to
    // 60, so 30 is a quarter of the way across, in the red half, and 50 is three quarters, in the
    // blue.
    EXPECT_EQ(picture.pixel(30, 25), kRed);
    EXPECT_EQ(picture.pixel(50, 25), kBlue);
    EXPECT_EQ(picture.pixel(60, 38), kBlue);
    // Both points are inside the bounding box but beyond the slanted sides: at y = 36 the left
    // side is near x = 27, and at y = 15 the right side is near x = 53.
    EXPECT_EQ(qAlpha(picture.pixel(12, 36)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(65, 15)), 0);
}

TEST(ParallelogramBlt, maskKeepsTheSourceWhereItIsLit)
{
    const QImage picture =
        played(EmfBuilder(80, 60)
                   .record(EMR_PLGBLT, parallelogramBody({10, 10}, {50, 10}, {30, 40},
                                                         dib(20, split(20, 10, kRed, kBlue), false),
                                                         dib(20, split(20, 10, qRgb(0, 0, 0), kWhite), true)))
                   .bytes());
    // The mask is dark over the red half, so the page there stays transparent instead of being
    // painted black.
    EXPECT_EQ(qAlpha(picture.pixel(30, 25)), 0);
    EXPECT_EQ(picture.pixel(50, 25), kBlue);
}

// An EXTTEXTOUTW body at the reference point without advances of its own.
QByteArray textRecord(QPoint reference, const QString &text)
{
    // The 8-byte record header and 17 fields of four bytes; the characters start right after them.
    constexpr int kFixedSize = 76;
    // The clipping rectangle ends at -1, which makes it empty, and a zero offset at the end stands
    // for the missing advances.
    return words32({0, 0, 0, 0, 1, 0, 0, reference.x(), reference.y(), static_cast<int>(text.size()),
                    kFixedSize, 0, 0, 0, -1, -1, 0}) +
           utf16(text);
}

QByteArray fontRecord(int height)
{
    // Object index 1 comes first, then the height, three zero fields and the weight 400. The
    // negative height asks for the size of the characters rather than of the line cell.
    QByteArray body = words32({1, height, 0, 0, 0, 400}) + QByteArray(8, '\0');
    QByteArray name = utf16(QStringLiteral("IPAGothic"));
    // The face name is a fixed field of 32 UTF-16 units, filled up with zeros.
    name.resize(64, '\0');
    return body + name;
}

// The records in "before" play between the font setup and the text, so a spacing set there applies
// to it. With a background mode of 1 no box is painted behind the letters, and the measured width
// is that of the glyphs.
int inkWidthOfEmfText(const QString &text, const std::vector<std::pair<std::uint32_t, QByteArray>> &before)
{
    EmfBuilder emf(400, 80);
    emf.record(EMR_EXTCREATEFONTINDIRECTW, fontRecord(-30))
        .record(EMR_SELECTOBJECT, {1})
        .record(EMR_SETBKMODE, {1});
    for (const auto &[type, body] : before)
        emf.record(type, body);
    return inkBounds(onWhite(played(emf.record(EMR_EXTTEXTOUTW, textRecord({10, 10}, text)).bytes())))
        .width();
}

// The counterpart for Windows metafiles: 16-bit font fields, a face name of 32 single bytes, and
// text whose parameters start with y, x, length and options.
int inkWidthOfWmfText(const QByteArray &text, const std::vector<std::pair<std::uint16_t, QByteArray>> &before)
{
    QByteArray font = words16({-30, 0, 0, 0, 400}) + QByteArray(8, '\0');
    QByteArray face("IPAGothic");
    face.resize(32, '\0');
    WmfBuilder wmf(QRect(0, 0, 400, 80), 96);
    wmf.record(META_CREATEFONTINDIRECT, font + face).record(META_SELECTOBJECT, {0}).record(0x0102, {1});
    for (const auto &[function, params] : before)
        wmf.record(function, params);
    return inkBounds(onWhite(played(wmf.record(META_EXTTEXTOUT,
                                               words16({10, 10, static_cast<int>(text.size()), 0}) + text)
                                        .bytes())))
        .width();
}

// The extra space follows every character, so the ink of four letters grows by three of it.
TEST(TextSpacing, characterExtra_widensTheTextByItsGaps)
{
    const int plain = inkWidthOfWmfText("HHHH", {});
    const int spaced = inkWidthOfWmfText("HHHH", {{META_SETTEXTCHAREXTRA, words16({12})}});
    EXPECT_NEAR(spaced - plain, 3 * 12, 2);
    // A negative extra pulls the letters together: three gaps of -4 make the ink 12 pixels
    // narrower.
    const int narrowed = inkWidthOfWmfText("HHHH", {{META_SETTEXTCHAREXTRA, words16({-4})}});
    EXPECT_NEAR(narrowed - plain, 3 * -4, 2);
}

TEST(TextSpacing, justification_sharesItsExtraOverTheBreaks)
{
    const int plainWmf = inkWidthOfWmfText("H H H", {});
    // The Windows record holds the number of breaks first and the extra second, the reverse of the
    // enhanced one below. Two spaces share 40, so each grows by 20, and the ink between the outer
    // letters by the full 40.
    const int justifiedWmf = inkWidthOfWmfText("H H H", {{META_SETTEXTJUSTIFICATION, words16({2, 40})}});
    EXPECT_NEAR(justifiedWmf - plainWmf, 40, 2);

    const int plainEmf = inkWidthOfEmfText(QStringLiteral("H H H"), {});
    const int justifiedEmf =
        inkWidthOfEmfText(QStringLiteral("H H H"), {{EMR_SETTEXTJUSTIFICATION, words32({40, 2})}});
    EXPECT_NEAR(justifiedEmf - plainEmf, 40, 2);
    // Taken back, the break extra is gone.
    EXPECT_EQ(inkWidthOfEmfText(QStringLiteral("H H H"), {{EMR_SETTEXTJUSTIFICATION, words32({40, 2})},
                                                          {EMR_SETTEXTJUSTIFICATION, words32({0, 0})}}),
              plainEmf);
}

} // namespace
} // namespace glyfana
