/*
 * Checks how the toolbar's open command sorts a chosen path by its ending: ".ini" in any case is
 * loaded as settings, and the other names tried here are opened as pictures. Settings must give
 * the same window state as the file menu does and make no image window. Pictures go to one shared
 * image window and leave the settings alone. A refused file of either kind shows one message,
 * whose title tells which of the two routes was taken.
 */
#include "settings_file_fixture.h"

#include "core/picture/picture_loader.h"
#include "support/named_rows.h"
#include "ui/image/image_frm.h"

#include <QPointer>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

QString dataFile(const char *name)
{
    return QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QLatin1String(name);
}

// The separator is an ideographic space (U+3000), a hyphen and an ordinary space, followed by the
// path exactly as it was opened.
QString captionFor(const QString &path)
{
    return QString::fromUtf16(u"イメージ\u3000- ") + path;
}

struct NameCase
{
    const char *name;
    const char *fileName;
};

class SettingsNameTest : public SettingsFileTest, public ::testing::WithParamInterface<NameCase>
{
};

class PictureFileTest : public SettingsFileTest, public ::testing::WithParamInterface<NameCase>
{
};

class UnreadablePictureTest : public SettingsFileTest, public ::testing::WithParamInterface<NameCase>
{
protected:
    // A file of that name that no picture reader takes, or none at all.
    QString unreadable() const
    {
        const QString path = pathIn(QLatin1String(GetParam().fileName));
        // The row's name decides here, not its file name: the "missing" row writes nothing, and
        // the others get settings text that no picture reader accepts.
        if (QLatin1String(GetParam().name) != QLatin1String("missing"))
            writeFile(path, QByteArrayLiteral("[Font]\r\nFontSize=60\r\n"));
        return path;
    }
};

qsizetype imageWindowCount(const MDIFrm &frame)
{
    // findChildren searches all levels below the frame, so a second image window counts wherever
    // it is parented.
    return frame.findChildren<ImageFrm *>().size();
}

} // namespace

// The same file is loaded twice from the same starting state, first through the menu and then
// through the toolbar, and the two results are compared.
TEST_P(SettingsNameTest, settingsFileName_loadsLikeTheFileMenuInAnyCase)
{
    const QString path = pathIn(QLatin1String(GetParam().fileName));
    settings->sizeSlider()->setValue(64);
    settings->typeButton(4)->setChecked(true);
    settings->setColour(0, rgbColour(10, 20, 30));
    saveThroughMenu(path);
    settings->restoreDefaults();
    // The saved file holds type 4, so checking type 2 makes the start differ from it whatever
    // restoreDefaults does to the type.
    settings->typeButton(2)->setChecked(true);
    const WindowState start = stateOf(*settings);

    openThroughMenu(path);
    const WindowState throughMenu = stateOf(*settings);
    // Without this check, a menu load that did nothing would let the comparison below pass with
    // nothing loaded.
    ASSERT_NE(throughMenu, start);

    settings->restoreDefaults();
    settings->typeButton(2)->setChecked(true);
    ASSERT_EQ(stateOf(*settings), start);
    redraws.clear();
    openThroughToolbar(path);

    EXPECT_EQ(stateOf(*settings), throughMenu);
    EXPECT_EQ(std::count(redraws.begin(), redraws.end(), 'P'), 1);
    // The load may set many controls but draws the preview once, with one legend redraw after it.
    // "PL" and "LPL" would pass; "PPL" and "PLL" would not.
    EXPECT_TRUE(redraws.ends_with("PL")) << redraws;
    EXPECT_EQ(images->sharedWindow(), nullptr);
    EXPECT_EQ(imageWindowCount(*frame), 0);
    EXPECT_TRUE(messages.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, SettingsNameTest,
                         ::testing::Values(NameCase{"lowerCase", "design.ini"},
                                           NameCase{"upperCase", "DESIGN.INI"},
                                           NameCase{"mixedCase", "Design.Ini"},
                                           NameCase{"twoExtensions", "design.bmp.ini"}),
                         RowName());

TEST_F(SettingsFileTest, toolbarSettingsFileThatIsRefused_changesNothingAndMakesNoImageWindow)
{
    const WindowState before = stateOf(*settings);
    // The file is never written, and the capital ending must still lead to the settings command,
    // as the title checked below shows.
    openThroughToolbar(pathIn(QStringLiteral("missing.INI")));
    EXPECT_EQ(stateOf(*settings), before);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"設定を開く"));
    EXPECT_EQ(imageWindowCount(*frame), 0);
}

