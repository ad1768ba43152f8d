/*
 * Checks the effects that a single flat colour can't show: gradients, glows and soft shadows. Both
 * suites take the raster picture as the reference and compare it with the filled lettering and
 * with the SVG rendered back. Gradients are expected in the document as linear gradients, softened
 * layers as embedded images. Each test then takes the effect out of a copy of the lettering and
 * expects the comparison to fail, so a writer that dropped the effect couldn't pass.
 */
#include "vector_test_support.h"

#include "core/vector/svg_writer.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

struct GradientCase
{
    const char *name;
    int type;
    // Index into the design's gradients, one less than the layer's colour number: the face of type
    // 1 paints in colour 5 and has slot 4, and "outline 2" has slot 1.
    int slot;
    int angle;
};

class VectorGradient : public ::testing::TestWithParam<GradientCase>
{
protected:
    ImageDesign design() const
    {
        ImageDesign made = designFor(VectorCase{GetParam().name, u"文字あg", GetParam().type});
        // Only this slot gets a gradient; the other layers stay plain. White is far from the
        // colours designFor gives the layers above the ground, so the change shows clearly in the
        // metric.
        made.effects.gradients[static_cast<std::size_t>(GetParam().slot)] =
            Gradient{rgbColour(255, 255, 255), GetParam().angle};
        return made;
    }
    VectorLettering vectorOf(const ImageDesign &made) const
    {
        return vectorLettering(made, GetParam().type, kCanvas, kImagePictureOffsetTwips,
                               QRect(QPoint(0, 0), kCanvas), false);
    }
    static constexpr QSize kCanvas{317, 109};
};

TEST_P(VectorGradient, filledAndSvgOutlinesMatchTheGradientPictureAndAPlainFillDoesNot)
{
    const ImageDesign made = design();
    const QImage raster = PrintFont(made, GetParam().type, kCanvas);
    const VectorLettering lettering = vectorOf(made);
    const PictureDistance filled = distanceOf(rasterised(lettering), raster);
    EXPECT_TRUE(withinAntialiasing(filled)) << filled;

    const QByteArray document = svgDocument(lettering);
    EXPECT_TRUE(document.contains("<linearGradient"));
    const QImage viewed = svgRendered(document, kCanvas);
    const PictureDistance drawnBack = distanceOf(viewed, raster);
    EXPECT_TRUE(withinAntialiasing(drawnBack)) << drawnBack;

    VectorLettering plain = lettering;
    // Without their gradients the layers of the copy are filled plainly, while their contours stay
    // as they were; the difference comes from the fill alone.
    for (VectorLayer &layer : plain.layers)
        layer.gradient.reset();
    EXPECT_FALSE(withinAntialiasing(distanceOf(rasterised(plain), raster)));
    // The gradient turned the other way fails it too.
    ImageDesign reversed = made;
    // The modulo keeps the angle below a full turn: 200 becomes 20 and 315 becomes 135. Reaching
    // through the arrow relies on design() having filled this slot.
    reversed.effects.gradients[static_cast<std::size_t>(GetParam().slot)]->angle =
        (GetParam().angle + 180) % 360;
    EXPECT_FALSE(withinAntialiasing(distanceOf(rasterised(vectorOf(reversed)), raster)));
}

INSTANTIATE_TEST_SUITE_P(Layers, VectorGradient,
                         ::testing::Values(GradientCase{"faceDown", 1, 4, 90},
                                           GradientCase{"outlineAslant", 1, 1, 30},
                                           GradientCase{"extrusion", 0, 2, 200},
                                           GradientCase{"shadow", 4, 1, 315}),
                         RowName());

} // namespace

namespace {

struct SoftCase
{
    const char *name;
    int type;
    int glow;
    int softShadow;
    const char *embeddedGroup; // the layer whose pixels are embedded
};

class VectorSoftLayers : public ::testing::TestWithParam<SoftCase>
{
};

TEST_P(VectorSoftLayers, areEmbeddedAsThePicturesOwnPixelsInTheirPlace)
{
    const SoftCase &row = GetParam();
    ImageDesign design = designFor(VectorCase{row.name, u"文字あg", row.type});
    const QSize canvas{317, 109};
    const QRect whole(QPoint(0, 0), canvas);
    // Before any effect is set the same design must give no image at all, so an image found later
    // comes from the effects.
    EXPECT_FALSE(
        svgDocument(vectorLettering(design, row.type, canvas, kImagePictureOffsetTwips, whole, false))
            .contains("<image"));
    // A row with glow 0 leaves the design's glow untouched instead of setting one of size 0.
    if (row.glow > 0)
        design.effects.glow = Glow{row.glow, rgbColour(0, 255, 255)};
    design.effects.softShadow = row.softShadow;
    const QImage raster = PrintFont(design, row.type, canvas);
    const VectorLettering lettering =
        vectorLettering(design, row.type, canvas, kImagePictureOffsetTwips, whole, false);
    const QByteArray document = svgDocument(lettering);
    // The closing quote is part of the search, so an id that merely begins with the name doesn't
    // match.
    const QByteArray group = QByteArray("id=\"") + row.embeddedGroup + '"';
    ASSERT_TRUE(document.contains(group));
    // The image tag has to come within 200 bytes of the id, which ties it to this group rather
    // than to one far behind it.
    EXPECT_TRUE(document.mid(document.indexOf(group), 200).contains("<image"));
    // The ground comes first, a glow right after it.
    EXPECT_LT(document.indexOf("id=\"ground\""), document.indexOf(group));
    const QImage viewed = svgRendered(document, canvas);
    const PictureDistance drawnBack = distanceOf(viewed, raster);
    EXPECT_TRUE(withinAntialiasing(drawnBack)) << drawnBack;
    EXPECT_TRUE(withinAntialiasing(distanceOf(rasterised(lettering), raster)));
    // Without the softened pixels the picture is too far from it.
    VectorLettering bare = lettering;
    // With a null image, rasterised() fills the layer's contours with its brush instead, giving a
    // hard edge or nothing where the soft pixels were.
    for (VectorLayer &layer : bare.layers)
        layer.pixels = QImage();
    EXPECT_FALSE(withinAntialiasing(distanceOf(rasterised(bare), raster)));
}

INSTANTIATE_TEST_SUITE_P(Effects, VectorSoftLayers,
                         ::testing::Values(SoftCase{"glow", 1, 10, 0, "glow"},
                                           SoftCase{"softShadow", 4, 0, 6, "shadow"},
                                           SoftCase{"glowAndSoftShadow", 4, 8, 6, "shadow"}),
                         RowName());

} // namespace
