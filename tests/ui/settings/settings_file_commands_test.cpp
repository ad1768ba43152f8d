/*
 * Checks saving the design to an ini file and opening it again, through the menu, the toolbar and
 * scripted dialogs. Most tests set the controls, write or save a file, open it, and compare a
 * snapshot of the window's state, the recorded redraws and the messages. Tables cover the dialogs'
 * options, dialogs that end without a file, full round trips, number conversion and refused files.
 * The rules that run through them are that a file which is not accepted changes nothing, that a
 * value a control cannot take leaves the control alone, and that stored colours are applied after
 * the type, whose preset would otherwise overwrite them.
 */
#include "settings_file_fixture.h"

#include "core/ini/save_ini_module.h"
#include "core/render/presets.h"
#include "support/common_formats.h"
#include "support/named_rows.h"
#include "ui/settings/picture_view.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTimer>

using namespace glyfana;
using namespace glyfana::testing;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// Turns the UTF-16 literals of the tables into strings; a null pointer is not passed here, since
// rows without a title return earlier.
QString text(const char16_t *utf16)
{
    return QString::fromUtf16(utf16);
}

// The alpha is forced to 255, as QColor::rgb() gives it, so that a comparison with rgbOf() is
// about the colours alone.
QRgb pixelOf(const QImage &picture, int x, int y)
{
    return picture.pixel(x, y) | 0xFF000000;
}

QRgb rgbOf(Colour colour)
{
    return toQColor(colour).rgb();
}

// The control values of one design. The aspect goes to the width slider, escape to the angle
// slider, bordering to the outline width and solid to the depth.
struct RoundTripCase
{
    const char *name;
    int type;
    int size, aspect, escape;
    // Indexed like styleCheck(), from 0 to 4.
    std::array<bool, 5> styles;
    int bordering, solid;
};

class RoundTripTest : public SettingsFileTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

struct ConversionCase
{
    const char *name;
    // The whole content of the file to open, not its name.
    const char *file;
    int size; // sizeSlider() after opening, from 40
    int type; // the type after opening, from 2
};

class ConversionTest : public SettingsFileTest, public ::testing::WithParamInterface<ConversionCase>
{
};

// Describes what lies at the path when it is opened: nothing, a folder, or a file with the given
// content.
struct RefusedCase
{
    const char *name;
    enum class Make
    {
        Nothing,
        Folder,
        File,
    } make;
    // Written only for Make::File; the other kinds leave it empty.
    const char *content;
};

class RefusedFileTest : public SettingsFileTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// A dialog that is cancelled or fails, and what may follow from it. A failure brings a message
// under the command's own title; a cancel stays silent.
struct DialogEndCase
{
    const char *name;
    const char *action;
    bool failure;          // else cancelled
    const char16_t *title; // of the message, none when null
    // Opening from the menu redraws the preview once even when no file was chosen; saving and the
    // toolbar's open command redraw nothing.
    const char *redraws;
};

class DialogEndTest : public SettingsFileTest, public ::testing::WithParamInterface<DialogEndCase>
{
};

// The options a command must pass to its dialog. Only the toolbar's open command uses the long
// filter with pictures, as it opens both kinds of file.
struct RequestCase
{
    const char *name;
    const char *action;
    ScriptedDialogs::Shown::Kind kind;
    const char16_t *fileName;
    bool toolbarFilter;
};

class DialogRequestTest : public SettingsFileTest, public ::testing::WithParamInterface<RequestCase>
{
};

// Dialogs that open a real modal window, which takes the active window from the settings window as
// a file dialog does, before they answer from the script.
class ModalDialogs : public Dialogs
{
public:
    // Keeps a reference only, so the script must outlive this object.
    explicit ModalDialogs(ScriptedDialogs &givenScript) : script(givenScript) {}

