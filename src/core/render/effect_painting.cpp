#include "core/render/effect_painting.h"

#include "core/render/coverage_blur.h"
#include "core/render/gradient_fill.h"
#include "core/render/pixel_blend.h"

#include <vector>

namespace glyfana {

void paintCoverage(QImage &picture, const CoverageRegion &coverage, const CoveragePaint &paint,
                   PictureKind kind)
{
    const QRect area = coverage.rect & picture.rect();
    if (area.isEmpty())
        return;
    const auto rowOf = [&](int row) { return coverage.row(row) + (area.left() - coverage.rect.left()); };
    const auto pixelsOf = [&](int row) {
        return reinterpret_cast<QRgb *>(picture.scanLine(row)) + area.left();
    };
    if (!paint.gradient) {
        for (int row = area.top(); row <= area.bottom(); ++row) {
            if (kind == PictureKind::Opaque)
                compositeRow(pixelsOf(row), rowOf(row), area.width(), paint.colour);
            else
                compositeOverRow(pixelsOf(row), rowOf(row), area.width(), paint.colour);
        }
        return;
    }
    const GradientRamp ramp(paint.colour, *paint.gradient, coveredBounds(coverage));
    for (int row = area.top(); row <= area.bottom(); ++row) {
        if (kind == PictureKind::Opaque)
            compositeRampRow(pixelsOf(row), rowOf(row), area.width(), ramp.row(area.left(), row));
        else
            compositeRampOverRow(pixelsOf(row), rowOf(row), area.width(), ramp.row(area.left(), row));
    }
}

void forEachPaintedCoverage(const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                            int decorationType, const ColourSet &colours, const LetteringEffects &effects,
                            QSize picture, RingEngine engine, TextRasterCache *cache,
                            const std::function<void(const CoverageRegion &, const CoveragePaint &)> &paint)
{
    const int glowRadius = effects.glow ? effects.glow->radius : 0;
    // Type 4 draws its shadow first, as its outermost layer.
    const int softShadow = decorationType == 4 ? effects.softShadow : 0;
    bool outermost = true;
    forEachLayerCoverage(
        font, text, layers, picture, engine, cache, [&](const Layer &layer, const CoverageRegion &coverage) {
            const auto slot = static_cast<std::size_t>(layer.colourSlot);
            const CoveragePaint layerPaint{colours[slot], effects.gradients[slot]};
            const bool first = outermost;
            outermost = false;
            if (first && glowRadius > 0)
                paint(blurCoverage(coverage, glowRadius), CoveragePaint{effects.glow->colour, {}});
            if (first && softShadow > 0)
                paint(blurCoverage(coverage, softShadow), layerPaint);
            else
                paint(coverage, layerPaint);
        });
}

} // namespace glyfana
