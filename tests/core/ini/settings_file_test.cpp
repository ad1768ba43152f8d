/*
 * Checks how a design is stored in a settings file and how opening such a file changes a design.
 * Saving turns a Design into entries with settingsLines() and merges them into the file with
 * writeSettingsFile(), which keeps foreign lines and the file's encoding. Opening goes through
 * readSettingsValues(), whose result must not be refused, and applySettings(), which lays the
 * values over a start design and a font list. Tables of rows cover the accepted and ignored values
 * and the files that are refused. The last tests make saving fail and check that what stood at the
 * path remains.
 */
#include "core/ini/settings_file.h"

#include "core/render/presets.h"
#include "support/file_size_limit.h"
#include "support/named_rows.h"
#include "support/temporary_files.h"
#include "support/utf16_file.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace glyfana {
namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;
using glyfana::testing::utf16LeFile;

// Takes a literal without a length, so fromUtf16 reads up to its closing null.
QString text(const char16_t *literal)
{
    return QString::fromUtf16(literal);
}

// A font list as a machine without the Windows faces offers it.
const QStringList kFontList{QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic"),
                            QStringLiteral("IPAGothic"), QStringLiteral("Liberation Serif"),
                            QStringLiteral("IPAMincho")};

// Opens files against the fixed kFontList, so the face that results depends on that list: MS
// Gothic is not in it and selects IPAGothic instead, while an unknown name changes nothing.
class SettingsFileTest : public testing::TemporaryFilesTest
{
protected:
    // The design after opening a file with the given bytes over the default design.
    Design opened(const QByteArray &bytes, const Design &start)
    {
        const QString file = path(QStringLiteral("opened.ini"));
        write(file, bytes);
        const SettingsRead read = readSettingsValues(file);
        EXPECT_FALSE(read.refused()) << read.description.text().toStdString();
        return applySettings(read.values, start, kFontList);
    }
};

// Nine lines in [Font], two in [Width], one in [View] and five in [Color] make seventeen, with the
// four headers on top. Rounded is off and gets no line in a new file. Colours are decimal numbers,
// and the type has a blank before it.
TEST_F(SettingsFileTest, defaultDesign_savedIntoNewFile_givesTheSeventeenLinesByteForByte)
{
    const QString file = path(QStringLiteral("default.ini"));
    ASSERT_TRUE(writeSettingsFile(file, settingsLines(defaultDesign(kFontList))).ok);
    EXPECT_EQ(contents(file), QByteArrayLiteral("[Font]\r\n"
                                                "FontName=IPAPGothic\r\n"
                                                "FontSize=50\r\n"
                                                "FontAspect=100\r\n"
                                                "FontEscape=0\r\n"
                                                "FontBold=0\r\n"
                                                "FontItalic=0\r\n"
                                                "FontUnderline=0\r\n"
                                                "FontStrikeOut=0\r\n"
                                                "FontUpToDown=0\r\n"
                                                "[Width]\r\n"
                                                "Bordering=5\r\n"
                                                "Solid=5\r\n"
                                                "[View]\r\n"
                                                "Type= 1\r\n"
                                                "[Color]\r\n"
                                                "Color0=16745090\r\n"
                                                "Color1=16777215\r\n"
                                                "Color2=16711680\r\n"
                                                "Color3=16777215\r\n"
                                                "Color4=255\r\n"));
}

TEST_F(SettingsFileTest, windowsFaceInTheList_isSavedInCodePage932)
{
    const QString face = text(u"ＭＳ Ｐゴシック");
    const QString file = path(QStringLiteral("windows.ini"));
    // The font list holds just this face, so the default design takes it instead of IPAPGothic.
    ASSERT_TRUE(writeSettingsFile(file, settingsLines(defaultDesign({face}))).ok);
    // In code page 932 the seven wide characters take two bytes each and the blank takes one, 15
    // bytes in all; UTF-8 would need 22.
    EXPECT_TRUE(contents(file).startsWith(QByteArrayLiteral(
        "[Font]\r\nFontName=\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E\r\n")));
}

