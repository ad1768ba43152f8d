/*
 * Places a ground image on a picture and paints it there. Tiling fills from the top left at the
 * image's own size; otherwise groundPlacement gives one centred rectangle that keeps the
 * proportions.
 */
#include "core/render/ground_picture.h"

#include <QBrush>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace glyfana {

QRect groundPlacement(QSize ground, QSize picture, GroundFit fit)
{
    if (ground.isEmpty() || picture.isEmpty() || fit == GroundFit::Tile)
        return QRect(QPoint(0, 0), ground);
    const double across = static_cast<double>(picture.width()) / ground.width();
    const double down = static_cast<double>(picture.height()) / ground.height();
    // A 200 × 100 ground on a 100 × 100 picture has ratios 0.5 and 1: Cover takes 1 and lies at x
    // = -50, overhanging both sides, while the smaller ratio gives 100 × 50 at y = 25.
    const double scale = fit == GroundFit::Cover ? std::max(across, down) : std::min(across, down);
    // A very thin ground could round to zero pixels, so each side keeps at least one.
    const int width = std::max(1, static_cast<int>(std::lround(ground.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(ground.height() * scale)));
    return {(picture.width() - width) / 2, (picture.height() - height) / 2, width, height};
}

void drawGround(QImage &picture, const GroundPicture &ground)
{
    if (ground.image.isNull() || picture.isNull())
        return;
    QPainter painter(&picture);
    if (ground.fit == GroundFit::Tile) {
        // A texture brush of the image, never a pixmap (pixmaps belong to the interface thread,
        // and pictures are drawn on any): one fill however small the tile.
        painter.fillRect(picture.rect(), QBrush(ground.image));
        return;
    }
    const QRect place = groundPlacement(ground.image.size(), picture.size(), ground.fit);
    // At its own size the image is copied without resampling.
    if (place.size() == ground.image.size()) {
        painter.drawImage(place.topLeft(), ground.image);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, ground.image);
}

} // namespace glyfana
