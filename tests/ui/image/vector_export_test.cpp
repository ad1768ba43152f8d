/*
 * Exports the picture of an image window as SVG and PDF through the window's menu actions and
 * checks the files, the dialog requests and the error messages. Each test makes a window, queues a
 * dialog answer where one is needed and triggers an action found by its object name. The SVG is
 * drawn back and compared with the window's pixels, while the PDF is checked by its header and
 * page size. The failure cases run the same steps for both formats from a table.
 */
#include "image_test_support.h"

#include "core/picture/picture_loader.h"
#include "support/file_helpers.h"
#include "support/named_rows.h"

#include <QAction>
#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// Searches the window's children by object name and gives null when nothing matches. The tests use
// the result directly, so the names must be those set in the window.
QAction *actionNamed(ImageFrm &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

class VectorExportTest : public ImageWindowTest
{
protected:
    // Runs one export command with the dialog answering name, and reads what it wrote.
    QByteArray exportAs(ImageFrm &window, const char *command, const QString &name, const char *extension)
    {
        // The dialog answers with a bare name while the file is read with its extension, so each
        // use also checks that the export adds it.
        dialogs.answerOk(pathIn(name));
        // The slots run inside trigger(), so the file can be read straight afterwards. A disabled
        // action would ignore the call.
        actionNamed(window, command)->trigger();
        return readAll(pathIn(name + QLatin1Char('.') + QLatin1String(extension)));
    }
};

TEST_F(VectorExportTest, svgExport_drawnBack_isTheWindowsPicture)
{
    settings.type = 0;
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QByteArray svg = exportAs(*window, "MNU_F_V", QStringLiteral("ABC"), "svg");
    ASSERT_FALSE(svg.isEmpty());
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    const QImage shown = window->picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(renderer.defaultSize(), shown.size());
    QImage drawn(shown.size(), QImage::Format_RGB32);
    // Starts from a loud colour so that areas the SVG leaves unpainted count as large differences.
    drawn.fill(Qt::magenta);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    double total = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = shown.pixel(x, y);
            // Each pixel adds its largest channel difference: (10, 20, 30) against (12, 20, 25)
            // adds 5.
            total += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                               std::abs(qBlue(a) - qBlue(b))});
        }
    }
    // The average is limited rather than each pixel, because two renderers may smooth edges
    // differently. A picture of 317 by 109 has 34553 pixels, so its differences may add up to
    // 103659.
    EXPECT_LE(total / (shown.width() * shown.height()), 3.0);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(VectorExportTest, pdfExport_isOnePageOfThePicturesSizeInPoints)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QByteArray pdf = exportAs(*window, "MNU_F_D", QStringLiteral("ABC"), "pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // MediaBox holds the page rectangle in points, starting at 0 0 here, so the two captured
    // numbers are width and height. One pixel of the picture has to become one point.
    const QRegularExpressionMatch page =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
            .match(QString::fromLatin1(pdf));
    ASSERT_TRUE(page.hasMatch());
    EXPECT_DOUBLE_EQ(page.captured(1).toDouble(), window->pictureSize().width());
    EXPECT_DOUBLE_EQ(page.captured(2).toDouble(), window->pictureSize().height());
}

TEST_F(VectorExportTest, exportDialogs_askWithTheirFormatsFilter)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    // One answer for each of the two commands below; their requests are recorded in the order of
    // the triggers.
    dialogs.answerCancel();
    dialogs.answerCancel();
    actionNamed(*window, "MNU_F_V")->trigger();
    actionNamed(*window, "MNU_F_D")->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].request.filter, QString::fromUtf16(u"SVG画像(*.svg)|*.svg"));
    EXPECT_EQ(dialogs.shown()[0].request.defaultExt, QStringLiteral("svg"));
    EXPECT_EQ(dialogs.shown()[1].request.filter, QString::fromUtf16(u"PDF文書(*.pdf)|*.pdf"));
    EXPECT_EQ(dialogs.shown()[1].request.defaultExt, QStringLiteral("pdf"));
    EXPECT_EQ(dialogs.shown()[0].request.fileName, QStringLiteral("ABC"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(VectorExportTest, loadedPicture_turnsTheVectorExportsOff)
{
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    // Both must be on beforehand, or finding them off later would not show that loading the
    // picture did it.
    EXPECT_TRUE(actionNamed(*window, "MNU_F_V")->isEnabled());
    EXPECT_TRUE(actionNamed(*window, "MNU_F_D")->isEnabled());
    const PictureLoadResult loaded = loadPicture(QStringLiteral(GLYFANA_TEST_DATA "/pictures/qt.ico"));
    ASSERT_TRUE(loaded.ok());
    window->showLoadedPicture(loaded);
    EXPECT_FALSE(actionNamed(*window, "MNU_F_V")->isEnabled());
    EXPECT_FALSE(actionNamed(*window, "MNU_F_D")->isEnabled());
    // Loading must not switch off other commands along with the two vector exports.
    EXPECT_TRUE(actionNamed(*window, "MNU_F_P")->isEnabled());
}

// The texts are pointers to string literals, which live as long as the program, so the rows can be
// copied freely.
struct FailureRow
{
    const char *name;
    const char *command;
    const char16_t *title;
    const char16_t *failure;
};

class VectorExportFailure : public VectorExportTest, public ::testing::WithParamInterface<FailureRow>
{
};

TEST_P(VectorExportFailure, unwritablePath_isReportedUnderTheExportTitleAndWritesNothing)
{
    const QString plain = pathIn(QStringLiteral("plain"));
    // A regular file stands where the export path needs a folder, so the write must fail whichever
    // user runs the test.
    writeFile(plain, "not a folder");
    ImageFrm *window = createWith(QStringLiteral("ABC"));
    ASSERT_NE(window, nullptr);
    const QString target = plain + QStringLiteral("/ABC");
    dialogs.answerOk(target);
    actionNamed(*window, GetParam().command)->trigger();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QString::fromUtf16(GetParam().title));
    EXPECT_EQ(messages.messages()[0].icon, MessageBoxes::Icon::Exclamation);
    EXPECT_TRUE(messages.messages()[0].text.contains(QString::fromUtf16(GetParam().failure)));
    // The blocking file has to be the sole entry, so a failed export leaves no partial output
    // beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("plain")});
}

INSTANTIATE_TEST_SUITE_P(
    Formats, VectorExportFailure,
    ::testing::Values(FailureRow{"svg", "MNU_F_V", u"SVG書き出し", u"SVG形式で書き出せませんでした。"},
                      FailureRow{"pdf", "MNU_F_D", u"PDF書き出し", u"PDF形式で書き出せませんでした。"}),
    RowName());

} // namespace
} // namespace glyfana::testing
