/*
 * Checks that painting through a TextRasterCache changes how often text is drawn but not a single
 * pixel of the result. Each test starts with a cache of its own, paints a series of pictures
 * through it and compares them with pictures made by the overloads that take no cache. It then
 * reads drawings(), which adds up over the life of the cache, to see which steps reused the
 * raster. Opaque pictures, transparent ones and previews all go through the same kind of cache.
 */
#include "core/render/presets.h"
#include "core/render/preview.h"
#include "core/render/print_font.h"
#include "core/render/text_raster_cache.h"
#include "core/render/transparent_picture.h"
#include "render_test_support.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace glyfana;
using glyfana::testing::designOf;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// Only the text and the size are set here. The drawing type is the caller's choice, so one design
// serves both type 0 and type 1.
ImageDesign threeOutlines()
{
    return designOf(QString::fromUtf16(u"文字列"), 50);
}

// Every picture made through the cache is the picture made without it.
QImage paintedThrough(TextRasterCache &cache, const ImageDesign &design, int type, QSize picture)
{
    // The picture to compare with is made without the cache, so it leaves the count of drawings
    // alone. A mismatch is reported with the picture's size and the test goes on.
    const QImage cached = PrintFont(design, type, picture, cache);
    EXPECT_TRUE(cached == PrintFont(design, type, picture)) << picture.width() << " x " << picture.height();
    return cached;
}

TEST(TextRasterCache, repaintAndResizeByAFewPixels_drawTheTextOnce)
{
    TextRasterCache cache;
    const ImageDesign design = threeOutlines();
    // The second size is a plain repaint, the third grows by 3 and 2 pixels and the fourth shrinks
    // below the first. One drawing for all four means that the raster kept must also serve a
    // slightly larger picture.
    for (const QSize picture : {QSize(317, 109), QSize(317, 109), QSize(320, 111), QSize(313, 104)})
        paintedThrough(cache, design, 1, picture);
    EXPECT_EQ(cache.drawings(), 1);
}

TEST(TextRasterCache, longText_drawsAsWithoutTheCache_andAgainForPlaneNotDrawnOver)
{
    TextRasterCache cache;
    QString text;
    for (int line = 0; line < 200; ++line)
        text += QStringLiteral("Line %1 of a long text, longer than the window\n").arg(line);
    // The 200 lines come to 9490 characters: 45 in each besides the number, and 490 digits. If the
    // limit were raised past that, this check would stop the test, which would no longer be about
    // long text.
    ASSERT_GT(text.size(), TextRasterCache::kLongText);
    const ImageDesign design = designOf(text, 30);
    for (const QSize picture : {QSize(317, 109), QSize(317, 109), QSize(600, 300), QSize(313, 104)})
        paintedThrough(cache, design, 1, picture);
    EXPECT_EQ(cache.drawings(), 2) << "drawn once, again when the picture grew, not when it shrank";
}

TEST(TextRasterCache, transparentPicture_sharesTheRasterAndEqualsTheUncachedOne)
{
    TextRasterCache cache;
    const ImageDesign design = threeOutlines();
    // The opaque picture fills the cache. The transparent one is a pixel wider and must still find
    // its raster there, which keeps the count at one.
    paintedThrough(cache, design, 0, {317, 109});
    EXPECT_TRUE(PrintFontTransparent(design, 0, {318, 109}, cache) ==
                PrintFontTransparent(design, 0, {318, 109}));
    EXPECT_EQ(cache.drawings(), 1);
}

TEST(TextRasterCache, pictureGrownPastThePlaneDrawnOver_drawsAgain)
{
    TextRasterCache cache;
    // The text overhangs a small picture, so only part of it is drawn at first.
    const ImageDesign design = designOf(QString::fromUtf16(u"装飾文字"), 100, 1);
    paintedThrough(cache, design, 5, {60, 40});
    paintedThrough(cache, design, 5, {700, 200});
    EXPECT_EQ(cache.drawings(), 2);
    // Two and three pixels more stay within what the second drawing covered, so the count does not
    // move.
    paintedThrough(cache, design, 5, {702, 203});
    EXPECT_EQ(cache.drawings(), 2);
}

// Size, width and angle are given as text, the form PreviewInputs takes them in. Bordering and
// bold keep their defaults until a test sets them.
PreviewInputs sampleInputs(const QString &size)
{
    PreviewInputs inputs;
    inputs.face = QStringLiteral("IPAPGothic");
    inputs.sizeText = size;
    inputs.widthText = QStringLiteral("100");
    inputs.angleText = QStringLiteral("0");
    inputs.colours = applyPreset(1, {});
    return inputs;
}

