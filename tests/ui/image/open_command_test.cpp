/*
 * Drives the commands that open a picture file and checks what the window then shows, says and
 * reports. A test first queues the answer of the scripted file dialog, then runs the command, and
 * afterwards reads the recorded dialogs, the recorded message boxes and the painted pixels.
 * Pictures come from the test data folder, from Qt's writers or from bytes built here by hand, so
 * that skipped pixels, stale checksums and headers without pixels can be produced at will. The
 * later tests do the same for the one shared window, whose caption shows either a number or the
 * path of its picture.
 */
#include "image_test_support.h"

#include "core/picture/bmp_writer.h"
#include "core/picture/picture_loader.h"
#include "support/common_formats.h"
#include "support/file_helpers.h"
#include "support/named_rows.h"
#include "ui/image/image_file_dialog.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// The folder is joined by literal concatenation at compile time, so GLYFANA_TEST_DATA must be
// defined as a string literal.
QString dataFile(const char *name)
{
    return QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QLatin1String(name);
}

// The ASSERT needs a function returning void and leaves only this helper, so a caller runs on
// after a failed open. The file is closed when the helper returns, which puts the bytes on disk
// before a command reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Appends the lowest byte first, as BMP headers need: 2835 is 0x0B13, so four bytes give 13 0B 00
// 00. With fewer bytes the upper part of the value is dropped. More than four would shift a 32-bit
// value by its full width, which C++ leaves undefined.
void putLittle(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 3 × 2 run-length bitmap (8 bits) whose bottom row skips its middle pixel with a delta and
// whose top row ends the bitmap at once: red, skip, blue below, nothing above.
QByteArray rle8WithSkips()
{
    // Each pair is a count and a palette index; a count of zero starts an escape. One pixel of
    // index 0, a delta of one to the right and none up, one pixel of index 1, end of line, end of
    // bitmap: 12 bytes in all.
    const QByteArray runs = QByteArray::fromHex("0100"
                                                "00020100"
                                                "0101"
                                                "0000"
                                                "0001");
    const quint32 paletteBytes = 2 * 4;
    // 14 bytes of file header, 40 of info header and 8 of palette put the runs at byte 62, so the
    // file size written below is 62 + 12 = 74.
    const quint32 offset = 14 + 40 + paletteBytes;
    QByteArray out("BM");
    putLittle(out, offset + static_cast<quint32>(runs.size()), 4);
    putLittle(out, 0, 4);
    putLittle(out, offset, 4);
    putLittle(out, 40, 4);
    putLittle(out, 3, 4);
    // A positive height means that rows are stored from the bottom up, so the first row of the
    // runs is the one painted at y = 1.
    putLittle(out, 2, 4);
    putLittle(out, 1, 2);
    putLittle(out, 8, 2);
    putLittle(out, 1, 4); // run-length, 8 bits
    putLittle(out, static_cast<quint32>(runs.size()), 4);
    putLittle(out, 2835, 4);
    putLittle(out, 2835, 4);
    // The count of palette entries must agree with the two written below. Zero would mean the full
    // 256 entries of an 8-bit bitmap, and the runs would no longer follow the palette.
    putLittle(out, 2, 4);
    putLittle(out, 0, 4);
    out.append(QByteArray::fromHex("0000ff00"
                                   "ff000000")); // red, blue (blue, green, red, 0)
    out.append(runs);
    return out;
}

// The headers of a 24-bit BMP of this size with no pixels after them.
QByteArray bmpHeaderOnly(quint32 width, quint32 height)
{
    // 54 is both the file size and the pixel offset, since the 14 and 40 bytes of headers are all
    // there is. The width and height are therefore claims that no data backs.
    QByteArray out("BM");
    putLittle(out, 54, 4);
    putLittle(out, 0, 4);
    putLittle(out, 54, 4);
    putLittle(out, 40, 4);
    putLittle(out, width, 4);
    putLittle(out, height, 4);
    putLittle(out, 1, 2);
    putLittle(out, 24, 2);
    // The last six fields of the info header, 24 bytes, stay zero; they bring the length to
    // exactly 54.
    for (int field = 0; field < 6; ++field)
        putLittle(out, 0, 4);
    return out;
}

class OpenCommandTest : public ImageWindowTest
{
protected:
    // Keeps the new window in the field and returns it. The check is an EXPECT because ASSERT
    // cannot stand in a function that returns a value.
    ImageFrm &openedWindow()
    {
        window = createWith(QStringLiteral("ABC"));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Null until openedWindow() has run.
    ImageFrm *window = nullptr;
};

// No answer is scripted, because only the recorded request matters. The expected filter is built
// by the same two functions from the formats installed, so the test holds whichever image plugins
// Qt has.
TEST_F(OpenCommandTest, openDialog_isAskedWithTheImageFilterThenTheCommonFormatsAndNoName)
{
    openedWindow().openPictureFile();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto &shown = dialogs.shown().front();
    EXPECT_EQ(shown.kind, ScriptedDialogs::Shown::Kind::Open);
    EXPECT_TRUE(shown.request.fileName.isEmpty());
    EXPECT_EQ(shown.request.filter, withInstalledCommonFormats(imageFileFilter()));
    EXPECT_EQ(shown.request.defaultExt, QStringLiteral("bmp"));
    EXPECT_EQ(shown.request.flags, 4);
}

// A picture in one of the common formats, made in the test: by Qt's writer where it has one, or
// as the bytes of a one-pixel GIF.
struct CommonFormatCase
{
    const char *name;
    const char *fileName;
    const char *writer; // null: the file is `bytes`
    QByteArray bytes;
    // The largest difference allowed in each colour channel, on the scale of 0 to 255.
    int tolerance; // lossy formats come back near the colour written
};

// The length is passed because the data holds zero bytes, at the first of which a plain C string
// would end. The two pieces have 19 and 16 bytes; a change to either must change the 35 too.
QByteArray onePixelRedGif()
{
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                      35);
}

// Joins the window fixture with the row, so that one test body can use both GetParam() and
// openedWindow().
class CommonFormatOpen : public OpenCommandTest, public ::testing::WithParamInterface<CommonFormatCase>
{
};

TEST_P(CommonFormatOpen, picture_opensAtItsNaturalSizeAndColours)
{
    const CommonFormatCase &row = GetParam();
    const QString path = pathIn(QLatin1String(row.fileName));
    // The size of the GIF, which has no writer row; the branch for written pictures replaces it.
    QSize size(1, 1);
    if (row.writer) {
        // Qt's image formats are plugins and may not be installed, so a missing writer skips the
        // row instead of failing it.
        if (!QImageWriter::supportedImageFormats().contains(row.writer))
            GTEST_SKIP() << "no writer for " << row.writer;
        QImage picture(7, 5, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        size = picture.size();
        ASSERT_TRUE(picture.save(path, row.writer));
    } else {
        writeFile(path, row.bytes);
    }
    dialogs.answerOk(path);
    ImageFrm &shown = openedWindow();
    shown.openPictureFile();

    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(messages.messages().empty()) << messages.messages().front().text.toStdString();
    ASSERT_TRUE(shown.hasLoadedPicture());
    EXPECT_EQ(shown.loadedPictureSize(), size);
    const QColor corner = QColor::fromRgb(paintedPicture(shown).pixel(0, 0));
    EXPECT_NEAR(corner.red(), 255, row.tolerance);
    EXPECT_NEAR(corner.green(), 0, row.tolerance);
    EXPECT_NEAR(corner.blue(), 0, row.tolerance);
    EXPECT_EQ(windows.usedFiles, std::vector<QString>{path});
}

// The lossless rows must return exact red. At a tolerance of 8 the JPEG and WebP rows accept a red
// channel from 247 up and the other channels up to 8.
INSTANTIATE_TEST_SUITE_P(Formats, CommonFormatOpen,
                         ::testing::Values(CommonFormatCase{"png", "red.png", "png", {}, 0},
                                           CommonFormatCase{"jpeg", "red.jpg", "jpeg", {}, 8},
                                           CommonFormatCase{"webp", "red.webp", "webp", {}, 8},
                                           CommonFormatCase{"tiff", "red.tif", "tiff", {}, 0},
                                           CommonFormatCase{"gif", "red.gif", nullptr, onePixelRedGif(), 0}),
                         RowName());

TEST_F(OpenCommandTest, pngWithABrokenChunk_isRefusedByTheCheckerWithAMessage)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = pathIn(QStringLiteral("broken.png"));
    ASSERT_TRUE(picture.save(path, "png"));
    // The signature takes 8 bytes, the chunk's length and type 4 each and the width 4 more, so
    // byte 20 is the top byte of the height. It turns from 0x00 to 0x40 while the stored checksum
    // stays.
    QByteArray bytes = readAll(path);
    // The header chunk's checksum no longer matches.
    bytes[20] = static_cast<char>(bytes[20] ^ 0x40);
    writeFile(path, bytes);
    dialogs.answerOk(path);
    ImageFrm &shown = openedWindow();
    shown.openPictureFile();

    EXPECT_FALSE(shown.hasLoadedPicture());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(path));
}

