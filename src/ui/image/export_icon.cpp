/*
 * Paints the PNG export icon in code, on a 16 by 16 grid whatever the pixel ratio.
 */
#include "ui/image/export_icon.h"

#include "ui/common/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace glyfana {

namespace {

QPixmap pngExportPixmap(int ratio)
{
    constexpr int side = 16;
    constexpr int check = 4;
    QPixmap pixmap(side * ratio, side * ratio);
    // Set before the painter starts, so the coordinates below stay in grid units; at ratio 2 they
    // cover 32 by 32 pixels.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int y = 1; y < side - 1; y += check) {
        for (int x = 1; x < side - 1; x += check) {
            const bool light = ((x / check) + (y / check)) % 2 == 0;
            // Cells start at 1, 5, 9 and 13. The last would reach past the grid, so it is cut to
            // two units, which leaves the edge to the frame.
            painter.fillRect(QRect(x, y, check, check).intersected(QRect(1, 1, side - 2, side - 2)),
                             light ? QColor(255, 255, 255) : QColor(192, 192, 192));
        }
    }
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, side - 1, side - 1);

    QPainterPath letter;
    letter.moveTo(3.5, 13);
    letter.lineTo(8, 3);
    letter.lineTo(12.5, 13);
    letter.moveTo(5.5, 9.5);
    letter.lineTo(10.5, 9.5);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wider white stroke goes first and shows as an outline around the red one.
    painter.setPen(QPen(QColor(255, 255, 255), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(letter);
    painter.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(letter);
    painter.end();
    return pixmap;
}

} // namespace

QIcon pngExportIcon()
{
    return iconAtRatios(&pngExportPixmap);
}

} // namespace glyfana
