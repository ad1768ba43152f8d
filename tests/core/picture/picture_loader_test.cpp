/*
 * Checks loadPicture on real files, from paths that cannot be read to renamed, very large and
 * embedded pictures. Tests either take samples from the data folder or write bytes to a temporary
 * folder, then look at the image or the error text that comes back. Two themes run through them:
 * the content and not the file name decides how a picture is read, and each kind of refusal has
 * its own message. The metafile tests use renderMetafile as the reference for both the image and
 * the error.
 */
#include "bitmap_builder.h"

#include "core/picture/metafile/metafile.h"
#include "core/picture/picture_limits.h"
#include "core/picture/picture_loader.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// GLYFANA_TEST_DATA must be a string literal, as it is joined to the path at compile time.
QString dataFile(const char *name)
{
    return QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QString::fromLatin1(name);
}

// GoogleTest makes a new fixture for each test, so each one starts with an empty folder. The
// folder is deleted with the fixture, and paths returned by write are valid just as long.
class PictureFileLoading : public ::testing::Test
{
protected:
    // Replaces a file of the same name. The file is flushed and closed when the local QFile goes
    // out of scope, so the caller can load the returned path at once.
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
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"ファイルが見つかりません。"));
}

TEST_F(PictureFileLoading, emptyPath_saysItIsNotFound)
{
    EXPECT_EQ(loadPicture(QString()).error.text(), QString::fromUtf16(u"ファイルが見つかりません。"));
}

// The folder is named like a bitmap, so its name gives no hint. It exists, and the message must
// therefore differ from the one for a missing file.
TEST_F(PictureFileLoading, folder_cannotBeRead)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pictures.bmp")));
    const PictureLoadResult loaded = loadPicture(folder.filePath(QStringLiteral("pictures.bmp")));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"ファイルを読み込めません。"));
}

struct NotPictureCase
{
    const char *name;
    QByteArray bytes;
};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class NotAPicture : public PictureFileLoading, public ::testing::WithParamInterface<NotPictureCase>
{
};

TEST_P(NotAPicture, isRefusedAsNotAPicture)
{
    const PictureLoadResult loaded = loadPicture(write(QStringLiteral("picture.bmp"), GetParam().bytes));
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.image.isNull());
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"画像ファイルとして読み込めません。"));
}

// The contents run from nothing at all to a valid start with nothing behind it. The icon is a
// header with an entry count of 0; its length is given because a plain string would end at the
// first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Contents, NotAPicture,
    ::testing::Values(NotPictureCase{"zeroBytes", {}}, NotPictureCase{"oneByte", "B"},
                      NotPictureCase{"onlyTheMagic", "BM"}, NotPictureCase{"text", "[Glyfana]\r\nType=1\r\n"},
                      NotPictureCase{"iconWithNoEntries", QByteArray("\0\0\1\0\0\0", 6)}),
    RowName());

struct RenamedCase
{
    const char *name;
    const char *source;
    const char *savedAs;
};

class RenamedPictures : public PictureFileLoading, public ::testing::WithParamInterface<RenamedCase>
{
};

// Loads a sample under its own name and a byte-for-byte copy under a misleading one. Both must
// open and give the same image, so the extension may not influence the result.
TEST_P(RenamedPictures, contentDecidesTheKind)
{
    const PictureLoadResult original = loadPicture(dataFile(GetParam().source));
    const PictureLoadResult renamed =
        loadPicture(write(QString::fromLatin1(GetParam().savedAs), read(GetParam().source)));
    ASSERT_TRUE(original.ok());
    ASSERT_TRUE(renamed.ok()) << renamed.error.text().toStdString();
    EXPECT_EQ(renamed.image, original.image);
}

INSTANTIATE_TEST_SUITE_P(Names, RenamedPictures,
                         ::testing::Values(RenamedCase{"runLengthAsBmp", "rle8.rle", "picture.bmp"},
                                           RenamedCase{"bitmapAsRle", "ref4.bmp", "picture.rle"},
                                           RenamedCase{"cursorAsIcon", "mono32.cur", "picture.ico"},
                                           RenamedCase{"iconWithoutExtension", "qt.ico", "picture"}),
                         RowName());

