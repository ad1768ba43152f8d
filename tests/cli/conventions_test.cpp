/*
 * Runs the built glyfana-render as a separate process and checks what a caller can observe: exit
 * status, both output streams, the files left behind and the pictures themselves. A large table of
 * command lines drives one parameterised test, and smaller tables cover colour spellings and file
 * formats. The remaining tests compare pairs of runs that differ in one option, or check that the
 * image plug-ins are present. Tests that write files do so in a temporary folder of their own, so
 * they do not depend on each other's order.
 */
#include "cli_test_support.h"
#include "support/file_helpers.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <vector>

using namespace glyfana::testing;

namespace {

using glyfana::testing::RowName;

// The opening bytes by which each format is recognised. The tests compare only these, so a match
// shows which encoder ran, not that the picture is whole; readBackAtTheirSize decodes the files.
const QByteArray kPng("\x89PNG\r\n\x1a\n");
const QByteArray kBmp("BM");
const QByteArray kJpeg("\xFF\xD8\xFF");
// Only the container's tag is compared, because the bytes right after it hold the length, which
// differs from picture to picture.
const QByteArray kWebp("RIFF");
// The explicit length is needed because the signature ends in a zero byte; without it QByteArray
// would stop at that byte and keep three.
const QByteArray kTiff("II*\0", 4);

// One command line and everything it must produce. Rows are filled by position, so a new field
// belongs at the end with a default, or the existing rows would shift. The defaults describe a run
// whose standard error is compared whole and which leaves no file, so such rows can stop after the
// message.
struct ConventionCase
{
    const char *name;
    // Hex escapes in a literal run on over any hex digits that follow. That is why the
    // characterNoFontDraws row splits its text before the B: joined up, "\x80B" would be read as
    // one escape that is too large for a char.
    std::vector<const char *> arguments; // DIR stands for a fresh folder
    // Left empty, it makes runRenderer() close standard input without writing. Rows with "--text
    // -" supply the text here. The size limit is probed one byte past a megabyte: 1024 * 1024 + 1
    // = 1048577 bytes must be refused with status 1.
    QByteArray input;                    // standard input
    // The rows expect 0 for success, including runs that only warn. They expect 2 when the options
    // or the text cannot be used as given, such as an unknown option, a value out of range or a
    // blank text. They expect 1 when input cannot be read or output cannot be written, such as a
    // missing settings file, standard input that is not UTF-8 or a full device. runRenderer()
    // reports a crash as -1, which no row expects.
    int exitCode;
    // Left empty, it demands that nothing at all is written to standard output, not merely that
    // the start is unchecked.
    QByteArray standardOutputStart; // what standard output begins with
    // Without partly, an empty message demands a silent run. The cutLettering and
    // quietCutLettering rows show the difference: the same lettering exits with 0 both times, but
    // only the run without --quiet may print the warning.
    const char *message;            // the whole of stderr, or part of it when partly is set
    // Set where the exact wording is not what the row is about. Standard error must then contain
    // the message and still be exactly one line long.
    bool partly = false;
    // A null pointer means that the folder must still be empty after the run.
    const char *file = nullptr; // the one file the run leaves in DIR
    // Compared only when file is set. Together with the extension in the row it shows that the
    // name or --format chose the right encoder.
    QByteArray fileStart = {};
};

// googletest builds a new fixture for each row, so each run starts with an empty folder that is
// deleted afterwards. The exact comparison of the folder's entries relies on this.
class Conventions : public ::testing::TestWithParam<ConventionCase>
{
protected:
    QTemporaryDir folder;
};

// Runs one row and checks it in the order status, standard output, standard error, files. The
// checks are EXPECTs, so one failing row reports all its differences at once.
TEST_P(Conventions, exitStatusStreamsAndFiles)
{
    const ConventionCase &row = GetParam();
    QStringList arguments;
    // Every DIR in an argument is replaced, wherever it stands, so a row must not use these three
    // capitals for anything else. "DIR/a.png" becomes a.png inside the temporary folder, and a
    // lone "DIR" names the folder itself, as outputIsAFolder needs.
    for (const char *argument : row.arguments)
        arguments << QString::fromUtf8(argument).replace(QStringLiteral("DIR"), folder.path());
    const RunResult run = runRenderer(arguments, row.input);

    // Standard error is printed on a mismatch because it usually tells why the renderer stopped.
    EXPECT_EQ(run.exitCode, row.exitCode) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardOutput.startsWith(row.standardOutputStart))
        << run.standardOutput.left(40).toStdString();
    // Any output starts with an empty prefix, so the check above would pass whatever was printed.
    // Rows that expect no output need this second one.
    if (row.standardOutputStart.isEmpty()) {
        EXPECT_TRUE(run.standardOutput.isEmpty()) << run.standardOutput.left(40).toStdString();
    }
    const QString message = QString::fromUtf8(row.message);
    if (row.partly) {
        EXPECT_TRUE(QString::fromUtf8(run.standardError).contains(message))
            << run.standardError.toStdString();
        // Counting line ends proves that names and texts are escaped before they are quoted. The
        // newlineInOutputName row passes a folder name with a real line break and expects a
        // backslash and an n in the message; an unescaped name would contain a second line end and
        // give a count of 2.
        EXPECT_EQ(run.standardError.count('\n'), 1) << "one line: " << run.standardError.toStdString();
    } else {
        // The comparison covers the final line end too, so full messages in the table end in "\n".
        EXPECT_EQ(QString::fromUtf8(run.standardError), message);
    }
    if (row.file) {
        // The whole list of entries is compared, so a leftover temporary file or a second output
        // fails the row as surely as a missing picture.
        EXPECT_EQ(entriesOf(folder.path()), QStringList{QString::fromUtf8(row.file)});
        EXPECT_TRUE(readAll(folder.filePath(QString::fromUtf8(row.file))).startsWith(row.fileStart));
    } else {
        // This also holds for successful rows that write to standard output or only print help or
        // the version: they must not leave anything in the folder either.
        EXPECT_EQ(entriesOf(folder.path()), QStringList()) << "no file on error";
    }
}

