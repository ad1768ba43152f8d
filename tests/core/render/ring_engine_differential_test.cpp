/*
 * Checks two implementations of the same drawing against each other: each design is rendered once
 * with RingEngine::Fast and once with RingEngine::Reference, and the resulting pictures must be
 * equal. Table rows become designs through designFor, which builds on designOf, while the type,
 * canvas and offset go straight from the row to PrintFont. Equality alone would also hold for two
 * blank pictures, so drawsOnlyColourOne separates designs that must leave ink from those that must
 * not. The plain tests at the end cover very long lines, text moved out of the picture, and one
 * layer's coverage without PrintFont around it.
 */
#include "core/render/print_font.h"
#include "core/render/ring_engine.h"
#include "support/named_rows.h"
#include "support/style_flags.h"

#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <ostream>
#include <string>

using namespace glyfana;

namespace {

using glyfana::testing::applyStyles;
using glyfana::testing::PrintTo;
using glyfana::testing::RowName;
using enum glyfana::testing::Style;

// One row of the tables. Rows are filled by position, so the order of the fields is part of every
// row: a new field belongs at the end with a default, or existing values shift into the wrong
// place. A row that stops after canvas gets angle 0, Plain, aspect 100, the standard offset and
// square outlines.
struct EngineCase
{
    const char *name;
    const char16_t *text;
    float size;
    int bordering;
    int solid;
    int type;
    QSize canvas;
    float angle = 0;
    // Style flags joined with |, as in Bold | Italic, and handed to applyStyles together.
    unsigned style = Plain;
    std::int16_t aspect = 100;
    QPoint offsetTwips = kImagePictureOffsetTwips;
    // Set through roundOf rather than in the rows, because it comes last and would otherwise force
    // each row to spell out the defaults before it.
    bool rounded = false;
};

// The base design for table rows and for the tests that build their own text. Angle, styles and
// rounding keep the defaults of ImageDesign until a caller sets them.
ImageDesign designOf(const QString &text, float size, int bordering = 5, int solid = 5)
{
    ImageDesign design;
    design.ImageSpec.FaceName = QStringLiteral("IPAPGothic");
    design.ImageSpec.Size = size;
    design.ImageSpec.Aspect = 100;
    design.ImageText = text;
    design.Bordering = bordering;
    design.Solid = solid;
    // Colours far apart, so that a pixel of the wrong layer cannot pass for the right one.
    design.colours = {rgbColour(0, 0, 0), rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 255),
                      rgbColour(255, 255, 0)};
    return design;
}

// Stops at the first pixel of another colour. A picture without pixels counts as drawn in colour
// one only, since there is nothing to contradict it.
bool drawsOnlyColourOne(const QImage &picture, Colour colourOne)
{
    // QColor::rgb() gives an opaque value and the comparison below includes alpha, so a pixel that
    // is not fully opaque counts as different even when its red, green and blue match.
    const QRgb ground = toQColor(colourOne).rgb();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != ground)
                return false;
        }
    }
    return true;
}

ImageDesign designFor(const EngineCase &row)
{
    // fromUtf16 without a length reads up to the terminating zero, so a row's text must be a
    // terminated literal; u"" gives an empty string.
    ImageDesign design = designOf(QString::fromUtf16(row.text), row.size, row.bordering, row.solid);
    design.ImageSpec.Escape = row.angle;
    // Replaces the 100 that designOf has just set; the rows go from 40 to 250.
    design.ImageSpec.Aspect = row.aspect;
    applyStyles(design.ImageSpec, row.style);
    design.Rounded = row.rounded;
    return design;
}

// The first pixel where the pictures differ, for a readable failure.
std::string firstDifference(const QImage &fast, const QImage &reference)
{
    // The bounds come from the fast picture alone, so both pictures must have the same size or the
    // reference would be read out of range.
    for (int y = 0; y < fast.height(); ++y) {
        for (int x = 0; x < fast.width(); ++x) {
            // Compares alpha too, while the message masks it off; a difference in alpha alone
            // would therefore print two equal colours.
            if (fast.pixel(x, y) != reference.pixel(x, y)) {
                std::ostringstream where;
                where << "(" << x << ", " << y << "): fast " << std::hex << (fast.pixel(x, y) & 0xFFFFFF)
                      << ", reference " << (reference.pixel(x, y) & 0xFFFFFF);
                return where.str();
            }
        }
    }
    // Seen in a failure message, this means that the pictures differ in something other than their
    // pixel values, such as the image format.
    return "none";
}

// Needs no set-up of its own. The instantiations put their prefix before the suite name, as in
// Designs/RingEngines, which keeps them apart from the plain TESTs that use RingEngines as their
// suite name without this fixture.
class RingEngines : public ::testing::TestWithParam<EngineCase>
{
};

