/*
 * Builds small EMF and WMF pictures in memory, record by record, plays each through renderMetafile
 * and compares single pixels with the colours the records should leave. A scene pairs a function
 * that makes the bytes with an expected picture size and a list of probes, and one parameterised
 * test runs the whole table. Records take effect in the order they are chained, so a scene creates
 * and selects its objects and sets mapping, clip or transform before the shape that is to show
 * them. Hatched brushes have a test of their own, which counts pixels over an area because single
 * probes could land on a line or in a gap.
 */
#include "core/picture/metafile/metafile.h"
#include "core/picture/metafile/metafile_builder.h"
#include "core/picture/metafile/record_numbers.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace glyfana {
namespace {

using namespace testing;
using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
// Fully transparent, where black has full alpha. The two differ in alpha alone, which lets a probe
// tell a pixel drawn black from one that was not drawn at all.
constexpr QRgb kNothing = 0x00000000;

// Selects a solid brush made at the index, and no pen, so that shapes show as flat areas.
EmfBuilder &fill(EmfBuilder &emf, int index, QRgb colour)
{
    // The index is the handle the later select refers to, so the create record has to come first.
    // A scene that wants an earlier brush back after a restore must pass a fresh index here, or
    // the saved brush would be replaced.
    return emf.record(EMR_CREATEBRUSHINDIRECT, {index, 0, colorRef(colour), 0})
        .record(EMR_SELECTOBJECT, {index})
        .record(EMR_SELECTOBJECT, {kNullPen});
}

// Starts a 100 by 100 picture with handle 1 already taken by its brush, so scenes that add further
// brushes number them from 2.
EmfBuilder filled(QRgb colour)
{
    EmfBuilder emf(100, 100);
    fill(emf, 1, colour);
    return emf;
}

// A 24-bit bitmap info header and its rows, bottom row first unless topDown.
QByteArray dib24(int width, const std::vector<std::vector<QRgb>> &rows, bool topDown = false)
{
    // The rows are written in the order given, whichever way the bitmap runs. Only the sign of the
    // height tells the reader which end comes first: two rows give 2 for bottom-up and -2 for
    // top-down.
    const int height = static_cast<int>(rows.size());
    // The header must come to exactly 40 bytes, the size it states first: 12 for size, width and
    // height, 4 for one plane of 24 bits, and 24 for six zero fields, the first of which means
    // uncompressed.
    QByteArray info =
        words32({40, width, topDown ? -height : height}) + words16({1, 24}) + words32({0, 0, 0, 0, 0, 0});
    QByteArray bits;
    for (const std::vector<QRgb> &row : rows) {
        for (const QRgb pixel : row) {
            // 24-bit bitmaps store blue first and red last, the reverse of the order in a QRgb
            // value.
            bits += static_cast<char>(qBlue(pixel));
            bits += static_cast<char>(qGreen(pixel));
            bits += static_cast<char>(qRed(pixel));
        }
        // Each row is padded to a multiple of four bytes: two pixels take 6 bytes and get 2 of
        // padding. Testing the total size works because the rows before have been padded already.
        while (bits.size() % 4 != 0)
            bits += '\0';
    }
    return info + bits;
}

// A STRETCHDIBITS record body that stretches the bitmap over the destination.
QByteArray stretchDibits(const QByteArray &dib, const QRect &destination, int sourceWidth, int sourceHeight)
{
    // Offsets in the record count from its start, including the 8 bytes of type and length that
    // are not part of this body. The 18 words below make 72 bytes, and 72 + 8 = 80 is where the
    // bitmap header begins. Adding or dropping a word means changing this number.
    constexpr int kFixedSize = 80;
    // The header lies at 80 and the pixels 40 bytes further, at 120, so the pixel length is the
    // bitmap's size less 40. The raster operation 0x00CC0020 is a plain source copy. The source
    // origin stays at 0, 0.
    return words32({0, 0, 0, 0, destination.x(), destination.y(), 0, 0, sourceWidth, sourceHeight, kFixedSize,
                    40, kFixedSize + 40, dib.size() - 40, 0, 0x00CC0020, destination.width(),
                    destination.height()}) +
           dib;
}

// One pixel of the played picture and the exact colour it must have. There is no tolerance, so a
// probe on a shape belongs well inside it, where no partly covered edge pixel can blend the
// colour.
struct Probe
{
    QPoint at;
    QRgb colour;
};

struct SceneCase
{
    const char *name;
    // Called when the test runs, so the table holds recipes and not finished files.
    std::function<QByteArray()> build;
    // The picture size in pixels that playback must arrive at, not a size requested from it.
    QSize size;
    std::vector<Probe> probes;
};

class MetafileScene : public ::testing::TestWithParam<SceneCase>
{
};

TEST_P(MetafileScene, playedPicture_showsTheRecordsEffect)
{
    const MetafileResult played = renderMetafile(GetParam().build());
    // Stops here on a failed playback, as there would be no picture to probe. A wrong size below
    // is only reported, and the probes still run to show what was drawn.
    ASSERT_TRUE(played.ok()) << played.error.text().toStdString();
    EXPECT_EQ(played.image.size(), GetParam().size);
    for (const Probe &probe : GetParam().probes) {
        EXPECT_EQ(played.image.pixel(probe.at), probe.colour)
            << "at (" << probe.at.x() << "," << probe.at.y() << ")";
    }
}

// EMF rectangles are given as left, top, right, bottom. WMF records hold their parameters in
// reverse, so there a rectangle reads bottom, right, top, left, and an extent or origin gives y
// before x.
const SceneCase kScenes[] = {
    {"emfRectangleInDevicePixels",
     [] {
         return filled(kRed).record(EMR_RECTANGLE, {10, 10, 50, 50}).bytes();
     },
     {100, 100},
     {{{30, 30}, kRed}, {{70, 70}, kNothing}, {{5, 5}, kNothing}}},
    {"emfTwipsRunUpwards",
     [] {
         // Mode 6 counts in twips, 1440 to the inch, with y growing upwards. At 96 pixels to the
         // inch 750 twips are 50 pixels, and the negative y brings the box down into the picture.
         return filled(kRed).record(EMR_SETMAPMODE, {6}).record(EMR_RECTANGLE, {0, 0, 750, -750}).bytes();
     },
     {100, 100},
     {{{25, 25}, kRed}, {{75, 25}, kNothing}, {{25, 75}, kNothing}}},
    {"emfHimetricHundredthsOfMillimetres",
     [] {
         // Mode 3 counts in hundredths of a millimetre, also upwards. 1323 units are 13.23 mm, or
         // 50 pixels at 96 to the inch. Moving the origin to the bottom edge, y 100, makes the box
         // cover the lower left quarter.
         return filled(kRed)
             .record(EMR_SETMAPMODE, {3})
             .record(EMR_SETVIEWPORTORGEX, {0, 100})
             .record(EMR_RECTANGLE, {0, 0, 1323, 1323})
             .bytes();
     },
     {100, 100},
     {{{25, 75}, kRed}, {{25, 25}, kNothing}, {{75, 75}, kNothing}}},
    {"emfAnisotropicWindowOntoViewport",
     [] {
         // Mode 8 scales each axis by viewport over window, here 100 / 1000, so 500 by 250 units
         // become 50 by 25 pixels. The extents count only once the mode allows them, hence the
         // order.
         return filled(kRed)
             .record(EMR_SETMAPMODE, {8})
             .record(EMR_SETWINDOWEXTEX, {1000, 1000})
             .record(EMR_SETVIEWPORTEXTEX, {100, 100})
             .record(EMR_RECTANGLE, {0, 0, 500, 250})
             .bytes();
     },
     {100, 100},
     {{{25, 12}, kRed}, {{25, 40}, kNothing}, {{75, 12}, kNothing}}},
    {"emfIsotropicKeepsTheSmallerScale",
     [] {
         // The extents ask for 0.1 across and 0.2 down, and mode 7 uses the smaller for both. The
         // box is 50 pixels high; at 0.2 it would be 100 high and cover the probe at y 60.
         return filled(kRed)
             .record(EMR_SETMAPMODE, {7})
             .record(EMR_SETWINDOWEXTEX, {1000, 500})
             .record(EMR_SETVIEWPORTEXTEX, {100, 100})
             .record(EMR_RECTANGLE, {0, 0, 500, 500})
             .bytes();
     },
     {100, 100},
     {{{25, 40}, kRed}, {{25, 60}, kNothing}}},
    {"emfWindowOriginShiftsTheDrawing",
     [] {
         // The window origin is subtracted before scaling, so 110 to 150 lands at 10 to 50.
         return filled(kRed)
             .record(EMR_SETMAPMODE, {8})
             .record(EMR_SETWINDOWORGEX, {100, 100})
             .record(EMR_SETWINDOWEXTEX, {100, 100})
             .record(EMR_SETVIEWPORTEXTEX, {100, 100})
             .record(EMR_RECTANGLE, {110, 110, 150, 150})
             .bytes();
     },
     {100, 100},
     {{{30, 30}, kRed}, {{5, 5}, kNothing}, {{60, 60}, kNothing}}},
    {"emfViewportOriginInTextMode",
     [] {
         return filled(kRed)
             .record(EMR_SETVIEWPORTORGEX, {50, 50})
             .record(EMR_RECTANGLE, {0, 0, 20, 20})
             .bytes();
     },
     {100, 100},
     {{{60, 60}, kRed}, {{10, 10}, kNothing}}},
    {"emfRestoreDcBringsBackTheSavedBrush",
     [] {
         EmfBuilder emf = filled(kRed);
         emf.record(EMR_SAVEDC, {});
         fill(emf, 2, kBlue);
         // A negative number counts back from the latest save, so -1 undoes one level. Without the
         // restore the rectangle would be blue.
         return emf.record(EMR_RESTOREDC, {-1}).record(EMR_RECTANGLE, {0, 0, 100, 100}).bytes();
     },
     {100, 100},
     {{{50, 50}, kRed}}},
    {"emfRestoreDcByNumberSkipsLaterStates",
     [] {
         EmfBuilder emf = filled(kRed);
         emf.record(EMR_SAVEDC, {});
         fill(emf, 2, kBlue);
         emf.record(EMR_SAVEDC, {});
         fill(emf, 3, kGreen);
         // A positive number names a saved state from the first one on. State 1 holds red and
         // state 2 blue, while green is current, so each wrong choice shows a colour of its own.
         return emf.record(EMR_RESTOREDC, {1}).record(EMR_RECTANGLE, {0, 0, 100, 100}).bytes();
     },
     {100, 100},
     {{{50, 50}, kRed}}},
    {"emfIntersectClipRect",
     [] {
         return filled(kRed)
             .record(EMR_INTERSECTCLIPRECT, {0, 0, 50, 100})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{25, 50}, kRed}, {{75, 50}, kNothing}}},
    {"emfExcludeClipRect",
     [] {
         return filled(kRed)
             .record(EMR_EXCLUDECLIPRECT, {40, 40, 60, 60})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{50, 50}, kNothing}, {{20, 20}, kRed}}},
    {"emfRestoreDcLiftsTheClip",
     [] {
         return filled(kRed)
             .record(EMR_SAVEDC, {})
             .record(EMR_INTERSECTCLIPRECT, {0, 0, 50, 100})
             .record(EMR_RESTOREDC, {-1})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{75, 50}, kRed}}},
    {"emfSelectClipRegionThenNone",
     [] {
         // Region data: a 32-byte header with its size, type 1, one rectangle and 16 bytes of
         // rectangles, then the bounds, then the rectangle itself.
         const QByteArray region = words32({32, 1, 1, 16, 60, 0, 100, 100, 60, 0, 100, 100});
         // Mode 5 replaces the clip. With a region size of 0 it removes the clip instead, which
         // the second rectangle shows by reaching x 20, left of the earlier region.
         return filled(kRed)
             .record(EMR_EXTSELECTCLIPRGN, words32({region.size(), 5}) + region)
             .record(EMR_RECTANGLE, {0, 0, 100, 50})
             .record(EMR_EXTSELECTCLIPRGN, {0, 5})
             .record(EMR_RECTANGLE, {0, 50, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{80, 25}, kRed}, {{20, 25}, kNothing}, {{20, 75}, kRed}}},
    {"emfFilledPath",
     [] {
         return filled(kRed)
             .record(EMR_BEGINPATH, {})
             .record(EMR_MOVETOEX, {10, 10})
             .record(EMR_LINETO, {90, 10})
             .record(EMR_LINETO, {50, 90})
             .record(EMR_CLOSEFIGURE, {})
             .record(EMR_ENDPATH, {})
             .record(EMR_FILLPATH, {0, 0, 0, 0})
             .bytes();
     },
     {100, 100},
     {{{50, 40}, kRed}, {{15, 80}, kNothing}}},
    {"emfClipPath",
     [] {
         // Between begin and end the rectangle is gathered into the path and not painted. It then
         // becomes the clip for the large rectangle.
         return filled(kRed)
             .record(EMR_BEGINPATH, {})
             .record(EMR_RECTANGLE, {0, 0, 50, 50})
             .record(EMR_ENDPATH, {})
             .record(EMR_SELECTCLIPPATH, {5})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{25, 25}, kRed}, {{75, 75}, kNothing}}},
    {"emfClipPathAlternateLeavesTheOverlapOut",
     [] {
         // The fill mode is left at its default, alternate. The square from 40 to 60 lies in both
         // rectangles, so it is crossed an even number of times and counts as outside.
         return filled(kRed)
             .record(EMR_BEGINPATH, {})
             .record(EMR_RECTANGLE, {0, 0, 60, 60})
             .record(EMR_RECTANGLE, {40, 40, 100, 100})
             .record(EMR_ENDPATH, {})
             .record(EMR_SELECTCLIPPATH, {5})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{20, 20}, kRed}, {{50, 50}, kNothing}, {{80, 80}, kRed}, {{80, 20}, kNothing}}},
    {"emfClipPathWindingKeepsTheOverlap",
     [] {
         // Mode 2 is winding. Both rectangles run the same way round, so their overlap has a
         // winding number of 2, which is not zero and therefore inside.
         return filled(kRed)
             .record(EMR_SETPOLYFILLMODE, {2})
             .record(EMR_BEGINPATH, {})
             .record(EMR_RECTANGLE, {0, 0, 60, 60})
             .record(EMR_RECTANGLE, {40, 40, 100, 100})
             .record(EMR_ENDPATH, {})
             .record(EMR_SELECTCLIPPATH, {5})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{50, 50}, kRed}, {{80, 20}, kNothing}}},
    {"emfClipRectTurnedByTheWorldTransform",
     [] {
         // Cosine and sine of 45 degrees. A point goes to (c*x - c*y + 50, c*x + c*y), so the clip
         // square becomes a diamond with corners near (50,0), (85,35), (50,71) and (15,35). Modify
         // mode 1 then resets the transform, which must leave the clip already set where it is.
         const float c = 0.70710678f;
         return filled(kRed)
             .record(EMR_SETWORLDTRANSFORM,
                     {floatBits(c), floatBits(c), floatBits(-c), floatBits(c), floatBits(50), floatBits(0)})
             .record(EMR_INTERSECTCLIPRECT, {0, 0, 50, 50})
             .record(EMR_MODIFYWORLDTRANSFORM, {0, 0, 0, 0, 0, 0, 1})
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{50, 35}, kRed}, {{10, 10}, kNothing}, {{90, 90}, kNothing}, {{50, 75}, kNothing}}},
    {"emfClipRegionOfOverlappingRectangles",
     [] {
         // Two rectangles that share the area from x 50 to 60 in the upper half. A region is their
         // union, so the probe at (55,25) must be painted, unlike an alternate path with the same
         // overlap.
         const QByteArray region = words32({32, 1, 2, 32, 0, 0, 100, 100, 50, 0, 100, 100, 0, 0, 60, 50});
         return filled(kRed)
             .record(EMR_EXTSELECTCLIPRGN, words32({region.size(), 5}) + region)
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{25, 25}, kRed}, {{55, 25}, kRed}, {{25, 75}, kNothing}, {{75, 75}, kRed}}},
    {"emfWorldTransformScales",
     [] {
         return filled(kRed)
             .record(EMR_SETWORLDTRANSFORM, {floatBits(2), 0, 0, floatBits(2), floatBits(0), floatBits(0)})
             .record(EMR_RECTANGLE, {5, 5, 25, 25})
             .bytes();
     },
     {100, 100},
     {{{45, 45}, kRed}, {{55, 55}, kNothing}}},
    {"emfModifyWorldTransformMultipliesOnTheLeft",
     [] {
         // Mode 2 puts the new matrix on the left, so it applies first: 0 to 10 moves to 20 to 30
         // and is then doubled to 40 to 60. The other order would give 20 to 40 and paint the
         // probe at x 30.
         return filled(kRed)
             .record(EMR_SETWORLDTRANSFORM, {floatBits(2), 0, 0, floatBits(2), floatBits(0), floatBits(0)})
             .record(EMR_MODIFYWORLDTRANSFORM,
                     {floatBits(1), 0, 0, floatBits(1), floatBits(20), floatBits(0), 2})
             .record(EMR_RECTANGLE, {0, 0, 10, 10})
             .bytes();
     },
     {100, 100},
     {{{50, 10}, kRed}, {{30, 10}, kNothing}}},
    {"emfGeometricPenWithFlatCaps",
     [] {
         // Style 0x10200 is a geometric pen, 0x10000, with flat caps, 0x200. Its width of 20
         // covers y 40 to 60, and the line ends at x 10 without reaching the probe at x 5.
         return EmfBuilder(100, 100)
             .record(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, 0x10200, 20, 0, 0, 0, 0})
             .record(EMR_SELECTOBJECT, {1})
             .record(EMR_MOVETOEX, {10, 50})
             .record(EMR_LINETO, {90, 50})
             .bytes();
     },
     {100, 100},
     {{{50, 42}, kBlack}, {{50, 35}, kNothing}, {{5, 50}, kNothing}}},
    {"emfGeometricPenWithSquareCaps",
     [] {
         // Square caps, 0x100, lengthen the line by half its width. It now starts at 10 - 10 = 0
         // and covers x 5.
         return EmfBuilder(100, 100)
             .record(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, 0x10100, 20, 0, 0, 0, 0})
             .record(EMR_SELECTOBJECT, {1})
             .record(EMR_MOVETOEX, {10, 50})
             .record(EMR_LINETO, {90, 50})
             .bytes();
     },
     {100, 100},
     {{{5, 50}, kBlack}, {{50, 35}, kNothing}}},
    {"emfCosmeticPenIsOnePixel",
     [] {
         return EmfBuilder(100, 100)
             .record(EMR_CREATEPEN, {1, 0, 0, 0, 0})
             .record(EMR_SELECTOBJECT, {1})
             .record(EMR_MOVETOEX, {10, 50})
             .record(EMR_LINETO, {90, 50})
             .bytes();
     },
     {100, 100},
     {{{50, 47}, kNothing}, {{50, 53}, kNothing}}},
    {"emfNullRasterOperationDrawsNothing",
     [] {
         // Operation 11 leaves the destination as it was, whatever brush is selected.
         return filled(kRed).record(EMR_SETROP2, {11}).record(EMR_RECTANGLE, {0, 0, 100, 100}).bytes();
     },
     {100, 100},
     {{{50, 50}, kNothing}}},
    {"emfPolygonsInSixteenBits",
     [] {
         // After the bounds come 2 polygons, 8 points in total and 4 points for each. These stay
         // 32-bit words; only the coordinates shrink to 16 bits.
         return filled(kRed)
             .record(EMR_POLYPOLYGON16,
                     words32({0, 0, 0, 0, 2, 8, 4, 4}) +
                         words16({0, 0, 40, 0, 40, 40, 0, 40, 60, 60, 100, 60, 100, 100, 60, 100}))
             .bytes();
     },
     {100, 100},
     {{{20, 20}, kRed}, {{80, 80}, kRed}, {{50, 50}, kNothing}}},
    {"emfEllipse",
     [] {
         return filled(kRed).record(EMR_ELLIPSE, {0, 0, 100, 100}).bytes();
     },
     {100, 100},
     {{{50, 50}, kRed}, {{5, 5}, kNothing}}},
    {"emfPieTakesTheCentre",
     [] {
         // The arc runs counterclockwise from the direction of (100,50) to that of (50,0), which
         // is the upper right quarter. A pie joins its ends through the centre, so (55,35) is
         // inside.
         return filled(kRed).record(EMR_PIE, {0, 0, 100, 100, 100, 50, 50, 0}).bytes();
     },
     {100, 100},
     {{{70, 30}, kRed}, {{55, 35}, kRed}, {{30, 70}, kNothing}, {{30, 30}, kNothing}}},
    {"emfChordCutsAcross",
     [] {
         // Same arc as the pie, closed by a straight line from (100,50) to (50,0). Only points
         // with x - y above 50 are painted: (80,20) gives 60, (55,35) just 20.
         return filled(kRed).record(EMR_CHORD, {0, 0, 100, 100, 100, 50, 50, 0}).bytes();
     },
     {100, 100},
     {{{80, 20}, kRed}, {{55, 35}, kNothing}}},
    {"emfRoundRectRoundsItsCorners",
     [] {
         // Corner ellipses of 60 by 60 have a radius of 30 around (40,40). The probe at (12,12) is
         // almost 40 away, so it falls outside the rounding.
         return filled(kRed).record(EMR_ROUNDRECT, {10, 10, 90, 90, 60, 60}).bytes();
     },
     {100, 100},
     {{{50, 50}, kRed}, {{12, 12}, kNothing}}},
    {"emfSetPixel",
     [] {
         return EmfBuilder(100, 100).record(EMR_SETPIXELV, {5, 5, colorRef(kRed)}).bytes();
     },
     {100, 100},
     {{{5, 5}, kRed}, {{6, 5}, kNothing}}},
    {"emfStretchedBottomUpBitmap",
     [] {
         // Bottom-up, so the first row, red and green, ends up in the lower half of the picture.
         const QByteArray dib = dib24(2, {{kRed, kGreen}, {kBlue, kWhite}});
         return EmfBuilder(100, 100)
             .record(EMR_STRETCHDIBITS, stretchDibits(dib, QRect(0, 0, 100, 100), 2, 2))
             .bytes();
     },
     {100, 100},
     {{{25, 25}, kBlue}, {{75, 25}, kWhite}, {{25, 75}, kRed}, {{75, 75}, kGreen}}},
    {"emfStretchedTopDownBitmap",
     [] {
         const QByteArray dib = dib24(2, {{kRed, kGreen}, {kBlue, kWhite}}, true);
         return EmfBuilder(100, 100)
             .record(EMR_STRETCHDIBITS, stretchDibits(dib, QRect(0, 0, 100, 100), 2, 2))
             .bytes();
     },
     {100, 100},
     {{{25, 25}, kRed}, {{75, 25}, kGreen}, {{25, 75}, kBlue}, {{75, 75}, kWhite}}},
    {"emfPartOfABitmap",
     [] {
         const QByteArray dib = dib24(2, {{kRed, kGreen}, {kBlue, kWhite}}, true);
         QByteArray body = stretchDibits(dib, QRect(0, 0, 100, 100), 1, 1);
         // Byte 24 of the body is the source x, after 16 bytes of bounds and 8 of destination.
         // Setting it to 1 with a 1 by 1 source takes the second pixel of the first row, green,
         // and stretches it over the picture.
         body.replace(24, 4, words32({1}));
         return EmfBuilder(100, 100).record(EMR_STRETCHDIBITS, body).bytes();
     },
     {100, 100},
     {{{50, 50}, kGreen}}},
    {"emfBitBltCopiesOnePixelForOne",
     [] {
         const QByteArray dib = dib24(2, {{kRed, kGreen}, {kBlue, kWhite}});
         // 23 words make 92 bytes, plus 8 of type and length. The six words after the source
         // origin are a transform and must hold the identity, not zeros.
         constexpr int kFixedSize = 100;
         return EmfBuilder(100, 100)
             .record(EMR_BITBLT, words32({0,
                                          0,
                                          0,
                                          0,
                                          10,
                                          10,
                                          2,
                                          2,
                                          0x00CC0020,
                                          0,
                                          0,
                                          floatBits(1),
                                          0,
                                          0,
                                          floatBits(1),
                                          0,
                                          0,
                                          0,
                                          0,
                                          kFixedSize,
                                          40,
                                          kFixedSize + 40,
                                          dib.size() - 40}) +
                                     dib)
             .bytes();
     },
     {100, 100},
     {{{10, 10}, kBlue}, {{11, 10}, kWhite}, {{10, 11}, kRed}, {{11, 11}, kGreen}, {{12, 12}, kNothing}}},
    {"emfCommentsAreSkipped",
     [] {
         // The length of 8 is given explicitly because the data contains zero bytes, at which a
         // plain C string would end.
         return filled(kRed)
             .record(EMR_GDICOMMENT, words32({8}) + QByteArray("EMF+\x01\x40\x00\x00", 8))
             .record(EMR_RECTANGLE, {0, 0, 100, 100})
             .bytes();
     },
     {100, 100},
     {{{50, 50}, kRed}}},
    {"emfUnknownRecordsAreSkipped",
     [] {
         // The type has no meaning to the player, so it must step over the three words by the
         // record's length to find the rectangle behind them.
         return filled(kRed).record(5000, {1, 2, 3}).record(EMR_RECTANGLE, {0, 0, 100, 100}).bytes();
     },
     {100, 100},
     {{{50, 50}, kRed}}},
    {"wmfPlaceableBoxAtItsUnitsPerInch",
     [] {
         // 1000 by 500 units at 960 to the inch, shown at 96 pixels to the inch, give 100 by 50
         // pixels. The window has the same extent, so the 500-unit box is 50 pixels wide.
         return WmfBuilder(QRect(0, 0, 1000, 500), 960)
             .record(META_CREATEBRUSHINDIRECT, words16({0}) + words32({colorRef(kRed)}) + words16({0}))
             .record(META_SELECTOBJECT, {0})
             .record(META_SETWINDOWEXT, {500, 1000})
             .record(META_RECTANGLE, {500, 500, 0, 0})
             .bytes();
     },
     {100, 50},
     {{{25, 25}, kRed}, {{75, 25}, kNothing}}},
    {"wmfWindowMapsOntoThePlaceableBox",
     [] {
         // The box fixes the size at 100 pixels and the window of 200 units is fitted into it,
         // halving the 100-unit rectangle to 50 pixels.
         return WmfBuilder(QRect(0, 0, 100, 100), 96)
             .record(META_CREATEBRUSHINDIRECT, words16({0}) + words32({colorRef(kRed)}) + words16({0}))
             .record(META_SELECTOBJECT, {0})
             .record(META_SETWINDOWORG, {0, 0})
             .record(META_SETWINDOWEXT, {200, 200})
             .record(META_RECTANGLE, {100, 100, 0, 0})
             .bytes();
     },
     {100, 100},
     {{{25, 25}, kRed}, {{75, 75}, kNothing}}},
    {"wmfNewObjectTakesTheLowestFreeSlot",
     [] {
         const auto brush = [](QRgb colour) {
             return words16({0}) + words32({colorRef(colour)}) + words16({0});
         };
         // WMF create records carry no index. Blue takes slot 0 and green slot 1; deleting 0 frees
         // it for red. Appending red as slot 2 would leave nothing red to select at 0.
         return WmfBuilder(QRect(0, 0, 100, 100), 96)
             .record(META_CREATEBRUSHINDIRECT, brush(kBlue))
             .record(META_CREATEBRUSHINDIRECT, brush(kGreen))
             .record(META_DELETEOBJECT, {0})
             .record(META_CREATEBRUSHINDIRECT, brush(kRed))
             .record(META_SELECTOBJECT, {0})
             .record(META_RECTANGLE, {100, 100, 0, 0})
             .bytes();
     },
     {100, 100},
     {{{50, 50}, kRed}}},
    {"wmfSaveDcAndClip",
     [] {
         // The clip keeps the left half, so the first rectangle, the upper half, shows only at the
         // upper left. After the restore the second one fills the whole lower half, including
         // (75,75).
         return WmfBuilder(QRect(0, 0, 100, 100), 96)
             .record(META_CREATEBRUSHINDIRECT, words16({0}) + words32({colorRef(kRed)}) + words16({0}))
             .record(META_SELECTOBJECT, {0})
             .record(META_SAVEDC, QByteArray())
             .record(META_INTERSECTCLIPRECT, {100, 50, 0, 0})
             .record(META_RECTANGLE, {50, 100, 0, 0})
             .record(META_RESTOREDC, {-1})
             .record(META_RECTANGLE, {100, 100, 50, 0})
             .bytes();
     },
     {100, 100},
     {{{25, 25}, kRed}, {{75, 25}, kNothing}, {{75, 75}, kRed}}},
    {"wmfWithoutPlaceableHeaderTakesItsWindow",
     [] {
         // With no box to give a size, the window does: the extent is height 100, then width 200,
         // and each unit becomes one pixel.
         return WmfBuilder()
             .record(META_SETMAPMODE, {8})
             .record(META_SETWINDOWORG, {0, 0})
             .record(META_SETWINDOWEXT, {100, 200})
             .record(META_CREATEBRUSHINDIRECT, words16({0}) + words32({colorRef(kRed)}) + words16({0}))
             .record(META_SELECTOBJECT, {0})
             .record(META_RECTANGLE, {100, 100, 0, 0})
             .bytes();
     },
     {200, 100},
     {{{50, 50}, kRed}, {{150, 50}, kNothing}}},
    {"wmfWithoutWindowTakesItsDrawing",
     [] {
         // With neither box nor window the size comes from the shape: x 10 to 60 and y 20 to 50
         // give 50 by 30, with the shape moved to the corner. Pen style 5 draws no outline, which
         // could otherwise widen those bounds.
         return WmfBuilder()
             .record(META_CREATEBRUSHINDIRECT, words16({0}) + words32({colorRef(kRed)}) + words16({0}))
             .record(META_SELECTOBJECT, {0})
             .record(META_CREATEPENINDIRECT, {5, 0, 0, 0, 0})
             .record(META_SELECTOBJECT, {1})
             .record(META_POLYGON, {4, 10, 20, 60, 20, 60, 50, 10, 50})
             .bytes();
     },
     {50, 30},
     {{{25, 15}, kRed}}},
    {"wmfStretchedBitmap",
     [] {
         const QByteArray dib = dib24(2, {{kRed, kGreen}, {kBlue, kWhite}});
         // After the raster operation and a zero usage word come source height and width, source y
         // and x, then the same four for the destination, again in reverse.
         return WmfBuilder(QRect(0, 0, 100, 100), 96)
             .record(META_STRETCHDIB, words32({0x00CC0020}) + words16({0, 2, 2, 0, 0, 100, 100, 0, 0}) + dib)
             .bytes();
     },
     {100, 100},
     {{{25, 25}, kBlue}, {{75, 75}, kGreen}}},
};

