/*
 * Turns a text and its layers into coverage masks and lays colour over a picture through them.
 * Coverage comes either from stamping every ring literally or from one FastRingEngine, built per
 * call and asked for each layer in turn. Callers can take picture-sized masks, or have each
 * layer's region handed to a callback. Colour glyphs are a separate step that has to follow the
 * layers, since layers painted later would cover them.
 */
#include "core/render/ring_engine.h"

#include "core/render/disc_stamps.h"
#include "core/render/fast_ring_engine.h"
#include "core/render/kept_text_outlines.h"
#include "core/render/pixel_blend.h"
#include "core/render/print_ring.h"
#include "core/render/text_outlines.h"
#include "core/render/text_raster_cache.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace glyfana {

// Both engines give one mask per layer, so results can be matched to layers by index; a picture
// size without area gives null masks, not fewer.
std::vector<QImage> layerCoverages(const TextFont &font, const QString &text,
                                   const std::vector<Layer> &layers, QSize picture, RingEngine engine)
{
    std::vector<QImage> coverages;
    if (engine == RingEngine::Reference) {
        for (const Layer &layer : layers) {
            QImage coverage = newCoverage(picture);
            for (const Ring &ring : layer.rings) {
                // PrintRing keeps the larger value of each pixel, so overlapping rings in the
                // shared mask do not add up: 100 and 180 leave 180.
                if (!coverage.isNull())
                    (layer.rounded ? printRoundRing : PrintRing)(coverage, font, text,
                                                                 static_cast<std::int16_t>(ring.halfSide),
                                                                 ring.point.x(), ring.point.y());
            }
            coverages.push_back(coverage);
        }
        return coverages;
    }
    // One raster of the text serves every layer.
    FastRingEngine fast(font, text, layers, picture);
    for (const Layer &layer : layers) {
        QImage coverage = newCoverage(picture);
        if (!coverage.isNull()) {
            const CoverageRegion region = fast.layerCoverage(layer);
            const QRect area = region.rect & coverage.rect();
            // The region may start outside the picture, so source and target columns differ: with
            // a region from column -3, copying starts at column 0 of the mask and 3 bytes into the
            // region's row.
            for (int row = area.top(); row <= area.bottom(); ++row)
                std::memcpy(coverage.scanLine(row) + area.left(),
                            region.row(row) + (area.left() - region.rect.left()),
                            static_cast<std::size_t>(area.width()));
        }
        coverages.push_back(coverage);
    }
    return coverages;
}

QImage layerCoverage(const TextFont &font, const QString &text, const Layer &layer, QSize picture,
                     RingEngine engine)
{
    return layerCoverages(font, text, {layer}, picture, engine).front();
}

void compositeCoverage(QImage &picture, const QImage &coverage, Colour colour)
{
    // Only the common area is painted, so a null mask changes nothing.
    const int height = std::min(picture.height(), coverage.height());
    const int width = std::min(picture.width(), coverage.width());
    // Rows are written as QRgb, so the picture needs a 32-bit format.
    for (int row = 0; row < height; ++row)
        compositeRow(reinterpret_cast<QRgb *>(picture.scanLine(row)), coverage.constScanLine(row), width,
                     colour);
}

void forEachLayerCoverage(const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                          QSize picture, RingEngine engine, TextRasterCache *cache,
                          const std::function<void(const Layer &, const CoverageRegion &)> &paint)
{
    if (engine == RingEngine::Reference) {
        for (const Layer &layer : layers) {
            const QImage coverage = layerCoverage(font, text, layer, picture, engine);
            CoverageRegion region = CoverageRegion::zero(coverage.rect());
            // QImage pads scan lines to four bytes (a row 10 wide takes 12), hence the copy row by
            // row.
            for (int row = 0; row < coverage.height(); ++row)
                std::memcpy(region.row(row), coverage.constScanLine(row),
                            static_cast<std::size_t>(coverage.width()));
            // The region dies with this iteration, so paint must not keep a reference to it.
            paint(layer, region);
        }
        return;
    }
    FastRingEngine fast(font, text, layers, picture, cache);
    for (const Layer &layer : layers)
        paint(layer, fast.layerCoverage(layer));
}

void paintColourGlyphs(QImage &picture, const TextFont &font, const QString &text,
                       const std::vector<Layer> &layers)
{
    if (layers.empty() || layers.back().rings.empty() || picture.isNull() || text.isEmpty())
        return;
    // Outlines are relative to this point, so the clip below is moved back by it: columns 0 to 199
    // with the face at 50 become -50 to 149.
    const QPoint face = layers.back().rings.front().point;
    // A long text's outlines are taken only where they meet the picture, as its raster's are.
    const std::shared_ptr<const TextOutlines> outlines =
        text.size() > TextRasterCache::kLongText
            ? std::make_shared<const TextOutlines>(textOutlines(font, text, picture.rect().translated(-face)))
            : keptTextOutlines(font, text);
    paintColourPictures(picture, outlines->pictures, layers);
}

void paintColourPictures(QImage &picture, const std::vector<ColourPicture> &pictures,
                         const std::vector<Layer> &layers)
{
    if (layers.empty() || layers.back().rings.empty() || picture.isNull() || pictures.empty())
        return;
    const QPoint face = layers.back().rings.front().point;
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A glyph at (4, -12) with the face at (50, 60) lands at (54, 48); where glyphs overlap, later
    // ones lie on top.
    for (const ColourPicture &colour : pictures)
        painter.drawImage(colour.topLeft + face, colour.pixels);
}

} // namespace glyfana
