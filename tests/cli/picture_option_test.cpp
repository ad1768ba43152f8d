/*
 * Runs the renderer with --picture on cursor, icon and bitmap files and compares what it writes
 * with the pixels expected. Transparent parts must show the ground colour, inverting strokes must
 * show up against it, and a run-length file must match its reference picture. Input that can't be
 * read must end in exit status 1 with a one-line message and leave the output path as it was,
 * while a missing -o counts as a bad argument with status 2. Each test works in its own temporary
 * folder.
 */
#include "cli_test_support.h"

#include "core/picture/picture_loader.h"
#include "core/picture/picture_view.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// The folder comes from a macro that must expand to a string literal, since it is joined to the
// text after it at compile time.
QString pictureFile(const char *name)
{
    return QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QString::fromLatin1(name);
}

struct ConversionCase
{
    const char *name;
    const char *file;
    const char *colourOption; // empty: the default ground
    Colour ground;
    QPoint groundPixel; // a pixel the file leaves transparent
};

class PictureConversion : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(PictureConversion, writesThePictureAtNaturalSizeOnColourOne)
{
    const ConversionCase &row = GetParam();
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.bmp"));
    QStringList arguments{QStringLiteral("--picture"), pictureFile(row.file), QStringLiteral("-o"), output};
    // An empty string leaves --color1 out altogether, so the run shows the default ground instead
    // of parsing an empty colour.
    if (*row.colourOption)
        arguments << QStringLiteral("--color1") << QString::fromLatin1(row.colourOption);
    const RunResult run = runRenderer(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();

    const QImage written(output, "BMP");
    const QImage loaded = loadPicture(pictureFile(row.file)).image;
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), loaded.size());
    // The expected picture is built in the test from the same loader, so this checks composing and
    // writing, not the decoding of the file.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), composeOnGround(loaded, row.ground));
    // Checks the bare ground without going through composeOnGround, so a mistake in that helper
    // can't hide a wrong colour here.
    EXPECT_EQ(written.pixel(row.groundPixel), toQColor(row.ground).rgb());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureConversion,
    ::testing::Values(
        ConversionCase{"cursorOnTheDefaultGround", "mono32.cur", "", rgbColour(130, 130, 255), {31, 31}},
        ConversionCase{"iconOnAGivenGround", "qt.ico", "#102030", rgbColour(0x10, 0x20, 0x30), {31, 0}}),
    RowName());

struct InverseCase
{
    const char *name;
    bool transparent;
    QRgb stroke; // what the I-beam's inverting stroke becomes
    QRgb beside; // a transparent pixel next to it
};

class InverseCursorConversion : public ::testing::TestWithParam<InverseCase>
{
};

// The 16 x 16 I-beam icon's stroke inverts the ground #336699; on a transparent ground it is
// black, edged in white.
TEST_P(InverseCursorConversion, invertingStroke_showsOnTheGround)
{
    const InverseCase &row = GetParam();
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.png"));
    QStringList arguments{QStringLiteral("--picture"), pictureFile("ibeam16.ico"), QStringLiteral("--color1"),
                          QStringLiteral("#336699"),   QStringLiteral("-o"),       output};
    if (row.transparent)
        arguments << QStringLiteral("--transparent");
    const RunResult run = runRenderer(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // One known format lets pixel() be compared with qRgb values, whose alpha is 255; both pixels
    // must therefore be fully opaque, even in the transparent row.
    const QImage written = QImage(output, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(written.size(), QSize(16, 16));
    EXPECT_EQ(written.pixel(7, 8), row.stroke);
    EXPECT_EQ(written.pixel(6, 8), row.beside);
}

// Inverting takes each channel from 255: 0x33, 0x66, 0x99 becomes 0xCC, 0x99, 0x66. In the
// transparent row the pixel beside the stroke is part of the white edge, so it is not see-through.
INSTANTIATE_TEST_SUITE_P(
    Grounds, InverseCursorConversion,
    ::testing::Values(InverseCase{"opaque", false, qRgb(0xCC, 0x99, 0x66), qRgb(0x33, 0x66, 0x99)},
                      InverseCase{"transparent", true, qRgb(0, 0, 0), qRgb(255, 255, 255)}),
    RowName());

// Both sides are brought to RGB32, so the colours are compared and not the way either file stores
// them.
TEST(PictureConversion, runLengthFile_keepsItsPixels)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.bmp"));
    const RunResult run =
        runRenderer({QStringLiteral("--picture"), pictureFile("rle4.rle"), QStringLiteral("-o"), output});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(QImage(output, "BMP").convertToFormat(QImage::Format_RGB32),
              QImage(pictureFile("ref4.bmp"), "BMP").convertToFormat(QImage::Format_RGB32));
}

struct UnreadableCase
{
    const char *name;
    QByteArray contents; // written as the picture file; null: no file at all
};

class UnreadablePicture : public ::testing::TestWithParam<UnreadableCase>
{
};

TEST_P(UnreadablePicture, exitOne_oneLineNamingPicture_outputUntouched)
{
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("in.bmp"));
    // Null and empty differ here: only a null array skips the file, while an empty one would
    // create a file of zero bytes.
    if (!GetParam().contents.isNull()) {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().contents);
    }
    const QString fresh = folder.filePath(QStringLiteral("fresh.bmp"));
    const QString existing = folder.filePath(QStringLiteral("existing.bmp"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    // The same refusal is tried on a path with no file and on one that already holds data, as a
    // run could spoil either in its own way.
    for (const QString &output : {fresh, existing}) {
        const RunResult run = runRenderer({QStringLiteral("--picture"), input, QStringLiteral("-o"), output});
        EXPECT_EQ(run.exitCode, 1);
        // Trimming drops the line end that closes the message, so a newline still found means a
        // second line.
        const QString message = QString::fromUtf8(run.standardError).trimmed();
        EXPECT_FALSE(message.contains(QLatin1Char('\n'))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("--picture"))) << message.toStdString();
    }
    EXPECT_FALSE(QFile::exists(fresh));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
}

// The explicit length 6 keeps the zero bytes of the cut-off header; without it the array would end
// at the first zero, after three bytes.
INSTANTIATE_TEST_SUITE_P(Files, UnreadablePicture,
                         ::testing::Values(UnreadableCase{"missing", QByteArray()},
                                           UnreadableCase{"notAPicture", QByteArray("plain text\n")},
                                           UnreadableCase{"truncatedHeader", QByteArray("BM\x10\0\0\0", 6)}),
                         RowName());

TEST(PictureOption, withoutOutput_isRefusedAsBadArguments)
{
    const RunResult run = runRenderer({QStringLiteral("--picture"), pictureFile("qt.ico")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(QStringLiteral("-o")));
}

} // namespace
