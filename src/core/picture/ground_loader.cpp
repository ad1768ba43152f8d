/*
 * Loads a background picture in up to two passes over the same path: loadPicture goes first, and
 * only a file it reports as not a picture is opened again here. The first bytes, not the file
 * name, then choose the reader, and readEmbeddedPicture decodes the file from memory. Refusals
 * come back as a null image with a message.
 */
#include "core/picture/ground_loader.h"

#include "core/picture/byte_view.h"
#include "core/picture/embedded_picture.h"
#include "core/picture/picture_limits.h"
#include "core/picture/safe_file.h"

#include <QFile>

#include <unistd.h>

namespace glyfana {

namespace {

// A compressed picture of the bounds needs no file larger than its pixels would be.
constexpr qint64 kMaxGroundFileBytes = kMaxPictureBytes;

// The reader a file's first bytes name, or nothing.
const char *readerFormatOf(const QByteArray &head)
{
    const auto startsWith = [&](const char *magic, qsizetype at = 0) {
        return head.mid(at).startsWith(QByteArray(magic));
    };
    if (startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (startsWith("GIF87a") || startsWith("GIF89a"))
        return "gif";
    if (startsWith("RIFF") && startsWith("WEBP", 8))
        return "webp";
    // These marks contain a zero byte, where the lambda's QByteArray(magic) would cut them short,
    // so their length of 4 is given outright.
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return "tiff";
    return nullptr;
}

} // namespace

PictureLoadResult loadGroundPicture(const QString &path)
{
    PictureLoadResult loaded = loadPicture(path);
    if (loaded.ok() || loaded.error != notAPictureMessage())
        return loaded;
    const OpenedForReading opened = openRegularFileForReading(path);
    if (opened.refusal != ReadRefusal::None)
        return {QImage(), unreadableFileMessage()};
    QFile file;
    // The file owns the descriptor only once open succeeds, and then closes it on every return
    // below; after a failure it must be closed by hand.
    if (!file.open(opened.descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.descriptor);
        return {QImage(), unreadableFileMessage()};
    }
    if (opened.size > kMaxGroundFileBytes)
        return {QImage(), pictureTooLargeMessage()};
    const QByteArray bytes = file.read(opened.size);
    if (file.error() != QFileDevice::NoError)
        return {QImage(), unreadableFileMessage()};
    const char *format = readerFormatOf(bytes.left(16));
    if (!format)
        return {QImage(), notAPictureMessage()};
    loaded = readEmbeddedPicture(ByteView(bytes), format);
    if (loaded.ok())
        loaded.image = loaded.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return loaded;
}

} // namespace glyfana
