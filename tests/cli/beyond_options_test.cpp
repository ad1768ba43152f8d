/*
 * Runs the renderer as a process and checks transparent pictures, cropping, the output format
 * chosen by extension, and batches with the names they give. Most tests judge a picture by
 * comparing it, pixel for pixel, with a second one: the same design drawn without the option, or
 * the text rendered in a run of its own. Pictures are converted to one pixel format before such a
 * comparison, as files of different kinds load in different ones. A table of refusals then checks
 * that a bad request ends with one line naming the option and leaves the folder as it was.
 */
#include "cli_test_support.h"

#include "core/picture/picture_loader.h"
#include "support/file_helpers.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <vector>

using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

// Puts the test's folder in place of DIR, wherever it stands in an argument, so the rows of a
// static table can name files in a folder that exists only once the test runs.
QStringList argumentsOf(const std::vector<const char *> &arguments, const QString &folder)
{
    QStringList list;
    for (const char *argument : arguments)
        list << QString::fromUtf8(argument).replace(QStringLiteral("DIR"), folder);
    return list;
}

// Pixels that are not the ground colour, counted over the whole picture.
int inkPixels(const QImage &picture, QRgb ground)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // The mask drops the alpha byte, so only a difference in colour counts as ink.
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & 0xFFFFFF) != (ground & 0xFFFFFF) ? 1 : 0;
    }
    return count;
}

// Renders one text in its own run, for comparing with what a batch wrote.
QImage renderedAlone(const QStringList &arguments, const QString &folder)
{
    const QString path = folder + QStringLiteral("/alone.bmp");
    const RunResult run = runRenderer(arguments + QStringList{QStringLiteral("-o"), path});
    // An ASSERT cannot stand in a function that returns a value. After a failed run the caller
    // gets a null picture, and its comparison is likely to fail too.
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QImage picture(path, "BMP");
    // Removed once loaded, so a listing of the folder taken later does not show it.
    QFile::remove(path);
    return picture.convertToFormat(QImage::Format_RGB32);
}

class BeyondOptions : public ::testing::Test
{
protected:
    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
};

struct FormatCase
{
    const char *name;
    const char *file;
    // The bytes the file must begin with, whatever its name says.
    QByteArray signature;
};

class OutputFormat : public ::testing::TestWithParam<FormatCase>
{
protected:
    QTemporaryDir folder;
};

TEST_P(OutputFormat, followsTheExtension_samePixels)
{
    const QString output = folder.filePath(QString::fromUtf8(GetParam().file));
    const QStringList design{QStringLiteral("--text"), QString::fromUtf16(u"文字"), QStringLiteral("--type"),
                             QStringLiteral("0")};
    const RunResult run = runRenderer(design + QStringList{QStringLiteral("-o"), output});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();

    // The signature shows that the format itself follows the extension; a reader going by content
    // would open a bitmap named out.png as well.
    EXPECT_TRUE(readAll(output).startsWith(GetParam().signature));
    const QImage written(output);
    ASSERT_FALSE(written.isNull());
    // Without --transparent even the formats that could carry transparency are written opaque.
    EXPECT_FALSE(written.hasAlphaChannel());
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), renderedAlone(design, folder.path()));
}

// The TIFF signature ends in a zero byte, so its length is given; without the 4 the QByteArray
// would stop before that byte and check only three. OUT.PNG shows that capitals in the extension
// make no difference.
INSTANTIATE_TEST_SUITE_P(Extensions, OutputFormat,
                         ::testing::Values(FormatCase{"png", "out.png", QByteArray("\x89PNG\r\n\x1a\n")},
                                           FormatCase{"pngInCapitals", "OUT.PNG",
                                                      QByteArray("\x89PNG\r\n\x1a\n")},
                                           FormatCase{"bmp", "out.bmp", QByteArray("BM")},
                                           FormatCase{"tiff", "out.tiff", QByteArray("II*\0", 4)},
                                           FormatCase{"tif", "out.tif", QByteArray("II*\0", 4)}),
                         RowName());