// Many rows work in pairs or sit just past a limit, so read the neighbours before changing one.
// Size 9 is refused where 10 is the minimum, quality fails at 0 and at 101, and a fit margin at
// 1001. A misspelling close to an option is answered with a suggestion, as --tpye is with --type,
// while --qiuetly gets none. "--help" is an option among others, plain text after --text, and an
// unexpected argument after "--". The Summer Trip rows draw the same lettering cut, cut under
// --quiet, and fitted.
INSTANTIATE_TEST_SUITE_P(
    Table, Conventions,
    ::testing::Values(
        ConventionCase{"version", {"--version"}, {}, 0, "glyfana-render " GLYFANA_VERSION "\n", ""},
        ConventionCase{"helpAmongOthers", {"--text", "A", "--help"}, {}, 0, "Usage: glyfana-render", ""},
        ConventionCase{"unknownOptionLast",
                       {"--text", "A", "-o", "DIR/a.png", "--bogus"},
                       {},
                       2,
                       {},
                       "glyfana-render: unknown option --bogus. Try 'glyfana-render --help'.\n"},
        ConventionCase{"missingValue",
                       {"--text", "A", "--size"},
                       {},
                       2,
                       {},
                       "glyfana-render: --size: needs a value. Try 'glyfana-render --help'.\n"},
        ConventionCase{"unknownOptionWithValue",
                       {"--text", "A", "--bogus=3", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "glyfana-render: unknown option --bogus. Try 'glyfana-render --help'.\n"},
        ConventionCase{"shortVersion", {"-V"}, {}, 0, "glyfana-render " GLYFANA_VERSION "\n", ""},
        ConventionCase{"rangeErrorEndsWithHint",
                       {"--text", "A", "--size", "9", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "glyfana-render: --size: expects a whole number from 10 to 100. Try 'glyfana-render "
                       "--help'.\n"},
        ConventionCase{"swappedLettersSuggestOption",
                       {"--text", "A", "--tpye", "2", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "glyfana-render: unknown option --tpye; did you mean --type? Try 'glyfana-render "
                       "--help'.\n"},
        ConventionCase{"attachedValueSuggestsOption",
                       {"--text", "A", "--szie=20", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "did you mean --size?",
                       true},
        ConventionCase{"twoEditsSuggestOption",
                       {"--text", "A", "--colr1=#FFFFFF", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "did you mean --color1?",
                       true},
        ConventionCase{"caseSuggestsShortOption", {"-v"}, {}, 2, {}, "did you mean -V?", true},
        ConventionCase{"threeEditsSuggestNothing",
                       {"--text", "A", "--qiuetly", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "glyfana-render: unknown option --qiuetly. Try 'glyfana-render --help'.\n"},
        ConventionCase{"fileErrorHasNoHint",
                       {"--text", "A", "--settings", "/nonexistent/missing.ini", "-o", "DIR/a.png"},
                       {},
                       1,
                       {},
                       "glyfana-render: --settings: no such file: /nonexistent/missing.ini\n"},
        ConventionCase{
            "endOfOptions", {"--text", "A", "-o", "DIR/a.png", "--"}, {}, 0, {}, "", false, "a.png", kPng},
        ConventionCase{"optionAfterEndOfOptions",
                       {"--text", "A", "-o", "DIR/a.png", "--", "--bold"},
                       {},
                       2,
                       {},
                       "unexpected argument: --bold",
                       true},
        ConventionCase{"helpAfterEndOfOptionsIsNoOption",
                       {"--text", "A", "-o", "DIR/a.png", "--", "--help"},
                       {},
                       2,
                       {},
                       "unexpected argument: --help",
                       true},
        ConventionCase{"helpAsTheTextIsDrawn",
                       {"--text", "--help", "-o", "DIR/a.png"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.png",
                       kPng},
        ConventionCase{"quietCutLettering",
                       {"--text", "Summer Trip", "--size", "72", "--quiet", "-o", "DIR/a.png"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.png",
                       kPng},
        ConventionCase{"quietStillTellsErrors",
                       {"--quiet", "--text", "A", "--size", "9", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--size: expects",
                       true},
        ConventionCase{"quietTakesNoValue",
                       {"--text", "A", "--quiet=1", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--quiet: takes no value",
                       true},
        ConventionCase{"listFontsTakesOnlyWindows", {"--list-fonts=mac"}, {}, 2, {}, "--list-fonts", true},
        ConventionCase{"colourWithoutHash",
                       {"--text", "A", "--color1", "FFFFFF", "-o", "DIR/a.png"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.png",
                       kPng},
        ConventionCase{"colourTransparent",
                       {"--text", "A", "--color1", "transparent", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--color1: colours are opaque",
                       true},
        ConventionCase{"colourWithAlphaFirst",
                       {"--text", "A", "--color2", "#80FFFFFF", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--color2: colours are opaque",
                       true},
        ConventionCase{"colourWithAlphaLast",
                       {"--text", "A", "--color3=FFFFFF80", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--color3: colours are opaque",
                       true},
        ConventionCase{"shortColourWithAlpha",
                       {"--text", "A", "--color4", "#FFF8", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--color4: colours are opaque",
                       true},
        ConventionCase{"shortColourNeedsHash",
                       {"--text", "A", "--color5", "fed", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--color5: expects a colour",
                       true},
        ConventionCase{"fiveHexDigits",
                       {"--text", "A", "--color1", "#FFFFF", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--color1: expects a colour",
                       true},
        ConventionCase{"cssFunctionIsNoColour",
                       {"--text", "A", "--color1", "rgb(1,2,3)", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--color1: expects a colour",
                       true},
        ConventionCase{"equalsForm",
                       {"--text=hi", "--size=20", "--canvas=160x120", "-o", "DIR/a.png"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.png",
                       kPng},
        ConventionCase{"roundIsASwitch",
                       {"--text", "O", "--round", "-o", "DIR/a.png"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.png",
                       kPng},
        ConventionCase{
            "roundTakesNoValue", {"--text", "O", "--round=1", "-o", "DIR/a.png"}, {}, 2, {}, "--round", true},
        ConventionCase{
            "switchWithValue", {"--text", "A", "--bold=1", "-o", "DIR/a.png"}, {}, 2, {}, "--bold", true},
        ConventionCase{"standardOutputIsPng", {"--text", "A", "-o", "-"}, {}, 0, kPng, ""},
        ConventionCase{"standardOutputAsBmp", {"--text", "A", "-o", "-", "--format", "bmp"}, {}, 0, kBmp, ""},
        ConventionCase{"standardOutputAsJpeg", {"--text", "A", "-o", "-", "--format=jpg"}, {}, 0, kJpeg, ""},
        ConventionCase{
            "standardOutputAsTiff", {"--text", "A", "-o", "-", "--format", "tiff"}, {}, 0, kTiff, ""},
        ConventionCase{"formatAgreesWithExtension",
                       {"--text", "A", "-o", "DIR/a.bmp", "--format", "bmp"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.bmp",
                       kBmp},
        ConventionCase{"formatConflictsWithExtension",
                       {"--text", "A", "-o", "DIR/a.png", "--format", "bmp"},
                       {},
                       2,
                       {},
                       "--format",
                       true},
        ConventionCase{
            "unknownFormat", {"--text", "A", "-o", "-", "--format", "gif"}, {}, 2, {}, "--format", true},
        ConventionCase{"otherExtension", {"--text", "A", "-o", "DIR/a.gif"}, {}, 2, {}, "-o", true},
        ConventionCase{"noExtension", {"--text", "A", "-o", "DIR/a"}, {}, 2, {}, "-o", true},
        ConventionCase{"noExtensionWithFormat",
                       {"--text", "A", "-o", "DIR/a", "--format", "png"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a",
                       kPng},
        ConventionCase{
            "jpegExtension", {"--text", "A", "-o", "DIR/a.jpeg"}, {}, 0, {}, "", false, "a.jpeg", kJpeg},
        ConventionCase{"jpegQuality",
                       {"--text", "A", "-o", "DIR/a.jpg", "--quality", "40"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.jpg",
                       kJpeg},
        ConventionCase{"webpQuality",
                       {"--text", "A", "-o", "DIR/a.webp", "--quality", "40"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.webp",
                       kWebp},
        ConventionCase{"qualityWithPng",
                       {"--text", "A", "-o", "DIR/a.png", "--quality", "50"},
                       {},
                       2,
                       {},
                       "--quality",
                       true},
        ConventionCase{"qualityZero",
                       {"--text", "A", "-o", "DIR/a.jpg", "--quality", "0"},
                       {},
                       2,
                       {},
                       "--quality",
                       true},
        ConventionCase{"qualityAboveRange",
                       {"--text", "A", "-o", "DIR/a.jpg", "--quality", "101"},
                       {},
                       2,
                       {},
                       "--quality",
                       true},
        ConventionCase{"transparentJpeg",
                       {"--text", "A", "-o", "DIR/a.jpg", "--transparent"},
                       {},
                       2,
                       {},
                       "--transparent",
                       true},
        ConventionCase{"transparentWebp",
                       {"--text", "A", "-o", "DIR/a.webp", "--transparent"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.webp",
                       kWebp},
        ConventionCase{"emptyText", {"--text", "", "-o", "DIR/a.png"}, {}, 2, {}, "--text", true},
        ConventionCase{"onlyBlanks", {"--text", "   ", "-o", "DIR/a.png"}, {}, 2, {}, "--text", true},
        ConventionCase{"textFromStandardInput", {"--text", "-", "-o", "-"}, "A\n", 0, kPng, ""},
        ConventionCase{
            "blankStandardInput", {"--text", "-", "-o", "DIR/a.png"}, " \n", 2, {}, "--text", true},
        ConventionCase{
            "standardInputNotUtf8", {"--text", "-", "-o", "DIR/a.png"}, "\xFF\xFE", 1, {}, "--text", true},
        ConventionCase{"standardInputOverOneMegabyte",
                       {"--text", "-", "-o", "DIR/a.png"},
                       QByteArray(1024 * 1024 + 1, 'a'),
                       1,
                       {},
                       "--text",
                       true},
        ConventionCase{"cropWithFit",
                       {"--text", "A", "--canvas", "fit", "--crop", "2", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--crop",
                       true},
        ConventionCase{"fitMarginAboveRange",
                       {"--text", "A", "--canvas", "fit:1001", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--canvas",
                       true},
        ConventionCase{"fitMarginNotANumber",
                       {"--text", "A", "--canvas", "fit:x", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--canvas",
                       true},
        ConventionCase{
            "fitTooLarge",
            {"--text", "-", "--size", "100", "--width", "300", "--canvas", "fit", "-o", "DIR/a.png"},
            QByteArray(300, 'W'),
            2,
            {},
            "needs a picture of",
            true},
        ConventionCase{"fitTooLargeNeverQuotesTheText",
                       {"--text", "-", "--round", "--canvas", "fit", "-o", "DIR/a.png"},
                       QByteArray("WWWWWWWWWW\n").repeated(10000),
                       2,
                       {},
                       "--canvas fit: the lettering needs a picture of",
                       true},
        ConventionCase{"newlineInOutputName",
                       {"--text", "A", "-o", "DIR/no\nsuch/a.png"},
                       {},
                       1,
                       {},
                       "/no\\nsuch/a.png",
                       true},
        ConventionCase{"controlCharacterInPictureName",
                       {"--picture", "DIR/odd\x01name.bmp", "-o", "DIR/a.png"},
                       {},
                       1,
                       {},
                       "/odd\\x01name.bmp",
                       true},
        ConventionCase{"cropOfLongInklessTextQuotesItsStartOnOneLine",
                       {"--text", "-", "--crop", "2", "-o", "DIR/a.png"},
                       QByteArray("\xe2\x80\x8b\n").repeated(5000),
                       2,
                       {},
                       "\\n\u200b\\n\u200b",
                       true},
        ConventionCase{"fitWithPicture",
                       {"--picture", "DIR/x.bmp", "--canvas", "fit", "-o", "DIR/a.png"},
                       {},
                       2,
                       {},
                       "--canvas",
                       true},
        ConventionCase{
            "jobsWithoutBatch", {"--text", "A", "--jobs", "2", "-o", "DIR/a.png"}, {}, 2, {}, "--jobs", true},
        ConventionCase{
            "jobsZero", {"--batch", "DIR/l", "--out-dir", "DIR/o", "--jobs", "0"}, {}, 2, {}, "--jobs", true},
        ConventionCase{
            "cutLettering",
            {"--text", "Summer Trip", "--size", "72", "-o", "DIR/a.png"},
            {},
            0,
            {},
            "glyfana-render: warning: the lettering is cut by the 317x109 canvas (try --canvas fit)\n",
            false,
            "a.png",
            kPng},
        // A private-use character has no glyph in any installed face: it is named, still written.
        ConventionCase{"characterNoFontDraws",
                       {"--text",
                        "A\xEE\x80\x80"
                        "B\xEE\x80\x80",
                        "-o", "DIR/a.png"},
                       {},
                       0,
                       {},
                       "glyfana-render: warning: no installed font can draw U+E000 \xEE\x80\x80\n",
                       false,
                       "a.png",
                       kPng},
        ConventionCase{"fittedLetteringIsNotCut",
                       {"--text", "Summer Trip", "--size", "72", "--canvas", "fit", "-o", "DIR/a.png"},
                       {},
                       0,
                       {},
                       "",
                       false,
                       "a.png",
                       kPng},
        ConventionCase{"outputIsAFolder",
                       {"--text", "A", "-o", "DIR", "--format", "png"},
                       {},
                       1,
                       {},
                       "is a folder",
                       true},
        ConventionCase{"fullDevice",
                       {"--text", "A", "-o", "/dev/full", "--format", "bmp"},
                       {},
                       1,
                       {},
                       "glyfana-render: -o: cannot write /dev/full: No space left on device\n"},
        ConventionCase{"fullDevicePng",
                       {"--text", "A", "-o", "/dev/full"},
                       {},
                       1,
                       {},
                       "glyfana-render: -o: cannot write /dev/full: No space left on device\n"}),
    RowName());

// Pairs a spelling accepted on the command line with the six-digit form that must draw the same
// picture.
struct ColourSpelling
{
    const char *name;
    const char *spelling;
    // Must have all seven characters, because the test changes the one at index 6 to get a
    // different colour.
    const char *sameAs; // the colour as #RRGGBB
};

class ColourSpellings : public ::testing::TestWithParam<ColourSpelling>
{
};

// Draws a fixed text with only --color2 varying and returns the BMP from standard output, so two
// results can be compared byte for byte without touching a file. A failed run is reported with
// EXPECT, since googletest's ASSERT macros can only be used in functions that return void.
QByteArray faceDrawnIn(const char *colour)
{
    // Type 5 paints only the ground and the face, so a colour wrongly read changes many pixels.
    const RunResult run = runRenderer(
        {QStringLiteral("--text"), QStringLiteral("Hg"), QStringLiteral("--type"), QStringLiteral("5"),
         QStringLiteral("--color2"), QString::fromUtf8(colour), QStringLiteral("-o"), QStringLiteral("-"),
         QStringLiteral("--format"), QStringLiteral("bmp")});
    EXPECT_EQ(run.exitCode, 0) << colour << ": " << run.standardError.toStdString();
    return run.standardOutput;
}

// Compares pictures instead of parsed values, so it covers the whole way from the argument to the
// pixels. Each row takes three runs: the spelling, its six-digit form and a slightly different
// colour.
TEST_P(ColourSpellings, drawLikeTheirSixDigitForm)
{
    const ColourSpelling &row = GetParam();
    const QByteArray spelt = faceDrawnIn(row.spelling);
    // Without this, two runs that both printed nothing would compare as equal.
    EXPECT_FALSE(spelt.isEmpty());
    EXPECT_EQ(spelt, faceDrawnIn(row.sameAs));
    // The comparison can tell colours apart: a neighbouring colour draws otherwise.
    QString other = QString::fromLatin1(row.sameAs);
    // Index 6 is the last digit, the low half of blue. It becomes 0, or 8 if it already was 0, so
    // the result always differs: #1E90FF turns into #1E90F0 and #808080 into #808088.
    other[6] = other[6] == QLatin1Char('0') ? QLatin1Char('8') : QLatin1Char('0');
    EXPECT_NE(spelt, faceDrawnIn(other.toLatin1().constData()));
}

// In the short form each digit is doubled, so #F80 means #FF8800. The hash may be dropped only
// from the six-digit form: the shortColourNeedsHash row of the table above expects "fed" to be
// refused. Names are accepted in any mixture of case and with either spelling of grey.
INSTANTIATE_TEST_SUITE_P(Table, ColourSpellings,
                         ::testing::Values(ColourSpelling{"withoutHash", "1E90FF", "#1E90FF"},
                                           ColourSpelling{"lowerCase", "#1e90ff", "#1E90FF"},
                                           ColourSpelling{"threeDigits", "#F80", "#FF8800"},
                                           ColourSpelling{"threeDigitsLower", "#a1c", "#AA11CC"},
                                           ColourSpelling{"name", "dodgerblue", "#1E90FF"},
                                           ColourSpelling{"nameInMixedCase", "DarkSlateBlue", "#483D8B"},
                                           ColourSpelling{"greyWithE", "grey", "#808080"},
                                           ColourSpelling{"grayWithA", "lightgray", "#D3D3D3"},
                                           ColourSpelling{"white", "white", "#FFFFFF"}),
                         RowName());

// One file name extension and whether pictures with it can be transparent.
struct FormatCase
{
    // Used both for the file's name and as the name of the test, so it must be unique in the table
    // and hold only letters and digits.
    const char *extension;
    // When false the --transparent run is left out. For JPEG the renderer refuses that option, as
    // the transparentJpeg row checks.
    bool alpha;
};

class WrittenFormats : public ::testing::TestWithParam<FormatCase>
{
protected:
    QTemporaryDir folder;
};

// Writes a picture and decodes it again with Qt, opaque first and then, where the format allows
// it, transparent. Both runs use the same path, so the second also has to replace an existing
// file.
TEST_P(WrittenFormats, readBackAtTheirSize)
{
    const FormatCase &row = GetParam();
    for (const bool transparent : {false, true}) {
        if (transparent && !row.alpha)
            continue;
        const QString path = folder.filePath(QStringLiteral("a.") + QString::fromLatin1(row.extension));
        // The sides differ, so a picture with width and height exchanged would fail the size
        // check, as would one drawn on a canvas of another size.
        QStringList arguments{QStringLiteral("--text"), QStringLiteral("Ag"), QStringLiteral("--canvas"),
                              QStringLiteral("123x45"), QStringLiteral("-o"), path};
        if (transparent)
            arguments << QStringLiteral("--transparent");
        const RunResult run = runRenderer(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        const QImage read(path);
        // Qt returns a null image if no plug-in can decode the file. The test stops here because
        // the size and pixel checks below would mean nothing.
        ASSERT_FALSE(read.isNull()) << row.extension;
        EXPECT_EQ(read.size(), QSize(123, 45)) << row.extension;
        // Checked in both directions: a transparent picture must keep its alpha channel, and an
        // opaque one must be written without any, even in formats that could hold it.
        EXPECT_EQ(read.hasAlphaChannel(), transparent) << row.extension;
        // The ground shows in the first pixel: colour 1 when opaque, nothing when transparent.
        EXPECT_EQ(qAlpha(read.pixel(0, 0)), transparent ? 0 : 255) << row.extension;
    }
}

// The lambda names each test after its extension, so a failure shows the format instead of a row
// number.
INSTANTIATE_TEST_SUITE_P(Extensions, WrittenFormats,
                         ::testing::Values(FormatCase{"bmp", false}, FormatCase{"png", true},
                                           FormatCase{"jpg", false}, FormatCase{"jpeg", false},
                                           FormatCase{"webp", true}, FormatCase{"tif", true},
                                           FormatCase{"tiff", true}),
                         [](const auto &instance) { return std::string(instance.param.extension); });

// Writes the same lettering at quality 20 and at 95 and compares the file sizes, which shows that
// the value really reaches the JPEG encoder. A --quality that was accepted but ignored would give
// equal sizes and fail.
TEST(Quality, lowerQualityWritesASmallerJpeg)
{
    QTemporaryDir folder;
    qsizetype sizes[2] = {};
    const char *qualities[2] = {"20", "95"};
    for (int i = 0; i < 2; ++i) {
        const QString path = folder.filePath(QStringLiteral("q.jpg"));
        const RunResult run =
            runRenderer({QStringLiteral("--text"), QString::fromUtf16(u"装飾"), QStringLiteral("--type"),
                         QStringLiteral("0"), QStringLiteral("--quality"), QString::fromLatin1(qualities[i]),
                         QStringLiteral("-o"), path});
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        // Read inside the loop because both runs write to the same path and the second replaces
        // the first file.
        sizes[i] = readAll(path).size();
    }
    EXPECT_LT(sizes[0], sizes[1]);
}

// readBackAtTheirSize depends on the same plug-ins, since this process decodes the webp and tiff
// files itself.
TEST(FormatPlugins, everyFormatOfTheTableIsInstalledHere)
{
    // The set-up scripts install the plug-ins; without them the table's webp and tiff rows
    // would test the refusal instead.
    EXPECT_TRUE(QImageWriter::supportedImageFormats().contains("webp"));
    EXPECT_TRUE(QImageWriter::supportedImageFormats().contains("tiff"));
}

// Runs the renderer twice with identical arguments except for --round, which is added in the
// second pass.
TEST(RoundOption, drawsOtherOutlinesThanTheSquare)
{
    QTemporaryDir folder;
    // Index 0 holds the picture without --round, index 1 the one with it.
    QByteArray pictures[2];
    for (int round = 0; round < 2; ++round) {
        QStringList arguments{QStringLiteral("--text"),   QStringLiteral("O"),  QStringLiteral("--bordering"),
                              QStringLiteral("10"),       QStringLiteral("-o"), QStringLiteral("-"),
                              QStringLiteral("--format"), QStringLiteral("bmp")};
        if (round == 1)
            arguments << QStringLiteral("--round");
        const RunResult run = runRenderer(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        pictures[round] = run.standardOutput;
    }
    // BMP output of equal size points to the same canvas in both runs, so the difference required
    // next lies in the pixels and not in the picture's dimensions.
    EXPECT_EQ(pictures[0].size(), pictures[1].size());
    EXPECT_NE(pictures[0], pictures[1]);
}

} // namespace
