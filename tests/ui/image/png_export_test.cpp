/*
 * Exports the picture of an image window as PNG and checks the file, the dialog, the messages and
 * the menu and toolbar entries that start the export. Files are read back with Qt's reader and
 * compared with what the window shows, using a bounds scan and a blend written for the tests. The
 * whole export serves as the reference for the cropped one, which must be a cut from it. Settings
 * are changed before a window is made, because the window takes its design from them.
 */
#include "image_test_support.h"

#include "core/picture/picture_loader.h"
#include "support/named_rows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QToolBar>

#include <cstdlib>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// Read back by Qt's own reader with straight alpha, so the checks do not trust our writer.
QImage readPng(const QString &path)
{
    // A missing or unreadable file gives a null picture, which the tests use to tell whether
    // something was written.
    QImageReader reader(path, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

QAction *actionNamed(ImageFrm &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// The pixels with any alpha, found by a scan of the test's own.
QRect coveredBounds(const QImage &picture)
{
    // Starts empty, and uniting an empty rectangle with a pixel gives just that pixel. It is still
    // empty at the end when no pixel has any alpha.
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Straight-alpha "over" of one pixel onto an opaque ground.
QRgb over(QRgb top, QRgb ground)
{
    // Adding 127 before dividing by 255 rounds to the nearest value. With alpha 128, 200 over 100
    // gives (25600 + 12700 + 127) / 255 = 150.
    const int a = qAlpha(top);
    const auto mix = [a](int upper, int lower) { return (upper * a + lower * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(top), qRed(ground)), mix(qGreen(top), qGreen(ground)),
                mix(qBlue(top), qBlue(ground)));
}

// Each channel is judged by itself and alpha is ignored.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class PngExportTest : public ImageWindowTest
{
protected:
    // Runs one export command with the dialog answering name, and reads what it wrote.
    QImage exportAs(ImageFrm &window, const char *command, const QString &name)
    {
        // The name is answered without an extension and read back with one, so each use also
        // checks that the command adds ".png".
        dialogs.answerOk(pathIn(name));
        actionNamed(window, command)->trigger();
        return readPng(pathIn(name + QStringLiteral(".png")));
    }
};

TEST_F(PngExportTest, wholeExport_isTransparentOnTheGroundOpaqueInsideAndPartialAtTheEdges)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QImage png = exportAs(*window, "MNU_F_P", QStringLiteral("ABC"));
    ASSERT_EQ(png.size(), window->pictureSize());
    const QImage shown = window->picture().convertToFormat(QImage::Format_RGB32);
    // The export leaves the ground out, so it has to be laid under the pixels again before they
    // can be compared with the window.
    const QRgb ground = rgbOf(window->design().colours[0]);

    // Two opposite corners stand for the ground, which the lettering of this text does not reach.
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(png.pixel(png.width() - 1, png.height() - 1)), 0);
    int opaque = 0;
    int partial = 0;
    int mismatches = 0;
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const QRgb pixel = png.pixel(x, y);
            const int alpha = qAlpha(pixel);
            opaque += alpha == 255 ? 1 : 0;
            partial += alpha > 0 && alpha < 255 ? 1 : 0;
            // Laid on colour ① the export is the picture the window shows.
            if (!near(over(pixel, ground), shown.pixel(x, y), 2))
                ++mismatches;
            // Where the window shows a layer's own colour unmixed, the layer covers fully.
            for (size_t slot = 1; slot < 5; ++slot) {
                // Slot 0 is the ground and is left out. The check needs the other colours to
                // differ from it: a layer in the ground's colour would demand full alpha from
                // transparent pixels.
                if (shown.pixel(x, y) == rgbOf(window->design().colours[slot])) {
                    EXPECT_EQ(alpha, 255) << x << "," << y;
                }
            }
        }
    }
    // The counts keep the comparison honest: they show that the export has solid letters and
    // smoothed edges, not just one or the other.
    EXPECT_GT(opaque, 100);
    EXPECT_GT(partial, 10);
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(messages.messages().empty());
}

struct CropRow
{
    const char *name;
    QString text;
    float size;
    int type;
    bool marginsWhole; // the lettering keeps 8 pixels from every edge of the picture
};