class SettingsRoundTripTest : public SettingsFileTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SettingsRoundTripTest, saveThenOpen_givesBackEverySetting)
{
    Design saved;
    // The face must be in kFontList, or opening would keep the default one.
    saved.FaceName = QStringLiteral("Liberation Serif");
    // The numbers from here on lie inside the ranges that opening accepts and differ from the
    // defaults (50, 100, 0 and twice 5), so a key lost on the way would show.
    saved.Size = 73;
    saved.Aspect = 250;
    saved.Escape = 315;
    saved.Bold = true;
    saved.Italic = false;
    saved.Underline = true;
    saved.StrikeOut = true;
    saved.UpToDown = true;
    saved.Bordering = 9;
    saved.Solid = 17;
    // Follows the type, on for 0, off for 1 and so on, so both states make the trip without a
    // second parameter.
    saved.Rounded = GetParam() % 2 == 0;
    saved.Type = GetParam();
    // None of these is in any preset.
    saved.colours = {rgbColour(1, 2, 3), rgbColour(10, 20, 30), rgbColour(200, 100, 50), rgbColour(7, 7, 7),
                     rgbColour(0, 255, 1)};
    const QString file = path(QStringLiteral("round.ini"));
    ASSERT_TRUE(writeSettingsFile(file, settingsLines(saved)).ok);

    const SettingsRead read = readSettingsValues(file);
    ASSERT_FALSE(read.refused());
    // The default design has type 1. For another type opening applies that type's preset first,
    // and the five stored colours must then replace the preset's.
    EXPECT_EQ(applySettings(read.values, defaultDesign(kFontList), kFontList), saved);
}

// Range leaves out its end, so the types run from 0 to kDecorationTypeCount - 1.
INSTANTIATE_TEST_SUITE_P(EveryType, SettingsRoundTripTest, ::testing::Range(0, kDecorationTypeCount),
                         [](const ::testing::TestParamInfo<int> &instance) {
                             return "type" + std::to_string(instance.param);
                         });

struct OpenRow
{
    const char *name;
    const char *content;
    std::function<void(Design &)> change; // what opening does to the default design
};

class SettingsOpenTest : public SettingsFileTest, public ::testing::WithParamInterface<OpenRow>
{
};

// The expected design begins as a copy of the start, and row.change alters just what the file
// should alter. Comparing whole designs therefore also catches a setting that was changed by
// mistake. A row with an empty change says that the file leaves the design as it was.
TEST_P(SettingsOpenTest, open_takesWhatTheControlsTakeAndKeepsTheRest)
{
    const OpenRow &row = GetParam();
    const Design start = defaultDesign(kFontList);
    Design expected = start;
    row.change(expected);
    EXPECT_EQ(opened(QByteArray(row.content), start), expected);
}