// A placeable Windows metafile of 96 x 48 units at 96 units an inch that draws nothing.
QByteArray emptyPlaceableMetafile()
{
    using testing::putLittle16;
    using testing::putLittle32;
    // The placeable header takes 22 bytes: the 4-byte key, six words (handle, left, top, right,
    // bottom, units per inch), 4 reserved bytes and the checksum.
    QByteArray out;
    putLittle32(out, 0x9AC6CDD7);
    for (quint16 word : {0, 0, 0, 96, 48, 96})
        putLittle16(out, word);
    putLittle32(out, 0);
    quint16 checksum = 0;
    // The checksum is the exclusive or of the ten little-endian words before it. Here the key
    // gives 0xCDD7 ^ 0x9AC6 = 0x5711 and the other words leave 48 = 0x30, so the result is 0x5721.
    // A change to the fields above is picked up by itself.
    for (int i = 0; i < 20; i += 2)
        checksum ^= static_cast<quint16>(static_cast<uchar>(out[i]) | static_cast<uchar>(out[i + 1]) << 8);
    putLittle16(out, checksum);
    // The standard header follows, 9 words long. Sizes are counted in 16-bit words: the whole
    // metafile has 9 + 3, and the largest record has 3. That one record is the end marker, made of
    // its size 3 and function 0.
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

// Opening a pipe with no writer, or a device, would wait or act; such names are turned away.
TEST_F(PictureFileLoading, pipeOrDevice_isRefusedWithoutWaiting)
{
    const QString pipe = folder.filePath(QStringLiteral("picture.bmp"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A loader that opened the pipe would hang here instead of failing, and /dev/zero would never
    // come to an end. The pipe has a picture's name, so the refusal must come from the kind of
    // file.
    for (const QString &path : {pipe, QStringLiteral("/dev/zero")}) {
        const PictureLoadResult loaded = loadPicture(path);
        EXPECT_FALSE(loaded.ok()) << path.toStdString();
        EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"ファイルではありません。")) << path.toStdString();
    }
}

// A symbolic link is not itself a regular file, so the check that turns away pipes and devices has
// to look at the link's target.
TEST_F(PictureFileLoading, linkToAPicture_isRead)
{
    const QString target = write(QStringLiteral("target.bmp"), read("ref4.bmp"));
    const QString link = folder.filePath(QStringLiteral("link.bmp"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(loadPicture(link).ok());
}

// One-bit pixels keep the file small while the picture passes the tight bound of 128 MB.
testing::BitmapFile largeMonochrome(int width, int height)
{
    testing::BitmapFile file;
    file.width = width;
    file.height = height;
    file.bits = 1;
    file.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // Bitmap rows are padded to 4 bytes: for 6000 pixels, (6000 + 31) / 32 * 4 = 752 bytes. The
    // 6000 rows take about 4.5 MB in the file, but 144 MB at 4 bytes a pixel.
    const qsizetype stride = (width + 31) / 32 * 4;
    // Each byte 0x0F is four pixels of palette entry 0, black, followed by four of entry 1, white.
    file.pixels = QByteArray(stride * height, '\x0F');
    return file;
}

TEST_F(PictureFileLoading, largeBitmapHoldingEveryPixel_opens)
{
    const int side = 6000;
    // Makes sure the size is over the ordinary limit. If that limit were raised, the test would
    // stop here rather than pass without testing the exception.
    ASSERT_FALSE(pictureSizeAllowed(side, side));
    const PictureLoadResult loaded =
        loadPicture(write(QStringLiteral("large.bmp"), largeMonochrome(side, side).encode()));
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_EQ(loaded.image.size(), QSize(side, side));
    EXPECT_EQ(loaded.image.pixel(0, 0), qRgb(0, 0, 0));
    // Pixel 7 is the last bit of the first byte and so white. Reading it in the last row shows
    // that the picture was decoded to its end.
    EXPECT_EQ(loaded.image.pixel(7, side - 1), qRgb(255, 255, 255));
}

// The counterpart of the test above: the same 6000 x 6000 header, but 752 bytes, one row, are
// missing. The larger size is accepted when the file really holds its pixels, so this one falls
// back to the tight bound and is reported as too large, not as damaged.
TEST_F(PictureFileLoading, largeBitmapShortOfOneRow_isTooLarge)
{
    QByteArray bytes = largeMonochrome(6000, 6000).encode();
    bytes.chop((6000 + 31) / 32 * 4);
    const PictureLoadResult loaded = loadPicture(write(QStringLiteral("large.bmp"), bytes));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error.text(), QString::fromUtf16(u"画像が大きすぎます。"));
}

// Bitmaps whose pixels are a whole PNG or JPEG stream, as some writers make them.
TEST_F(PictureFileLoading, bitmapHoldingAPngOrJpeg_opens)
{
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    // The numbers are the bitmap header's compression values for an embedded stream. The bit count
    // is 0 because the stream describes its own pixels.
    for (const auto &[format, compression] : {std::pair{"PNG", 5u}, std::pair{"JPEG", 4u}}) {
        // Image formats can be plugins, so one that this Qt build cannot write is skipped. Qt
        // lists the names in lower case.
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower()))
            continue;
        QByteArray stream;
        QBuffer buffer(&stream);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format, 100);
        testing::BitmapFile file;
        file.width = 6;
        file.height = 4;
        file.bits = 0;
        file.compression = compression;
        file.pixels = stream;
        const PictureLoadResult loaded = loadPicture(write(QStringLiteral("embedded.bmp"), file.encode()));
        ASSERT_TRUE(loaded.ok()) << format << ": " << loaded.error.text().toStdString();
        EXPECT_EQ(loaded.image.size(), QSize(6, 4)) << format;
        // JPEG is lossy even at quality 100, so the colour is compared with some slack.
        EXPECT_NEAR(qRed(loaded.image.pixel(2, 2)), 200, 8) << format;
    }
}

// The name claims a bitmap, yet the result must equal what renderMetafile gives with its default
// options.
TEST_F(PictureFileLoading, metafileUnderAnyName_isPlayed)
{
    const QByteArray bytes = emptyPlaceableMetafile();
    const MetafileResult played = renderMetafile(bytes);
    ASSERT_TRUE(played.ok()) << played.error.text().toStdString();
    const PictureLoadResult loaded = loadPicture(write(QStringLiteral("drawing.bmp"), bytes));
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_EQ(loaded.image, played.image);
}

TEST_F(PictureFileLoading, metafileWithoutRecords_isRefusedWithItsReason)
{
    // The first 22 bytes are the placeable header with its checksum, so the file is recognised as
    // a metafile but has nothing to play. The error must be the metafile reader's own and not the
    // general one for files that are no picture.
    const QByteArray bytes = emptyPlaceableMetafile().left(22);
    const PictureLoadResult loaded = loadPicture(write(QStringLiteral("drawing.wmf"), bytes));
    EXPECT_FALSE(loaded.ok());
    EXPECT_FALSE(loaded.error.isEmpty());
    EXPECT_EQ(loaded.error, renderMetafile(bytes).error);
}

} // namespace
} // namespace glyfana
