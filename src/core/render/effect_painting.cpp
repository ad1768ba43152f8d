/*
 * Turns layer coverages into painted pixels. forEachPaintedCoverage obtains each layer's coverage,
 * adds the blurred glow and shadow for the first one, and hands the results in painting order to a
 * callback. paintCoverage blends one such coverage into a picture, while paintPlainCoverages
 * blends several single-colour ones row by row. Where the following coverage is known in advance,
 * it travels along as paintedNext so that the pixels it hides can be left out.
 */
#include "core/render/effect_painting.h"

#include "core/render/coverage_blur.h"
#include "core/render/fast_ring_engine.h"
#include "core/render/gradient_fill.h"
#include "core/render/pixel_blend.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace glyfana {

namespace {

// The next coverage's values along one row of the painted area, as far as it reaches there.
PaintedOver paintedOverRow(const CoverageRegion *next, QRect area, int row)
{
    if (next == nullptr || row < next->rect.top() || row > next->rect.bottom())
        return {};
    // The returned span counts from the area's left edge, the pointer from the coverage's own.
    // With an area of columns 10 to 15 and a next coverage of 12 to 20, begin is 12 and end 16, so
    // the span is 2 to 6 and the pointer is at the start of next's row.
    const int begin = std::max(area.left(), next->rect.left());
    const int end = std::min(area.right(), next->rect.right()) + 1;
    if (begin >= end)
        return {};
    return {next->row(row) + (begin - next->rect.left()), begin - area.left(), end - area.left()};
}

// The coverage's covered bounds, without reading it all when its ink touches every side of its
// rectangle, as the ring engine's mostly does.
QRect inkBounds(const CoverageRegion &coverage)
{
    const QRect &rect = coverage.rect;
    if (rect.isEmpty())
        return {};
    const auto rowInked = [&](int y) {
        const std::uint8_t *row = coverage.row(y);
        return std::any_of(row, row + rect.width(), [](std::uint8_t value) { return value != 0; });
    };
    const auto columnInked = [&](int x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (coverage.row(y)[x - rect.left()] != 0)
                return true;
        }
        return false;
    };
    // Ink on all four sides means that the bounds cannot be smaller than the rectangle. One clear
    // side is enough to need the full search below.
    if (rowInked(rect.top()) && rowInked(rect.bottom()) && columnInked(rect.left()) &&
        columnInked(rect.right()))
        return rect;
    return coveredBounds(coverage);
}

} // namespace

bool worthPaintingHiddenPixelsOnce(const LetteringEffects &effects, int decorationType)
{
    const bool anyGradient = std::any_of(effects.gradients.begin(), effects.gradients.end(),
                                         [](const auto &gradient) { return gradient.has_value(); });
    // A soft shadow counts only with type 4, as no other type blurs one.
    return anyGradient || effects.glow || (decorationType == 4 && effects.softShadow > 0);
}

void paintCoverage(QImage &picture, const CoverageRegion &coverage, const CoveragePaint &paint,
                   PictureKind kind, LaterCoverages later)
{
    // Coverage and picture may each stick out beyond the other; the row pointers below both start
    // at the left edge of their overlap.
    const QRect area = coverage.rect & picture.rect();
    if (area.isEmpty())
        return;
    // Hidden pixels may be skipped only if the caller promises to paint the next coverage as well;
    // otherwise they would keep what the picture held before.
    const CoverageRegion *next = later == LaterCoverages::PaintedOver ? paint.paintedNext : nullptr;
    const auto rowOf = [&](int row) { return coverage.row(row) + (area.left() - coverage.rect.left()); };
    const auto pixelsOf = [&](int row) {
        return reinterpret_cast<QRgb *>(picture.scanLine(row)) + area.left();
    };
    if (!paint.gradient) {
        for (int row = area.top(); row <= area.bottom(); ++row) {
            const PaintedOver over = paintedOverRow(next, area, row);
            if (kind == PictureKind::Opaque)
                compositeRow(pixelsOf(row), rowOf(row), area.width(), paint.colour, over);
            else
                compositeOverRow(pixelsOf(row), rowOf(row), area.width(), paint.colour, over);
        }
        return;
    }
    // The ramp spans the ink of the whole coverage, not the clipped area, so cutting at the
    // picture's edge does not shift its colours.
    const GradientRamp ramp(paint.colour, *paint.gradient, inkBounds(coverage));
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const PaintedOver over = paintedOverRow(next, area, row);
        if (kind == PictureKind::Opaque)
            compositeRampRow(pixelsOf(row), rowOf(row), area.width(), ramp.row(area.left(), row), over);
        else
            compositeRampOverRow(pixelsOf(row), rowOf(row), area.width(), ramp.row(area.left(), row), over);
    }
}

