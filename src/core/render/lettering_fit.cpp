#include "core/render/lettering_fit.h"

#include "core/render/fast_ring_engine.h"
#include "core/render/layers.h"
#include "core/render/round_dilation.h"
#include "core/render/text_outlines.h"
#include "core/render/transparent_picture.h"
#include "core/text/make_font.h"
#include "core/text/rounding.h"
#include "core/text/units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glyfana {

namespace {

// Caps a grown probe's area as well as its sides: with one side near 65536, the other can reach
// only about 4096.
constexpr qint64 kMeasurePixels = qint64(1) << 28;

int twipsPerWholePixel()
{
    return static_cast<int>(std::max<std::int64_t>(1, roundToWhole(twipsPerPixel())));
}

// The picture offset that puts a picture's reference point at this pixel.
QPoint offsetPlacingReference(QSize picture, QPoint reference)
{
    // This reverses imageReferencePoint: at 15 twips a pixel, a picture 101 wide with its
    // reference at 60 gives (60 - 50) * 15 = 150, and 150 / 15 + 50 is 60 again.
    const int twips = twipsPerWholePixel();
    return {(reference.x() - picture.width() / 2) * twips, (reference.y() - picture.height() / 2) * twips};
}

// Where the lettering may lie around its reference point, from the glyphs' own measures: the
// text's ink box grown by every ring and the effects' reach. Laying the text out is the only cost; slack
// covers what the measures leave out (synthetic bold's stroke, antialiasing, rounding).
struct MeasuredReach
{
    QRect lettering;
    int rings = 0; // how far any ring reaches from the text
    int slack = 0;
};

constexpr qsizetype kMeasuredTextLength = 4000;

// Without measure, only the rings' reach and the slack are found.
MeasuredReach measuredReach(const ImageDesign &design, int decorationType, bool measure = true)
{
    const TextFont font = letteringFont(design);
    const QRect text = measure ? textOutlines(font, design.ImageText, QRect()).beyond : QRect();
    MeasuredReach reach;
    reach.slack =
        static_cast<int>(std::ceil(font.font.pixelSize() * std::max(1.0, font.widthScale) / 4.0)) + 4;
    const int steps = extrusionSteps(design.Solid, static_cast<double>(design.ImageSpec.Size));
    for (const Layer &layer :
         decorationLayers(decorationType, ringWidths(design.Bordering), steps, design.Solid, QPoint(0, 0))) {
        for (const Ring &ring : layer.rings) {
            const int halfSide = std::max(0, static_cast<int>(static_cast<std::int16_t>(ring.halfSide)));
            reach.rings = std::max(reach.rings,
                                   halfSide + std::max(std::abs(ring.point.x()), std::abs(ring.point.y())));
            if (!text.isEmpty())
                reach.lettering |=
                    text.translated(ring.point).adjusted(-halfSide, -halfSide, halfSide, halfSide);
        }
    }
    // A glow or a soft shadow reaches past its layer by its radius.
    const int effects = design.effects.reach();
    reach.rings += effects;
    if (!reach.lettering.isEmpty())
        reach.lettering.adjust(-effects, -effects, effects, effects);
    return reach;
}

// The bounds of the ink drawn on a picture, and whether the text has ink outside the plane that
// the picture's rings show (beyond is then true and bounds tell nothing of it).
struct ProbedInk
{
    QRect bounds;
    bool beyond = false;
};

ProbedInk probeInk(const ImageDesign &design, int decorationType, QSize picture, QPoint pictureOffsetTwips,
                   RingEngine engine)
{
    const TextFont font = letteringFont(design);
    const int steps = extrusionSteps(design.Solid, static_cast<double>(design.ImageSpec.Size));
    const QPoint reference = imageReferencePoint(picture, pictureOffsetTwips);
    const std::vector<Layer> layers = decorationLayers(decorationType, ringWidths(design.Bordering), steps,
                                                       design.Solid, reference, design.Rounded);
    const QRect whole(QPoint(0, 0), picture);
    ProbedInk probed;
    // A glow or a soft shadow paints past its layer's ink: the bounds are those of what is painted.
    if (engine == RingEngine::Reference || design.effects.reach() > 0) {
        probed.bounds = letteringBounds(design, decorationType, picture, pictureOffsetTwips, engine);
        probed.beyond = !textOutlines(font, design.ImageText, whole.translated(-reference)).beyond.isEmpty();
        return probed;
    }
    FastRingEngine fast(font, design.ImageText, layers, picture);
    for (const Layer &layer : layers)
        probed.bounds |= coveredBounds(fast.layerCoverage(layer)) & whole;
    probed.beyond = fast.textBeyondReach();
    return probed;
}

} // namespace

