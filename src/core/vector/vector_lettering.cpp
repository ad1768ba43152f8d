#include "core/vector/vector_lettering.h"

#include "core/render/gradient_fill.h"

#include "core/render/layers.h"
#include "core/render/scan_conversion.h"
#include "core/render/text_outlines.h"
#include "core/render/transparent_picture.h"
#include "core/vector/polygon_operations.h"

#include <QLinearGradient>

#include <algorithm>
#include <map>
#include <utility>

namespace glyfana {

namespace {

// Curves become straight pieces at most this far from them, in pixels: arcs of round rings as
// the text's own curves are.
constexpr double kFlatness = 0.05;
// Points closer than this to their neighbours, or to the line between them, are dropped; contours
// of less area than this (square pixels) are slivers.
constexpr double kSimplifyDistance = 0.02;
constexpr double kSliverArea = 0.01;

VectorPoint subpixels(QPoint point)
{
    return {std::int64_t{point.x()} * kSubpixels, std::int64_t{point.y()} * kSubpixels};
}

VectorBox subpixelBox(QRect rect)
{
    return {std::int64_t{rect.left()} * kSubpixels, std::int64_t{rect.top()} * kSubpixels,
            (std::int64_t{rect.right()} + 1) * kSubpixels, (std::int64_t{rect.bottom()} + 1) * kSubpixels};
}

// Rings of one half-side whose points step by (1, 1), as the extrusion lays them.
struct RingRun
{
    int halfSide = 0;
    QPoint first;
    QPoint last;
};

std::vector<RingRun> runsOf(const Layer &layer)
{
    std::vector<RingRun> runs;
    for (const Ring &ring : layer.rings) {
        if (ring.halfSide < 0)
            continue;
        if (!runs.empty() && runs.back().halfSide == ring.halfSide &&
            ring.point == runs.back().last + QPoint(1, 1)) {
            runs.back().last = ring.point;
            continue;
        }
        runs.push_back({ring.halfSide, ring.point, ring.point});
    }
    return runs;
}

VectorContour square(int halfSide)
{
    const std::int64_t w = std::int64_t{halfSide} * kSubpixels;
    return {{-w, -w}, {w, -w}, {w, w}, {-w, w}};
}

// The text (anchored at the origin) as a run of rings paints it: moved to the run's first point
// and swept down to its last, then grown. Sweeps are kept by their ends, since the extrusion's
// three layers share one.
class RunAreas
{
public:
    explicit RunAreas(const VectorArea &text) : m_text(text) {}

    VectorArea areaOf(const RingRun &run, bool rounded)
    {
        const VectorArea &swept = sweptText(run.first, run.last);
        if (rounded)
            return roundOffset(swept, std::int64_t{run.halfSide} * kSubpixels, kFlatness * kSubpixels);
        return minkowskiSum(swept, square(run.halfSide));
    }

private:
    const VectorArea &sweptText(QPoint first, QPoint last)
    {
        const auto key = std::pair(std::pair(first.x(), first.y()), std::pair(last.x(), last.y()));
        const auto found = m_swept.find(key);
        if (found != m_swept.end())
            return found->second;
        VectorArea swept = first == last ? movedArea(m_text, subpixels(first))
                                         : minkowskiSum(m_text, {subpixels(first), subpixels(last)});
        return m_swept.emplace(key, std::move(swept)).first->second;
    }

