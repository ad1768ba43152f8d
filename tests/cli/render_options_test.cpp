/*
 * Runs the renderer on command lines that draw text and checks the exit status, the messages and
 * the picture written. Refused arguments must give status 2 and an output that can't be written
 * status 1, with no new file and no change to an old one. Accepted runs are judged by size, by
 * single pixels or by comparing whole pictures. The last group of tests runs under a font
 * configuration of its own, so that results for missing faces don't depend on the fonts of the
 * machine beyond the DejaVu folder.
 */
#include "cli_test_support.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <vector>

using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

struct RefusalCase
{
    const char *name;
    std::vector<const char *> arguments; // besides -o
    // Text that the message must contain, so that the user learns which option to correct.
    const char *namedOption;
};

class RefusedArguments : public ::testing::TestWithParam<RefusalCase>
{
};

} // namespace

// The temporary folder is new for each row, so a file at the output path could only come from this
// run.
TEST_P(RefusedArguments, exitTwo_oneLineNamingTheOption_noFileWritten)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.bmp"));
    QStringList arguments;
    for (const char *argument : GetParam().arguments)
        arguments << QString::fromUtf8(argument);
    // The output goes last, so in the missingValue row --size is directly followed by -o; the
    // message must still name --size.
    const RunResult run = runRenderer(arguments + QStringList{QStringLiteral("-o"), output});
    EXPECT_EQ(run.exitCode, 2);
    const QString message = QString::fromUtf8(run.standardError).trimmed();
    EXPECT_FALSE(message.contains(QLatin1Char('\n'))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(GetParam().namedOption))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

// The range rows sit just outside a limit, such as 9 and 101 for --size, so a limit that is off by
// one shows up. The sizeNotANumber row ends in the letter O, which catches a parser that stops at
// the first bad character and takes 5.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedArguments,
    ::testing::Values(RefusalCase{"noText", {}, "--text"},
                      RefusalCase{"sizeBelowRange", {"--text", "A", "--size", "9"}, "--size"},
                      RefusalCase{"sizeAboveRange", {"--text", "A", "--size", "101"}, "--size"},
                      RefusalCase{"sizeNotANumber", {"--text", "A", "--size", "5O"}, "--size"},
                      RefusalCase{"widthAboveRange", {"--text", "A", "--width", "301"}, "--width"},
                      RefusalCase{"angleAboveRange", {"--text", "A", "--angle", "361"}, "--angle"},
                      RefusalCase{"typeSix", {"--text", "A", "--type", "6"}, "--type"},
                      RefusalCase{"borderingZero", {"--text", "A", "--bordering", "0"}, "--bordering"},
                      RefusalCase{"solidAboveRange", {"--text", "A", "--solid", "21"}, "--solid"},
                      RefusalCase{"unknownColourName", {"--text", "A", "--color2", "rouge"}, "--color2"},
                      RefusalCase{"canvasZero", {"--text", "A", "--canvas", "0x10"}, "--canvas"},
                      RefusalCase{"canvasMalformed", {"--text", "A", "--canvas", "300"}, "--canvas"},
                      RefusalCase{"unknownFace", {"--text", "A", "--font", "No Such Face 123"}, "--font"},
                      RefusalCase{"unknownOption", {"--text", "A", "--sparkle"}, "--sparkle"},
                      RefusalCase{"missingValue", {"--text", "A", "--size"}, "--size"}),
    RowName());

TEST(RenderCommand, missingOutput_isRefused)
{
    const RunResult run = runRenderer({QStringLiteral("--text"), QStringLiteral("A")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(QStringLiteral("-o")));
}

// Type 9 is refused, and the file must keep its bytes: opening the output for writing before the
// arguments are checked would empty it.
TEST(RenderCommand, refusedRun_leavesAnExistingFileAsItWas)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("keep.bmp"));
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old contents");
    // Closing flushes the text to disk before the renderer runs, and lets the same object be
    // opened again for reading afterwards.
    file.close();
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("--type"),
                     QStringLiteral("9"), QStringLiteral("-o"), output});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old contents"));
}

