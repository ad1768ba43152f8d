/*
 * Sends drag and drop events to an image window and checks which files it takes and where they
 * open. The helper plays both halves of a drag, the fixture writes two good bitmaps, a broken one
 * and a settings file, and the rows combine them with the actions that the source offers. The
 * first local picture opens in the window itself and further ones are handed on to new windows.
 * Reading a file comes after the drop, so a drop can be accepted and its picture still fail to
 * load.
 */
#include "image_test_support.h"

#include "core/picture/picture_loader.h"
#include "support/named_rows.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// Sends a drag over target and, when the window takes it, the drop; then lets the opening run.
bool dragAndDrop(QWidget &target, const QList<QUrl> &urls, Qt::DropActions actions = Qt::CopyAction)
{
    // Both events keep only a pointer to this data, so it must live until the last of them has
    // been handled.
    QMimeData data;
    data.setUrls(urls);
    const QPointF inside(target.width() / 2.0, target.height() / 2.0);
    QDragEnterEvent enter(inside.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // Qt delivers a drop only to a widget that accepted the drag, so a refused drag ends here as
    // it would on a real desktop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(inside, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    // The opening waits in the event loop; without this call the tests would look at the window
    // before the picture is loaded.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

class PictureDropTest : public ImageWindowTest
{
protected:
    void SetUp() override
    {
        ImageWindowTest::SetUp();
        window = createWith(QStringLiteral("ABC"));
        ASSERT_NE(window, nullptr);
        QImage red(5, 3, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        ASSERT_TRUE(red.save(pathIn(QStringLiteral("red.bmp")), "BMP"));
        QImage blue(4, 4, QImage::Format_RGB32);
        blue.fill(qRgb(0, 0, 255));
        ASSERT_TRUE(blue.save(pathIn(QStringLiteral("blue.BMP")), "BMP"));
        // Its name and first two letters are those of a bitmap, so it passes a choice by file name
        // and fails only when it is read. The file is closed at the end of SetUp(), before a test
        // uses it.
        QFile broken(pathIn(QStringLiteral("broken.bmp")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("BM not a bitmap");
        QFile settingsFile(pathIn(QStringLiteral("design.ini")));
        ASSERT_TRUE(settingsFile.open(QIODevice::WriteOnly));
        settingsFile.write("[Settings]\nSize=20\n");
    }

    QUrl local(const char *name) const { return QUrl::fromLocalFile(pathIn(QLatin1String(name))); }

    // The colour of the loaded picture's top left pixel, or 0 when nothing is loaded.
    QRgb loadedColour() const
    {
        // Zero cannot be mistaken for a real colour here, since qRgb() always sets full alpha.
        return window->hasLoadedPicture() ? window->transparentPicture().pixel(0, 0) : 0;
    }

    ImageFrm *window = nullptr;
};

struct DropRow
{
    const char *name;
    std::vector<const char *> files; // local files; "http" stands for a web address
    Qt::DropActions actions;
    bool taken;
    // Compared only for rows that are taken; the others leave it 0.
    QRgb shown; // the loaded picture's colour when taken
};

class PictureDrop : public PictureDropTest, public ::testing::WithParamInterface<DropRow>
{
};

TEST_P(PictureDrop, drop_opensTheFirstLocalPictureAmongItsFilesIntoTheWindow)
{
    QList<QUrl> urls;
    for (const char *file : GetParam().files)
        urls << (QLatin1String(file) == QLatin1String("http")
                     ? QUrl(QStringLiteral("http://example.org/red.bmp"))
                     : local(file));
    const QString caption = window->windowTitle();

    EXPECT_EQ(dragAndDrop(*window, urls, GetParam().actions), GetParam().taken);
    EXPECT_EQ(window->hasLoadedPicture(), GetParam().taken);
    if (GetParam().taken) {
        EXPECT_EQ(loadedColour(), GetParam().shown);
    }
    // A drop into the window leaves its caption as it was, and a refused one brings up no message
    // either.
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_TRUE(messages.messages().empty());
}

// Web addresses and settings files are passed over and do not spoil a drop that also holds a
// picture. An offer of copying or linking is taken, one of moving alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Drops, PictureDrop,
    ::testing::Values(
        DropRow{"bitmap", {"red.bmp"}, Qt::CopyAction, true, qRgb(255, 0, 0)},
        DropRow{"upperCaseExtension", {"blue.BMP"}, Qt::CopyAction, true, qRgb(0, 0, 255)},
        DropRow{"severalFilesTakeTheFirst", {"blue.BMP", "red.bmp"}, Qt::CopyAction, true, qRgb(0, 0, 255)},
        DropRow{"webAddressBeforeAFile", {"http", "red.bmp"}, Qt::CopyAction, true, qRgb(255, 0, 0)},
        DropRow{"linkOnly", {"red.bmp"}, Qt::LinkAction, true, qRgb(255, 0, 0)},
        DropRow{"settingsFile", {"design.ini"}, Qt::CopyAction, false, 0},
        DropRow{
            "settingsFileBeforeAPicture", {"design.ini", "red.bmp"}, Qt::CopyAction, true, qRgb(255, 0, 0)},
        DropRow{"onlyAWebAddress", {"http"}, Qt::CopyAction, false, 0},
        DropRow{"moveOnly", {"red.bmp"}, Qt::MoveAction, false, 0}),
    RowName());

// The settings file is left out and the other two are handed on in the order of the drop. The
// broken bitmap is among them, so its contents are not judged at this stage.
TEST_F(PictureDropTest, severalPictures_theFirstHere_eachFurtherOneInAWindowOfItsOwn)
{
    ASSERT_TRUE(dragAndDrop(*window,
                            {local("blue.BMP"), local("design.ini"), local("red.bmp"), local("broken.bmp")},
                            Qt::CopyAction));
    EXPECT_EQ(loadedColour(), qRgb(0, 0, 255));
    EXPECT_EQ(windows.openedInNewWindows,
              (QStringList{pathIn(QStringLiteral("red.bmp")), pathIn(QStringLiteral("broken.bmp"))}));
}

TEST_F(PictureDropTest, dropThatMayMove_isTakenAsACopySoTheSourceKeepsItsFile)
{
    QMimeData data;
    data.setUrls({local("red.bmp")});
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    // With both actions offered and Shift held, Qt proposes a move, after which a source may
    // delete its file. The window has to set the copy itself, on the drag and again on the drop.
    QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(10, 10), actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}

TEST_F(PictureDropTest, unreadablePicture_isReportedAndKeepsTheWindowAsItWas)
{
    ASSERT_TRUE(dragAndDrop(*window, {local("red.bmp")}));
    // The drop counts as accepted although the file turns out to be unreadable; the failure shows
    // only in the message, and the red picture stays.
    ASSERT_TRUE(dragAndDrop(*window, {local("broken.bmp")}));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QString::fromUtf16(u"イメージを開く"));
    EXPECT_EQ(messages.messages()[0].icon, MessageBoxes::Icon::Exclamation);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(pathIn(QStringLiteral("broken.bmp"))));
    EXPECT_EQ(loadedColour(), qRgb(255, 0, 0));
}

} // namespace
} // namespace glyfana::testing
