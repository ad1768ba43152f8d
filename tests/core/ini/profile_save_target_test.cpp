/*
 * Saves a one-key profile to paths that are not plain files and checks what stands there
 * afterwards. oneKey() builds the same small ProfileFile for each test, so its bytes() can also
 * serve as the expected content. A pipe and a device must be refused with a message that names the
 * kind of target, while a link is followed and the file behind it rewritten.
 */
#include "core/ini/profile_file.h"
#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace glyfana {
namespace {

using testing::readAll;

ProfileFile oneKey()
{
    ProfileFile file;
    EXPECT_TRUE(file.setValue(u"Width", u"Bordering", u"5").ok);
    return file;
}

TEST(ProfileSaveTarget, fifoIsRefusedWithItsReasonAndNeverWaitedOn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("design.ini"));
    // Nothing reads this pipe, so a save that opened it for writing in blocking mode would hang
    // the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    const ProfileResult saved = oneKey().save(path);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.text().contains(QString::fromUtf16(u"名前付きパイプ")))
        << saved.error.text().toStdString();
    struct stat status
    {
    };
    // lstat looks at the path itself, so a pipe replaced by a regular file or a link would show.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(ProfileSaveTarget, linkToAFileIsWrittenThroughAndStays)
{
    QTemporaryDir folder;
    const QString real = folder.filePath(QStringLiteral("real.ini"));
    const QString link = folder.filePath(QStringLiteral("link.ini"));
    QFile old(real);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Old]\r\n");
    old.close();
    // The relative target is resolved from the link's own folder, where real.ini lies.
    ASSERT_EQ(::symlink("real.ini", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(oneKey().save(link).ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), oneKey().bytes());
    // The two entries are real.ini and link.ini; a temporary file left behind would make three.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(),
              2);
}

TEST(ProfileSaveTarget, deviceIsRefusedWithItsReason)
{
    const ProfileResult saved = oneKey().save(QStringLiteral("/dev/full"));
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.text().contains(QString::fromUtf16(u"デバイス")))
        << saved.error.text().toStdString();
}

} // namespace
} // namespace glyfana
