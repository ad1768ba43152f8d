#include "core/text/drawn_text.h"
#include "core/text/qstring_printer.h"
#include "core/text/undrawn_characters.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <ostream>
#include <string>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

QFont gothic()
{
    return madeFont(QStringLiteral("IPAPGothic"), 50.0f).font;
}

struct UndrawnCase
{
    const char *name;
    const char16_t *text;
    const char16_t *named; // the characters as a message names them
};

class UndrawnText : public ::testing::TestWithParam<UndrawnCase>
{
};

TEST_P(UndrawnText, charactersNoFaceHas_areNamedOnceInOrder)
{
    const UndrawnCase &row = GetParam();
    EXPECT_EQ(undrawnCharacterList(undrawnCharacters(gothic(), QString::fromUtf16(row.text))),
              QString::fromUtf16(row.named));
}

// No installed face has private-use characters or Egyptian hieroglyphs; a fallback face has the
// Latin letters the Japanese face lacks none of, and the blanks and joiners draw nothing anyway.
INSTANTIATE_TEST_SUITE_P(
    Texts, UndrawnText,
    ::testing::Values(UndrawnCase{"drawable", u"Aあ日、ｱ€", u""}, UndrawnCase{"fallbackFace", u"ÅßΩЖ", u""},
                      UndrawnCase{"blanksAndJoiners", u"A\u3000\t\u200D\uFE0F\u00A0B", u""},
                      UndrawnCase{"privateUseTwice", u"A\uE000B\uE000", u"U+E000 \uE000"},
                      UndrawnCase{"firstComeFirst", u"\uE001x\U00013000\uE001",
                                  u"U+E001 \uE001, U+13000 \U00013000"}),
    RowName());

TEST(UndrawnColourGlyph, emojiOnlyAColourFaceHas_isDrawnSoNotNamed)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        GTEST_SKIP() << "fonts-noto-color-emoji is not installed";
    EXPECT_TRUE(undrawnCharacters(gothic(), QString::fromUtf16(u"A\U0001F363B")).isEmpty());
}

} // namespace
} // namespace glyfana
