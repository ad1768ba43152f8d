/*
 * Checks what a save keeps of an existing file: owner, group, mode, further names and, when
 * writing fails, the old content. The tests set up a file in a folder open to other users, save
 * over it and compare stat results and content. Saves that need another user or a lower limit run
 * through saveInChild, which forks, prepares the child and sends the outcome back over a pipe. The
 * tests that give files to another user need root and are skipped without it.
 */
#include "core/picture/safe_file.h"
#include "support/file_helpers.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glyfana {
namespace {

using glyfana::testing::RowName;
using testing::local;
using testing::readAll;
using testing::writeFile;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// The struct starts zeroed, so a failed stat gives zeros, which don't match the modes, ids and
// link counts the tests expect.
struct stat statusOf(const QString &path)
{
    struct stat status
    {
    };
    ::stat(local(path).constData(), &status);
    return status;
}

// Runs the save in a child process and hands back what it said: "saved" or the reason it failed.
// prepare runs in the child first (to drop to another user, or to lower a limit).
QString saveInChild(const QString &path, const QByteArray &bytes, const std::function<void()> &prepare)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Runs after the fork, because a dropped user id or a lowered limit could not simply be
        // undone in the test process.
        prepare();
        const WriteResult result = saveBytes(path, SaveRule::RegularFilesOnly, bytes);
        const QByteArray said = result.ok ? QByteArray("saved") : result.error.text().toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], said.constData(), said.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray said;
    char buffer[256];
    // The parent's write end is closed by now, so the loop ends when the child exits. Reading
    // before waitpid keeps the child from blocking on a full pipe.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal is reported as text. A child that exits early without writing, as
    // becomeNobody does when it fails, gives an empty string, which matches neither "saved" nor a
    // system reason.
    if (!WIFEXITED(status))
        return QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    return QString::fromUtf8(said);
}

void becomeNobody()
{
    // The order matters: groups and group id have to be changed while the process is still root,
    // since setuid gives up the right to do so. If a step fails the child exits, because going on
    // as root would get past the permissions under test.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)
        ::_exit(3);
}

class SaveKeeps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir makes a folder only its owner can enter, so it is opened up here for the
        // child running as another user.
        ASSERT_TRUE(folder.isValid());
        ::chmod(local(folder.path()).constData(), 0777);
    }
    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
};

// What an unprivileged user meets: the file's owner and mode, and whether its folder is open to
// new files.
struct UserCase
{
    const char *name;
    bool ownedByTheUser;
    mode_t mode;
    bool folderWritable;
    const char *said; // "saved", or the system's reason
};

class SaveAsAnotherUser : public SaveKeeps, public ::testing::WithParamInterface<UserCase>
{
};

TEST_P(SaveAsAnotherUser, writesWhatAPlainWriteCould_keepsTheFileOtherwise)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making another user's files needs root";
    const UserCase &row = GetParam();
    const QString target = path("picture.bmp");
    writeFile(target, "old picture");
    if (row.ownedByTheUser) {
        ASSERT_EQ(::chown(local(target).constData(), kNobody, kNoGroup), 0);
    }
    ASSERT_EQ(::chmod(local(target).constData(), row.mode), 0);
    // The inode number tells the two ways of saving apart: renaming a new file over the old one
    // changes it, writing into the existing file does not.
    const ino_t inode = statusOf(target).st_ino;
    // 0555 lets the user enter and list the folder but not create or rename entries, so a
    // temporary beside the target is impossible. The mode is put back right after the save.
    ASSERT_EQ(::chmod(local(folder.path()).constData(), row.folderWritable ? 0777 : 0555), 0);
    const QString said = saveInChild(target, "new picture", becomeNobody);
    ::chmod(local(folder.path()).constData(), 0777);
    // Text other than "saved", such as "denied" in the table, stands for a refusal and is checked
    // against the system's own wording for EACCES.
    const bool saved = QString::fromUtf8(row.said) == QStringLiteral("saved");
    EXPECT_EQ(said, saved ? QStringLiteral("saved") : qt_error_string(EACCES));
    EXPECT_EQ(readAll(target), saved ? QByteArray("new picture") : QByteArray("old picture"));
    EXPECT_EQ(statusOf(target).st_mode & 07777, row.mode);
    if (!row.folderWritable) {
        EXPECT_EQ(statusOf(target).st_ino, inode) << "written where it stands";
    }
    EXPECT_EQ(testing::entriesOf(folder.path()), QStringList{QStringLiteral("picture.bmp")});
}

