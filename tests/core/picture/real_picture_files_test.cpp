/*
 * Checks the picture loader against sample files on disk. Each table row decodes one file with
 * loadPicture and compares its pixels with a reference read through Qt's QImageReader, which may
 * be the same file or another one holding the same picture. Both sides must be ARGB32 before they
 * are compared. A last test looks at a cursor's alpha values directly, without a second decoder.
 */
#include "pixel_compare.h"

#include "core/picture/picture_loader.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QImageReader>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

using testing::samePixels;

QString dataFile(const char *name)
{
    // The macro has to expand to a string literal, because it is joined to the folder name at
    // compile time.
    return QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QString::fromLatin1(name);
}

// A reader other than ours, to compare against.
QImage readWithQt(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    // A failed read gives a null image, which stays null through the conversion, so the caller's
    // isNull check catches it.
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

struct RealFileCase
{
    const char *name;
    const char *file;
    const char *reference;
    const char *referenceFormat;
    // Passed to samePixels as the allowed difference: 3 for the row whose colours were reduced to
    // 256, 0 for the others.
    int tolerance;
};

class RealPictureFiles : public ::testing::TestWithParam<RealFileCase>
{
};

TEST_P(RealPictureFiles, decodesLikeItsReference)
{
    const RealFileCase &row = GetParam();
    const PictureLoadResult loaded = loadPicture(dataFile(row.file));
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_EQ(loaded.image.format(), QImage::Format_ARGB32);
    const QImage reference = readWithQt(dataFile(row.reference), row.referenceFormat);
    ASSERT_FALSE(reference.isNull());
    EXPECT_TRUE(samePixels(loaded.image, reference, row.tolerance));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealPictureFiles,
    // Converting to 256 colours moved one colour of the source by up to 3 levels.
    ::testing::Values(RealFileCase{"runLength8_isItsSourcePng", "rle8.rle", "src.png", "png", 3},
                      RealFileCase{"runLength8_isWhatQtReads", "rle8.rle", "rle8.rle", "bmp", 0},
                      RealFileCase{"runLength4OddWidth_isTheUncompressedBitmap", "rle4.rle", "ref4.bmp",
                                   "bmp", 0},
                      RealFileCase{"uncompressed4_isWhatQtReads", "ref4.bmp", "ref4.bmp", "bmp", 0},
                      RealFileCase{"monochromeCursor_isWhatQtReads", "mono32.cur", "mono32.cur", "ico", 0},
                      RealFileCase{"alphaIcon_isWhatQtReads", "qt.ico", "qt.ico", "ico", 0}),
    RowName());

TEST(RealPictureFiles, monochromeCursor_andMaskGivesTransparencyAndTheRestIsOpaque)
{
    const QImage cursor = loadPicture(dataFile("mono32.cur")).image;
    ASSERT_EQ(cursor.size(), QSize(32, 32));
    int transparent = 0;
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int alpha = qAlpha(cursor.pixel(x, y));
            // Each comparison adds 0 or 1. A half-transparent pixel, say alpha 128, is counted in
            // neither sum, so the total below would fall short of 1024.
            transparent += alpha == 0;
            opaque += alpha == 255;
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(transparent + opaque, 32 * 32);
    // The arrow points to the top-left corner; the bottom-right corner lies outside it.
    EXPECT_EQ(cursor.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(cursor.pixel(31, 31)), 0);
}

} // namespace
} // namespace glyfana
