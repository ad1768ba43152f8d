#pragma once

#include <QImage>
#include <QString>

namespace glyfana {

// The outcome of writing a picture file: ok, or a description of what went wrong.
struct WriteResult
{
    bool ok = false;
    QString error;
};

// The picture as a 24-bit Windows bitmap file, bottom-up rows padded to four bytes.
QByteArray encodeBmp(const QImage &image);

// Writes the picture as a 24-bit BMP file. The file is written beside the target under a
// temporary name and renamed into place, so a failure leaves any old file as it was.
WriteResult saveBmp(const QImage &image, const QString &path);

// Writes bytes to a file through a temporary file in the same folder and a rename.
WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace glyfana
