/*
 * Sends drag and drop events to the settings window and its text box and checks what the dropped
 * files do. Settings files load into the controls, and pictures open in image windows, the first
 * of them in the shared one. A drop is accepted or turned away before the files are read, so files
 * that fail to open are reported by a message afterwards. The fixture writes a set of good and bad
 * files for the tests, which then look at the controls, the windows, the messages and the recent
 * files. The last test repeats a picture drop on the whole program instead of the fixture's
 * window.
 */
#include "wired_settings_fixture.h"

#include "support/named_rows.h"
#include "ui/app/application.h"
#include "ui/common/recent_files.h"
#include "ui/image/image_commands.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// Sends a drag over target and, when it is taken, the drop; then lets the opening run.
bool dragAndDrop(QWidget &target, QMimeData &data)
{
    // The middle of the widget, so the position lies inside whatever its size.
    const QPoint inside(target.width() / 2, target.height() / 2);
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // A target that turns the drag away gets no drop, as in a real drag. False can therefore mean
    // either a refused drag or a refused drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

// Offers the paths as file URLs only, without text. The files need not exist, which the test for a
// missing file relies on.
bool dropFiles(QWidget &target, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    return dragAndDrop(target, data);
}

// Size 77, outline 9 and type 3 all differ from the defaults 50, 5 and 1, so loading this is
// visible in each control. The blank before the type is how the program writes it.
const QByteArray kDesign = "[Font]\r\nFontSize=77\r\n[Width]\r\nBordering=9\r\n[View]\r\nType= 3\r\n";

class SettingsDropTest : public WiredSettingsTest
{
protected:
    void SetUp() override
    {
        WiredSettingsTest::SetUp();
        QImage red(6, 2, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        ASSERT_TRUE(red.save(pathIn(QStringLiteral("red.bmp")), "BMP"));
        writeFile(pathIn(QStringLiteral("design.ini")), kDesign);
        // The same content under a name in capitals, so only the case of the extension is being
        // tested.
        writeFile(pathIn(QStringLiteral("DESIGN.INI")), kDesign);
        // Holds a valid design, so if it is turned away, that is due to its name and not its
        // content.
        writeFile(pathIn(QStringLiteral("notes.txt")), kDesign);
        // Begins with the two letters of a bitmap but has no header after them, so reading it
        // fails.
        writeFile(pathIn(QStringLiteral("broken.bmp")), "BM no bitmap");
        writeFile(pathIn(QStringLiteral("foreign.ini")), "[Other]\r\nkey=1\r\n");
        // The tests count messages, so they start from none.
        messages.clear();
    }

    // The shared image window's picture colour at its top left, or 0 while there is none.
    QRgb sharedColour() const
    {
        ImageFrm *shared = images->sharedWindow();
        // The 0 cannot be mistaken for a picture's colour, since qRgb() sets the alpha to 255 and
        // even black is not 0.
        return shared && shared->hasLoadedPicture() ? shared->transparentPicture().pixel(0, 0) : 0;
    }
};

// The files of one drop by name, whether the drop is taken, and which of the two effects follows.
// The effects are independent: a mixed drop has both.
struct DropRow
{
    const char *name;
    QStringList files;
    bool taken;
    bool loadsDesign;
    bool opensPicture;
};

class SettingsDrop : public SettingsDropTest, public ::testing::WithParamInterface<DropRow>
{
};

TEST_P(SettingsDrop, dropOnTheSettingsWindow_loadsItsSettingsFilesAndOpensItsPictures)
{
    // Taken before the drop, so that rows which load no design can show that no control moved.
    const WindowState before = stateOf(*settings);
    QStringList paths;
    for (const QString &file : GetParam().files)
        paths << pathIn(file);

    EXPECT_EQ(dropFiles(*settings, paths), GetParam().taken);
    if (GetParam().loadsDesign) {
        EXPECT_EQ(settings->sizeSlider()->value(), 77);
        // Box and slider are checked separately, because loading has to bring both to the new
        // value.
        EXPECT_EQ(settings->sizeBox()->text(), QStringLiteral("77"));
        EXPECT_EQ(settings->outlineWidthSlider()->value(), 9);
        EXPECT_EQ(settings->decorationType(), 3);
    } else {
        EXPECT_EQ(stateOf(*settings), before);
    }
    if (GetParam().opensPicture) {
        EXPECT_EQ(sharedColour(), qRgb(255, 0, 0));
        EXPECT_EQ(images->sharedWindow()->windowTitle(), fileCaption(pathIn(QStringLiteral("red.bmp"))));
    } else {
        // No picture in the drop means that not even an empty shared window may appear.
        EXPECT_EQ(images->sharedWindow(), nullptr);
    }
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

// The mixed rows come in both orders and expect the same, so the order of the kinds does not
// matter. One acceptable file is enough for the drop to be taken: notes.txt is passed over beside
// a picture but turned away alone.
INSTANTIATE_TEST_SUITE_P(
    Drops, SettingsDrop,
    ::testing::Values(DropRow{"settingsFile", {QStringLiteral("design.ini")}, true, true, false},
                      DropRow{"upperCaseSettingsFile", {QStringLiteral("DESIGN.INI")}, true, true, false},
                      DropRow{"picture", {QStringLiteral("red.bmp")}, true, false, true},
                      DropRow{"settingsBeforeAPicture",
                              {QStringLiteral("design.ini"), QStringLiteral("red.bmp")},
                              true,
                              true,
                              true},
                      DropRow{"pictureBeforeSettings",
                              {QStringLiteral("red.bmp"), QStringLiteral("design.ini")},
                              true,
                              true,
                              true},
                      DropRow{"otherKindBeforeAPicture",
                              {QStringLiteral("notes.txt"), QStringLiteral("red.bmp")},
                              true,
                              false,
                              true},
                      DropRow{"otherKind", {QStringLiteral("notes.txt")}, false, false, false}),
    RowName());

TEST_F(SettingsDropTest, severalFiles_settingsFirstTheLastHolding_thenEveryPictureInAWindowOfItsOwn)
{
    // Has a size and nothing else. After design.ini the size must be 33 from this file, while the
    // outline of 9 can only come from the first.
    writeFile(pathIn(QStringLiteral("later.ini")), "[Font]\r\nFontSize=33\r\n");
    QStringList pictures;
    for (const auto &[name, colour] :
         {std::pair{"a.bmp", qRgb(0, 0, 255)}, std::pair{"b.bmp", qRgb(0, 255, 0)},
          std::pair{"c.bmp", qRgb(9, 9, 9)}}) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(colour);
        pictures << pathIn(QLatin1String(name));
        ASSERT_TRUE(picture.save(pictures.back(), "BMP"));
    }
    // Pictures and settings files mixed, and one picture that cannot be read among them.
    ASSERT_TRUE(dropFiles(*settings, {pictures[0], pathIn(QStringLiteral("design.ini")), pictures[1],
                                      pathIn(QStringLiteral("broken.bmp")),
                                      pathIn(QStringLiteral("later.ini")), pictures[2]}));

    EXPECT_EQ(settings->sizeSlider()->value(), 33);
    EXPECT_EQ(settings->outlineWidthSlider()->value(), 9) << "the first file's own keys were read too";
    QStringList captions;
    for (ImageFrm *window : imageWindows())
        captions << window->windowTitle();
    // The three readable pictures get a window each, in the order of the drop; the broken one
    // between them leaves no gap and does not stop the last.
    EXPECT_EQ(captions,
              (QStringList{fileCaption(pictures[0]), fileCaption(pictures[1]), fileCaption(pictures[2])}));
    // The first picture takes the shared window; the others get windows beside it.
    EXPECT_EQ(images->sharedWindow()->windowTitle(), fileCaption(pictures[0]));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("broken.bmp")));
}

