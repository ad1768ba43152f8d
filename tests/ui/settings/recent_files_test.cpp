/*
 * Drives the settings window through its menus, toolbar and scripted dialogs, and checks which
 * files end up in the list of recent files and in the submenu that shows it. The fixture hands the
 * window one list whose store lies in a temporary folder, so nothing carries over between tests.
 * Tests save or open files, then compare both the list itself and the submenu's captions. The
 * submenu is read by sending its aboutToShow signal, because that is when it takes up the list.
 * The last test does without the window and looks at where a list made without a path keeps its
 * store.
 */
#include "wired_settings_fixture.h"

#include "ui/common/recent_files.h"

#include <QImage>
#include <QMenu>
#include <QStandardPaths>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

// The settings window with a list of recent files in a private configuration folder.
class RecentFilesTest : public WiredSettingsTest
{
protected:
    // The base goes first so that the window is ready to receive the list. A failed assertion here
    // keeps the test body from running.
    void SetUp() override
    {
        WiredSettingsTest::SetUp();
        ASSERT_TRUE(configuration.isValid());
        settings->setRecentFiles(&recent);
    }

    QString storePath() const { return configuration.filePath(QStringLiteral("recent-files.ini")); }

    // The entries the submenu shows when it opens, as captions.
    QStringList shownEntries(MainFrm &window) const
    {
        auto *menu = window.findChild<QMenu *>(QStringLiteral("recentFilesMenu"));
        // Sent by hand, the signal brings the entries up to date without opening a popup.
        emit menu->aboutToShow();
        QStringList shown;
        for (QAction *item : menu->actions()) {
            // Only visible actions named recentFile_ plus a number count, which leaves out other
            // items of the submenu and hidden entries.
            if (item->objectName().startsWith(QStringLiteral("recentFile_")) && item->isVisible())
                shown << item->text();
        }
        return shown;
    }

    // The number counts from 1, newest first, like the digits in the captions: entry(2) is the
    // file before the latest.
    QAction *entry(int number) const
    {
        return settings->findChild<QAction *>(QStringLiteral("recentFile_") + QString::number(number));
    }

    // Saving also puts the file at the top of the list, so the order of these calls decides the
    // order of the entries.
    QString savedSettingsFile(const QString &name)
    {
        const QString path = pathIn(name);
        saveThroughMenu(path);
        return path;
    }

    // Must stay declared before the list: members are initialised in this order, and storePath()
    // reads the folder while the list is being made.
    QTemporaryDir configuration;
    RecentFiles recent{storePath()};
};

// Gives the paths a and b the captions "&1 a" and "&2 b"; the ampersand makes the digit the access
// key. Ampersands inside a path are not doubled here.
QStringList numbered(const QStringList &paths)
{
    QStringList captions;
    for (qsizetype i = 0; i < paths.size(); ++i)
        captions << QStringLiteral("&%1 %2").arg(i + 1).arg(paths[i]);
    return captions;
}

} // namespace

TEST_F(RecentFilesTest, openedAndSavedFiles_comeNewestFirstAndNumbered)
{
    const QString first = savedSettingsFile(QStringLiteral("first.ini"));
    const QString second = savedSettingsFile(QStringLiteral("second.ini"));
    // Opening the older file moves it back to the front; without this step second would lead.
    openThroughMenu(first);
    EXPECT_EQ(recent.files(), (QStringList{first, second}));
    EXPECT_EQ(shownEntries(*settings), numbered({first, second}));
}

TEST_F(RecentFilesTest, list_keepsTheEightNewestAndEachFileOnce)
{
    QStringList saved;
    // Prepending keeps the expected list newest first, design9 down to design0, so its head is
    // what the list should hold.
    for (int i = 0; i < 10; ++i)
        saved.prepend(savedSettingsFile(QStringLiteral("design%1.ini").arg(i)));
    EXPECT_EQ(recent.files(), saved.mid(0, RecentFiles::kLength));
    // With eight places the list still holds design9 to design2, so saving design5 again has to
    // move its entry instead of adding another.
    savedSettingsFile(QStringLiteral("design5.ini"));
    EXPECT_EQ(recent.files().front(), pathIn(QStringLiteral("design5.ini")));
    EXPECT_EQ(recent.files().count(pathIn(QStringLiteral("design5.ini"))), 1);
    EXPECT_EQ(recent.files().size(), RecentFiles::kLength);
}

TEST_F(RecentFilesTest, refusedOrCancelledFiles_areNotListed)
{
    // The file has none of the program's keys, so opening it is refused.
    writeFile(pathIn(QStringLiteral("empty.ini")), "[Other]\r\nKey=1\r\n");
    openThroughMenu(pathIn(QStringLiteral("empty.ini")));
    dialogs.answerCancel();
    trigger("MNU_F_O");
    EXPECT_TRUE(recent.files().isEmpty());
}

