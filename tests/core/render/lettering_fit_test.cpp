/*
 * Checks that the measured size of drawn lettering agrees with the pixels really drawn. Two
 * independent routes are compared throughout: the fitting and cut calls on a tight or small
 * canvas, and the same design drawn or measured on a canvas large enough to hold it whole. Bounds
 * taken on a canvas are clipped to it, so the reference canvas must be proved large enough before
 * its result counts as the expected one. Extents are relative to the reference point, which
 * depends on the canvas size, and have to be translated by it before they are compared.
 */
#include "core/render/lettering_fit.h"

#include "core/render/text_outlines.h"
#include "core/render/transparent_picture.h"
#include "render_test_support.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

namespace glyfana {
namespace {

using glyfana::testing::RowName;
using testing::designOf;

struct FitCase
{
    const char *name;
    int type;
    int solid;
    bool vertical;
    float angle;
    // Bare pixels wanted on each of the four sides of the ink, so a margin of 8 adds 16 to both
    // width and height.
    int margin;
};

class LetteringFit : public ::testing::TestWithParam<FitCase>
{
protected:
    // Builds the design from the current row. The text mixes kanji with Latin letters, and the g
    // hangs below the baseline, so the ink does not end on one common line.
    ImageDesign design() const
    {
        const FitCase &row = GetParam();
        ImageDesign made = designOf(QString::fromUtf16(u"装飾Ag"), 40, 5, row.solid);
        made.ImageSpec.UpToDown = row.vertical;
        made.ImageSpec.Escape = row.angle;
        return made;
    }
};

// The lettering drawn on a canvas far larger than it, and cut to its ink plus the margin.
QImage bigCanvasCropped(const ImageDesign &design, int type, int margin, bool transparent)
{
    const QSize big(1400, 1400);
    const QRect ink = letteringBounds(design, type, big);
    // Grows the ink outwards on each side: ink of 100 by 50 with a margin of 8 is kept as 116 by
    // 66.
    const QRect kept = ink.adjusted(-margin, -margin, margin, margin);
    // QImage::copy fills whatever lies outside the source with blank pixels instead of failing, so
    // a canvas that is too small would give a wrong expected picture without this check.
    EXPECT_TRUE(QRect(QPoint(0, 0), big).contains(kept)) << "the big canvas must hold the lettering";
    const QImage whole = transparent ? PrintFontTransparent(design, type, big) : PrintFont(design, type, big);
    return whole.copy(kept);
}

// Draws at the fitted size and offset and expects the very pixels of the large canvas's crop, on
// both the opaque and the transparent path.
TEST_P(LetteringFit, fittedPictureIsTheBigCanvasCutToTheInkPlusMargin)
{
    const FitCase &row = GetParam();
    const ImageDesign made = design();
    const std::optional<FittedPicture> fitted = fitPictureSize(made, row.type, row.margin);
    ASSERT_TRUE(fitted);
    EXPECT_TRUE(fitted->complete);
    for (const bool transparent : {false, true}) {
        const QImage expected = bigCanvasCropped(made, row.type, row.margin, transparent);
        // The fitted size and offset belong together: the offset shifts the lettering so that its
        // ink starts exactly one margin in from the top left, as it does in the crop.
        const QImage drawn =
            transparent ? PrintFontTransparent(made, row.type, fitted->picture, fitted->pictureOffsetTwips)
                        : PrintFont(made, row.type, fitted->picture, fitted->pictureOffsetTwips);
        // Sizes are compared apart from the pixels so that a failure shows whether the geometry or
        // the drawing differs.
        EXPECT_EQ(drawn.size(), expected.size()) << "transparent " << transparent;
        EXPECT_TRUE(drawn == expected) << "transparent " << transparent;
    }
}

// Here no offset is passed, so the lettering stays at the default reference point and the box may
// have to be larger than the ink plus its margins. Taking one pixel off either dimension must
// break the fit, which proves the size minimal in width and in height separately.
TEST_P(LetteringFit, boxSizeHoldsEveryInkPixelAtTheMarginAndNoSmallerSizeDoes)
{
    const FitCase &row = GetParam();
    const ImageDesign made = design();
    const std::optional<QSize> size = fittedBoxSize(made, row.type, row.margin);
    ASSERT_TRUE(size);
    // Ink bounds are clipped to the picture, so with a margin of 0 they lie inside it even when
    // lettering is lost. The separate cut check is what catches that case, and the empty check
    // rejects a picture that shows no ink.
    const auto holds = [&](QSize picture) {
        const QRect ink = letteringBounds(made, row.type, picture);
        const QRect inner =
            QRect(QPoint(0, 0), picture).adjusted(row.margin, row.margin, -row.margin, -row.margin);
        return !ink.isEmpty() && inner.contains(ink) && !letteringCutByPicture(made, row.type, picture);
    };
    EXPECT_TRUE(holds(*size));
    EXPECT_FALSE(holds(*size - QSize(1, 0)));
    EXPECT_FALSE(holds(*size - QSize(0, 1)));
}

// Types 0 to 4 appear once each. The turned row has a margin of 0, where the fit rests on the cut
// check, and the last row a margin of 40, larger than the others.
INSTANTIATE_TEST_SUITE_P(Designs, LetteringFit,
                         ::testing::Values(FitCase{"solidDeepExtrusion", 0, 20, false, 0, 8},
                                           FitCase{"shadow", 4, 12, false, 0, 8},
                                           FitCase{"vertical", 1, 5, true, 0, 3},
                                           FitCase{"turned45", 2, 5, false, 45, 0},
                                           FitCase{"wideMargin", 3, 5, false, 300, 40}),
                         RowName());

TEST(LetteringCut, toldOnlyWhenInkRunsPastTheCanvas)
{
    const ImageDesign wide = designOf(QStringLiteral("Summer Trip"), 72);
    EXPECT_TRUE(letteringCutByPicture(wide, 1, QSize(317, 109)));
    // With a margin of 0 the box has no slack, so the same design passes at this size and must be
    // cut once two columns are taken away.
    const std::optional<QSize> roomy = fittedBoxSize(wide, 1, 0);
    ASSERT_TRUE(roomy);
    EXPECT_FALSE(letteringCutByPicture(wide, 1, *roomy));
    EXPECT_TRUE(letteringCutByPicture(wide, 1, *roomy - QSize(2, 0)));
    // The same canvas that cut the wide text holds a single small letter, so the answer follows
    // the lettering and not the canvas size.
    EXPECT_FALSE(letteringCutByPicture(designOf(QStringLiteral("A"), 20), 1, QSize(317, 109)));
}

TEST(LetteringCut, inkWhollyOutsideTheCanvasCounts)
{
    // The reference point lies 24 pixels below a 2-pixel-high canvas's middle, so an underscore
    // drawn there leaves the canvas bare: nothing touches its edges, and the lettering is cut.
    const ImageDesign low = designOf(QStringLiteral("_"), 20, 1, 0);
    // Confirms that this canvas really shows no ink; otherwise the next check would pass through
    // the ordinary case of ink touching an edge.
    ASSERT_TRUE(letteringBounds(low, 5, QSize(200, 2)).isEmpty());
    EXPECT_TRUE(letteringCutByPicture(low, 5, QSize(200, 2)));
}

// U+3000 is the ideographic space, which takes up room but leaves no ink. Both calls then return
// an empty optional, so callers must test the result before reading it.
TEST(LetteringExtentOf, nothingForATextWithoutInk)
{
    EXPECT_FALSE(letteringExtent(designOf(QString::fromUtf16(u"\u3000"), 40), 1));
    EXPECT_FALSE(fitPictureSize(designOf(QString::fromUtf16(u"\u3000"), 40), 1, 8));
}

TEST(LetteringExtentOf, growsItsMeasureForLetteringPastTheEstimate)
{
    // A width of 300 % at a steep angle stretches the glyphs beyond what the font's measures say.
    ImageDesign stretched = designOf(QStringLiteral("WWWWWWWW"), 100, 10, 20);
    stretched.ImageSpec.Aspect = 300;
    stretched.ImageSpec.Escape = 30;
    const std::optional<LetteringExtent> extent = letteringExtent(stretched, 0);
    ASSERT_TRUE(extent);
    const QSize big(5000, 3000);
    const QPoint reference = imageReferencePoint(big);
    // The extent is relative to the reference point, so it is moved there before comparing.
    // Equality also needs a canvas that holds the whole lettering, since the bounds on the right
    // are clipped to it.
    EXPECT_EQ(extent->bounds.translated(reference), letteringBounds(stretched, 0, big));
}

// Long texts on a small canvas: the cut check, which draws only around the canvas, against the
// lettering measured whole on a canvas that holds all of it.
struct LongTextCase
{
    const char *name;
    QString text;
    float angle;
    bool underline;
    QSize whole; // large enough for all of the lettering
    // Placed last with a default so that the rows for horizontal text can leave it out.
    bool vertical = false;
};

class LongTextCut : public ::testing::TestWithParam<LongTextCase>
{
};

// Measures the lettering on the row's whole canvas, places the small canvas as a rectangle inside
// it, and takes as expected answer whether that rectangle contains the ink.
TEST_P(LongTextCut, decidesAsTheWholeLetteringMeasuredDoes)
{
    const LongTextCase &row = GetParam();
    ImageDesign design = designOf(row.text, 10);
    design.ImageSpec.Escape = row.angle;
    design.ImageSpec.Underline = row.underline;
    design.ImageSpec.UpToDown = row.vertical;
    const QSize canvas(317, 109);
    // The whole canvas's reference point stands where the small one's does, moved by place.
    const QPoint reference = imageReferencePoint(canvas);
    // Top left corner of the small canvas within the whole one, roughly centred. For a whole
    // canvas of 14000 by 200 it is (6841, 45), the halves of 13683 and 91 rounded down.
    const QPoint place((row.whole.width() - canvas.width()) / 2, (row.whole.height() - canvas.height()) / 2);
    // Offsets are in twips, 15 to a pixel, and count from the middle of the picture. The assertion
    // below confirms that the reference point lands where intended, without which the two
    // measurements would not be comparable.
    const QPoint wholeOffset((reference.x() + place.x() - row.whole.width() / 2) * 15,
                             (reference.y() + place.y() - row.whole.height() / 2) * 15);
    ASSERT_EQ(imageReferencePoint(row.whole, wholeOffset), reference + place);
    const QRect ink = letteringBounds(design, 1, row.whole, wholeOffset);
    ASSERT_FALSE(ink.isEmpty());
    // Asks for a bare frame one pixel wide, because ink reaching the very edge could not be told
    // from ink clipped there.
    ASSERT_TRUE(QRect(QPoint(1, 1), row.whole - QSize(2, 2)).contains(ink)) << "the whole canvas holds it";
    const bool cut = !QRect(place, canvas).contains(ink);
    EXPECT_EQ(letteringCutByPicture(design, 1, canvas), cut);
}

QString repeated(const char *part, int times)
{
    return QString::fromLatin1(part).repeated(times);
}

// The whole canvas has to grow with a row's text, or the test stops at its own assertion.
// Underlined spaces carry ink, so that row needs 6000 columns where the same text without the
// underline manages with 3000. With 150 line breaks on either side, the inked line is the 151st of
// 301, exactly in the middle.
INSTANTIATE_TEST_SUITE_P(
    Table, LongTextCut,
    ::testing::Values(
        LongTextCase{"longLine", repeated("A", 1500), 0, false, {14000, 200}},
        LongTextCase{"longLineTurned", repeated("A", 1500), 45, false, {10000, 10000}},
        LongTextCase{"inkInTheMiddleOfLongSpaces",
                     repeated(" ", 600) + QStringLiteral("AB") + repeated(" ", 600),
                     0,
                     false,
                     {3000, 200}},
        LongTextCase{"underlinedSpacesReachFar",
                     repeated(" ", 600) + QStringLiteral("AB") + repeated(" ", 600),
                     0,
                     true,
                     {6000, 200}},
        LongTextCase{"manyLines", repeated("AB\n", 300) + QStringLiteral("AB"), 0, false, {400, 6000}},
        LongTextCase{"inkOnTheMiddleLineOnly",
                     repeated("\n", 150) + QStringLiteral("AB") + repeated("\n", 150),
                     0,
                     false,
                     {400, 6000}},
        LongTextCase{
            "manyColumns", repeated("AB\n", 300) + QStringLiteral("AB"), 0, false, {6000, 400}, true},
        LongTextCase{"inkInTheMiddleColumnOnly",
                     repeated("\n", 150) + QStringLiteral("AB") + repeated("\n", 150),
                     0,
                     false,
                     {6000, 400},
                     true},
        LongTextCase{"farGlyphsAmongSpaces",
                     QStringLiteral("AB") + repeated(" ", 400) + QStringLiteral("x") + repeated(" ", 400) +
                         QStringLiteral("y"),
                     0,
                     false,
                     {6000, 200}}),
    RowName());

// A picture drawn by the fast engine tells its cut from the raster it is drawn from: every
// decoration, square and round, at the sizes where the lettering just fits and just does not,
// against the lettering measured whole; the picture is the one PrintFont draws.
struct DrawnCutCase
{
    const char *name;
    QString text;
    // The fields after this one are filled by position: the first flag in a row is rounded, the
    // second vertical, then come the angle and the glow.
    int type;
    bool rounded = false;
    bool vertical = false;
    float angle = 0.0f;
    std::optional<Glow> glow = std::nullopt;
};

class CutToldWhileDrawing : public ::testing::TestWithParam<DrawnCutCase>
{
};

TEST_P(CutToldWhileDrawing, isTheCutOfTheWholeLettering_onThePictureThatPrintFontDraws)
{
    const DrawnCutCase &row = GetParam();
    ImageDesign design = designOf(row.text, 20, 4, 6);
    design.Rounded = row.rounded;
    design.ImageSpec.UpToDown = row.vertical;
    design.ImageSpec.Escape = row.angle;
    design.effects.glow = row.glow;
    const std::optional<LetteringExtent> extent = letteringExtent(design, row.type);
    // The expected answers below are worked out from these bounds, so an extent that is missing or
    // incomplete ends the test here.
    ASSERT_TRUE(extent && extent->complete);
    const std::optional<QSize> fits = fittedBoxSize(design, row.type, 0);
    ASSERT_TRUE(fits);
    // The exact fit, one column fewer, one row fewer, and a size with room to spare. The reference
    // point is taken anew for each, since it moves with the canvas.
    for (const QSize canvas : {*fits, *fits - QSize(1, 0), *fits - QSize(0, 1), *fits + QSize(5, 5)}) {
        const bool cut =
            !QRect(QPoint(0, 0), canvas).contains(extent->bounds.translated(imageReferencePoint(canvas)));
        EXPECT_EQ(letteringCutByPicture(design, row.type, canvas), cut)
            << canvas.width() << "x" << canvas.height();
        for (const bool transparent : {false, true}) {
            const PrintedPicture printed = printFontTellingCut(
                design, row.type, canvas, kImagePictureOffsetTwips, RingEngine::Fast, transparent);
            EXPECT_EQ(printed.cut, cut)
                << canvas.width() << "x" << canvas.height() << " transparent " << transparent;
            // Telling the cut must not change the drawing, so the picture is compared with what
            // the plain calls give for the same canvas.
            EXPECT_TRUE(printed.picture == (transparent ? PrintFontTransparent(design, row.type, canvas)
                                                        : PrintFont(design, row.type, canvas)))
                << canvas.width() << "x" << canvas.height() << " transparent " << transparent;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CutToldWhileDrawing,
    ::testing::Values(DrawnCutCase{"solid", QStringLiteral("Ag"), 0},
                      DrawnCutCase{"solidRound", QStringLiteral("Ag"), 0, true},
                      DrawnCutCase{"threeOutlinesRound", QStringLiteral("Wo"), 1, true},
                      DrawnCutCase{"twoOutlines", QStringLiteral("Wo"), 2},
                      DrawnCutCase{"oneOutlineRoundTurned", QStringLiteral("Ty"), 3, true, false, 30.0f},
                      DrawnCutCase{"shadow", QStringLiteral("Ty"), 4},
                      DrawnCutCase{"plain", QString::fromUtf16(u"装飾"), 5},
                      DrawnCutCase{"verticalRound", QString::fromUtf16(u"縦書きAB"), 0, true, true},
                      DrawnCutCase{"dotOnly", QStringLiteral("."), 1, true},
                      DrawnCutCase{"colourGlyph", QString::fromUtf16(u"A\U0001F600"), 1},
                      DrawnCutCase{
                          "longTextOfColourGlyphs",
                          QString::fromUtf16(u"\U0001F600AB\n").repeated(1100) + QStringLiteral("AB"), 1},
                      DrawnCutCase{"glowTellsByItsOwnMeasure", QStringLiteral("Ag"), 1, false, false, 0.0f,
                                   Glow{6, 0x00ff00}}),
    RowName());

TEST(CutToldWhileDrawing, aLongTextIsLaidOutOncePerPicture)
{
    ImageDesign design =
        designOf(QStringLiteral("The quick brown fox jumps over the lazy dog\n").repeated(200), 40);
    // The counter runs on across tests, so only the difference is meaningful. Keep other drawing
    // or measuring calls out from between the two readings, as their recordings would be counted
    // too.
    const std::uint64_t before = textRecordings();
    const PrintedPicture printed =
        printFontTellingCut(design, 0, QSize(600, 150), kImagePictureOffsetTwips, RingEngine::Fast, false);
    EXPECT_TRUE(printed.cut);
    EXPECT_EQ(textRecordings() - before, 1u);
}

} // namespace
} // namespace glyfana
