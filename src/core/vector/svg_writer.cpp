#include "core/vector/svg_writer.h"

#include "core/render/scan_conversion.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace glyfana {

namespace {

// A whole number of hundredths as the shortest decimal: 1250 as 12.5, -5 as -0.05.
void appendHundredths(QByteArray &out, std::int64_t hundredths)
{
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    out += QByteArray::number(static_cast<qlonglong>(hundredths / 100));
    const int fraction = static_cast<int>(hundredths % 100);
    if (fraction == 0)
        return;
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0)
        out += static_cast<char>('0' + fraction % 10);
}

std::int64_t hundredthsOf(std::int64_t subpixels)
{
    const std::int64_t scaled = subpixels * 100;
    // Nearest hundredth, halves away from zero.
    return (scaled >= 0 ? scaled + kSubpixels / 2 : scaled - kSubpixels / 2) / kSubpixels;
}

// A number of the path data; a minus sign separates it from the one before by itself.
void appendCoordinate(QByteArray &out, std::int64_t hundredths)
{
    if (hundredths >= 0 && !out.endsWith('l') && !out.endsWith('M'))
        out += ' ';
    appendHundredths(out, hundredths);
}

// Each contour starts at its first point and goes on in steps from point to point, as rounded,
// so that the steps add up to the rounded positions and never drift.
QByteArray pathData(const VectorLayer &layer)
{
    QByteArray data;
    for (const VectorContour &contour : layer.contours) {
        std::int64_t x = hundredthsOf(contour.front().x);
        std::int64_t y = hundredthsOf(contour.front().y);
        data += 'M';
        appendCoordinate(data, x);
        appendCoordinate(data, y);
        data += 'l';
        for (std::size_t i = 1; i < contour.size(); ++i) {
            const std::int64_t nextX = hundredthsOf(contour[i].x);
            const std::int64_t nextY = hundredthsOf(contour[i].y);
            if (nextX == x && nextY == y)
                continue;
            appendCoordinate(data, nextX - x);
            appendCoordinate(data, nextY - y);
            x = nextX;
            y = nextY;
        }
        data += 'z';
    }
    return data;
}

QByteArray colourText(Colour colour)
{
    return toQColor(colour).name(QColor::HexRgb).toLatin1();
}

QByteArray gradientId(const VectorLayer &layer)
{
    return "gradient-" + layerId(layer).toLatin1();
}

QByteArray fillOf(const VectorLayer &layer)
{
    return layer.gradient ? "url(#" + gradientId(layer) + ')' : colourText(layer.colour);
}

// The gradient a layer's path is filled with, in the picture's own coordinates.
QByteArray gradientDefinition(const VectorLayer &layer)
{
    if (!layer.gradient)
        return {};
    const QLineF &line = layer.gradient->line;
    const auto number = [](double value) { return QByteArray::number(value, 'f', 2); };
    return "<defs><linearGradient id=\"" + gradientId(layer) + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
           number(line.x1()) + "\" y1=\"" + number(line.y1()) + "\" x2=\"" + number(line.x2()) + "\" y2=\"" +
           number(line.y2()) + "\"><stop offset=\"0\" stop-color=\"" + colourText(layer.colour) +
           "\"/><stop offset=\"1\" stop-color=\"" + colourText(layer.gradient->toColour) +
           "\"/></linearGradient></defs>";
}

// Pixels as an embedded PNG picture: a softened layer's, of the lettering's size, or a colour
// glyph's from its corner.
QByteArray embeddedPicture(const QImage &pixels, QPoint topLeft = QPoint(0, 0))
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    const QByteArray position = topLeft.isNull() ? QByteArray()
                                                 : "x=\"" + QByteArray::number(topLeft.x()) + "\" y=\"" +
                                                       QByteArray::number(topLeft.y()) + "\" ";
    return "<image xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + position + "width=\"" +
           QByteArray::number(pixels.width()) + "\" height=\"" + QByteArray::number(pixels.height()) +
           "\" xlink:href=\"data:image/png;base64," + png.toBase64() + "\"/>";
}

} // namespace

QByteArray svgDocument(const VectorLettering &lettering)
{
    const QByteArray width = QByteArray::number(lettering.size.width());
    const QByteArray height = QByteArray::number(lettering.size.height());
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
           width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    for (const VectorLayer &layer : lettering.layers) {
        out += "<g id=\"" + layerId(layer).toLatin1() + "\" inkscape:label=\"" +
               layerLabel(layer).toLatin1() + "\" inkscape:groupmode=\"layer\">";
        if (!layer.pixels.isNull())
            out += embeddedPicture(layer.pixels);
        else if (layer.role == VectorRole::Ground)
            out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
                   colourText(layer.colour) + "\"/>";
        else if (!layer.contours.empty())
            out += gradientDefinition(layer) + "<path fill=\"" + fillOf(layer) + "\" d=\"" + pathData(layer) +
                   "\"/>";
        for (const VectorLayer::Picture &picture : layer.pictures)
            out += embeddedPicture(picture.pixels, picture.topLeft);
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

} // namespace glyfana
