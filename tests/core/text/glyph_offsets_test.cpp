/*
 * Draws a design, draws something else, draws the design again and expects two equal images. A row
 * of the table names face, size, column and bold; design() turns it into a font and paints the
 * text on a 500 by 500 image anchored at its middle. The order in the test matters: the drawing in
 * between is what could disturb state kept from one picture to the next.
 */
#include "core/text/drawn_text.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct DesignCase
{
    const char *name;
    const char16_t *text;
    float size;
    bool vertical;
    bool bold;
    const char *face = "IPAPGothic";
};

class DrawingHistory : public ::testing::TestWithParam<DesignCase>
{
protected:
    static QImage design(const DesignCase &row)
    {
        const TextFont font = madeFont(QString::fromLatin1(row.face), row.size, [&row](FontSpec &fontSpec) {
            fontSpec.UpToDown = row.vertical;
            fontSpec.Bold = row.bold;
        });
        return drawnText(font, QString::fromUtf16(row.text), QSize(500, 500), QPoint(250, 250));
    }
};

// A picture depends only on its own design: drawing others in between changes no pixel.
TEST_P(DrawingHistory, sameDesignAfterOthers_drawsTheSameBytes)
{
    // Uses the row's own face, with a different number before each picture, so the two pictures do
    // not follow the same drawing.
    drawSomethingElse(QString::fromLatin1(GetParam().face), 0.3);
    const QImage first = design(GetParam());
    drawSomethingElse(QString::fromLatin1(GetParam().face), 0.7);
    const QImage again = design(GetParam());
    // QImage compares size and pixel content, so one differing pixel fails the row.
    EXPECT_EQ(first, again);
}

INSTANTIATE_TEST_SUITE_P(Designs, DrawingHistory,
                         ::testing::Values(DesignCase{"largeRow", u"ABC", 50, false, false},
                                           DesignCase{"largestRow", u"文字ABC", 100, false, false},
                                           DesignCase{"largeBoldRow", u"太字AB", 60, false, true},
                                           DesignCase{"largeColumn", u"縦ABC", 50, true, false},
                                           DesignCase{"smallRow", u"ABC", 30, false, false},
                                           DesignCase{"largeRowLiberationSans", u"ABC", 50, false, false,
                                                      "Liberation Sans"}),
                         RowName());

} // namespace
} // namespace glyfana
