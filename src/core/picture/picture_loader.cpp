#include "core/picture/picture_loader.h"

#include "core/picture/byte_view.h"
#include "core/picture/dib_decoder.h"
#include "core/picture/icon_decoder.h"
#include "core/picture/picture_limits.h"

#include <QFile>
#include <QFileInfo>

namespace glyfana {

namespace {

// No picture the bounds allow needs a file this large, headers and colour tables included.
constexpr qint64 kMaxFileBytes = 2 * kMaxPictureBytes;

constexpr quint32 kPlaceableMetafileKey = 0x9AC6CDD7;
constexpr quint32 kEnhancedMetafileSignature = 0x464D4520; // " EMF"

bool looksLikeMetafile(ByteView file)
{
    if (file.holds(0, 4) && file.little32(0) == kPlaceableMetafileKey)
        return true;
    // A standard metafile header: in memory (1) or on disk (2), nine words long, version 1 or 3.
    if (file.holds(0, 6)) {
        const quint16 type = file.little16(0);
        const quint16 version = file.little16(4);
        if ((type == 1 || type == 2) && file.little16(2) == 9 && (version == 0x0100 || version == 0x0300))
            return true;
    }
    return file.holds(0, 44) && file.little32(0) == 1 && file.little32(40) == kEnhancedMetafileSignature;
}

} // namespace

PictureLoadResult loadPictureFromBytes(const QByteArray &bytes)
{
    const ByteView file(bytes);
    if (file.holds(0, 2) && file.byteAt(0) == 'B' && file.byteAt(1) == 'M')
        return decodeBmpFile(file);
    if (looksLikeIconFile(file))
        return decodeIconFile(file);
    if (looksLikeMetafile(file))
        return {QImage(), notAPictureMessage()};
    return {QImage(), notAPictureMessage()};
}

PictureLoadResult loadPicture(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {QImage(), missingFileMessage()};
    if (!info.isFile())
        return {QImage(), unreadableFileMessage()};
    if (info.size() > kMaxFileBytes)
        return {QImage(), pictureTooLargeMessage()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QImage(), unreadableFileMessage()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {QImage(), unreadableFileMessage()};
    return loadPictureFromBytes(bytes);
}

} // namespace glyfana
