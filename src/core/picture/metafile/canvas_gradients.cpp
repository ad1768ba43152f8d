/*
 * Fills rectangles and triangles with blended colours. Rectangles are left to a linear gradient of
 * the painter, while triangles are shaded pixel by pixel into a transparent image that is then
 * laid over the picture. Both need prepare() to succeed before painter_ or target_ is used, and
 * both draw nothing while a path is open.
 */
#include "core/picture/metafile/canvas_limits.h"
#include "core/picture/metafile/gdi_canvas.h"

#include <QLinearGradient>

#include <cmath>

namespace glyfana::metafile {

namespace {

// Twice the signed area of the triangle spanned by a and b; the sign tells which way they turn.
double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Shading a triangle works out three weights and a colour for every pixel of its box.
constexpr double kShadingCostPerPixel = 8.0;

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
    // The gradient uses the corners as given, not the normalized rectangle, so each colour stays
    // at its own corner even when opposite lies to the left or above. Only one coordinate changes
    // along it.
    QLinearGradient gradient(corner, vertical ? QPointF(corner.x(), opposite.y())
                                              : QPointF(opposite.x(), corner.y()));
    gradient.setColorAt(0.0, QColor::fromRgb(cornerColour));
    gradient.setColorAt(1.0, QColor::fromRgb(oppositeColour));
    QBrush brush(gradient);
    // The outline is already in output coordinates but the gradient is in logical ones, so the
    // brush carries the transform itself.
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
    // The sign is kept on purpose: the weights are divided by this area, which makes them positive
    // inside for either winding. Corners on one line give zero and are rejected before the
    // division.
    const double area = cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (!std::isfinite(area) || std::abs(area) < 1.0e-9)
        return;
    const QRectF bounds = corners.boundingRect();
    if (!prepare(bounds, kShadingCostPerPixel))
        return;
    // Cutting the box to the target keeps the temporary image no larger than the picture.
    const QRect box = bounds.toAlignedRect().intersected(target_->rect());
    if (box.isEmpty())
        return;
    QImage shaded(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (shaded.isNull())
        return;
    shaded.fill(Qt::transparent);
    // Each weight is affine in the pixel position, so it steps by a constant along a row.
    double step[3];
    double rowStart[3];
    // A corner's weight comes from the edge opposite it, taken at the centre of the box's first
    // pixel. For corners (0,0), (4,0), (0,4) the area value is 16; at (0.5,0.5) the first weight
    // is 12 / 16 = 0.75 and drops by 0.25 per pixel to the right.
    for (int corner = 0; corner < 3; ++corner) {
        const QPointF from = corners[(corner + 1) % 3];
        const QPointF edge = corners[(corner + 2) % 3] - from;
        step[corner] = -edge.y() / area;
        rowStart[corner] = cross(edge, QPointF(box.left() + 0.5, box.top() + 0.5) - from) / area;
    }
    // The edges are listed in the same order as in the loop above, each opposite its corner.
    const double rowStep[3] = {cross(corners[2] - corners[1], QPointF(0.0, 1.0)) / area,
                               cross(corners[0] - corners[2], QPointF(0.0, 1.0)) / area,
                               cross(corners[1] - corners[0], QPointF(0.0, 1.0)) / area};
    double channels[3][3];
    for (int corner = 0; corner < 3; ++corner) {
        const QRgb colour = colours[static_cast<std::size_t>(corner)];
        channels[corner][0] = qRed(colour);
        channels[corner][1] = qGreen(colour);
        channels[corner][2] = qBlue(colour);
    }
    for (int y = 0; y < box.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(shaded.scanLine(y));
        // Every row starts from the first row's values, so rounding errors gathered along one row
        // do not reach the next.
        double weights[3] = {rowStart[0] + y * rowStep[0], rowStart[1] + y * rowStep[1],
                             rowStart[2] + y * rowStep[2]};
        for (int x = 0; x < box.width(); ++x) {
            // Pixels on an edge have a zero weight and are included. Those outside stay
            // transparent and leave the picture as it was.
            if (weights[0] >= 0.0 && weights[1] >= 0.0 && weights[2] >= 0.0) {
                int mixed[3];
                for (int channel = 0; channel < 3; ++channel) {
                    const double value = weights[0] * channels[0][channel] +
                                         weights[1] * channels[1][channel] +
                                         weights[2] * channels[2][channel];
                    // The weights add up to one, so the clamp only catches rounding.
                    mixed[channel] = std::clamp(static_cast<int>(value + 0.5), 0, 255);
                }
                line[x] = qRgb(mixed[0], mixed[1], mixed[2]);
            }
            for (int corner = 0; corner < 3; ++corner)
                weights[corner] += step[corner];
        }
    }
    painter_->drawImage(box.topLeft(), shaded);
}

} // namespace glyfana::metafile
