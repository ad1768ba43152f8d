#include "core/render/print_font.h"
#include "core/render/transparent_picture.h"
#include "render_test_support.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace glyfana;
using glyfana::testing::designOf;

namespace {

// The threads of this process as the kernel lists them, by id. A thread an earlier test left may
// still be listed while it exits, so what matters is an id that was not there before.
QSet<QString> threadIds()
{
    const QStringList ids =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return {ids.begin(), ids.end()};
}

// The kernel's names of the threads, to tell whose they are.
QString threadNames(const QSet<QString> &ids)
{
    QStringList names;
    for (const QString &id : ids) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(id));
        names << (comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : id);
    }
    return names.join(QStringLiteral(", "));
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
    const QSet<QString> before = threadIds();
    const QImage picture = PrintFont(design, 0, {1200, 300});
    const QImage transparent = PrintFontTransparent(design, 1, {1200, 300});
    const QSet<QString> started = threadIds().subtract(before);
    EXPECT_TRUE(started.isEmpty()) << threadNames(started).toStdString();
    EXPECT_FALSE(picture.isNull());
    EXPECT_FALSE(letteringBounds(transparent).isEmpty());
}

} // namespace
