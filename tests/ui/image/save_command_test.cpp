/*
 * Drives the save command of an image window from the proposed file name to the bytes on disk,
 * with scripted dialogs and recorded messages in place of real ones. A test queues the dialog
 * answers it needs, makes a window through windowFor and calls savePictureFile. It then looks at
 * the requests the dialog got, the messages shown and the files in the temporary folder. Answers
 * are used up in the order they were queued, so they have to be there before the save starts. The
 * rule for adding an extension is also tested alone at the end, without a window.
 */
#include "image_test_support.h"
#include "support/file_helpers.h"

#include "core/render/preview.h"
#include "support/named_rows.h"
#include "ui/image/image_file_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace glyfana::testing {
namespace {

using glyfana::testing::RowName;

// A BMP file read back by Qt's own reader, so the check does not trust our writer.
QImage readBmp(const QString &path)
{
    // A file that cannot be read gives a null image, which stays null through the conversion and
    // so fails the caller's comparison. The fixed format matters because QImage's equality also
    // compares formats.
    QImageReader reader(path, "bmp");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

class SaveCommandTest : public ImageWindowTest
{
protected:
    // A window made directly, so that texts the create command refuses can be tried too.
    ImageFrm &windowFor(const QString &text)
    {
        text1.setText(text);
        // The returned reference points into this member, so a second call in the same test would
        // destroy the window behind the first reference.
        window = std::make_unique<ImageFrm>(platform, settings, windows);
        window->show();
        return *window;
    }

    // As a member of the derived class it is destroyed before the base fixture's members, which
    // the window was built with.
    std::unique_ptr<ImageFrm> window;
};

struct ProposalRow
{
    // Labels the row only; gtest wants the names made from the rows to be unique and free of
    // blanks and punctuation.
    const char *name;
    QString text;
    QString proposed;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SaveProposal : public SaveCommandTest, public ::testing::WithParamInterface<ProposalRow>
{
};

// No answer is queued, because only the request matters here and not what the command does
// afterwards. The size is asserted first, since front() on an empty list is undefined.
TEST_P(SaveProposal, saveDialog_proposesTheTextOnlyWhenItCanBeAFileName)
{
    windowFor(GetParam().text).savePictureFile();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto &shown = dialogs.shown().front();
    EXPECT_EQ(shown.kind, ScriptedDialogs::Shown::Kind::Save);
    EXPECT_EQ(shown.request.fileName, GetParam().proposed);
}

// Expected whenever the window's text cannot serve as a file name, and also after the dialog has
// turned down a first proposal.
const QString untitled = QString::fromUtf16(u"無題");

// The name has to fit 255 bytes together with ".bmp": 251 + 4 = 255 is kept, 252 + 4 = 256 is not.
// A slash or a NUL cannot be part of a Unix file name, and "." and ".." name folders, but a
// question mark is allowed and stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, SaveProposal,
    ::testing::Values(ProposalRow{"plain", QStringLiteral("ABC"), QStringLiteral("ABC")},
                      ProposalRow{"japanese", QString::fromUtf16(u"文字"), QString::fromUtf16(u"文字")},
                      ProposalRow{"questionMark", QStringLiteral("A?B"), QStringLiteral("A?B")},
                      ProposalRow{"slash", QStringLiteral("A/B"), untitled},
                      ProposalRow{"empty", QString(), untitled},
                      ProposalRow{"blanks", QStringLiteral("   "), untitled},
                      ProposalRow{"dot", QStringLiteral("."), untitled},
                      ProposalRow{"dotDot", QStringLiteral(".."), untitled},
                      ProposalRow{"nul", QStringLiteral("A") + QChar(u'\0') + QStringLiteral("B"), untitled},
                      ProposalRow{"longestThatFits", QString(251, QLatin1Char('x')),
                                  QString(251, QLatin1Char('x'))},
                      ProposalRow{"oneByteTooLong", QString(252, QLatin1Char('x')), untitled},
                      // Three bytes a character in UTF-8: 83 of them and ".bmp" make 253 bytes, 84 make 256.
                      ProposalRow{"multiByteFits", QString(83, QChar(u'字')), QString(83, QChar(u'字'))},
                      ProposalRow{"multiByteTooLong", QString(84, QChar(u'字')), untitled}),
    RowName());

TEST_F(SaveCommandTest, saveDialog_isAskedWithTheImageFilterAndBmpDefault)
{
    windowFor(QStringLiteral("ABC")).savePictureFile();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const FileDialogRequest &request = dialogs.shown().front().request;
    // The filter offers six formats, yet the choice of another extension does not change the
    // content: nameWithAnotherExtension_stillGetsBmpContent shows that it remains BMP.
    EXPECT_EQ(
        request.filter,
        QString::fromUtf16(u"ビットマップ(*.bmp)|*.bmp|アイコン(*.ico)|*.ico|カーソル ファイル(*.cur)|*.cur|"
                           u"run-length エンコード ファイル(*.rle)|*.rle|メタファイル(*.wmf)|*.wmf|"
                           u"拡張メタファイル(*.emf)|*.emf"));
    EXPECT_EQ(request.defaultExt, QStringLiteral("bmp"));
    EXPECT_EQ(request.flags, 4);
}

TEST_F(SaveCommandTest, rejectedProposal_isAskedAgainAsUntitled)
{
    // The first answer rejects "ABC", the second accepts the repeated request. This error alone
    // leads to a silent second try in these tests; the failure in
    // dialogFailure_isReportedWithItsNumber ends the command with a message.
    dialogs.answerFailure(DialogOutcome::kInvalidFileNameError, QStringLiteral("bad name"));
    dialogs.answerOk(pathIn(QStringLiteral("chosen")));
    windowFor(QStringLiteral("ABC")).savePictureFile();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].request.fileName, untitled);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(QFile::exists(pathIn(QStringLiteral("chosen.bmp"))));
}

