#include "core/render/print_font.h"
#include "core/render/transparent_picture.h"
#include "render_test_support.h"

#include <QDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace glyfana;
using glyfana::testing::designOf;

namespace {

// The threads of this process as the kernel lists them.
qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Qt's raster engine hands the spans of a large fill to the global thread pool, which starts its
// threads on first use; with none left from earlier work, any hand-off shows as a new thread.
TEST(ThreadHandOffs, largeLetteringDrawn_startsNoThread)
{
    ASSERT_TRUE(QDir(QStringLiteral("/proc/self/task")).exists()) << "needs Linux's /proc";
    ImageDesign design = designOf(QString::fromUtf16(u"装飾文字ABCあいう"), 100, 10, 20);
    design.ImageSpec.Bold = true;
    design.ImageSpec.Underline = true;
    QThreadPool::globalInstance()->waitForDone();
    const qsizetype before = threadCount();
    const QImage picture = PrintFont(design, 0, {1200, 300});
    const QImage transparent = PrintFontTransparent(design, 1, {1200, 300});
    EXPECT_EQ(threadCount(), before);
    EXPECT_FALSE(picture.isNull());
    EXPECT_FALSE(letteringBounds(transparent).isEmpty());
}

} // namespace
