#include "core/picture/png_writer.h"

#include <QBuffer>

namespace glyfana {

QByteArray encodePng(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

WriteResult savePng(const QImage &image, const QString &path)
{
    const QByteArray bytes = encodePng(image);
    if (bytes.isEmpty())
        return {false, QStringLiteral("the picture cannot be encoded as PNG")};
    return writeFileAtomically(path, bytes);
}

} // namespace glyfana
