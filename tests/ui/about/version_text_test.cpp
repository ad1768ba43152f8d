/*
 * Checks how three version numbers are written as text. The table gives the numbers with the exact
 * text expected, and a last test ties the program's own version to the same formatting through the
 * version macros.
 */
#include "support/named_rows.h"
#include "ui/about/version_text.h"

#include <gtest/gtest.h>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

struct VersionCase
{
    const char *name;
    int major;
    int minor;
    int revision;
    const char *text;
};

class VersionText : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionText, numbers_giveTheirText)
{
    const VersionCase &row = GetParam();
    EXPECT_EQ(versionText(row.major, row.minor, row.revision), QString::fromLatin1(row.text));
}

// The minor number is padded to two digits but not cut, so 9 gives 09 and 100 stays 100. The
// revision is left out when zero and otherwise added unpadded: 2, 9, 3 becomes Version 2.09.3, and
// 1, 12, 0 becomes Version 1.12.
INSTANTIATE_TEST_SUITE_P(
    Rows, VersionText,
    ::testing::Values(VersionCase{"thisRelease", 1, 0, 1, "Version 1.00.1"},
                      VersionCase{"revisionZero_twoParts", 1, 0, 0, "Version 1.00"},
                      VersionCase{"minorTwelve_notPadded", 1, 12, 0, "Version 1.12"},
                      VersionCase{"minorNine_padded", 2, 9, 3, "Version 2.09.3"},
                      VersionCase{"minorHundred_keepsAllDigits", 1, 100, 0, "Version 1.100"},
                      VersionCase{"majorTwoDigits_plain", 10, 5, 0, "Version 10.05"},
                      VersionCase{"revisionManyDigits_plain", 1, 0, 12345, "Version 1.00.12345"}),
    RowName());

TEST(ProgramVersionText, builtVersion_followsTheRules)
{
    EXPECT_EQ(programVersionText(),
              versionText(GLYFANA_VERSION_MAJOR, GLYFANA_VERSION_MINOR, GLYFANA_VERSION_PATCH));
}

} // namespace
} // namespace glyfana