// The output path runs through a regular file, so creating it fails whatever rights the user has;
// removing write permission would not stop root. The arguments themselves are valid, hence status
// 1 and not 2.
TEST(RenderCommand, unwritableOutput_exitOneAndNoFile)
{
    QTemporaryDir folder;
    const QString notAFolder = folder.filePath(QStringLiteral("file"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString output = notAFolder + QStringLiteral("/out.bmp");
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("-o"), output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(QStringLiteral("-o")));
    EXPECT_FALSE(QFile::exists(output));
}

// Pins the result of a run that gives nothing but the text and the output, so a change to any
// default that shows in the size or in the two sampled pixels fails here.
TEST(RenderCommand, defaults_writeThe317By109PictureInTheThreeOutlinePreset)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("default.bmp"));
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QString::fromUtf16(u"文字列"), QStringLiteral("-o"), output});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // A successful run must be silent; even a warning fails the test.
    EXPECT_TRUE(run.standardError.isEmpty()) << run.standardError.toStdString();
    const QImage picture(output);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(317, 109));
    // The mask drops the alpha byte, leaving 0xRRGGBB; 0x8282FF is red 130, green 130, blue 255.
    // The corner lies outside the text and so shows the ground.
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, 0x8282FFu) << "colour 1 of the three-outline preset";
    // Column 158 is the middle of the 317 columns, and row 60 lies a little below the middle of
    // the 109 rows, inside a stroke of the text.
    EXPECT_EQ(picture.pixel(158, 60) & 0xFFFFFF, 0xFF0000u) << "the face is red in that preset";
}

// The English and the Japanese name of one family must give the same picture. The gothic face must
// give another one, or the first check would also pass if --font had no effect.
TEST(RenderCommand, japaneseFaceName_drawsInItsFamily)
{
    QTemporaryDir folder;
    const auto drawn = [&folder](const QString &face) {
        // The face name is part of the file name, so each run writes its own picture and can't
        // read one left by another.
        const QString output = folder.filePath(face + QStringLiteral(".bmp"));
        const RunResult run = runRenderer({QStringLiteral("--text"), QString::fromUtf16(u"明朝"),
                                           QStringLiteral("--font"), face, QStringLiteral("-o"), output});
        // A fatal assertion can't be used in a function that returns a value, so a failed run goes
        // on and yields a null image.
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        return QImage(output);
    };
    const QImage mincho = drawn(QStringLiteral("IPAMincho"));
    // Two null images compare equal, so without this check the comparison below could pass with
    // nothing drawn.
    ASSERT_FALSE(mincho.isNull());
    EXPECT_EQ(drawn(QString::fromUtf16(u"IPA明朝")), mincho);
    EXPECT_NE(drawn(QStringLiteral("IPAPGothic")), mincho);
}

TEST(RenderCommand, colourOptions_overrideThePresetSlots)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("colours.bmp"));
    const RunResult run =
        runRenderer({QStringLiteral("--text"), QStringLiteral("I"), QStringLiteral("--type"),
                     QStringLiteral("5"), QStringLiteral("--size"), QStringLiteral("100"),
                     QStringLiteral("--color1"), QStringLiteral("#102030"), QStringLiteral("--color2"),
                     QStringLiteral("#A0B0C0"), QStringLiteral("-o"), output});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QImage picture(output);
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(picture.pixel(158, 60) & 0xFFFFFF, 0xA0B0C0u);
}

