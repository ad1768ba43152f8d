/*
 * Feeds truncated, contradictory and absurd metafiles to renderMetafile and checks how each one
 * ends: refused with one of two messages, or played as far as its records make sense. A table
 * pairs a function that builds the bytes with the expected outcome, and one parameterised test
 * renders each row. Two further tests look at the image: one at what stays drawn before a broken
 * record, the other at the size of a truncated file. Byte offsets used to damage a built file
 * follow from the records redPicture() puts first, so changing those records moves the offsets.
 */
#include "core/picture/metafile/metafile.h"
#include "core/picture/metafile/metafile_builder.h"
#include "core/picture/metafile/record_numbers.h"
#include "core/picture/picture_limits.h"
#include "support/named_rows.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace glyfana {
namespace {

using namespace testing;
using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

constexpr QRgb kRed = 0xFFFF0000;

// Played promises a result without an error, not that each record was drawn; a file whose playback
// stops at its first record still counts.
enum class Outcome
{
    NotAPicture,
    TooLarge,
    Played
};

// The bytes come from a function, so a row's file is built or read when its test runs and not
// while the static table is initialised.
struct BadInputCase
{
    const char *name;
    std::function<QByteArray()> build;
    Outcome outcome;
};

QByteArray realFile(const char *name)
{
    QFile file(QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QString::fromLatin1(name));
    // A file that cannot be opened comes back empty, and empty input is refused as not a picture,
    // so a Played row built on it fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Leaves a red brush selected, so a rectangle added by the caller is filled red. The first record
// starts at byte 108, after the header; the brush record takes 24 bytes (8 for type and size, 16
// for four fields) and the selection 12.
EmfBuilder redPicture()
{
    EmfBuilder emf(100, 100);
    emf.record(EMR_CREATEBRUSHINDIRECT, {1, 0, colorRef(kRed), 0}).record(EMR_SELECTOBJECT, {1});
    return emf;
}

// A record whose size field is replaced once the file is built.
QByteArray withRecordSize(QByteArray file, qsizetype recordAt, quint32 size)
{
    // An EMF record opens with a 4-byte type, and its 4-byte size follows, hence the offset of 4.
    // The replacement has the same length, so nothing after it moves.
    file.replace(recordAt + 4, 4, words32({size}));
    return file;
}

QByteArray placeable(int width, int height, int unitsPerInch)
{
    return WmfBuilder(QRect(0, 0, width, height), unitsPerInch).bytes();
}

class BadMetafile : public ::testing::TestWithParam<BadInputCase>
{
};

TEST_P(BadMetafile, badInput_isRefusedOrDrawnAsFarAsSound)
{
    // The outcome decides which message is compared, so a file refused for the wrong reason fails
    // too.
    const MetafileResult result = renderMetafile(GetParam().build());
    switch (GetParam().outcome) {
    case Outcome::NotAPicture:
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, notAPictureMessage());
        break;
    case Outcome::TooLarge:
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, pictureTooLargeMessage());
        break;
    case Outcome::Played:
        EXPECT_TRUE(result.ok()) << result.error.text().toStdString();
        EXPECT_TRUE(result.error.isEmpty());
        break;
    }
}

