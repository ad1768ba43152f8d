/*
 * Runs the renderer with -o naming something other than a plain new file: an open descriptor, a
 * device node, a fifo or a symbolic link. Each test works in its own temporary folder and looks at
 * the exit code, the bytes that arrived and often the folder's entries. Listing the entries shows
 * both that the target kept its place and that no extra file was left beside it.
 */
#include "cli_test_support.h"
#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace glyfana::testing;

namespace {

// The bytes contain no null, so building the array from a plain literal keeps the whole signature.
const QByteArray kPng("\x89PNG\r\n\x1a\n");

class OutputTargets : public ::testing::Test
{
protected:
    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
};

TEST_F(OutputTargets, standardOutputByName_isTheOpenStream_appendingKeepsWhatWasThere)
{
    writeFile(path("log"), "earlier lines\n");
    for (const char *name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        // The shell opens log for appending before the renderer starts, so descriptor 1 already
        // points at its end. Reopening the name with truncation would lose the earlier lines and
        // the pictures of previous runs.
        const RunResult run = runShell(
            QStringLiteral("\"$R\" --text A -o %1 >> log").arg(QString::fromLatin1(name)), folder.path());
        ASSERT_EQ(run.exitCode, 0) << name << run.standardError.toStdString();
    }
    const QByteArray log = readAll(path("log"));
    EXPECT_TRUE(log.startsWith("earlier lines\n" + kPng));
    EXPECT_EQ(log.count(kPng), 3) << "each run added its picture";
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("log")});
}

TEST_F(OutputTargets, otherDescriptor_isWrittenWhereItIsOpen)
{
    // The shell opens descriptor 3 on the file picture, and the renderer inherits it.
    const RunResult run = runShell(QStringLiteral("\"$R\" --text A -o /dev/fd/3 3>picture"), folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(readAll(path("picture")).startsWith(kPng));
}

TEST_F(OutputTargets, closedDescriptor_exitOneWithTheReason)
{
    // Closing 7 explicitly keeps a descriptor inherited from the test process from making the
    // write succeed.
    const RunResult run = runShell(QStringLiteral("\"$R\" --text A -o /dev/fd/7 7>&-"), folder.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains("Bad file descriptor")) << run.standardError.toStdString();
}

TEST_F(OutputTargets, characterDevice_isWrittenInPlaceNeverReplaced)
{
    // Creating a device node usually needs privileges, so a refusal skips the test instead of
    // failing it.
    if (!makeNullDevice(path("null")))
        GTEST_SKIP() << "mknod is not allowed here: " << strerror(errno);
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("-o"), path("null")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    struct stat status
    {
    };
    // lstat examines the entry itself, so a link put in its place would not pass for the device.
    ASSERT_EQ(::lstat(local(path("null")).constData(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device node stays a device node";
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("null")});
}

TEST_F(OutputTargets, fifo_isWrittenInPlace)
{
    ASSERT_EQ(::mkfifo(local(path("pipe")).constData(), 0644), 0);
    QByteArray received;
    // Opening a fifo for writing normally waits for a reader, so the reader runs on its own thread
    // before the renderer starts. It sees the end of the data once the writer closes, and received
    // may be examined only after the join.
    std::thread reader([&] { received = readAll(path("pipe")); });
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("-o"), path("pipe")});
    reader.join();
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(received.startsWith(kPng));
    EXPECT_TRUE(QFileInfo(path("pipe")).isFile() == false);
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("pipe")});
}

TEST_F(OutputTargets, linkToAFile_isWrittenThrough_theLinkStays)
{
    writeFile(path("real.png"), "old");
    // A relative target is resolved from the link's own folder, so this points at the real.png
    // beside it.
    ASSERT_EQ(::symlink("real.png", local(path("link.png")).constData()), 0);
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("-o"), path("link.png")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(QFileInfo(path("link.png")).isSymLink());
    EXPECT_TRUE(readAll(path("real.png")).startsWith(kPng));
    EXPECT_EQ(entriesOf(folder.path()),
              (QStringList{QStringLiteral("link.png"), QStringLiteral("real.png")}));
}

TEST_F(OutputTargets, linkToAFolderOrNothing_exitOneAndNothingChanges)
{
    ASSERT_TRUE(QDir().mkpath(path("inner")));
    ASSERT_EQ(::symlink("inner", local(path("folder.png")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere.png", local(path("dangling.png")).constData()), 0);
    for (const char *name : {"folder.png", "dangling.png"}) {
        const RunResult run =
            runRenderer({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("-o"), path(name)});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_TRUE(run.standardError.contains("symbolic link")) << run.standardError.toStdString();
    }
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{QStringLiteral("dangling.png"),
                                                     QStringLiteral("folder.png"), QStringLiteral("inner")}));
    // An empty inner folder shows that nothing was written through the link that leads to it.
    EXPECT_EQ(entriesOf(path("inner")), QStringList());
}

} // namespace
