/*
 * Draws a text that holds an emoji three ways, as the raster picture, as the filled vector
 * lettering and as an SVG document rendered back, and compares the last two with the first. The
 * layers come bottom to top, so the face is read from the back of the list.
 */
#include "vector_test_support.h"

#include "core/vector/svg_writer.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

// A colour glyph has no outline: the vector lettering carries it as its own pixels in the face,
// where the picture paints it, and its rings around its silhouette.
TEST(VectorColourGlyph, colourGlyphIsAPictureInTheFace_andTheDocumentMatchesThePicture)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        GTEST_SKIP() << "fonts-noto-color-emoji is not installed";
    const VectorCase row{"sushi", u"A\U0001F363", 1};
    const ImageDesign design = designFor(row);
    const QImage raster = PrintFont(design, row.type, row.canvas);
    const VectorLettering lettering = vectorLettering(design, row.type, row.canvas, kImagePictureOffsetTwips,
                                                      QRect(QPoint(0, 0), row.canvas), false);
    ASSERT_FALSE(lettering.layers.empty());
    const VectorLayer &face = lettering.layers.back();
    EXPECT_EQ(face.role, VectorRole::Face);
    ASSERT_EQ(face.pictures.size(), 1u);

    const PictureDistance filled = distanceOf(rasterised(lettering), raster);
    EXPECT_TRUE(withinAntialiasing(filled)) << filled;
    // The copy loses only the emoji's pixels and must then fail the metric; otherwise the check
    // above could pass with the emoji absent.
    VectorLettering withoutPictures = lettering;
    withoutPictures.layers.back().pictures.clear();
    const PictureDistance missing = distanceOf(rasterised(withoutPictures), raster);
    EXPECT_FALSE(withinAntialiasing(missing)) << missing;

    const QByteArray document = svgDocument(lettering);
    const qsizetype faceGroup = document.indexOf("<g id=\"face\"");
    ASSERT_GE(faceGroup, 0);
    // The search starts at the face group and gives -1 when it finds nothing, so an image that
    // stands only before the group fails as well.
    EXPECT_GT(document.indexOf("<image", faceGroup), faceGroup);
    const QImage viewed = svgRendered(document, row.canvas);
    const PictureDistance drawnBack = distanceOf(viewed, raster);
    EXPECT_TRUE(withinAntialiasing(drawnBack)) << drawnBack;
}

} // namespace