TEST(TextRasterCache, previewSliderMoves_drawTheSampleOnceUntilTheSizeChanges)
{
    TextRasterCache cache;
    PreviewInputs inputs = sampleInputs(QStringLiteral("50"));
    // Bordering only changes the outlines laid around the text, so all three values must share the
    // raster drawn for the first.
    for (const int bordering : {1, 5, 10}) {
        inputs.bordering = bordering;
        EXPECT_TRUE(previewPicture(inputs, {85, 69}, cache) == previewPicture(inputs, {85, 69})) << bordering;
    }
    EXPECT_EQ(cache.drawings(), 1);
    inputs.sizeText = QStringLiteral("60");
    EXPECT_TRUE(previewPicture(inputs, {85, 69}, cache) == previewPicture(inputs, {85, 69}));
    EXPECT_EQ(cache.drawings(), 2);
}

// Each switch draws the raster again, from the outlines kept for that font since it was last
// set, and each picture is the one drawn from scratch in the font now set.
TEST(TextRasterCache, styleSwitchedOffAndOnAgain_drawsThePictureOfTheFontNowSet)
{
    TextRasterCache cache;
    PreviewInputs inputs = sampleInputs(QStringLiteral("44"));
    // Keeps the first picture without bold. It stays null until then, so the third pass compares
    // its own picture with the one from the first, and both bold passes must differ from it.
    QImage plain;
    for (const bool bold : {false, true, false, true}) {
        inputs.bold = bold;
        const QImage picture = previewPicture(inputs, {85, 69}, cache);
        EXPECT_TRUE(picture == previewPicture(inputs, {85, 69})) << bold;
        if (!bold && plain.isNull())
            plain = picture;
        EXPECT_EQ(picture == plain, !bold);
    }
    // The third and fourth passes go back to styles already drawn and are still counted, so the
    // total is four and not two.
    EXPECT_EQ(cache.drawings(), 4);
}

struct ChangeCase
{
    const char *name;
    // Alters the design in place between two paintings of the same size.
    std::function<void(ImageDesign &)> change;
    bool redraws;
};

class DesignChanges : public ::testing::TestWithParam<ChangeCase>
{
};

// Whatever changes the text's pixels draws the raster again; what only changes the outlines or
// their colours reuses it. Either way the picture is the one drawn from scratch.
TEST_P(DesignChanges, changeBetweenRepaints_redrawsExactlyWhenThePixelsOfTheTextChange)
{
    const ChangeCase &row = GetParam();
    TextRasterCache cache;
    ImageDesign design = threeOutlines();
    const QImage before = paintedThrough(cache, design, 1, {317, 109});
    row.change(design);
    const QImage after = paintedThrough(cache, design, 1, {317, 109});
    // The first painting accounts for one drawing, so a second is counted only if the change made
    // the kept raster useless.
    EXPECT_EQ(cache.drawings(), row.redraws ? 2 : 1);
    // Without this, a row whose change had no effect would pass as a reuse of the raster and prove
    // nothing.
    EXPECT_FALSE(before == after) << "a change that the picture does not show";
}

// Some changes are kept small so that a coarse comparison of designs would miss them. The text row
// swaps one character and keeps the length at three, and the size row goes from 50 to 49. The last
// two rows leave the text's pixels alone and must reuse the raster.
INSTANTIATE_TEST_SUITE_P(
    Rows, DesignChanges,
    ::testing::Values(
        ChangeCase{"text", [](ImageDesign &d) { d.ImageText = QString::fromUtf16(u"文学列"); }, true},
        ChangeCase{"size", [](ImageDesign &d) { d.ImageSpec.Size = 49; }, true},
        ChangeCase{"face", [](ImageDesign &d) { d.ImageSpec.FaceName = QStringLiteral("IPAPMincho"); }, true},
        ChangeCase{"bold", [](ImageDesign &d) { d.ImageSpec.Bold = true; }, true},
        ChangeCase{"italic", [](ImageDesign &d) { d.ImageSpec.Italic = true; }, true},
        ChangeCase{"underline", [](ImageDesign &d) { d.ImageSpec.Underline = true; }, true},
        ChangeCase{"strikeOut", [](ImageDesign &d) { d.ImageSpec.StrikeOut = true; }, true},
        ChangeCase{"vertical", [](ImageDesign &d) { d.ImageSpec.UpToDown = true; }, true},
        ChangeCase{"angle", [](ImageDesign &d) { d.ImageSpec.Escape = 1; }, true},
        ChangeCase{"width", [](ImageDesign &d) { d.ImageSpec.Aspect = 120; }, true},
        ChangeCase{"bordering", [](ImageDesign &d) { d.Bordering = 4; }, false},
        ChangeCase{"colour", [](ImageDesign &d) { d.colours[2] = rgbColour(1, 2, 3); }, false}),
    RowName());

} // namespace