// The colours of the default design, whose type is 1. applyPreset takes the colours in force as
// well as the type, so rows that switch type pass these to get the result opening should give.
const ColourSet kDefaultColours = applyPreset(1, ColourSet{});

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsOpenTest,
    ::testing::Values(
        OpenRow{"halfDownToEven", "[Font]\r\nFontSize=50.5\r\n[View]\r\nType=1\r\n", [](Design &) {}},
        OpenRow{"halfUpToEven", "[Font]\r\nFontSize=51.5\r\n[View]\r\nType=1\r\n",
                [](Design &d) { d.Size = 52; }},
        OpenRow{"belowSliderKeepsSize", "[Font]\r\nFontSize=5\r\n[View]\r\nType=1\r\n", [](Design &) {}},
        OpenRow{"notANumberKeepsSize", "[Font]\r\nFontSize=50x\r\nFontAspect=120\r\n[View]\r\nType=1\r\n",
                [](Design &d) { d.Aspect = 120; }},
        OpenRow{"emptyKeepsSize", "[Font]\r\nFontSize=\r\n[View]\r\nType=1\r\n", [](Design &) {}},
        OpenRow{"lowerCaseNames", "[font]\r\nfontsize=60\r\n[view]\r\ntype=1\r\n",
                [](Design &d) { d.Size = 60; }},
        OpenRow{"slidersAtTheirEnds",
                "[Font]\r\nFontSize=100\r\nFontAspect=10\r\nFontEscape=360\r\n[Width]\r\nBordering="
                "1\r\nSolid=0\r\n"
                "[View]\r\nType=1\r\n",
                [](Design &d) {
                    // The ends belong to the ranges: size 100 and Solid 0 are taken here, while
                    // 101 and 21 in the next row are not.
                    d.Size = 100;
                    d.Aspect = 10;
                    d.Escape = 360;
                    d.Bordering = 1;
                    d.Solid = 0;
                }},
        OpenRow{"slidersBeyondTheirEnds",
                "[Font]\r\nFontSize=101\r\nFontAspect=301\r\nFontEscape=-1\r\n[Width]\r\nBordering=11\r\n"
                "Solid=21\r\n[View]\r\nType=1\r\n",
                [](Design &) {}},
        OpenRow{"checkStates",
                "[Font]\r\nFontBold=1\r\nFontItalic=2\r\nFontUnderline=32768\r\nFontStrikeOut= 1 \r\n"
                "FontUpToDown=0.6\r\n[View]\r\nType=1\r\n",
                [](Design &d) {
                    // Just 0 and 1 are states of a check box, so 2 and 32768 leave italic and
                    // underline as they were. The blanks around 1 do not matter, and 0.6 is
                    // rounded to 1.
                    d.Bold = true;
                    d.StrikeOut = true;
                    d.UpToDown = true;
                }},
        OpenRow{"unknownFaceKeepsFace",
                "[Font]\r\nFontName=No Such Face\r\nFontSize=40\r\n[View]\r\nType=1\r\n",
                [](Design &d) { d.Size = 40; }},
        OpenRow{"windowsFaceSelectsStandIn", "[Font]\r\nFontName=MS Gothic\r\n[View]\r\nType=1\r\n",
                [](Design &d) { d.FaceName = QStringLiteral("IPAGothic"); }},
        // "IPA明朝" in code page 932, as Japanese Windows writes the face.
        OpenRow{"japaneseFaceNameSelectsItsFamily",
                "[Font]\r\nFontName=IPA\x96\xbe\x92\xa9\r\n[View]\r\nType=1\r\n",
                [](Design &d) { d.FaceName = QStringLiteral("IPAMincho"); }},
        OpenRow{"missingTypeSelectsTypeZero", "[Font]\r\nFontSize=40\r\n",
                [](Design &d) {
                    d.Size = 40;
                    // A missing type does not keep the old one as a missing size would. It counts
                    // as 0, so the type changes from 1 and preset 0 is applied.
                    d.Type = 0;
                    d.colours = applyPreset(0, kDefaultColours);
                }},
        OpenRow{"unreadableTypeSelectsTypeZero", "[View]\r\nType=three\r\n",
                [](Design &d) {
                    d.Type = 0;
                    d.colours = applyPreset(0, kDefaultColours);
                }},
        OpenRow{"typeOutsideRangeKeepsTypeAndColours", "[View]\r\nType=9\r\n", [](Design &) {}},
        OpenRow{"negativeTypeKeepsType", "[View]\r\nType=-2\r\n", [](Design &) {}},
        OpenRow{"newTypeAppliesPresetThenStoredColours",
                "[View]\r\nType= 2\r\n[Color]\r\nColor0=1\r\nColor2=2\r\n",
                [](Design &d) {
                    d.Type = 2;
                    // The order matters: the preset comes first and the stored colours go on top.
                    // The other way round, preset 2 could overwrite Color0 and Color2. The three
                    // colours not stored stay as the preset leaves them.
                    d.colours = applyPreset(2, kDefaultColours);
                    d.colours[0] = 1;
                    d.colours[2] = 2;
                }},
        OpenRow{"sameTypeKeepsColoursNotStored", "[View]\r\nType=1\r\n[Color]\r\nColor4=5\r\n",
                [](Design &d) { d.colours[4] = 5; }},
        OpenRow{"onlyRoundedIsASettingsFile", "[Width]\r\nRounded=1\r\n",
                [](Design &d) {
                    // Rounded alone makes this a settings file. With no type in it, the type still
                    // falls to 0 and the colours change with it.
                    d.Rounded = true;
                    d.Type = 0;
                    d.colours = applyPreset(0, kDefaultColours);
                }},
        OpenRow{"roundedBeyondItsStatesIsNotTaken", "[Width]\r\nRounded=2\r\n[View]\r\nType=1\r\n",
                [](Design &) {}},
        OpenRow{"coloursOutsideTheThreeBytesAreNotTaken",
                "[View]\r\nType=1\r\n[Color]\r\nColor0=-1\r\nColor1=16777216\r\nColor2=16777215\r\n",
                [](Design &d) { d.colours[2] = 16777215; }},
        OpenRow{"quotedNumbersAreTaken",
                "[Font]\r\nFontSize=\"60\"\r\nFontAspect='120'\r\n[View]\r\nType=\" 1\"\r\n",
                [](Design &d) {
                    // A matching pair of double or single quotes is dropped before the number is
                    // read. Quotes that do not match stay part of the text, which is then no
                    // number, as the row unmatchedQuotesKeepSize shows.
                    d.Size = 60;
                    d.Aspect = 120;
                }},
        OpenRow{"quotedFaceIsTaken", "[Font]\r\nFontName=\"IPAGothic\"\r\n[View]\r\nType=1\r\n",
                [](Design &d) { d.FaceName = QStringLiteral("IPAGothic"); }},
        OpenRow{"unmatchedQuotesKeepSize",
                "[Font]\r\nFontSize=\"60'\r\nFontAspect=\"120\r\n[View]\r\nType=1\r\n", [](Design &) {}},
        OpenRow{"emptyNameKeyIsNoSetting", "[Font]\r\n=60\r\nFontSize=40\r\n[View]\r\nType=1\r\n",
                [](Design &d) { d.Size = 40; }}),
    RowName());

