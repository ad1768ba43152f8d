/*
 * Triggers the Copy entry of the image window's Edit menu and reads back the system clipboard. One
 * copy offers two forms side by side, a PNG that keeps transparency and a plain picture laid on
 * the ground colour, and each has a reader in the fixture. The clipboard is shared by the whole
 * process, so it is emptied before every test.
 */
#include "image_test_support.h"

#include "core/picture/picture_loader.h"
#include "core/picture/picture_view.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace glyfana::testing {
namespace {

class ClipboardTest : public ImageWindowTest
{
protected:
    void SetUp() override
    {
        ImageWindowTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    // The clipboard owns this data, so the pointer should be used at once and not kept across a
    // change of the clipboard.
    static const QMimeData *clipboardData() { return QGuiApplication::clipboard()->mimeData(); }

    // The PNG on the clipboard as a picture with straight alpha.
    static QImage clipboardPng()
    {
        const QMimeData *data = clipboardData();
        if (!data || !data->hasFormat(QStringLiteral("image/png")))
            return {};
        return QImage::fromData(data->data(QStringLiteral("image/png")), "PNG")
            .convertToFormat(QImage::Format_ARGB32);
    }

    // Reads the plain form, or gives a null picture when there is none. The conversion drops
    // alpha, so that it compares with RGB32 pictures.
    static QImage clipboardImage()
    {
        const QMimeData *data = clipboardData();
        if (!data || !data->hasImage())
            return {};
        return qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    }

    // Goes through the menu's action, so the test also covers its connection to the copying.
    static void copyFrom(ImageFrm &window)
    {
        window.findChild<QAction *>(QStringLiteral("MNU_E_C"))->trigger();
    }
};

TEST_F(ClipboardTest, editMenu_standsBetweenFileAndHelpWithCopy)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    QStringList titles;
    for (QMenu *menu : window->menus())
        titles << menu->title();
    EXPECT_EQ(titles, (QStringList{QString::fromUtf16(u"ファイル(&F)"), QString::fromUtf16(u"編集(&E)"),
                                   QString::fromUtf16(u"ヘルプ(&H)")}));
    const QList<QAction *> items = window->menus()[1]->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("MNU_E_C"));
    EXPECT_EQ(items[0]->text(), QString::fromUtf16(u"コピー(&C)"));
}

TEST_F(ClipboardTest, copy_putsTheLetteringAsPngWithAlphaAndAsAnOpaquePicture)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    copyFrom(*window);

    const QImage png = clipboardPng();
    ASSERT_EQ(png.size(), window->pictureSize());
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
    // Full alpha is the inside of the letters and partial alpha their smoothed edges; both must
    // occur in number, or the alpha would be a mere mask.
    int opaque = 0;
    int partial = 0;
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const int alpha = qAlpha(png.pixel(x, y));
            opaque += alpha == 255 ? 1 : 0;
            partial += alpha > 0 && alpha < 255 ? 1 : 0;
        }
    }
    EXPECT_GT(opaque, 100);
    EXPECT_GT(partial, 10);
    // Programs that take only plain pictures get what the window shows, on colour ①.
    EXPECT_EQ(clipboardImage(), window->picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ClipboardTest, copy_ofALoadedPictureKeepsItsAlphaAtItsNaturalSize)
{
    const PictureLoadResult loaded = loadPicture(QStringLiteral(GLYFANA_TEST_DATA "/pictures/qt.ico"));
    ASSERT_TRUE(loaded.ok());
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    window->showLoadedPicture(loaded);
    copyFrom(*window);

    // The PNG must equal the source pixel for pixel, alpha included, while the plain form has the
    // same picture composed onto the first colour.
    EXPECT_EQ(clipboardPng(), loaded.image.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(clipboardImage(), composeOnGround(loaded.image, window->design().colours[0]));
}

TEST_F(ClipboardTest, copy_ofAWindowWithoutPictureLeavesTheClipboardAlone)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    settings.design.ImageText = QStringLiteral("ABC");
    ImageFrm window(platform, settings, windows);
    window.show();
    // At this size no room is left for a picture, which the ASSERT below confirms before the copy.
    // The text put on the clipboard earlier would be lost if an empty picture were copied.
    window.resize(2, 10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.pictureSize().isEmpty());
    copyFrom(window);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
} // namespace glyfana::testing