TEST_F(SettingsDropTest, settingsFileOnTheTextBox_loadsWithoutTypingItsName)
{
    settings->textBox()->setText(QStringLiteral("ABC"));
    // File managers offer the file's name as text too, which the box alone would type in.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pathIn(QStringLiteral("design.ini")))});
    data.setText(pathIn(QStringLiteral("design.ini")));
    // The events go straight to the text box, which by itself takes text; the window has to step
    // in ahead of it when files are offered.
    EXPECT_TRUE(dragAndDrop(*settings->textBox(), data));
    EXPECT_EQ(settings->sizeSlider()->value(), 77);
    EXPECT_EQ(settings->textBox()->text(), QStringLiteral("ABC"));
}

// The counterpart to the test above: without files in the data, the box handles the drop itself.
TEST_F(SettingsDropTest, textOnTheTextBox_isStillTyped)
{
    settings->textBox()->clear();
    QMimeData data;
    data.setText(QStringLiteral("XYZ"));
    EXPECT_TRUE(dragAndDrop(*settings->textBox(), data));
    EXPECT_EQ(settings->textBox()->text(), QStringLiteral("XYZ"));
}

TEST_F(SettingsDropTest, settingsFileWithoutTheProgramsKeys_isRefusedAndChangesNothing)
{
    const WindowState before = stateOf(*settings);
    // Accepted although the file is refused: the drop is taken first, and the refusal follows as a
    // message when the file is read.
    EXPECT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("foreign.ini"))}));
    EXPECT_EQ(stateOf(*settings), before);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QString::fromUtf16(u"設定を開く"));
}

