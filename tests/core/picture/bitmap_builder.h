#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <optional>
#include <vector>

namespace glyfana::testing {

inline void putLittle16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline void putLittle32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Bitmap files written field by field, so that tests can make any header, including broken ones.
struct BitmapFile
{
    // 12: OS/2 core header; 16-64: OS/2 2.x; 40, 108, 124: Windows headers.
    quint32 headerBytes = 40;
    qint32 width = 1;
    qint32 height = 1;
    quint16 bits = 24;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    std::vector<QRgb> palette;
    // After a 40-byte header; inside the header (from byte 40 on) when it is larger.
    std::vector<quint32> masks;
    QByteArray pixels;
    // The file header's pixel offset; by default right after the colour table.
    std::optional<quint32> pixelOffset;

    // The info header, masks and colour table and the pixels: the bitmap of an icon entry.
    QByteArray infoAndPixels() const
    {
        QByteArray out;
        putLittle32(out, headerBytes);
        if (headerBytes == 12) {
            putLittle16(out, static_cast<quint16>(width));
            putLittle16(out, static_cast<quint16>(height));
            putLittle16(out, 1);
            putLittle16(out, bits);
        } else {
            putLittle32(out, static_cast<quint32>(width));
            putLittle32(out, static_cast<quint32>(height));
            putLittle16(out, 1);
            putLittle16(out, bits);
            putLittle32(out, compression);
            putLittle32(out, static_cast<quint32>(pixels.size()));
            putLittle32(out, 3780);
            putLittle32(out, 3780);
            putLittle32(out, coloursUsed);
            putLittle32(out, 0);
            std::size_t mask = 0;
            while (static_cast<quint32>(out.size()) < headerBytes) {
                if (headerBytes > 40 && mask < masks.size())
                    putLittle32(out, masks[mask++]);
                else
                    putLittle32(out, 0);
            }
            if (headerBytes == 40) {
                for (quint32 value : masks)
                    putLittle32(out, value);
            }
        }
        for (QRgb colour : palette) {
            out.append(static_cast<char>(qBlue(colour)));
            out.append(static_cast<char>(qGreen(colour)));
            out.append(static_cast<char>(qRed(colour)));
            if (headerBytes != 12)
                out.append('\0');
        }
        return out + pixels;
    }

    QByteArray encode() const
    {
        const QByteArray body = infoAndPixels();
        const quint32 tableEnd = 14 + static_cast<quint32>(body.size() - pixels.size());
        QByteArray out("BM", 2);
        putLittle32(out, 14 + static_cast<quint32>(body.size()));
        putLittle32(out, 0);
        putLittle32(out, pixelOffset.value_or(tableEnd));
        return out + body;
    }
};

// An icon (type 1) or cursor (type 2) file whose entries hold the given bytes, in order.
inline QByteArray iconFile(quint16 type, const std::vector<QByteArray> &entries, quint16 declaredCount = 0)
{
    QByteArray out;
    putLittle16(out, 0);
    putLittle16(out, type);
    putLittle16(out, declaredCount ? declaredCount : static_cast<quint16>(entries.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(entries.size());
    for (const QByteArray &entry : entries) {
        // The directory's own size fields are left zero: the entries' headers are what count.
        putLittle32(out, 0);
        putLittle16(out, 1);
        putLittle16(out, 0);
        putLittle32(out, static_cast<quint32>(entry.size()));
        putLittle32(out, offset);
        offset += static_cast<quint32>(entry.size());
    }
    for (const QByteArray &entry : entries)
        out += entry;
    return out;
}

// Raw pixel values packed as bitmap rows: indexes high bits first, wider values little-endian,
// each row padded to four bytes. rows[0] is the row stored first.
inline QByteArray packRows(const std::vector<std::vector<quint32>> &rows, int bits)
{
    QByteArray out;
    for (const std::vector<quint32> &row : rows) {
        QByteArray line;
        if (bits < 8) {
            line.fill('\0', static_cast<qsizetype>((row.size() * static_cast<std::size_t>(bits) + 7) / 8));
            for (std::size_t x = 0; x < row.size(); ++x) {
                const std::size_t bit = x * static_cast<std::size_t>(bits);
                line[static_cast<qsizetype>(bit / 8)] =
                    static_cast<char>(static_cast<uchar>(line[static_cast<qsizetype>(bit / 8)]) |
                                      (row[x] << (8 - bits - bit % 8)));
            }
        } else {
            for (quint32 value : row) {
                for (int byte = 0; byte < bits / 8; ++byte)
                    line.append(static_cast<char>((value >> (8 * byte)) & 0xFF));
            }
        }
        while (line.size() % 4 != 0)
            line.append('\0');
        out += line;
    }
    return out;
}

// A picture described by one character a pixel, top row first: '.' is transparent, '#' opaque
// black, a hex digit an index into the palette.
inline QImage pictureFromRows(const std::vector<const char *> &rows, const std::vector<QRgb> &palette)
{
    const int width = static_cast<int>(qstrlen(rows.front()));
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const char symbol = rows[static_cast<std::size_t>(y)][x];
            const int index = symbol >= 'a' ? symbol - 'a' + 10 : symbol - '0';
            if (symbol == '.')
                image.setPixel(x, y, 0u);
            else if (symbol == '#')
                image.setPixel(x, y, qRgb(0, 0, 0));
            else
                image.setPixel(x, y, palette[static_cast<std::size_t>(index)]);
        }
    }
    return image;
}

// Sixteen colours that differ from each other and from black.
inline std::vector<QRgb> sixteenColours()
{
    std::vector<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(qRgb(16 * i + 8, 255 - 13 * i, (i * 71 + 40) % 256));
    return colours;
}

} // namespace glyfana::testing
