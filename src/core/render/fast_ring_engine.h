#pragma once

#include "core/render/coverage_region.h"
#include "core/render/layers.h"
#include "core/render/round_dilation.h"
#include "core/render/text_outlines.h"
#include "core/text/make_font.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace glyfana {

class TextRasterCache;

// Tiles of a text raster are scan-converted one at a time, this wide and high at most, so that
// the memory a raster takes follows its ink, not the plane the rings could reach.
constexpr int kRasterTileSide = 4096;

// The text drawn once, exactly as one stamp is drawn, anchored at a point of the plane, over the
// pixels of rect, and cut down to its ink (empty if there is none). Every stamp is this raster
// moved by whole pixels.
CoverageRegion rasteriseText(const TextFont &font, const QString &text, QPoint anchor, QRect rect,
                             int tileSide = kRasterTileSide);
CoverageRegion rasteriseText(const TextOutlines &outlines, QPoint anchor, QRect rect,
                             int tileSide = kRasterTileSide);

// Layer coverage from one raster of the text per redraw. A ring is the raster grown by the full
// square; a run of rings stepping down the diagonal (the solid type's extrusion) is the raster
// dragged along the diagonal, then grown. Both are sliding maxima, so the cost follows the
// picture's size, not the rings' half-sides or the extrusion depth, and the pixels are the ones
// literal stamping gives: the raster is drawn exactly as a stamp is, moved by whole pixels. A
// rounded layer grows the raster by a disc through a distance transform, at a cost that grows
// with the half-side only along the ring's edge, and drags that ring along the diagonal.
class FastRingEngine
{
public:
    // Rasterises the text once, over all of the plane that the rings of these layers bring into
    // the picture (text outside the picture counts when a ring moves it in), or takes the raster
    // from the cache when it holds it.
    FastRingEngine(const TextFont &font, const QString &text, const std::vector<Layer> &layers, QSize picture,
                   TextRasterCache *cache = nullptr);

    // The coverage of one of the layers, inside the picture; zero outside its rectangle.
    CoverageRegion layerCoverage(const Layer &layer);

    // Whether some of the text's ink lies outside the plane the rings bring into the picture, so
    // that no ring shows it there (a raster taken from a cache tells nothing: false).
    bool textBeyondReach() const { return m_beyond; }

    // The raster every ring grows, drawn with the text's reference point at the plane's origin, and
    // the colour glyphs of the outlines it was drawn from (none when it came from a cache).
    const CoverageRegion &textRaster() const { return *m_text; }
    const std::vector<ColourPicture> &colourPictures() const { return m_pictures; }

private:
    // Rings of one half-side whose points step by (1, 1) from first, one per step.
    struct RingRun
    {
        int halfSide = 0;
        QPoint first;
        int steps = 0;
    };
    static std::vector<RingRun> runsOf(const Layer &layer);
    static QRect reachOf(const RingRun &run, bool rounded, QPoint anchor, QRect picture);

    // A run's coverage in the raster's frame, over the part that lands in the picture.
    CoverageRegion squareRun(const RingRun &run, QPoint shift);
    CoverageRegion roundRun(const RingRun &run, QRect picture);

    const CoverageRegion &draggedText(int steps);

    // Square runs that start at the same point and take the same steps grow the same dragged
    // text, so their rings are grown one from another, all at once when the first is asked for;
    // the others are kept until they are.
    using ChainKey = std::tuple<int, int, int>; // first point, steps
    struct SquareChain
    {
        std::vector<int> halfSides;
        bool made = false;
        std::map<int, CoverageRegion> rings;
    };
    static ChainKey chainKeyOf(const RingRun &run) { return {run.first.x(), run.first.y(), run.steps}; }
    QRect squareRegion(const RingRun &run, QPoint shift);

    QRect m_picture;
    // The raster is drawn anchored here; every ring is it moved by whole pixels.
    QPoint m_anchor;
    QRect m_drawn;
    std::shared_ptr<const CoverageRegion> m_text;
    std::map<int, CoverageRegion> m_dragged;
    std::map<ChainKey, SquareChain> m_squareChains;
    std::vector<ColourPicture> m_pictures;
    // Found with the first round ring, for all of them.
    std::optional<RoundRingSources> m_roundSources;
    bool m_beyond = false;
};

} // namespace glyfana
