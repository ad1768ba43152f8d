#include "core/render/print_font.h"

#include "core/render/effect_painting.h"
#include "core/render/ground_picture.h"
#include "core/render/layers.h"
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

namespace {

QImage printFont(const ImageDesign &design, int decorationType, QSize picture, QPoint pictureOffsetTwips,
                 RingEngine engine, TextRasterCache *cache)
{
    QImage image(picture.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image.fill(toQColor(design.colours[0]));
    if (image.isNull())
        return image;

    const TextFont font = letteringFont(design);

    const int steps = extrusionSteps(design.Solid, static_cast<double>(design.ImageSpec.Size));
    const std::vector<Layer> layers =
        decorationLayers(decorationType, ringWidths(design.Bordering), steps, design.Solid,
                         imageReferencePoint(picture, pictureOffsetTwips), design.Rounded);
    if (design.effects.ground)
        drawGround(image, *design.effects.ground);
    forEachPaintedCoverage(
        font, design.ImageText, layers, decorationType, design.colours, design.effects, image.size(), engine,
        cache, [&](const CoverageRegion &coverage, const CoveragePaint &paint) {
            paintCoverage(image, coverage, paint, PictureKind::Opaque, LaterCoverages::PaintedOver);
        });
    paintColourGlyphs(image, font, design.ImageText, layers);
    return image;
}

} // namespace

QImage PrintFont(const ImageDesign &design, int decorationType, QSize picture, QPoint pictureOffsetTwips,
                 RingEngine engine)
{
    return printFont(design, decorationType, picture, pictureOffsetTwips, engine, nullptr);
}

QImage PrintFont(const ImageDesign &design, int decorationType, QSize picture, TextRasterCache &cache,
                 QPoint pictureOffsetTwips)
{
    return printFont(design, decorationType, picture, pictureOffsetTwips, RingEngine::Fast, &cache);
}

} // namespace glyfana