TEST_F(SettingsDropTest, missingSettingsFile_isRefusedAndChangesNothing)
{
    const WindowState before = stateOf(*settings);
    // No file of this name was written, so acceptance cannot depend on the file being there.
    EXPECT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("gone.ini"))}));
    EXPECT_EQ(stateOf(*settings), before);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QString::fromUtf16(u"設定を開く"));
}

TEST_F(SettingsDropTest, unreadablePicture_isReportedAndOpensNoWindow)
{
    EXPECT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("broken.bmp"))}));
    // The file is read before a window is made, so a failure leaves none behind, not even an empty
    // one.
    EXPECT_EQ(images->sharedWindow(), nullptr);
    EXPECT_EQ(imageWindows().size(), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QString::fromUtf16(u"イメージを開く"));
}

TEST_F(SettingsDropTest, secondPicture_replacesTheFirstInTheSameSharedWindow)
{
    ASSERT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("red.bmp"))}));
    // Kept to show that the second drop reuses this very window; the count of 1 below rules out an
    // additional one.
    ImageFrm *shared = images->sharedWindow();
    QImage blue(3, 3, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(blue.save(pathIn(QStringLiteral("blue.bmp")), "BMP"));
    ASSERT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("blue.bmp"))}));
    EXPECT_EQ(images->sharedWindow(), shared);
    EXPECT_EQ(sharedColour(), qRgb(0, 0, 255));
    EXPECT_EQ(imageWindows().size(), 1);
}

TEST_F(SettingsDropTest, droppedFilesThatOpen_goToTheTopOfTheRecentFiles)
{
    QTemporaryDir configuration;
    ASSERT_TRUE(configuration.isValid());
    // The store lies in a folder apart from the one with the dropped files.
    RecentFiles recent(configuration.filePath(QStringLiteral("recent-files.ini")));
    settings->setRecentFiles(&recent);
    // Four separate drops in a fixed order: the picture comes later than the design and so stands
    // first, while the broken and the foreign file, though dropped last, must not be listed.
    EXPECT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("design.ini"))}));
    EXPECT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("red.bmp"))}));
    EXPECT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("broken.bmp"))}));
    EXPECT_TRUE(dropFiles(*settings, {pathIn(QStringLiteral("foreign.ini"))}));
    EXPECT_EQ(recent.files(),
              (QStringList{pathIn(QStringLiteral("red.bmp")), pathIn(QStringLiteral("design.ini"))}));
}

TEST(SettingsDropInTheProgram, program_letsTheSettingsWindowTakeDroppedPictures)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("red.bmp"));
    QImage red(6, 2, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(path, "BMP"));
    // The program builds its own windows here, so this covers how it connects the settings window
    // to the image windows, which the fixture otherwise does itself.
    Application program;
    program.Main();

    EXPECT_TRUE(dropFiles(program.settings(), {path}));
    QStringList captions;
    for (QMdiSubWindow *child : program.frame().workspace()->subWindowList())
        captions << child->windowTitle();
    // Only the presence of the caption is checked, as the frame holds other child windows too,
    // such as the one with the settings.
    EXPECT_TRUE(captions.contains(fileCaption(path)));
}

} // namespace
} // namespace glyfana::testing