// A missing Rounded key means off, whereas a missing FontSize keeps the size in force. Starting
// with true is what makes the difference visible.
TEST_F(SettingsFileTest, olderFileWithoutRounded_drawsSquareOutlinesWhateverWasSet)
{
    Design start = defaultDesign(kFontList);
    start.Rounded = true;
    EXPECT_FALSE(opened("[Width]\r\nSolid=3\r\n[View]\r\nType=1\r\n", start).Rounded);
}

TEST_F(SettingsFileTest, roundedOutlines_areWrittenAfterSolid)
{
    Design design = defaultDesign(kFontList);
    design.Rounded = true;
    const QString file = path(QStringLiteral("rounded.ini"));
    ASSERT_TRUE(writeSettingsFile(file, settingsLines(design)).ok);
    // Rounded=1 is written into a new file, while the default design, which has it off, adds no
    // such line.
    EXPECT_TRUE(contents(file).contains("\r\n[Width]\r\nBordering=5\r\nSolid=5\r\nRounded=1\r\n[View]\r\n"));
}

TEST_F(SettingsFileTest, fileHoldingRounded_keepsTheKeyWhenSquareOutlinesAreSaved)
{
    const QString file = path(QStringLiteral("held.ini"));
    write(file, "[Width]\r\nRounded=1\r\nSolid=2\r\n");
    ASSERT_TRUE(writeSettingsFile(file, settingsLines(defaultDesign(kFontList))).ok);
    // Keys the file holds are rewritten where they stand, so Rounded stays ahead of Solid. The
    // missing Bordering goes to the end of [Width], and the missing [Font] section follows. If
    // Rounded were skipped for being off, the old 1 would stay and be read again.
    EXPECT_TRUE(contents(file).startsWith("[Width]\r\nRounded=0\r\nSolid=5\r\nBordering=5\r\n[Font]\r\n"));
}

