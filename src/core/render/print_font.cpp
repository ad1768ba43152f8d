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

namespace glyfana {

QPoint imageReferencePoint(QSize picture, QPoint pictureOffsetTwips)
{
    const double twips = twipsPerPixel();
    const auto cx = wholeDivide(pictureOffsetTwips.x(), twips) + picture.width() / 2;
    const auto cy = wholeDivide(pictureOffsetTwips.y(), twips) + picture.height() / 2;
    return {static_cast<int>(cx), static_cast<int>(cy)};
}

TextFont letteringFont(const ImageDesign &design)
{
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

void paintLettering(QImage &image, PictureKind kind, const ImageDesign &design, int decorationType,
                    QPoint pictureOffsetTwips, RingEngine engine, TextRasterCache *cache, bool *cut)
{
    const TextFont font = letteringFont(design);
    const std::vector<Layer> layers = designLayers(design, decorationType, image.size(), pictureOffsetTwips);
    if (design.effects.ground)
        drawGround(image, *design.effects.ground);
    const auto paint = [&](const CoverageRegion &coverage, const CoveragePaint &how) {
        paintCoverage(image, coverage, how, kind, LaterCoverages::PaintedOver);
    };
    if (cache != nullptr || !cutToldByRaster(design, decorationType, engine) || image.isNull()) {
        if (cut != nullptr)
            *cut = letteringCutByPicture(design, decorationType, image.size(), pictureOffsetTwips, engine);
        forEachPaintedCoverage(font, design.ImageText, layers, decorationType, design.colours, design.effects,
                               image.size(), engine, cache, paint);
        paintColourGlyphs(image, font, design.ImageText, layers);
        return;
    }
    // Nothing blurred is painted: each layer is its coverage in its slot's colour, and the raster
    // they grow from tells the cut as well. Each layer's coverage is taken before the one under it
    // is painted, so that where painting costs more than a blend the pixels it covers fully are not
    // painted underneath.
    const bool hidesCovered = worthPaintingHiddenPixelsOnce(design.effects, decorationType);
    FastRingEngine fast(font, design.ImageText, layers, image.size());
    CoverageRegion current = layers.empty() ? CoverageRegion{} : fast.layerCoverage(layers.front());
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const bool last = index + 1 == layers.size();
        CoverageRegion next = last ? CoverageRegion{} : fast.layerCoverage(layers[index + 1]);
        const auto slot = static_cast<std::size_t>(layers[index].colourSlot);
        paint(current, CoveragePaint{design.colours[slot], design.effects.gradients[slot],
                                     last || !hidesCovered ? nullptr : &next});
        current = std::move(next);
    }
    if (cut != nullptr)
        *cut = layersRunPastPicture(fast, layers, image.size());
    // A short text's colour glyphs come from the outlines kept for it, as paintColourGlyphs takes
    // them; a long text's from the outlines the raster was drawn from, which hold every one that
    // reaches the picture.
    if (design.ImageText.size() <= TextRasterCache::kLongText)
        paintColourGlyphs(image, font, design.ImageText, layers);
    else
        paintColourPictures(image, fast.colourPictures(), layers);
}

namespace {

QImage groundOnly(const ImageDesign &design, QSize picture, bool transparent)
{
    QImage image(picture.expandedTo(QSize(0, 0)),
                 transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(transparent ? QColor(Qt::transparent) : toQColor(design.colours[0]));
    return image;
}

} // namespace

QImage PrintFont(const ImageDesign &design, int decorationType, QSize picture, QPoint pictureOffsetTwips,
                 RingEngine engine)
{
    QImage image = groundOnly(design, picture, false);
    if (!image.isNull())
        paintLettering(image, PictureKind::Opaque, design, decorationType, pictureOffsetTwips, engine,
                       nullptr);
    return image;
}

QImage PrintFont(const ImageDesign &design, int decorationType, QSize picture, TextRasterCache &cache,
                 QPoint pictureOffsetTwips)
{
    QImage image = groundOnly(design, picture, false);
    if (!image.isNull())
        paintLettering(image, PictureKind::Opaque, design, decorationType, pictureOffsetTwips,
                       RingEngine::Fast, &cache);
    return image;
}

PrintedPicture printFontTellingCut(const ImageDesign &design, int decorationType, QSize picture,
                                   QPoint pictureOffsetTwips, RingEngine engine, bool transparent)
{
    PrintedPicture printed{groundOnly(design, picture, transparent), false};
    if (printed.picture.isNull())
        printed.cut = letteringCutByPicture(design, decorationType, picture, pictureOffsetTwips, engine);
    else
        paintLettering(printed.picture, transparent ? PictureKind::Premultiplied : PictureKind::Opaque,
                       design, decorationType, pictureOffsetTwips, engine, nullptr, &printed.cut);
    return printed;
}

} // namespace glyfana
