#include "core/text/face_names.h"

#include "core/text/qstring_printer.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include <ostream>
#include <string>

namespace glyfana {
namespace {

struct ResolutionCase
{
    const char *name;
    const char16_t *face;
    QStringList fontList;
    const char16_t *selected; // empty: the face is not available
};

void PrintTo(const ResolutionCase &row, std::ostream *out)
{
    *out << row.name;
}

class FaceResolution : public ::testing::TestWithParam<ResolutionCase>
{
};

TEST_P(FaceResolution, faceAgainstFontList_selectsListedEntryOrStandIn)
{
    EXPECT_EQ(resolveFaceName(QString::fromUtf16(GetParam().face), GetParam().fontList),
              QString::fromUtf16(GetParam().selected));
}

QStringList list(std::initializer_list<const char16_t *> names)
{
    QStringList families;
    for (const char16_t *name : names)
        families << QString::fromUtf16(name);
    return families;
}

// A machine with every stand-in, listed in an order unlike the preferences.
const QStringList kEveryStandIn =
    list({u"DejaVu Serif", u"DejaVu Sans", u"Noto Sans CJK JP", u"Noto Sans Mono CJK JP",
          u"Noto Serif CJK JP", u"VL PGothic", u"VL Gothic", u"IPAMincho", u"IPAPMincho", u"IPAGothic",
          u"IPAPGothic", u"Liberation Serif", u"Liberation Sans"});

INSTANTIATE_TEST_SUITE_P(
    Names, FaceResolution,
    ::testing::Values(
        ResolutionCase{"listedFace", u"Foo Sans", list({u"IPAPGothic", u"Foo Sans"}), u"Foo Sans"},
        ResolutionCase{"listedWindowsFaceWinsOverStandIn", u"ＭＳ Ｐゴシック",
                       list({u"IPAPGothic", u"ＭＳ Ｐゴシック"}), u"ＭＳ Ｐゴシック"},
        ResolutionCase{"proportionalGothic", u"ＭＳ Ｐゴシック", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"proportionalGothicLatinName", u"MS PGothic", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"proportionalGothicSecondChoice", u"ＭＳ Ｐゴシック",
                       list({u"Noto Sans CJK JP", u"VL PGothic"}), u"VL PGothic"},
        ResolutionCase{"proportionalGothicThirdChoice", u"ＭＳ Ｐゴシック", list({u"Noto Sans CJK JP"}),
                       u"Noto Sans CJK JP"},
        ResolutionCase{"proportionalGothicNotFixedPitch", u"ＭＳ Ｐゴシック", list({u"IPAGothic"}), u""},
        ResolutionCase{"fixedGothic", u"ＭＳ ゴシック", kEveryStandIn, u"IPAGothic"},
        ResolutionCase{"fixedGothicLatinName", u"MS Gothic", list({u"VL Gothic", u"VL PGothic"}),
                       u"VL Gothic"},
        ResolutionCase{"fixedGothicThirdChoice", u"ＭＳ ゴシック", list({u"Noto Sans Mono CJK JP"}),
                       u"Noto Sans Mono CJK JP"},
        ResolutionCase{"proportionalMincho", u"ＭＳ Ｐ明朝", kEveryStandIn, u"IPAPMincho"},
        ResolutionCase{"minchoSecondChoice", u"ＭＳ 明朝", list({u"IPAMincho"}), u"IPAMincho"},
        ResolutionCase{"minchoThirdChoice", u"ＭＳ Ｐ明朝", list({u"Noto Serif CJK JP"}),
                       u"Noto Serif CJK JP"},
        ResolutionCase{"uiGothic", u"MS UI Gothic", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"meiryoWithoutIpa", u"メイリオ", list({u"VL PGothic", u"Noto Sans CJK JP"}),
                       u"Noto Sans CJK JP"},
        ResolutionCase{"meiryoLatinName", u"Meiryo", kEveryStandIn, u"IPAPGothic"},
        ResolutionCase{"timesNewRoman", u"Times New Roman", kEveryStandIn, u"Liberation Serif"},
        ResolutionCase{"timesNewRomanWithoutLiberation", u"Times New Roman", list({u"DejaVu Serif"}),
                       u"DejaVu Serif"},
        ResolutionCase{"arial", u"Arial", kEveryStandIn, u"Liberation Sans"},
        ResolutionCase{"arialWithoutLiberation", u"Arial", list({u"DejaVu Sans", u"DejaVu Serif"}),
                       u"DejaVu Sans"},
        ResolutionCase{"windowsFaceWithoutStandIn", u"ＭＳ Ｐゴシック", list({u"Liberation Sans"}), u""},
        ResolutionCase{"unknownFace", u"Comic Sans MS", kEveryStandIn, u""},
        ResolutionCase{"emptyFontList", u"Arial", QStringList(), u""}),
    [](const auto &info) { return std::string(info.param.name); });

struct InstalledCase
{
    const char *name;
    const char16_t *face;
    const char16_t *selected;
};

void PrintTo(const InstalledCase &row, std::ostream *out)
{
    *out << row.name;
}

class InstalledFaces : public ::testing::TestWithParam<InstalledCase>
{
};

TEST_P(InstalledFaces, faceAgainstThisMachine_selectsInstalledStandIn)
{
    EXPECT_EQ(resolveFaceName(QString::fromUtf16(GetParam().face), screenFontFamilies()),
              QString::fromUtf16(GetParam().selected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, InstalledFaces,
    ::testing::Values(InstalledCase{"proportionalGothic", u"ＭＳ Ｐゴシック", u"IPAPGothic"},
                      InstalledCase{"timesNewRoman", u"Times New Roman", u"Liberation Serif"},
                      InstalledCase{"arial", u"Arial", u"Liberation Sans"},
                      InstalledCase{"unknownFace", u"No Such Face 1234", u""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FaceSubstitutions, windowsFaceInQFont_drawsInStandIn)
{
    const QString windowsFace = QString::fromUtf16(u"ＭＳ Ｐゴシック");
    installFaceSubstitutions();
    const QStringList once = QFont::substitutes(windowsFace);
    installFaceSubstitutions();
    EXPECT_EQ(QFont::substitutes(windowsFace), once);
    QFont font;
    font.setFamilies({windowsFace});
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
}

} // namespace
} // namespace glyfana