TEST_F(OpenCommandTest, ownBmp_showsAtTheTopLeftOnColourOne)
{
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(QColor(10, 20, 30));
    // The odd pixel lies in the lower row, so a picture painted upside down would fail, and its
    // three unequal channels would show a swap of red and blue.
    small.setPixel(1, 1, qRgb(200, 100, 50));
    const QString path = pathIn(QStringLiteral("small.bmp"));
    ASSERT_TRUE(saveBmp(small, path).ok);
    dialogs.answerOk(path);
    ImageFrm &shown = openedWindow();
    const QString caption = shown.windowTitle();
    shown.openPictureFile();

    ASSERT_TRUE(shown.hasLoadedPicture());
    const QImage painted = paintedPicture(shown);
    ASSERT_EQ(painted.size(), QSize(317, 109));
    EXPECT_EQ(painted.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(painted.pixel(1, 1), qRgb(200, 100, 50));
    EXPECT_EQ(painted.pixel(2, 1), qRgb(10, 20, 30));
    // The three ground checks take the first column right of the 3 × 2 picture, the first row
    // below it and the far corner of the 317 × 109 area.
    const QRgb ground = rgbOf(shown.design().colours[0]);
    EXPECT_EQ(painted.pixel(3, 0), ground);
    EXPECT_EQ(painted.pixel(0, 2), ground);
    EXPECT_EQ(painted.pixel(316, 108), ground);
    // Opening from the window's own command leaves its caption alone, unlike opening into the
    // shared window, which puts the path there.
    EXPECT_EQ(shown.windowTitle(), caption);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(windows.usedFiles, std::vector<QString>{path}) << "for the list of recent files";
}

// Palette entry 0 is red, so a loader that filled skipped pixels with index 0 would paint them
// red. Ground at the skipped pixel and across the whole upper row shows that they stay without
// colour.
TEST_F(OpenCommandTest, runLengthSkips_showTheGround)
{
    const QString path = pathIn(QStringLiteral("skips.rle"));
    writeFile(path, rle8WithSkips());
    dialogs.answerOk(path);
    ImageFrm &shown = openedWindow();
    shown.openPictureFile();

    ASSERT_TRUE(shown.hasLoadedPicture()) << messages.messages().size();
    const QImage painted = paintedPicture(shown);
    const QRgb ground = rgbOf(shown.design().colours[0]);
    EXPECT_EQ(painted.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(painted.pixel(1, 1), ground);
    EXPECT_EQ(painted.pixel(2, 1), qRgb(0, 0, 255));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(painted.pixel(x, 0), ground) << x;
}

struct KindRow
{
    const char *name;
    const char *file;
};

class OpenKind : public OpenCommandTest, public ::testing::WithParamInterface<KindRow>
{
};

TEST_P(OpenKind, pictureFile_isShownAsLoadedAndSavedAsShown)
{
    const QString path = dataFile(GetParam().file);
    // The loader's own result is the reference, so this test checks showing and saving, not
    // whether the decoding is right.
    const PictureLoadResult loaded = loadPicture(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    dialogs.answerOk(path);
    ImageFrm &shown = openedWindow();
    shown.openPictureFile();
    ASSERT_TRUE(shown.hasLoadedPicture());
    EXPECT_TRUE(messages.messages().empty());

    // Where the file has a pixel it shows blended over colour ①; everywhere else colour ①.
    const QImage painted = paintedPicture(shown);
    const QColor ground = toQColor(shown.design().colours[0]);
    // This format has straight alpha, which the blend below needs: the colour channels are not yet
    // multiplied by their alpha.
    const QImage source = loaded.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            QColor expected = ground;
            if (x < source.width() && y < source.height()) {
                const QColor pixel = source.pixelColor(x, y);
                const double alpha = pixel.alphaF();
                // With alpha 0.5, a channel of 1.0 over a ground of 0.2 gives 0.5 + 0.1 = 0.6.
                expected = QColor::fromRgbF(pixel.redF() * alpha + ground.redF() * (1 - alpha),
                                            pixel.greenF() * alpha + ground.greenF() * (1 - alpha),
                                            pixel.blueF() * alpha + ground.blueF() * (1 - alpha));
            }
            const QColor actual = painted.pixelColor(x, y);
            // One step of difference allows for rounding between this floating-point blend and the
            // painted one. ASSERT ends the test at the first bad pixel instead of reporting every
            // one of them.
            ASSERT_LE(std::abs(actual.red() - expected.red()), 1) << x << "," << y;
            ASSERT_LE(std::abs(actual.green() - expected.green()), 1) << x << "," << y;
            ASSERT_LE(std::abs(actual.blue() - expected.blue()), 1) << x << "," << y;
        }
    }

    const QString saved = pathIn(QStringLiteral("saved.bmp"));
    dialogs.answerOk(saved);
    shown.savePictureFile();
    // The saved file holds the painted area, already blended onto the ground, not the source at
    // its own size and alpha. Both sides need one pixel format, since comparing QImages of
    // different formats does not compare colours alone.
    EXPECT_EQ(QImageReader(saved, "bmp").read().convertToFormat(QImage::Format_RGB32), painted);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenKind,
                         ::testing::Values(KindRow{"bmp4", "ref4.bmp"}, KindRow{"rle4", "rle4.rle"},
                                           KindRow{"rle8", "rle8.rle"}, KindRow{"icon", "qt.ico"},
                                           KindRow{"cursor", "mono32.cur"}),
                         RowName());

struct BrokenRow
{
    const char *name;
    QByteArray bytes; // written to the file; a null array leaves no file at all
};

class OpenBroken : public OpenCommandTest, public ::testing::WithParamInterface<BrokenRow>
{
};

// A refusal must leave the pixels, the caption and the list of used files as they were, so the
// first two are taken before the command runs.
TEST_P(OpenBroken, unreadableFile_isRefusedAndChangesNothing)
{
    const QString path = pathIn(QStringLiteral("broken.bmp"));
    if (!GetParam().bytes.isNull())
        writeFile(path, GetParam().bytes);
    ImageFrm &shown = openedWindow();
    const QImage before = paintedPicture(shown);
    const QString caption = shown.windowTitle();
    dialogs.answerOk(path);
    shown.openPictureFile();

    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージを開く"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
    // The expected reason comes from loading the same file again, so the file must not change
    // between the command and this line.
    EXPECT_EQ(messages.messages().front().text, path + QLatin1Char('\n') + loadPicture(path).error.text());
    EXPECT_FALSE(shown.hasLoadedPicture());
    EXPECT_EQ(paintedPicture(shown), before);
    EXPECT_EQ(shown.windowTitle(), caption);
    EXPECT_TRUE(windows.usedFiles.empty());
}

// QByteArray() is null and leaves no file, while QByteArray("") is empty but not null and writes a
// file of zero bytes. The last row's header claims 16000 × 16000 pixels, 768,000,000 bytes at
// three bytes each, in a file of 54 bytes.
INSTANTIATE_TEST_SUITE_P(Files, OpenBroken,
                         ::testing::Values(BrokenRow{"missing", QByteArray()},
                                           BrokenRow{"empty", QByteArray("")},
                                           BrokenRow{"text", QByteArray("not a picture at all")},
                                           BrokenRow{"truncatedHeader", QByteArray("BM\x10\x00\x00\x00", 6)},
                                           BrokenRow{"tooWide", bmpHeaderOnly(20000, 1)},
                                           BrokenRow{"tooLarge", bmpHeaderOnly(16000, 16000)}),
                         RowName());

// The failed second open must not clear what the first one loaded, so the reference is painted
// between the two.
TEST_F(OpenCommandTest, brokenFileAfterAPicture_keepsThePicture)
{
    dialogs.answerOk(dataFile("ref4.bmp"));
    ImageFrm &shown = openedWindow();
    shown.openPictureFile();
    const QImage loaded = paintedPicture(shown);
    dialogs.answerOk(pathIn(QStringLiteral("missing.bmp")));
    shown.openPictureFile();
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(paintedPicture(shown), loaded);
}

TEST_F(OpenCommandTest, cancelledDialog_changesNothingAndSaysNothing)
{
    dialogs.answerCancel();
    ImageFrm &shown = openedWindow();
    shown.openPictureFile();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(shown.hasLoadedPicture());
}

// The message is exactly the description given by the dialog: no path is put before it, and the
// error number does not appear.
TEST_F(OpenCommandTest, dialogFailure_isReportedWithItsDescription)
{
    dialogs.answerFailure(28660, QStringLiteral("the dialog broke"));
    ImageFrm &shown = openedWindow();
    shown.openPictureFile();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().text, QStringLiteral("the dialog broke"));
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージを開く"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
    EXPECT_FALSE(shown.hasLoadedPicture());
}