    const VectorArea &m_text;
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, VectorArea> m_swept;
};

VectorRole roleOf(int decorationType, std::size_t index, std::size_t count)
{
    if (index + 1 == count)
        return VectorRole::Face;
    if (decorationType == 0)
        return VectorRole::Extrusion;
    if (decorationType == 4)
        return VectorRole::Shadow;
    return VectorRole::Outline;
}

// The part of the plane, around the text's anchor, whose text a run of rings can bring into the
// kept rectangle; a pixel more on every side, for the antialiased edge.
QRect reachOf(const RingRun &run, QRect kept)
{
    const int grow = run.halfSide + 1;
    const QRect moved = kept.translated(-run.last).united(kept.translated(-run.first));
    return moved.adjusted(-grow, -grow, grow, grow);
}

// The pixels the contours reach into, whole or in part: the covered bounds of the layer's pixels.
QRect pixelsTouched(const std::vector<VectorContour> &contours)
{
    std::int64_t left = contours.front().front().x;
    std::int64_t right = left;
    std::int64_t top = contours.front().front().y;
    std::int64_t bottom = top;
    for (const VectorContour &contour : contours) {
        for (const VectorPoint &point : contour) {
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
    }
    const auto floorPixel = [](std::int64_t at) {
        return static_cast<int>(at >= 0 ? at / kSubpixels : -((-at + kSubpixels - 1) / kSubpixels));
    };
    return QRect(QPoint(floorPixel(left), floorPixel(top)),
                 QPoint(floorPixel(right - 1), floorPixel(bottom - 1)));
}

} // namespace

QString layerLabel(const VectorLayer &layer)
{
    const QString number = QString::number(layer.colourSlot + 1);
    switch (layer.role) {
    case VectorRole::Glow:
        return QStringLiteral("glow");
    case VectorRole::Ground:
        return QStringLiteral("ground");
    case VectorRole::Extrusion:
        return QStringLiteral("extrusion ") + number;
    case VectorRole::Shadow:
        return QStringLiteral("shadow");
    case VectorRole::Outline:
        return QStringLiteral("outline ") + number;
    case VectorRole::Face:
        return QStringLiteral("face");
    }
    return {};
}

QString layerId(const VectorLayer &layer)
{
    return layerLabel(layer).replace(QLatin1Char(' '), QLatin1Char('-'));
}

namespace {

// A colour glyph's silhouette, the pixels it covers at least half, as the fill the rings grow
// around: the picture's rings take its alpha as the text's coverage.
QPainterPath silhouetteOf(const ColourPicture &picture)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QImage &pixels = picture.pixels;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width();) {
            if (qAlpha(row[x]) < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < pixels.width() && qAlpha(row[x]) >= 128)
                ++x;
            path.addRect(QRectF(picture.topLeft.x() + start, picture.topLeft.y() + y, x - start, 1));
        }
    }
    return path;
}

} // namespace

