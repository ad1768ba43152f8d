#include "core/picture/bmp_writer.h"

#include <QSaveFile>
#include <QtEndian>

namespace glyfana {

namespace {

void putLittle16(QByteArray &out, quint16 value)
{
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

} // namespace

QByteArray encodeBmp(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // Each row of three-byte pixels is rounded up to a multiple of 4 bytes.
    const quint32 stride = (static_cast<quint32>(width) * 3 + 3) & ~3u;
    const quint32 pixelBytes = stride * static_cast<quint32>(height);
    const quint32 headerBytes = 14 + 40;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(headerBytes + pixelBytes));
    out.append("BM", 2);
    putLittle32(out, headerBytes + pixelBytes);
    putLittle32(out, 0);
    putLittle32(out, headerBytes);
    putLittle32(out, 40);
    putLittle32(out, static_cast<quint32>(width));
    putLittle32(out, static_cast<quint32>(height));
    putLittle16(out, 1);
    putLittle16(out, 24);
    putLittle32(out, 0);
    putLittle32(out, pixelBytes);
    const quint32 dotsPerMetre = rgb.dotsPerMeterX() > 0 ? static_cast<quint32>(rgb.dotsPerMeterX()) : 3780;
    putLittle32(out, dotsPerMetre);
    putLittle32(out, dotsPerMetre);
    putLittle32(out, 0);
    putLittle32(out, 0);

    QByteArray row(static_cast<qsizetype>(stride), '\0');
    for (int y = height - 1; y >= 0; --y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<char>(qBlue(pixels[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(pixels[x]));
            row[3 * x + 2] = static_cast<char>(qRed(pixels[x]));
        }
        out.append(row);
    }
    return out;
}

WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    // QSaveFile buffers its writes and would rename a short file into place when the buffer
    // cannot be written out at commit, so the flush is checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

WriteResult saveBmp(const QImage &image, const QString &path)
{
    return writeFileAtomically(path, encodeBmp(image));
}

} // namespace glyfana
