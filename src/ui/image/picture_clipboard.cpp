#include "ui/image/picture_clipboard.h"

#include "core/picture/picture_view.h"
#include "core/picture/png_writer.h"
#include "ui/image/image_frm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace glyfana {

QMimeData *pictureMimeData(const QImage &transparent, const QImage &opaque)
{
    const QByteArray png = encodePng(transparent);
    if (png.isEmpty() || opaque.isNull())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    data->setImageData(opaque);
    return data;
}

void copyWindowPicture(const ImageFrm &window)
{
    const QImage transparent = window.transparentPicture();
    // The window shows a loaded picture cut to its box; the copy is the whole picture, like the PNG.
    const QImage opaque = window.hasLoadedPicture() ? window.loadedPictureOnGround() : window.picture();
    if (QMimeData *data = pictureMimeData(transparent, opaque))
        QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace glyfana
