#include "ui/image/png_export.h"

#include "core/picture/png_writer.h"
#include "core/render/transparent_picture.h"
#include "ui/image/image_file_dialog.h"
#include "ui/image/image_frm.h"

#include <QDir>
#include <QFileInfo>

namespace glyfana {

namespace {

QString exportTitle()
{
    return QString::fromUtf16(u"PNG書き出し");
}

} // namespace

FileDialogRequest pngFileRequest(const QString &fileName)
{
    FileDialogRequest request;
    request.fileName = fileName;
    request.filter = QString::fromUtf16(u"PNG画像(*.png)|*.png");
    request.defaultExt = QStringLiteral("png");
    request.flags = 4;
    return request;
}

QString withPngExtension(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".png");
}

QImage pngExportPicture(const ImageFrm &window, PngCrop crop)
{
    const QImage whole = window.transparentPicture();
    if (crop == PngCrop::WholePicture || whole.isNull())
        return whole;
    const QRect cut = cropRectangle(letteringBounds(whole), kPngCropMargin, whole.size());
    return cut.isEmpty() ? whole : whole.copy(cut);
}

void exportWindowPng(ImageFrm &window, Platform &platform, PngCrop crop)
{
    FileDialogRequest request = pngFileRequest(proposedSaveName(window.design().ImageText));
    DialogOutcome outcome = platform.dialogs.showSave(&window, request);
    if (outcome.status == DialogOutcome::Status::Failed &&
        outcome.errorNumber == DialogOutcome::kInvalidFileNameError) {
        request.fileName = QString::fromUtf16(u"無題");
        outcome = platform.dialogs.showSave(&window, request);
    }
    if (outcome.cancelled())
        return;
    if (outcome.status == DialogOutcome::Status::Failed) {
        platform.messages.show(&window, outcome.description, exportTitle(), MessageBoxes::Icon::Exclamation);
        return;
    }

    const QString path = withPngExtension(outcome.path);
    const QImage picture = pngExportPicture(window, crop);
    // A window shrunk to nothing has no picture to write; the writer's own words would not say so.
    const WriteResult written = picture.isNull()
                                    ? WriteResult{false, QString::fromUtf16(u"書き出す画像がありません。")}
                                    : savePng(picture, path);
    if (!written.ok)
        platform.messages.show(&window,
                               QDir::toNativeSeparators(path) + QLatin1Char('\n') +
                                   QString::fromUtf16(u"PNG形式で書き出せませんでした。") +
                                   QLatin1Char('\n') + written.error,
                               exportTitle(), MessageBoxes::Icon::Exclamation);
}

} // namespace glyfana