TEST_P(RingEngines, fastPicture_isBitIdenticalToLiteralStamping)
{
    const EngineCase &row = GetParam();
    const ImageDesign design = designFor(row);
    const QImage fast = PrintFont(design, row.type, row.canvas, row.offsetTwips, RingEngine::Fast);
    const QImage reference = PrintFont(design, row.type, row.canvas, row.offsetTwips, RingEngine::Reference);
    // An assertion rather than an expectation: firstDifference walks both pictures with one set of
    // bounds, so the test has to end here if the sizes differ.
    ASSERT_EQ(fast.size(), reference.size());
    EXPECT_TRUE(fast == reference) << "first difference at " << firstDifference(fast, reference);
    // The rows emptyText and noDecorationType (type 6) leave here; for them the equality above is
    // the whole check.
    if (QString::fromUtf16(row.text).isEmpty() || row.type > 5)
        return;
    // Guards against a comparison that passes because both engines drew nothing. Looking at the
    // reference is enough, as the fast picture has just been compared with it.
    EXPECT_FALSE(drawsOnlyColourOne(reference, design.colours[0])) << "a design that draws nothing";
}

// Each size, width unit, depth, type, angle and style at least once; canvases stay small so that
// the literal path, one text draw per stamp, runs quickly.
INSTANTIATE_TEST_SUITE_P(
    Designs, RingEngines,
    ::testing::Values(
        EngineCase{"defaultDesign", u"文字列", 50, 5, 5, 1, {317, 109}},
        EngineCase{"solidSize50", u"文字", 50, 5, 5, 0, {200, 100}},
        EngineCase{"solidDeepestSize100", u"A", 100, 1, 20, 0, {160, 150}},
        EngineCase{"solidWidestSize10", u"立体", 10, 10, 20, 0, {90, 60}},
        EngineCase{"solidNoDepth", u"字", 50, 5, 0, 0, {100, 90}},
        EngineCase{"solidOneStepAt50", u"字", 50, 1, 1, 0, {100, 90}},
        EngineCase{"threeOutlinesWidest", u"あ", 10, 10, 5, 1, {80, 70}},
        EngineCase{"threeOutlinesSize100", u"Ag", 100, 1, 5, 1, {200, 150}},
        EngineCase{"threeOutlinesGrownApart", u"輪", 30, 4, 5, 1, {110, 80}},
        EngineCase{"solidOutlinesGrownApart", u"環", 30, 4, 5, 0, {110, 90}},
        EngineCase{"solidWidestCutByPicture", u"装飾", 50, 10, 5, 0, {90, 60}},
        EngineCase{"twoOutlines", u"二重", 30, 5, 5, 2, {140, 80}},
        EngineCase{"oneOutlineWidest", u"一", 30, 10, 5, 3, {100, 100}},
        EngineCase{"shadowSolid5", u"影", 50, 5, 5, 4, {100, 100}},
        EngineCase{"shadowSolid0", u"影", 50, 5, 0, 4, {100, 100}},
        EngineCase{"shadowSolid20", u"影", 50, 5, 20, 4, {100, 100}},
        EngineCase{"plain", u"ノーマル", 30, 5, 5, 5, {160, 60}},
        EngineCase{"noDecorationType", u"字", 30, 5, 5, 6, {60, 60}},
        EngineCase{"latinText", u"Glyph fj", 30, 5, 5, 1, {200, 80}},
        EngineCase{"emptyText", u"", 50, 5, 5, 1, {120, 80}},
        EngineCase{"angle45", u"斜めA", 30, 5, 5, 1, {150, 150}, 45},
        EngineCase{"angle45Size100Solid", u"斜", 100, 1, 5, 0, {180, 180}, 45},
        EngineCase{"verticalJapanese", u"縦書き。", 30, 5, 5, 1, {90, 200}, 0, Vertical},
        EngineCase{"verticalMixedLatin", u"縦A-", 30, 1, 5, 0, {80, 160}, 0, Vertical},
        EngineCase{"bold", u"太字B", 30, 5, 5, 2, {160, 80}, 0, Bold},
        EngineCase{"italic", u"斜体I", 30, 5, 5, 3, {160, 80}, 0, Italic},
        EngineCase{"underline", u"下線u", 30, 5, 5, 1, {170, 90}, 0, Underline},
        EngineCase{"boldItalicUnderlineStrikeOut",
                   u"AB",
                   30,
                   1,
                   20,
                   0,
                   {120, 90},
                   0,
                   Bold | Italic | Underline | StrikeOut},
        EngineCase{"narrowWidth", u"幅", 50, 5, 5, 1, {100, 100}, 0, Plain, 40},
        EngineCase{"wideWidthRotated", u"幅W", 30, 5, 5, 3, {200, 200}, 30, Plain, 250},
        EngineCase{"textWiderThanPicture", u"装飾文字", 100, 1, 5, 1, {90, 60}},
        EngineCase{"textOnlyBroughtInByShadow", u"影", 50, 5, 20, 4, {60, 40}, 0, Plain, 100, {-1005, -555}}),
    RowName());

// Takes the row by value, so the braced lists below turn into an EngineCase that can be changed
// and returned. Names such as defaultDesign may repeat those of the first table because the suite
// prefix differs.
EngineCase roundOf(EngineCase row)
{
    row.rounded = true;
    return row;
}

