#include "core/text/drawn_text.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

constexpr QSize kCanvas(400, 400);
constexpr QPoint kReference(200, 200);

struct LineCase
{
    const char *name;
    const char16_t *face;
    bool strikeOut; // else the underline
    bool vertical;
    // The stroke's far edge from the baseline (rows: pixels above it; columns: right of the
    // reference) and its thickness, in pixels, as the face's tables give them at size 50.
    double edge;
    double thickness;
};

class FaceLinePlace : public ::testing::TestWithParam<LineCase>
{
};

// The pixel rows (columns in vertical writing) that the line inks along most of its length;
// the text is blanks, so only the line has ink.
std::vector<int> ruledLines(const QImage &coverage, bool vertical)
{
    const int across = vertical ? coverage.width() : coverage.height();
    const int along = vertical ? coverage.height() : coverage.width();
    std::vector<int> inked(static_cast<size_t>(across), 0);
    for (int y = 0; y < coverage.height(); ++y) {
        for (int x = 0; x < coverage.width(); ++x) {
            if (coverage.constScanLine(y)[x] >= 128)
                ++inked[static_cast<size_t>(vertical ? x : y)];
        }
    }
    const int longest = *std::max_element(inked.cbegin(), inked.cend());
    std::vector<int> lines;
    for (int at = 0; at < across; ++at) {
        if (longest > along / 8 && inked[static_cast<size_t>(at)] >= longest * 9 / 10)
            lines.push_back(at);
    }
    return lines;
}

TEST_P(FaceLinePlace, lineOfBlanks_liesWhereTheFaceSetsIt)
{
    const LineCase &row = GetParam();
    const TextFont font = madeFont(QString::fromUtf16(row.face), 50.0f, [&row](FontSpec &fontSpec) {
        fontSpec.StrikeOut = row.strikeOut;
        fontSpec.Underline = !row.strikeOut;
        fontSpec.UpToDown = row.vertical;
    });
    const std::vector<int> lines =
        ruledLines(drawnText(font, QString::fromUtf16(u"　　　"), kCanvas, kReference), row.vertical);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back() - lines.front() + 1, static_cast<int>(lines.size())) << "one band";
    EXPECT_NEAR(static_cast<double>(lines.size()), row.thickness, 0.8);
    const double edge = row.vertical ? lines.back() + 1 - kReference.x() : kReference.y() - lines.front();
    EXPECT_NEAR(edge, row.edge, 1.0);
}

// IPAPGothic: strike-out 858 and 160, underline -246 and 104 of 2048 units; Liberation Sans:
// 530 and 102, -67 and 150. The em is 67 pixels.
INSTANTIATE_TEST_SUITE_P(
    Faces, FaceLinePlace,
    ::testing::Values(LineCase{"gothicStrikeOut", u"IPAPGothic", true, false, 28.1, 5.2},
                      LineCase{"gothicUnderline", u"IPAPGothic", false, false, -8.0, 3.4},
                      LineCase{"sansStrikeOut", u"Liberation Sans", true, false, 17.3, 3.3},
                      LineCase{"sansUnderline", u"Liberation Sans", false, false, -2.2, 4.9},
                      // A column's baseline runs down through the reference point, the ascent on
                      // its right, so both lines lie as at 270 degrees.
                      LineCase{"gothicColumnStrikeOut", u"IPAPGothic", true, true, 28.1, 5.2},
                      LineCase{"gothicColumnUnderline", u"IPAPGothic", false, true, -8.0, 3.4}),
    RowName());

} // namespace
} // namespace glyfana