// The space before the dash is an ordinary one here, while captions with a path have the wide
// U+3000 in that place. The two forms must not be merged.
QString numbered(int number)
{
    return QString::fromUtf16(u"イメージ - ") + QString::number(number);
}

// The first use makes the window even though its dialog is cancelled, and the later ones must
// return the same pointer. The captions run 1, path, 2: in these tests the number is one more than
// the windows that stood before the use.
TEST_F(ImageWindowTest, sharedWindow_isMadeOnceAndNumberedAtEveryUse)
{
    text1.setText(QStringLiteral("ABC"));
    dialogs.answerCancel();
    commands.openIntoSharedWindow();
    ImageFrm *shared = commands.sharedWindow();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->windowTitle(), numbered(1));
    EXPECT_EQ(windows.area.subWindowList().size(), 1);
    // With no picture loaded the shared window shows the lettering of its design, drawn here again
    // for comparison.
    EXPECT_EQ(paintedPicture(*shared), PrintFont(shared->design(), 1, shared->pictureSize()));

    const QString path = dataFile("ref4.bmp");
    dialogs.answerOk(path);
    commands.openIntoSharedWindow();
    EXPECT_EQ(commands.sharedWindow(), shared);
    EXPECT_EQ(windows.area.subWindowList().size(), 1);
    EXPECT_EQ(shared->windowTitle(), QString::fromUtf16(u"イメージ\u3000- ") + path);
    EXPECT_TRUE(shared->hasLoadedPicture());

    dialogs.answerCancel();
    commands.openIntoSharedWindow();
    EXPECT_EQ(shared->windowTitle(), numbered(2));
}

