#include "core/picture/metafile/gdi_canvas.h"

#include <algorithm>
#include <cmath>

namespace glyfana::metafile {

namespace {

// Combining a layer with the picture reads and writes every pixel of both.
constexpr double kRasterOperationCostPerPixel = 4.0;

} // namespace

bool rasterOperationReadsPicture(int rop2)
{
    return rop2 >= 2 && rop2 <= 15 && rop2 != R2_NOP && rop2 != R2_COPYPEN;
}

// A binary raster operation's code less one is its truth table: bit 2p + d holds the result for
// pen bit p and picture bit d.
quint8 combineByRasterOperation(int rop2, quint8 pen, quint8 picture)
{
    const int table = std::clamp(rop2, 1, 16) - 1;
    const auto where = [&](int bit) { return (table >> bit) & 1 ? 0xFF : 0x00; };
    return static_cast<quint8>((where(0) & ~pen & ~picture) | (where(1) & ~pen & picture) |
                               (where(2) & pen & ~picture) | (where(3) & pen & picture));
}

// The pen or brush is drawn alone into a layer, whose colour then meets the picture by the
// operation and whose coverage says how much of the result replaces the picture. Where nothing
// has been drawn the picture counts as the white page the file was drawn on.
void GdiCanvas::drawThroughRasterOperation(const QRectF &outputBounds,
                                           const std::function<void(QPainter &)> &paint)
{
    const QRect area = outputBounds.toAlignedRect().intersected(target_->rect());
    if (area.isEmpty())
        return;
    budget_ -= kRasterOperationCostPerPixel * area.width() * area.height();
    if (budget_ <= 0.0)
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHints(painter_->renderHints());
        painter.translate(-area.topLeft());
        if (state_.clip)
            painter.setClipRegion(*state_.clip);
        painter.setBackgroundMode(painter_->backgroundMode());
        painter.setBackground(painter_->background());
        paint(painter);
    }
    const int rop2 = state_.rop2;
    for (int y = 0; y < area.height(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        QRgb *to = reinterpret_cast<QRgb *>(target_->scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const int coverage = qAlpha(from[x]);
            if (coverage == 0)
                continue;
            const QRgb pen = qUnpremultiply(from[x]);
            const QRgb below = to[x];
            const int blank = 255 - qAlpha(below);
            const auto channel = [&](int penValue, int pictureValue) {
                const int result =
                    combineByRasterOperation(rop2, static_cast<quint8>(penValue),
                                             static_cast<quint8>(std::min(255, pictureValue + blank)));
                return (result * coverage + pictureValue * (255 - coverage) + 127) / 255;
            };
            to[x] = qRgba(channel(qRed(pen), qRed(below)), channel(qGreen(pen), qGreen(below)),
                          channel(qBlue(pen), qBlue(below)),
                          coverage + (qAlpha(below) * (255 - coverage) + 127) / 255);
        }
    }
}

} // namespace glyfana::metafile
