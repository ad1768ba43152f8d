#include "vector_test_support.h"

#include "core/vector/svg_writer.h"

#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

struct GradientCase
{
    const char *name;
    int type;
    int slot;
    int angle;
};

class VectorGradient : public ::testing::TestWithParam<GradientCase>
{
protected:
    ImageDesign design() const
    {
        ImageDesign made = designFor(VectorCase{GetParam().name, u"文字あg", GetParam().type});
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
    QSvgRenderer renderer(document);
    QImage viewed(kCanvas, QImage::Format_RGB32);
    viewed.fill(Qt::magenta);
    QPainter painter(&viewed);
    renderer.render(&painter);
    painter.end();
    const PictureDistance drawnBack = distanceOf(viewed, raster);
    EXPECT_TRUE(withinAntialiasing(drawnBack)) << drawnBack;

    VectorLettering plain = lettering;
    for (VectorLayer &layer : plain.layers)
        layer.gradient.reset();
    EXPECT_FALSE(withinAntialiasing(distanceOf(rasterised(plain), raster)));
    // The gradient turned the other way fails it too.
    ImageDesign reversed = made;
    reversed.effects.gradients[static_cast<std::size_t>(GetParam().slot)]->angle =
        (GetParam().angle + 180) % 360;
    EXPECT_FALSE(withinAntialiasing(distanceOf(rasterised(vectorOf(reversed)), raster)));
}

INSTANTIATE_TEST_SUITE_P(Layers, VectorGradient,
                         ::testing::Values(GradientCase{"faceDown", 1, 4, 90},
                                           GradientCase{"outlineAslant", 1, 1, 30},
                                           GradientCase{"extrusion", 0, 2, 200},
                                           GradientCase{"shadow", 4, 1, 315}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(VectorGlow, isEmbeddedAsThePicturesOwnPixelsUnderTheLayers)
{
    ImageDesign design = designFor(VectorCase{"glow", u"文字あg", 1});
    const QSize canvas{317, 109};
    const QRect whole(QPoint(0, 0), canvas);
    EXPECT_FALSE(svgDocument(vectorLettering(design, 1, canvas, kImagePictureOffsetTwips, whole, false))
                     .contains("<image"));
    design.effects.glow = Glow{10, rgbColour(0, 255, 255)};
    const QImage raster = PrintFont(design, 1, canvas);
    const VectorLettering lettering =
        vectorLettering(design, 1, canvas, kImagePictureOffsetTwips, whole, false);
    ASSERT_EQ(lettering.glow.size(), canvas);
    const QByteArray document = svgDocument(lettering);
    ASSERT_TRUE(document.contains("<image"));
    // The glow's group comes after the ground's and before the first outline's.
    EXPECT_LT(document.indexOf("id=\"ground\""), document.indexOf("id=\"glow\""));
    EXPECT_LT(document.indexOf("id=\"glow\""), document.indexOf("id=\"outline-2\""));
    QSvgRenderer renderer(document);
    QImage viewed(canvas, QImage::Format_RGB32);
    viewed.fill(Qt::magenta);
    QPainter painter(&viewed);
    renderer.render(&painter);
    painter.end();
    const PictureDistance withGlow = distanceOf(viewed, raster);
    EXPECT_TRUE(withinAntialiasing(withGlow)) << withGlow;
    // Without the glow the picture is too far from it.
    VectorLettering bare = lettering;
    bare.glow = QImage();
    EXPECT_FALSE(withinAntialiasing(distanceOf(rasterised(bare), raster)));
}

} // namespace
