/*
 * Carries out the commands that make image windows, open pictures into them and save what they
 * show. Opening runs from a path, chosen in a dialog or given by the caller, through the loader to
 * the window, and a failure is reported to the user and ends the command. Saving copies the
 * window's picture into the scratch picture held by the settings and writes that as BMP. The
 * shared window is followed by a guarded pointer, so it can be closed at any time and made again
 * when next needed.
 */
#include "ui/image/image_commands.h"

#include "core/text/undrawn_characters.h"

#include "core/picture/bmp_writer.h"
#include "core/picture/picture_loader.h"
#include "ui/image/image_file_dialog.h"
#include "ui/image/image_frm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>

namespace glyfana {

namespace {

QString openTitle()
{
    return QCoreApplication::translate("ImageCommands", "イメージを開く");
}

// The pointer shows the program busy while a picture is decoded: a costly metafile can take up to
// its drawing budget.
class BusyCursor
{
public:
    // Override cursors form a stack, so each one set needs exactly one restore. A copy would
    // restore twice, hence the deleted copy operations.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

PictureLoadResult loadPictureShowingBusy(const QString &path)
{
    // Lives only until the return, so the normal pointer is back before a caller shows a message.
    const BusyCursor busy;
    return loadPicture(path, PictureKinds::WithCommonFormats);
}

// A picture file read for showing, or null after the user has been told why it cannot be.
std::optional<PictureLoadResult> readPictureFile(QWidget *parent, Platform &platform, const QString &path)
{
    PictureLoadResult loaded = loadPictureShowingBusy(path);
    if (loaded.ok())
        return loaded;
    platform.messages.show(parent, QDir::toNativeSeparators(path) + QLatin1Char('\n') + loaded.error.text(),
                           openTitle(), MessageBoxes::Icon::Exclamation);
    return std::nullopt;
}

void showSaveFailure(QWidget &window, Platform &platform, const QString &path, const QString &reason)
{
    platform.messages.show(
        &window,
        QDir::toNativeSeparators(path) + QLatin1Char('\n') +
            QCoreApplication::translate("ImageCommands", "イメージを保存できませんでした。") +
            QLatin1Char('\n') + reason,
        QCoreApplication::translate("ImageCommands", "イメージ保存"), MessageBoxes::Icon::Exclamation);
}

// A text is blank for the create command when nothing but U+0020 blanks surround nothing.
bool blankText(const QString &text)
{
    // An empty text skips the loop and is blank too; a tab or an ideographic space is not a blank
    // here.
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

QString numberedCaption(int loadedWindowCount)
{
    // With 3 windows loaded the caption ends in 2.
    return QCoreApplication::translate("ImageCommands", "イメージ - %1").arg(loadedWindowCount - 1);
}

QString fileCaption(const QString &path)
{
    // The blank before the dash is an ideographic space (U+3000).
    return QCoreApplication::translate("ImageCommands", "イメージ　- %1").arg(path);
}

std::optional<QString> openPictureIntoWindow(ImageFrm &window, Platform &platform)
{
    // A close asked for while the dialog or a message runs is put off until this object goes, on
    // return. The caller may therefore find the window already closed.
    const ImageFrm::KeptOpen kept(window);
    const DialogOutcome outcome = platform.dialogs.showOpen(&window, imageOpenRequest());
    if (outcome.cancelled())
        return std::nullopt;
    if (outcome.status == DialogOutcome::Status::Failed) {
        platform.messages.show(&window, outcome.description, openTitle(), MessageBoxes::Icon::Exclamation);
        return std::nullopt;
    }
    // Read in full before the window is touched, so a file that fails leaves the old picture
    // showing.
    const std::optional<PictureLoadResult> picture = readPictureFile(&window, platform, outcome.path);
    if (!picture)
        return std::nullopt;
    window.showLoadedPicture(*picture);
    return outcome.path;
}

std::optional<QString> saveWindowPicture(ImageFrm &window, Platform &platform, SettingsAccess &settings)
{
    const ImageFrm::KeptOpen kept(window);
    // The proposed name comes from the design's text, also when the window shows a loaded file.
    const DialogOutcome outcome = showPictureSaveDialog(
        &window, platform.dialogs, imageFileRequest(proposedSaveName(window.design().ImageText)));
    if (outcome.cancelled())
        return std::nullopt;
    if (outcome.status == DialogOutcome::Status::Failed) {
        platform.messages.show(
            &window, outcome.description,
            QCoreApplication::translate("ImageCommands", "イメージ保存(Error:%1)").arg(outcome.errorNumber),
            MessageBoxes::Icon::Exclamation);
        return std::nullopt;
    }

    const QString path = withBmpExtension(outcome.path);
    // Taken after the dialog, so the file gets what the window shows at that moment.
    const QImage shown = window.picture();
    // A window shrunk to nothing has no picture: a BMP without pixels opens nowhere, so nothing
    // is written over the file.
    if (shown.isNull()) {
        showSaveFailure(window, platform, path,
                        QCoreApplication::translate("ImageCommands", "保存する画像がありません。"));
        return std::nullopt;
    }
    // The scratch picture already has this size while the window is active; setting it again
    // keeps the file at the picture's size whatever happened in between.
    settings.setScratchPictureSize(shown.size());
    // A reference: the painting below changes the settings' own picture, not a copy.
    QImage &scratch = settings.scratchPicture();
    // A painter cannot start on a null image. The block also ends the painter before the picture
    // is written.
    if (!scratch.isNull()) {
        QPainter painter(&scratch);
        // Source mode replaces the pixels, alpha included, so nothing the scratch picture held
        // before shows through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), shown);
    }
    const WriteResult written = saveBmp(scratch, path);
    if (!written.ok) {
        showSaveFailure(window, platform, path, written.error.text());
        return std::nullopt;
    }
    return path;
}

// Only references are kept, so all four objects must outlive this one.
ImageCommands::ImageCommands(Platform &givenPlatform, SettingsAccess &givenSettings, AppWindows &givenWindows,
                             QLineEdit &textToDraw)
    : platform(givenPlatform), settings(givenSettings), windows(givenWindows), textBox(textToDraw)
{
}

ImageFrm *ImageCommands::newImageWindow(const QString &caption)
{
    // The window copies the current design in its constructor, so the settings must be up to date
    // before this call.
    auto *window = new ImageFrm(platform, settings, windows);
    window->setWindowTitle(caption);
    windows.addChildWindow(window);
    return window;
}

ImageFrm *ImageCommands::createImageWindow()
{
    if (blankText(textBox.text())) {
        platform.messages.show(
            textBox.window(),
            QCoreApplication::translate("ImageCommands", "「文字列」欄に作成したい文字を指定してください。"),
            QStringLiteral("Glyfana"), MessageBoxes::Icon::Information);
        // The hint is selected so that typing replaces it. Left as it is, it passes the blank
        // check on the next create command.
        textBox.setText(QCoreApplication::translate("ImageCommands", "文字を指定してください"));
        textBox.setSelection(0, static_cast<int>(textBox.text().size()));
        textBox.setFocus();
        return nullptr;
    }
    // The count is taken before the window exists, as numberedCaption() expects.
    ImageFrm *window = newImageWindow(numberedCaption(windows.loadedWindowCount()));
    // Said once, when the window is made: its redraws draw the same characters again.
    const ImageDesign design = settings.imageDesign();
    // Works from the design's text and font, whereas the blank check above looks at the text box.
    const QList<char32_t> undrawn = undrawnCharacters(letteringFont(design).font, design.ImageText);
    if (!undrawn.isEmpty())
        platform.messages.show(
            window,
            QCoreApplication::translate("ImageCommands",
                                        "次の文字はインストールされたどのフォントでも描けません: %1")
                .arg(undrawnCharacterList(undrawn)),
            QStringLiteral("Glyfana"), MessageBoxes::Icon::Information);
    return window;
}

ImageFrm *ImageCommands::openInNewWindow(const QString &path)
{
    // Reading comes first, so a file that fails leaves no empty window behind.
    const std::optional<PictureLoadResult> picture = readPictureFile(textBox.window(), platform, path);
    if (!picture)
        return nullptr;
    ImageFrm *window = newImageWindow(fileCaption(path));
    window->showLoadedPicture(*picture);
    windows.fileUsed(path);
    return window;
}

ImageFrm *ImageCommands::sharedWindow() const
{
    return shared.data();
}

ImageFrm *ImageCommands::sharedWindowWithNumberedCaption()
{
    const QString caption = numberedCaption(windows.loadedWindowCount());
    // The pointer turns null by itself once the window is deleted, and a new one is made then.
    if (shared)
        shared->setWindowTitle(caption);
    else
        shared = newImageWindow(caption);
    return shared;
}

void ImageCommands::openIntoSharedWindow()
{
    // The window opens before the dialog shows, and stays open whatever the dialog ends with.
    QPointer<ImageFrm> window = sharedWindowWithNumberedCaption();
    const std::optional<QString> path = openPictureIntoWindow(*window, platform);
    // A close put off during the dialog may have deleted the window by now, so the pointer is
    // tested again. The path still counts as used, since the picture was loaded.
    if (path && window)
        window->setWindowTitle(fileCaption(*path));
    if (path)
        windows.fileUsed(*path);
}

bool ImageCommands::showPictureInSharedWindow(const QString &path)
{
    // A failure message belongs to the shared window if there is one, otherwise to the text box's
    // window.
    const std::optional<PictureLoadResult> picture =
        readPictureFile(shared ? shared.data() : textBox.window(), platform, path);
    if (!picture)
        return false;
    // This caption stands only until the path replaces it below.
    if (!shared)
        shared = newImageWindow(QCoreApplication::translate("ImageCommands", "イメージ"));
    shared->showLoadedPicture(*picture);
    shared->setWindowTitle(fileCaption(path));
    windows.fileUsed(path);
    return true;
}

} // namespace glyfana
