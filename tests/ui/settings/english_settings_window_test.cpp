/*
 * Starts the program with and without its English translation and checks captions, access keys,
 * layout, pictures, the saved settings file and message boxes. An EnglishInterface object stands
 * for the installed translation, so whether it exists when start() is called decides the language
 * of the window. Tests that compare languages run the program in Japanese first and end that run,
 * then create the object and start a second program. The last fixture keeps the translation as a
 * member and works on the wired settings window instead.
 */
#include "support/interface_texts.h"
#include "wired_settings_fixture.h"

#include "ui/app/application.h"
#include "ui/app/mdi_frm.h"
#include "ui/common/recent_files.h"
#include "ui/platform/scripted_platform.h"
#include "ui/settings/main_frm.h"
#include "ui/settings/picture_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

namespace glyfana::testing {
namespace {

// The program as it starts, on scripted dialogs, in the language of the translation installed.
class ProgramLanguageTest : public ::testing::Test
{
protected:
    // Hands over a program whose Main() has already run. The caller owns it and must drop it
    // before the fixture's platform goes, which a local in the test body does.
    std::unique_ptr<Application> start()
    {
        auto program = std::make_unique<Application>(platform);
        program->Main();
        return program;
    }

    static QAction *actionNamed(const MainFrm &settings, const char *name)
    {
        // Searches all descendants by object name and returns null for an unknown one, which
        // callers here dereference at once.
        return settings.findChild<QAction *>(QLatin1String(name));
    }

    // What the window draws and writes with type 0, whose solid caption is its own.
    struct Output
    {
        QImage preview, legend;
        QByteArray settingsFile;
    };
    // Chooses type 0, saves through the menu item and reads the file back. The scripted answer is
    // queued before the trigger because saving asks for the file name. If the file cannot be
    // opened, settingsFile is left empty.
    Output outputOf(Application &program, const QString &file)
    {
        MainFrm &settings = program.settings();
        settings.typeButton(0)->click();
        dialogs.answerOk(file);
        actionNamed(settings, "MNU_F_S")->trigger();
        QFile saved(file);
        return {settings.previewView()->picture(), settings.legendView()->picture(),
                saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray()};
    }

