#include "core/text/face_names.h"
#include "core/text/make_font.h"
#include "core/text/text_draw.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <ostream>
#include <vector>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

constexpr int kCanvasWidth = 240;
constexpr int kCanvasHeight = 480;
const QPoint kReference(120, 240);

// Ink above this coverage counts; it keeps the faint antialiased fringe out of the boxes.
constexpr int kInkThreshold = 64;

struct Ink
{
    QRect box;
    double centreX = 0.0; // coverage-weighted centroid
    double centreY = 0.0;
};

// Reduces a coverage picture to its ink. With no pixel at or above the threshold the box stays
// empty and the centroid stays (0, 0), so a caller checks the box before it relies on the centre.
Ink inkOf(const QImage &coverage)
{
    Ink ink;
    double total = 0.0;
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *row = coverage.constScanLine(y);
        for (int x = 0; x < coverage.width(); ++x) {
            if (row[x] < kInkThreshold)
                continue;
            // Uniting with the null starting box gives the pixel itself, so the first inked pixel
            // needs no special case.
            ink.box |= QRect(x, y, 1, 1);
            total += row[x];
            // Half a pixel is added to weigh each pixel at its centre: a single inked pixel at x =
            // 120 gives a centreX of 120.5, whatever its coverage.
            ink.centreX += row[x] * (x + 0.5);
            ink.centreY += row[x] * (y + 0.5);
        }
    }
    if (total > 0) {
        ink.centreX /= total;
        ink.centreY /= total;
    }
    return ink;
}

// Format_Alpha8 holds one byte of coverage per pixel, which inkOf reads directly. A new QImage has
// undefined contents, hence the fill.
QImage blankCoverage()
{
    QImage coverage(kCanvasWidth, kCanvasHeight, QImage::Format_Alpha8);
    coverage.fill(0);
    return coverage;
}

class VerticalColumn : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. Without the check Qt could substitute
    // another face, and the pixel expectations would fail for no visible reason.
    void SetUp() override
    {
        ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("IPAPGothic")))
            << "fonts-ipafont-gothic is not installed";
    }

    // Size 48 makes the em 64 pixels, so half a cell is a whole number of pixels.
    static TextFont columnFont(std::int16_t aspect = 100, bool vertical = true,
                               const std::function<void(FontSpec &)> &adjust = {})
    {
        FontSpec fontSpec;
        fontSpec.FaceName = QStringLiteral("IPAPGothic");
        fontSpec.Size = 48.0f;
        fontSpec.UpToDown = vertical;
        fontSpec.Aspect = aspect;
        if (adjust)
            adjust(fontSpec);
        LOGFONT record;
        float pixelsPerPoint = 0.0f;
        return MakeFont(fontSpec, record, pixelsPerPoint);
    }

    // The same style written as a row turned to 270 degrees.
    static TextFont lineAt270(std::int16_t aspect = 100, const std::function<void(FontSpec &)> &adjust = {})
    {
        return columnFont(aspect, false, [&adjust](FontSpec &fontSpec) {
            fontSpec.Escape = 270.0f;
            if (adjust)
                adjust(fontSpec);
        });
    }

    static QImage draw(const TextFont &font, const QString &text, QPoint reference = kReference)
    {
        QImage coverage = blankCoverage();
        QPainter painter(&coverage);
        painter.setPen(Qt::black);
        drawAnchoredText(painter, font, text, reference);
        return coverage;
    }
};

// The cell size in pixels for the Size in columnFont: 48 times 4/3 is 64. The two must change
// together.
constexpr int kEm = 64;

// The part of a picture inside a rectangle, as an image of its own to compare.
QImage region(const QImage &image, int top, int height)
{
    return image.copy(0, top, image.width(), height);
}