// The texts are searched for as plain substrings of the help; "--canvas fit" therefore needs the
// option and its value side by side, with one space between them.
TEST(RenderCommand, help_documentsEveryOption)
{
    const RunResult run = runRenderer({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    const QString help = QString::fromUtf8(run.standardOutput);
    for (const char *option :
         {"--text",      "-o",        "--font",       "--size",      "--width",    "--angle",
          "--bold",      "--italic",  "--underline",  "--strikeout", "--vertical", "--type",
          "--bordering", "--solid",   "--color1",     "--canvas",    "--dpi",      "--reference",
          "--format",    "--quality", "--canvas fit", "--round",     "--jobs",     "--version"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
}

// A machine with only the DejaVu faces: no stand-in for the Windows Gothic face.
class WithoutJapaneseFaces : public ::testing::Test
{
protected:
    // Writes a fontconfig file that lists only the DejaVu folder, and points the child's
    // environment at it. The cache goes into the temporary folder as well, so the runs neither use
    // nor change the user's font cache.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QString config = folder.filePath(QStringLiteral("fonts.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                   "<cachedir>" +
                   folder.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir></fontconfig>");
        file.close();
        // Starts from the caller's environment, so whatever else the program needs to start is
        // kept; only the font configuration differs.
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    }

    // Like runRenderer in its result, but with the restricted environment, which the tests in this
    // group must use to get the reduced set of faces. It waits up to two minutes.
    RunResult run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(GLYFANA_RENDER_PATH), arguments);
        process.waitForFinished(120000);
        return {process.exitCode(), process.readAllStandardError(), process.readAllStandardOutput()};
    }

    QTemporaryDir folder;
    QProcessEnvironment environment;
};

// With no --font given, a missing default face must not stop the run: some installed face is used
// and a picture still comes out.
TEST_F(WithoutJapaneseFaces, defaultFace_fallsBackToTheFirstInstalledFace)
{
    const QString output = folder.filePath(QStringLiteral("default.bmp"));
    const RunResult result =
        run({QStringLiteral("--text"), QStringLiteral("Abc"), QStringLiteral("-o"), output});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_FALSE(QImage(output).isNull());
}

// The counterpart of the fallback above: a face the user asks for by name is not silently
// replaced, and the run ends as a bad argument.
TEST_F(WithoutJapaneseFaces, namedFaceWithoutStandIn_isRefused)
{
    const QString output = folder.filePath(QStringLiteral("named.bmp"));
    const RunResult result = run({QStringLiteral("--text"), QStringLiteral("Abc"), QStringLiteral("--font"),
                                  QString::fromUtf16(u"ＭＳ Ｐゴシック"), QStringLiteral("-o"), output});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(result.standardError).contains(QStringLiteral("--font")));
    EXPECT_FALSE(QFile::exists(output));
}

// Every line of the list must work as a value of --font, which is tried with one run per face.
TEST_F(WithoutJapaneseFaces, listFonts_sortedFacesThatFontTakes)
{
    const RunResult listed = run({QStringLiteral("--list-fonts")});
    ASSERT_EQ(listed.exitCode, 0) << listed.standardError.toStdString();
    const QStringList faces =
        QString::fromUtf8(listed.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(faces.isEmpty());
    // Compares whole lines, so "DejaVu Sans Mono" alone would not satisfy it.
    EXPECT_TRUE(faces.contains(QStringLiteral("DejaVu Sans"))) << listed.standardOutput.toStdString();
    EXPECT_FALSE(faces.contains(QStringLiteral("IPAPGothic"))) << "only the faces of this machine";
    // The comparison must be strictly below zero, so the list is in order and also free of names
    // that are equal or differ only in case.
    for (qsizetype i = 1; i < faces.size(); ++i)
        EXPECT_LT(faces[i - 1].compare(faces[i], Qt::CaseInsensitive), 0) << faces[i].toStdString();
    const QString output = folder.filePath(QStringLiteral("face.bmp"));
    for (const QString &face : faces) {
        const RunResult drawn = run({QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("--font"),
                                     face, QStringLiteral("-o"), output});
        EXPECT_EQ(drawn.exitCode, 0) << face.toStdString() << ": " << drawn.standardError.toStdString();
    }
}

// Each line reads "name -> face", with a fixed note where no installed face can stand in; the
// checks match entire lines, spacing included.
TEST_F(WithoutJapaneseFaces, listWindowsFonts_tellsWhatEachNameDrawsIn)
{
    const RunResult listed = run({QStringLiteral("--list-fonts=windows")});
    ASSERT_EQ(listed.exitCode, 0) << listed.standardError.toStdString();
    const QStringList lines =
        QString::fromUtf8(listed.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("Times New Roman -> DejaVu Serif")))
        << listed.standardOutput.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Arial -> DejaVu Sans")))
        << listed.standardOutput.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("MS PGothic -> (no installed stand-in)")))
        << listed.standardOutput.toStdString();
    // A name drawn as the face the list gives for it.
    QByteArray pictures[2];
    // The first is a Windows name and the second the face that the list pairs with it above.
    const char *faces[2] = {"Arial", "DejaVu Sans"};
    for (int i = 0; i < 2; ++i) {
        // The output "-" sends the picture to standard output; it has no suffix to tell the file
        // type from, so --format states it.
        const RunResult drawn = run({QStringLiteral("--text"), QStringLiteral("Ag"), QStringLiteral("--font"),
                                     QString::fromLatin1(faces[i]), QStringLiteral("-o"), QStringLiteral("-"),
                                     QStringLiteral("--format"), QStringLiteral("bmp")});
        ASSERT_EQ(drawn.exitCode, 0) << drawn.standardError.toStdString();
        pictures[i] = drawn.standardOutput;
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}