TEST_F(BeyondOptions, transparent_groundClearEdgesPartlyFaceOpaque)
{
    const QString output = path("clear.png");
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QString::fromUtf16(u"あ"), QStringLiteral("--type"),
                     QStringLiteral("3"), QStringLiteral("--color3"), QStringLiteral("#FF0000"),
                     QStringLiteral("--transparent"), QStringLiteral("-o"), output});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QImage picture = QImage(output, "PNG").convertToFormat(QImage::Format_ARGB32);
    // No --canvas is given, so this is the default size, the same 317x109 that the cut warning of
    // a batch names.
    ASSERT_EQ(picture.size(), QSize(317, 109));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);

    // Sorts the pixels by alpha. Smooth edges have to show as partial alpha: edges blended with a
    // ground colour and left opaque would give no such pixels.
    int clear = 0;
    int partial = 0;
    int redFace = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            clear += qAlpha(pixel) == 0 ? 1 : 0;
            partial += qAlpha(pixel) > 0 && qAlpha(pixel) < 255 ? 1 : 0;
            // Counts only the exact opaque red of --color3, so an edge pixel or one mixed with
            // another colour does not pass for the face.
            redFace += pixel == qRgba(255, 0, 0, 255) ? 1 : 0;
        }
    }
    // Half of the 317x109 canvas is 17276 pixels; one character leaves far more than that clear.
    EXPECT_GT(clear, picture.width() * picture.height() / 2);
    EXPECT_GT(partial, 20);
    EXPECT_GT(redFace, 100);
}

TEST_F(BeyondOptions, transparentPicture_keepsThePicturesOwnTransparency)
{
    const QString icon = QStringLiteral(GLYFANA_TEST_DATA "/pictures/qt.ico");
    const RunResult run = runRenderer({QStringLiteral("--picture"), icon, QStringLiteral("--transparent"),
                                       QStringLiteral("-o"), path("icon.png")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QImage written = QImage(path("icon.png"), "PNG").convertToFormat(QImage::Format_ARGB32);
    // The expected pixels come from loadPicture, called here in the test's own process, and have
    // to survive the renderer and the PNG file unchanged.
    const QImage original = glyfana::loadPicture(icon).image.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(written.size(), original.size());
    // One pixel known to be clear, so that the comparison below cannot pass with two pictures that
    // have both lost their transparency.
    EXPECT_EQ(qAlpha(written.pixel(31, 0)), 0);
    EXPECT_EQ(written, original);
}

TEST_F(BeyondOptions, crop_keepsAllInkWithTheMarginInsideTheCanvas)
{
    // --color1 sets the ground here, and inkPixels is given the same colour below; with different
    // values every pixel would count as ink.
    const QStringList design{QStringLiteral("--text"),   QString::fromUtf16(u"文字"),
                             QStringLiteral("--size"),   QStringLiteral("30"),
                             QStringLiteral("--color1"), QStringLiteral("#102030")};
    const QImage whole = renderedAlone(design, folder.path());
    const QRgb ground = qRgb(0x10, 0x20, 0x30);
    // All three crops go through the same file; each is loaded and converted before the next run
    // overwrites it.
    const auto cropped = [&](const char *margin) {
        const RunResult run =
            runRenderer(design + QStringList{QStringLiteral("--crop"), QString::fromUtf8(margin),
                                             QStringLiteral("-o"), path("crop.bmp")});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        return QImage(path("crop.bmp"), "BMP").convertToFormat(QImage::Format_RGB32);
    };
    const QImage tight = cropped("0");
    const QImage margin = cropped("7");
    const QImage beyond = cropped("1000");

    ASSERT_FALSE(tight.isNull());
    EXPECT_LT(tight.width(), whole.width());
    EXPECT_LT(tight.height(), whole.height());
    // Equal counts mean that the tightest crop has cut away ground only and no ink.
    EXPECT_EQ(inkPixels(tight, ground), inkPixels(whole, ground));
    // 7 pixels on each side add 14 both ways, which also shows that the canvas had that much room
    // around the lettering.
    EXPECT_EQ(margin.size(), tight.size() + QSize(14, 14));
    EXPECT_EQ(margin.copy(7, 7, tight.width(), tight.height()), tight);
    EXPECT_EQ(inkPixels(margin, ground), inkPixels(whole, ground));
    // The margin stops at the edge of the canvas: 1000 gives back the whole picture, not a larger
    // one.
    EXPECT_EQ(beyond, whole);
}

TEST_F(BeyondOptions, transparentCrop_isTheTransparentPictureCut)
{
    // Both runs share this design, so they may differ only by the crop.
    const QStringList design{QStringLiteral("--text"), QStringLiteral("Ag"), QStringLiteral("--transparent")};
    ASSERT_EQ(runRenderer(design + QStringList{QStringLiteral("-o"), path("whole.png")}).exitCode, 0);
    ASSERT_EQ(runRenderer(design + QStringList{QStringLiteral("--crop"), QStringLiteral("3"),
                                               QStringLiteral("-o"), path("cut.png")})
                  .exitCode,
              0);
    const QImage whole = QImage(path("whole.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage cut = QImage(path("cut.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(cut.isNull());
    // Any alpha above zero is ink, so the faint outermost pixels of an edge count towards the
    // bounds as well.
    const auto rowHasInk = [](const QImage &picture, int y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) != 0)
                return true;
        }
        return false;
    };
    // Stops at the first row with ink, so it relies on the letters having been drawn.
    int top = 0;
    while (!rowHasInk(whole, top))
        ++top;
    // Starts beyond the right edge and can only shrink: each row is searched just up to the
    // leftmost ink found so far.
    int left = whole.width();
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < left; ++x) {
            if (qAlpha(whole.pixel(x, y)) != 0)
                left = x;
        }
    }
    // With a margin of 3 the corner of the cut lies 3 pixels left of and above the first ink.
    // Cutting the same rectangle out of the whole picture must give equal pixels, alpha included.
    EXPECT_EQ(cut, whole.copy(left - 3, top - 3, cut.width(), cut.height()));
    // Rows 0 to 2 are the margin and row 3 is the first with ink.
    EXPECT_FALSE(rowHasInk(cut, 2));
    EXPECT_TRUE(rowHasInk(cut, 3));
}

