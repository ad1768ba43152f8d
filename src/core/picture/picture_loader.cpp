#include "core/picture/picture_loader.h"

#include "core/picture/byte_view.h"
#include "core/picture/dib_decoder.h"
#include "core/picture/icon_decoder.h"
#include "core/picture/metafile/metafile.h"
#include "core/picture/picture_limits.h"

#include <QFile>
#include <QFileInfo>

namespace glyfana {

namespace {

// No picture the bounds allow needs a file this large, headers and colour tables included.
constexpr qint64 kMaxFileBytes = 2 * kMaxPictureBytes;

} // namespace

PictureLoadResult loadPictureFromBytes(const QByteArray &bytes)
{
    const ByteView file(bytes);
    if (file.holds(0, 2) && file.byteAt(0) == 'B' && file.byteAt(1) == 'M')
        return decodeBmpFile(file);
    if (looksLikeIconFile(file))
        return decodeIconFile(file);
    if (looksLikeMetafile(bytes)) {
        MetafileResult played = renderMetafile(bytes);
        return {std::move(played.image), std::move(played.error)};
    }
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
