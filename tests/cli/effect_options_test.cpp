/*
 * Runs the renderer as a separate command and judges its effects by the pixels, exit status and
 * error text it leaves. Each test gets its own temporary folder, where inputs are written first
 * and the output picture is read back. Successful effects are checked either at chosen pixels or
 * by comparing whole pictures made by two routes, options and a settings file. Refused values go
 * through a table that expects a status, the option's name in the error text, and no output file.
 */
#include "cli_test_support.h"

#include "support/file_helpers.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>

using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

// The folder belongs to one test and goes away with it, so outputs of different tests never meet.
class EffectOptions : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // The picture written for the arguments, or a null one when the run failed.
    QImage render(const QStringList &arguments, const char *name = "out.png")
    {
        // A test that renders more than once passes a different name each time, which keeps its
        // earlier pictures on disk apart.
        const RunResult run = runRenderer(arguments + QStringList{QStringLiteral("-o"), path(name)});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        // One common format lets pictures be compared with == and gives pixel() an alpha to read.
        // A file that was not written loads as a null image and stays null through the conversion.
        return QImage(path(name)).convertToFormat(QImage::Format_ARGB32);
    }

    QTemporaryDir m_dir;
};

// A solid square gives ink along the whole middle column, and its red is a colour the tests can
// tell from the blue or green of an effect.
QStringList faceOnly()
{
    return {QStringLiteral("--text"), QString::fromUtf16(u"■"),   QStringLiteral("--type"),
            QStringLiteral("5"),      QStringLiteral("--color2"), QStringLiteral("#ff0000")};
}

TEST_F(EffectOptions, gradientRunsFromTheTopRowsColourToTheBottomRows)
{
    // Colour 2 starts as the red from faceOnly() and ends in the blue given here; the angle of 90
    // makes the change run downwards.
    const QImage picture =
        render(faceOnly() + QStringList{QStringLiteral("--gradient"), QStringLiteral("2:#0000ff:90"),
                                        QStringLiteral("--canvas"), QStringLiteral("fit:0")});
    ASSERT_FALSE(picture.isNull());
    const int x = picture.width() / 2;
    // The fitted picture's first and last rows are the face's own.
    const QRgb top = picture.pixel(x, 1);
    // One row in from the edge, like row 1 at the top. The limits of 230 and 25 allow for the
    // small part of the change already passed there.
    const QRgb bottom = picture.pixel(x, picture.height() - 2);
    EXPECT_GT(qRed(top), 230);
    EXPECT_LT(qBlue(top), 25);
    EXPECT_LT(qRed(bottom), 25);
    EXPECT_GT(qBlue(bottom), 230);
}

TEST_F(EffectOptions, settingsFileEffectsDrawAsTheOptionsDo)
{
    const QString settings = path("effects.ini");
    // The same values are spelt differently on purpose: commas and capitals here, colons and small
    // letters in the options below, so both readers have to reach the same effect.
    writeFile(settings,
              "[View]\r\nType= 4\r\n[Effects]\r\nGradient3=#00FF00,45\r\nGlow=6,#FFFF00\r\nSoftShadow=3\r\n");
    const QStringList text{QStringLiteral("--text"), QStringLiteral("Ab")};
    const QImage fromFile = render(text + QStringList{QStringLiteral("--settings"), settings}, "file.png");
    const QImage fromOptions = render(
        text + QStringList{QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--gradient"),
                           QStringLiteral("3:#00ff00:45"), QStringLiteral("--glow"),
                           QStringLiteral("6:#ffff00"), QStringLiteral("--soft-shadow"), QStringLiteral("3")},
        "options.png");
    // Without this third picture the test would also pass if both routes ignored the effects.
    const QImage plain =
        render(text + QStringList{QStringLiteral("--type"), QStringLiteral("4")}, "plain.png");
    EXPECT_EQ(fromFile, fromOptions);
    EXPECT_NE(fromFile, plain);
}