TEST_F(BeyondOptions, batch_namesFilesSafelyAndNumbersRepeats)
{
    // 100 characters of three bytes each make 300 bytes, more than the 255 that common file
    // systems allow for a name.
    const QString longLine = QString(100, QChar(u'あ'));
    // Begins with a UTF-8 byte order mark and mixes both kinds of line end; neither the mark nor a
    // carriage return may get into a name. The empty line and the one of three spaces give no
    // picture, which leaves 11 of the 13 lines.
    QByteArray list("\xEF\xBB\xBF"
                    "a/b\r\n"
                    "..\r\n"
                    "\r\n"
                    "ABC\r\n"
                    "ABC\n"
                    "abc\n"
                    "   \n"
                    ".hidden\n"
                    "../escape\n"
                    "trail. . \n"
                    "tab\there\n"
                    "ABC (2)\n");
    list += longLine.toUtf8() + "\n";
    writeFile(path("list.txt"), list);
    const QString out = path("out");
    QDir().mkpath(out);
    // A file from an earlier run does not count as a repeat: the first ABC still gets this name
    // and replaces it.
    writeFile(out + QStringLiteral("/ABC.bmp"), "from before");

    const RunResult run =
        runRenderer({QStringLiteral("--batch"), path("list.txt"), QStringLiteral("--out-dir"), out});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();

    // The name is cut between characters, not inside one: 66 of them are 198 bytes before the
    // extension.
    const QString longName = QString(66, QChar(u'あ')) + QStringLiteral(".bmp");
    // No progress unless stderr is a terminal; only the line too long for the canvas is named.
    EXPECT_EQ(QString::fromUtf8(run.standardError),
              QStringLiteral("glyfana-render: warning: ") + longName +
                  QStringLiteral(": the lettering is cut by the 317x109 canvas (try --canvas fit)\n"));
    // Slashes, tabs and leading dots become underscores, and dots and spaces at the end are
    // dropped. abc counts as the third ABC, since names that differ only in case are the same file
    // on some systems. The line ABC (2) finds its name taken by a repeat and becomes ABC (2) (2).
    QStringList expected{QStringLiteral("a_b.bmp"),
                         QStringLiteral("_.bmp"),
                         QStringLiteral("ABC.bmp"),
                         QStringLiteral("ABC (2).bmp"),
                         QStringLiteral("abc (3).bmp"),
                         QStringLiteral("_hidden.bmp"),
                         QStringLiteral("__escape.bmp"),
                         QStringLiteral("trail.bmp"),
                         QStringLiteral("tab_here.bmp"),
                         QStringLiteral("ABC (2) (2).bmp"),
                         longName};
    expected.sort();
    EXPECT_EQ(entriesOf(out), expected);
    // The line ../escape, used as it stands, would have put its picture here beside the list.
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{QStringLiteral("list.txt"), QStringLiteral("out")}));

    // Only the file name is altered; the picture still shows a/b with its slash.
    EXPECT_EQ(QImage(out + QStringLiteral("/a_b.bmp"), "BMP").convertToFormat(QImage::Format_RGB32),
              renderedAlone({QStringLiteral("--text"), QStringLiteral("a/b")}, folder.path()));
    const QImage abc = renderedAlone({QStringLiteral("--text"), QStringLiteral("ABC")}, folder.path());
    EXPECT_EQ(QImage(out + QStringLiteral("/ABC.bmp"), "BMP").convertToFormat(QImage::Format_RGB32), abc);
    EXPECT_EQ(QImage(out + QStringLiteral("/ABC (2).bmp"), "BMP").convertToFormat(QImage::Format_RGB32), abc);
}