TEST_F(RecentFilesTest, pictureOpenedFromTheToolbar_isListed)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(pathIn(QStringLiteral("red.bmp")), "BMP"));
    openThroughToolbar(pathIn(QStringLiteral("red.bmp")));
    EXPECT_EQ(recent.files(), QStringList{pathIn(QStringLiteral("red.bmp"))});
}

TEST_F(RecentFilesTest, choosingAnEntry_opensItAsTheToolbarDoes)
{
    // Both files are saved with size 77; moving the slider to 20 afterwards makes the opening
    // visible.
    settings->sizeSlider()->setValue(77);
    const QString design = savedSettingsFile(QStringLiteral("design.ini"));
    const QString other = savedSettingsFile(QStringLiteral("other.ini"));
    settings->sizeSlider()->setValue(20);
    // Called for its effect only: the entries must be filled in before one is triggered.
    shownEntries(*settings);
    entry(2)->trigger();
    EXPECT_EQ(settings->sizeSlider()->value(), 77);
    EXPECT_EQ(recent.files(), (QStringList{design, other}));
    // The two dialogs are those of the two saves above.
    EXPECT_TRUE(dialogs.shown().size() == 2) << "no dialog is shown for an entry";
}

TEST_F(RecentFilesTest, choosingAFileThatHasGone_removesItWithAMessage)
{
    const QString gone = savedSettingsFile(QStringLiteral("gone.ini"));
    const QString kept = savedSettingsFile(QStringLiteral("kept.ini"));
    ASSERT_TRUE(QFile::remove(gone));
    const WindowState before = stateOf(*settings);
    shownEntries(*settings);
    // The missing file is entry 2 because kept.ini was saved after it.
    entry(2)->trigger();
    ASSERT_EQ(messages.messages().size(), 1U);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"最近使ったファイル"));
    EXPECT_TRUE(messages.messages().front().text.contains(gone));
    EXPECT_EQ(recent.files(), QStringList{kept});
    EXPECT_EQ(shownEntries(*settings), numbered({kept}));
    EXPECT_EQ(stateOf(*settings), before);
}

TEST_F(RecentFilesTest, clearItem_emptiesTheList)
{
    savedSettingsFile(QStringLiteral("design.ini"));
    QAction *clear = settings->findChild<QAction *>(QStringLiteral("clearRecentFilesAction"));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isEnabled());
    clear->trigger();
    EXPECT_TRUE(recent.files().isEmpty());
    EXPECT_TRUE(shownEntries(*settings).isEmpty());
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(RecentFilesTest, anAmpersandInAName_isShownAndNoAccessKey)
{
    const QString path = savedSettingsFile(QStringLiteral("A&B.ini"));
    // A single ampersand in an action's text marks the next letter as access key and is not shown,
    // so the path's own one has to appear doubled.
    EXPECT_EQ(shownEntries(*settings),
              QStringList{QStringLiteral("&1 ") +
                          QString(path).replace(QStringLiteral("&"), QStringLiteral("&&"))});
}

TEST_F(RecentFilesTest, anotherWindowOnTheSameStore_showsTheFilesOfThisOne)
{
    const QString design = savedSettingsFile(QStringLiteral("design.ini"));
    // The two windows have separate list objects and share only the store on disk, so each can
    // learn of the other's files only by reading it again.
    MainFrm second(platform);
    RecentFiles secondList(storePath());
    second.setRecentFiles(&secondList);
    EXPECT_EQ(shownEntries(second), numbered({design}));
    // And the other way round: what the second records, the first shows when its menu opens.
    secondList.add(pathIn(QStringLiteral("elsewhere.bmp")));
    EXPECT_EQ(shownEntries(*settings), numbered({pathIn(QStringLiteral("elsewhere.bmp")), design}));
}

TEST_F(RecentFilesTest, listIsKeptOutOfTheSettingsFiles)
{
    const QString first = savedSettingsFile(QStringLiteral("first.ini"));
    const QString second = savedSettingsFile(QStringLiteral("second.ini"));
    // first.ini was already listed when second.ini was written, so a list that leaked into
    // settings files would show here.
    EXPECT_FALSE(fileBytes(second).contains("first.ini"));
    EXPECT_FALSE(fileBytes(second).contains("Recent"));
    EXPECT_TRUE(fileBytes(storePath()).contains("first.ini"));
}

TEST(RecentFilesStore, defaultStore_liesInTheUsersConfigurationFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A null result means the variable was unset, which is not the same as empty; the restoring
    // below tells them apart.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    const QString store = RecentFiles::defaultStorePath();
    {
        // The inner scope ends this list before a new one reads the store, so the entry has to
        // come from disk.
        RecentFiles list;
        list.add(home.filePath(QStringLiteral("design.ini")));
    }
    EXPECT_EQ(RecentFiles().files(), QStringList{home.filePath(QStringLiteral("design.ini"))});
    // Between changing the variable and restoring it there are only non-fatal checks; an assertion
    // that returned early would leave later tests in this process with the changed folder.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_TRUE(store.startsWith(home.path() + QLatin1Char('/'))) << store.toStdString();
    EXPECT_TRUE(QFile::exists(store));
}