TEST_F(SettingsFileTest, windowsWrittenFile_inCodePage932WithCrLf_opensExactly)
{
    const QStringList fontList{QStringLiteral("IPAGothic"), text(u"ＭＳ Ｐゴシック")};
    Design start = defaultDesign(fontList);
    // The list offers the Windows face, which the default design may already use. Starting from
    // another face shows that the name was read from the file.
    start.FaceName = QStringLiteral("IPAGothic");
    const QByteArray windows =
        "[Font]\r\nFontName=\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E\r\n"
        "FontSize=60\r\nFontAspect=100\r\nFontEscape=0\r\nFontBold=1\r\nFontItalic=0\r\n"
        "FontUnderline=0\r\nFontStrikeOut=0\r\nFontUpToDown=0\r\n[Width]\r\nBordering=3\r\n"
        "Solid=5\r\n[View]\r\nType= 3\r\n[Color]\r\nColor0=16745090\r\nColor1=16777215\r\n"
        "Color2=327935\r\nColor3=16777215\r\nColor4=255\r\n";
    Design expected = start;
    expected.FaceName = text(u"ＭＳ Ｐゴシック");
    expected.Size = 60;
    expected.Bold = true;
    expected.Bordering = 3;
    expected.Type = 3;
    // The type goes from 1 to 3, so opening applies preset 3 first; all five colours are stored
    // and replace it.
    expected.colours = {16745090, 16777215, 327935, 16777215, 255};
    const QString file = path(QStringLiteral("windows.ini"));
    write(file, windows);
    const SettingsRead read = readSettingsValues(file);
    ASSERT_FALSE(read.refused());
    EXPECT_EQ(applySettings(read.values, start, fontList), expected);

    // Saving the same design back over it leaves the file as Windows wrote it.
    ASSERT_TRUE(writeSettingsFile(file, settingsLines(expected)).ok);
    // Equal bytes need the face in code page 932 again, the blank in Type= 3, and no Rounded line,
    // since it is off and the file did not hold it.
    EXPECT_EQ(contents(file), windows);
}

TEST_F(SettingsFileTest, utf16File_opensAndIsSavedBackInUtf16)
{
    const QStringList fontList{QStringLiteral("IPAGothic"), text(u"ＭＳ Ｐゴシック")};
    Design start = defaultDesign(fontList);
    start.FaceName = QStringLiteral("IPAGothic");
    // The quoted 70 tests reading and writing at once: the quotes are dropped on opening and are
    // not written back.
    const QString before =
        text(u"; 保存\r\n[Font]\r\nFontName=ＭＳ Ｐゴシック\r\nFontSize=\"70\"\r\n[View]\r\nType= 2\r\n");
    const QString file = path(QStringLiteral("unicode.ini"));
    write(file, utf16LeFile(before));
    const SettingsRead read = readSettingsValues(file);
    ASSERT_FALSE(read.refused()) << read.description.text().toStdString();
    Design expected = start;
    expected.FaceName = text(u"ＭＳ Ｐゴシック");
    expected.Size = 70;
    expected.Type = 2;
    // The type changes from 1 to 2 and the file stores no colours, so those of preset 2 remain.
    expected.colours = applyPreset(2, start.colours);
    const Design design = applySettings(read.values, start, fontList);
    EXPECT_EQ(design, expected);

    ASSERT_TRUE(writeSettingsFile(file, settingsLines(design)).ok);
    const QByteArray saved = contents(file);
    // This has to hold before going on, because the decoding below skips these two bytes as the
    // byte order mark.
    ASSERT_TRUE(saved.startsWith("\xFF\xFE"));
    // The mark takes two bytes and each code unit two more, so a file of 102 bytes gives 50 units.
    const QString savedText =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(saved.constData() + 2), (saved.size() - 2) / 2);
    // The comment and the order of the old keys are kept. FontAspect was missing, so it is added
    // after FontSize, the last key [Font] had.
    EXPECT_TRUE(savedText.startsWith(text(u"; 保存\r\n[Font]\r\nFontName=ＭＳ Ｐゴシック\r\nFontSize=70\r\n"
                                          u"FontAspect=100\r\n")))
        << savedText.toStdString();
    // The division above drops an odd last byte. Encoding the text again and comparing brings such
    // a byte to light.
    EXPECT_EQ(saved, utf16LeFile(savedText));
    const SettingsRead reread = readSettingsValues(file);
    ASSERT_FALSE(reread.refused());
    EXPECT_EQ(applySettings(reread.values, start, fontList), expected);
}

