/*
 * Ties picture formats to their names and extensions and writes pictures in them. formatNamed
 * turns text into a PictureFormat, writerName and formatName go the other way, and small
 * predicates tell what a format can hold. savePicture hands saveFile a callback to writePicture,
 * which calls writeBmp or writePng directly and uses QImageWriter for JPEG, WebP and TIFF.
 * Failures in writePicture travel as text, with an empty string for success.
 */
#include "core/picture/image_formats.h"

#include "core/picture/bmp_writer.h"
#include "core/picture/png_writer.h"

#include <QFileInfo>
#include <QImageWriter>

namespace glyfana {

namespace {

QByteArray writerName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp:
        return QByteArrayLiteral("bmp");
    case PictureFormat::Png:
        return QByteArrayLiteral("png");
    case PictureFormat::Jpeg:
        return QByteArrayLiteral("jpeg");
    case PictureFormat::Webp:
        return QByteArrayLiteral("webp");
    case PictureFormat::Tiff:
        return QByteArrayLiteral("tiff");
    case PictureFormat::Svg:
        return QByteArrayLiteral("svg");
    case PictureFormat::Pdf:
        return QByteArrayLiteral("pdf");
    }
    return {};
}

} // namespace

std::optional<PictureFormat> formatNamed(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QStringLiteral("bmp"))
        return PictureFormat::Bmp;
    if (lower == QStringLiteral("png"))
        return PictureFormat::Png;
    if (lower == QStringLiteral("jpg") || lower == QStringLiteral("jpeg"))
        return PictureFormat::Jpeg;
    if (lower == QStringLiteral("webp"))
        return PictureFormat::Webp;
    if (lower == QStringLiteral("tiff") || lower == QStringLiteral("tif"))
        return PictureFormat::Tiff;
    if (lower == QStringLiteral("svg"))
        return PictureFormat::Svg;
    if (lower == QStringLiteral("pdf"))
        return PictureFormat::Pdf;
    return std::nullopt;
}

// Only the part after the last slash counts, and its last dot must not come first: "a.b/c" and
// ".png" have no extension, while "a." has an empty one, which formatNamed then turns down.
bool hasExtension(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.lastIndexOf(QLatin1Char('.')) > 0;
}

// The hasExtension check keeps a bare ".png" from being taken for a PNG name. "dir.v2/photo.PNG"
// passes it and yields "PNG", which formatNamed lowers and matches.
std::optional<PictureFormat> formatOfExtension(const QString &path)
{
    if (!hasExtension(path))
        return std::nullopt;
    return formatNamed(path.mid(path.lastIndexOf(QLatin1Char('.')) + 1));
}

// JPEG alone differs from its writer name, so that formatExtension gives ".jpg"; formatNamed
// accepts both spellings.
QString formatName(PictureFormat format)
{
    return format == PictureFormat::Jpeg ? QStringLiteral("jpg") : QString::fromLatin1(writerName(format));
}

QString formatExtension(PictureFormat format)
{
    return QLatin1Char('.') + formatName(format);
}

bool formatHasQuality(PictureFormat format)
{
    return format == PictureFormat::Jpeg || format == PictureFormat::Webp;
}

bool formatHasAlpha(PictureFormat format)
{
    return format == PictureFormat::Png || format == PictureFormat::Webp || format == PictureFormat::Tiff ||
           formatIsVector(format);
}

bool formatIsVector(PictureFormat format)
{
    return format == PictureFormat::Svg || format == PictureFormat::Pdf;
}

bool formatWrittenWithoutPlugins(PictureFormat format)
{
    return format == PictureFormat::Bmp || format == PictureFormat::Png || formatIsVector(format);
}

bool formatInstalled(PictureFormat format)
{
    // Asking for the writable formats loads every image plug-in, so the built-in ones are not asked.
    return formatWrittenWithoutPlugins(format) ||
           QImageWriter::supportedImageFormats().contains(writerName(format));
}

QString writePicture(const QImage &image, PictureFormat format, int quality, QIODevice &out)
{
    if (image.isNull())
        return QStringLiteral("there is no picture to write");
    // This must come before the formatInstalled check, which answers true for SVG and PDF and
    // would let them through to QImageWriter.
    if (formatIsVector(format))
        return QStringLiteral("the ") + formatName(format) +
               QStringLiteral(" format holds lettering, not pictures");
    if (format == PictureFormat::Bmp)
        return writeBmp(image, out);
    if (format == PictureFormat::Png)
        return writePng(image, out);
    if (!formatInstalled(format))
        return QStringLiteral("the ") + formatName(format) + QStringLiteral(" format is not installed");
    QImageWriter writer(&out, writerName(format));
    if (formatHasQuality(format))
        writer.setQuality(quality);
    // A picture without transparency is written as plain colour, whatever format it is kept in.
    const bool opaque = !formatHasAlpha(format) || !image.hasAlphaChannel();
    // Of the formats that get this far, only JPEG with an alpha channel is converted. WebP and
    // TIFF keep their alpha, and a picture without an alpha channel is written as it stands.
    const bool written = opaque && image.hasAlphaChannel()
                             ? writer.write(image.convertToFormat(QImage::Format_RGB32))
                             : writer.write(image);
    // A device that failed keeps its own reason, which the save reports before this one.
    if (!written)
        return writer.errorString();
    return {};
}

// The callback holds references to the arguments, so it is valid only until this call returns.
WriteResult savePicture(const QImage &image, const QString &path, PictureFormat format, int quality,
                        SaveRule rule)
{
    return saveFile(
        path, rule, [&](QIODevice &out) { return writePicture(image, format, quality, out); },
        format == PictureFormat::Tiff);
}

} // namespace glyfana
