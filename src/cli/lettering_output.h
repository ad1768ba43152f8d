#pragma once

#include "cli/render_options.h"
#include "core/picture/bmp_writer.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

namespace glyfana {

// What glyfana-render writes for a path: PNG for a name ending in ".png" (any case), else BMP.
bool isPngPath(const QString &path);

// Writes the picture in the format its path asks for, through a temporary file and a rename.
WriteResult writePicture(const QImage &image, const QString &path);

// The part of the canvas kept for the text: all of it without --crop, else the lettering's bounds
// plus the margin. Nothing when --crop finds no lettering to keep.
std::optional<QRect> keptArea(const RenderOptions &options, const QString &text);

// The text drawn as the options ask (on colour ① or on transparency) and cut to the area.
QImage drawLettering(const RenderOptions &options, const QString &text, const QRect &area);

} // namespace glyfana
