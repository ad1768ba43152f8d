/*
 * Checks that file dialogs open in the folder last used for their kind of file, and that this
 * outlasts one run of the program. The fixture points the home and configuration variables into a
 * temporary folder before a store is created. Tests then either ask RememberedFolders directly or
 * go through RememberingDialogs, which passes each request on to scripted dialogs that record it.
 * A new RememberedFolders object stands for a new run, so what it knows can only come from the
 * stored file.
 */
#include "ui/platform/remembered_folders.h"
#include "ui/platform/scripted_platform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace glyfana {
namespace {

// A private home and configuration folder, so that neither the user's nor another test's
// remembered folders are read or changed.
class RememberedFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
        // Only the home folder itself is made. Documents and Pictures are missing unless a test
        // creates them, which the tests of the fallback to home rely on.
        ASSERT_TRUE(QDir().mkpath(home()));
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    QString home() const { return root.filePath(QStringLiteral("home")); }
    // Creates the folder under the temporary root and returns its full path. An existing folder is
    // fine, as mkpath succeeds on it.
    QString made(const QString &folder) const
    {
        const QString path = root.filePath(folder);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // One run of the program: its store read afresh, a dialog asked for each kind.
    std::pair<QString, QString> foldersShownInARun(const QString &settingsChoice,
                                                   const QString &pictureChoice)
    {
        RememberedFolders folders;
        ScriptedDialogs shown;
        RememberingDialogs dialogs(shown, folders);
        // Answers are used up in the order they are queued: the first goes to the open dialog, the
        // second to the save dialog.
        shown.answerOk(settingsChoice);
        shown.answerOk(pictureChoice);
        dialogs.showOpen(nullptr,
                         fileDialogRequest(QString(), QStringLiteral("s|*.ini"), QStringLiteral("ini")));
        dialogs.showSave(nullptr, fileDialogRequest(QStringLiteral("a"), QStringLiteral("b|*.bmp"),
                                                    QStringLiteral("bmp")));
        // These are the requests as the inner dialogs received them. They were built without a
        // folder, so any folder found here was filled in on the way.
        return {shown.shown().at(0).request.folder, shown.shown().at(1).request.folder};
    }

    QTemporaryDir root;
    QByteArray savedHome;
    QByteArray savedConfig;
};

TEST_F(RememberedFoldersTest, eachKindOpensWhereItWasLastUsed_acrossRuns)
{
    const QString documents = made(QStringLiteral("home/Documents"));
    const QString pictures = made(QStringLiteral("home/Pictures"));
    const QString designs = made(QStringLiteral("designs"));
    const QString titles = made(QStringLiteral("titles"));

    const auto first =
        foldersShownInARun(designs + QStringLiteral("/a.ini"), titles + QStringLiteral("/b.bmp"));
    EXPECT_EQ(first.first, documents);
    EXPECT_EQ(first.second, pictures);
    EXPECT_TRUE(QFileInfo::exists(RememberedFolders::defaultFile()));
    EXPECT_TRUE(RememberedFolders::defaultFile().startsWith(root.filePath(QStringLiteral("config"))));

    // The two choices are swapped against the first run. This run still shows designs and titles,
    // and the third shows titles and designs, so each kind follows its own last choice and not the
    // other's.
    const auto second =
        foldersShownInARun(titles + QStringLiteral("/c.ini"), designs + QStringLiteral("/d.bmp"));
    EXPECT_EQ(second.first, designs);
    EXPECT_EQ(second.second, titles);

    const auto third = foldersShownInARun(QString(), QString());
    EXPECT_EQ(third.first, titles);
    EXPECT_EQ(third.second, designs);
}

TEST_F(RememberedFoldersTest, withoutTheUsualFolders_orAfterTheirFolderWentAway_opensAtHome)
{
    RememberedFolders folders;
    EXPECT_EQ(folders.folderFor(FileKind::Settings), QDir::homePath());
    EXPECT_EQ(folders.folderFor(FileKind::Pictures), QDir::homePath());
    EXPECT_NE(folders.folderFor(FileKind::Pictures), QDir::currentPath());

    const QString gone = made(QStringLiteral("gone"));
    // Takes the path of a file and keeps the folder it is in; x.bmp itself need not exist.
    folders.remember(FileKind::Pictures, gone + QStringLiteral("/x.bmp"));
    EXPECT_EQ(folders.folderFor(FileKind::Pictures), gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    // A fresh store reads the deleted folder back from the file and has to fall back to home, as
    // this test made no Pictures folder.
    EXPECT_EQ(RememberedFolders().folderFor(FileKind::Pictures), QDir::homePath());
}

TEST_F(RememberedFoldersTest, cancelledDialog_remembersNothing)
{
    const QString elsewhere = made(QStringLiteral("elsewhere"));
    RememberedFolders folders;
    ScriptedDialogs shown;
    RememberingDialogs dialogs(shown, folders);
    shown.answerCancel();
    FileDialogRequest request =
        fileDialogRequest(QString(), QStringLiteral("b|*.bmp"), QStringLiteral("bmp"));
    // Gives the request a path in another existing folder, so that remembering it despite the
    // cancel would show up as elsewhere instead of home.
    request.fileName = elsewhere + QStringLiteral("/x.bmp");
    dialogs.showOpen(nullptr, request);
    EXPECT_EQ(folders.folderFor(FileKind::Pictures), QDir::homePath());
}

} // namespace
} // namespace glyfana
