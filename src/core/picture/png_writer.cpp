#include "core/picture/png_writer.h"

#include "core/picture/png_encoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

namespace glyfana {

namespace {

// Kinds held as 8-bit colour, with or without alpha, that Qt's writer would also write as 8-bit
// RGB or RGBA; the others keep their palette, grey or depth through Qt's writer.
bool heldAsTrueColour(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The encoder's bytes, or empty where Qt's writer is the better one for the picture.
QByteArray ownEncoding(const QImage &image)
{
    if (!heldAsTrueColour(image.format()) || !image.textKeys().isEmpty() || image.colorSpace().isValid() ||
        !fitsPngEncoder(image))
        return {};
    const QImage::Format wanted = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage pixels = image.format() == wanted ? image : image.convertToFormat(wanted);
    if (!pictureIsFlat(pixels))
        return {};
    return encodeTrueColourPng(pixels);
}

} // namespace

QString writePng(const QImage &image, QIODevice &out)
{
    if (image.isNull())
        return QStringLiteral("there is no picture to write");
    const QByteArray own = ownEncoding(image);
    if (!own.isEmpty()) {
        if (out.write(own) != own.size())
            return out.errorString();
        return {};
    }
    QImageWriter writer(&out, QByteArrayLiteral("png"));
    // A device that failed keeps its own reason, which the save reports before this one.
    if (!writer.write(image))
        return writer.errorString();
    return {};
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writePng(image, buffer).isEmpty())
        return {};
    return bytes;
}

WriteResult savePng(const QImage &image, const QString &path, SaveRule rule)
{
    return saveFile(path, rule, [&image](QIODevice &out) { return writePng(image, out); });
}

} // namespace glyfana