TEST_F(VerticalColumn, threeCharacters_runDownTheEmBoxOfTheTurnedLine)
{
    // At 270 degrees these characters lie turned in the em box of the line; in vertical writing
    // they stand upright in that same box, so their ink is centred where the turned ink is.
    const QString text = QString::fromUtf16(u"日本語");
    const Ink upright = inkOf(draw(columnFont(), text));
    const Ink turned = inkOf(draw(lineAt270(), text));
    ASSERT_FALSE(upright.box.isEmpty());
    EXPECT_GT(upright.box.height(), 2 * upright.box.width());
    EXPECT_GT(upright.box.height(), 2 * kEm);
    EXPECT_LE(upright.box.height(), 3 * kEm);
    EXPECT_NEAR(upright.centreX, turned.centreX, 1.5);
    EXPECT_NEAR(upright.centreY, turned.centreY, 1.5);
    // The ascent lies right of the baseline, which runs through the reference point.
    EXPECT_GT(upright.centreX, kReference.x() + kEm / 4.0);
    EXPECT_NEAR((upright.box.top() + upright.box.bottom() + 1) / 2.0, kReference.y(), 2.0);
}

struct LineAt270Case
{
    const char *name;
    const char16_t *text;
    float size;
    std::int16_t aspect;
    bool underline;
    bool strikeOut;
};

class TurnedLikeLineAt270 : public VerticalColumn, public ::testing::WithParamInterface<LineAt270Case>
{
};

// Characters the vertical form leaves turned land where the same text at 270 degrees puts them,
// pixel for pixel, with its underline, strike-out, width and further lines.
TEST_P(TurnedLikeLineAt270, verticalText_drawsTheSamePixels)
{
    const LineAt270Case &row = GetParam();
    const auto style = [&row](FontSpec &fontSpec) {
        fontSpec.Size = row.size;
        fontSpec.Underline = row.underline;
        fontSpec.StrikeOut = row.strikeOut;
    };
    const QString text = QString::fromUtf16(row.text);
    const QImage vertical = draw(columnFont(row.aspect, true, style), text);
    ASSERT_FALSE(inkOf(vertical).box.isEmpty());
    EXPECT_EQ(vertical, draw(lineAt270(row.aspect, style), text));
}

INSTANTIATE_TEST_SUITE_P(Texts, TurnedLikeLineAt270,
                         ::testing::Values(LineAt270Case{"size48", u"HH", 48.0f, 100, false, false},
                                           LineAt270Case{"size48Underlined", u"HH", 48.0f, 100, true, false},
                                           LineAt270Case{"size30", u"HH", 30.0f, 100, false, false},
                                           LineAt270Case{"size30Underlined", u"HH", 30.0f, 100, true, false},
                                           LineAt270Case{"size100StruckOut", u"Ag", 100.0f, 100, false, true},
                                           LineAt270Case{"doubleWidth", u"HH", 48.0f, 200, true, false},
                                           LineAt270Case{"threeLines", u"HH\nAb\nxy", 30.0f, 100, true,
                                                         true}),
                         RowName());

TEST_F(VerticalColumn, twoCharacters_firstOnTopEachInOneEmCell)
{
    const TextFont font = columnFont();
    const QImage pair = draw(font, QString::fromUtf16(u"あい"));
    // Alone, each character is centred on the reference; in the pair its cell lies half an em
    // above or below it.
    const QImage first = draw(font, QString::fromUtf16(u"あ"), kReference - QPoint(0, kEm / 2));
    const QImage second = draw(font, QString::fromUtf16(u"い"), kReference + QPoint(0, kEm / 2));
    // The cells meet at the reference, y 240, with centres at 208 and 272, so each half of the
    // pair must equal, pixel for pixel, one character drawn alone at its own centre.
    EXPECT_EQ(region(pair, 0, kReference.y()), region(first, 0, kReference.y()));
    EXPECT_EQ(region(pair, kReference.y(), kCanvasHeight - kReference.y()),
              region(second, kReference.y(), kCanvasHeight - kReference.y()));
    // Blank pictures would satisfy both equalities above; this inequality rules that out for the
    // upper half.
    EXPECT_NE(region(pair, 0, kReference.y()), region(second, 0, kReference.y()));
}

TEST_F(VerticalColumn, wholePixelMove_drawsTheSamePixelsMoved)
{
    const TextFont font = columnFont(150);
    const QString text = QString::fromUtf16(u"あ、Ag〜");
    const QPoint move(3, 7);
    const QImage here = draw(font, text);
    const QImage there = draw(font, text, kReference + move);
    ASSERT_FALSE(inkOf(here).box.isEmpty());
    // Both crops are 237 by 473 pixels. The one from the moved drawing starts at (3, 7), so equal
    // crops mean that the shift changed no coverage within them.
    EXPECT_EQ(here.copy(0, 0, kCanvasWidth - move.x(), kCanvasHeight - move.y()),
              there.copy(move.x(), move.y(), kCanvasWidth - move.x(), kCanvasHeight - move.y()));
}

