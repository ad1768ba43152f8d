/*
 * Checks what the SVG and PDF writers put into their documents, and the contours they are given,
 * by reading the output instead of comparing pixels. For SVG, a table row becomes a lettering,
 * then a document, and an XML reader turns that back into groups to hold against the row. The PDF
 * tests write into a memory buffer and search its bytes for the page size and for fonts. The font
 * search is itself tried on a page that does contain text, so that its silence on the lettering's
 * page means something.
 */
#include "vector_test_support.h"

#include "core/vector/pdf_writer.h"
#include "core/vector/svg_writer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct LayerRow
{
    const char *name;
    int type;
    bool transparent;
    // The groups' labels in drawing order, and the colour (1 … 5) each paints in.
    std::vector<std::pair<std::string, int>> layers;
};

// The case keeps the default canvas of 317 by 109 and the kept rectangle covers it whole, so no
// layer is cropped here. Only type and transparency differ between rows.
VectorLettering letteringOf(const LayerRow &row)
{
    const VectorCase design{row.name, u"層ab", row.type};
    return vectorLettering(designFor(design), row.type, design.canvas, kImagePictureOffsetTwips,
                           QRect(QPoint(0, 0), design.canvas), row.transparent);
}

// The groups of an SVG document as (id, label, fill of its path) in document order, read by an
// XML reader; a document that is not well-formed fails the test.
struct Group
{
    std::string id, label, fill;
};
// A path or rect counts for the group opened last, and one standing before the first group is
// passed over. When a group holds several, the fill of the last one stays.
std::vector<Group> groupsOf(const QByteArray &document)
{
    std::vector<Group> groups;
    QXmlStreamReader reader(document);
    // The label is looked up by its namespace, so the test doesn't depend on which prefix the
    // document binds to it.
    const QString inkscape = QStringLiteral("http://www.inkscape.org/namespaces/inkscape");
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QStringLiteral("g"))
            groups.push_back({attributes.value(QStringLiteral("id")).toString().toStdString(),
                              attributes.value(inkscape, QStringLiteral("label")).toString().toStdString(),
                              {}});
        else if ((reader.name() == QStringLiteral("path") || reader.name() == QStringLiteral("rect")) &&
                 !groups.empty())
            groups.back().fill = attributes.value(QStringLiteral("fill")).toString().toStdString();
    }
    // The reader also reports its end after a syntax error, so the loop stops there and the error
    // has to be asked for afterwards. ASSERT_ macros return without a value and can't be used in a
    // function that returns one.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line "
                                    << reader.lineNumber();
    return groups;
}

class VectorLayers : public ::testing::TestWithParam<LayerRow>
{
};

TEST_P(VectorLayers, svgGroups_nameEachLayerInDrawingOrderWithItsColour)
{
    const LayerRow &row = GetParam();
    // Only the colours are read from this design, and designFor sets the same five for any row, so
    // they agree with those of the lettering under test.
    const ImageDesign design = designFor(VectorCase{row.name, u"", row.type});
    const std::vector<Group> groups = groupsOf(svgDocument(letteringOf(row)));
    // The loop below indexes the row's layers by the group's number, so unequal counts must end
    // the test here.
    ASSERT_EQ(groups.size(), row.layers.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto &[label, colourNumber] = row.layers[i];
        EXPECT_EQ(groups[i].label, label) << "group " << i;
        // An XML id can't hold a space, so the id is expected to be the label with hyphens:
        // "extrusion 2" has the id "extrusion-2".
        std::string id = label;
        std::replace(id.begin(), id.end(), ' ', '-');
        EXPECT_EQ(groups[i].id, id) << "group " << i;
        // The table counts colours from 1 and the array from 0: the solid type's face has number
        // 5, takes colours[4], which is (20, 20, 20), and must read "#141414".
        EXPECT_EQ(groups[i].fill,
                  toQColor(design.colours[static_cast<std::size_t>(colourNumber - 1)]).name().toStdString())
            << label;
    }
}

// Leaving out the ground doesn't renumber the rest: the face of transparentPlain still paints in
// colour 2, as it does in plain. The order within a row matters, since groups are compared place
// by place.
INSTANTIATE_TEST_SUITE_P(
    Types, VectorLayers,
    ::testing::Values(
        LayerRow{"solid",
                 0,
                 false,
                 {{"ground", 1}, {"extrusion 2", 2}, {"extrusion 3", 3}, {"extrusion 4", 4}, {"face", 5}}},
        LayerRow{"threeOutlines",
                 1,
                 false,
                 {{"ground", 1}, {"outline 2", 2}, {"outline 3", 3}, {"outline 4", 4}, {"face", 5}}},
        LayerRow{"twoOutlines", 2, false, {{"ground", 1}, {"outline 2", 2}, {"outline 3", 3}, {"face", 4}}},
        LayerRow{"oneOutline", 3, false, {{"ground", 1}, {"outline 2", 2}, {"face", 3}}},
        LayerRow{"shadow", 4, false, {{"ground", 1}, {"shadow", 2}, {"face", 3}}},
        LayerRow{"plain", 5, false, {{"ground", 1}, {"face", 2}}},
        LayerRow{"transparentThreeOutlines",
                 1,
                 true,
                 {{"outline 2", 2}, {"outline 3", 3}, {"outline 4", 4}, {"face", 5}}},
        LayerRow{"transparentPlain", 5, true, {{"face", 2}}}),
    RowName());