TEST_F(SettingsFileTest, sizeBoxHoldingNoNumber_isSavedUnchangedAndSkippedOnOpening)
{
    Design design = defaultDesign(kFontList);
    design.Size = 30;
    const QString file = path(QStringLiteral("typed.ini"));
    // The text given for FontSize takes the place of the design's number, so the file gets 3o and
    // not 30.
    ASSERT_TRUE(
        writeSettingsFile(file, settingsLines(design, file, {{"FontSize", QStringLiteral("3o")}})).ok);
    EXPECT_TRUE(contents(file).contains("\r\nFontSize=3o\r\n"));

    const Design start = defaultDesign(kFontList);
    const SettingsRead read = readSettingsValues(file);
    ASSERT_FALSE(read.refused());
    // 3o is no number, so the size in force, 50, stays. A result of 30 would mean that design.Size
    // had been written instead of the text.
    EXPECT_EQ(applySettings(read.values, start, kFontList).Size, start.Size);
}

TEST_F(SettingsFileTest, saveIntoForeignFile_keepsItsOtherSectionsAndComments)
{
    const QString file = path(QStringLiteral("shared.ini"));
    // Own is a key that the settings do not know, placed inside a section they share, so [Font]
    // cannot simply be replaced as a block.
    write(
        file,
        "; shared with another program\r\n[Other]\r\nKey = kept \r\n\r\n[Font]\r\nFontSize=10\r\nOwn=1\r\n");
    ASSERT_TRUE(writeSettingsFile(file, settingsLines(defaultDesign(kFontList))).ok);
    // FontSize goes from 10 to 50 in its place. The keys that [Font] lacked follow after Own, its
    // last key, beginning with FontName.
    EXPECT_TRUE(
        contents(file).startsWith("; shared with another program\r\n[Other]\r\nKey = kept \r\n\r\n[Font]\r\n"
                                  "FontSize=50\r\nOwn=1\r\nFontName=IPAPGothic\r\nFontAspect=100\r\n"));
}

struct RefusedFileRow
{
    const char *name;
    SettingsFileState state;
    // A function and not a finished path, because the rows are set up before the test's temporary
    // folder is known.
    std::function<QString(const QString &folder)> make; // makes the file, returns its path
};

class SettingsRefusedTest : public SettingsFileTest, public ::testing::WithParamInterface<RefusedFileRow>
{
};

TEST_P(SettingsRefusedTest, read_fileThatIsNoSettingsFile_isRefusedWithADescription)
{
    const RefusedFileRow &row = GetParam();
    const SettingsRead read = readSettingsValues(row.make(m_dir.path()));
    EXPECT_TRUE(read.refused());
    // The state is compared as well, so a file refused for the wrong reason still fails the test.
    EXPECT_EQ(read.state, row.state);
    EXPECT_FALSE(read.description.isEmpty());
}