class PngCrop : public PngExportTest, public ::testing::WithParamInterface<CropRow>
{
};

TEST_P(PngCrop, croppedExport_isTheCoveredBoundsGrownByEightPixelsInsideThePicture)
{
    // Both settings must stand before createWith(), so that the window is built with them.
    settings.design.ImageSpec.Size = GetParam().size;
    settings.type = GetParam().type;
    ImageFrm *window = createWith(GetParam().text);
    ASSERT_NE(window, nullptr);
    const QImage whole = exportAs(*window, "MNU_F_P", QStringLiteral("whole"));
    const QImage cut = exportAs(*window, "MNU_F_T", QStringLiteral("cut"));
    ASSERT_FALSE(whole.isNull());
    ASSERT_FALSE(cut.isNull());

    // Bounds 40 pixels wide starting at x = 20 grow to 56 pixels starting at x = 12. Where the
    // eight pixels would pass the edge, the intersection keeps only what lies inside the picture.
    const QRect bounds = coveredBounds(whole);
    // Nothing covered leaves nothing to cut to: the whole picture is written.
    const QRect expected =
        bounds.isEmpty() ? whole.rect() : bounds.adjusted(-8, -8, 8, 8).intersected(whole.rect());
    EXPECT_EQ(cut.size(), expected.size());
    EXPECT_EQ(cut, whole.copy(expected));
    // With whole margins the cut is 16 pixels larger each way and the lettering starts at (8, 8).
    // The general rule above also holds for rows without them.
    if (GetParam().marginsWhole) {
        EXPECT_EQ(cut.size(), bounds.size() + QSize(16, 16));
        EXPECT_EQ(coveredBounds(cut), QRect(QPoint(8, 8), bounds.size()));
    }
}

// The last two rows are free of the stricter check: six full blocks at size 100 may run to the
// picture's edges, and bounds without a covered pixel select the whole picture.
INSTANTIATE_TEST_SUITE_P(Designs, PngCrop,
                         ::testing::Values(CropRow{"smallText", QStringLiteral("ABC"), 30, 1, true},
                                           CropRow{"shadowType", QStringLiteral("ABC"), 30, 4, true},
                                           CropRow{"letteringPastTheEdges", QString::fromUtf16(u"■■■■■■"),
                                                   100, 1, false},
                                           CropRow{"nothingDrawn", QStringLiteral("ABC"), 30, 6, false}),
                         RowName());

TEST_F(PngExportTest, croppedExportOverAGroundPicture_followsTheLetteringAndKeepsTheGround)
{
    ImageFrm *plainWindow = createWith(QStringLiteral("ABC"));
    ASSERT_NE(plainWindow, nullptr);
    // Exported before the ground picture enters the settings, so that its size depends on the
    // lettering alone.
    const QImage plainCut = exportAs(*plainWindow, "MNU_F_T", QStringLiteral("plain"));
    QImage ground(8, 8, QImage::Format_RGB32);
    ground.fill(qRgb(10, 200, 30));
    settings.design.effects.ground = GroundPicture{ground, GroundFit::Tile, {}, false};
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QImage cut = exportAs(*window, "MNU_F_T", QStringLiteral("grounded"));
    ASSERT_FALSE(cut.isNull());
    // The tiled ground covers every pixel, so bounds taken from the finished picture would be the
    // whole of it. An equal size shows that the cut follows the lettering, and the corner pixel
    // that the ground is kept in its margin.
    EXPECT_EQ(cut.size(), plainCut.size());
    EXPECT_LT(cut.width(), window->pictureSize().width());
    EXPECT_EQ(cut.pixel(0, 0), qRgb(10, 200, 30));
}

