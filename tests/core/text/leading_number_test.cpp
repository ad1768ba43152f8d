/*
 * Checks how a number is read from the start of a text. The table gives a text, the value expected
 * from it and whether reading used up the text; a separate test covers results too large or too
 * small for a double. A text without a leading number gives 0, and the whole-text flag is what
 * tells that 0 from a number that was read.
 */
#include "core/text/leading_number.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct LeadingNumberCase
{
    const char *name;
    const char16_t *text;
    double value;
    // False when reading stops before the end, as in "30abc", and also when there is no number at
    // all, as with the empty text.
    bool wholeText;
};

class LeadingNumberTest : public ::testing::TestWithParam<LeadingNumberCase>
{
};

} // namespace

TEST_P(LeadingNumberTest, text_readsItsLeadingNumber)
{
    const LeadingNumberCase &row = GetParam();
    const LeadingNumber number = readLeadingNumber(QString::fromUtf16(row.text));
    EXPECT_DOUBLE_EQ(number.value, row.value);
    EXPECT_EQ(number.wholeText, row.wholeText);
}

// Blanks, tabs and line feeds are skipped even between digits, so " 3 0" reads as 30, while a
// carriage return ends the number. An exponent counts once it has digits: "25E-1" is 2.5, but "1e"
// stops at 1 with text left over. After "&H" and "&O" the digits are hexadecimal and octal: "&O17"
// is 8 + 7 = 15, and "&O18" stops at the 8 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTest,
    ::testing::Values(
        LeadingNumberCase{"digits", u"50", 50, true}, LeadingNumberCase{"halfUp", u"12.5", 12.5, true},
        LeadingNumberCase{"blanksBetweenDigits", u" 3 0", 30, true},
        LeadingNumberCase{"tabsAndLineFeeds", u"\t1\n2 ", 12, true},
        LeadingNumberCase{"carriageReturnIsNoBlank", u"1\r2", 1, false},
        LeadingNumberCase{"ideographicSpaceIsNoBlank", u"1\u30002", 1, false},
        LeadingNumberCase{"negative", u"-7", -7, true}, LeadingNumberCase{"plusSign", u"+7", 7, true},
        LeadingNumberCase{"signApartFromDigits", u"- 7", -7, true},
        LeadingNumberCase{"pointFirst", u".5", 0.5, true}, LeadingNumberCase{"pointLast", u"5.", 5, true},
        LeadingNumberCase{"secondPointEnds", u"1.2.3", 1.2, false},
        LeadingNumberCase{"exponent", u"1e1", 10, true},
        LeadingNumberCase{"upperExponent", u"25E-1", 2.5, true},
        LeadingNumberCase{"exponentWithoutDigits", u"1e", 1, false},
        LeadingNumberCase{"exponentSignWithoutDigits", u"1e+", 1, false},
        LeadingNumberCase{"hexadecimal", u"&H20", 32, true},
        LeadingNumberCase{"hexadecimalLowerCase", u"&hff", 255, true},
        LeadingNumberCase{"hexadecimalWithBlanks", u" & H 2 0", 32, true},
        LeadingNumberCase{"hexadecimalStopsAtOtherLetter", u"&H1G", 1, false},
        LeadingNumberCase{"hexadecimalWithoutDigits", u"&H", 0, false},
        LeadingNumberCase{"octal", u"&O17", 15, true},
        LeadingNumberCase{"octalStopsAtEight", u"&O18", 1, false},
        LeadingNumberCase{"trailingLetters", u"30abc", 30, false},
        LeadingNumberCase{"thousandsSeparator", u"1,000", 1, false},
        LeadingNumberCase{"lettersOnly", u"abc", 0, false}, LeadingNumberCase{"empty", u"", 0, false},
        LeadingNumberCase{"signOnly", u"-", 0, false}, LeadingNumberCase{"pointOnly", u".", 0, false},
        LeadingNumberCase{"fullWidthDigits", u"５０", 0, false},
        LeadingNumberCase{"tinyUnderflowsToZero", u"1e-999", 0, true}),
    RowName());

TEST(LeadingNumber, hugeExponent_readsAsInfinityOfItsSign)
{
    // Compared exactly, because EXPECT_DOUBLE_EQ would also accept the largest finite double in
    // place of infinity.
    EXPECT_EQ(leadingNumber(QStringLiteral("1e999")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingNumber(QStringLiteral("-1e999")), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingNumber(QStringLiteral("0.0001e-400")), 0.0);
}
