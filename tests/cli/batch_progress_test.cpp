/*
 * Checks the progress line, the warnings and the closing summary that batchProgress writes. The
 * fixture hands it an in-memory stream and a clock that reads the member now, so a test sets the
 * time, makes a call and compares just the text added since it last looked. A test calls start
 * before anything else, and may call it again for a second run.
 */
#include "cli/batch_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace glyfana;

namespace {

// A progress writing into memory, on a clock the test sets.
class Progress : public ::testing::Test
{
protected:
    void start(std::size_t total, bool terminal, bool quiet = false)
    {
        // A second start in one test begins with an empty buffer and nothing seen.
        release();
        stream = ::open_memstream(&buffer, &size);
        progress = batchProgress(total, stream, terminal, quiet, [this] { return now; });
    }

    // What was written since the last call.
    QString written()
    {
        // open_memstream brings buffer and size up to date only on a flush or close; without this
        // the text read would be stale.
        std::fflush(stream);
        const QString all = QString::fromUtf8(buffer, qsizetype(size));
        const QString fresh = all.mid(seen);
        seen = all.size();
        return fresh;
    }

    void release()
    {
        // The progress goes first because it was given the stream, and the buffer is freed only
        // after fclose, which may still write to it.
        progress.reset();
        if (stream != nullptr)
            std::fclose(stream);
        std::free(buffer);
        stream = nullptr;
        buffer = nullptr;
        size = 0;
        seen = 0;
    }

    void TearDown() override { release(); }

    double now = 100;
    std::FILE *stream = nullptr;
    char *buffer = nullptr;
    std::size_t size = 0;
    qsizetype seen = 0;
    std::unique_ptr<BatchProgress> progress;
};

// Back to the start of the line, then the terminal's sequence that erases to its end.
const QString kRedraw = QStringLiteral("\r\x1b[K");

TEST_F(Progress, line_tellsDoneRateAndTimeLeft)
{
    start(10, true);
    now = 101;
    progress->written(5);
    // 5 pictures in 1 s are 5.0 a second, so the 5 left need 1 s. At the end 10 in 4 s are 2.5,
    // and no time left is shown.
    EXPECT_EQ(written(), kRedraw + QStringLiteral("5/10 pictures, 5.0 a second, 1 s left"));
    now = 104;
    progress->written(10);
    EXPECT_EQ(written(), kRedraw + QStringLiteral("10/10 pictures, 2.5 a second"));
}

TEST_F(Progress, longWaits_inMinutes_andFastRates_inWholeNumbers)
{
    start(1000, true);
    now = 101;
    progress->written(2);
    // 998 left at 2 a second are 499 s, which is 8 min 19 s; below, 99500 left at 250 a second are
    // 398 s, 6 min 38 s.
    EXPECT_EQ(written(), kRedraw + QStringLiteral("2/1000 pictures, 2.0 a second, 8 min 19 s left"));
    now = 100;
    start(100000, true);
    now = 102;
    progress->written(500);
    EXPECT_EQ(written(), kRedraw + QStringLiteral("500/100000 pictures, 250 a second, 6 min 38 s left"));
}

TEST_F(Progress, redrawsAtMostTenTimesASecond_butAlwaysTheLastPicture)
{
    start(3, true);
    progress->written(1);
    EXPECT_TRUE(written().startsWith(kRedraw + QStringLiteral("1/3")));
    // 0.05 s after the first drawing is too soon for another. The third picture comes after 0.06
    // s, also too soon, but is drawn as the last.
    now += 0.05;
    progress->written(2);
    EXPECT_EQ(written(), QString());
    now += 0.01;
    progress->written(3);
    EXPECT_TRUE(written().startsWith(kRedraw + QStringLiteral("3/3")));
}

TEST_F(Progress, warning_clearsTheLine_standsOnItsOwn_thenTheLineComesBack)
{
    start(4, true);
    now = 102;
    progress->written(1);
    written();
    progress->warning(QStringLiteral("glyfana-render: warning: cut"));
    const QString shown = written();
    EXPECT_TRUE(shown.startsWith(kRedraw + QStringLiteral("glyfana-render: warning: cut\n") + kRedraw +
                                 QStringLiteral("1/4 pictures")))
        << shown.toStdString();
}

TEST_F(Progress, summary_countsPicturesAndWarnings)
{
    start(3, true);
    progress->warning(QStringLiteral("w"));
    progress->written(1);
    progress->written(2);
    progress->written(3);
    now = 102.5;
    written();
    progress->finished();
    EXPECT_EQ(written(), kRedraw + QStringLiteral("3 pictures in 2.5 s, 1 warning\n"));

    // The clock still stands at 102.5, so this run takes 0.0 s.
    start(1, true);
    progress->written(1);
    written();
    progress->finished();
    EXPECT_EQ(written(), kRedraw + QStringLiteral("1 picture in 0.0 s\n"));
}

TEST_F(Progress, interruption_clearsTheLineForTheError)
{
    start(5, true);
    progress->written(1);
    written();
    progress->interrupted();
    EXPECT_EQ(written(), kRedraw);
    progress->interrupted();
    EXPECT_EQ(written(), QString()) << "nothing left to clear";
}

TEST_F(Progress, elsewhereThanATerminal_onlyTheWarningLines)
{
    start(2, false);
    progress->written(1);
    progress->warning(QStringLiteral("w"));
    progress->written(2);
    progress->finished();
    EXPECT_EQ(written(), QStringLiteral("w\n"));
}

TEST_F(Progress, quiet_nothingAtAll)
{
    for (const bool terminal : {true, false}) {
        start(2, terminal, true);
        progress->written(1);
        progress->warning(QStringLiteral("w"));
        progress->interrupted();
        progress->written(2);
        progress->finished();
        EXPECT_EQ(written(), QString()) << terminal;
    }
}

} // namespace