TEST_F(PngExportTest, loadedPicture_isWrittenAtItsNaturalSizeWithItsOwnAlpha)
{
    // The icon's mask leaves pixels without colour: they must stay transparent.
    const PictureLoadResult loaded = loadPicture(QStringLiteral(GLYFANA_TEST_DATA "/pictures/qt.ico"));
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    // Makes the picture area narrower than the icon, so that an export of only the visible part
    // would be caught below.
    window->parentWidget()->resize(40, 60);
    QCoreApplication::processEvents();
    window->showLoadedPicture(loaded);

    const QImage png = exportAs(*window, "MNU_F_P", QStringLiteral("loaded"));
    EXPECT_GT(png.width(), window->pictureSize().width());
    EXPECT_EQ(png, loaded.image.convertToFormat(QImage::Format_ARGB32));
    // Makes sure that the icon has transparent pixels at all; without one, the equality above
    // would say nothing about transparency.
    bool anyTransparent = false;
    for (int y = 0; y < png.height() && !anyTransparent; ++y) {
        for (int x = 0; x < png.width() && !anyTransparent; ++x)
            anyTransparent = qAlpha(png.pixel(x, y)) == 0;
    }
    EXPECT_TRUE(anyTransparent);
}

TEST_F(PngExportTest, invertingCursorPixels_invertTheShownGroundAndShowOnTransparency)
{
    const PictureLoadResult loaded = loadPicture(QStringLiteral(GLYFANA_TEST_DATA "/pictures/ibeam16.ico"));
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    window->showLoadedPicture(loaded);

    const QRgb ground = toQColor(window->design().colours[0]).rgb();
    // The XOR flips the three colour channels and the OR restores full alpha: a white ground turns
    // black, and 0xFF102030 becomes 0xFFEFDFCF.
    EXPECT_EQ(window->picture().pixel(7, 8), (ground ^ 0xFFFFFFu) | 0xFF000000u);
    EXPECT_EQ(window->picture().pixel(6, 8), ground);
    const QImage png = exportAs(*window, "MNU_F_P", QStringLiteral("cursor"));
    // A PNG cannot store a pixel that inverts what lies below it. The inverting pixel is written
    // as opaque black and its neighbour, which shows the ground in the window, as opaque white.
    EXPECT_EQ(png.pixel(7, 8), qRgb(0, 0, 0));
    EXPECT_EQ(png.pixel(6, 8), qRgb(255, 255, 255));
}

struct ProposalRow
{
    const char *name;
    QString text;
    QString proposed;
};

class PngProposal : public PngExportTest, public ::testing::WithParamInterface<ProposalRow>
{
};