// A hatched brush leaves the ground between its lines unless the background is opaque.
TEST(MetafileHatch, hatchedBrush_fillsTheGapsOnlyWithAnOpaqueBackground)
{
    // Brush style 2 is hatched and its pattern 0 draws horizontal lines. No background colour is
    // set, so an opaque background uses the default white.
    const auto played = [](int backgroundMode) {
        return renderMetafile(EmfBuilder(100, 100)
                                  .record(EMR_SETBKMODE, {backgroundMode})
                                  .record(EMR_CREATEBRUSHINDIRECT, {1, 2, colorRef(kRed), 0})
                                  .record(EMR_SELECTOBJECT, {1})
                                  .record(EMR_SELECTOBJECT, {kNullPen})
                                  .record(EMR_RECTANGLE, {0, 0, 100, 100})
                                  .bytes())
            .image;
    };
    const auto count = [](const QImage &picture, QRgb colour) {
        int found = 0;
        // Leaves out a margin of 10 pixels so that the edge of the rectangle has no part in the
        // counts.
        for (int y = 10; y < 90; ++y) {
            for (int x = 10; x < 90; ++x)
                found += picture.pixel(x, y) == colour;
        }
        return found;
    };
    const QImage transparent = played(1);
    const QImage opaque = played(2);
    EXPECT_GT(count(transparent, kRed), 0);
    EXPECT_GT(count(transparent, kNothing), count(transparent, kRed));
    // The mode may change only the gaps: as many red pixels as before, and one white pixel for
    // each that was left undrawn.
    EXPECT_EQ(count(opaque, kRed), count(transparent, kRed));
    EXPECT_EQ(count(opaque, kWhite), count(transparent, kNothing));
}

// RowName supplies the test names from the rows. GoogleTest accepts only unique names of letters,
// digits and underscores, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Records, MetafileScene, ::testing::ValuesIn(kScenes), RowName());

} // namespace
} // namespace glyfana