TEST_P(PictureFileTest, pictureFile_showsInTheSharedImageWindowWithItsPath)
{
    const QString path = dataFile(GetParam().fileName);
    // Loading the picture directly first makes a bad data file fail here with the reader's own
    // error, not later as a missing window.
    const PictureLoadResult expected = loadPicture(path);
    ASSERT_TRUE(expected.ok()) << expected.error.text().toStdString();
    const WindowState before = stateOf(*settings);
    openThroughToolbar(path);

    ImageFrm *shared = images->sharedWindow();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->windowTitle(), captionFor(path));
    EXPECT_TRUE(shared->hasLoadedPicture());
    EXPECT_EQ(imageWindowCount(*frame), 1);
    EXPECT_EQ(stateOf(*settings), before);
    EXPECT_EQ(redraws, "");
    EXPECT_TRUE(messages.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureFileTest,
                         ::testing::Values(NameCase{"bitmap", "ref4.bmp"}, NameCase{"icon", "qt.ico"},
                                           NameCase{"cursor", "mono32.cur"},
                                           NameCase{"runLength", "rle4.rle"},
                                           NameCase{"metafile", "inkscape.wmf"},
                                           NameCase{"enhancedMetafile", "libemf.emf"}),
                         RowName());

TEST_F(SettingsFileTest, secondPicture_replacesTheFirstInTheSameWindow)
{
    openThroughToolbar(dataFile("ref4.bmp"));
    // QPointer turns null if the window is deleted, so a new window that happened to get the same
    // address could not pass for the first one.
    QPointer<ImageFrm> first = images->sharedWindow();
    ASSERT_TRUE(first);
    const QImage firstPicture = first->picture();

    openThroughToolbar(dataFile("qt.ico"));
    EXPECT_EQ(images->sharedWindow(), first.data());
    EXPECT_EQ(first->windowTitle(), captionFor(dataFile("qt.ico")));
    // The caption alone would not prove the change, so the picture itself must differ as well.
    EXPECT_NE(first->picture(), firstPicture);
    EXPECT_EQ(imageWindowCount(*frame), 1);
}

TEST_P(UnreadablePictureTest, unreadablePicture_isRefusedAndMakesNoWindow)
{
    const WindowState before = stateOf(*settings);
    openThroughToolbar(unreadable());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージを開く"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
    // The window must not be created before the picture has been read, or a refusal would leave an
    // empty one behind.
    EXPECT_EQ(images->sharedWindow(), nullptr);
    EXPECT_EQ(imageWindowCount(*frame), 0);
    EXPECT_EQ(stateOf(*settings), before);
}

TEST_P(UnreadablePictureTest, unreadablePicture_leavesAnOpenSharedWindowAsItWas)
{
    const QString shown = dataFile("ref4.bmp");
    openThroughToolbar(shown);
    ImageFrm *shared = images->sharedWindow();
    ASSERT_NE(shared, nullptr);
    const QImage picture = shared->picture();

    openThroughToolbar(unreadable());
    // One message in all means that opening the good picture gave none and the refusal gave
    // exactly one.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージを開く"));
    EXPECT_EQ(images->sharedWindow(), shared);
    EXPECT_EQ(shared->windowTitle(), captionFor(shown));
    EXPECT_EQ(shared->picture(), picture);
    EXPECT_EQ(imageWindowCount(*frame), 1);
}

// A settings file under a name that is not ".ini" goes to the pictures and is no picture.
INSTANTIATE_TEST_SUITE_P(Files, UnreadablePictureTest,
                         ::testing::Values(NameCase{"missing", "missing.bmp"},
                                           NameCase{"notAPicture", "fake.bmp"},
                                           NameCase{"iniWithoutDot", "settingsini"},
                                           NameCase{"iniInTheMiddle", "design.ini.bak"}),
                         RowName());
