#include "core/text/drawn_text.h"
#include "core/text/make_font.h"
#include "core/text/synthetic_bold.h"
#include "core/text/text_draw.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

using namespace glyfana;

namespace {

using glyfana::testing::RowName;

struct BoldCase
{
    const char *name;
    float size;
    bool vertical;
};

int inkOf(float size, bool bold, bool vertical)
{
    FontSpec fontSpec;
    fontSpec.FaceName = QStringLiteral("IPAPGothic");
    fontSpec.Size = size;
    fontSpec.Bold = bold;
    fontSpec.UpToDown = vertical;
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    const TextFont font = MakeFont(fontSpec, logFont, pixelsPerPoint);
    QImage image(600, 600, QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        drawAnchoredText(painter, font, QString::fromUtf16(u"日本語A"), QPoint(300, 300));
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            ink += row[x];
    }
    return ink / 255;
}

class SyntheticBold : public ::testing::TestWithParam<BoldCase>
{
};

} // namespace

// The Japanese Gothic stand-in has no bold face: bold must thicken the strokes at every size,
// also where Qt draws the glyphs as outlines (64 pixels and more).
TEST_P(SyntheticBold, boldOfAFaceWithoutBoldStyle_thickensTheStrokes)
{
    const int plain = inkOf(GetParam().size, false, GetParam().vertical);
    const int bold = inkOf(GetParam().size, true, GetParam().vertical);
    EXPECT_GT(bold, plain * 1.15) << "plain " << plain << ", bold " << bold;
    EXPECT_LT(bold, plain * 1.9) << "emboldened twice: plain " << plain << ", bold " << bold;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SyntheticBold,
                         ::testing::Values(BoldCase{"small", 30, false}, BoldCase{"defaultSize", 50, false},
                                           BoldCase{"largest", 100, false},
                                           BoldCase{"verticalSmall", 30, true},
                                           BoldCase{"verticalDefault", 50, true}),
                         RowName());

TEST(SyntheticBoldStroke, onlyForBoldOfAFaceWithoutBoldStyle)
{
    QFont gothic(QStringLiteral("IPAPGothic"));
    gothic.setPixelSize(48);
    const QRawFont gothicFace = QRawFont::fromFont(gothic);
    EXPECT_DOUBLE_EQ(syntheticBoldStroke(gothicFace, false, 48), 0.0);
    EXPECT_DOUBLE_EQ(syntheticBoldStroke(gothicFace, true, 48), 2.0);

    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPixelSize(48);
    sans.setBold(true);
    EXPECT_DOUBLE_EQ(syntheticBoldStroke(QRawFont::fromFont(sans), true, 48), 0.0)
        << "a real bold face needs no help";
}

namespace {

constexpr double kBoldInkRatio = 1.15;

struct FallbackCase
{
    const char *name;
    float size;
    bool vertical;
};

class FallbackBold : public ::testing::TestWithParam<FallbackCase>
{
protected:
    static QImage drawn(bool bold)
    {
        const TextFont font = madeFont(QStringLiteral("Arial"), GetParam().size, [bold](FontSpec &fontSpec) {
            fontSpec.Bold = bold;
            fontSpec.UpToDown = GetParam().vertical;
        });
        return drawnText(font, kFallbackText(), QSize(600, 600), QPoint(300, 300));
    }
    static QString kFallbackText() { return QString::fromUtf16(u"文字"); }
};

} // namespace

// Arial stands in as Liberation Sans, which has a bold style but no Japanese: the characters come
// from a fallback face without one, and must be bold all the same.
TEST_P(FallbackBold, boldJapaneseFromAFallbackFace_isBold)
{
    const double plain = measureInk(drawn(false)).total;
    const double bold = measureInk(drawn(true)).total;
    ASSERT_GT(plain, 100.0);
    EXPECT_GT(bold / plain, kBoldInkRatio) << "plain " << plain << ", bold " << bold;
    // Qt's bold request already grows small glyphs; the stroke must not come on top of that.
    EXPECT_LT(bold / plain, 1.9) << "emboldened twice: plain " << plain << ", bold " << bold;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FallbackBold,
    ::testing::Values(FallbackCase{"size47", 47, false}, FallbackCase{"size50", 50, false},
                      FallbackCase{"size100", 100, false}, FallbackCase{"verticalSize47", 47, true},
                      FallbackCase{"verticalSize50", 50, true}, FallbackCase{"verticalSize100", 100, true}),
    RowName());

// The bold fallback glyphs drawn without the program's stroke, as they came out before: Qt loses
// its own emboldening from 64 pixels up, and the ratio then stays under the threshold.
TEST(FallbackBoldBroken, boldRunsWithoutStroke_stayUnderTheThreshold)
{
    for (const float size : {50.0f, 100.0f}) {
        const QString text = QString::fromUtf16(u"文字");
        double ink[2] = {};
        for (const bool bold : {false, true}) {
            const TextFont font =
                madeFont(QStringLiteral("Arial"), size, [bold](FontSpec &fontSpec) { fontSpec.Bold = bold; });
            QTextLayout layout(text, font.font);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1.0e6);
            layout.endLayout();
            QImage coverage(600, 600, QImage::Format_Alpha8);
            coverage.fill(0);
            {
                QPainter painter(&coverage);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.translate(150, 300);
                drawGlyphRuns(painter, line.glyphRuns(), false, font.font.pixelSize());
            }
            ink[bold ? 1 : 0] = measureInk(coverage).total;
        }
        EXPECT_LT(ink[1] / ink[0], kBoldInkRatio) << "size " << size;
    }
}