struct TurnedCase
{
    const char *name;
    const char16_t *text;
};

class HalfWidthCharacter : public VerticalColumn, public ::testing::WithParamInterface<TurnedCase>
{
};

TEST_P(HalfWidthCharacter, inColumn_liesTurned)
{
    const QString text = QString::fromUtf16(GetParam().text);
    const Ink upright = inkOf(draw(columnFont(100, false), text));
    const Ink turned = inkOf(draw(columnFont(), text));
    // The comparison means something only for a glyph that is taller than wide when upright, so a
    // face where this fails stops the test.
    ASSERT_GT(upright.box.height(), upright.box.width());
    EXPECT_GT(turned.box.width(), turned.box.height());
    EXPECT_NEAR(turned.box.width(), upright.box.height(), 2);
}

INSTANTIATE_TEST_SUITE_P(Letters, HalfWidthCharacter,
                         ::testing::Values(TurnedCase{"capitalI", u"I"}, TurnedCase{"smallL", u"l"},
                                           TurnedCase{"digitOne", u"1"},
                                           TurnedCase{"halfWidthKatakanaNo", u"ﾉ"}),
                         RowName());

TEST_F(VerticalColumn, turnedLetter_facesRight)
{
    // Turned clockwise, the stem of an L runs along the top and its foot down the left.
    const QImage coverage = draw(columnFont(), QStringLiteral("L"));
    const Ink ink = inkOf(coverage);
    ASSERT_FALSE(ink.box.isEmpty());
    // A turn the other way would put the stem at the bottom and the foot on the right, and both
    // checks would fail.
    EXPECT_LT(ink.centreY, ink.box.center().y());
    EXPECT_LT(ink.centreX, ink.box.center().x());
}

struct FormCase
{
    const char *name;
    const char16_t *text;
    int across; // sign of the ink's offset from the centre line: 1 right, -1 left, 0 any
    int along;  // 1 below the reference, -1 above, 0 any
    bool tall;  // ink taller than wide
};

class VerticalForm : public VerticalColumn, public ::testing::WithParamInterface<FormCase>
{
};

// In their vertical forms, the comma and full stop move to the upper right, the long-vowel mark,
// the ellipsis and the wave dash stand as vertical strokes, and the brackets open downwards
// below the middle and close upwards above it.
TEST_P(VerticalForm, inColumn_takesItsVerticalPlace)
{
    const FormCase &form = GetParam();
    const Ink ink = inkOf(draw(columnFont(), QString::fromUtf16(form.text)));
    ASSERT_FALSE(ink.box.isEmpty());
    const double right = ink.centreX - kReference.x();
    const double centreLine = inkOf(draw(columnFont(), QString::fromUtf16(u"口"))).centreX - kReference.x();
    const double below = ink.centreY - kReference.y();
    if (form.across != 0) {
        EXPECT_GT(form.across * (right - centreLine), kEm / 8.0)
            << "centroid " << right - centreLine << " right of the centre line";
    }
    if (form.along != 0) {
        EXPECT_GT(form.along * below, kEm / 8.0) << "centroid " << below << " below the reference";
    }
    if (form.tall) {
        EXPECT_GT(ink.box.height(), 2 * ink.box.width());
    }
}

INSTANTIATE_TEST_SUITE_P(Punctuation, VerticalForm,
                         ::testing::Values(FormCase{"ideographicComma", u"、", 1, -1, false},
                                           FormCase{"ideographicFullStop", u"。", 1, -1, false},
                                           FormCase{"ellipsis", u"…", 0, 0, true},
                                           FormCase{"longVowelMark", u"ー", 0, 0, true},
                                           FormCase{"fullWidthTilde", u"～", 0, 0, true},
                                           FormCase{"openingBracket", u"「", 0, 1, false},
                                           FormCase{"closingBracket", u"」", 0, -1, false},
                                           FormCase{"openingParenthesis", u"（", 0, 1, false}),
                         RowName());

