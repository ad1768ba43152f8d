#include "ui/settings/picture_view.h"

#include <QPainter>

namespace glyfana {

PictureView::PictureView(Border border, QWidget *parent) : QFrame(parent)
{
    if (border == Border::Sunken) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    }
    // The held picture covers the whole inner area, so nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PictureView::innerSize() const
{
    return contentsRect().size().expandedTo(QSize(0, 0));
}

void PictureView::paintEvent(QPaintEvent *event)
{
    if (beforePaint)
        beforePaint();
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.fillRect(inner, palette().color(QPalette::Window));
    painter.drawImage(inner.topLeft(), held);
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace glyfana
