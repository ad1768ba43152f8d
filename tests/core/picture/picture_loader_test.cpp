#include "bitmap_builder.h"

#include "core/picture/metafile/metafile.h"
#include "core/picture/picture_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace glyfana {
namespace {

QString dataFile(const char *name)
{
    return QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QString::fromLatin1(name);
}

class PictureFileLoading : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QByteArray read(const char *name)
    {
        QFile file(dataFile(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder;
};

TEST_F(PictureFileLoading, missingFile_saysItIsNotFound)
{
    const PictureLoadResult loaded = loadPicture(folder.filePath(QStringLiteral("nothing.bmp")));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error, QString::fromUtf16(u"ファイルが見つかりません。"));
}

TEST_F(PictureFileLoading, emptyPath_saysItIsNotFound)
{
    EXPECT_EQ(loadPicture(QString()).error, QString::fromUtf16(u"ファイルが見つかりません。"));
}

TEST_F(PictureFileLoading, folder_cannotBeRead)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pictures.bmp")));
    const PictureLoadResult loaded = loadPicture(folder.filePath(QStringLiteral("pictures.bmp")));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error, QString::fromUtf16(u"ファイルを読み込めません。"));
}

struct NotPictureCase
{
    const char *name;
    QByteArray bytes;
};

class NotAPicture : public PictureFileLoading, public ::testing::WithParamInterface<NotPictureCase>
{
};

TEST_P(NotAPicture, isRefusedAsNotAPicture)
{
    const PictureLoadResult loaded = loadPicture(write(QStringLiteral("picture.bmp"), GetParam().bytes));
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.image.isNull());
    EXPECT_EQ(loaded.error, QString::fromUtf16(u"画像ファイルとして読み込めません。"));
}

INSTANTIATE_TEST_SUITE_P(
    Contents, NotAPicture,
    ::testing::Values(NotPictureCase{"zeroBytes", {}}, NotPictureCase{"oneByte", "B"},
                      NotPictureCase{"onlyTheMagic", "BM"}, NotPictureCase{"text", "[Glyfana]\r\nType=1\r\n"},
                      NotPictureCase{"iconWithNoEntries", QByteArray("\0\0\1\0\0\0", 6)}),
    [](const ::testing::TestParamInfo<NotPictureCase> &info) { return std::string(info.param.name); });

struct RenamedCase
{
    const char *name;
    const char *source;
    const char *savedAs;
};

class RenamedPictures : public PictureFileLoading, public ::testing::WithParamInterface<RenamedCase>
{
};

TEST_P(RenamedPictures, contentDecidesTheKind)
{
    const PictureLoadResult original = loadPicture(dataFile(GetParam().source));
    const PictureLoadResult renamed =
        loadPicture(write(QString::fromLatin1(GetParam().savedAs), read(GetParam().source)));
    ASSERT_TRUE(original.ok());
    ASSERT_TRUE(renamed.ok()) << renamed.error.toStdString();
    EXPECT_EQ(renamed.image, original.image);
}

INSTANTIATE_TEST_SUITE_P(Names, RenamedPictures,
                         ::testing::Values(RenamedCase{"runLengthAsBmp", "rle8.rle", "picture.bmp"},
                                           RenamedCase{"bitmapAsRle", "ref4.bmp", "picture.rle"},
                                           RenamedCase{"cursorAsIcon", "mono32.cur", "picture.ico"},
                                           RenamedCase{"iconWithoutExtension", "qt.ico", "picture"}),
                         [](const ::testing::TestParamInfo<RenamedCase> &info) {
                             return std::string(info.param.name);
                         });

// A placeable Windows metafile of 96 x 48 units at 96 units an inch that draws nothing.
QByteArray emptyPlaceableMetafile()
{
    using testing::putLittle16;
    using testing::putLittle32;
    QByteArray out;
    putLittle32(out, 0x9AC6CDD7);
    for (quint16 word : {0, 0, 0, 96, 48, 96})
        putLittle16(out, word);
    putLittle32(out, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= static_cast<quint16>(static_cast<uchar>(out[i]) | static_cast<uchar>(out[i + 1]) << 8);
    putLittle16(out, checksum);
    for (quint16 word : {1, 9, 0x0300})
        putLittle16(out, word);
    putLittle32(out, 9 + 3);
    putLittle16(out, 0);
    putLittle32(out, 3);
    putLittle16(out, 0);
    putLittle32(out, 3);
    putLittle16(out, 0);
    return out;
}

TEST_F(PictureFileLoading, metafileUnderAnyName_isPlayed)
{
    const QByteArray bytes = emptyPlaceableMetafile();
    const MetafileResult played = renderMetafile(bytes);
    ASSERT_TRUE(played.ok()) << played.error.toStdString();
    const PictureLoadResult loaded = loadPicture(write(QStringLiteral("drawing.bmp"), bytes));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.image, played.image);
}

TEST_F(PictureFileLoading, metafileWithoutRecords_isRefusedWithItsReason)
{
    const QByteArray bytes = emptyPlaceableMetafile().left(22);
    const PictureLoadResult loaded = loadPicture(write(QStringLiteral("drawing.wmf"), bytes));
    EXPECT_FALSE(loaded.ok());
    EXPECT_FALSE(loaded.error.isEmpty());
    EXPECT_EQ(loaded.error, renderMetafile(bytes).error);
}

} // namespace
} // namespace glyfana