TEST_F(VerticalColumn, horizontalLongVowelMark_isWide)
{
    // The contrast that shows the vertical form above is not the ordinary glyph.
    const Ink ink = inkOf(draw(columnFont(100, false), QString::fromUtf16(u"ー")));
    EXPECT_GT(ink.box.width(), 2 * ink.box.height());
}

TEST_F(VerticalColumn, waveDashOutsideCodePage_standsUprightLikeFullWidthTilde)
{
    const TextFont font = columnFont();
    // The kana on either side make a different advance visible too, since it would shift them.
    EXPECT_EQ(draw(font, QString::fromUtf16(u"あ\u301Cい")), draw(font, QString::fromUtf16(u"あ\uFF5Eい")));
}

struct StretchCase
{
    const char *name;
    const char16_t *text;
    double widthRatio;
    double heightRatio;
};

class ColumnWidth : public VerticalColumn, public ::testing::WithParamInterface<StretchCase>
{
};

// The width stretches the line along its length, as at 270 degrees: turned characters grow along
// their own width, upright ones along their height; neither grows across the column.
TEST_P(ColumnWidth, doubled_stretchesAlongTheColumn)
{
    const QString text = QString::fromUtf16(GetParam().text);
    const Ink natural = inkOf(draw(columnFont(100), text));
    const Ink doubled = inkOf(draw(columnFont(200), text));
    ASSERT_FALSE(natural.box.isEmpty());
    EXPECT_NEAR(static_cast<double>(doubled.box.width()) / natural.box.width(), GetParam().widthRatio, 0.1);
    EXPECT_NEAR(static_cast<double>(doubled.box.height()) / natural.box.height(), GetParam().heightRatio,
                0.1);
    EXPECT_NEAR(doubled.centreX, natural.centreX, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, ColumnWidth,
                         ::testing::Values(StretchCase{"upright", u"口", 1.0, 2.0},
                                           StretchCase{"turned", u"HH", 1.0, 2.0}),
                         RowName());

struct LineCase
{
    const char *name;
    bool underline;
    bool strikeOut;
};

class ColumnLine : public VerticalColumn, public ::testing::WithParamInterface<LineCase>
{
};

// Counts, for each pixel column, the rows that carry ink.
std::vector<int> inkedRowsPerColumn(const QImage &coverage)
{
    std::vector<int> rows(coverage.width(), 0);
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *row = coverage.constScanLine(y);
        for (int x = 0; x < coverage.width(); ++x)
            rows[x] += row[x] >= kInkThreshold ? 1 : 0;
    }
    return rows;
}

// The pixel columns that a line along the whole two-character text inks.
std::vector<int> ruledColumns(const QImage &coverage)
{
    const std::vector<int> rows = inkedRowsPerColumn(coverage);
    std::vector<int> ruled;
    for (int x = 0; x < static_cast<int>(rows.size()); ++x) {
        if (rows[x] >= 2 * kEm - 2)
            ruled.push_back(x);
    }
    return ruled;
}

// Upright characters take their lines where the same text at 270 degrees has them.
TEST_P(ColumnLine, styledColumn_drawsTheLinesOfTheLineAt270)
{
    const LineCase &line = GetParam();
    const auto style = [&line](FontSpec &fontSpec) {
        fontSpec.Underline = line.underline;
        fontSpec.StrikeOut = line.strikeOut;
    };
    const QString text = QString::fromUtf16(u"日本");
    const std::vector<int> column = ruledColumns(draw(columnFont(100, true, style), text));
    EXPECT_EQ(column, ruledColumns(draw(lineAt270(100, style), text)));
    EXPECT_EQ(column.empty(), !line.underline && !line.strikeOut);
    // The underline lies on the descent's side of the baseline, left of the reference point.
    if (line.underline) {
        ASSERT_FALSE(column.empty());
        EXPECT_LT(column.front(), kReference.x());
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ColumnLine,
                         ::testing::Values(LineCase{"plain", false, false},
                                           LineCase{"underline", true, false},
                                           LineCase{"strikeOut", false, true}, LineCase{"both", true, true}),
                         RowName());

} // namespace
} // namespace glyfana
