#include "core/picture/metafile/canvas_limits.h"
#include "core/picture/metafile/gdi_canvas.h"

#include <QLinearGradient>

#include <cmath>

namespace glyfana::metafile {

namespace {

double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Shading a triangle works out three weights and a colour for every pixel of its box.
constexpr double kShadingCostPerPixel = 4.0;

} // namespace

void GdiCanvas::gradientRectangle(QPointF corner, QRgb cornerColour, QPointF opposite, QRgb oppositeColour,
                                  bool vertical)
{
    if (openPath_)
        return;
    QPainterPath path;
    path.addRect(QRectF(corner, opposite).normalized());
    const QPainterPath outline = toOutput(path);
    if (!prepare(outline.controlPointRect()))
        return;
    QLinearGradient gradient(corner, vertical ? QPointF(corner.x(), opposite.y())
                                              : QPointF(opposite.x(), corner.y()));
    gradient.setColorAt(0.0, QColor::fromRgb(cornerColour));
    gradient.setColorAt(1.0, QColor::fromRgb(oppositeColour));
    QBrush brush(gradient);
    brush.setTransform(logicalToOutput());
    painter_->fillPath(outline, brush);
}

// Each pixel whose centre lies in the triangle takes the corners' colours weighted by how near it
// lies to each, as a shaded triangle is filled.
void GdiCanvas::gradientTriangle(const QPolygonF &logicalCorners, const std::array<QRgb, 3> &colours)
{
    if (openPath_ || logicalCorners.size() != 3)
        return;
    const QPolygonF corners = toOutput(logicalCorners);
    const double area = cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (!std::isfinite(area) || std::abs(area) < 1.0e-9)
        return;
    const QRectF bounds = corners.boundingRect();
    if (!prepare(bounds, kShadingCostPerPixel))
        return;
    const QRect box = bounds.toAlignedRect().intersected(target_->rect());
    if (box.isEmpty())
        return;
    QImage shaded(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (shaded.isNull())
        return;
    shaded.fill(Qt::transparent);
    for (int y = 0; y < box.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(shaded.scanLine(y));
        for (int x = 0; x < box.width(); ++x) {
            const QPointF centre(box.left() + x + 0.5, box.top() + y + 0.5);
            double weights[3];
            for (int corner = 0; corner < 3; ++corner)
                weights[corner] = cross(corners[(corner + 2) % 3] - corners[(corner + 1) % 3],
                                        centre - corners[(corner + 1) % 3]) /
                                  area;
            if (weights[0] < 0.0 || weights[1] < 0.0 || weights[2] < 0.0)
                continue;
            const auto mix = [&](int (*channel)(QRgb)) {
                double value = 0.0;
                for (int corner = 0; corner < 3; ++corner)
                    value += weights[corner] * channel(colours[static_cast<std::size_t>(corner)]);
                return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
            };
            line[x] = qRgb(mix(qRed), mix(qGreen), mix(qBlue));
        }
    }
    painter_->drawImage(box.topLeft(), shaded);
}

} // namespace glyfana::metafile