// The size rows sit on both sides of the limits, with frames in hundredths of a millimetre at 96
// pixels per 2540. A width of 16384 * 2540 / 96 = 433493 is just under 16384 pixels and plays at
// 96 pixels high, but the same width at 2100 high has some 34 million pixels and is refused. The
// placeable box of 32000 units at one unit per inch would be 3072000 pixels a side.
const BadInputCase kBadInputs[] = {
    {"empty", [] { return QByteArray(); }, Outcome::NotAPicture},
    {"notAMetafile", [] { return QByteArray("GIF89a............................................"); },
     Outcome::NotAPicture},
    {"emfHeaderCutShort", [] { return redPicture().bytes().left(60); }, Outcome::NotAPicture},
    {"wmfPlaceableHeaderOnly", [] { return placeable(10, 10, 96).left(22); }, Outcome::NotAPicture},
    {"emfWithoutFrameOrBounds",
     [] {
         // Both sources of a size are spoiled: the frame's right and bottom lie left of and above
         // its origin, and bytes 16 to 23 of the header, the right and bottom of the bounds,
         // become -1.
         return redPicture()
             .bytesWithFrame(QRect(QPoint(0, 0), QPoint(-5, -5)))
             .replace(16, 8, words32({-1, -1}));
     },
     Outcome::NotAPicture},
    {"wmfWithoutWindowOrDrawing", [] { return WmfBuilder().bytes(); }, Outcome::NotAPicture},
    {"emfFrameWiderThanAllowed",
     [] { return redPicture().bytesWithFrame(QRect(0, 0, 16385 * 2540 / 96 + 100, 2540)); },
     Outcome::TooLarge},
    {"emfFrameWithTooManyPixels",
     [] { return redPicture().bytesWithFrame(QRect(0, 0, 16384 * 2540 / 96, 2100 * 2540 / 96)); },
     Outcome::TooLarge},
    {"emfFrameAtTheSideLimit",
     [] { return redPicture().bytesWithFrame(QRect(0, 0, 16384 * 2540 / 96, 2540)); }, Outcome::Played},
    {"wmfPlaceableBoxTooLarge", [] { return placeable(32000, 32000, 1); }, Outcome::TooLarge},
    {"emfInkscapeCutInHalf",
     [] {
         const QByteArray file = realFile("inkscape.emf");
         return file.left(file.size() / 2);
     },
     Outcome::Played},
    {"wmfInkscapeCutInHalf",
     [] {
         const QByteArray file = realFile("inkscape.wmf");
         return file.left(file.size() / 2);
     },
     Outcome::Played},
    {"emfLibreOfficeCutInsideARecord", [] { return realFile("libreoffice.emf").left(15700); },
     Outcome::Played},
    {"emfRecordSizeZero",
     [] {
         // Byte 108 is the brush record, the first after the header, so playback has nothing to
         // step over before it meets the zero size.
         return withRecordSize(redPicture().record(EMR_RECTANGLE, {0, 0, 100, 100}).bytes(), 108, 0);
     },
     Outcome::Played},
    {"emfRecordSizePastTheEnd",
     [] {
         return withRecordSize(redPicture().record(EMR_RECTANGLE, {0, 0, 100, 100}).bytes(), 108, 0x7FFFFFF0);
     },
     Outcome::Played},
    {"emfPolygonCountAbsurd",
     [] {
         // The count claims 0x7FFFFFFF points while the record carries two, so the count has to be
         // checked against the record's length before it is used for reading or allocating.
         return redPicture()
             .record(EMR_POLYGON16, words32({0, 0, 0, 0, 0x7FFFFFFF}) + words16({0, 0, 50, 50}))
             .bytes();
     },
     Outcome::Played},
    {"emfPolyPolygonCountsAbsurd",
     [] {
         // The number of polygons, the total of points and the first polygon's own count are each
         // 0x7FFFFFFF, followed by a single point.
         return redPicture()
             .record(91, words32({0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}) + words16({0, 0}))
             .bytes();
     },
     Outcome::Played},
    {"emfExtentsAbsurd",
     [] {
         // With a window of 1 by 1 and a viewport of 0x7FFFFFFF each way, one logical unit becomes
         // about 2.1 billion device units. The ellipse's corners then land near 4.6e18, far
         // outside an int.
         return redPicture()
             .record(EMR_SETMAPMODE, {8})
             .record(EMR_SETWINDOWEXTEX, {1, 1})
             .record(EMR_SETVIEWPORTEXTEX, {0x7FFFFFFF, 0x7FFFFFFF})
             .record(EMR_ELLIPSE, {-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF})
             .record(EMR_CREATEPEN, {2, 1, 0x7FFFFFFF, 0, 0})
             .record(EMR_SELECTOBJECT, {2})
             .record(EMR_MOVETOEX, {0, 0})
             .record(EMR_LINETO, {3, 7})
             .bytes();
     },
     Outcome::Played},
    {"emfWorldTransformNotANumber",
     [] {
         // As 32-bit floats, 0x7FC00000 is not a number and 0x7F800000 is infinity; they stand as
         // the two scale factors of the matrix.
         return redPicture()
             .record(EMR_SETWORLDTRANSFORM, {0x7FC00000, 0, 0, 0x7F800000, 0, 0})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     Outcome::Played},
    {"emfObjectIndexOutOfRange",
     [] {
         // The third index has the high bit that marks stock objects, with a number past the last
         // of them.
         return redPicture()
             .record(EMR_SELECTOBJECT, {0x7FFFFFFF})
             .record(EMR_DELETEOBJECT, {0xFFFFFFFF})
             .record(EMR_SELECTOBJECT, {0x800000FF})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     Outcome::Played},
    {"emfClipRegionOfFarApartRectangles",
     [] {
         // Two rectangles of 15 by 15 units sit at opposite ends of the int range. Their common
         // bounds are 4294967294 wide, which a signed 32-bit width cannot hold.
         return redPicture()
             .record(EMR_EXTSELECTCLIPRGN, words32({64, 5, 32, 1, 2, 32, 0, 0, 0, 0}) +
                                               words32({-0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFF0, -0x7FFFFFF0}) +
                                               words32({0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFFF, 0x7FFFFFFF}))
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     Outcome::Played},
    {"wmfObjectIndexOutOfRange",
     [] {
         return WmfBuilder(QRect(0, 0, 10, 10), 96)
             .record(META_SELECTOBJECT, {0xFFFF})
             .record(META_DELETEOBJECT, {0x7000})
             .record(META_RECTANGLE, {10, 10, 0, 0})
             .bytes();
     },
     Outcome::Played},
    {"emfDeepSaveDc",
     [] {
         EmfBuilder emf = redPicture();
         for (int i = 0; i < 100000; ++i)
             emf.record(EMR_SAVEDC, {});
         // The first restore asks for twice as many levels as were saved; the second gives a
         // positive level instead of a negative one.
         return emf.record(EMR_RESTOREDC, {-200000})
             .record(EMR_RESTOREDC, {1})
             .record(EMR_RECTANGLE, {0, 0, 9, 9})
             .bytes();
     },
     Outcome::Played},
    {"emfBitmapLargerThanAllowed",
     [] {
         // At 24 bits a pixel, the header's 100000 by 100000 pixels would take 30 GB, yet no pixel
         // data follows it.
         const QByteArray info =
             words32({40, 100000, 100000}) + words16({1, 24}) + words32({0, 0, 0, 0, 0, 0});
         return redPicture()
             .record(EMR_STRETCHDIBITS,
                     words32({0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 80, 40, 120, 0, 0, 0x00CC0020, 10, 10}) + info)
             .bytes();
     },
     Outcome::Played},
    {"emfBitmapFieldsPastTheRecord",
     [] {
         // Adding the length 40 or 400 to the offset 0x7FFFFFF0 overflows a signed 32-bit integer,
         // so a bounds test written as a plain sum could wrap and pass.
         return redPicture()
             .record(EMR_STRETCHDIBITS, words32({0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0x7FFFFFF0, 40, 0x7FFFFFF0,
                                                 400, 0, 0x00CC0020, 10, 10}))
             .bytes();
     },
     Outcome::Played},
    {"emfTextLongerThanItsRecord",
     [] {
         // The string starts at byte 76 as it should, but the record holds two characters of the
         // 0x7FFFFFFF claimed. At two bytes each, the claimed length does not fit a signed int
         // either.
         return redPicture()
             .record(EMR_EXTTEXTOUTW,
                     words32({0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFFF, 76, 0, 0, 0, 10, 10, 76}) +
                         utf16(QStringLiteral("AB")))
             .bytes();
     },
     Outcome::Played},
    {"wmfRecordShorterThanItsFields",
     [] {
         // The polygon claims 30000 points and the text 30000 characters, with none following; the
         // bitmap record ends after two words.
         return WmfBuilder(QRect(0, 0, 10, 10), 96)
             .record(META_POLYGON, {30000})
             .record(META_EXTTEXTOUT, {1, 1, 30000, 6})
             .record(META_STRETCHDIB, {0, 0})
             .bytes();
     },
     Outcome::Played},
};

INSTANTIATE_TEST_SUITE_P(Inputs, BadMetafile, ::testing::ValuesIn(kBadInputs), RowName());

TEST(BadMetafile, recordWithSizeZero_endsThePlaybackThere)
{
    const QByteArray file =
        redPicture().record(EMR_RECTANGLE, {0, 0, 50, 100}).record(EMR_RECTANGLE, {50, 0, 100, 100}).bytes();
    // Header, brush, selection and first rectangle come before it: 108 + 24 + 12 + 24 = 168.
    const qsizetype secondRectangle = 108 + 24 + 12 + 24;
    const MetafileResult result = renderMetafile(withRecordSize(file, secondRectangle, 0));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.pixel(25, 50), kRed);
    // A pixel value of zero is fully transparent, which shows that the second rectangle was never
    // drawn.
    EXPECT_EQ(result.image.pixel(75, 50), 0u);
}

TEST(BadMetafile, truncatedFiles_keepTheirNaturalSize)
{
    for (const char *name : {"inkscape.emf", "inkscape.wmf", "libreoffice.emf", "libemf.emf"}) {
        const QByteArray whole = realFile(name);
        const QSize size = renderMetafile(whole).image.size();
        // Records are multiples of four bytes long in an EMF file and of two in a WMF file. A step
        // of 97 therefore moves the cut through each alignment, so it also falls inside fields.
        for (qsizetype length = 240; length < whole.size(); length += 97) {
            const MetafileResult cut = renderMetafile(whole.left(length));
            ASSERT_TRUE(cut.ok()) << name << " cut at " << length;
            // The size has to come from the start of the file, not from how far the drawing got.
            EXPECT_EQ(cut.image.size(), size) << name << " cut at " << length;
        }
    }
}

} // namespace
} // namespace glyfana