VectorLettering vectorLettering(const ImageDesign &design, int decorationType, QSize canvas,
                                QPoint pictureOffsetTwips, QRect kept, bool transparent)
{
    VectorLettering lettering;
    kept = kept.intersected(QRect(QPoint(0, 0), canvas));
    lettering.size = kept.size();
    if (kept.isEmpty())
        return lettering;
    const VectorBox keptBox = subpixelBox(kept);
    const VectorPoint origin = subpixels(kept.topLeft());
    if (!transparent) {
        const std::int64_t right = std::int64_t{kept.width()} * kSubpixels;
        const std::int64_t bottom = std::int64_t{kept.height()} * kSubpixels;
        VectorLayer ground{VectorRole::Ground, 0, design.colours[0], {}, {}, {}, {}};
        ground.contours = {{{0, 0}, {right, 0}, {right, bottom}, {0, bottom}}};
        lettering.layers.push_back(std::move(ground));
    }

    const int steps = extrusionSteps(design.Solid, static_cast<double>(design.ImageSpec.Size));
    const std::vector<Layer> layers =
        decorationLayers(decorationType, ringWidths(design.Bordering), steps, design.Solid,
                         imageReferencePoint(canvas, pictureOffsetTwips), design.Rounded);
    if (layers.empty())
        return lettering;
    const bool glows = design.effects.glow && design.effects.glow->radius > 0;
    if (glows) {
        VectorLayer glow{VectorRole::Glow, 0, design.effects.glow->colour, {}, {}, {}, {}};
        glow.pixels = paintedCoverageAlone(design, decorationType, canvas, pictureOffsetTwips, 0).copy(kept);
        lettering.layers.push_back(std::move(glow));
    }

    // Only text that some ring brings into the kept rectangle is taken, so the work follows the
    // picture, not the length of the text.
    QRect reach;
    for (const Layer &layer : layers) {
        for (const RingRun &run : runsOf(layer))
            reach |= reachOf(run, kept);
    }
    TextFillPaths textFills = textFillPaths(letteringFont(design), design.ImageText);
    std::vector<QPainterPath> &paths = textFills.paths;
    for (const ColourPicture &picture : textFills.pictures)
        paths.push_back(silhouetteOf(picture));
    const QRectF reachF(reach);
    std::vector<FlatContours> fills;
    for (const QPainterPath &path : paths) {
        if (path.controlPointRect().intersects(reachF))
            fills.push_back(flattenContours(path));
    }
    const VectorArea text = unitedFills(fills, subpixelBox(reach));

    RunAreas runAreas(text);
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const Layer &layer = layers[index];
        std::vector<VectorArea> runs;
        if (!text.empty()) {
            for (const RingRun &run : runsOf(layer))
                runs.push_back(runAreas.areaOf(run, layer.rounded));
        }
        VectorArea area = runs.empty() ? VectorArea{} : clippedArea(unitedAreas(runs), keptBox);
        area = movedArea(area, {-origin.x, -origin.y});
        simplifyArea(area, kSimplifyDistance * kSubpixels, kSliverArea * kSubpixels * kSubpixels);
        VectorLayer made{roleOf(decorationType, index, layers.size()),
                         layer.colourSlot,
                         design.colours[static_cast<std::size_t>(layer.colourSlot)],
                         std::move(area),
                         {},
                         {},
                         {}};
        if (const auto &gradient = design.effects.gradients[static_cast<std::size_t>(layer.colourSlot)];
            gradient && !made.contours.empty())
            made.gradient =
                VectorLayer::Gradient{gradientLine(*gradient, pixelsTouched(made.contours)), gradient->to};
        // Type 4's shadow, blurred, is its first layer.
        if (decorationType == 4 && index == 0 && design.effects.softShadow > 0) {
            made.contours.clear();
            made.gradient.reset();
            made.pixels =
                paintedCoverageAlone(design, decorationType, canvas, pictureOffsetTwips, glows ? 1 : 0)
                    .copy(kept);
        }
        lettering.layers.push_back(std::move(made));
    }
    // Colour glyphs are drawn over the face as their own pixels, where the face's text puts them.
    if (!layers.back().rings.empty()) {
        const QPoint face = layers.back().rings.front().point;
        for (const ColourPicture &picture : textFills.pictures) {
            const QRect placed(picture.topLeft + face, picture.pixels.size());
            if (placed.intersects(kept))
                lettering.layers.back().pictures.push_back(
                    {picture.pixels, placed.topLeft() - kept.topLeft()});
        }
    }
    return lettering;
}

QBrush layerBrush(const VectorLayer &layer)
{
    if (!layer.gradient)
        return QBrush(toQColor(layer.colour));
    QLinearGradient run(layer.gradient->line.p1(), layer.gradient->line.p2());
    run.setColorAt(0, toQColor(layer.colour));
    run.setColorAt(1, toQColor(layer.gradient->toColour));
    return QBrush(run);
}

QPainterPath layerPath(const VectorLayer &layer)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    constexpr double unit = 1.0 / kSubpixels;
    for (const VectorContour &contour : layer.contours) {
        path.moveTo(contour.front().x * unit, contour.front().y * unit);
        for (std::size_t i = 1; i < contour.size(); ++i)
            path.lineTo(contour[i].x * unit, contour[i].y * unit);
        path.closeSubpath();
    }
    return path;
}

} // namespace glyfana
