/*
 * Writes single keys with PutIni, reads them back with GetIni, and compares files byte for byte.
 * The tests work in a temporary folder through path(), write() and contents() of the base fixture.
 * A successful write changes one value or adds a key and leaves the other bytes alone; a failed
 * one returns a result with an error and leaves what was there.
 */
#include "core/ini/save_ini_module.h"

#include "support/file_size_limit.h"
#include "support/temporary_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace glyfana {
namespace {

using SaveIniModule::GetIni;
using SaveIniModule::PutIni;

class SaveIniModuleTest : public testing::TemporaryFilesTest
{
};

TEST_F(SaveIniModuleTest, putIni_newFile_isCrLfWithoutByteOrderMarkAndFinalLineEnd)
{
    const QString file = path(QStringLiteral("new.ini"));
    ASSERT_TRUE(PutIni(file, QStringLiteral("Font"), QStringLiteral("FontSize"), QStringLiteral("50")).ok);
    // The blank before 1 must reach the file, yet the GetIni call below gives 1 without it.
    ASSERT_TRUE(PutIni(file, QStringLiteral("View"), QStringLiteral("Type"), QStringLiteral(" 1")).ok);
    // Section names match whatever their case: font finds [Font], so the key goes below FontSize
    // and not into a new section after [View].
    ASSERT_TRUE(PutIni(file, QStringLiteral("font"), QStringLiteral("FontAspect"), QStringLiteral("100")).ok);
    EXPECT_EQ(contents(file),
              QByteArrayLiteral("[Font]\r\nFontSize=50\r\nFontAspect=100\r\n[View]\r\nType= 1\r\n"));
    EXPECT_EQ(GetIni(file, QStringLiteral("VIEW"), QStringLiteral("type")), QStringLiteral("1"));
    // Nothing but the file is left in its folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("new.ini")});
}

TEST_F(SaveIniModuleTest, putIni_existingFile_keepsEveryOtherByte)
{
    const QString file = path(QStringLiteral("kept.ini"));
    // The comment, the blanks around the value and the empty line are what a writer that parsed
    // and rebuilt the file would lose.
    write(file, "; made by hand\r\n[Other]\r\nname = value \r\n\r\n[Font]\r\nFontSize=50\r\n");
    ASSERT_TRUE(PutIni(file, QStringLiteral("Font"), QStringLiteral("FontSize"), QStringLiteral("60")).ok);
    EXPECT_EQ(
        contents(file),
        QByteArrayLiteral("; made by hand\r\n[Other]\r\nname = value \r\n\r\n[Font]\r\nFontSize=60\r\n"));
}

TEST_F(SaveIniModuleTest, getIni_missingOrUnreadable_readsEmpty)
{
    EXPECT_EQ(GetIni(path(QStringLiteral("none.ini")), QStringLiteral("Font"), QStringLiteral("FontSize")),
              QString());
    // A folder cannot be read as a file and an empty path names none; both give the same empty
    // string as a missing file.
    EXPECT_EQ(GetIni(m_dir.path(), QStringLiteral("Font"), QStringLiteral("FontSize")), QString());
    EXPECT_EQ(GetIni(QString(), QStringLiteral("Font"), QStringLiteral("FontSize")), QString());
}

TEST_F(SaveIniModuleTest, putIni_parentIsRegularFile_reportsAndChangesNothing)
{
    const QString parent = path(QStringLiteral("settings.ini"));
    const QByteArray before = "[Font]\r\nFontSize=50\r\n";
    write(parent, before);
    // settings.ini is a file and not a folder, so nothing can be created below it and the write
    // has to fail.
    const ProfileResult result = PutIni(parent + QStringLiteral("/child.ini"), QStringLiteral("Font"),
                                        QStringLiteral("FontSize"), QStringLiteral("60"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.text().contains(QStringLiteral("child.ini")))
        << result.error.text().toStdString();
    EXPECT_EQ(contents(parent), before);
}

TEST_F(SaveIniModuleTest, putIni_folderAtThePath_isReportedAndLeftAlone)
{
    const QString folder = path(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const ProfileResult result =
        PutIni(folder, QStringLiteral("Font"), QStringLiteral("FontSize"), QStringLiteral("60"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(SaveIniModuleTest, putIni_writeFailsPartway_oldFileStaysWhole)
{
    const QString file = path(QStringLiteral("full.ini"));
    const QByteArray before = "[Font]\r\nFontSize=50\r\n";
    write(file, before);
    ProfileResult result;
    {
        // The old file has 21 bytes. The new one would need 232: 9 more for FontName=, 200 for the
        // value and 2 for the line end. A limit of 21 therefore stops the write partway. The block
        // ends the life of limit before the checks run.
        const FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        result =
            PutIni(file, QStringLiteral("Font"), QStringLiteral("FontName"), QString(200, QLatin1Char('x')));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(contents(file), before);
    // Hidden files are listed too, so an unfinished temporary file would be found.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("full.ini")});
}

} // namespace
} // namespace glyfana
