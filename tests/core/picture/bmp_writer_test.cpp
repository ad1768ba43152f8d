/*
 * Saves generated pictures with saveBmp and reads them back through both loadPicture and Qt's own
 * BMP reader, so a mistake shared by the project's writer and reader would still show. The
 * parameterised suite varies the width to reach different row paddings and also checks the raw
 * file bytes. The BmpSave tests look at the target path instead: an existing file is replaced
 * whole, and a failed save leaves the disk as it was.
 */
#include "core/picture/bmp_writer.h"
#include "core/picture/picture_loader.h"
#include "support/file_helpers.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace glyfana {
namespace {

using testing::readAll;

// Red follows x, green follows y and blue mixes both, so swapped axes or channels change the
// larger pictures. Pixel (1, 1) is (37, 91, 12).
QImage patterned(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(37 * x % 256, 91 * y % 256, (x * y + 11) % 256));
    }
    return image;
}

class BmpRoundTrip : public ::testing::TestWithParam<QSize>
{
protected:
    QTemporaryDir folder;
};

TEST_P(BmpRoundTrip, writtenFileDecodesToTheSamePixels)
{
    const QImage picture = patterned(GetParam().width(), GetParam().height());
    const QString path = folder.filePath(QStringLiteral("picture.bmp"));
    const WriteResult written = saveBmp(picture, path);
    ASSERT_TRUE(written.ok) << written.error.text().toStdString();

    const QByteArray bytes = readAll(path);
    // Rows are padded to a multiple of four bytes: width 3 needs 9 and takes 12, width 4 needs
    // exactly 12. The 54 is a 14-byte file header plus a 40-byte info header.
    const qsizetype stride = (picture.width() * 3 + 3) / 4 * 4;
    EXPECT_EQ(bytes.size(), 54 + stride * picture.height());
    // The explicit length keeps the zero byte, which would otherwise end the string.
    EXPECT_EQ(bytes.mid(28, 2), QByteArray("\x18\x00", 2)) << "24 bits a pixel";

    const PictureLoadResult ours = loadPicture(path);
    ASSERT_TRUE(ours.ok());
    // QImage's comparison also looks at the format, hence the conversion.
    EXPECT_EQ(ours.image.convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(QImage(path, "BMP").convertToFormat(QImage::Format_RGB32), picture);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpRoundTrip,
                         ::testing::Values(QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(4, 1), QSize(5, 7),
                                           QSize(317, 109)),
                         [](const ::testing::TestParamInfo<QSize> &instance) {
                             return "width" + std::to_string(instance.param.width()) + "height" +
                                    std::to_string(instance.param.height());
                         });

TEST(BmpSave, existingFile_isReplaced)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(saveBmp(patterned(40, 30), path).ok);
    const QImage replacement = patterned(3, 2);
    ASSERT_TRUE(saveBmp(replacement, path).ok);
    EXPECT_EQ(QImage(path, "BMP").convertToFormat(QImage::Format_RGB32), replacement);
    // 78 bytes in all, so no tail of the earlier 3654-byte file remains.
    EXPECT_EQ(QFileInfo(path).size(), 54 + 12 * 2);
}

TEST(BmpSave, diskFullPartway_reportsAnErrorAndKeepsTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(saveBmp(patterned(4, 4), path).ok);
    const QByteArray before = readAll(path);
    {
        // Small enough to sit in the save file's buffer, so the failure shows only at the end.
        const FileSizeLimit limit(1000);
        const WriteResult written = saveBmp(patterned(40, 30), path);
        EXPECT_FALSE(written.ok);
    }
    EXPECT_EQ(readAll(path), before);
}

TEST(BmpSave, parentIsARegularFile_reportsAnErrorAndWritesNothing)
{
    QTemporaryDir folder;
    const QString parent = folder.filePath(QStringLiteral("plain"));
    QFile plain(parent);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();

    const QString path = parent + QStringLiteral("/picture.bmp");
    const WriteResult written = saveBmp(patterned(4, 4), path);
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(parent), QByteArray("not a folder"));
    // The listing would also reveal a temporary file left behind by the failed save.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("plain")});
}

} // namespace
} // namespace glyfana