TEST_F(SaveCommandTest, nameWithoutExtension_isWrittenAsBmpOfTheWindowsPicture)
{
    ImageFrm &shown = windowFor(QStringLiteral("ABC"));
    dialogs.answerOk(pathIn(QStringLiteral("ABC")));
    shown.savePictureFile();

    const QString written = pathIn(QStringLiteral("ABC.bmp"));
    ASSERT_TRUE(QFile::exists(written));
    // The extension is added before anything is written, so no file may be left under the bare
    // name.
    EXPECT_FALSE(QFile::exists(pathIn(QStringLiteral("ABC"))));
    const QImage fromFile = readBmp(written);
    // The picture size of a window that has not been resized. The comparison below would catch a
    // wrong size too, but this line shows the numbers when it fails.
    EXPECT_EQ(fromFile.size(), QSize(317, 109));
    EXPECT_EQ(fromFile, paintedPicture(shown));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SaveCommandTest, resizedWindow_writesItsNewPictureSize)
{
    ImageFrm &shown = windowFor(QStringLiteral("ABC"));
    shown.resize(400, 200);
    // Lets work that the resize has posted, such as layout, run before the picture is saved.
    QCoreApplication::processEvents();
    dialogs.answerOk(pathIn(QStringLiteral("wide.bmp")));
    shown.savePictureFile();
    const QImage fromFile = readBmp(pathIn(QStringLiteral("wide.bmp")));
    // The expected size comes from the window and not from 400 by 200, because the picture does
    // not get the whole height: a window 20 high leaves it none.
    EXPECT_EQ(fromFile.size(), shown.pictureSize());
    EXPECT_EQ(fromFile, paintedPicture(shown));
}

TEST_F(SaveCommandTest, nameWithAnotherExtension_stillGetsBmpContent)
{
    dialogs.answerOk(pathIn(QStringLiteral("picture.ico")));
    windowFor(QStringLiteral("ABC")).savePictureFile();
    const QByteArray bytes = readAll(pathIn(QStringLiteral("picture.ico")));
    // Stops the test if the file is missing or too short, before its first bytes are compared.
    ASSERT_GE(bytes.size(), 2);
    // BMP files begin with the letters BM, so two bytes tell the real format whatever the name
    // says.
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_FALSE(QFile::exists(pathIn(QStringLiteral("picture.ico.bmp"))));
}