// In an open folder a rename would succeed even over a file the user may not write, since it needs
// rights on the folder only. ownReadOnlyFile and someoneElsesFile must still be denied, so the
// file's own mode has to be respected.
INSTANTIATE_TEST_SUITE_P(Table, SaveAsAnotherUser,
                         ::testing::Values(UserCase{"ownReadOnlyFile", true, 0444, true, "denied"},
                                           UserCase{"someoneElsesFile", false, 0644, true, "denied"},
                                           UserCase{"ownFileInALockedFolder", true, 0644, false, "saved"},
                                           UserCase{"ownReadOnlyFileInALockedFolder", true, 0444, false,
                                                    "denied"},
                                           UserCase{"ownFileInAnOpenFolder", true, 0640, true, "saved"}),
                         RowName());

TEST_F(SaveKeeps, replacedFile_keepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString target = path("theirs.bmp");
    writeFile(target, "old picture");
    ASSERT_EQ(::chown(local(target).constData(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(local(target).constData(), 0640), 0);
    // Root saves over a file owned by someone else. A replacement file would belong to root unless
    // owner and group were carried over.
    ASSERT_TRUE(saveBytes(target, SaveRule::RegularFilesOnly, "new picture").ok);
    const struct stat status = statusOf(target);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNoGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readAll(target), QByteArray("new picture"));
}

TEST_F(SaveKeeps, fileWithTwoNames_isWrittenWhereItStands_bothNamesSeeTheNewPicture)
{
    const QString first = path("first.bmp");
    const QString second = path("second.bmp");
    // The old text is longer than the new one, so a write in place that didn't shorten the file
    // would leave its tail behind.
    writeFile(first, "old picture, longer than the new one");
    ASSERT_EQ(::link(local(first).constData(), local(second).constData()), 0);
    // Renaming over one name would split the pair, leaving the second with the old picture, so
    // each rule has to write into the shared file on commit.
    for (const SaveRule rule :
         {SaveRule::RegularFilesOnly, SaveRule::StreamsAndDevices, SaveRule::NewOrRegularOnly}) {
        PreparedFile file = prepareFile(first, rule, [](QIODevice &out) {
            out.write("new picture");
            return QString();
        });
        ASSERT_TRUE(file.prepared().ok);
        EXPECT_EQ(readAll(second), QByteArray("old picture, longer than the new one")) << "not before commit";
        ASSERT_TRUE(file.commit().ok);
        EXPECT_EQ(readAll(second), QByteArray("new picture"));
        EXPECT_EQ(statusOf(first).st_ino, statusOf(second).st_ino);
        // Two links on one inode show that neither name was replaced.
        EXPECT_EQ(statusOf(first).st_nlink, 2u);
        // Restores the starting content for the next rule; otherwise the check before commit would
        // meet the new picture.
        writeFile(first, "old picture, longer than the new one");
    }
    EXPECT_EQ(testing::entriesOf(folder.path()),
              (QStringList{QStringLiteral("first.bmp"), QStringLiteral("second.bmp")}));
}

TEST_F(SaveKeeps, failedWriteWhereItStands_putsTheOldContentBack)
{
    const QString first = path("first.bmp");
    const QString second = path("second.bmp");
    writeFile(first, "old picture");
    ASSERT_EQ(::link(local(first).constData(), local(second).constData()), 0);
    // Past the file size limit the write fails (EFBIG) half way through the new picture.
    const QString said = saveInChild(first, QByteArray(100000, 'x'), [] {
        removeTemporaryFilesOnSignals();
        // 8192 bytes is well below the 100000 of the new picture but above the 11 of the old one,
        // so the old content can be put back under the same limit.
        const rlimit small{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(said, qt_error_string(EFBIG));
    // Read through the second name, which shows that the shared file itself was restored, not just
    // the name that was saved to.
    EXPECT_EQ(readAll(second), QByteArray("old picture"));
    EXPECT_EQ(statusOf(first).st_ino, statusOf(second).st_ino);
}

} // namespace
} // namespace glyfana