std::optional<LetteringExtent> letteringExtent(const ImageDesign &design, int decorationType,
                                               RingEngine engine)
{
    const MeasuredReach reach = measuredReach(design, decorationType);
    if (reach.lettering.isEmpty())
        return std::nullopt;
    const QRect expected = reach.lettering.adjusted(-reach.slack, -reach.slack, reach.slack, reach.slack);
    const auto fits = [](QSize half) {
        return 2 * qint64(half.width()) + 1 <= kMeasureSide &&
               2 * qint64(half.height()) + 1 <= kMeasureSide &&
               (2 * qint64(half.width()) + 1) * (2 * qint64(half.height()) + 1) <= kMeasurePixels;
    };
    QSize half(std::max(std::abs(expected.left()), std::abs(expected.right())),
               std::max(std::abs(expected.top()), std::abs(expected.bottom())));
    // Lettering too large to measure whole is told by its measures alone, never drawn.
    if (!fits(half))
        return LetteringExtent{reach.lettering, false};
    for (;;) {
        const QSize probe(2 * half.width() + 1, 2 * half.height() + 1);
        const QPoint reference(half.width(), half.height());
        const QRect bounds =
            letteringBounds(design, decorationType, probe, offsetPlacingReference(probe, reference), engine);
        if (bounds.isEmpty())
            return std::nullopt;
        const bool wider = bounds.left() == 0 || bounds.right() == probe.width() - 1;
        const bool taller = bounds.top() == 0 || bounds.bottom() == probe.height() - 1;
        const LetteringExtent extent{bounds.translated(-reference), true};
        if (!wider && !taller)
            return extent;
        const QSize grown(wider ? 2 * half.width() : half.width(),
                          taller ? 2 * half.height() : half.height());
        if (!fits(grown))
            return LetteringExtent{extent.bounds, false};
        half = grown;
    }
}

std::optional<MeasuredBox> measuredLetteringBox(const ImageDesign &design, int decorationType)
{
    const MeasuredReach reach = measuredReach(design, decorationType);
    if (reach.lettering.isEmpty())
        return std::nullopt;
    const TextFont font = letteringFont(design);
    const double em = font.font.pixelSize() * std::max(1.0, font.widthScale);
    return MeasuredBox{reach.lettering, reach.slack + static_cast<int>(std::ceil(em))};
}

std::optional<FittedPicture> fitPictureSize(const ImageDesign &design, int decorationType, int margin,
                                            RingEngine engine)
{
    const std::optional<LetteringExtent> extent = letteringExtent(design, decorationType, engine);
    if (!extent)
        return std::nullopt;
    // With ink from -30 to 50 and margin 5, kept runs from -35 to 55: the picture is 91 wide and
    // its reference lies at 35, which puts the first ink pixel at 5.
    const QRect kept = extent->bounds.adjusted(-margin, -margin, margin, margin);
    const QSize picture = kept.size();
    return FittedPicture{picture, offsetPlacingReference(picture, -kept.topLeft()), extent->complete};
}

std::optional<QSize> fittedBoxSize(const ImageDesign &design, int decorationType, int margin,
                                   QPoint pictureOffsetTwips, RingEngine engine)
{
    const std::optional<LetteringExtent> extent = letteringExtent(design, decorationType, engine);
    if (!extent)
        return std::nullopt;
    const QRect &ink = extent->bounds;
    // The reference point moves by half of each pixel the picture grows, so the smallest fitting
    // size is searched from the ink's own size upwards.
    const auto smallest = [margin](int offset, int low, int high) {
        // With offset 0, ink from -10 to 20 and no margin, the search starts at 31 but stops at
        // 41, where the reference is 20 and the ink ends on the last pixel, 40. It ends because
        // each two pixels of growth add one on both sides of the reference.
        for (int side = high - low + 1 + 2 * margin;; ++side) {
            const int reference = offset + side / 2;
            if (reference + low >= margin && reference + high <= side - 1 - margin)
                return side;
        }
    };
    const double twips = twipsPerPixel();
    const int offsetX = static_cast<int>(wholeDivide(pictureOffsetTwips.x(), twips));
    const int offsetY = static_cast<int>(wholeDivide(pictureOffsetTwips.y(), twips));
    return QSize(smallest(offsetX, ink.left(), ink.right()), smallest(offsetY, ink.top(), ink.bottom()));
}

