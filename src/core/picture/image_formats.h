#pragma once

#include "core/picture/safe_file.h"

#include <QIODevice>
#include <QImage>
#include <QString>

#include <optional>

namespace glyfana {

// The formats pictures are written in. BMP is the program's own 24-bit writer, PNG the writer of
// png_writer.h; the others go through Qt's image writers, WebP and TIFF only where their plug-ins
// are installed. SVG and PDF hold lettering as outlines (core/vector), never a picture's pixels.
enum class PictureFormat
{
    Bmp,
    Png,
    Jpeg,
    Webp,
    Tiff,
    Svg,
    Pdf
};

constexpr int kDefaultQuality = 90;

// The format a file name's extension names (.bmp .png .jpg .jpeg .webp .tif .tiff .svg .pdf, any case);
// nothing for any other name.
std::optional<PictureFormat> formatOfExtension(const QString &path);
// The format of a name as --format takes it: bmp, png, jpg (or jpeg), webp, tiff (or tif), svg, pdf.
std::optional<PictureFormat> formatNamed(const QString &name);
// Whether the name has an extension at all (a dot in its last part, not leading).
bool hasExtension(const QString &path);

QString formatName(PictureFormat format);
// The extension batch files get, with its dot.
QString formatExtension(PictureFormat format);
bool formatHasQuality(PictureFormat format);
bool formatHasAlpha(PictureFormat format);
// Whether the format holds outlines rather than pixels.
bool formatIsVector(PictureFormat format);
// Whether this installation can write the format (its Qt plug-in is there).
bool formatInstalled(PictureFormat format);
// Whether the format is written without any image plug-in.
bool formatWrittenWithoutPlugins(PictureFormat format);

// Writes the picture in the format into the device; an empty string, or why it failed. Formats
// without alpha get the picture on opaque pixels; quality (1-100) counts for JPEG and WebP only.
QString writePicture(const QImage &image, PictureFormat format, int quality, QIODevice &out);

// Writes the picture file safely by the rule.
WriteResult savePicture(const QImage &image, const QString &path, PictureFormat format, int quality,
                        SaveRule rule);

} // namespace glyfana
