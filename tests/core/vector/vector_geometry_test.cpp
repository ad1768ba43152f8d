/*
 * Holds the vector lettering against the raster picture of the same design, over a table of types,
 * styles, angles and sizes. Each row is drawn once by PrintFont as the reference and then compared
 * with the filled outlines and with the SVG rendered back. A third test spoils the lettering on
 * purpose and expects the same metric to reject it, which keeps the tolerance from being so wide
 * that the other two prove nothing.
 */
#include "vector_test_support.h"

#include "core/vector/svg_writer.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

QImage rasterPicture(const VectorCase &row, const ImageDesign &design)
{
    return PrintFont(design, row.type, row.canvas);
}

VectorLettering vectorOf(const VectorCase &row, const ImageDesign &design, QRect kept = {})
{
    // A default QRect is null, having neither width nor height, and stands for the whole canvas
    // here.
    if (kept.isNull())
        kept = QRect(QPoint(0, 0), row.canvas);
    return vectorLettering(design, row.type, row.canvas, kImagePictureOffsetTwips, kept, false);
}

class VectorGeometry : public ::testing::TestWithParam<VectorCase>
{
};

TEST_P(VectorGeometry, filledOutlines_matchTheRasterPicture)
{
    const VectorCase &row = GetParam();
    const ImageDesign design = designFor(row);
    const QImage raster = rasterPicture(row, design);
    // No row sets a tolerance of its own, so the defaults hold: a mean of 3 levels and 1 % of far
    // pixels, about 345 of the 34553 in a canvas of 317 by 109.
    const PictureDistance distance = distanceOf(rasterised(vectorOf(row, design)), raster);
    EXPECT_TRUE(withinAntialiasing(distance, row.tolerance)) << distance;
}

TEST_P(VectorGeometry, svgDrawnBackByAViewer_matchesTheRasterPicture)
{
    const VectorCase &row = GetParam();
    const ImageDesign design = designFor(row);
    const QImage raster = rasterPicture(row, design);
    const PictureDistance distance =
        distanceOf(svgRendered(svgDocument(vectorOf(row, design)), row.canvas), raster);
    EXPECT_TRUE(withinAntialiasing(distance, row.tolerance)) << distance;
}

// The metric is shown to mean something: outlines one step too narrow, or the lettering a pixel
// out of place, fail it.
TEST_P(VectorGeometry, narrowerOutlinesOrAShiftedPicture_failTheMetric)
{
    const VectorCase &row = GetParam();
    const ImageDesign design = designFor(row);
    const QImage raster = rasterPicture(row, design);
    ImageDesign narrower = design;
    narrower.Bordering = design.Bordering - 1;
    // Rows of types 4 and 5 skip this half and are tested by the shift alone.
    if (row.type < 4) {
        const PictureDistance distance = distanceOf(rasterised(vectorOf(row, narrower)), raster);
        EXPECT_FALSE(withinAntialiasing(distance, row.tolerance)) << "Bordering one less: " << distance;
    }
    const QRect shifted = QRect(QPoint(1, 1), row.canvas);
    const VectorLettering moved = vectorOf(row, design, shifted);
    // The shifted rectangle reaches one pixel past the canvas on the right and at the bottom.
    // Cutting both pictures to 316 by 108, for a canvas of 317 by 109, leaves that strip out, so
    // the failure comes from the displacement and not from the strip.
    const QImage movedPicture = rasterised(moved).copy(QRect(QPoint(0, 0), row.canvas - QSize(1, 1)));
    const QImage rasterPart = raster.copy(QRect(QPoint(0, 0), row.canvas - QSize(1, 1)));
    EXPECT_FALSE(withinAntialiasing(distanceOf(movedPicture, rasterPart), row.tolerance));
}

INSTANTIATE_TEST_SUITE_P(
    Designs, VectorGeometry,
    ::testing::Values(VectorCase{"solid", u"文字あg", 0}, VectorCase{"threeOutlines", u"文字あg", 1},
                      VectorCase{"twoOutlines", u"文字あg", 2}, VectorCase{"oneOutline", u"文字あg", 3},
                      VectorCase{"shadow", u"文字あg", 4}, VectorCase{"plain", u"文字あg", 5},
                      VectorCase{"solidDeepRounded", u"字ag", 0, 60, 4, 15, Plain, 0, true, {317, 140}},
                      VectorCase{"threeOutlinesRounded", u"文字あg", 1, 50, 5, 5, Plain, 0, true, {317, 109}},
                      VectorCase{"boldItalic", u"Bold字", 1, 50, 5, 5, Bold | Italic},
                      VectorCase{"underlineStrikeOut", u"線ag", 2, 50, 5, 5, Underline | StrikeOut},
                      VectorCase{"vertical", u"縦書き", 1, 40, 4, 5, Vertical, 0, false, {160, 260}},
                      VectorCase{"angle30", u"斜め30", 1, 40, 5, 5, Plain, 30, false, {317, 200}},
                      VectorCase{
                          "widestOutlinesSmallText", u"点々", 1, 12, 10, 5, Plain, 0, false, {160, 100}},
                      // Contours smaller than the ring's square: sweeping only the square's border along them
                      // would leave a hole over each.
                      VectorCase{"dotsInsideTheSquare", u". .", 1, 30, 10, 5, Plain, 0, false, {160, 100}},
                      VectorCase{"dotInsideTheExtrusion", u"・", 0, 30, 10, 20, Plain, 0, false, {160, 120}}),
    RowName());

} // namespace
