#pragma once

#include "core/picture/safe_file.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

namespace glyfana {

// Writes the picture into the device as PNG; an empty string, or why it failed. The picture keeps
// its alpha channel when it has one (straight alpha, as PNG keeps it), else it is 24-bit colour
// (or the palette, grey or 16-bit depth it is kept in). Flat pictures of 8-bit colour, such as
// lettering, go to the program's own fast encoder; photographs, pictures with text or a colour
// profile and the other kinds go to Qt's writer, which keeps all of that.
QString writePng(const QImage &image, QIODevice &out);

// The picture as a PNG file by the same rule. Empty when the picture cannot be encoded (a null
// picture).
QByteArray encodePng(const QImage &image);

// Writes the picture as a PNG file by the rule (the windows' rule unless told otherwise), encoded
// straight into the temporary file.
WriteResult savePng(const QImage &image, const QString &path, SaveRule rule = SaveRule::RegularFilesOnly);

} // namespace glyfana