TEST_P(PngProposal, exportDialog_asksWithThePngFilterAndTheSaveCommandsName)
{
    // The proposed name comes from this text, so it is set before the window is made. No answer is
    // scripted: the request alone is checked, and the folder must stay empty.
    text1.setText(GetParam().text);
    ImageFrm window(platform, settings, windows);
    window.show();
    window.exportPngFile(false);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ScriptedDialogs::Shown &shown = dialogs.shown().front();
    EXPECT_EQ(shown.kind, ScriptedDialogs::Shown::Kind::Save);
    EXPECT_EQ(shown.request.filter, QString::fromUtf16(u"PNG画像(*.png)|*.png"));
    EXPECT_EQ(shown.request.defaultExt, QStringLiteral("png"));
    EXPECT_EQ(shown.request.fileName, GetParam().proposed);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// A slash would lead into another folder and ".." names the parent folder, so neither can be a
// file name; both fall back to the untitled name.
INSTANTIATE_TEST_SUITE_P(
    Texts, PngProposal,
    ::testing::Values(ProposalRow{"plain", QStringLiteral("ABC"), QStringLiteral("ABC")},
                      ProposalRow{"slash", QStringLiteral("a/b"), QString::fromUtf16(u"無題")},
                      ProposalRow{"dotDot", QStringLiteral(".."), QString::fromUtf16(u"無題")}),
    RowName());

// The answers are used in order: the first rejects the name, the second accepts. Only this error
// leads to a second dialog without a message; the other failure tested below is reported.
TEST_F(PngExportTest, rejectedProposal_isAskedAgainAsUntitled)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    dialogs.answerFailure(DialogOutcome::kInvalidFileNameError, QStringLiteral("bad name"));
    dialogs.answerOk(pathIn(QStringLiteral("chosen")));
    window->exportPngFile(true);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].request.fileName, QString::fromUtf16(u"無題"));
    EXPECT_FALSE(readPng(pathIn(QStringLiteral("chosen.png"))).isNull());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PngExportTest, cancelledDialog_writesNothingAndSaysNothing)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    dialogs.answerCancel();
    window->exportPngFile(false);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(PngExportTest, failedDialog_isReportedUnderTheExportTitle)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    // This code is not the one for an invalid name, so the dialog's description goes straight into
    // a message.
    dialogs.answerFailure(28737, QStringLiteral("dialog broke"));
    window->exportPngFile(false);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QString::fromUtf16(u"PNG書き出し"));
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("dialog broke"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(PngExportTest, unwritablePath_isReportedAndWritesNothing)
{
    // A path below a regular file cannot be created, which makes the write fail without depending
    // on access rights. The inner block closes the file, so its text is on disk before the export.
    const QString plain = pathIn(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QString target = plain + QStringLiteral("/ABC.png");
    dialogs.answerOk(target);
    window->exportPngFile(true);

    ASSERT_EQ(messages.messages().size(), 1u);
    const RecordingMessageBoxes::Message &message = messages.messages()[0];
    EXPECT_EQ(message.title, QString::fromUtf16(u"PNG書き出し"));
    EXPECT_EQ(message.icon, MessageBoxes::Icon::Exclamation);
    // The path is shown with the separators of the platform, so the expected text is converted in
    // the same way.
    EXPECT_TRUE(message.text.startsWith(QDir::toNativeSeparators(target) + QLatin1Char('\n')));
    EXPECT_TRUE(message.text.contains(QString::fromUtf16(u"PNG形式で書き出せませんでした。")));
    // The failed export must leave no partial or temporary file, and the file standing in the way
    // must keep its contents.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("plain")});
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a folder"));
}

TEST_F(PngExportTest, existingFile_isReplacedByTheExport)
{
    const QString target = pathIn(QStringLiteral("ABC.png"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    // The old text is no PNG, so a picture of the right size can be read only if the export
    // replaced it.
    EXPECT_EQ(exportAs(*window, "MNU_F_P", QStringLiteral("ABC")).size(), window->pictureSize());
}

// Separators become "-", so the list fixes their places along with the order of the entries. A new
// entry in the File menu has to be added here too.
TEST_F(PngExportTest, exportEntries_followTheFileMenusOwnItemsWithTheirCaptions)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    QStringList captions;
    for (QAction *action : window->menus().front()->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions, (QStringList{QString::fromUtf16(u"イメージファイルを開く(&O)"),
                                     QString::fromUtf16(u"イメージをファイルへ保存(&S)"), QStringLiteral("-"),
                                     QString::fromUtf16(u"イメージを閉じる(&C)"), QStringLiteral("-"),
                                     QString::fromUtf16(u"PNG形式で書き出す(&P)..."),
                                     QString::fromUtf16(u"PNG形式で書き出す(余白で切り抜く)(&T)..."),
                                     QString::fromUtf16(u"SVG形式で書き出す(&V)..."),
                                     QString::fromUtf16(u"PDF形式で書き出す(&D)..."),
                                     QString::fromUtf16(u"文字に合わせる(&F)")}));
}

TEST_F(PngExportTest, thirdToolbarButton_exportsTheWholePictureAsPng)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    auto *toolbar = window->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    const QList<QAction *> buttons = toolbar->actions();
    // The fit command's button follows it.
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons[2]->toolTip(), QString::fromUtf16(u"PNG形式で書き出す"));
    const QImage icon = buttons[2]->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(icon.size(), QSize(16, 16));
    // Two pixels that differ show that the icon has something drawn on it and is not one flat
    // colour.
    EXPECT_NE(icon.pixel(8, 8), icon.pixel(1, 1));

    dialogs.answerOk(pathIn(QStringLiteral("button")));
    buttons[2]->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].request.defaultExt, QStringLiteral("png"));
    // The file has the full size of the picture, so the button runs the whole export and not the
    // cropped one.
    EXPECT_EQ(readPng(pathIn(QStringLiteral("button.png"))).size(), window->pictureSize());
}

} // namespace
} // namespace glyfana::testing
