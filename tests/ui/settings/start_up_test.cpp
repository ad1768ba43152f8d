/*
 * Starts the whole program in the test process and checks what the user meets first: the default
 * design, the frame with its menus, the files given at the start and the command line. The plain
 * tests build an Application and call Main() before they look at a window; the StartedProgram
 * fixture does the same with scripted dialogs, recorded messages and a recent-files store in a
 * temporary folder. Command-line parsing is checked without windows in a table of rows, and one
 * test feeds the parsed lists on to openStartFiles(). The translation test changes the shared
 * application object and puts it back before it compares.
 */
#include "core/render/presets.h"
#include "core/text/face_names.h"
#include "core/text/units.h"
#include "support/file_helpers.h"
#include "support/named_rows.h"
#include "ui/app/application.h"
#include "ui/app/command_line.h"
#include "ui/app/mdi_frm.h"
#include "ui/app/qt_translations.h"
#include "ui/common/recent_files.h"
#include "ui/image/image_commands.h"
#include "ui/platform/scripted_platform.h"
#include "ui/settings/colour_button.h"
#include "ui/settings/main_frm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUndoStack>

using namespace glyfana;

TEST(StartUp, program_startsWithTheDefaultDesignInThreeOutlines)
{
    Application program;
    program.Main();
    const MainFrm &settings = program.settings();

    EXPECT_EQ(program.frame().windowTitle(), QStringLiteral("Glyfana"));
    EXPECT_TRUE(program.frame().isVisible());
    EXPECT_TRUE(settings.isVisible());
    // The settings window is itself a sub-window of the workspace, so comparing the addresses is
    // enough to tell that it is the active one.
    EXPECT_EQ(program.frame().workspace()->activeSubWindow(), &settings);

    // The font list holds the screen's faces; the Windows default face selects its stand-in.
    EXPECT_EQ(settings.faceList()->count(), screenFontFamilies().size());
    EXPECT_EQ(settings.faceList()->currentText(), QStringLiteral("IPAPGothic"));
    EXPECT_TRUE(settings.textBox()->text().isEmpty());
    // A value stands in two widgets, a slider and a number box, and both are checked: the first
    // default has to be the value 50 in one and the text "50" in the other.
    const int fontDefaults[3] = {50, 100, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(settings.fontSlider(i)->value(), fontDefaults[i]);
        EXPECT_EQ(settings.fontNumberBox(i)->text(), QString::number(fontDefaults[i]));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(settings.styleCheck(i)->isChecked()) << i;
    EXPECT_EQ(settings.outlineWidthSlider()->value(), 5);
    EXPECT_EQ(settings.depthSlider()->value(), 5);
    EXPECT_TRUE(settings.typeButton(1)->isChecked());
    // The preset of type 1 gives a colour to all five slots, so the empty set it is applied to
    // leaves no trace in the result.
    EXPECT_EQ(settings.colours(), applyPreset(1, {}));
    EXPECT_TRUE(settings.cursor().shape() == Qt::ArrowCursor);
    // The arrow shape alone would also be found if an arrow had been set on the window; the
    // attribute tells that the window has no cursor of its own.
    EXPECT_FALSE(settings.testAttribute(Qt::WA_SetCursor));
}

TEST(StartUp, frame_hasItsWorkspaceSizeColourIconAndTheSettingsMenus)
{
    Application program;
    program.Main();
    MDIFrm &frame = program.frame();

    // This is the size of the area inside the frame, so the menu bar and the window border do not
    // count towards it.
    EXPECT_EQ(frame.workspace()->size(), QSize(626, 459));
    // The expected brush comes from the frame's palette and not from a fixed colour, so the test
    // holds under any desktop theme.
    EXPECT_EQ(frame.workspace()->background(), frame.palette().brush(QPalette::Dark));
    // Both sizes have to be in the icon, but further sizes do not fail the test.
    const QList<QSize> iconSizes = frame.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));

    QStringList titles;
    for (QAction *action : frame.menuBar()->actions())
        titles << action->text();
    // With the settings window active the frame shows four menus, and the edit menu has no access
    // key. An active image window changes both, as the next test shows.
    EXPECT_EQ(titles, (QStringList{QString::fromUtf16(u"ファイル(&F)"), QString::fromUtf16(u"編集"),
                                   QString::fromUtf16(u"実行(&R)"), QString::fromUtf16(u"ヘルプ(&H)")}));
}