QString writtenFile(const QString &folder, const QByteArray &bytes)
{
    const QString path = folder + QStringLiteral("/file.ini");
    // The QFile closes, and so flushes, when it goes out of scope on return, before the caller
    // reads the path.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A folder, a pipe and a device are Unreadable; a file that can be read but holds no known key is
// NoSettings. A key counts only together with its section: neither FontSize under [Other] nor Type
// under [Font] is a setting.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRefusedTest,
    ::testing::Values(
        RefusedFileRow{"missing", SettingsFileState::Missing,
                       [](const QString &folder) { return folder + QStringLiteral("/none.ini"); }},
        RefusedFileRow{"folder", SettingsFileState::Unreadable,
                       [](const QString &folder) {
                           QDir(folder).mkdir(QStringLiteral("folder.ini"));
                           return folder + QStringLiteral("/folder.ini");
                       }},
        // Neither blocks: a pipe without a writer and a device are never read.
        RefusedFileRow{"pipe", SettingsFileState::Unreadable,
                       [](const QString &folder) {
                           const QString pipe = folder + QStringLiteral("/pipe.ini");
                           EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
                           return pipe;
                       }},
        RefusedFileRow{"device", SettingsFileState::Unreadable,
                       [](const QString &) { return QStringLiteral("/dev/zero"); }},
        RefusedFileRow{"emptyFile", SettingsFileState::NoSettings,
                       [](const QString &folder) { return writtenFile(folder, {}); }},
        RefusedFileRow{
            "foreignKeysOnly", SettingsFileState::NoSettings,
            [](const QString &folder) { return writtenFile(folder, "[Other]\r\nFontSize=50\r\n"); }},
        RefusedFileRow{"keyInWrongSection", SettingsFileState::NoSettings,
                       [](const QString &folder) { return writtenFile(folder, "[Font]\r\nType=1\r\n"); }},
        RefusedFileRow{"binary", SettingsFileState::NoSettings,
                       [](const QString &folder) {
                           // The length is given because the data ends in two null bytes. Without
                           // it QByteArray would stop at the first of them and hold 8 bytes
                           // instead of 10.
                           return writtenFile(folder, QByteArray("\x89PNG\r\n\x1A\n\0\0", 10));
                       }}),
    RowName());

TEST_F(SettingsFileTest, read_fileWithOneEmptyKey_isASettingsFile)
{
    const QString file = path(QStringLiteral("one.ini"));
    // The key counts by being there. Its empty value is not taken, as the row emptyKeepsSize
    // shows, but the file is accepted all the same.
    write(file, "[Font]\r\nFontSize=\r\n");
    EXPECT_EQ(readSettingsValues(file).state, SettingsFileState::Read);
}

TEST_F(SettingsFileTest, save_parentIsRegularFile_isReportedAndTheFileStaysAsItWas)
{
    const QString parent = path(QStringLiteral("old.ini"));
    const QByteArray before = "[Font]\r\nFontSize=20\r\n";
    write(parent, before);
    // old.ini is a file and not a folder, so new.ini cannot be created below it.
    const ProfileResult result =
        writeSettingsFile(parent + QStringLiteral("/new.ini"), settingsLines(defaultDesign(kFontList)));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(contents(parent), before);
}

TEST_F(SettingsFileTest, save_writeFailsPartway_oldFileStaysWhole)
{
    const QString file = path(QStringLiteral("old.ini"));
    const QByteArray before = "[Font]\r\nFontSize=20\r\n[View]\r\nType= 4\r\n";
    write(file, before);
    // Declared outside the block, so that the result outlives the limit and can be checked
    // afterwards.
    ProfileResult result;
    {
        // The old file has 38 bytes, and merging in the default design makes it several times
        // longer, so the write runs into the limit partway. The old bytes can then survive only if
        // they are not overwritten before the new ones are complete.
        const FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        result = writeSettingsFile(file, settingsLines(defaultDesign(kFontList)));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(contents(file), before);
}

TEST_F(SettingsFileTest, save_folderAtThePath_isReportedAndLeftAlone)
{
    const QString folder = path(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(writeSettingsFile(folder, settingsLines(defaultDesign(kFontList))).ok);
    // A save that removed whatever stood at the path, to put its own file there, would be caught
    // here.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
} // namespace glyfana
