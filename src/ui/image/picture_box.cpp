#include "ui/image/picture_box.h"

#include <QPainter>
#include <qdrawutil.h>

namespace glyfana {

PictureBox::PictureBox(Source givenSource, QWidget *parent) : QWidget(parent), source(std::move(givenSource))
{
    // The whole box is painted on every paint, so nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PictureBox::innerSize() const
{
    return (size() - QSize(2 * kBorderPixels, 2 * kBorderPixels)).expandedTo(QSize(0, 0));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (width() >= 2 * kBorderPixels && height() >= 2 * kBorderPixels)
        qDrawWinPanel(&painter, rect(), palette(), true);
    if (innerSize().isEmpty())
        return;
    // The picture keeps its own pixels, one to each logical pixel; a screen of more device pixels
    // shows it enlarged smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPoint(kBorderPixels, kBorderPixels), source());
}

} // namespace glyfana
