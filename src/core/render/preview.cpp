/*
 * Draws the settings window's preview from the raw contents of its controls. The number boxes are
 * parsed and held to their ranges, then turned into a font and a stack of layers. Both public
 * picture functions end in one drawing routine, which paints the ground first, then the coverages,
 * then the colour glyphs; they differ in the engine and in whether a raster cache is used.
 */
#include "core/render/preview.h"

#include "core/render/effect_painting.h"
#include "core/render/ground_picture.h"
#include "core/render/ring_engine.h"

#include "core/render/layers.h"
#include "core/text/font_ranges.h"
#include "core/text/leading_number.h"
#include "core/text/make_font.h"
#include "core/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace glyfana {

namespace {

double heldTo(double value, ControlRange range)
{
    return std::clamp(value, double(range.low), double(range.high));
}

} // namespace

QString previewSample()
{
    return QString::fromUtf16(u"あA");
}

double previewSize(const QString &sizeText)
{
    return heldTo(leadingNumber(sizeText), kFontSizeRange);
}

double previewWidthPercent(const QString &widthText)
{
    return heldTo(leadingNumber(widthText), kFontWidthRange);
}

double previewAngle(const QString &angleText)
{
    return heldTo(leadingNumber(angleText), kFontAngleRange);
}

FontSpec previewFontSpec(const PreviewInputs &inputs)
{
    FontSpec fontSpec;
    fontSpec.FaceName = inputs.face;
    // The size is held to its range before it is reduced: 25 gives 7.5, rounded down to 7.
    fontSpec.Size = static_cast<float>(std::floor(previewSize(inputs.sizeText) * 3.0 / 10.0));
    fontSpec.Weight = 0;
    fontSpec.Bold = inputs.bold;
    fontSpec.Italic = inputs.italic;
    fontSpec.Underline = inputs.underline;
    fontSpec.StrikeOut = inputs.strikeOut;
    fontSpec.UpToDown = inputs.vertical;
    fontSpec.Escape = static_cast<float>(previewAngle(inputs.angleText));
    // Holding the width to its range comes before the cast, so that a huge typed number is not
    // narrowed to 16 bits.
    fontSpec.Aspect = static_cast<std::int16_t>(roundToWhole(previewWidthPercent(inputs.widthText)));
    return fontSpec;
}

namespace {

QImage drawPreview(const PreviewInputs &inputs, QSize inner, RingEngine engine, TextRasterCache *cache,
                   int scale)
{
    // A scale of zero or below draws as 1.
    scale = std::max(1, scale);
    // Negative sides become 0, and a QImage with an empty side is null, so such a preview returns
    // before anything is painted. An inner size of 100 × 50 at scale 2 draws 200 × 100.
    const QSize drawn = inner.expandedTo(QSize(0, 0)) * scale;
    QImage picture(drawn, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(toQColor(inputs.colours[0]));

    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    FontSpec fontSpec = previewFontSpec(inputs);
    // Scaled after the rounding down, so that the proportions hold: size 25 at scale 2 gives 7 × 2
    // = 14, where scaling first would give 15.
    fontSpec.Size *= static_cast<float>(scale);
    const TextFont font = MakeFont(fontSpec, logFont, pixelsPerPoint);

    const QPoint centre(drawn.width() / 2, drawn.height() / 2);
    // The extrusion keeps its steps of one pixel, as many more of them as the scale asks.
    const int steps = extrusionSteps(inputs.solid, previewSize(inputs.sizeText)) * scale;
    // The widths are worked out at scale 1 and then enlarged, as the font is, so outlines keep
    // their thickness relative to the letters.
    const RingWidths widths = scaledRingWidths(ringWidths(inputs.bordering), scale);
    const std::vector<Layer> layers =
        decorationLayers(inputs.decorationType, widths, steps, inputs.solid * scale, centre, inputs.rounded);
    // The blurs grow with every other length.
    LetteringEffects effects = inputs.effects;
    if (effects.glow)
        effects.glow->radius *= scale;
    effects.softShadow *= scale;
    // Drawn after the plain fill and before any coverage, so the lettering lies on top of it.
    if (effects.ground)
        drawGround(picture, *effects.ground);
    forEachPaintedCoverage(
        font, previewSample(), layers, inputs.decorationType, inputs.colours, effects, picture.size(), engine,
        cache, [&](const CoverageRegion &coverage, const CoveragePaint &paint) {
            // PaintedOver lets a blend leave out pixels that a later coverage hides fully, so each
            // coverage handed over here has to be painted, in order, into this same picture.
            paintCoverage(picture, coverage, paint, PictureKind::Opaque, LaterCoverages::PaintedOver);
        });
    paintColourGlyphs(picture, font, previewSample(), layers);
    return picture;
}

} // namespace

QImage previewPicture(const PreviewInputs &inputs, QSize inner, RingEngine engine, int scale)
{
    // With no cache, nothing is kept for the next call.
    return drawPreview(inputs, inner, engine, nullptr, scale);
}

QImage previewPicture(const PreviewInputs &inputs, QSize inner, TextRasterCache &cache, int scale)
{
    return drawPreview(inputs, inner, RingEngine::Fast, &cache, scale);
}

} // namespace glyfana
