/*
 * Runs one table of texts through wholeNumber32 and wholeNumber16, so both widths are checked
 * against the same input. Each row states the value expected at either width, or that no value may
 * come back. The rows cover rounding, signs, blanks, malformed text and both ends of each range.
 */
#include "core/ini/whole_number.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QString>

#include <optional>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct ConversionRow
{
    const char *name;
    const char16_t *text;
    // An empty optional means the text must be refused; it is distinct from an expected 0, as for
    // ".5".
    std::optional<std::int32_t> as32;
    // Differs from as32 only where the rounded value fits 32 bits but not 16.
    std::optional<std::int16_t> as16;
};

class WholeNumberTest : public ::testing::TestWithParam<ConversionRow>
{
};

TEST_P(WholeNumberTest, convert_givesRoundedValueOrNothing)
{
    const ConversionRow &row = GetParam();
    // No length is passed, so the text has to end in a null character.
    const QString text = QString::fromUtf16(row.text);
    EXPECT_EQ(wholeNumber32(text), row.as32);
    EXPECT_EQ(wholeNumber16(text), row.as16);
}

constexpr std::nullopt_t none = std::nullopt;

// Ties go to the even neighbour: 50.5 gives 50, 51.5 gives 52. The range applies to the rounded
// value, so "32767.5" becomes 32768, which is a 32-bit result but none for 16 bits.
// "2.5000000000000000001" must give 3, although a double would hold it as exactly 2.5 and round to
// 2. The lowest 32-bit value is spelled as a subtraction because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumberTest,
    ::testing::Values(
        ConversionRow{"plain", u"50", 50, 50}, ConversionRow{"halfDownToEven", u"50.5", 50, 50},
        ConversionRow{"halfUpToEven", u"51.5", 52, 52},
        ConversionRow{"justAboveHalf", u"2.5000000000000000001", 3, 3},
        ConversionRow{"justBelowHalf", u"2.4999999", 2, 2}, ConversionRow{"blanksAround", u" 3 ", 3, 3},
        ConversionRow{"tabsAround", u"\t12\t", 12, 12}, ConversionRow{"negative", u"-2", -2, -2},
        ConversionRow{"plusSign", u"+7", 7, 7}, ConversionRow{"negativeHalfToEven", u"-2.5", -2, -2},
        ConversionRow{"negativeHalfAway", u"-3.5", -4, -4}, ConversionRow{"trailingPoint", u"5.", 5, 5},
        ConversionRow{"leadingPoint", u".5", 0, 0}, ConversionRow{"leadingZeros", u"007", 7, 7},
        ConversionRow{"empty", u"", none, none}, ConversionRow{"onlyBlanks", u"   ", none, none},
        ConversionRow{"trailingLetters", u"50x", none, none}, ConversionRow{"letters", u"abc", none, none},
        ConversionRow{"exponent", u"1e3", none, none}, ConversionRow{"hexadecimal", u"0x10", none, none},
        ConversionRow{"blankInside", u"5 0", none, none}, ConversionRow{"doubleSign", u"--5", none, none},
        ConversionRow{"signOnly", u"-", none, none}, ConversionRow{"pointOnly", u".", none, none},
        ConversionRow{"twoPoints", u"1.2.3", none, none},
        ConversionRow{"fullWidthDigits", u"１２", none, none}, ConversionRow{"top16", u"32767", 32767, 32767},
        ConversionRow{"beyond16", u"32768", 32768, none},
        ConversionRow{"bottom16", u"-32768", -32768, -32768},
        ConversionRow{"below16", u"-32769", -32769, none},
        ConversionRow{"roundsBeyond16", u"32767.5", 32768, none},
        ConversionRow{"top32", u"2147483647", 2147483647, none},
        ConversionRow{"beyond32", u"2147483648", none, none},
        ConversionRow{"bottom32", u"-2147483648", -2147483647 - 1, none},
        ConversionRow{"roundsBeyond32", u"2147483647.5", none, none},
        ConversionRow{"huge", u"99999999999999999999999999", none, none}),
    RowName());

} // namespace
} // namespace glyfana
