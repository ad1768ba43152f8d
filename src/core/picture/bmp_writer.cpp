/*
 * Writes a picture as an uncompressed 24-bit bitmap to a device, into memory or to a file. Both
 * other entry points go through the one device writer, which builds a 54-byte header and then
 * sends the rows from the bottom up in blocks. Failure is reported as a text, and an empty text
 * means success.
 */
#include "core/picture/bmp_writer.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>

namespace glyfana {

namespace {

void putLittle16(QByteArray &out, quint16 value)
{
    // The byte order is fixed here, so the output is the same on big-endian machines.
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putLittle32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Rows are handed to the device in blocks of about this many bytes: few writes, little memory.
constexpr qsizetype kBlockBytes = 256 * 1024;

} // namespace

QString writeBmp(const QImage &image, QIODevice &out)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // Each row of three-byte pixels is rounded up to a multiple of 4 bytes.
    const quint64 stride = (static_cast<quint64>(width) * 3 + 3) & ~quint64(3);
    const quint64 pixelBytes = stride * static_cast<quint64>(height);
    const quint32 headerBytes = 14 + 40;
    // The header stores the file size in 32 bits; checking first means nothing is written for a
    // refused picture.
    if (pixelBytes + headerBytes > 0xFFFFFFFFu)
        return QStringLiteral("the picture is too large for a BMP file");

    QByteArray header;
    header.append("BM", 2);
    putLittle32(header, headerBytes + static_cast<quint32>(pixelBytes));
    putLittle32(header, 0);
    putLittle32(header, headerBytes);
    putLittle32(header, 40);
    putLittle32(header, static_cast<quint32>(width));
    putLittle32(header, static_cast<quint32>(height));
    putLittle16(header, 1);
    putLittle16(header, 24);
    putLittle32(header, 0);
    putLittle32(header, static_cast<quint32>(pixelBytes));
    const quint32 dotsPerMetre = rgb.dotsPerMeterX() > 0 ? static_cast<quint32>(rgb.dotsPerMeterX()) : 3780;
    putLittle32(header, dotsPerMetre);
    putLittle32(header, dotsPerMetre);
    putLittle32(header, 0);
    putLittle32(header, 0);
    if (out.write(header) != header.size())
        return out.errorString();

    const auto rowBytes = static_cast<qsizetype>(stride);
    // At a width of 1000 a row takes 3000 bytes and a block 87 rows; a row longer than a block
    // still gets one.
    const int rowsPerBlock =
        static_cast<int>(std::max<qsizetype>(1, kBlockBytes / std::max<qsizetype>(1, rowBytes)));
    // Zero-filled once: the loop never touches the padding bytes, so they stay zero in every
    // block.
    QByteArray block(rowBytes * std::min(rowsPerBlock, std::max(height, 1)), '\0');
    for (int top = height - 1; top >= 0; top -= rowsPerBlock) {
        const int rows = std::min(rowsPerBlock, top + 1);
        for (int done = 0; done < rows; ++done) {
            const auto *pixels = reinterpret_cast<const QRgb *>(rgb.constScanLine(top - done));
            char *row = block.data() + done * rowBytes;
            for (int x = 0; x < width; ++x) {
                row[3 * x] = static_cast<char>(qBlue(pixels[x]));
                row[3 * x + 1] = static_cast<char>(qGreen(pixels[x]));
                row[3 * x + 2] = static_cast<char>(qRed(pixels[x]));
            }
        }
        // A short write counts as a failure too.
        if (out.write(block.constData(), rows * rowBytes) != rows * rowBytes)
            return out.errorString();
    }
    return {};
}

QByteArray encodeBmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The error text is dropped, so a picture that is too large gives an empty array.
    writeBmp(image, buffer);
    return bytes;
}

WriteResult saveBmp(const QImage &image, const QString &path, SaveRule rule)
{
    // The picture is captured by reference, so the function must not be kept beyond this call.
    return saveFile(path, rule, [&image](QIODevice &out) { return writeBmp(image, out); });
}

} // namespace glyfana
