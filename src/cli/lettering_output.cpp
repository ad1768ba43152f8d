#include "cli/lettering_output.h"

#include "core/picture/png_writer.h"
#include "core/render/transparent_picture.h"

namespace glyfana {

namespace {

ImageDesign designWithText(const RenderOptions &options, const QString &text)
{
    ImageDesign design = options.design;
    design.ImageText = text;
    return design;
}

} // namespace

bool isPngPath(const QString &path)
{
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

WriteResult writePicture(const QImage &image, const QString &path)
{
    return isPngPath(path) ? savePng(image, path) : saveBmp(image, path);
}

std::optional<QRect> keptArea(const RenderOptions &options, const QString &text)
{
    const QRect canvas(QPoint(0, 0), options.canvas);
    if (!options.cropMargin)
        return canvas;
    const QRect bounds = letteringBounds(designWithText(options, text), options.type, options.canvas,
                                         kImagePictureOffsetTwips, options.engine);
    if (bounds.isEmpty())
        return std::nullopt;
    return cropRectangle(bounds, *options.cropMargin, options.canvas);
}

QImage drawLettering(const RenderOptions &options, const QString &text, const QRect &area)
{
    const ImageDesign design = designWithText(options, text);
    const QImage picture =
        options.transparent
            ? PrintFontTransparent(design, options.type, options.canvas, kImagePictureOffsetTwips,
                                   options.engine)
            : PrintFont(design, options.type, options.canvas, kImagePictureOffsetTwips, options.engine);
    return area == picture.rect() ? picture : picture.copy(area);
}

} // namespace glyfana
