/*
 * Paints lettering on a transparent picture and measures the pixels it covers. Both
 * PrintFontTransparent overloads go through one helper that leaves the painting to paintLettering.
 * paintedCoverageAlone and the letteringBounds that takes a design instead build the font and
 * layers with letteringLayers and walk the coverages with forEachPaintedCoverage, one painting a
 * single chosen coverage, the other only uniting bounds without making an image. The second
 * letteringBounds reads the alpha of a finished picture, and cropRectangle widens such bounds by a
 * margin.
 */
#include "core/render/transparent_picture.h"

#include "core/render/effect_painting.h"
#include "core/render/layers.h"
#include "core/render/pixel_blend.h"
#include "core/text/make_font.h"

#include <algorithm>

namespace glyfana {

namespace {

struct LetteringLayers
{
    TextFont font;
    std::vector<Layer> layers;
};

// The font and layers exactly as PrintFont makes them, so both pictures hold the same lettering.
LetteringLayers letteringLayers(const ImageDesign &design, int decorationType, QSize picture,
                                QPoint pictureOffsetTwips)
{
    LetteringLayers lettering{letteringFont(design), {}};
    const int steps = extrusionSteps(design.Solid, static_cast<double>(design.ImageSpec.Size));
    lettering.layers = decorationLayers(decorationType, ringWidths(design.Bordering), steps, design.Solid,
                                        imageReferencePoint(picture, pictureOffsetTwips), design.Rounded);
    return lettering;
}

// Adds the span of one row from its first to its last covered pixel.
template <typename Covered> void addCoveredSpan(QRect &bounds, int row, int width, Covered covered)
{
    // Scans inwards from both ends. The second loop needs no limit, because the first has already
    // found a covered pixel where it must stop. With pixels 2 and 5 covered in a row of 8, the
    // span added starts at 2 and is 4 wide; a bare row adds nothing.
    int first = 0;
    while (first < width && !covered(first))
        ++first;
    if (first == width)
        return;
    int last = width - 1;
    while (!covered(last))
        --last;
    bounds |= QRect(first, row, last - first + 1, 1);
}

QImage printFontTransparent(const ImageDesign &design, int decorationType, QSize picture,
                            QPoint pictureOffsetTwips, RingEngine engine, TextRasterCache *cache)
{
    // Negative sizes are raised to 0. A size without area, or a failed allocation, gives a null
    // image, which is returned as it is.
    QImage image(picture.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    paintLettering(image, PictureKind::Premultiplied, design, decorationType, pictureOffsetTwips, engine,
                   cache);
    return image;
}

} // namespace

QImage PrintFontTransparent(const ImageDesign &design, int decorationType, QSize picture,
                            QPoint pictureOffsetTwips, RingEngine engine)
{
    return printFontTransparent(design, decorationType, picture, pictureOffsetTwips, engine, nullptr);
}

QImage PrintFontTransparent(const ImageDesign &design, int decorationType, QSize picture,
                            TextRasterCache &cache, QPoint pictureOffsetTwips)
{
    return printFontTransparent(design, decorationType, picture, pictureOffsetTwips, RingEngine::Fast,
                                &cache);
}

QImage paintedCoverageAlone(const ImageDesign &design, int decorationType, QSize picture,
                            QPoint pictureOffsetTwips, std::size_t paintIndex)
{
    QImage image(picture.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds undefined pixels, so it is cleared first; an index past the last coverage
    // then gives a fully transparent picture.
    image.fill(Qt::transparent);
    const LetteringLayers lettering = letteringLayers(design, decorationType, picture, pictureOffsetTwips);
    std::size_t index = 0;
    forEachPaintedCoverage(lettering.font, design.ImageText, lettering.layers, decorationType, design.colours,
                           design.effects, picture, RingEngine::Fast, nullptr,
                           [&](const CoverageRegion &coverage, const CoveragePaint &paint) {
                               // The index advances for every coverage, painted or not, so that it
                               // stays equal to the place in the painting order.
                               if (index++ == paintIndex)
                                   paintCoverage(image, coverage, paint, PictureKind::Premultiplied);
                           });
    return image;
}

QRect letteringBounds(const ImageDesign &design, int decorationType, QSize picture, QPoint pictureOffsetTwips,
                      RingEngine engine)
{
    QRect bounds;
    if (picture.isEmpty())
        return bounds;
    const LetteringLayers lettering = letteringLayers(design, decorationType, picture, pictureOffsetTwips);
    forEachPaintedCoverage(lettering.font, design.ImageText, lettering.layers, decorationType, design.colours,
                           design.effects, picture, engine, nullptr,
                           [&](const CoverageRegion &coverage, const CoveragePaint &) {
                               // A coverage may run past the picture, so it is cut to it; one that
                               // lies wholly outside gives a null rectangle, which leaves the
                               // union unchanged.
                               bounds |= coveredBounds(coverage) & QRect(QPoint(0, 0), picture);
                           });
    return bounds;
}

QRect letteringBounds(const QImage &transparentPicture)
{
    // The format fixes 32 bits a pixel, which reading the rows as QRgb below relies on.
    const QImage picture = transparentPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect bounds;
    for (int row = 0; row < picture.height(); ++row) {
        const auto *pixel = reinterpret_cast<const QRgb *>(picture.constScanLine(row));
        addCoveredSpan(bounds, row, picture.width(), [pixel](int x) { return qAlpha(pixel[x]) != 0; });
    }
    return bounds;
}

QRect cropRectangle(const QRect &bounds, int margin, QSize picture)
{
    // Without this test empty bounds would grow into a real rectangle: a default QRect with a
    // margin of 4 becomes 8 by 8.
    if (bounds.isEmpty())
        return {};
    // Bounds from column 2 to 19 with a margin of 5 would run from -3 to 24; the intersection
    // moves the left side back to 0.
    return bounds.adjusted(-margin, -margin, margin, margin) & QRect(QPoint(0, 0), picture);
}

} // namespace glyfana
