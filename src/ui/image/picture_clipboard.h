#pragma once

#include <QImage>

class QMimeData;

namespace glyfana {

class ImageFrm;

// Clipboard contents for a picture: PNG bytes with alpha under "image/png" for programs that
// lay pictures over others, and the opaque picture as image data for those that take only plain
// pictures. Null when there is no picture.
QMimeData *pictureMimeData(const QImage &transparent, const QImage &opaque);

// The copy command: the window's picture goes to the clipboard, the lettering without its ground
// as PNG and on colour ① as image data; a loaded picture at its natural size.
void copyWindowPicture(const ImageFrm &window);

} // namespace glyfana
