#pragma once

#include "ui/platform/dialogs.h"
#include "ui/platform/platform.h"

#include <QByteArray>
#include <QString>

namespace glyfana {

class ImageFrm;

enum class VectorExport
{
    Svg,
    Pdf,
};

// The request the export's save dialog is shown with: the format's filter and default extension.
FileDialogRequest vectorFileRequest(VectorExport format, const QString &fileName);

// What the export writes: the window's lettering as outlines, at its picture's size, on its ground.
QByteArray vectorExportDocument(const ImageFrm &window, VectorExport format);

// The export command: asks for a name and writes the lettering as SVG or PDF. A failure is
// reported in a message box titled "SVG書き出し" or "PDF書き出し" and leaves the files as they were.
void exportWindowVector(ImageFrm &window, Platform &platform, VectorExport format);

} // namespace glyfana