    ScriptedDialogs dialogs;
    RecordingMessageBoxes messages;
    ScriptedLinkLauncher links;
    // Declared last because it is built from the three members above, and members are initialised
    // in the order of declaration.
    Platform platform{dialogs, messages, links};
};

std::string joined(const QStringList &names)
{
    return names.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ProgramLanguageTest, englishSettingsWindow_everyCaptionTooltipAndNameIsEnglish)
{
    EnglishInterface english;
    ASSERT_TRUE(english.loaded);
    const std::unique_ptr<Application> program = start();
    MainFrm &settings = program->settings();
    // Each type gives the solid slider its own caption.
    for (int type : {0, 4}) {
        settings.typeButton(type)->click();
        std::vector<ShownText> texts = shownTexts(settings);
        // shownTexts is followed by the texts of the menus, starting from each menu's own title
        // action, so both end up in the same list.
        for (const QMenu *menu : settings.menus())
            collectActionTexts(*menu->menuAction(), texts);
        EXPECT_EQ(settings.windowTitle(), QStringLiteral("Settings"));
        // A floor on the count: the loop below would pass without checking anything if the
        // collection came back empty.
        EXPECT_GE(texts.size(), 60u);
        for (const ShownText &shown : texts) {
            EXPECT_FALSE(shown.text.trimmed().isEmpty()) << shown.where.toStdString();
            EXPECT_FALSE(holdsJapanese(shown.text))
                << type << ' ' << shown.where.toStdString() << ": " << shown.text.toStdString();
        }
    }
}

TEST_F(ProgramLanguageTest, englishSettingsWindow_accessKeysAreUniqueInTheWindowAndInEachMenu)
{
    EnglishInterface english;
    ASSERT_TRUE(english.loaded);
    const std::unique_ptr<Application> program = start();
    MainFrm &settings = program->settings();
    for (int type : {0, 4}) {
        settings.typeButton(type)->click();
        // Alt+key reaches the menu titles and the window's own captions alike.
        QStringList windowCaptions;
        for (const QMenu *menu : settings.menus()) {
            windowCaptions << menu->title();
            // Also requires that a menu title has an access key at all, since the comparison
            // further down only looks for shared ones.
            EXPECT_FALSE(accessKey(menu->title()).isNull()) << menu->title().toStdString();
        }
        windowCaptions << controlCaptions(settings);
        EXPECT_GE(windowCaptions.size(), 20) << type;
        EXPECT_TRUE(sharedAccessKeys(windowCaptions).empty()) << type << ": " << joined(windowCaptions);
    }
    // Each menu is compared only within itself, because an open menu takes the key press: the same
    // letter may serve in two menus. findChildren reaches submenus as well.
    for (const QMenu *menu : settings.findChildren<QMenu *>()) {
        EXPECT_TRUE(sharedAccessKeys(itemCaptions(*menu)).empty()) << joined(itemCaptions(*menu));
    }
}

// English words are longer than their Japanese captions: each must still fit the place the
// Japanese window gives it, for every type's caption of the solid slider.
TEST_F(ProgramLanguageTest, englishSettingsWindow_fitsItsCaptionsIntoTheJapaneseLayout)
{
    for (int type : {0, 1, 4}) {
        // Filled in the inner block, whose program is gone before the English one starts. It is
        // the measure for the comparisons below.
        LayoutFit japanese;
        QSize japaneseSize;
        {
            const std::unique_ptr<Application> program = start();
            program->settings().typeButton(type)->click();
            japanese = layoutFit(program->settings());
            japaneseSize = program->settings().size();
        }
        // Lives inside the loop body, so the translation is gone at the end of each pass and the
        // next type is measured in Japanese again. The program below is declared later and
        // therefore destroyed earlier.
        EnglishInterface english;
        ASSERT_TRUE(english.loaded);
        const std::unique_ptr<Application> program = start();
        program->settings().typeButton(type)->click();
        const LayoutFit fit = layoutFit(program->settings());
        // The window must not grow to make room, or the comparison of positions would mean little.
        EXPECT_EQ(program->settings().size(), japaneseSize) << type;
        // Cut captions are not tolerated at all, while controls outside or overlapping are
        // accepted where the Japanese window has the same ones.
        EXPECT_TRUE(fit.cut.isEmpty()) << type << ": " << joined(fit.cut);
        // The Japanese window's controls already touch in places; English may touch no more.
        for (const QString &name : fit.outside)
            EXPECT_TRUE(japanese.outside.contains(name)) << type << ": " << name.toStdString();
        for (const QString &pair : fit.overlapping)
            EXPECT_TRUE(japanese.overlapping.contains(pair)) << type << ": " << pair.toStdString();
    }
}

TEST_F(ProgramLanguageTest, picturesAndSettingsFile_doNotChangeWithTheLanguage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Output japanese;
    {
        const std::unique_ptr<Application> program = start();
        japanese = outputOf(*program, folder.filePath(QStringLiteral("ja.ini")));
    }
    EnglishInterface english;
    ASSERT_TRUE(english.loaded);
    const std::unique_ptr<Application> program = start();
    const Output inEnglish = outputOf(*program, folder.filePath(QStringLiteral("en.ini")));
    // Without this, two files that could not be read would both be empty and compare equal.
    ASSERT_FALSE(japanese.settingsFile.isEmpty());
    EXPECT_EQ(inEnglish.settingsFile, japanese.settingsFile);
    EXPECT_EQ(inEnglish.preview, japanese.preview);
    EXPECT_EQ(inEnglish.legend, japanese.legend);
    EXPECT_TRUE(messages.messages().empty());
}

// The settings window's dialogs and message boxes, made while the English translation is in.
class EnglishSettingsMessagesTest : public WiredSettingsTest
{
protected:
    // As a member of the derived class it is constructed after the base fixture's constructor has
    // run but before SetUp() is called.
    EnglishInterface english;
};

TEST_F(EnglishSettingsMessagesTest, dialogsAndMessages_speakEnglish)
{
    ASSERT_TRUE(english.loaded);
    QTemporaryDir configuration;
    ASSERT_TRUE(configuration.isValid());
    RecentFiles recent(configuration.filePath(QStringLiteral("recent-files.ini")));
    settings->setRecentFiles(&recent);

    const QString gone = pathIn(QStringLiteral("gone.ini"));
    saveThroughMenu(gone);
    // Saving put the file on the recent list; removing it from the disk leaves an entry that leads
    // nowhere.
    ASSERT_TRUE(QFile::remove(gone));
    // Emitted by hand in place of opening the menu, so the window can bring the list up to date
    // before recentFile_1 is looked up.
    emit settings->findChild<QMenu *>(QStringLiteral("recentFilesMenu"))->aboutToShow();
    settings->findChild<QAction *>(QStringLiteral("recentFile_1"))->trigger();
    dialogs.answerFailure(DialogOutcome::kInvalidFileNameError, QStringLiteral("refused"));
    settings->toolbarButtonClicked(MainFrm::ToolbarButton::Open);

    // One dialog for the save and one for the toolbar's Open. The recent entry opens its file
    // directly and shows none.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const ScriptedDialogs::Shown &shown : dialogs.shown())
        EXPECT_FALSE(holdsJapanese(shown.request.filter)) << shown.request.filter.toStdString();
    EXPECT_EQ(dialogs.shown()[0].request.fileName, QStringLiteral("Untitled"));
    // First the recent file that was not found, then the file dialog's failure: the order of the
    // actions above fixes the indexes.
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].title, QStringLiteral("Recent Files"));
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("“%1” was not found. It was removed from the list of recent files.")
                  .arg(QDir::toNativeSeparators(gone)));
    EXPECT_EQ(messages.messages()[1].title, QStringLiteral("Open Image"));

    const QString missing = pathIn(QStringLiteral("missing.ini"));
    // A missing file reached through the menu is reported with its own title and leaves the first
    // two messages in place.
    openThroughMenu(missing);
    ASSERT_EQ(messages.messages().size(), 3u);
    EXPECT_EQ(messages.messages()[2].title, QStringLiteral("Open Settings"));
    EXPECT_EQ(messages.messages()[2].text,
              QStringLiteral("The settings file “%1” was not found.").arg(QDir::toNativeSeparators(missing)));
}

} // namespace
} // namespace glyfana::testing
