/*
 * Checks how a store is read when something other than a proper store file stands at its path, and
 * that written entries come back unchanged. Each row of the table brings a function that puts a
 * pipe, a link, an oversized file or binary bytes at store.ini in a fresh folder before the test
 * body runs. Both parameterised tests then go through StoreFile, RecentFiles and RememberedFolders
 * with that same path.
 */
#include "support/file_helpers.h"
#include "support/named_rows.h"
#include "ui/common/recent_files.h"
#include "ui/common/store_file.h"
#include "ui/platform/remembered_folders.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

// What stands where a store is expected: made by each row in a private folder.
struct StoreCase
{
    const char *name;
    std::function<void(const QString &path, const QString &folder)> make;
};

void fifoAt(const QString &path, const QString &)
{
    // Opening a pipe for reading normally waits until somebody opens it for writing, which nobody
    // does here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(local(path).constData(), 0600), 0);
}

void linkToFifoAt(const QString &path, const QString &folder)
{
    const QString fifo = folder + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(local(fifo).constData(), 0600), 0);
    ASSERT_EQ(::symlink(local(fifo).constData(), local(path).constData()), 0);
}

void linkToDeviceAt(const QString &path, const QString &)
{
    // This device never reaches an end, so reading until the end of the file would not finish.
    ASSERT_EQ(::symlink("/dev/zero", local(path).constData()), 0);
}

void hugeFileAt(const QString &path, const QString &)
{
    // A valid store line, repeated far beyond what a store holds.
    QByteArray bytes("[RecentFiles]\nFile1=/a\n");
    // Three times the limit makes a bounded read differ clearly from a whole one.
    bytes += QByteArray(int(StoreFile::kMaximumBytes) * 3, 'x');
    writeFile(path, bytes);
}

void binaryFileAt(const QString &path, const QString &)
{
    // The length is given because the bytes contain a zero, at which QByteArray would otherwise
    // end the text.
    writeFile(path, QByteArray("[RecentFiles]\nFile1=/a\0\xff\xfe", 24));
}

class RefusedStoreTest : public ::testing::TestWithParam<StoreCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        GetParam().make(path(), folder.path());
    }
    QString path() const { return folder.filePath(QStringLiteral("store.ini")); }

    QTemporaryDir folder;
};

} // namespace

TEST_P(RefusedStoreTest, readsAsEmptyWithoutWaitingOrReadingItWhole)
{
    const StoreFile::Read read = StoreFile::read(path());
    EXPECT_TRUE(read.entries.isEmpty());
    // One byte beyond the limit is allowed, which is enough to tell a file that just fits from one
    // that is too long.
    EXPECT_LE(read.bytesRead, StoreFile::kMaximumBytes + 1);
}

TEST_P(RefusedStoreTest, recentFilesAndFolders_startEmptyAndLeaveWhatStandsThereAlone)
{
    // This has to be noted before add() and remember(), which may write to the path. isFile()
    // follows links, hence the second condition.
    const bool wasRegular = QFileInfo(path()).isFile() && !QFileInfo(path()).isSymLink();
    RecentFiles recent(path());
    EXPECT_TRUE(recent.files().isEmpty());
    const QString chosen = folder.filePath(QStringLiteral("chosen.ini"));
    recent.add(chosen);

    RememberedFolders folders(path());
    folders.remember(FileKind::Settings, chosen);
    EXPECT_NE(folders.folderFor(FileKind::Settings), QString());

    struct stat status
    {
    };
    // lstat() describes a link itself and not its target, so a link that was left alone is not
    // taken for a regular file.
    ASSERT_EQ(::lstat(local(path()).constData(), &status), 0);
    if (wasRegular) {
        // A regular file of ours that was spoilt is written afresh, as a regular file.
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(recent.files(), QStringList{chosen});
        EXPECT_EQ(folders.folderFor(FileKind::Settings), folder.path());
    } else {
        EXPECT_FALSE(S_ISREG(status.st_mode)) << "replaced by a file";
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, RefusedStoreTest,
                         ::testing::Values(StoreCase{"fifo", fifoAt}, StoreCase{"linkToFifo", linkToFifoAt},
                                           StoreCase{"linkToDevice", linkToDeviceAt},
                                           StoreCase{"hugeFile", hugeFileAt},
                                           StoreCase{"binaryFile", binaryFileAt}),
                         RowName());

TEST(StoreFile, entries_comeBackAsWritten_controlCharactersAndAllAcrossRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder "nested" does not exist yet, so write() has to create it.
    const QString path = folder.filePath(QStringLiteral("nested/store.ini"));
    // The second value holds a real line break as well as a backslash followed by n, and the two
    // must not be confused when read back.
    const StoreFile::Entries written{
        {QStringLiteral("Frame/Left"), QStringLiteral("12")},
        {QStringLiteral("RecentFiles/File1"), QStringLiteral("/tmp/a\nb\\n=c\r")},
        {QStringLiteral("RecentFiles/File2"), QString::fromUtf16(u"/tmp/設定.ini")},
    };
    ASSERT_TRUE(StoreFile::write(path, written));
    EXPECT_EQ(StoreFile::entries(path), written);
}