TEST(StartUp, createCommand_showsTheImageWindowsMenusAndListsItInTheFrame)
{
    Application program;
    program.Main();
    MDIFrm &frame = program.frame();
    program.settings().textBox()->setText(QStringLiteral("Glyfana"));
    // The action is found by its object name, so renaming it breaks this lookup even where the
    // menu still works.
    program.settings().findChild<QAction *>(QStringLiteral("MNU_R_M"))->trigger();

    ASSERT_EQ(frame.workspace()->subWindowList().size(), 2);
    QMdiSubWindow *image = frame.workspace()->activeSubWindow();
    ASSERT_NE(image, &program.settings());
    EXPECT_EQ(image->windowTitle(), QString::fromUtf16(u"イメージ - 1"));
    // The count is 3 while the workspace holds 2 sub-windows, so it takes in one window more than
    // subWindowList() does.
    EXPECT_EQ(frame.loadedWindowCount(), 3);

    QStringList titles;
    for (QAction *action : frame.menuBar()->actions())
        titles << action->text();
    // The run menu is gone and the edit menu now has the access key E, because the menu bar
    // follows the active window.
    EXPECT_EQ(titles, (QStringList{QString::fromUtf16(u"ファイル(&F)"), QString::fromUtf16(u"編集(&E)"),
                                   QString::fromUtf16(u"ヘルプ(&H)")}));
    QMenu *file = frame.menuBar()->actions().front()->menu();
    // The window list is made when the file menu is about to show. Emitting the signal stands for
    // opening the menu, and without it the list would not be up to date.
    emit file->aboutToShow();
    QStringList listed;
    for (QAction *action : frame.windowListActions()) {
        // The check mark is turned into a trailing " *", so a single comparison covers the order,
        // the numbering and which window is marked as active.
        if (!action->isSeparator())
            listed << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
    }
    EXPECT_EQ(listed,
              (QStringList{QString::fromUtf16(u"&1 設定"), QString::fromUtf16(u"&2 イメージ - 1 *")}));
}

namespace {

using glyfana::testing::readAll;
using glyfana::testing::RowName;
using glyfana::testing::writeFile;

// The program with scripted dialogs and message boxes, started as from the desktop.
class StartedProgram : public ::testing::Test
{
protected:
    // A failed ASSERT in here makes gtest skip the test body, so no test runs without its folder.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        program.Main();
    }

    QString pathIn(const QString &name) const { return folder.filePath(name); }

    // subWindowList() gives the windows in the order they were created unless told otherwise, so
    // activating a window does not change the result.
    QStringList captions()
    {
        QStringList titles;
        for (const QMdiSubWindow *child : program.frame().workspace()->subWindowList())
            titles << child->windowTitle();
        return titles;
    }

    // The order of the members matters, as they are built from top to bottom and destroyed from
    // bottom to top. The platform refers to the three objects above it, and the program to the
    // platform and the recent files, so these have to be declared before their users and outlive
    // them.
    ScriptedDialogs dialogs;
    RecordingMessageBoxes messages;
    ScriptedLinkLauncher links;
    Platform platform{dialogs, messages, links};
    // The recent-files store has a folder apart from the one for the files a test opens, and the
    // list starts empty for each test.
    QTemporaryDir configFolder;
    RecentFiles recent{configFolder.filePath(QStringLiteral("recent-files.ini"))};
    Application program{platform, &recent};
    QTemporaryDir folder;
};

} // namespace

