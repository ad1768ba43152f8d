/*
 * Checks that the renderer maps Qt's image format plugins for JPEG output but not for PNG or BMP,
 * by searching the dynamic loader's trace for their folder.
 */
#include "cli_test_support.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct PluginCase
{
    const char *name;
    const char *arguments; // shell words after $R
    bool loadsImagePlugins;
};

class ImagePlugins : public ::testing::TestWithParam<PluginCase>
{
};

} // namespace

// The dynamic loader names every library it maps when LD_DEBUG=libs is set.
TEST_P(ImagePlugins, loadedOnlyWhereAFormatNeedsThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile list(folder.filePath(QStringLiteral("list")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Input for the row that runs --batch; the other rows ignore it.
    list.write("A\nB\nC\n");
    list.close();
    const RunResult run = runShell(
        QStringLiteral("LD_DEBUG=libs \"$R\" ") + QString::fromUtf8(GetParam().arguments), folder.path());
    // The trace shares standard error with the program's own messages, so only its last 2000 bytes
    // are shown on failure.
    ASSERT_EQ(run.exitCode, 0) << run.standardError.right(2000).constData();
    EXPECT_EQ(run.standardError.contains("/imageformats/"), GetParam().loadsImagePlugins);
}

// The JPEG row also proves that the trace works: without it, an empty trace would satisfy the
// other rows.
INSTANTIATE_TEST_SUITE_P(
    Renderer, ImagePlugins,
    ::testing::Values(PluginCase{"png", "--text A -o a.png", false},
                      PluginCase{"bmp", "--text A -o a.bmp", false},
                      PluginCase{"pngBatch", "--batch list --out-dir out --jobs 3 --transparent", false},
                      PluginCase{"jpegNeedsItsPlugin", "--text A -o a.jpg", true}),
    RowName());