    DialogOutcome showOpen(QWidget *parent, const FileDialogRequest &request) override
    {
        // The modal window has closed again before the script answers, so any effect of losing the
        // focus has already happened when the command goes on.
        runModal(parent);
        return script.showOpen(parent, request);
    }
    DialogOutcome showSave(QWidget *parent, const FileDialogRequest &request) override
    {
        runModal(parent);
        return script.showSave(parent, request);
    }
    DialogOutcome showColour(QWidget *parent, const QColor &initial) override
    {
        // Answers from the script at once, without the modal window.
        return script.showColour(parent, initial);
    }

private:
    static void runModal(QWidget *parent)
    {
        QDialog dialog(parent);
        // Queued before exec() and run by the dialog's own event loop, so the dialog closes by
        // itself as soon as it is open. Without it exec() would never return.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        dialog.exec();
    }

    ScriptedDialogs &script;
};

// Five different colours that no type's preset may leave unchanged; the round trip asserts this
// for each type. Only then can colours read from the file be told from colours a preset has set.
const ColourSet kOffPreset{rgbColour(1, 2, 3), rgbColour(200, 10, 20), rgbColour(30, 40, 250),
                           rgbColour(7, 8, 9), rgbColour(250, 250, 5)};

} // namespace

TEST_P(DialogRequestTest, command_showsItsDialogWithTheSettingsFileOptions)
{
    const RequestCase &row = GetParam();
    // The answer has to be scripted before the command runs, because the dialog is answered during
    // the trigger.
    dialogs.answerCancel();
    trigger(row.action);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ScriptedDialogs::Shown &shown = dialogs.shown().front();
    EXPECT_EQ(shown.kind, row.kind);
    EXPECT_EQ(shown.request.fileName, text(row.fileName));
    EXPECT_EQ(
        shown.request.filter,
        row.toolbarFilter
            ? withInstalledCommonFormats(text(
                  u"関連ファイル(*.ini,*.bmp,*.ico,*.cur,*.rle,*.wmf,*.emf)|*.ini;*.bmp;*.ico;*.cur;*.rle;"
                  u"*.wmf;*.emf|文字設定ファイル(*.ini)|*.ini|ビットマップ(*.bmp)|*.bmp|アイコン(*.ico)|*."
                  u"ico|カーソル ファイル(*.cur)|*.cur|run-length エンコード ファイル(*.rle)|*.rle|メタファ"
                  u"イル(*.wmf)|*.wmf|拡張メタファイル(*.emf)|*.emf"))
            : text(u"設定ファイル(*.ini)|*.ini"));
    // Counts the entries after the split into Qt's form: the toolbar's own filter has 8, from the
    // combined one to the enhanced metafile, and the installed formats add theirs. The settings
    // filter has one.
    EXPECT_EQ(qtFilters(shown.request.filter).size(),
              row.toolbarFilter ? 8 + installedCommonFormatPairs().size() : 1);
    EXPECT_EQ(shown.request.defaultExt, QStringLiteral("ini"));
    EXPECT_EQ(shown.request.flags, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DialogRequestTest,
    ::testing::Values(
        RequestCase{"openSettings", "MNU_F_O", ScriptedDialogs::Shown::Kind::Open, u"", false},
        RequestCase{"saveSettings", "MNU_F_S", ScriptedDialogs::Shown::Kind::Save, u"無題", false},
        RequestCase{"toolbarOpen", "Toolbar1_Button1", ScriptedDialogs::Shown::Kind::Open, u"", true},
        RequestCase{"toolbarSave", "Toolbar1_Button2", ScriptedDialogs::Shown::Kind::Save, u"無題", false}),
    RowName());

TEST_P(DialogEndTest, dialogThatEndsWithoutAFile_changesNothing)
{
    const DialogEndCase &row = GetParam();
    settings->sizeSlider()->setValue(33);
    // Moving the slider has redrawn the preview, so the record is emptied to hold only what the
    // command does.
    redraws.clear();
    const WindowState before = stateOf(*settings);
    if (row.failure)
        dialogs.answerFailure(28, QStringLiteral("no dialog today"));
    else
        dialogs.answerCancel();
    trigger(row.action);

    EXPECT_EQ(stateOf(*settings), before);
    EXPECT_EQ(redraws, row.redraws);
    // The folder starts empty, so a save that was cancelled or failed must not have created any
    // file in it.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    if (!row.title) {
        EXPECT_TRUE(messages.messages().empty());
        return;
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, text(row.title));
    // The text given with the failure reaches the user unchanged.
    EXPECT_EQ(messages.messages().front().text, QStringLiteral("no dialog today"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DialogEndTest,
    ::testing::Values(DialogEndCase{"openCancelled", "MNU_F_O", false, nullptr, "P"},
                      DialogEndCase{"openFailed", "MNU_F_O", true, u"設定を開く", "P"},
                      DialogEndCase{"saveCancelled", "MNU_F_S", false, nullptr, ""},
                      DialogEndCase{"saveFailed", "MNU_F_S", true, u"設定保存", ""},
                      DialogEndCase{"toolbarOpenCancelled", "Toolbar1_Button1", false, nullptr, ""},
                      DialogEndCase{"toolbarOpenFailed", "Toolbar1_Button1", true, u"イメージを開く", ""}),
    RowName());

// Sets every control, saves, moves the window to another design and opens the file, after which
// the snapshot must match the saved one.
TEST_P(RoundTripTest, savedDesign_opensAsItWasSavedButForTheText)
{
    const RoundTripCase &row = GetParam();
    selectFace(otherFace());
    settings->sizeSlider()->setValue(row.size);
    settings->widthSlider()->setValue(row.aspect);
    settings->angleSlider()->setValue(row.escape);
    for (int i = 0; i < 5; ++i)
        settings->styleCheck(i)->setChecked(row.styles[static_cast<size_t>(i)]);
    settings->outlineWidthSlider()->setValue(row.bordering);
    settings->depthSlider()->setValue(row.solid);
    settings->typeButton(row.type)->setChecked(true);
    // Set after the type, because choosing a type applies its preset and would replace these
    // colours.
    for (int slot = 0; slot < 5; ++slot)
        settings->setColour(slot, kOffPreset[static_cast<size_t>(slot)]);
    // Guards the test itself: if the preset left these colours as they are, the comparison could
    // not show whether the stored ones are applied last.
    ASSERT_NE(applyPreset(row.type, kOffPreset), kOffPreset);
    settings->textBox()->setText(QStringLiteral("saved text"));
    const WindowState saved = stateOf(*settings);
    const QString path = pathIn(QStringLiteral("design.ini"));
    saveThroughMenu(path);
    ASSERT_TRUE(messages.messages().empty());

    settings->restoreDefaults();
    // Picks a different type from the saved one, so opening has to switch it: type 2 becomes 3,
    // and the last wraps round to 0.
    settings->typeButton((row.type + 1) % MainFrm::kDecorationTypes)->setChecked(true);
    settings->textBox()->setText(QStringLiteral("text of now"));
    openThroughMenu(path);

    // The sample text is not part of the file, so the text typed after saving has to survive the
    // opening.
    WindowState expected = saved;
    expected.text = QStringLiteral("text of now");
    EXPECT_EQ(stateOf(*settings), expected);
    EXPECT_TRUE(messages.messages().empty());
}

// One row for each type from 0 to 5. The second row uses size 100, aspect 300 and solid 20, the
// largest values taken; 101, 301 and 21 are refused in the tests below.
INSTANTIATE_TEST_SUITE_P(
    Designs, RoundTripTest,
    ::testing::Values(RoundTripCase{"solidOutline", 0, 10, 10, 0, {true, false, false, false, false}, 1, 0},
                      RoundTripCase{
                          "threeOutlines", 1, 100, 300, 360, {false, true, false, false, true}, 10, 20},
                      RoundTripCase{"twoOutlines", 2, 73, 250, 45, {true, true, true, true, true}, 8, 13},
                      RoundTripCase{"oneOutline", 3, 11, 99, 1, {false, false, true, false, false}, 2, 19},
                      RoundTripCase{"shadow", 4, 64, 150, 270, {false, false, false, true, false}, 7, 3},
                      RoundTripCase{"normal", 5, 99, 11, 359, {false, false, false, false, true}, 9, 1}),
    RowName());

// Pins the exact bytes of a new file: section and key order, line ends, and the blank before the
// type. Colours are decimal numbers with red in the lowest byte: 255 is red, 16711680 is blue, and
// 16745090 is 130, 130, 255. Round outlines are off here, and then no key is written for them.
TEST_F(SettingsFileTest, defaultDesign_savesTheSeventeenKeysInOrderAndForm)
{
    const QString face = settings->faceList()->currentText();
    ASSERT_FALSE(face.isEmpty());
    const QString path = pathIn(QStringLiteral("default.ini"));
    saveThroughMenu(path);
    EXPECT_EQ(fileBytes(path),
              QByteArrayLiteral("[Font]\r\nFontName=") + face.toUtf8() +
                  QByteArrayLiteral("\r\nFontSize=50\r\nFontAspect=100\r\nFontEscape=0\r\n"
                                    "FontBold=0\r\nFontItalic=0\r\nFontUnderline=0\r\n"
                                    "FontStrikeOut=0\r\nFontUpToDown=0\r\n[Width]\r\n"
                                    "Bordering=5\r\nSolid=5\r\n[View]\r\nType= 1\r\n[Color]\r\n"
                                    "Color0=16745090\r\nColor1=16777215\r\nColor2=16711680\r\n"
                                    "Color3=16777215\r\nColor4=255\r\n"));
    EXPECT_TRUE(messages.messages().empty());
    // Saving only reads the controls, so neither picture is drawn again.
    EXPECT_EQ(redraws, "");
}

TEST_F(SettingsFileTest, windowsFileInCodePage932_loadsWithTheStandInFaceTypeAndStoredColours)
{
    selectFace(QStringLiteral("DejaVu Sans"));
    // The starting face has to differ from the expected one, or the change would not show. The
    // assertion stops the test where this font is not installed.
    ASSERT_EQ(settings->faceList()->currentText(), QStringLiteral("DejaVu Sans"));
    const QString path = pathIn(QStringLiteral("windows.ini"));
    // "ＭＳ Ｐゴシック" in code page 932, as the Windows profile functions write it.
    writeFile(path,
              QByteArrayLiteral("[Font]\r\nFontName=") +
                  QByteArray::fromHex("826c827220826f835383568362834e") +
                  QByteArrayLiteral("\r\nFontSize=60\r\nFontAspect=120\r\nFontEscape=30\r\nFontBold=1\r\n"
                                    "FontItalic=0\r\nFontUnderline=0\r\nFontStrikeOut=0\r\nFontUpToDown=0\r\n"
                                    "[Width]\r\nBordering=3\r\nSolid=7\r\n[View]\r\nType= 3\r\n[Color]\r\n"
                                    "Color0=65280\r\nColor1=255\r\nColor2=0\r\nColor3=16711680\r\n"
                                    "Color4=8421504\r\n"));
    openThroughMenu(path);

    EXPECT_TRUE(messages.messages().empty());
    // The stored Japanese face name selects IPAPGothic, which therefore must be installed as well.
    // A name left undecoded would match no face and leave the selection at DejaVu Sans.
    EXPECT_EQ(settings->faceList()->currentText(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(settings->sizeSlider()->value(), 60);
    EXPECT_EQ(settings->sizeBox()->text(), QStringLiteral("60"));
    EXPECT_EQ(settings->widthBox()->text(), QStringLiteral("120"));
    EXPECT_EQ(settings->angleBox()->text(), QStringLiteral("30"));
    EXPECT_TRUE(settings->boldCheck()->isChecked());
    EXPECT_EQ(settings->outlineWidthSlider()->value(), 3);
    EXPECT_EQ(settings->depthSlider()->value(), 7);
    EXPECT_EQ(settings->decorationType(), 3);
    // One outline hides the solid slider, as choosing the type by hand does.
    EXPECT_TRUE(settings->depthSlider()->isHidden());
    // The stored numbers taken apart, red lowest: 65280 is 255 times 256 and so green, 16711680 is
    // 255 times 65536 and so blue, and 8421504 has 128 in each part.
    const ColourSet stored{rgbColour(0, 255, 0), rgbColour(255, 0, 0), rgbColour(0, 0, 0),
                           rgbColour(0, 0, 255), rgbColour(128, 128, 128)};
    EXPECT_EQ(settings->colours(), stored);
}

TEST_P(ConversionTest, storedNumber_reachesTheControlOnlyWhenItConverts)
{
    const ConversionCase &row = GetParam();
    // The starting values 40 and 2 are what a row expects where its number must not reach the
    // control.
    settings->sizeSlider()->setValue(40);
    settings->typeButton(2)->setChecked(true);
    const QString path = pathIn(QStringLiteral("numbers.ini"));
    writeFile(path, QByteArray(row.file));
    openThroughMenu(path);

    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(settings->sizeSlider()->value(), row.size);
    EXPECT_EQ(settings->sizeBox()->text(), QString::number(row.size));
    EXPECT_EQ(settings->decorationType(), row.type);
}

// Halves go to the even neighbour: 50.5 gives 50, 51.5 gives 52 and type 4.5 gives 4. Blanks, a
// plus sign and lower case names are accepted. A size that is out of range, empty or followed by
// letters leaves 40. The type differs: a number without a button leaves type 2, but a missing or
// unreadable type counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConversionTest,
    ::testing::Values(ConversionCase{"halfGoesDownToEven", "[Font]\nFontSize=50.5\n[View]\nType=2\n", 50, 2},
                      ConversionCase{"halfGoesUpToEven", "[Font]\nFontSize=51.5\n[View]\nType=2\n", 52, 2},
                      ConversionCase{"belowTheSlider", "[Font]\nFontSize=5\n[View]\nType=2\n", 40, 2},
                      ConversionCase{"aboveTheSlider", "[Font]\nFontSize=101\n[View]\nType=2\n", 40, 2},
                      ConversionCase{"trailingLetters", "[Font]\nFontSize=50x\n[View]\nType=2\n", 40, 2},
                      ConversionCase{"emptyValue", "[Font]\nFontSize=\n[View]\nType=2\n", 40, 2},
                      ConversionCase{"blanksAndSign", "[Font]\nFontSize=  +60 \n[View]\nType=2\n", 60, 2},
                      ConversionCase{"lowerCaseNames", "[font]\nfontsize=60\n[view]\ntype=2\n", 60, 2},
                      ConversionCase{"typeWithItsBlank", "[View]\r\nType= 3\r\n", 40, 3},
                      ConversionCase{"typeHalfGoesToEven", "[View]\nType=4.5\n", 40, 4},
                      ConversionCase{"typeOutsideTheButtons", "[View]\nType=9\n", 40, 2},
                      ConversionCase{"typeNegative", "[View]\nType=-1\n", 40, 2},
                      ConversionCase{"typeMissing", "[Font]\nFontSize=60\n", 60, 0},
                      ConversionCase{"typeNotANumber", "[View]\nType=three\n", 40, 0}),
    RowName());

TEST_F(SettingsFileTest, valuesTheControlsDoNotTake_leaveThemAsTheyAre)
{
    // Ticked so that FontItalic=x is a real test: read as 0, it would clear the box.
    settings->italicCheck()->setChecked(true);
    redraws.clear();
    const WindowState before = stateOf(*settings);
    const QString path = pathIn(QStringLiteral("refused values.ini"));
    // The numbers lie just outside what is taken: aspect 301, angle -1, outline 0, solid 21, and
    // colour 16777216, one above white. 2147483648 no longer fits a signed 32-bit number. The type
    // is given as 1, the current one, because leaving it out would select type 0.
    writeFile(path, "[Font]\nFontName=No Such Face Anywhere\nFontAspect=301\nFontEscape=-1\nFontBold=2\n"
                    "FontItalic=x\nFontUnderline=65536\n[Width]\nBordering=0\nSolid=21\n[View]\nType=1\n"
                    "[Color]\nColor0=-1\nColor1=16777216\nColor2=2147483648\nColor3=\n");
    openThroughMenu(path);
    EXPECT_EQ(stateOf(*settings), before);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SettingsFileTest, unknownFace_keepsTheFaceAndReadsTheOtherKeys)
{
    const QString face = settings->faceList()->currentText();
    const QString path = pathIn(QStringLiteral("face.ini"));
    // The size follows the unknown name, so it shows that reading goes on after a value that could
    // not be used.
    writeFile(path, "[Font]\nFontName=No Such Face Anywhere\nFontSize=77\n[View]\nType=1\n");
    openThroughMenu(path);
    EXPECT_EQ(settings->faceList()->currentText(), face);
    EXPECT_EQ(settings->sizeSlider()->value(), 77);
}

TEST_F(SettingsFileTest, numberBoxStillBeingTyped_isSavedAsItStandsAndSkippedOnReading)
{
    // The letter O and not a zero, so the text is no number.
    settings->sizeBox()->setText(QStringLiteral("5O"));
    settings->angleBox()->setText(QStringLiteral(" 12.5"));
    const QString path = pathIn(QStringLiteral("typing.ini"));
    saveThroughMenu(path);
    // What stands in the box is saved, not the slider's value behind it.
    EXPECT_EQ(SaveIniModule::GetIni(path, QStringLiteral("Font"), QStringLiteral("FontSize")),
              QStringLiteral("5O"));
    // The blank in front of 12.5 is gone when the value is read back.
    EXPECT_EQ(SaveIniModule::GetIni(path, QStringLiteral("Font"), QStringLiteral("FontEscape")),
              QStringLiteral("12.5"));

    // New values for all three, to tell what the file brings back: the size stays 70 because 5O
    // does not convert, 12.5 gives the even 12, and the width returns to the 100 it had when
    // saved.
    settings->sizeSlider()->setValue(70);
    settings->angleSlider()->setValue(90);
    settings->widthSlider()->setValue(20);
    openThroughMenu(path);
    EXPECT_EQ(settings->sizeSlider()->value(), 70);
    EXPECT_EQ(settings->sizeBox()->text(), QStringLiteral("70"));
    EXPECT_EQ(settings->angleSlider()->value(), 12);
    EXPECT_EQ(settings->widthSlider()->value(), 100);
}

TEST_F(SettingsFileTest, numberBoxBeingTyped_staysAsTypedWhileTheSaveDialogIsOpen)
{
    // The box needs the real focus, as the test is about losing it to the dialog. Activation
    // arrives through events, so they are processed before the focus is asserted.
    frame->activateWindow();
    settings->sizeBox()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(settings->sizeBox()->hasFocus());
    settings->sizeBox()->setText(QStringLiteral("5O"));

    ModalDialogs modal(dialogs);
    // Only the dialogs are exchanged; messages and links stay those of the fixture.
    Platform modalPlatform{modal, messages, links};
    SettingsFileCommands commands(*settings, modalPlatform);
    const QString path = pathIn(QStringLiteral("typing.ini"));
    dialogs.answerOk(path);
    // Called directly, because the window's menu is connected to the fixture's own dialogs, which
    // open no modal window.
    commands.saveSettings();

    EXPECT_EQ(SaveIniModule::GetIni(path, QStringLiteral("Font"), QStringLiteral("FontSize")),
              QStringLiteral("5O"));
    // A box that put its text right on losing the focus would have changed both the file and what
    // the user was typing.
    EXPECT_EQ(settings->sizeBox()->text(), QStringLiteral("5O"));
}

TEST_F(SettingsFileTest, saveIntoExistingFile_keepsItsOtherLinesByteForByte)
{
    const QString path = pathIn(QStringLiteral("shared.ini"));
    // Has things a rewrite could easily lose: a comment, doubled blanks, an empty line, and a key
    // in the program's own section that it does not know.
    const QByteArray foreign = QByteArrayLiteral("; kept by hand\r\n[Other]\r\nkey=value with  blanks\r\n\r\n"
                                                 "[Font]\r\nFontSize=10\r\nExtra=1\r\n");
    writeFile(path, foreign);
    saveThroughMenu(path);
    const QByteArray saved = fileBytes(path);
    // FontSize is replaced where it stands, 10 becoming 50. FontName was missing and goes to the
    // end of its section, after the unknown key, not to its usual first place.
    EXPECT_TRUE(saved.startsWith(
        "; kept by hand\r\n[Other]\r\nkey=value with  blanks\r\n\r\n[Font]\r\nFontSize=50\r\n"
        "Extra=1\r\nFontName="))
        << saved.constData();
    EXPECT_TRUE(saved.endsWith("\r\nColor4=255\r\n")) << saved.constData();
}

TEST_F(SettingsFileTest, failedWrite_isReportedAndLeavesWhatIsThereAlone)
{
    // A path below a regular file cannot be written, whoever runs the test.
    const QString blocker = pathIn(QStringLiteral("blocker"));
    const QByteArray old = QByteArrayLiteral("[Font]\r\nFontSize=20\r\n");
    writeFile(blocker, old);
    saveThroughMenu(blocker + QStringLiteral("/settings.ini"));

    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, text(u"設定保存"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
    EXPECT_FALSE(messages.messages().front().text.isEmpty());
    // The file standing in the way keeps its content, and the listing below shows that no partly
    // written file stays behind.
    EXPECT_EQ(fileBytes(blocker), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("blocker")});
}

TEST_P(RefusedFileTest, fileThatIsNoSettingsFile_isRefusedWithoutAnyChange)
{
    const RefusedCase &row = GetParam();
    const QString path = pathIn(QStringLiteral("refused.ini"));
    if (row.make == RefusedCase::Make::Folder)
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("refused.ini")));
    else if (row.make == RefusedCase::Make::File)
        writeFile(path, QByteArray(row.content));
    // Type and colour are moved off their defaults, so that a reset or a partly applied file would
    // show in the comparison.
    settings->typeButton(3)->setChecked(true);
    settings->setColour(1, rgbColour(9, 9, 9));
    redraws.clear();
    const WindowState before = stateOf(*settings);
    openThroughMenu(path);

    EXPECT_EQ(stateOf(*settings), before);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, text(u"設定を開く"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
    // The message has to name the file.
    EXPECT_TRUE(messages.messages().front().text.contains(QStringLiteral("refused.ini")));
    // The preview is still drawn once when the command ends, just as after a cancelled dialog, but
    // the legend is not.
    EXPECT_EQ(redraws, "P");
}

// A file needs at least one of the program's keys in its proper section: FontSize and Type under
// [Other] do not count, and an empty file is refused like a missing one.
INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest,
                         ::testing::Values(RefusedCase{"missing", RefusedCase::Make::Nothing, ""},
                                           RefusedCase{"folder", RefusedCase::Make::Folder, ""},
                                           RefusedCase{"empty", RefusedCase::Make::File, ""},
                                           RefusedCase{"foreignKeysOnly", RefusedCase::Make::File,
                                                       "[Other]\nFontSize=60\nType=0\n"},
                                           RefusedCase{"binary", RefusedCase::Make::File,
                                                       "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"}),
                         RowName());

TEST_F(SettingsFileTest, opening_drawsThePreviewOnceAtTheEndThenTheLegendInTheStoredColours)
{
    // The type stays, so no type change redraws the legend on the way.
    const QString path = pathIn(QStringLiteral("colours.ini"));
    writeFile(path, "[Font]\nFontSize=20\nFontAspect=200\nFontBold=1\n[Width]\nBordering=2\nSolid=9\n"
                    "[View]\nType=1\n[Color]\nColor0=1193046\nColor1=3355443\nColor2=11184810\n"
                    "Color3=65535\nColor4=255\n");
    openThroughMenu(path);

    // Several values change, yet the preview is drawn only once, since its redraws are held back
    // until all keys are read.
    EXPECT_EQ(redraws, "PL");
    const QImage preview = settings->previewView()->picture();
    // The preview's corner shows colour 0. 1193046 is 0x123456, with red in the lowest byte: red
    // 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(pixelOf(preview, 0, 0), rgbOf(1193046));
    const QImage legend = settings->legendView()->picture();
    // The three points lie ten pixels apart in the legend, one in the area of each of the colours
    // 1 to 3.
    EXPECT_EQ(pixelOf(legend, 62, 15), rgbOf(3355443));
    EXPECT_EQ(pixelOf(legend, 62, 25), rgbOf(11184810));
    EXPECT_EQ(pixelOf(legend, 62, 35), rgbOf(65535));
    // The slot's label takes its colour as text colour, so it has to follow the file as well.
    EXPECT_EQ(settings->slotLabel(1)->palette().color(QPalette::WindowText).rgb(), rgbOf(3355443));
}

TEST_F(SettingsFileTest, openingAnotherType_appliesItsPresetThenTheStoredColours)
{
    const QString path = pathIn(QStringLiteral("shadow.ini"));
    // Only colour 2 is stored, so the other slots show what the preset of type 4 made of the
    // earlier colours.
    writeFile(path, "[View]\nType=4\n[Color]\nColor2=4210752\n");
    const ColourSet before = settings->colours();
    openThroughMenu(path);

    ColourSet expected = applyPreset(4, before);
    // 4210752 is 0x404040, which is 64 in each part.
    expected[2] = rgbColour(64, 64, 64);
    EXPECT_EQ(settings->colours(), expected);
    EXPECT_EQ(redrawsOf('P'), 1);
    // The type change may draw the legend earlier, so only the end of the record is fixed; the
    // preview still comes just once.
    EXPECT_TRUE(redraws.ends_with("PL")) << redraws;
}

TEST_F(SettingsFileTest, roundOutlines_areSavedAfterSolidAndReadBackOffWhereAFileHasNoKey)
{
    settings->setRoundOutlines(true);
    const QString rounded = pathIn(QStringLiteral("rounded.ini"));
    saveThroughMenu(rounded);
    // The key stands between Solid and the next section, and is written because the setting is on.
    EXPECT_TRUE(fileBytes(rounded).contains("\r\nSolid=5\r\nRounded=1\r\n[View]"))
        << fileBytes(rounded).constData();

    const QString older = pathIn(QStringLiteral("older.ini"));
    // One known key is enough for the file to be accepted. Round outlines are still on here, so
    // opening has to switch them off; a missing size or colour, by contrast, leaves its control
    // alone.
    writeFile(older, "[Width]\r\nBordering=4\r\n");
    openThroughMenu(older);
    EXPECT_FALSE(settings->roundOutlines()) << "a file from before round outlines draws square ones";

    // Opened last, when the setting is off, so that reading the key is what turns it on.
    openThroughMenu(rounded);
    EXPECT_TRUE(settings->roundOutlines());
}
