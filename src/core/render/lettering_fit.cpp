#include "core/render/lettering_fit.h"

#include "core/render/layers.h"
#include "core/render/transparent_picture.h"
#include "core/text/make_font.h"
#include "core/text/rounding.h"
#include "core/text/units.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace glyfana {

namespace {

constexpr qint64 kMeasurePixels = qint64(1) << 28;

int twipsPerWholePixel()
{
    return static_cast<int>(std::max<std::int64_t>(1, roundToWhole(twipsPerPixel())));
}

// The picture offset that puts a picture's reference point at this pixel.
QPoint offsetPlacingReference(QSize picture, QPoint reference)
{
    const int twips = twipsPerWholePixel();
    return {(reference.x() - picture.width() / 2) * twips, (reference.y() - picture.height() / 2) * twips};
}

// Half the width and height of a box that holds the lettering around its reference point by the
// font's own measures, rings, extrusion and the effects' reach included: generous, so that measuring rarely
// regrows.
QSize estimatedHalfExtent(const ImageDesign &design, int decorationType)
{
    const TextFont font = letteringFont(design);
    const QFontMetricsF metrics(font.font);
    const QStringList lines = design.ImageText.split(QLatin1Char('\n'));
    double longest = 0.0;
    for (const QString &line : lines)
        longest = std::max(longest, font.vertical ? metrics.height() * static_cast<double>(line.size())
                                                  : metrics.horizontalAdvance(line) * font.widthScale);
    const double across = metrics.lineSpacing() * static_cast<double>(lines.size());
    const double along = longest + metrics.height();
    const double width = font.vertical ? across : along;
    const double height = font.vertical ? along : across;
    const double radians = font.angle * M_PI / 180.0;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const int rings = decorationType < 0 || decorationType > 5
                          ? 0
                          : ringWidths(design.Bordering).wide + 2 +
                                extrusionSteps(design.Solid, static_cast<double>(design.ImageSpec.Size)) +
                                design.Solid + design.effects.reach();
    return {static_cast<int>(std::ceil((width * c + height * s) / 2)) + rings + 8,
            static_cast<int>(std::ceil((width * s + height * c) / 2)) + rings + 8};
}

} // namespace

std::optional<LetteringExtent> letteringExtent(const ImageDesign &design, int decorationType,
                                               RingEngine engine)
{
    QSize half = estimatedHalfExtent(design, decorationType);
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
        if (2 * qint64(grown.width()) + 1 > kMeasureSide || 2 * qint64(grown.height()) + 1 > kMeasureSide ||
            (2 * qint64(grown.width()) + 1) * (2 * qint64(grown.height()) + 1) > kMeasurePixels)
            return LetteringExtent{extent.bounds, false};
        half = grown;
    }
}

std::optional<FittedPicture> fitPictureSize(const ImageDesign &design, int decorationType, int margin,
                                            RingEngine engine)
{
    const std::optional<LetteringExtent> extent = letteringExtent(design, decorationType, engine);
    if (!extent)
        return std::nullopt;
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

bool letteringCutByPicture(const ImageDesign &design, int decorationType, QSize picture,
                           QPoint pictureOffsetTwips, RingEngine engine)
{
    const QPoint reference = imageReferencePoint(picture, pictureOffsetTwips);
    const QSize half = estimatedHalfExtent(design, decorationType);
    const QRect canvas(QPoint(0, 0), picture);
    const QRect estimate(reference.x() - half.width(), reference.y() - half.height(), 2 * half.width() + 1,
                         2 * half.height() + 1);
    if (canvas.contains(estimate))
        return false;
    const std::optional<LetteringExtent> extent = letteringExtent(design, decorationType, engine);
    return extent && !canvas.contains(extent->bounds.translated(reference));
}

} // namespace glyfana
