/*
 * Saves small computed pictures through savePng into a temporary folder and looks at what is on
 * disk afterwards. Successful saves are read back and compared in pixels, colour type and alpha.
 * Failed ones must report an error and leave the folder's entries and their contents as they were.
 */
#include "core/picture/png_writer.h"
#include "support/file_helpers.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace glyfana {
namespace {

using glyfana::testing::RowName;
using testing::readAll;

// Colour and alpha change from pixel to pixel: (0, 0) is (0, 0, 11) with alpha 0, and (1, 1) is
// (37, 91, 12) with alpha 38. Premultiplying loses colour at low alpha, so tests compare with the
// returned picture, not with these formulas.
QImage patterned(QImage::Format format, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(37 * x % 256, 91 * y % 256, (x * y + 11) % 256, (19 * (x + y)) % 256));
    }
    return image.convertToFormat(format);
}

// The alpha flag is the expectation for the colour type in the file and for the picture read back.
struct RoundTripCase
{
    const char *name;
    QImage::Format format;
    QSize size;
    bool alpha;
};

class PngRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
protected:
    QTemporaryDir folder;
};

TEST_P(PngRoundTrip, writtenFileDecodesToTheSamePixels)
{
    const RoundTripCase &row = GetParam();
    const QImage picture = patterned(row.format, row.size.width(), row.size.height());
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    const WriteResult written = savePng(picture, path);
    // Without a written file the checks below would have nothing to read, so a failure ends the
    // test with the error's text.
    ASSERT_TRUE(written.ok) << written.error.text().toStdString();

    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    // The IHDR colour type: 6 is colour with alpha, 2 colour alone.
    EXPECT_EQ(bytes.at(25), row.alpha ? 6 : 2);
    const QImage read(path, "PNG");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.hasAlphaChannel(), row.alpha);
    // A PNG stores straight alpha, so the premultiplied picture is brought to the same form before
    // comparing.
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngRoundTrip,
    ::testing::Values(RoundTripCase{"opaque", QImage::Format_RGB32, QSize(317, 109), false},
                      RoundTripCase{"straightAlpha", QImage::Format_ARGB32, QSize(5, 7), true},
                      RoundTripCase{"premultipliedAlpha", QImage::Format_ARGB32_Premultiplied, QSize(6, 4),
                                    true}),
    RowName());

class PngRefusal : public ::testing::Test
{
protected:
    QTemporaryDir folder;
};

// A regular file stands where the path needs a folder, so nothing can be created below it.
TEST_F(PngRefusal, parentIsAFile_failsAndLeavesNothing)
{
    const QString blocker = folder.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    const WriteResult written =
        savePng(patterned(QImage::Format_RGB32, 4, 4), blocker + QStringLiteral("/a.png"));
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.isEmpty());
    // The blocking file must keep its content and stay the folder's sole entry, so no partial or
    // temporary file may remain.
    EXPECT_EQ(readAll(blocker), QByteArray("x"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("not-a-folder")});
}

TEST_F(PngRefusal, nullPicture_failsAndKeepsTheOldFile)
{
    const QString path = folder.filePath(QStringLiteral("old.png"));
    // A good picture is saved first, so there is something the failing save could damage.
    ASSERT_TRUE(savePng(patterned(QImage::Format_RGB32, 3, 3), path).ok);
    const QByteArray before = readAll(path);

    const WriteResult written = savePng(QImage(), path);
    EXPECT_FALSE(written.ok);
    // The null picture must be refused before the existing file is replaced or emptied.
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("old.png")});
}

} // namespace
} // namespace glyfana
