/*
 * Encodes pictures as PNG at the default quality, into memory or through savePicture to a path.
 */
#include "core/picture/png_writer.h"

#include "core/picture/image_formats.h"

#include <QBuffer>

namespace glyfana {

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A non-empty return means failure, so bytes already written are dropped.
    if (!writePicture(image, PictureFormat::Png, kDefaultQuality, buffer).isEmpty())
        return {};
    return bytes;
}

WriteResult savePng(const QImage &image, const QString &path, SaveRule rule)
{
    return savePicture(image, path, PictureFormat::Png, kDefaultQuality, rule);
}

} // namespace glyfana