TEST_F(BeyondOptions, batchTransparentCropped_writesCutPngFiles)
{
    // The folder out does not exist yet; the program has to make it.
    writeFile(path("list.txt"), "ABC\nX\n");
    const RunResult run =
        runRenderer({QStringLiteral("--batch"), path("list.txt"), QStringLiteral("--out-dir"), path("out"),
                     QStringLiteral("--transparent"), QStringLiteral("--crop"), QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // A batch has no output name to take a format from, so --transparent is what turns the
    // extension from bmp to png.
    EXPECT_EQ(entriesOf(path("out")), (QStringList{QStringLiteral("ABC.png"), QStringLiteral("X.png")}));
    const QImage abc = QImage(path("out/ABC.png"), "PNG");
    const QImage x = QImage(path("out/X.png"), "PNG");
    ASSERT_TRUE(abc.hasAlphaChannel());
    EXPECT_GT(abc.width(), x.width());
    EXPECT_LT(abc.width(), 317);
    EXPECT_EQ(qAlpha(abc.pixel(0, 0)), 0);
}

struct RefusalCase
{
    const char *name;
    QByteArray listContents;             // written as DIR/list.txt unless null
    std::vector<const char *> arguments; // DIR stands for the test's folder
    // 2 where the options or the lines are refused, 1 where a file or folder cannot be used.
    int exitStatus;
    // Text that the single line of the message must contain.
    const char *namedOption;
};

class BeyondRefusal : public ::testing::TestWithParam<RefusalCase>
{
protected:
    QTemporaryDir folder;
};

TEST_P(BeyondRefusal, oneLineNamingTheOption_noFileWritten)
{
    const RefusalCase &row = GetParam();
    // Null is not the same as empty: a row with {} gets no list.txt at all, which is what
    // batchFileMissing needs.
    if (!row.listContents.isNull())
        writeFile(folder.filePath(QStringLiteral("list.txt")), row.listContents);
    writeFile(folder.filePath(QStringLiteral("plain")), "a regular file");
    // Taken after the test's own files are in place, so any difference later is something the
    // program made, such as an output folder.
    const QStringList before = entriesOf(folder.path());

    const RunResult run = runRenderer(argumentsOf(row.arguments, folder.path()));
    EXPECT_EQ(run.exitCode, row.exitStatus);
    const QString message = QString::fromUtf8(run.standardError).trimmed();
    EXPECT_FALSE(message.contains(QLatin1Char('\n'))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(row.namedOption))) << message.toStdString();
    EXPECT_EQ(entriesOf(folder.path()), before);
    // Some rows name this file as a picture or as the output folder, and a refusal has to leave
    // its contents alone.
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("plain"))), QByteArray("a regular file"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BeyondRefusal,
    ::testing::Values(
        RefusalCase{
            "transparentBmp", {}, {"--text", "A", "--transparent", "-o", "DIR/a.bmp"}, 2, "--transparent"},
        RefusalCase{
            "transparentJpeg", {}, {"--text", "A", "--transparent", "-o", "DIR/a.jpg"}, 2, "--transparent"},
        RefusalCase{"cropAboveRange", {}, {"--text", "A", "--crop", "1001", "-o", "DIR/a.png"}, 2, "--crop"},
        RefusalCase{"cropNegative", {}, {"--text", "A", "--crop", "-1", "-o", "DIR/a.png"}, 2, "--crop"},
        RefusalCase{
            "cropNothingDrawn", {}, {"--text", "\u3000", "--crop", "4", "-o", "DIR/a.png"}, 2, "--crop"},
        RefusalCase{
            "cropPicture", {}, {"--picture", "DIR/plain", "--crop", "4", "-o", "DIR/a.png"}, 2, "--crop"},
        RefusalCase{"batchWithoutFolder", "A\n", {"--batch", "DIR/list.txt"}, 2, "--batch"},
        RefusalCase{"folderWithoutBatch", {}, {"--text", "A", "--out-dir", "DIR/out"}, 2, "--out-dir"},
        RefusalCase{"batchWithOutput",
                    "A\n",
                    {"--batch", "DIR/list.txt", "--out-dir", "DIR/out", "-o", "DIR/a.bmp"},
                    2,
                    "-o"},
        RefusalCase{"batchWithText",
                    "A\n",
                    {"--batch", "DIR/list.txt", "--out-dir", "DIR/out", "--text", "B"},
                    2,
                    "--text"},
        RefusalCase{
            "batchFileMissing", {}, {"--batch", "DIR/list.txt", "--out-dir", "DIR/out"}, 1, "--batch"},
        RefusalCase{"batchFileIsAFolder", {}, {"--batch", "DIR", "--out-dir", "DIR/out"}, 1, "--batch"},
        RefusalCase{"batchFileNotUtf8",
                    QByteArray("caf\xE9\n"),
                    {"--batch", "DIR/list.txt", "--out-dir", "DIR/out"},
                    1,
                    "--batch"},
        RefusalCase{"batchFileBlank",
                    QByteArray("\r\n  \n\n"),
                    {"--batch", "DIR/list.txt", "--out-dir", "DIR/out"},
                    2,
                    "--batch"},
        RefusalCase{"batchLineDrawsNothingToCrop",
                    QByteArray("ABC\n.\n"),
                    {"--batch", "DIR/list.txt", "--out-dir", "DIR/out", "--canvas", "317x10", "--crop", "0"},
                    2,
                    "--crop"},
        RefusalCase{
            "folderIsAFile", "A\n", {"--batch", "DIR/list.txt", "--out-dir", "DIR/plain"}, 1, "--out-dir"},
        RefusalCase{"folderInsideAFile",
                    "A\n",
                    {"--batch", "DIR/list.txt", "--out-dir", "DIR/plain/out"},
                    1,
                    "--out-dir"}),
    RowName());

TEST(BeyondHelp, documentsTheNewOptions)
{
    const RunResult run = runRenderer({QStringLiteral("--help")});
    ASSERT_EQ(run.exitCode, 0);
    const QString help = QString::fromUtf8(run.standardOutput);
    // The names of the values are part of the text looked for, so renaming MARGIN, FILE or DIR in
    // the help fails here.
    for (const char *option : {"--transparent", "--crop MARGIN", "--batch FILE", "--out-dir DIR", ".png"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
}

} // namespace