TEST_F(StartedProgram, filesGiven_settingsInTheirOrderThenPicturesIntoTheSharedAndNewWindows)
{
    // The second file names Bordering but not Solid. Applied in order, the two end at 7 and 9; in
    // the reverse order they would end at 3 and 9.
    writeFile(pathIn(QStringLiteral("first.ini")),
              QByteArrayLiteral("[Width]\r\nBordering=3\r\nSolid=9\r\n"));
    writeFile(pathIn(QStringLiteral("LAST.INI")), QByteArrayLiteral("[Width]\r\nBordering=7\r\n"));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(pathIn(QStringLiteral("one.bmp"))));
    ASSERT_TRUE(picture.save(pathIn(QStringLiteral("two.bmp"))));
    // The name ends like a picture's, so the parser lists it among the pictures and the failure
    // comes when it is opened.
    writeFile(pathIn(QStringLiteral("broken.bmp")), QByteArrayLiteral("not a picture"));
    const CommandLine given =
        parseCommandLine({pathIn(QStringLiteral("one.bmp")), pathIn(QStringLiteral("first.ini")),
                          pathIn(QStringLiteral("broken.bmp")), pathIn(QStringLiteral("two.bmp")),
                          pathIn(QStringLiteral("LAST.INI"))});
    ASSERT_EQ(given.action, CommandLine::Action::Run);

    program.openStartFiles(given.settingsFiles, given.pictures);

    EXPECT_EQ(program.settings().outlineWidthSlider()->value(), 7) << "the last settings file wins";
    EXPECT_EQ(program.settings().depthSlider()->value(), 9) << "what it leaves out stays from the first";
    // The broken picture leaves no window behind and does not keep two.bmp, which comes after it,
    // from opening.
    EXPECT_EQ(captions(),
              (QStringList{QString::fromUtf16(u"設定"), fileCaption(pathIn(QStringLiteral("one.bmp"))),
                           fileCaption(pathIn(QStringLiteral("two.bmp")))}));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QString::fromUtf16(u"イメージを開く"));
    EXPECT_TRUE(messages.messages()[0].text.startsWith(pathIn(QStringLiteral("broken.bmp"))));
    // The settings files are opened before the pictures although one.bmp was named first, so the
    // order of opening is first.ini, LAST.INI, one.bmp, two.bmp, and the list is its reverse. The
    // broken file is not entered.
    EXPECT_EQ(recent.files(),
              (QStringList{pathIn(QStringLiteral("two.bmp")), pathIn(QStringLiteral("one.bmp")),
                           pathIn(QStringLiteral("LAST.INI")), pathIn(QStringLiteral("first.ini"))}))
        << "the files that opened, newest first";
}

TEST_F(StartedProgram, manyPicturesGiven_eachOpensOnce_andTheWindowListIsMadeOnlyWhenShown)
{
    constexpr int kPictures = 60;
    QStringList pictures;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int i = 0; i < kPictures; ++i) {
        pictures << pathIn(QStringLiteral("p%1.bmp").arg(i));
        ASSERT_TRUE(picture.save(pictures.back()));
    }
    // The counter runs on from the start of the program, so the test compares differences and not
    // totals.
    const qint64 before = program.frame().windowListEntriesMade();
    program.openStartFiles({}, pictures);
    // Handles the events still waiting, so that a list update put off until later would also show
    // in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(captions().size(), kPictures + 1);
    // Making the list anew at each opening would have cost 2 + 3 + ... + 61 = 1890 entries by now.
    EXPECT_EQ(program.frame().windowListEntriesMade(), before);

    emit program.frame().menuBar()->actions().front()->menu()->aboutToShow();
    // One entry for each window: the work grows with the windows, not with their square.
    EXPECT_EQ(program.frame().windowListEntriesMade() - before, kPictures + 1);
}

TEST_F(StartedProgram, startingDesign_isNoStepToUndo)
{
    // A step recorded while the program starts would let the user undo past the defaults.
    EXPECT_EQ(program.settings().undoStack()->count(), 0);
}

