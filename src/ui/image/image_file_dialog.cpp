/*
 * Prepares the requests for the image-file dialogs and settles the names that go in and come out.
 * Open and save share one filter and default extension; the open request adds the common formats
 * that can be read. A picture's text is checked before it is proposed as a file name, and a name
 * the dialog still refuses is replaced once by a neutral one.
 */
#include "ui/image/image_file_dialog.h"

#include "core/picture/common_formats.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace glyfana {

namespace {

// The longest file name most Linux file systems hold, in bytes.
constexpr qsizetype kMaxFileNameBytes = 255;

// The name proposed when the text cannot be one. It is only proposed, so it follows the language.
QString untitledName()
{
    return QCoreApplication::translate("ImageFileDialog", "無題");
}

} // namespace

QString imageFileFilter()
{
    return QCoreApplication::translate(
        "ImageFileDialog", "ビットマップ(*.bmp)|*.bmp|アイコン(*.ico)|*.ico|カーソル ファイル(*.cur)|*.cur|"
                           "run-length エンコード ファイル(*.rle)|*.rle|メタファイル(*.wmf)|*.wmf|"
                           "拡張メタファイル(*.emf)|*.emf");
}

FileDialogRequest imageFileRequest(const QString &fileName)
{
    return fileDialogRequest(fileName, imageFileFilter(), QStringLiteral("bmp"));
}

FileDialogRequest imageOpenRequest()
{
    FileDialogRequest request = imageFileRequest(QString());
    request.filter = withCommonFormats(request.filter);
    return request;
}

QString withCommonFormats(const QString &filter)
{
    const QString common = readableCommonFormatsFilter();
    // With no common format to add, the filter must not end in a stray bar.
    return common.isEmpty() ? filter : filter + QLatin1Char('|') + common;
}

DialogOutcome showPictureSaveDialog(QWidget *parent, Dialogs &dialogs, FileDialogRequest request)
{
    DialogOutcome outcome = dialogs.showSave(parent, request);
    // Only a refused name leads to a second try; its outcome is returned whatever it is, so the
    // dialog shows at most twice.
    if (outcome.status == DialogOutcome::Status::Failed &&
        outcome.errorNumber == DialogOutcome::kInvalidFileNameError) {
        request.fileName = untitledName();
        outcome = dialogs.showSave(parent, request);
    }
    return outcome;
}

QString proposedSaveName(const QString &imageText)
{
    // The limit counts UTF-8 bytes with the extension. At 3 bytes each, 83 kana make 249 + 4 = 253
    // and fit, while 84 make 256 and do not.
    const bool plainName = !imageText.contains(QLatin1Char('/')) && !imageText.contains(QChar(u'\0')) &&
                           imageText != QStringLiteral(".") && imageText != QStringLiteral("..") &&
                           !imageText.trimmed().isEmpty() &&
                           (imageText + QStringLiteral(".bmp")).toUtf8().size() <= kMaxFileNameBytes;
    return plainName ? imageText : untitledName();
}

QString withExtension(const QString &path, const QString &extension)
{
    // "logo" becomes "logo.bmp" and "logo.png" stays. Anything after the last dot counts as an
    // extension, so "v1.2" stays too.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

QString withBmpExtension(const QString &path)
{
    return withExtension(path, QStringLiteral("bmp"));
}

} // namespace glyfana
