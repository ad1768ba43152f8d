#pragma once

#include "core/render/print_font.h"
#include "core/vector/vector_lettering.h"
#include "support/named_rows.h"
#include "support/style_flags.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace glyfana::testing {

// How far a picture may stray from the raster's: antialiasing moves no edge by more than a
// fraction of a pixel.
struct Tolerance
{
    double meanLevels = 3.0;
    double farShare = 0.01;
};

// An SVG document as Qt's renderer draws it on a magenta ground, which no design paints.
inline QImage svgRendered(const QByteArray &document, QSize size)
{
    QSvgRenderer renderer(document);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

// One design of the geometry table.
struct VectorCase
{
    const char *name;
    const char16_t *text;
    int type;
    float size = 50;
    int bordering = 5;
    int solid = 5;
    unsigned style = Plain;
    float angle = 0;
    bool rounded = false;
    QSize canvas{317, 109};
    Tolerance tolerance{};
};

inline ImageDesign designFor(const VectorCase &row)
{
    ImageDesign design;
    design.ImageSpec.FaceName = QStringLiteral("IPAPGothic");
    design.ImageSpec.Size = row.size;
    design.ImageSpec.Aspect = 100;
    design.ImageSpec.Escape = row.angle;
    applyStyles(design.ImageSpec, row.style);
    design.ImageText = QString::fromUtf16(row.text);
    design.Bordering = row.bordering;
    design.Solid = row.solid;
    design.Rounded = row.rounded;
    // Colours far apart, so that a layer out of place shows as far as it can.
    design.colours = {rgbColour(255, 255, 255), rgbColour(200, 0, 0), rgbColour(0, 160, 0),
                      rgbColour(0, 0, 220), rgbColour(20, 20, 20)};
    return design;
}

// The lettering filled by Qt's antialiased rasteriser, layer over layer, on the colour given
// (the ground layer, when there is one, covers it).
inline QImage rasterised(const VectorLettering &lettering, QColor under = Qt::magenta)
{
    QImage picture(lettering.size, QImage::Format_RGB32);
    picture.fill(under);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const VectorLayer &layer : lettering.layers) {
        if (!layer.pixels.isNull())
            painter.drawImage(QPoint(0, 0), layer.pixels);
        else
            painter.fillPath(layerPath(layer), layerBrush(layer));
        for (const VectorLayer::Picture &glyph : layer.pictures)
            painter.drawImage(glyph.topLeft, glyph.pixels);
    }
    return picture;
}

// How far two pictures of one size are apart: per pixel the largest difference of a channel;
// the mean of that over the picture, and the share of pixels more than 64 apart.
struct PictureDistance
{
    double meanLevels = 0;
    double farShare = 0;
};

inline PictureDistance distanceOf(const QImage &a, const QImage &b)
{
    const QImage one = a.convertToFormat(QImage::Format_RGB32);
    const QImage two = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    long far = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb p = one.pixel(x, y);
            const QRgb q = two.pixel(x, y);
            const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                             std::abs(qBlue(p) - qBlue(q))});
            total += difference;
            far += difference > 64 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(one.width()) * one.height();
    return {total / pixels, static_cast<double>(far) / pixels};
}

inline bool withinAntialiasing(const PictureDistance &distance, const Tolerance &tolerance = {})
{
    return distance.meanLevels <= tolerance.meanLevels && distance.farShare <= tolerance.farShare;
}

inline std::ostream &operator<<(std::ostream &out, const PictureDistance &distance)
{
    return out << "mean " << distance.meanLevels << " levels, " << distance.farShare * 100
               << " % of pixels more than 64 apart";
}

} // namespace glyfana::testing
