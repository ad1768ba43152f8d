#pragma once

#include "ui/platform/dialogs.h"
#include "ui/platform/platform.h"

#include <QImage>
#include <QString>

namespace glyfana {

class ImageFrm;

// The air the cropped export leaves around the lettering, in pixels: enough for a soft shadow
// or a glow that another program adds when the lettering is laid over its picture.
constexpr int kPngCropMargin = 8;

enum class PngCrop
{
    WholePicture,
    ToLettering,
};

// The request the PNG export's save dialog is shown with: PNG filter, default extension "png".
FileDialogRequest pngFileRequest(const QString &fileName);

// The name as typed, with ".png" added when it has no extension of its own.
QString withPngExtension(const QString &path);

// What the export writes: the window's picture without its ground, whole or cut to the covered
// pixels plus kPngCropMargin on every side (kept inside the picture). A picture with nothing
// covered has nothing to cut to and is written whole.
QImage pngExportPicture(const ImageFrm &window, PngCrop crop);

// The export command: asks for a name and writes the picture as PNG. A failure is reported in a
// message box titled "PNG書き出し" and leaves the files as they were.
void exportWindowPng(ImageFrm &window, Platform &platform, PngCrop crop);

} // namespace glyfana
