#include "core/render/print_font.h"

#include "core/render/effect_painting.h"
#include "core/render/fast_ring_engine.h"
#include "core/render/ground_picture.h"
#include "core/render/layers.h"
#include "core/render/lettering_fit.h"
#include "core/render/ring_engine.h"
#include "core/text/make_font.h"
#include "core/text/rounding.h"
#include "core/text/units.h"

#include <optional>
#include <vector>

namespace glyfana {

QPoint imageReferencePoint(QSize picture, QPoint pictureOffsetTwips)
{
    const double twips = twipsPerPixel();
    // At 15 twips a pixel the default offset of 360 adds 24 pixels vertically, so a picture 200
    // high has its reference at 124, not 100.
    const auto cx = wholeDivide(pictureOffsetTwips.x(), twips) + picture.width() / 2;
    const auto cy = wholeDivide(pictureOffsetTwips.y(), twips) + picture.height() / 2;
    return {static_cast<int>(cx), static_cast<int>(cy)};
}

TextFont letteringFont(const ImageDesign &design)
{
    // The changes are made on a copy, so the design keeps its own weight and character set.
    FontSpec fontSpec = design.ImageSpec;
    fontSpec.Weight = 0;
    fontSpec.CharSet.reset();
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    return MakeFont(fontSpec, logFont, pixelsPerPoint);
}

std::vector<Layer> designLayers(const ImageDesign &design, int decorationType, QSize picture,
                                QPoint pictureOffsetTwips)
{
    const int steps = extrusionSteps(design.Solid, static_cast<double>(design.ImageSpec.Size));
    return decorationLayers(decorationType, ringWidths(design.Bordering), steps, design.Solid,
                            imageReferencePoint(picture, pictureOffsetTwips), design.Rounded);
}

namespace {

// The pixel a picture of this format holds when it is filled with the colour.
QRgb filledPixel(QImage::Format format, const QColor &colour)
{
    QImage one(1, 1, format);
    one.fill(colour);
    return *reinterpret_cast<const QRgb *>(one.constScanLine(0));
}

} // namespace

void paintLettering(QImage &image, PictureKind kind, const ImageDesign &design, int decorationType,
                    QPoint pictureOffsetTwips, RingEngine engine, TextRasterCache *cache, bool *cut)
{
    const TextFont font = letteringFont(design);
    const std::vector<Layer> layers = designLayers(design, decorationType, image.size(), pictureOffsetTwips);
    const QColor groundColour =
        kind == PictureKind::Opaque ? toQColor(design.colours[0]) : QColor(Qt::transparent);
    const bool groundPicture = design.effects.ground && !design.effects.ground->image.isNull();
    const auto paintGround = [&] {
        image.fill(groundColour);
        if (groundPicture)
            drawGround(image, *design.effects.ground);
    };
    const auto paint = [&](const CoverageRegion &coverage, const CoveragePaint &how) {
        paintCoverage(image, coverage, how, kind, LaterCoverages::PaintedOver);
    };
    if (!cutToldByRaster(design, decorationType, engine) || image.isNull()) {
        paintGround();
        if (cut != nullptr)
            *cut = letteringCutByPicture(design, decorationType, image.size(), pictureOffsetTwips, engine);
        forEachPaintedCoverage(font, design.ImageText, layers, decorationType, design.colours, design.effects,
                               image.size(), engine, cache, paint);
        paintColourGlyphs(image, font, design.ImageText, layers);
        return;
    }
    // Nothing blurred is painted: each layer is its coverage in its slot's colour, and the raster
    // they grow from tells the cut as well (unless it came from the cache).
    FastRingEngine fast(font, design.ImageText, layers, image.size(), cache);
    if (!worthPaintingHiddenPixelsOnce(design.effects, decorationType)) {
        // Plain colours only: every layer's coverage is taken first, then all are painted in one
        // pass, with the ground too when it is one colour, so that each pixel is written once.
        std::vector<CoverageRegion> coverages;
        coverages.reserve(layers.size());
        std::vector<PlainCoverage> plain;
        plain.reserve(layers.size());
        for (const Layer &layer : layers) {
            coverages.push_back(fast.layerCoverage(layer));
            plain.push_back({&coverages.back(), design.colours[static_cast<std::size_t>(layer.colourSlot)]});
        }
        std::optional<QRgb> flatGround;
        if (groundPicture)
            paintGround();
        else
            flatGround = filledPixel(image.format(), groundColour);
        paintPlainCoverages(image, plain, kind, flatGround);
    } else {
        paintGround();
        // Each layer's coverage is taken before the one under it is painted, so that where
        // painting costs more than a blend the pixels it covers fully are not painted underneath.
        CoverageRegion current = layers.empty() ? CoverageRegion{} : fast.layerCoverage(layers.front());
        for (std::size_t index = 0; index < layers.size(); ++index) {
            const bool last = index + 1 == layers.size();
            CoverageRegion next = last ? CoverageRegion{} : fast.layerCoverage(layers[index + 1]);
            const auto slot = static_cast<std::size_t>(layers[index].colourSlot);
            paint(current, CoveragePaint{design.colours[slot], design.effects.gradients[slot],
                                         last ? nullptr : &next});
            current = std::move(next);
        }
    }
    if (cut != nullptr)
        *cut = cache != nullptr
                   ? letteringCutByPicture(design, decorationType, image.size(), pictureOffsetTwips, engine)
                   : layersRunPastPicture(fast, layers, image.size());
    // A short text's colour glyphs come from the outlines kept for it, as paintColourGlyphs takes
    // them; a long text's from the outlines the raster was drawn from, which hold every one that
    // reaches the picture (a raster from the cache keeps none).
    if (cache != nullptr || design.ImageText.size() <= TextRasterCache::kLongText)
        paintColourGlyphs(image, font, design.ImageText, layers);
    else
        paintColourPictures(image, fast.colourPictures(), layers);
}

namespace {

// A picture of the size whose pixels paintLettering paints all of, ground first.
QImage unpaintedPicture(QSize picture, bool transparent)
{
    return QImage(picture.expandedTo(QSize(0, 0)),
                  transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

QImage PrintFont(const ImageDesign &design, int decorationType, QSize picture, QPoint pictureOffsetTwips,
                 RingEngine engine)
{
    QImage image = unpaintedPicture(picture, false);
    if (!image.isNull())
        paintLettering(image, PictureKind::Opaque, design, decorationType, pictureOffsetTwips, engine,
                       nullptr);
    return image;
}

QImage PrintFont(const ImageDesign &design, int decorationType, QSize picture, TextRasterCache &cache,
                 QPoint pictureOffsetTwips)
{
    QImage image = unpaintedPicture(picture, false);
    if (!image.isNull())
        paintLettering(image, PictureKind::Opaque, design, decorationType, pictureOffsetTwips,
                       RingEngine::Fast, &cache);
    return image;
}

PrintedPicture printFontTellingCut(const ImageDesign &design, int decorationType, QSize picture,
                                   QPoint pictureOffsetTwips, RingEngine engine, bool transparent)
{
    PrintedPicture printed{unpaintedPicture(picture, transparent), false};
    if (printed.picture.isNull())
        printed.cut = letteringCutByPicture(design, decorationType, picture, pictureOffsetTwips, engine);
    else
        paintLettering(printed.picture, transparent ? PictureKind::Premultiplied : PictureKind::Opaque,
                       design, decorationType, pictureOffsetTwips, engine, nullptr, &printed.cut);
    return printed;
}

} // namespace glyfana
