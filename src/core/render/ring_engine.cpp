#include "core/render/ring_engine.h"

#include "core/render/print_ring.h"

namespace glyfana {

QImage layerCoverage(const TextFont &font, const QString &text, const Layer &layer, QSize picture,
                     RingEngine engine)
{
    (void)engine;
    QImage coverage = newCoverage(picture);
    for (const Ring &ring : layer.rings)
        PrintRing(coverage, font, text, static_cast<std::int16_t>(ring.halfSide), ring.point.x(), ring.point.y());
    return coverage;
}

void compositeCoverage(QImage &picture, const QImage &coverage, Colour colour)
{
    const unsigned red = colour & 0xFF;
    const unsigned green = (colour >> 8) & 0xFF;
    const unsigned blue = (colour >> 16) & 0xFF;
    const int height = std::min(picture.height(), coverage.height());
    const int width = std::min(picture.width(), coverage.width());
    for (int row = 0; row < height; ++row) {
        const uchar *alpha = coverage.constScanLine(row);
        auto *pixel = reinterpret_cast<QRgb *>(picture.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const unsigned a = alpha[column];
            if (a == 0)
                continue;
            if (a == 255) {
                pixel[column] = qRgb(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
                continue;
            }
            const QRgb old = pixel[column];
            const auto mix = [a](unsigned over, unsigned under) {
                return static_cast<int>((over * a + under * (255 - a) + 127) / 255);
            };
            pixel[column] = qRgb(mix(red, static_cast<unsigned>(qRed(old))),
                                 mix(green, static_cast<unsigned>(qGreen(old))),
                                 mix(blue, static_cast<unsigned>(qBlue(old))));
        }
    }
}

void paintLayers(QImage &picture, const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                 const ColourSet &colours, RingEngine engine)
{
    for (const Layer &layer : layers) {
        const QImage coverage = layerCoverage(font, text, layer, picture.size(), engine);
        compositeCoverage(picture, coverage, colours[static_cast<size_t>(layer.colourSlot)]);
    }
}

} // namespace glyfana
