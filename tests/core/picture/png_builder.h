#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace glyfana::testing {

inline quint32 crcOf(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<uchar>(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// A PNG stream made of the given chunks (type and data), each with its right checksum.
inline QByteArray pngFromChunks(const std::vector<std::pair<QByteArray, QByteArray>> &chunks)
{
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    for (const auto &[type, data] : chunks) {
        char field[4];
        qToBigEndian<quint32>(static_cast<quint32>(data.size()), field);
        png.append(field, 4);
        png += type + data;
        qToBigEndian<quint32>(crcOf(type + data), field);
        png.append(field, 4);
    }
    return png;
}

inline QByteArray headerChunk(quint32 width, quint32 height, int depth, int colourType,
                              bool interlaced = false)
{
    QByteArray data(13, '\0');
    qToBigEndian<quint32>(width, data.data());
    qToBigEndian<quint32>(height, data.data() + 4);
    data[8] = static_cast<char>(depth);
    data[9] = static_cast<char>(colourType);
    data[12] = interlaced ? '\1' : '\0';
    return data;
}

// Rows as a zlib stream, the form of a PNG's data chunks.
inline QByteArray compressed(const QByteArray &rows)
{
    return qCompress(rows).mid(4);
}

// What the process writes to standard error while it runs, by the file descriptor, so that
// libraries writing there directly are caught too.
inline QByteArray standardErrorOf(const std::function<void()> &run)
{
    QTemporaryFile capture;
    if (!capture.open())
        return "cannot capture standard error";
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(capture.handle(), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    QFile written(capture.fileName());
    written.open(QIODevice::ReadOnly);
    return written.readAll();
}

} // namespace glyfana::testing
