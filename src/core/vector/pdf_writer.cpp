/*
 * Replays the lettering's layers through a QPainter onto one QPdfWriter page, stopping at the
 * first failed step with its reason.
 */
#include "core/vector/pdf_writer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace glyfana {

QString writePdf(const VectorLettering &lettering, QIODevice &out)
{
    if (lettering.size.isEmpty())
        return QStringLiteral("there is no picture to write");
    QPdfWriter writer(&out);
    writer.setCreator(QStringLiteral("Glyfana"));
    // At 72 dots to the inch one painter unit is one point, so pixel coordinates need no scaling.
    writer.setResolution(72);
    // ExactMatch keeps Qt from choosing a standard size that is merely close.
    const QPageSize page(QSizeF(lettering.size), QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))))
        return QStringLiteral("the page size cannot be set");
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("the PDF cannot be started");
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const VectorLayer &layer : lettering.layers) {
        if (!layer.pixels.isNull())
            painter.drawImage(QPoint(0, 0), layer.pixels);
        else if (!layer.contours.empty())
            painter.fillPath(layerPath(layer), layerBrush(layer));
        // Runs whichever branch was taken, so glyph pictures appear even without contours.
        for (const VectorLayer::Picture &picture : layer.pictures)
            painter.drawImage(picture.topLeft, picture.pixels);
    }
    // Ended explicitly because the destructor would discard the result.
    if (!painter.end())
        return QStringLiteral("the PDF cannot be finished");
    return {};
}

} // namespace glyfana
