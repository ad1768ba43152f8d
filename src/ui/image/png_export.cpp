/*
 * Writes an image window's picture, without its ground, to a PNG file. The export command asks for
 * a name first and only then takes the picture, so the size and decoration type are those the
 * window has once the dialog has closed. A null picture or a failed save ends in a message box.
 */
#include "ui/image/png_export.h"

#include "core/picture/png_writer.h"
#include "core/render/transparent_picture.h"
#include "ui/image/image_file_dialog.h"
#include "ui/image/image_frm.h"

#include <QCoreApplication>
#include <QDir>

namespace glyfana {

namespace {

QString exportTitle()
{
    return QCoreApplication::translate("PngExport", "PNG書き出し");
}

} // namespace

FileDialogRequest pngFileRequest(const QString &fileName)
{
    return fileDialogRequest(fileName, QCoreApplication::translate("PngExport", "PNG画像(*.png)|*.png"),
                             QStringLiteral("png"));
}

QString withPngExtension(const QString &path)
{
    return withExtension(path, QStringLiteral("png"));
}

QImage pngExportPicture(const ImageFrm &window, PngCrop crop)
{
    const QImage whole = window.transparentPicture();
    if (crop == PngCrop::WholePicture || whole.isNull())
        return whole;
    // A ground picture covers the whole picture; the crop follows the lettering over it.
    const bool grounded = window.design().effects.ground && !window.hasLoadedPicture();
    // A loaded picture is measured by its own alpha even if the design has a ground, since it is
    // shown in place of the lettering.
    const QRect bounds = grounded
                             ? letteringBounds(window.design(), window.shownDecorationType(), whole.size())
                             : letteringBounds(whole);
    // Lettering of 100 by 40 pixels at (20, 10) is cut as 116 by 56 at (12, 2); closer than 8
    // pixels to an edge of the picture, the margin ends at that edge.
    const QRect cut = cropRectangle(bounds, kPngCropMargin, whole.size());
    return cut.isEmpty() ? whole : whole.copy(cut);
}

void exportWindowPng(ImageFrm &window, Platform &platform, PngCrop crop)
{
    const ImageFrm::KeptOpen kept(window);
    const DialogOutcome outcome = showPictureSaveDialog(
        &window, platform.dialogs, pngFileRequest(proposedSaveName(window.design().ImageText)));
    // Tested before Failed, because a failure with kCancelError also counts as cancelled and must
    // show no message.
    if (outcome.cancelled())
        return;
    if (outcome.status == DialogOutcome::Status::Failed) {
        platform.messages.show(&window, outcome.description, exportTitle(), MessageBoxes::Icon::Exclamation);
        return;
    }

    const QString path = withPngExtension(outcome.path);
    const QImage picture = pngExportPicture(window, crop);
    // A window shrunk to nothing has no picture to write; the writer's own words would not say so.
    const WriteResult written =
        picture.isNull()
            ? WriteResult{false, QCoreApplication::translate("PngExport", "書き出す画像がありません。")}
            : savePng(picture, path);
    if (!written.ok)
        platform.messages.show(
            &window,
            QDir::toNativeSeparators(path) + QLatin1Char('\n') +
                QCoreApplication::translate("PngExport", "PNG形式で書き出せませんでした。") +
                QLatin1Char('\n') + written.error.text(),
            exportTitle(), MessageBoxes::Icon::Exclamation);
}

} // namespace glyfana
