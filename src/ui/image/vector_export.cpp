/*
 * Writes an image window's lettering to an SVG or PDF file. One format value picks the titles,
 * filter, extension and writer, and the whole document is built in memory before anything is
 * saved. Empty bytes stand for having no document, and the export command then shows a message
 * instead of saving.
 */
#include "ui/image/vector_export.h"

#include "core/picture/safe_file.h"
#include "core/vector/pdf_writer.h"
#include "core/vector/svg_writer.h"
#include "core/vector/vector_lettering.h"
#include "ui/image/image_file_dialog.h"
#include "ui/image/image_frm.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

namespace glyfana {

namespace {

QString exportTitle(VectorExport format)
{
    return format == VectorExport::Svg ? QCoreApplication::translate("VectorExport", "SVG書き出し")
                                       : QCoreApplication::translate("VectorExport", "PDF書き出し");
}

// Serves both the dialog's default extension and the final path, so the two agree.
QString extensionOf(VectorExport format)
{
    return format == VectorExport::Svg ? QStringLiteral("svg") : QStringLiteral("pdf");
}

} // namespace

FileDialogRequest vectorFileRequest(VectorExport format, const QString &fileName)
{
    const QString filter = format == VectorExport::Svg
                               ? QCoreApplication::translate("VectorExport", "SVG画像(*.svg)|*.svg")
                               : QCoreApplication::translate("VectorExport", "PDF文書(*.pdf)|*.pdf");
    return fileDialogRequest(fileName, filter, extensionOf(format));
}

QByteArray vectorExportDocument(const ImageFrm &window, VectorExport format)
{
    // The lettering comes from the design copy, even while a loaded picture is shown. A box of 300
    // by 120 pixels gives that size and a rectangle of 300 by 120 from (0, 0).
    const QSize size = window.pictureSize();
    const VectorLettering lettering =
        vectorLettering(window.design(), window.shownDecorationType(), size, kImagePictureOffsetTwips,
                        QRect(QPoint(0, 0), size), false);
    if (lettering.size.isEmpty())
        return {};
    if (format == VectorExport::Svg)
        return svgDocument(lettering);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A non-empty result counts as failure, and whatever is already in the buffer is dropped so
    // that no partial PDF reaches the file.
    if (!writePdf(lettering, buffer).isEmpty())
        return {};
    return buffer.data();
}

void exportWindowVector(ImageFrm &window, Platform &platform, VectorExport format)
{
    // Held until the function returns, because the window is still read after the dialog and is
    // the parent of the message boxes; a close asked for meanwhile waits.
    const ImageFrm::KeptOpen kept(window);
    const DialogOutcome outcome = showPictureSaveDialog(
        &window, platform.dialogs, vectorFileRequest(format, proposedSaveName(window.design().ImageText)));
    if (outcome.cancelled())
        return;
    if (outcome.status == DialogOutcome::Status::Failed) {
        platform.messages.show(&window, outcome.description, exportTitle(format),
                               MessageBoxes::Icon::Exclamation);
        return;
    }

    const QString path = withExtension(outcome.path, extensionOf(format));
    const QByteArray document = vectorExportDocument(window, format);
    // A window shrunk to nothing has no picture to write; the writer's own words would not say so.
    const WriteResult written =
        document.isEmpty()
            ? WriteResult{false, QCoreApplication::translate("VectorExport", "書き出す画像がありません。")}
            : saveBytes(path, SaveRule::RegularFilesOnly, document);
    if (!written.ok)
        platform.messages.show(
            &window,
            QDir::toNativeSeparators(path) + QLatin1Char('\n') +
                (format == VectorExport::Svg
                     ? QCoreApplication::translate("VectorExport", "SVG形式で書き出せませんでした。")
                     : QCoreApplication::translate("VectorExport", "PDF形式で書き出せませんでした。")) +
                QLatin1Char('\n') + written.error.text(),
            exportTitle(format), MessageBoxes::Icon::Exclamation);
}

} // namespace glyfana
