/*
 * Checks loadGroundPicture on real files in a temporary folder. A small opaque image is written by
 * Qt and must come back pixel for pixel. The other test hands over paths that must be refused:
 * plain text, a named pipe, a missing file and a PNG whose header claims enormous sides.
 */
#include "core/picture/ground_loader.h"

#include "core/picture/picture_limits.h"
#include "support/named_rows.h"
#include "support/temporary_files.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>

#include <sys/stat.h>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

// Opaque throughout, since qRgb sets full alpha, and the factors stay below 256 up to (6, 4), so
// no channel wraps.
QImage sampleImage()
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 50, 90));
    }
    return image;
}

struct FormatRow
{
    const char *name;
    const char *format;
};

// The plain TEST_F below shares this fixture but has no parameter, so it must not call GetParam.
class GroundLoader : public testing::TemporaryFilesTest, public ::testing::WithParamInterface<FormatRow>
{
};

TEST_P(GroundLoader, readsTheFormatsQtWritesLosslessly)
{
    // The suffix names no format, so the save is told which one to use and the loader gets no hint
    // from the name.
    const QString file = path(QStringLiteral("ground.any"));
    ASSERT_TRUE(sampleImage().save(file, GetParam().format));
    const PictureLoadResult loaded = loadGroundPicture(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error.text().toStdString();
    EXPECT_EQ(loaded.image.convertToFormat(QImage::Format_ARGB32), sampleImage());
}

INSTANTIATE_TEST_SUITE_P(Formats, GroundLoader,
                         ::testing::Values(FormatRow{"png", "PNG"}, FormatRow{"bmp", "BMP"}), RowName());

TEST_F(GroundLoader, refusesWhatIsNoPictureAPipeAndAHugeClaimedSize)
{
    const QString text = path(QStringLiteral("text.png"));
    write(text, "not a picture at all");
    EXPECT_EQ(loadGroundPicture(text).error, notAPictureMessage());

    const QString pipe = path(QStringLiteral("pipe.png"));
    // Nobody writes to this pipe, so a loader that simply opened it for reading would block and
    // hang the test.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(loadGroundPicture(pipe).ok());

    EXPECT_FALSE(loadGroundPicture(path(QStringLiteral("absent.png"))).ok());

    // A PNG header claiming a picture past the bounds is refused before its pixels are decoded.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG"));
    const quint32 side = 40000;
    // A PNG stores its width at byte 16 and its height at byte 20, after the signature, chunk
    // length and chunk type, with the high byte first: 40000 becomes 00 00 9C 40.
    for (int at : {16, 20}) {
        png[at] = static_cast<char>(side >> 24);
        png[at + 1] = static_cast<char>(side >> 16);
        png[at + 2] = static_cast<char>(side >> 8);
        png[at + 3] = static_cast<char>(side);
    }
    const QString huge = path(QStringLiteral("huge.png"));
    write(huge, png);
    EXPECT_FALSE(loadGroundPicture(huge).ok());
}

} // namespace
} // namespace glyfana
