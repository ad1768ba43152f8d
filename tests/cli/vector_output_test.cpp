#include "cli_test_support.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

QStringList argumentsOf(const char *arguments)
{
    return QString::fromUtf8(arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The largest channel difference per pixel, averaged, and the share of pixels more than 64 apart.
std::pair<double, double> distanceOf(const QImage &a, const QImage &b)
{
    double total = 0;
    long far = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            total += difference;
            far += difference > 64 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.width()) * a.height();
    return {total / pixels, static_cast<double>(far) / pixels};
}

QImage svgDrawn(const QByteArray &document, QSize size)
{
    QSvgRenderer renderer(document);
    EXPECT_TRUE(renderer.isValid());
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

struct VectorRun
{
    const char *name;
    const char *options;
};

class VectorOutput : public ::testing::TestWithParam<VectorRun>
{
protected:
    QTemporaryDir folder;
};

// The SVG is the PNG's lettering as outlines: the same size (so fit and crop settle the same
// rectangle) and, drawn back, the same picture within antialiasing.
TEST_P(VectorOutput, svgDrawnBack_isThePngOfTheSameOptions)
{
    const QStringList options = argumentsOf(GetParam().options);
    const QString png = folder.filePath(QStringLiteral("lettering.png"));
    const QString svg = folder.filePath(QStringLiteral("lettering.svg"));
    ASSERT_EQ(runRenderer(options + QStringList{QStringLiteral("-o"), png}).exitCode, 0);
    const RunResult run = runRenderer(options + QStringList{QStringLiteral("-o"), svg});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QImage picture = QImage(png).convertToFormat(QImage::Format_ARGB32);
    const QByteArray document = contentsOf(svg);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("<svg[^>]* width=\"(\\d+)\" height=\"(\\d+)\""))
            .match(QString::fromUtf8(document));
    ASSERT_TRUE(size.hasMatch());
    ASSERT_EQ(QSize(size.captured(1).toInt(), size.captured(2).toInt()), picture.size());
    const auto [mean, farShare] = distanceOf(svgDrawn(document, picture.size()), picture);
    EXPECT_LE(mean, 3.0);
    EXPECT_LE(farShare, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Options, VectorOutput,
    ::testing::Values(VectorRun{"defaultDesign", "--text 文字列"},
                      VectorRun{"solidFitted", "--text 立体 --type 0 --canvas fit"},
                      VectorRun{"shadowFittedWithMargin", "--text 影g --type 4 --solid 12 --canvas fit:3"},
                      VectorRun{"cropped", "--text 字あ --type 2 --crop 5"},
                      VectorRun{"transparentCropped", "--text Ag --transparent --crop 0 --bordering 8"},
                      VectorRun{"cutByTheCanvas", "--text 大きな文字 --size 90 --canvas 200x80"}),
    RowName());

TEST(VectorOutputFormats, formatOnStandardOutput_svgWithin100KB_pdfPageInPoints)
{
    // The default design, with the text the benchmarks draw it with.
    const RunResult svg = runRenderer(argumentsOf("--text 文字列 --format svg -o -"));
    ASSERT_EQ(svg.exitCode, 0) << svg.standardError.toStdString();
    EXPECT_TRUE(svg.standardOutput.startsWith("<?xml"));
    EXPECT_LE(svg.standardOutput.size(), 100 * 1024);
    const RunResult pdf = runRenderer(argumentsOf("--text 字 --canvas 400x150 --format pdf -o -"));
    ASSERT_EQ(pdf.exitCode, 0) << pdf.standardError.toStdString();
    EXPECT_TRUE(pdf.standardOutput.startsWith("%PDF-"));
    const QRegularExpressionMatch page =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
            .match(QString::fromLatin1(pdf.standardOutput));
    ASSERT_TRUE(page.hasMatch());
    EXPECT_DOUBLE_EQ(page.captured(1).toDouble(), 400.0);
    EXPECT_DOUBLE_EQ(page.captured(2).toDouble(), 150.0);
}

TEST(VectorOutputFormats, batch_writesOneDocumentPerLineInTheFormat)
{
    QTemporaryDir folder;
    const QString lines = folder.filePath(QStringLiteral("lines.txt"));
    {
        QFile file(lines);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("一\n二\n");
    }
    for (const char *format : {"svg", "pdf"}) {
        const QString out = folder.filePath(QString::fromLatin1(format));
        const RunResult run = runRenderer({QStringLiteral("--batch"), lines, QStringLiteral("--out-dir"), out,
                                           QStringLiteral("--format"), QString::fromLatin1(format)});
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
        const QString extension = QLatin1Char('.') + QString::fromLatin1(format);
        EXPECT_EQ(files, (QStringList{QStringLiteral("一") + extension, QStringLiteral("二") + extension}));
        for (const QString &name : files)
            EXPECT_TRUE(contentsOf(QDir(out).filePath(name))
                            .startsWith(format == std::string("svg") ? "<?xml" : "%PDF-"));
    }
}

struct RefusedRun
{
    const char *name;
    const char *options;
    int exitStatus;
    const char *message;
};

class VectorRefusal : public ::testing::TestWithParam<RefusedRun>
{
};

TEST_P(VectorRefusal, oneLineNamingTheOption_noFileWritten)
{
    QTemporaryDir folder;
    const RefusedRun &row = GetParam();
    QStringList arguments = argumentsOf(row.options);
    arguments.replaceInStrings(QStringLiteral("DIR"), folder.path());
    const RunResult run = runRenderer(arguments);
    EXPECT_EQ(run.exitCode, row.exitStatus);
    EXPECT_TRUE(run.standardError.contains(row.message)) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count('\n'), 1);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VectorRefusal,
    ::testing::Values(
        RefusedRun{"pictureAsSvg", "--picture " GLYFANA_TEST_DATA "/pictures/qt.ico -o DIR/x.svg", 2,
                   "--picture: a picture has no outlines"},
        RefusedRun{"formatAgainstExtension", "--text 字 --format pdf -o DIR/x.svg", 2,
                   "--format: pdf does not match"},
        RefusedRun{"qualityForPdf", "--text 字 --quality 50 -o DIR/x.pdf", 2, "--quality: the pdf format"},
        RefusedRun{"unknownFormat", "--text 字 --format eps -o DIR/x", 2, "--format: expects"}),
    RowName());

} // namespace