TEST_F(EffectOptions, groundPictureShowsThroughWhereThereIsNoInkAndIsCroppedWithTheLettering)
{
    QImage ground(317, 109, QImage::Format_RGB32);
    ground.fill(qRgb(10, 200, 30));
    // The marked top row shows where the ground lies: it must appear at row 0 of the picture, and
    // a crop must take it away.
    for (int x = 0; x < 317; ++x)
        ground.setPixel(x, 0, qRgb(250, 0, 250));
    ASSERT_TRUE(ground.save(path("ground.png")));
    const QStringList text{QStringLiteral("--text"), QStringLiteral("Ab")};
    const QImage picture = render(text + QStringList{QStringLiteral("--ground"), path("ground.png")});
    EXPECT_EQ(picture.pixel(5, 0), qRgb(250, 0, 250));
    EXPECT_EQ(picture.pixel(5, 50), qRgb(10, 200, 30));
    // The middle of a 317 by 109 area, where the lettering has to cover the ground.
    EXPECT_NE(picture.pixel(158, 54), qRgb(10, 200, 30));

    const QImage cropped =
        render(text + QStringList{QStringLiteral("--ground"), path("ground.png") + QStringLiteral(":fit"),
                                  QStringLiteral("--crop"), QStringLiteral("2")},
               "cropped.png");
    ASSERT_LT(cropped.width(), 317);
    // The corner is the ground's plain green and not the marked row's colour, so the ground was
    // laid before the crop and cut with the lettering. Laid afterwards, it would bring the marked
    // row back to the top.
    EXPECT_EQ(cropped.pixel(0, 0), qRgb(10, 200, 30));

    // A settings file keeps the ground by a name beside it.
    writeFile(path("ground.ini"),
              "[View]\r\nType= 1\r\n[Effects]\r\nGround=ground.png\r\nGroundFit=tile\r\n");
    // The tiled ground from the file must equal the earlier picture, whose --ground option named
    // no fit.
    EXPECT_EQ(render(text + QStringList{QStringLiteral("--settings"), path("ground.ini")}, "kept.png"),
              picture);
}

TEST_F(EffectOptions, transparentPictureKeepsTheGlowsAlpha)
{
    const QImage picture =
        render(faceOnly() + QStringList{QStringLiteral("--glow"), QStringLiteral("20:#00ff00"),
                                        QStringLiteral("--transparent"), QStringLiteral("--canvas"),
                                        QStringLiteral("fit:0")});
    ASSERT_FALSE(picture.isNull());
    // The fitted picture ends where the glow does; its edge is faint glow, not nothing.
    const QRgb edge = picture.pixel(picture.width() / 2, 1);
    EXPECT_GT(qAlpha(edge), 0);
    EXPECT_LT(qAlpha(edge), 128);
    // Green above 200 beside an alpha below 128 shows that the colour is kept at full strength;
    // multiplied by its alpha, it could not exceed that alpha.
    EXPECT_GT(qGreen(edge), 200);
}

TEST_F(EffectOptions, settingsFileWhoseGroundCannotBeRead_isRefusedNamingTheSettings)
{
    writeFile(path("lost.ini"), "[Effects]\r\nGround=lost.png\r\n");
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("--settings"),
                     path("lost.ini"), QStringLiteral("-o"), path("refused.png")});
    EXPECT_EQ(run.exitCode, 1);
    // The error has to name the option the user typed as well as the picture that the file asked
    // for.
    EXPECT_TRUE(run.standardError.contains("--settings: cannot read the ground picture"))
        << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("lost.png: no such file"));
    EXPECT_FALSE(QFile::exists(path("refused.png")));
}

struct RefusalRow
{
    const char *name;
    const char *option;
    const char *value;
    // In the table, 2 goes with values that are malformed or not accepted, and 1 with a ground
    // picture that cannot be read.
    int status;
};

// Joins the fixture's folder and path() with a table row, so each row runs in a fresh folder.
class EffectRefusal : public EffectOptions, public ::testing::WithParamInterface<RefusalRow>
{
};

TEST_P(EffectRefusal, namesTheOptionAndWritesNothing)
{
    // The folder is known only at run time, so rows write DIR in its place. "DIR:cover" thus
    // becomes the folder itself, offered as a picture with a fit.
    const QString value = QString::fromUtf8(GetParam().value).replace(QStringLiteral("DIR"), m_dir.path());
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QStringLiteral("A"), QString::fromUtf8(GetParam().option),
                     value, QStringLiteral("-o"), path("refused.png")});
    EXPECT_EQ(run.exitCode, GetParam().status);
    EXPECT_TRUE(run.standardError.contains(GetParam().option)) << run.standardError.toStdString();
    // A refused run must not leave even an empty output behind.
    EXPECT_FALSE(QFile::exists(path("refused.png")));
}

INSTANTIATE_TEST_SUITE_P(Values, EffectRefusal,
                         ::testing::Values(RefusalRow{"gradientOfColourOne", "--gradient", "1:#000000:0", 2},
                                           RefusalRow{"gradientAngleTooLarge", "--gradient", "2:#000000:360",
                                                      2},
                                           RefusalRow{"gradientWithoutAngle", "--gradient", "2:#000000", 2},
                                           RefusalRow{"gradientNamedColour", "--gradient", "2:red:10", 2},
                                           RefusalRow{"glowTooWide", "--glow", "51:#000000", 2},
                                           RefusalRow{"glowWithoutColour", "--glow", "5", 2},
                                           RefusalRow{"softShadowNegative", "--soft-shadow", "-1", 2},
                                           RefusalRow{"softShadowNotANumber", "--soft-shadow", "soft", 2},
                                           RefusalRow{"groundMissing", "--ground", "DIR/absent.png", 1},
                                           RefusalRow{"groundFolder", "--ground", "DIR:cover", 1},
                                           RefusalRow{"groundNotAPicture", "--ground", "/etc/hostname", 1}),
                         RowName());

} // namespace