TEST(SvgDocument, sizeAndViewBox_areThePicturesPixels)
{
    // The canvas is 317 by 109, but the kept rectangle is 123 by 77 and lies inside it. The
    // document must take its size from the rectangle, and its viewBox must start at 0 0 although
    // the rectangle starts at (40, 10).
    const VectorCase row{"cropped", u"字", 1, 50, 5, 5, Plain, 0, false, {317, 109}};
    const VectorLettering lettering = vectorLettering(
        designFor(row), row.type, row.canvas, kImagePictureOffsetTwips, QRect(40, 10, 123, 77), false);
    QXmlStreamReader reader(svgDocument(lettering));
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name().toString(), QStringLiteral("svg"));
    EXPECT_EQ(reader.attributes().value(QStringLiteral("width")).toString(), QStringLiteral("123"));
    EXPECT_EQ(reader.attributes().value(QStringLiteral("height")).toString(), QStringLiteral("77"));
    EXPECT_EQ(reader.attributes().value(QStringLiteral("viewBox")).toString(), QStringLiteral("0 0 123 77"));
}

// Simplified paths hold no point on the straight line between its neighbours and no contour
// without area, and nothing outside the picture, even where the lettering runs past it.
TEST(VectorLetteringPaths, contours_holdNoCollinearPointNoSliverAndStayInThePicture)
{
    const VectorCase row{"threeOutlines", u"文字あg文字あg", 1};
    for (const VectorLayer &layer :
         vectorLettering(designFor(row), row.type, row.canvas, kImagePictureOffsetTwips,
                         QRect(QPoint(0, 0), row.canvas), true)
             .layers) {
        ASSERT_FALSE(layer.contours.empty());
        for (const VectorContour &contour : layer.contours) {
            ASSERT_GE(contour.size(), 3U);
            double area = 0;
            // The indices wrap round, so each point is the middle one of three exactly once. In a
            // contour of four, i = 3 takes the points 3, 0 and 1.
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const VectorPoint &a = contour[i];
                const VectorPoint &b = contour[(i + 1) % contour.size()];
                const VectorPoint &c = contour[(i + 2) % contour.size()];
                // Coordinates are in 1/256 of a pixel, so a canvas 317 wide allows x from 0 to
                // 81152. The far edge itself still counts as inside.
                EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x <= row.canvas.width() * 256 &&
                            a.y <= row.canvas.height() * 256)
                    << "a point outside the picture";
                // The cross product of the two steps is zero when the three points lie on one line
                // or two neighbours coincide. Steps of (256, 0) and (256, 0) give 0, while (256,
                // 0) and (0, 256) give 65536. The products are exact integers, so no tolerance is
                // needed.
                const std::int64_t cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                EXPECT_NE(cross, 0) << layerLabel(layer).toStdString() << ": point "
                                    << (i + 1) % contour.size();
                // Summed over the closed contour, these terms give its signed area. The sign
                // depends on which way the contour turns, hence the absolute value below.
                area += static_cast<double>(a.x * b.y - b.x * a.y) / 2;
            }
            // The bound is a hundredth of a square pixel, 655.36 in squared contour units.
            EXPECT_GT(std::abs(area), 0.01 * 256 * 256) << layerLabel(layer).toStdString();
        }
    }
}

// Whether a PDF names a font: a font object, a font file, or a font resource that is not empty.
bool usesAFont(const QByteArray &pdf)
{
    // An empty font dictionary doesn't match, because a name has to follow the opening brackets.
    // Latin-1 turns each byte into one character, so the binary parts of the file can't upset the
    // conversion.
    static const QRegularExpression fontResource(QStringLiteral("/Font\\s*<<\\s*/"));
    return pdf.contains("/Type /Font") || pdf.contains("/FontFile") || pdf.contains("/FontDescriptor") ||
           fontResource.match(QString::fromLatin1(pdf)).hasMatch();
}

QByteArray pdfOf(const VectorLettering &lettering)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(writePdf(lettering, buffer).toStdString(), "");
    return buffer.data();
}

TEST(PdfDocument, page_isThePictureInPointsAndEmbedsNoFont)
{
    const VectorCase row{"pdf", u"文字あg", 1, 50, 5, 5, Plain, 0, false, {317, 109}};
    // The page must follow the kept rectangle, 300 by 100, and not the canvas, with one pixel
    // becoming one point.
    const QByteArray pdf = pdfOf(vectorLettering(designFor(row), row.type, row.canvas,
                                                 kImagePictureOffsetTwips, QRect(3, 4, 300, 100), false));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // The box must start at 0 0; its two other numbers, captured with or without decimals, are the
    // width and height.
    const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch match = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_DOUBLE_EQ(match.captured(1).toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(match.captured(2).toDouble(), 100.0);
    EXPECT_FALSE(usesAFont(pdf));
}

// The check above knows a PDF with text when it sees one.
TEST(PdfDocument, fontCheck_findsTheFontOfAPageWithText)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, in reverse order of their
        // declaration, so the PDF is finished before the buffer is read.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("IPAPGothic"), 20));
        painter.drawText(QPointF(50, 50), QStringLiteral("文字"));
    }
    EXPECT_TRUE(usesAFont(buffer.data()));
}

TEST(PdfDocument, emptyPicture_isRefused)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A default lettering has no picture to make a page of; the refusal shows as a message in the
    // returned text.
    EXPECT_FALSE(writePdf(VectorLettering{}, buffer).isEmpty());
}

} // namespace