// Round outlines: the literal path stamps the text once per offset inside the disc, so these
// stay small too.
INSTANTIATE_TEST_SUITE_P(
    RoundDesigns, RingEngines,
    ::testing::Values(
        roundOf({"defaultDesign", u"文字列", 50, 5, 5, 1, {317, 109}}),
        roundOf({"threeOutlinesWidest", u"あ", 10, 10, 5, 1, {80, 70}}),
        roundOf({"solidSize50", u"文字", 50, 5, 5, 0, {200, 100}}),
        roundOf({"solidDeepSize100", u"A", 100, 2, 20, 0, {160, 150}}),
        roundOf({"solidWidestSize10", u"立体", 10, 10, 20, 0, {90, 60}}),
        roundOf({"twoOutlinesBold", u"二重", 30, 5, 5, 2, {140, 80}, 0, Bold}),
        roundOf({"oneOutlineAngle45", u"斜めO", 30, 10, 5, 3, {150, 150}, 45}),
        roundOf({"verticalSolid", u"縦A", 30, 2, 10, 0, {80, 130}, 0, Vertical}),
        roundOf({"italicUnderlineWide", u"iU", 30, 5, 5, 1, {130, 90}, 0, Italic | Underline, 250}),
        roundOf({"shadowStaysSquare", u"影", 50, 5, 5, 4, {100, 100}}),
        roundOf({"textWiderThanPicture", u"装飾文字", 100, 1, 5, 1, {90, 60}}),
        roundOf({"ringReachesInFromOutside", u"外", 30, 10, 5, 1, {60, 40}, 0, Plain, 100, {-600, 0}})),
    RowName());

// Lines far longer than the picture: the fast engine draws only the glyphs near it, the literal
// one every glyph of every line; the pixels must not tell them apart.
TEST(RingEngines, longLinesDrawnOnlyNearThePicture_areBitIdenticalToLiteralStamping)
{
    // Each line is a sentence of 45 characters repeated 30 times, 1350 characters before its line
    // break, set against a picture 317 pixels wide.
    QString text;
    for (int line = 0; line < 3; ++line)
        text +=
            QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(30) + QLatin1Char('\n');
    // At 20 degrees a line crosses the picture on a slant, so which glyphs are near it depends on
    // height as well as on the position along the line.
    for (const float angle : {0.0f, 20.0f}) {
        for (const int type : {3, 5}) {
            ImageDesign design = designOf(text, 30);
            design.ImageSpec.Escape = angle;
            const QImage fast =
                PrintFont(design, type, {317, 109}, kImagePictureOffsetTwips, RingEngine::Fast);
            const QImage reference =
                PrintFont(design, type, {317, 109}, kImagePictureOffsetTwips, RingEngine::Reference);
            EXPECT_TRUE(fast == reference) << "angle " << angle << " type " << type
                                           << ": first difference at " << firstDifference(fast, reference);
        }
    }
}

// The counterpart of the ink check in the table test: here a blank picture is the right result,
// and any pixel that is not colour one fails.
TEST(RingEngines, ringsEntirelyOutsideThePicture_leaveColourOne)
{
    const ImageDesign design = designOf(QStringLiteral("外"), 30);
    const QImage fast = PrintFont(design, 1, {40, 30}, {-3000, 0}, RingEngine::Fast);
    EXPECT_TRUE(fast == PrintFont(design, 1, {40, 30}, {-3000, 0}, RingEngine::Reference));
    // Checking the fast picture covers both engines, given the equality on the line before.
    EXPECT_TRUE(drawsOnlyColourOne(fast, design.colours[0]));
}

// Calls layerCoverage directly, so the rings can be chosen freely instead of following from a
// design's type, bordering and solid.
TEST(RingEngines, singleLayerCoverage_fastEqualsReference)
{
    FontSpec fontSpec;
    fontSpec.FaceName = QStringLiteral("IPAPGothic");
    fontSpec.Size = 30;
    // MakeFont takes this and pixelsPerPoint as further arguments; the test goes on to use only
    // the font it returns.
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    const TextFont font = MakeFont(fontSpec, logFont, pixelsPerPoint);
    const QString text = QStringLiteral("字j");
    // Rings that are not a diagonal run, with a zero and a negative half-side among them.
    const Layer layer{1, {Ring{3, {30, 40}}, Ring{0, {70, 20}}, Ring{-2, {50, 50}}, Ring{5, {-20, 45}}}};
    const QImage fast = layerCoverage(font, text, layer, {90, 60}, RingEngine::Fast);
    const QImage reference = layerCoverage(font, text, layer, {90, 60}, RingEngine::Reference);
    // Two blank coverages would be equal as well, so the expectations that follow ask for ink at
    // the left end of row 40 and somewhere in the image.
    EXPECT_TRUE(fast == reference);
    // Rings 3 and 0 land inside; the ring of half-side 5 reaches in from the left edge.
    EXPECT_GT(*fast.constScanLine(40), 0);
    EXPECT_GT(*std::max_element(fast.constBits(), fast.constBits() + fast.sizeInBytes()), 0);
}

} // namespace
