#include "core/text/make_font.h"
#include "core/text/synthetic_bold.h"
#include "core/text/text_draw.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace glyfana;

namespace {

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
}

INSTANTIATE_TEST_SUITE_P(Sizes, SyntheticBold,
                         ::testing::Values(BoldCase{"small", 30, false}, BoldCase{"defaultSize", 50, false},
                                           BoldCase{"largest", 100, false},
                                           BoldCase{"verticalSmall", 30, true},
                                           BoldCase{"verticalDefault", 50, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SyntheticBoldStroke, onlyForBoldOfAFamilyWithoutBoldFace)
{
    QFont gothic(QStringLiteral("IPAPGothic"));
    gothic.setPixelSize(48);
    EXPECT_DOUBLE_EQ(syntheticBoldStroke(gothic, 48), 0.0);
    gothic.setBold(true);
    EXPECT_DOUBLE_EQ(syntheticBoldStroke(gothic, 48), 2.0);

    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPixelSize(48);
    sans.setBold(true);
    EXPECT_DOUBLE_EQ(syntheticBoldStroke(sans, 48), 0.0) << "a real bold face needs no help";
}
