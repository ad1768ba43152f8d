#include "core/text/drawn_text.h"
#include "core/text/qstring_printer.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <ostream>
#include <string>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

constexpr QSize kCanvas(600, 600);
constexpr QPoint kReference(300, 300);

TEST(TextLines, lineFeedsAndCrLf_splitTheText)
{
    EXPECT_EQ(textLines(QStringLiteral("AB")), QStringList({QStringLiteral("AB")}));
    EXPECT_EQ(textLines(QStringLiteral("A\nB")), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    // A carriage return and line feed together make one break, and a line feed at the end still
    // opens an empty last line.
    EXPECT_EQ(textLines(QStringLiteral("A\r\nB\n")),
              QStringList({QStringLiteral("A"), QStringLiteral("B"), QString()}));
    // A carriage return with no line feed after it stays in the text.
    EXPECT_EQ(textLines(QStringLiteral("A\rB")), QStringList({QStringLiteral("A\rB")}));
}

struct BlockCase
{
    const char *name;
    bool vertical;
    float angle;
    const char16_t *separator;
};

class TextBlock : public ::testing::TestWithParam<BlockCase>
{
protected:
    static TextFont font()
    {
        return madeFont(QStringLiteral("IPAPGothic"), 40.0f, [](FontSpec &fontSpec) {
            fontSpec.UpToDown = GetParam().vertical;
            fontSpec.Escape = GetParam().angle;
        });
    }
    static QImage drawn(const QString &text) { return drawnText(font(), text, kCanvas, kReference); }
};

// The same characters on two lines: each band is the single line moved by half a line spacing
// (whole pixels) to either side of the reference, across the lines' direction.
TEST_P(TextBlock, twoLines_lieOneLineSpacingApartAroundTheReference)
{
    const BlockCase &row = GetParam();
    const int spacing = QFontMetrics(font().font).lineSpacing();
    const QString line = QString::fromUtf16(u"日本");
    const InkMeasure single = measureInk(drawn(line));
    const QImage block = drawn(line + QString::fromUtf16(row.separator) + line);

    // Where line k lies: along the normal of the lines, first line up (rows) or right (columns).
    const double angle = row.angle * M_PI / 180.0;
    // Unit vector from the first line to the second. At angle 0 rows give (0, 1), at 30 degrees
    // (0.5, 0.87) and at 90 degrees (1, 0); columns give (-1, 0), so the second column lies to the
    // left.
    const QPointF down = row.vertical ? QPointF(-1.0, 0.0) : QPointF(std::sin(angle), std::cos(angle));
    // Integer division keeps whole pixels: a spacing of 41 puts the first line at -20 and the
    // second at +21.
    const int firstOffset = -(spacing / 2);
    const QPointF first = QPointF(single.centreX, single.centreY) + down * firstOffset;
    const QPointF second = first + down * spacing;
    const QPointF middle = (first + second) / 2.0;
    // Each band is measured on its side of the line through the middle.
    QImage firstHalf = block;
    // Both copies begin as the whole block, and the loop blanks in each the pixels of the other
    // line. It writes one byte per pixel, so the drawn image must have 8 bits per pixel.
    QImage secondHalf = block;
    for (int y = 0; y < block.height(); ++y) {
        for (int x = 0; x < block.width(); ++x) {
            const QPointF from = QPointF(x + 0.5, y + 0.5) - middle;
            // The sign of the dot product tells the side; a pixel exactly on the dividing line
            // counts with the first.
            const bool onSecond = from.x() * down.x() + from.y() * down.y() > 0.0;
            (onSecond ? firstHalf : secondHalf).scanLine(y)[x] = 0;
        }
    }
    const InkMeasure one = measureInk(firstHalf);
    const InkMeasure two = measureInk(secondHalf);
    EXPECT_NEAR(one.total, single.total, single.total * 0.02);
    EXPECT_NEAR(two.total, single.total, single.total * 0.02);
    EXPECT_NEAR(one.centreX, first.x(), 0.6);
    EXPECT_NEAR(one.centreY, first.y(), 0.6);
    EXPECT_NEAR(two.centreX, second.x(), 0.6);
    EXPECT_NEAR(two.centreY, second.y(), 0.6);
}

INSTANTIATE_TEST_SUITE_P(Directions, TextBlock,
                         ::testing::Values(BlockCase{"rows", false, 0.0f, u"\n"},
                                           BlockCase{"rowsWithCrLf", false, 0.0f, u"\r\n"},
                                           BlockCase{"rowsTurned", false, 30.0f, u"\n"},
                                           BlockCase{"rowsQuarterTurn", false, 90.0f, u"\n"},
                                           BlockCase{"columns", true, 0.0f, u"\n"}),
                         RowName());

// Lines of different lengths are each centred on the reference along their own direction.
TEST(TextBlockCentring, shortAndLongLines_eachCentredAlongItsDirection)
{
    for (const bool vertical : {false, true}) {
        const TextFont font =
            madeFont(QStringLiteral("IPAPGothic"), 40.0f, [vertical](FontSpec &s) { s.UpToDown = vertical; });
        const QImage block = drawnText(font, QString::fromUtf16(u"日本語の\n日"), kCanvas, kReference);
        // Split between the two lines, across the reference.
        const QRect firstPart =
            vertical ? QRect(kReference.x(), 0, kCanvas.width() - kReference.x(), kCanvas.height())
                     : QRect(0, 0, kCanvas.width(), kReference.y() - 10);
        // The two parts meet without overlap. Rows split at y 290; for columns the first part is
        // the right half, as the first column lies there.
        const QRect secondPart =
            vertical ? QRect(0, 0, kReference.x(), kCanvas.height())
                     : QRect(0, kReference.y() - 10, kCanvas.width(), kCanvas.height() - kReference.y() + 10);
        const InkMeasure longer = measureInk(block, firstPart);
        const InkMeasure shorter = measureInk(block, secondPart);
        // Without this floor an empty second part would pass the ratio check below.
        ASSERT_GT(shorter.total, 50.0);
        EXPECT_GT(longer.total, 3.0 * shorter.total);
        const double longerAlong = vertical ? longer.centreY : longer.centreX;
        const double shorterAlong = vertical ? shorter.centreY : shorter.centreX;
        const double reference = vertical ? kReference.y() : kReference.x();
        EXPECT_NEAR(longerAlong, reference, 3.0) << (vertical ? "columns" : "rows");
        EXPECT_NEAR(shorterAlong, reference, 3.0) << (vertical ? "columns" : "rows");
    }
}

// Texts of many lines drawn for a small area around the reference: only the lines near it are
// looked at, as many for 600 lines as for 60,000; the area's pixels are those of the whole text
// drawn; lines left out with ink are told, as far apart as they lie.
// The text drawn on the canvas as far as reach lets it, then the area it was meant for.
QImage drawnNear(const TextFont &font, const QString &text, TextReach &reach, QRect area)
{
    QImage coverage(kCanvas, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setPen(Qt::black);
    drawAnchoredText(painter, font, text, kReference, OutlinesTaken::WhereQtTakesThem, &reach);
    return coverage.copy(area);
}

struct NearLinesCase
{
    const char *name;
    bool vertical;
    float angle;
    const char16_t *line; // every line but the middle one, which is "AB"
};

class NearLines : public ::testing::TestWithParam<NearLinesCase>
{
};

TEST_P(NearLines, onlyLinesNearTheAreaAreLookedAt_andTheAreaIsDrawnAsTheWholeText)
{
    const NearLinesCase &row = GetParam();
    const TextFont font = madeFont(QStringLiteral("IPAPGothic"), 20.0f, [&](FontSpec &fontSpec) {
        fontSpec.UpToDown = row.vertical;
        fontSpec.Escape = row.angle;
    });
    const QRect area(250, 270, 100, 60);
    const QString line = QString::fromUtf16(row.line);
    const auto textOf = [&](int half) {
        QStringList lines(2 * half + 1, line);
        lines[half] = QStringLiteral("AB");
        return lines.join(QLatin1Char('\n'));
    };
    TextReach fewer{area, {}};
    TextReach more{area, {}};
    const QImage fewerDrawn = drawnNear(font, textOf(300), fewer, area);
    const QImage moreDrawn = drawnNear(font, textOf(30000), more, area);
    EXPECT_GT(fewer.linesLookedAt, 0);
    EXPECT_LE(fewer.linesLookedAt, 12);
    EXPECT_EQ(more.linesLookedAt, fewer.linesLookedAt);
    EXPECT_TRUE(moreDrawn == fewerDrawn);
    EXPECT_TRUE(fewerDrawn == drawnText(font, textOf(300), kCanvas, kReference).copy(area));
    ASSERT_GT(measureInk(fewerDrawn).total, 10.0) << "the middle line shows in the area";
    const bool inked = !line.trimmed().isEmpty();
    EXPECT_EQ(!fewer.skipped.isEmpty(), inked);
    if (inked) {
        // The first and the last line are told: the box spans the whole block across its lines.
        const int spacing = QFontMetrics(font.font).lineSpacing();
        EXPECT_GE(std::hypot(fewer.skipped.width(), fewer.skipped.height()), 600.0 * spacing - 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NearLines,
                         ::testing::Values(NearLinesCase{"rows", false, 0.0f, u"AB"},
                                           NearLinesCase{"blankRows", false, 0.0f, u"  "},
                                           NearLinesCase{"turnedRows", false, 30.0f, u"AB"},
                                           NearLinesCase{"columns", true, 0.0f, u"日本"},
                                           NearLinesCase{"blankColumns", true, 0.0f, u""}),
                         RowName());

// One vertical line thousands of characters long, drawn for a small area around the reference:
// only the upright characters near it are laid out and drawn, as many for 2,000 as for 20,000;
// the area's pixels are those of the whole line drawn.
struct LongColumnCase
{
    const char *name;
    const char16_t *unit; // repeated to make the line
};

class LongColumn : public ::testing::TestWithParam<LongColumnCase>
{
};

TEST_P(LongColumn, onlyCharactersNearTheAreaAreDrawn_andTheAreaIsDrawnAsTheWholeLine)
{
    const TextFont font =
        madeFont(QStringLiteral("IPAPGothic"), 20.0f, [](FontSpec &fontSpec) { fontSpec.UpToDown = true; });
    const QRect area(270, 250, 60, 100);
    const QString unit = QString::fromUtf16(GetParam().unit);
    TextReach shorter{area, {}};
    TextReach longer{area, {}};
    const QImage near = drawnNear(font, unit.repeated(2000), shorter, area);
    drawnNear(font, unit.repeated(20000), longer, area);
    EXPECT_GT(shorter.uprightDrawn, 0);
    EXPECT_LE(shorter.uprightDrawn, 16);
    EXPECT_EQ(longer.uprightDrawn, shorter.uprightDrawn);
    EXPECT_FALSE(longer.skipped.isEmpty());
    ASSERT_GT(measureInk(near).total, 10.0);
    EXPECT_TRUE(near == drawnText(font, unit.repeated(2000), kCanvas, kReference).copy(area));
}

INSTANTIATE_TEST_SUITE_P(Table, LongColumn,
                         ::testing::Values(LongColumnCase{"upright", u"あ"},
                                           LongColumnCase{"uprightAmongTurned", u"あAB"},
                                           LongColumnCase{"punctuationForms", u"「ー」、"}),
                         RowName());

} // namespace
} // namespace glyfana
