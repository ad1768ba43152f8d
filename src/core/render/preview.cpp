#include "core/render/preview.h"

#include "core/render/effect_painting.h"
#include "core/render/ground_picture.h"

#include "core/render/layers.h"
#include "core/text/leading_number.h"
#include "core/text/make_font.h"
#include "core/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace glyfana {

namespace {

double heldTo(double value, double low, double high)
{
    return std::clamp(value, low, high);
}

} // namespace

QString previewSample()
{
    return QString::fromUtf16(u"あA");
}

double previewSize(const QString &sizeText)
{
    return heldTo(leadingNumber(sizeText), 10.0, 100.0);
}

double previewWidthPercent(const QString &widthText)
{
    return heldTo(leadingNumber(widthText), 10.0, 300.0);
}

double previewAngle(const QString &angleText)
{
    return heldTo(leadingNumber(angleText), 0.0, 360.0);
}

FontSpec previewFontSpec(const PreviewInputs &inputs)
{
    FontSpec fontSpec;
    fontSpec.FaceName = inputs.face;
    fontSpec.Size = static_cast<float>(std::floor(previewSize(inputs.sizeText) * 3.0 / 10.0));
    fontSpec.Weight = 0;
    fontSpec.Bold = inputs.bold;
    fontSpec.Italic = inputs.italic;
    fontSpec.Underline = inputs.underline;
    fontSpec.StrikeOut = inputs.strikeOut;
    fontSpec.UpToDown = inputs.vertical;
    fontSpec.Escape = static_cast<float>(previewAngle(inputs.angleText));
    fontSpec.Aspect = static_cast<std::int16_t>(roundToWhole(previewWidthPercent(inputs.widthText)));
    return fontSpec;
}

namespace {

QImage drawPreview(const PreviewInputs &inputs, QSize inner, RingEngine engine, TextRasterCache *cache)
{
    QImage picture(inner.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(toQColor(inputs.colours[0]));

    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    const TextFont font = MakeFont(previewFontSpec(inputs), logFont, pixelsPerPoint);

    const QPoint centre(inner.width() / 2, inner.height() / 2);
    const int steps = extrusionSteps(inputs.solid, previewSize(inputs.sizeText));
    const std::vector<Layer> layers = decorationLayers(inputs.decorationType, ringWidths(inputs.bordering),
                                                       steps, inputs.solid, centre, inputs.rounded);
    if (inputs.effects.ground)
        drawGround(picture, *inputs.effects.ground);
    forEachPaintedCoverage(font, previewSample(), layers, inputs.decorationType, inputs.colours,
                           inputs.effects, picture.size(), engine, cache,
                           [&](const CoverageRegion &coverage, const CoveragePaint &paint) {
                               paintCoverage(picture, coverage, paint, PictureKind::Opaque);
                           });
    return picture;
}

} // namespace

QImage previewPicture(const PreviewInputs &inputs, QSize inner, RingEngine engine)
{
    return drawPreview(inputs, inner, engine, nullptr);
}

QImage previewPicture(const PreviewInputs &inputs, QSize inner, TextRasterCache &cache)
{
    return drawPreview(inputs, inner, RingEngine::Fast, &cache);
}

} // namespace glyfana
