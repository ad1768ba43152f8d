/*
 * Checks both results of MakeFont: the LOGFONT record it fills and the font it returns. The record
 * tests change one plain design row by row and compare fields, also counting calls to a measuring
 * function they supply. The face tests look at how long names are cut to the record's field. The
 * remaining tests inspect the returned font, or draw with it and measure the ink, to see that
 * stretching and turning reach the picture. Dots per inch are shared state, which the record tests
 * set and put back.
 */
#include "core/text/make_font.h"

#include "core/text/mbcs.h"
#include "core/text/qstring_printer.h"
#include "core/text/text_draw.h"
#include "core/text/units.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <functional>
#include <ostream>
#include <string>

namespace glyfana {
namespace {

using FaceField = std::array<char, LF_FACESIZE>;
using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// The array starts zeroed, so bytes after the name are 0, as the record comparison expects. The
// copy checks no length: the name must have at most LF_FACESIZE bytes. The longest one passed here
// is "@" plus 15 bytes.
FaceField faceField(const QByteArray &bytes)
{
    FaceField field{};
    std::copy(bytes.cbegin(), bytes.cend(), field.begin());
    return field;
}

// "ＭＳ Ｐゴシック" in code page 932: seven double-byte characters and one blank.
const QByteArray kWindowsFaceBytes("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");

struct RecordCase
{
    const char *name;
    // An empty function leaves the plain design, or the plain record below, unchanged.
    std::function<void(FontSpec &)> design;
    std::function<void(LOGFONT &)> record; // how the expected record differs from the plain one
    int dotsPerInch = 96;
    // Zero asks MakeFont to work the factor out from the dots per inch; another value is used as
    // given, whatever the dots per inch are.
    float pixelsPerPointIn = 0.0f;
    // 96 dots per inch over 72 points per inch.
    float pixelsPerPointOut = 1.3333334f;
    int averageWidth = 11; // what the measuring device reports
    // Calls to the measuring function the row expects; it stays 0 unless the design has a positive
    // Aspect.
    int measurements = 0;
};

class MakeFontRecord : public ::testing::TestWithParam<RecordCase>
{
protected:
    // The setting outlives a test, so TearDown puts the default back; otherwise a 120 dots per
    // inch row would change the heights seen by later tests.
    void SetUp() override { setLogicalDpi(GetParam().dotsPerInch); }
    void TearDown() override { setLogicalDpi(kDefaultDpi); }
};

// Every caller's design: 50 points of the Windows Gothic, the other fields at their zero.
FontSpec plainDesign()
{
    FontSpec fontSpec;
    fontSpec.FaceName = QString::fromUtf16(u"ＭＳ Ｐゴシック");
    fontSpec.Size = 50.0f;
    return fontSpec;
}

// The record for plainDesign() at 96 dots per inch: 50 * 1.3333334 = 66.67, rounded to 67 and
// stored negative. Fields not set here keep the LOGFONT defaults.
LOGFONT plainRecord()
{
    LOGFONT record;
    record.lfHeight = -67;
    record.lfWeight = 400;
    record.lfCharSet = 1;
    record.lfFaceName = faceField(kWindowsFaceBytes);
    return record;
}

TEST_P(MakeFontRecord, design_fillsTheRecord)
{
    const RecordCase &row = GetParam();
    FontSpec fontSpec = plainDesign();
    if (row.design)
        row.design(fontSpec);
    LOGFONT expected = plainRecord();
    if (row.record)
        row.record(expected);

    int measurements = 0;
    // Stands in for a real device: it returns the row's width whatever the font and counts its
    // calls, so a test shows both the width used and whether measuring took place.
    const AverageWidthMeasure measure = [&](const QFont &) {
        ++measurements;
        return row.averageWidth;
    };
    LOGFONT record;
    // Passed in and out: MakeFont reads the row's factor from it and leaves the factor it used.
    float pixelsPerPoint = row.pixelsPerPointIn;
    MakeFont(fontSpec, record, pixelsPerPoint, measure);

    EXPECT_EQ(record.lfHeight, expected.lfHeight);
    EXPECT_EQ(record.lfWidth, expected.lfWidth);
    EXPECT_EQ(record.lfEscapement, expected.lfEscapement);
    EXPECT_EQ(record.lfOrientation, expected.lfOrientation);
    EXPECT_EQ(record.lfWeight, expected.lfWeight);
    EXPECT_EQ(record.lfItalic, expected.lfItalic);
    EXPECT_EQ(record.lfUnderline, expected.lfUnderline);
    EXPECT_EQ(record.lfStrikeOut, expected.lfStrikeOut);
    EXPECT_EQ(record.lfCharSet, expected.lfCharSet);
    EXPECT_EQ(record.lfOutPrecision, 0);
    EXPECT_EQ(record.lfClipPrecision, 0);
    EXPECT_EQ(record.lfQuality, 0);
    EXPECT_EQ(record.lfPitchAndFamily, 0);
    // Both arrays are built with an explicit length, so the comparison covers the zero bytes after
    // the name too, instead of stopping at the first one.
    EXPECT_EQ(QByteArray(record.lfFaceName.data(), LF_FACESIZE),
              QByteArray(expected.lfFaceName.data(), LF_FACESIZE));
    EXPECT_EQ(pixelsPerPoint, row.pixelsPerPointOut);
    EXPECT_EQ(measurements, row.measurements);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, MakeFontRecord,
    ::testing::Values(
        RecordCase{"size50", {}, {}},
        RecordCase{"size20", [](FontSpec &s) { s.Size = 20; }, [](LOGFONT &r) { r.lfHeight = -27; }},
        RecordCase{"size15", [](FontSpec &s) { s.Size = 15; }, [](LOGFONT &r) { r.lfHeight = -20; }},
        RecordCase{"size30", [](FontSpec &s) { s.Size = 30; }, [](LOGFONT &r) { r.lfHeight = -40; }},
        RecordCase{"size100", [](FontSpec &s) { s.Size = 100; }, [](LOGFONT &r) { r.lfHeight = -133; }},
        RecordCase{
            "size50At12TwipsPerPixel", {}, [](LOGFONT &r) { r.lfHeight = -83; }, 120, 0.0f, 1.6666666f},
        RecordCase{"size0", [](FontSpec &s) { s.Size = 0; }, [](LOGFONT &r) { r.lfHeight = 0; }},
        RecordCase{"givenPixelsPerPoint", {}, [](LOGFONT &r) { r.lfHeight = -100; }, 96, 2.0f, 2.0f},
        RecordCase{"givenPixelsPerPointAt120Dpi", {}, [](LOGFONT &r) { r.lfHeight = -100; }, 120, 2.0f, 2.0f},
        RecordCase{"heightHalfToEvenDown", [](FontSpec &s) { s.Size = 1.25f; },
                   [](LOGFONT &r) { r.lfHeight = -2; }, 96, 2.0f, 2.0f},
        RecordCase{"heightHalfToEvenUp", [](FontSpec &s) { s.Size = 1.75f; },
                   [](LOGFONT &r) { r.lfHeight = -4; }, 96, 2.0f, 2.0f},
        RecordCase{"aspect100", [](FontSpec &s) { s.Aspect = 100; }, [](LOGFONT &r) { r.lfWidth = 13; }, 96,
                   0.0f, 1.3333334f, 13, 1},
        RecordCase{"aspect150Width11", [](FontSpec &s) { s.Aspect = 150; },
                   [](LOGFONT &r) { r.lfWidth = 16; }, 96, 0.0f, 1.3333334f, 11, 1},
        RecordCase{"aspect150Width13", [](FontSpec &s) { s.Aspect = 150; },
                   [](LOGFONT &r) { r.lfWidth = 20; }, 96, 0.0f, 1.3333334f, 13, 1},
        RecordCase{"aspect0", [](FontSpec &s) { s.Aspect = 0; }, {}},
        RecordCase{"aspectNegative", [](FontSpec &s) { s.Aspect = -5; }, {}},
        RecordCase{
            "aspectWithFailedMeasure", [](FontSpec &s) { s.Aspect = 150; }, {}, 96, 0.0f, 1.3333334f, 0, 1},
        RecordCase{"escape45", [](FontSpec &s) { s.Escape = 45; },
                   [](LOGFONT &r) { r.lfEscapement = r.lfOrientation = 450; }},
        RecordCase{"escape360", [](FontSpec &s) { s.Escape = 360; },
                   [](LOGFONT &r) { r.lfEscapement = r.lfOrientation = 3600; }},
        RecordCase{"escapeHalfToEven", [](FontSpec &s) { s.Escape = 0.25f; },
                   [](LOGFONT &r) { r.lfEscapement = r.lfOrientation = 2; }},
        RecordCase{"verticalIgnoresEscape",
                   [](FontSpec &s) {
                       s.UpToDown = true;
                       s.Escape = 45;
                   },
                   [](LOGFONT &r) {
                       // A column has a fixed 270 degrees, in tenths, in place of the design's 45,
                       // and its face name gets a leading "@".
                       r.lfEscapement = r.lfOrientation = 2700;
                       r.lfFaceName = faceField(QByteArray("@") + kWindowsFaceBytes);
                   }},
        RecordCase{"bold", [](FontSpec &s) { s.Bold = true; }, [](LOGFONT &r) { r.lfWeight = 700; }},
        RecordCase{"weightOverBold",
                   [](FontSpec &s) {
                       // A Weight that is set wins over Bold, so the record holds 300 and not 700.
                       s.Weight = 300;
                       s.Bold = true;
                   },
                   [](LOGFONT &r) { r.lfWeight = 300; }},
        RecordCase{"weightWithoutBold", [](FontSpec &s) { s.Weight = 300; },
                   [](LOGFONT &r) { r.lfWeight = 300; }},
        RecordCase{"charSet128", [](FontSpec &s) { s.CharSet = 128; }, [](LOGFONT &r) { r.lfCharSet = 128; }},
        RecordCase{"charSet0", [](FontSpec &s) { s.CharSet = 0; }, [](LOGFONT &r) { r.lfCharSet = 0; }},
        RecordCase{"italic", [](FontSpec &s) { s.Italic = true; }, [](LOGFONT &r) { r.lfItalic = 255; }},
        RecordCase{"underline", [](FontSpec &s) { s.Underline = true; },
                   [](LOGFONT &r) { r.lfUnderline = 255; }},
        RecordCase{"strikeOut", [](FontSpec &s) { s.StrikeOut = true; },
                   [](LOGFONT &r) { r.lfStrikeOut = 255; }},
        RecordCase{"emptyFace", [](FontSpec &s) { s.FaceName.clear(); },
                   [](LOGFONT &r) { r.lfFaceName = {}; }}),
    RowName());

struct FaceCase
{
    const char *name;
    QString face;
    bool vertical;
    QString kept; // the part of the name, "@" included, that stays in the record
    // Length of kept in code page 932 bytes, not characters: "@" and fifteen kana make 1 + 15 * 2
    // = 31.
    int bytes;
};

class LongFaceName : public ::testing::TestWithParam<FaceCase>
{
};

// At most 31 bytes of the name are kept, so at least one zero byte ends it in the field. The "@"
// of a column counts towards the 31 and can push out a last character.
TEST_P(LongFaceName, overThirtyOneBytes_isShortenedAtACharacterBoundary)
{
    const FaceCase &row = GetParam();
    FontSpec fontSpec = plainDesign();
    fontSpec.FaceName = row.face;
    fontSpec.UpToDown = row.vertical;
    LOGFONT record;
    float pixelsPerPoint = 0.0f;
    MakeFont(fontSpec, record, pixelsPerPoint);

    const QByteArray field(record.lfFaceName.data(), LF_FACESIZE);
    EXPECT_EQ(fromCodePage932(field.left(row.bytes)), row.kept);
    // The rest of the field must be zero; half of a dropped double-byte character would show up
    // here.
    EXPECT_EQ(field.mid(row.bytes), QByteArray(LF_FACESIZE - row.bytes, '\0'));
}

QString repeated(char16_t character, int count)
{
    return QString(count, QChar(character));
}

// Sixteen kana need 32 bytes, so one goes and 30 remain. "AB" with fifteen kana also needs 32; it
// keeps "AB" and fourteen kana, 30 bytes, leaving the 31st unused because half a character would
// not do.
INSTANTIATE_TEST_SUITE_P(
    Names, LongFaceName,
    ::testing::Values(FaceCase{"fifteenDoubleByteFit", repeated(u'あ', 15), false, repeated(u'あ', 15), 30},
                      FaceCase{"sixteenDoubleByteLoseOne", repeated(u'あ', 16), false, repeated(u'あ', 15),
                               30},
                      FaceCase{"verticalFifteenDoubleByteFit", repeated(u'あ', 15), true,
                               QStringLiteral("@") + repeated(u'あ', 15), 31},
                      FaceCase{"verticalSixteenDoubleByteLoseOne", repeated(u'あ', 16), true,
                               QStringLiteral("@") + repeated(u'あ', 15), 31},
                      FaceCase{"doubleByteNeverSplit", QStringLiteral("AB") + repeated(u'あ', 15), false,
                               QStringLiteral("AB") + repeated(u'あ', 14), 30},
                      FaceCase{"thirtyOneSingleByteFit", repeated(u'a', 31), false, repeated(u'a', 31), 31},
                      FaceCase{"verticalThirtyOneSingleByteLoseOne", repeated(u'a', 31), true,
                               QStringLiteral("@") + repeated(u'a', 30), 31}),
    RowName());

// Where drawn text landed: the box around its pixels and the height of its centre of mass.
// Comparing the two shows whether the ink is heavier towards the top or the bottom.
struct Ink
{
    QRect box;
    double centreY = 0.0; // coverage-weighted
};

// Renders the text on an Alpha8 canvas and measures its ink.
Ink inkOf(const TextFont &font, const QString &text)
{
    // With one byte a pixel holding alpha alone, a pixel's value is directly its coverage, 0 to
    // 255. Anchoring in the middle leaves room on all sides for turned text.
    QImage coverage(600, 600, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter painter(&coverage);
        painter.setPen(Qt::black);
        drawAnchoredText(painter, font, text, QPoint(300, 300));
    }
    Ink ink;
    double total = 0.0;
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *row = coverage.constScanLine(y);
        for (int x = 0; x < coverage.width(); ++x) {
            // Pixels below about a quarter coverage are left out of both box and centre, so faint
            // antialiased edges do not widen the measured ink.
            if (row[x] < 64)
                continue;
            ink.box |= QRect(x, y, 1, 1);
            total += row[x];
            // The middle of pixel row y lies at y + 0.5. Weighting by coverage lets solid pixels
            // count for more than edge pixels.
            ink.centreY += row[x] * (y + 0.5);
        }
    }
    // With no ink the total is 0: the division is skipped, centreY stays 0 and the box stays
    // empty.
    if (total > 0)
        ink.centreY /= total;
    return ink;
}

QRect inkBox(const TextFont &font, const QString &text)
{
    return inkOf(font, text).box;
}

// Makes a font from the plain design after the given changes, dropping the record. The factor
// starts at 0, so the pixel size follows the current dots per inch, and no measuring function is
// passed, so MakeFont uses its own when Aspect needs one.
TextFont madeFont(const std::function<void(FontSpec &)> &design = {})
{
    FontSpec fontSpec = plainDesign();
    if (design)
        design(fontSpec);
    LOGFONT record;
    float pixelsPerPoint = 0.0f;
    return MakeFont(fontSpec, record, pixelsPerPoint);
}

TEST(MadeFont, windowsFace_drawsInItsStandInAtTheRecordsHeight)
{
    const TextFont font = madeFont();
    EXPECT_EQ(QFontInfo(font.font).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(font.font.pixelSize(), 67);
    EXPECT_EQ(madeFont([](FontSpec &s) { s.Size = 100; }).font.pixelSize(), 133);
    // Size 0 asks for no particular height, so the font keeps the point size of a default QFont.
    EXPECT_EQ(madeFont([](FontSpec &s) { s.Size = 0; }).font.pointSizeF(), QFont().pointSizeF());
}

TEST(MadeFont, styles_reachTheFont)
{
    const TextFont plain = madeFont();
    EXPECT_EQ(plain.font.weight(), QFont::Normal);
    EXPECT_FALSE(plain.font.italic());
    EXPECT_FALSE(plain.font.underline());
    EXPECT_FALSE(plain.font.strikeOut());
    const TextFont styled = madeFont([](FontSpec &s) {
        s.Bold = true;
        s.Italic = true;
        s.Underline = true;
        s.StrikeOut = true;
    });
    EXPECT_EQ(styled.font.weight(), QFont::Bold);
    EXPECT_TRUE(styled.font.italic());
    EXPECT_TRUE(styled.font.underline());
    EXPECT_TRUE(styled.font.strikeOut());
    EXPECT_EQ(madeFont([](FontSpec &s) { s.Weight = 300; }).font.weight(), QFont::Light);
}

// The 2700 of a column's record does not become the font's angle: a column is marked by the
// vertical flag with angle 0, and the design's 45 degrees are dropped. Its face resolves to the
// same family as a row's, despite the "@" in the record.
TEST(MadeFont, escapeAndVertical_setAngleAndColumn)
{
    const TextFont turned = madeFont([](FontSpec &s) { s.Escape = 45; });
    EXPECT_DOUBLE_EQ(turned.angle, 45.0);
    EXPECT_FALSE(turned.vertical);
    const TextFont column = madeFont([](FontSpec &s) {
        s.UpToDown = true;
        s.Escape = 45;
    });
    EXPECT_TRUE(column.vertical);
    EXPECT_DOUBLE_EQ(column.angle, 0.0);
    EXPECT_EQ(QFontInfo(column.font).family(), QStringLiteral("IPAPGothic"));
}

struct AspectCase
{
    const char *name;
    std::int16_t aspect;
    double ratio; // ink width against the natural width
};

class MadeFontWidth : public ::testing::TestWithParam<AspectCase>
{
};

TEST_P(MadeFontWidth, aspect_stretchesTheInkAgainstNaturalWidth)
{
    const QString text = QStringLiteral("WWWW");
    // Aspect 100 goes through measuring while the "natural" row's Aspect 0 does not, so that row
    // also checks that both ways give the same width.
    const QRect natural = inkBox(madeFont([](FontSpec &s) { s.Aspect = 100; }), text);
    const QRect stretched = inkBox(madeFont([](FontSpec &s) { s.Aspect = GetParam().aspect; }), text);
    ASSERT_FALSE(natural.isEmpty());
    EXPECT_NEAR(static_cast<double>(stretched.width()) / natural.width(), GetParam().ratio, 0.05);
    // Stretching is horizontal: the height may differ by one pixel at most.
    EXPECT_NEAR(stretched.height(), natural.height(), 1);
}

INSTANTIATE_TEST_SUITE_P(Percentages, MadeFontWidth,
                         ::testing::Values(AspectCase{"natural", 0, 1.0}, AspectCase{"double", 200, 2.0},
                                           AspectCase{"half", 50, 0.5}, AspectCase{"narrowest", 10, 0.1}),
                         RowName());

TEST(MadeFont, escape90_runsTheLineUpwards)
{
    // "W" first then dots: turned counter-clockwise, the wide letter ends up at the bottom.
    const TextFont font = madeFont([](FontSpec &s) { s.Escape = 90; });
    const QRect level = inkBox(madeFont(), QStringLiteral("WWWW"));
    const QRect turned = inkBox(font, QStringLiteral("WWWW"));
    // A quarter turn swaps the sides of the box, give or take two pixels for rasterising.
    EXPECT_NEAR(turned.height(), level.width(), 2);
    EXPECT_NEAR(turned.width(), level.height(), 2);
    const Ink letterFirst = inkOf(font, QStringLiteral("W...."));
    // Image y grows downwards, so a centre more than 10 pixels below the middle of the box means
    // the heavy "W" is at the bottom and the line runs up.
    EXPECT_GT(letterFirst.centreY, letterFirst.box.center().y() + 10);
}

} // namespace
} // namespace glyfana