void paintPlainCoverages(QImage &picture, const std::vector<PlainCoverage> &coverages, PictureKind kind,
                         std::optional<QRgb> flatGround)
{
    // Stays empty when there are no coverages or none meets the picture; each row then takes the
    // branch that fills it with the flat ground or leaves it alone.
    QRect reach;
    for (const PlainCoverage &plain : coverages)
        reach |= plain.coverage->rect;
    reach &= picture.rect();
    std::vector<RowLayer> layers;
    layers.reserve(coverages.size());
    for (int row = 0; row < picture.height(); ++row) {
        auto *pixels = reinterpret_cast<QRgb *>(picture.scanLine(row));
        if (row < reach.top() || row > reach.bottom()) {
            if (flatGround)
                std::fill(pixels, pixels + picture.width(), *flatGround);
            continue;
        }
        // Clearing keeps the reserved capacity, and a row adds at most one entry per coverage, so
        // no row allocates.
        layers.clear();
        for (const PlainCoverage &plain : coverages) {
            const QRect &rect = plain.coverage->rect;
            if (row < rect.top() || row > rect.bottom())
                continue;
            const int begin = std::max(rect.left(), 0);
            const int end = std::min(rect.right() + 1, picture.width());
            // The last two pointers bound the coverage's whole value buffer, not just this row.
            if (begin < end)
                layers.push_back({plain.coverage->row(row) + (begin - rect.left()), begin, end, plain.colour,
                                  plain.coverage->values.data(),
                                  plain.coverage->values.data() + plain.coverage->values.size()});
        }
        // The count can be zero, as in a gap between two coverages one above the other. The call
        // is still made, because a flat ground has to be laid there too.
        const auto count = static_cast<int>(layers.size());
        if (kind == PictureKind::Opaque)
            compositeLayersRow(pixels, picture.width(), layers.data(), count, flatGround);
        else
            compositeLayersOverRow(pixels, picture.width(), layers.data(), count, flatGround);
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
    // Nothing a blur spreads beyond the picture is ever painted.
    const QRect pictureRect(QPoint(0, 0), picture);
    const auto paintLayer = [&](std::size_t index, const CoverageRegion &coverage,
                                const CoverageRegion *next) {
        // One slot number indexes both the colours and the five gradients, so it must lie within 0
        // to 4.
        const auto slot = static_cast<std::size_t>(layers[index].colourSlot);
        const CoveragePaint layerPaint{colours[slot], effects.gradients[slot], next};
        // Only the first layer, the outermost, takes a glow or a blurred shadow.
        if (index > 0 || (glowRadius == 0 && softShadow == 0)) {
            paint(coverage, layerPaint);
            return;
        }
        // A gradient spans the blurred shadow's own bounds, beyond the picture too, so that one is
        // blurred whole.
        const CoverageRegion shadow = softShadow == 0       ? CoverageRegion{}
                                      : layerPaint.gradient ? blurCoverage(coverage, softShadow)
                                                            : blurCoverage(coverage, softShadow, pictureRect);
        // With no soft shadow, shadow is empty and the hard coverage stands in for it.
        const CoverageRegion &outermost = softShadow > 0 ? shadow : coverage;
        // The glow is blurred from the hard coverage even when the shadow is soft, so the two
        // blurs do not add up. It goes first, with the outermost coverage named as the one that
        // will hide it.
        if (glowRadius > 0)
            paint(blurCoverage(coverage, glowRadius, pictureRect),
                  CoveragePaint{effects.glow->colour, {}, &outermost});
        paint(outermost, layerPaint);
    };

    if (engine == RingEngine::Fast && worthPaintingHiddenPixelsOnce(effects, decorationType)) {
        // Each layer's coverage is taken before the one under it is painted.
        FastRingEngine fast(font, text, layers, picture, cache);
        CoverageRegion current = layers.empty() ? CoverageRegion{} : fast.layerCoverage(layers.front());
        for (std::size_t index = 0; index < layers.size(); ++index) {
            const bool last = index + 1 == layers.size();
            // The paint before this one's end gets a pointer to this local, so the callback may
            // use paintedNext only during its call and must not keep it.
            CoverageRegion next = last ? CoverageRegion{} : fast.layerCoverage(layers[index + 1]);
            paintLayer(index, current, last ? nullptr : &next);
            // Moving has to wait until the layer is painted, since both regions are read until
            // then. Two layers' coverages are held at a time.
            current = std::move(next);
        }
        return;
    }
    // The callback is not told a layer's position, so the calls are counted. The glow and shadow
    // fall on the right layer only as long as coverages arrive in the order of layers.
    std::size_t index = 0;
    forEachLayerCoverage(
        font, text, layers, picture, engine, cache,
        [&](const Layer &, const CoverageRegion &coverage) { paintLayer(index++, coverage, nullptr); });
}

} // namespace glyfana