TEST_F(SaveCommandTest, existingFile_isReplacedWithoutAQuestion)
{
    const QString path = pathIn(QStringLiteral("old.bmp"));
    writeFile(path, QByteArray("old contents"));
    dialogs.answerOk(path);
    ImageFrm &shown = windowFor(QStringLiteral("ABC"));
    shown.savePictureFile();
    EXPECT_EQ(readBmp(path), paintedPicture(shown));
    EXPECT_TRUE(messages.messages().empty());
    // One dialog and no message mean that the command takes the chosen path as final and does not
    // ask about overwriting.
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(SaveCommandTest, failedWrite_isReportedAndTheOldFileStays)
{
    const QString blocker = pathIn(QStringLiteral("old.bmp"));
    writeFile(blocker, QByteArray("old contents"));
    // The parent of this path is a regular file, so nothing can be created below it. Unlike a
    // folder without write permission, this fails for root as well.
    dialogs.answerOk(blocker + QStringLiteral("/inside.bmp"));
    windowFor(QStringLiteral("ABC")).savePictureFile();

    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージ保存"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
    EXPECT_TRUE(messages.messages().front().text.contains(QStringLiteral("inside.bmp")));
    EXPECT_EQ(readAll(blocker), QByteArray("old contents"));
    // Hidden files are listed too, so that a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.bmp")});
}

TEST_F(SaveCommandTest, fifoTarget_isRefusedWithItsReasonWithoutBlocking)
{
    const QString fifo = pathIn(QStringLiteral("pipe.bmp"));
    // Opening a FIFO for writing normally waits until somebody reads from it. Nobody does here, so
    // a save that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    dialogs.answerOk(fifo);
    windowFor(QStringLiteral("ABC")).savePictureFile();

    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージ保存"));
    EXPECT_TRUE(messages.messages().front().text.contains(QStringLiteral("pipe.bmp")));
    // A refused save must not enter the path among the used files; a successful one does, as the
    // link test below shows.
    EXPECT_TRUE(windows.usedFiles.empty());
    struct stat entry
    {
    };
    // Writing a new file and renaming it over the path would turn the FIFO into a regular file, so
    // the type of the entry itself is checked.
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &entry), 0);
    EXPECT_TRUE(S_ISFIFO(entry.st_mode)) << "the FIFO was replaced";
}

TEST_F(SaveCommandTest, linkToARegularFile_isWrittenThroughAndStaysALink)
{
    const QString target = pathIn(QStringLiteral("target.bmp"));
    writeFile(target, QByteArray("old contents"));
    const QString link = pathIn(QStringLiteral("link.bmp"));
    ASSERT_TRUE(QFile::link(target, link));
    dialogs.answerOk(link);
    windowFor(QStringLiteral("ABC")).savePictureFile();

    EXPECT_TRUE(messages.messages().empty());
    // The path the user chose is remembered, not the target it leads to.
    EXPECT_EQ(windows.usedFiles, std::vector<QString>{link});
    // Replacing the path by a rename would destroy the link and leave the old contents in the
    // target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBmp(target).size(), window->pictureSize());
}

// A window's picture depends only on its own design, the type and its size, never on what was
// drawn before it: the previews the settings window draws at other sizes between two saves.
TEST_F(SaveCommandTest, samePicture_savesTheSameBytesWhateverWasDrawnInBetween)
{
    settings.design.ImageSpec.Size = 50;
    ImageFrm &shown = windowFor(QStringLiteral("ABC"));
    settings.type = 4;
    const QString first = pathIn(QStringLiteral("first.bmp"));
    dialogs.answerOk(first);
    shown.savePictureFile();

    // None of these sizes is the window's 50, so any drawing state a preview left behind could
    // show up in the second file. The returned previews are dropped because only their side
    // effects matter.
    for (const char *size : {"37", "72", "44"}) {
        PreviewInputs preview;
        preview.face = settings.design.ImageSpec.FaceName;
        preview.sizeText = QLatin1String(size);
        preview.widthText = QStringLiteral("100");
        preview.angleText = QStringLiteral("0");
        preview.decorationType = 4;
        preview.colours = settings.design.colours;
        previewPicture(preview, QSize(85, 69));
    }
    const QString second = pathIn(QStringLiteral("second.bmp"));
    dialogs.answerOk(second);
    shown.savePictureFile();

    ASSERT_TRUE(messages.messages().empty());
    EXPECT_EQ(readAll(first), readAll(second));
    // Equal files could both be wrong, so the picture is also drawn afresh from the design with
    // the window's text put in.
    ImageDesign design = settings.design;
    design.ImageText = QStringLiteral("ABC");
    EXPECT_EQ(readBmp(second),
              PrintFont(design, 4, shown.pictureSize()).convertToFormat(QImage::Format_RGB32));
}