TEST_F(StartedProgram, missingSettingsFileGiven_isReportedAsFromTheMenu)
{
    program.openStartFiles({pathIn(QStringLiteral("gone.ini"))}, {});
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].title, QString::fromUtf16(u"設定を開く"));
    // The settings window is still the one window there, so the failed file opened nothing.
    EXPECT_EQ(captions().size(), 1);
}

// One command line and what has to be read from it. File names are written as the user types them,
// and the test makes the expected ones absolute.
struct ArgumentsCase
{
    const char *name;
    QStringList arguments;
    CommandLine::Action action;
    QStringList settingsFiles;
    QStringList pictures;
};

class CommandLineArguments : public ::testing::TestWithParam<ArgumentsCase>
{
};

TEST_P(CommandLineArguments, readAs)
{
    const CommandLine read = parseCommandLine(GetParam().arguments);
    EXPECT_EQ(read.action, GetParam().action);
    QStringList settingsFiles;
    // The parser returns absolute paths, so bare names are completed with the current folder.
    // absoluteFilePath() returns a name that is already absolute, such as /tmp/y.wmf, unchanged.
    for (const QString &name : GetParam().settingsFiles)
        settingsFiles << QDir::current().absoluteFilePath(name);
    QStringList pictures;
    for (const QString &name : GetParam().pictures)
        pictures << QDir::current().absoluteFilePath(name);
    EXPECT_EQ(read.settingsFiles, settingsFiles);
    EXPECT_EQ(read.pictures, pictures);
    // Comparing two truth values checks both directions: a refusal has to give an error text, and
    // any other action must leave it empty.
    EXPECT_EQ(read.action == CommandLine::Action::Refuse, !read.error.isEmpty());
}

// In the help row the option wins over the picture named before it, and no files are returned.
// After a double dash even "--help" is a file, and it counts as a picture because it does not end
// in .ini.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineArguments,
    ::testing::Values(
        ArgumentsCase{"none", {}, CommandLine::Action::Run, {}, {}},
        ArgumentsCase{
            "help", {QStringLiteral("a.bmp"), QStringLiteral("--help")}, CommandLine::Action::Help, {}, {}},
        ArgumentsCase{"version", {QStringLiteral("--version")}, CommandLine::Action::Version, {}, {}},
        ArgumentsCase{"unknownOption", {QStringLiteral("--open")}, CommandLine::Action::Refuse, {}, {}},
        ArgumentsCase{"filesSortedByKindInOrder",
                      {QStringLiteral("x.bmp"), QStringLiteral("b.ini"), QStringLiteral("A.INI"),
                       QStringLiteral("/tmp/y.wmf")},
                      CommandLine::Action::Run,
                      {QStringLiteral("b.ini"), QStringLiteral("A.INI")},
                      {QStringLiteral("x.bmp"), QStringLiteral("/tmp/y.wmf")}},
        ArgumentsCase{"afterDoubleDashAllAreFiles",
                      {QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("-x.ini")},
                      CommandLine::Action::Run,
                      {QStringLiteral("-x.ini")},
                      {QStringLiteral("--help")}}),
    RowName());

TEST(CommandLine, versionLine_namesTheProgramAndItsVersion)
{
    // The line break belongs to the expected text.
    EXPECT_EQ(versionLine(), QStringLiteral("glyfana 1.0.1\n"));
    EXPECT_TRUE(helpText().contains(QStringLiteral("--version")));
}

TEST(QtTranslations, installed_qtsOwnDialogsSpeakJapanese)
{
    if (!QFileInfo::exists(qtTranslationsFile()))
        GTEST_SKIP() << "Qt's translations are not installed: " << qtTranslationsFile().toStdString();
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    // Deleting a QTranslator also removes it from the application. The two texts are fetched
    // before this and compared after it, so a failed comparison cannot leave the translators in
    // place for later tests.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        delete translator;
    EXPECT_EQ(cancel, QString::fromUtf16(u"キャンセル"));
    // Any change from the English text is enough here, so the exact Japanese wording is left open.
    EXPECT_NE(lookIn, QStringLiteral("Look in:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