// The window is made although the file cannot be read, so the number from this use stays as its
// caption.
TEST_F(ImageWindowTest, sharedWindowWithAnUnreadableFile_keepsItsNumberedCaption)
{
    text1.setText(QStringLiteral("ABC"));
    dialogs.answerOk(pathIn(QStringLiteral("missing.bmp")));
    commands.openIntoSharedWindow();
    ImageFrm *shared = commands.sharedWindow();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->windowTitle(), numbered(1));
    EXPECT_FALSE(shared->hasLoadedPicture());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージを開く"));
}

TEST_F(ImageWindowTest, closedSharedWindow_isMadeAgainAtTheNextUse)
{
    // This other window stays open throughout. It makes the shared one number 2 both times and
    // accounts for one of the two windows at the end.
    createWith(QStringLiteral("ABC"));
    dialogs.answerCancel();
    commands.openIntoSharedWindow();
    QPointer<ImageFrm> first = commands.sharedWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), numbered(2));
    first->closeWindow();
    // Closing only schedules the deletion; it has to run before the pointers can be seen to become
    // null.
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(commands.sharedWindow(), nullptr);

    dialogs.answerCancel();
    commands.openIntoSharedWindow();
    ASSERT_NE(commands.sharedWindow(), nullptr);
    EXPECT_EQ(commands.sharedWindow()->windowTitle(), numbered(2));
    EXPECT_EQ(windows.area.subWindowList().size(), 2);
}

TEST_F(ImageWindowTest, pictureForTheSharedWindow_isShownWithItsPath)
{
    text1.setText(QStringLiteral("ABC"));
    const QString path = dataFile("qt.ico");
    ASSERT_TRUE(commands.showPictureInSharedWindow(path));
    ASSERT_NE(commands.sharedWindow(), nullptr);
    EXPECT_EQ(commands.sharedWindow()->windowTitle(), QString::fromUtf16(u"イメージ\u3000- ") + path);
    EXPECT_TRUE(commands.sharedWindow()->hasLoadedPicture());
}

// Here a failed load must leave no window behind, unlike openIntoSharedWindow(), which makes its
// window even when the file chosen is unreadable.
TEST_F(ImageWindowTest, unreadablePictureForTheSharedWindow_makesNoWindow)
{
    EXPECT_FALSE(commands.showPictureInSharedWindow(pathIn(QStringLiteral("missing.bmp"))));
    EXPECT_EQ(commands.sharedWindow(), nullptr);
    EXPECT_TRUE(windows.area.subWindowList().isEmpty());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージを開く"));
}

} // namespace
} // namespace glyfana::testing
