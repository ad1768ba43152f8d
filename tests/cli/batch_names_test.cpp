/*
 * Checks how BatchFileNames turns a run of texts into file names that do not collide. Each row of
 * the table feeds its texts in order to one fresh namer and compares the whole list of answers,
 * since an answer depends on the ones before it; a last test bounds the work that repeated texts
 * cost.
 */
#include "cli/batch_texts.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

struct NamesCase
{
    const char *name;
    std::vector<const char *> texts;
    std::vector<const char *> files;
};

class BatchNames : public ::testing::TestWithParam<NamesCase>
{
};

TEST_P(BatchNames, repeatsAreNumberedWithoutReplacingAnother)
{
    BatchFileNames names(QStringLiteral(".png"));
    QStringList given;
    for (const char *text : GetParam().texts)
        given << names.next(QString::fromUtf8(text));
    QStringList expected;
    for (const char *file : GetParam().files)
        expected << QString::fromUtf8(file);
    EXPECT_EQ(given, expected);
}

// In the third row the text A (2) has taken that name, so the later repeats of A move on to 3 and
// 4. In the last row a repeat of A took it first, so the text A (2) becomes A (2) (2).
INSTANTIATE_TEST_SUITE_P(
    Table, BatchNames,
    ::testing::Values(NamesCase{"repeats", {"A", "A", "A"}, {"A.png", "A (2).png", "A (3).png"}},
                      NamesCase{
                          "caseCounts", {"Sun", "SUN", "sun"}, {"Sun.png", "SUN (2).png", "sun (3).png"}},
                      NamesCase{"aTextThatLooksNumbered",
                                {"A", "A (2)", "A", "A"},
                                {"A.png", "A (2).png", "A (3).png", "A (4).png"}},
                      NamesCase{"numberedTextAfterRepeats",
                                {"A", "A", "A (2)", "A (2)"},
                                {"A.png", "A (2).png", "A (2) (2).png", "A (2) (3).png"}}),
    RowName());

TEST(BatchNames, manyRepeats_costOneTryEach)
{
    BatchFileNames names(QStringLiteral(".png"));
    constexpr int kRepeats = 5000;
    for (int i = 0; i < kRepeats; ++i)
        names.next(QStringLiteral("Same"));
    EXPECT_EQ(names.next(QStringLiteral("Same")), QStringLiteral("Same (5001).png"));
    // 5001 calls may try at most 10002 names; counting up from (2) again at each repeat would try
    // about 12.5 million.
    EXPECT_LE(names.namesTried(), 2 * (kRepeats + 1));
}

} // namespace
} // namespace glyfana