namespace {

// Whether a round ring grown from the raster, moved by shift, covers any pixel of the picture's
// outside: only the strips beside the edges that its reach passes are grown.
bool roundRingPasses(const CoverageRegion &text, int halfSide, QPoint shift, QRect picture)
{
    const QRect ink = text.rect.translated(shift);
    if (!picture.contains(ink))
        return true; // a ring holds the text it grows
    const int reach = roundReach(halfSide);
    const QRect grown = ink.adjusted(-reach, -reach, reach, reach);
    const QRect strips[] = {
        QRect(QPoint(grown.left(), grown.top()), QPoint(picture.left() - 1, grown.bottom())),
        QRect(QPoint(picture.right() + 1, grown.top()), QPoint(grown.right(), grown.bottom())),
        QRect(QPoint(grown.left(), grown.top()), QPoint(grown.right(), picture.top() - 1)),
        QRect(QPoint(grown.left(), picture.bottom() + 1), QPoint(grown.right(), grown.bottom())),
    };
    for (const QRect &strip : strips) {
        if (!strip.isEmpty() &&
            !coveredBounds(roundDilation(text, halfSide, strip.translated(-shift))).isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool cutToldByRaster(const ImageDesign &design, int decorationType, RingEngine engine)
{
    const bool glow = design.effects.glow && design.effects.glow->radius > 0;
    const bool softShadow = decorationType == 4 && design.effects.softShadow > 0;
    return engine == RingEngine::Fast && !glow && !softShadow;
}

bool layersRunPastPicture(const FastRingEngine &engine, const std::vector<Layer> &layers, QSize picture)
{
    if (engine.textBeyondReach())
        return true;
    const CoverageRegion &text = engine.textRaster();
    if (text.isEmpty())
        return false;
    const QRect canvas(QPoint(0, 0), picture);
    for (const Layer &layer : layers) {
        for (const Ring &ring : layer.rings) {
            // Half-sides are 16-bit, as the rings are drawn.
            const int halfSide = static_cast<std::int16_t>(ring.halfSide);
            if (halfSide < 0)
                continue;
            if (layer.rounded ? roundRingPasses(text, halfSide, ring.point, canvas)
                              : !canvas.contains(text.rect.translated(ring.point)
                                                     .adjusted(-halfSide, -halfSide, halfSide, halfSide)))
                return true;
        }
    }
    return false;
}

bool letteringCutByPicture(const ImageDesign &design, int decorationType, QSize picture,
                           QPoint pictureOffsetTwips, RingEngine engine)
{
    const QPoint reference = imageReferencePoint(picture, pictureOffsetTwips);
    const QRect canvas(QPoint(0, 0), picture);
    // Measuring lays the whole text out; past a few thousand characters the probe below, which
    // lays out only the lines near the canvas, costs less than the measure would save.
    const bool measureFirst = design.ImageText.size() <= kMeasuredTextLength;
    const MeasuredReach reach = measuredReach(design, decorationType, measureFirst);
    const int slack = reach.slack;
    if (measureFirst &&
        (reach.lettering.isEmpty() ||
         canvas.contains(reach.lettering.translated(reference).adjusted(-slack, -slack, slack, slack))))
        return false;
    if (cutToldByRaster(design, decorationType, engine) && !canvas.isEmpty()) {
        const std::vector<Layer> layers = designLayers(design, decorationType, picture, pictureOffsetTwips);
        const FastRingEngine fast(letteringFont(design), design.ImageText, layers, picture);
        return layersRunPastPicture(fast, layers, picture);
    }
    // Only the canvas and a band around it as wide as the rings reach are drawn: ink there decides,
    // and text beyond the band is ink outside the canvas in the face itself.
    const int band = reach.rings + slack;
    const QRect probe = canvas.adjusted(-band, -band, band, band);
    const ProbedInk ink = probeInk(design, decorationType, probe.size(),
                                   offsetPlacingReference(probe.size(), reference - probe.topLeft()), engine);
    return ink.beyond || (!ink.bounds.isEmpty() && !canvas.contains(ink.bounds.translated(probe.topLeft())));
}

} // namespace glyfana