TEST_F(SaveCommandTest, windowShrunkToNoPicture_isReportedAndTheOldFileStays)
{
    const QString path = pathIn(QStringLiteral("old.bmp"));
    writeFile(path, QByteArray("old contents"));
    ImageFrm &shown = windowFor(QStringLiteral("ABC"));
    shown.resize(400, 20);
    QCoreApplication::processEvents();
    // Makes sure the window really has no picture left; otherwise the save could succeed and the
    // test would not reach the case it is for.
    ASSERT_EQ(shown.pictureSize().height(), 0);
    dialogs.answerOk(path);
    shown.savePictureFile();

    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージ保存"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
}

TEST_F(SaveCommandTest, cancelledDialog_writesNothingAndSaysNothing)
{
    dialogs.answerCancel();
    windowFor(QStringLiteral("ABC")).savePictureFile();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SaveCommandTest, dialogFailure_isReportedWithItsNumber)
{
    // The number ends up in the title and the text is passed on unchanged. There is no second
    // dialog, unlike after a rejected file name.
    dialogs.answerFailure(28660, QStringLiteral("the dialog broke"));
    windowFor(QStringLiteral("ABC")).savePictureFile();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().text, QStringLiteral("the dialog broke"));
    EXPECT_EQ(messages.messages().front().title, QString::fromUtf16(u"イメージ保存(Error:28660)"));
    EXPECT_EQ(messages.messages().front().icon, MessageBoxes::Icon::Exclamation);
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(SaveCommandTest, save_goesThroughTheScratchPictureAtThePicturesSize)
{
    ImageFrm &shown = windowFor(QStringLiteral("ABC"));
    dialogs.answerOk(pathIn(QStringLiteral("scratch.bmp")));
    shown.savePictureFile();
    // The save leaves its picture in the shared settings. Images of different sizes are unequal,
    // so this also checks that the scratch picture took the window's size.
    EXPECT_EQ(settings.scratch, paintedPicture(shown));
}

struct ExtensionRow
{
    const char *name;
    QString typed;
    QString written;
};

// withBmpExtension works on the path alone, so no window fixture is needed.
class BmpExtension : public ::testing::TestWithParam<ExtensionRow>
{
};

TEST_P(BmpExtension, typedName_getsBmpOnlyWithoutAnExtension)
{
    EXPECT_EQ(withBmpExtension(GetParam().typed), GetParam().written);
}

// Only the last part of the path counts: in "/tmp/a.b/ABC" the dot belongs to the folder, so
// ".bmp" is still added. An extension that is already there is kept, even a foreign one such as
// ".ico".
INSTANTIATE_TEST_SUITE_P(
    Names, BmpExtension,
    ::testing::Values(ExtensionRow{"bare", QStringLiteral("/tmp/ABC"), QStringLiteral("/tmp/ABC.bmp")},
                      ExtensionRow{"bmp", QStringLiteral("/tmp/ABC.bmp"), QStringLiteral("/tmp/ABC.bmp")},
                      ExtensionRow{"other", QStringLiteral("/tmp/ABC.ico"), QStringLiteral("/tmp/ABC.ico")},
                      ExtensionRow{"dottedFolder", QStringLiteral("/tmp/a.b/ABC"),
                                   QStringLiteral("/tmp/a.b/ABC.bmp")}),
    RowName());

} // namespace
} // namespace glyfana::testing
