#include "core/picture/metafile/metafile.h"
#include "core/picture/metafile/picture_difference.h"

#include <QFile>
#include <QRect>

#include <ostream>

#include "support/named_rows.h"

#include <gtest/gtest.h>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// Mean differences per channel, 0-255, that a faithful playback stays under, over a whole picture
// and over the area of a text. Shapes drawn by another renderer differ in their edge pixels, and
// glyphs in their weight; a missing text or thinned outlines cost more.
constexpr double kPictureThreshold = 5.0;
constexpr double kTextThreshold = 20.0;

QString dataFile(const char *name)
{
    return QStringLiteral(GLYFANA_TEST_DATA "/pictures/") + QString::fromLatin1(name);
}

QByteArray read(const char *name)
{
    QFile file(dataFile(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Playback
{
    Faithful,
    WithoutText,
    ThinPens
};

struct RealFileCase
{
    const char *name;
    const char *file;
    const char *reference;
    // References trimmed to their drawing are compared with the drawing of ours, trimmed alike.
    bool trimmed;
    Playback playback;
    int width;
    int height;
    // The part of the (trimmed) reference compared, with its threshold; null for all of it.
    QRect area = {};
    double threshold = kPictureThreshold;
};

// Where LibreOffice's picture shows the text; the text is too small a part of the whole for a
// missing text to move the whole picture's difference past the threshold.
const QRect kLibreOfficeText(150, 90, 80, 35);

class RealMetafile : public ::testing::TestWithParam<RealFileCase>
{
};

TEST_P(RealMetafile, playedPicture_matchesReferenceOnlyWhenFaithful)
{
    const RealFileCase &c = GetParam();
    MetafileOptions options;
    options.skipText = c.playback == Playback::WithoutText;
    options.thinPens = c.playback == Playback::ThinPens;
    const MetafileResult played = renderMetafile(read(c.file), options);
    ASSERT_TRUE(played.ok()) << played.error.text().toStdString();
    EXPECT_EQ(played.image.size(), QSize(c.width, c.height));

    QImage ours = played.image;
    QImage reference(dataFile(c.reference));
    ASSERT_FALSE(reference.isNull());
    if (c.trimmed) {
        ours = testing::onWhite(ours);
        ours = ours.copy(testing::inkBounds(ours));
        reference = testing::onWhite(reference);
        reference = reference.copy(testing::inkBounds(reference));
    }
    const double difference = testing::bestMeanDifference(ours, reference, c.area);
    RecordProperty("difference", std::to_string(difference));
    if (c.playback == Playback::Faithful)
        EXPECT_LT(difference, c.threshold);
    else
        EXPECT_GT(difference, c.threshold);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealMetafile,
    ::testing::Values(
        RealFileCase{"inkscapeWmf", "inkscape.wmf", "test.svg.png", false, Playback::Faithful, 320, 160},
        RealFileCase{"inkscapeWmfThinPens", "inkscape.wmf", "test.svg.png", false, Playback::ThinPens, 320,
                     160},
        RealFileCase{"inkscapeEmf", "inkscape.emf", "test.svg.png", false, Playback::Faithful, 321, 162},
        RealFileCase{"inkscapeEmfThinPens", "inkscape.emf", "test.svg.png", false, Playback::ThinPens, 321,
                     162},
        RealFileCase{"libreOfficeEmf", "libreoffice.emf", "libreoffice.emf.lo.png", true, Playback::Faithful,
                     301, 141},
        RealFileCase{"libreOfficeEmfText", "libreoffice.emf", "libreoffice.emf.lo.png", true,
                     Playback::Faithful, 301, 141, kLibreOfficeText, kTextThreshold},
        RealFileCase{"libreOfficeEmfTextSkipped", "libreoffice.emf", "libreoffice.emf.lo.png", true,
                     Playback::WithoutText, 301, 141, kLibreOfficeText, kTextThreshold},
        RealFileCase{"libEmf", "libemf.emf", "libemf.emf.lo.png", true, Playback::Faithful, 302, 151},
        RealFileCase{"libEmfWithoutText", "libemf.emf", "libemf.emf.lo.png", true, Playback::WithoutText, 302,
                     151},
        RealFileCase{"libEmfThinPens", "libemf.emf", "libemf.emf.lo.png", true, Playback::ThinPens, 302,
                     151}),
    RowName());

} // namespace
} // namespace glyfana
