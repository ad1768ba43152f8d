/*
 * Draws rings by growing one raster of the text instead of stamping the text many times. The
 * constructor works out which raster pixels the given layers can bring into the picture and
 * rasterises only those. layerCoverage then splits a layer into diagonal runs of equal rings,
 * grows each run in raster coordinates, moves it into place and merges the runs by maximum.
 * Dragged texts, square rings and the round rings' sources are kept between calls, so
 * layerCoverage changes the engine's state. It should be given only layers the constructor has
 * seen, since the raster is cut to their reach.
 */
#include "core/render/fast_ring_engine.h"

#include "core/render/dilation.h"
#include "core/render/kept_text_outlines.h"
#include "core/render/round_dilation.h"
#include "core/render/text_raster_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace glyfana {

namespace {

// One tile of the text's raster, cut down to its ink.
CoverageRegion rasteriseTile(const TextOutlines &outlines, QPoint anchor, QRect tile)
{
    CoverageRegion drawn;
    // The part of drawn that the fills so far may have inked: elsewhere it still holds zero.
    QRect held;
    for (const FlatFill &fill : outlines.fills) {
        const QRect reached = fill.pixels.translated(anchor) & tile;
        if (fill.edges.empty() || reached.isEmpty())
            continue;
        // A lone fill with no colour glyphs has nothing to be blended with, so its coverage is
        // taken directly, without a zeroed buffer.
        if (drawn.isEmpty() && outlines.fills.size() == 1 && outlines.pictures.empty()) {
            drawn = fillCoverage(fill, anchor, tile);
            break;
        }
        // The buffer spans all the outlines' pixels in the tile, not only this fill's, because
        // later fills and pictures are painted into it too.
        if (drawn.isEmpty())
            drawn = CoverageRegion::zero(outlines.pixels.translated(anchor) & tile);
        // held must still describe the earlier fills alone here, so it is widened only afterwards.
        paintFillOver(drawn, fill, anchor, held);
        held |= reached;
    }
    // A colour glyph covers the text as far as its alpha does, laid over it as the painter lays it.
    for (const ColourPicture &picture : outlines.pictures) {
        const QRect placed(picture.topLeft + anchor, picture.pixels.size());
        const QRect area = placed & tile;
        if (area.isEmpty())
            continue;
        CoverageRegion part = CoverageRegion::zero(area);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *from =
                reinterpret_cast<const QRgb *>(picture.pixels.constScanLine(y - placed.top())) +
                (area.left() - placed.left());
            std::uint8_t *to = part.row(y);
            for (int x = 0; x < area.width(); ++x)
                to[x] = static_cast<std::uint8_t>(qAlpha(from[x]));
        }
        // Still empty if no fill reached this tile, as with text made of colour glyphs alone.
        if (drawn.isEmpty())
            drawn = CoverageRegion::zero(outlines.pixels.translated(anchor) & tile);
        paintOver(drawn, part);
    }
    cutTo(drawn, coveredBounds(drawn));
    return drawn;
}

} // namespace

CoverageRegion rasteriseText(const TextOutlines &outlines, QPoint anchor, QRect rect, int tileSide)
{
    const QRect reached = outlines.pixels.translated(anchor) & rect;
    // A tile side below 1 would keep the loops below from advancing.
    if (reached.isEmpty() || tileSide < 1)
        return {};
    std::vector<CoverageRegion> parts;
    QRect inked;
    for (int top = rect.top(); top <= rect.bottom(); top += tileSide) {
        for (int left = rect.left(); left <= rect.right(); left += tileSide) {
            // Tiles are counted from the corner of rect and then cut to the text. For a rect of
            // columns 0 to 99 and a side of 64, they start at 0 and 64, and the second ends at 99
            // at the latest.
            const QRect tile = QRect(left, top, tileSide, tileSide) & reached;
            if (tile.isEmpty())
                continue;
            CoverageRegion part = rasteriseTile(outlines, anchor, tile);
            if (part.isEmpty())
                continue;
            inked |= part.rect;
            parts.push_back(std::move(part));
        }
    }
    if (parts.size() == 1)
        return std::move(parts.front());
    // The tiles do not overlap, so the maximum against zero simply copies each part into its
    // place.
    CoverageRegion whole = CoverageRegion::zero(inked);
    for (const CoverageRegion &part : parts)
        maximumInto(whole, part);
    return whole;
}

CoverageRegion rasteriseText(const TextFont &font, const QString &text, QPoint anchor, QRect rect,
                             int tileSide)
{
    if (text.isEmpty() || rect.isEmpty())
        return {};
    // Outlines are laid out around an anchor at the origin, so the rectangle is moved back by the
    // anchor to ask for the right part.
    return rasteriseText(textOutlines(font, text, rect.translated(-anchor)), anchor, rect, tileSide);
}

FastRingEngine::FastRingEngine(const TextFont &font, const QString &text, const std::vector<Layer> &layers,
                               QSize picture, TextRasterCache *cache)
    : m_picture(QPoint(0, 0), picture), m_anchor(0, 0), m_text(std::make_shared<const CoverageRegion>())
{
    // Gathers the union of what all runs read, and for square rings the distinct half-sides of
    // each chain, so that squareRun can later grow them together.
    for (const Layer &layer : layers) {
        for (const RingRun &run : runsOf(layer)) {
            m_drawn |= reachOf(run, layer.rounded, m_anchor, m_picture);
            if (!layer.rounded) {
                std::vector<int> &halfSides = m_squareChains[chainKeyOf(run)].halfSides;
                if (std::find(halfSides.begin(), halfSides.end(), run.halfSide) == halfSides.end())
                    halfSides.push_back(run.halfSide);
            }
        }
    }
    // m_text stays the empty coverage set above rather than null, which lets the other methods
    // read it unchecked.
    if (m_drawn.isEmpty())
        return;
    if (cache) {
        m_text = cache->raster(font, text, m_drawn);
        return;
    }
    if (text.isEmpty())
        return;
    if (text.size() <= TextRasterCache::kLongText) {
        // The colour glyphs are painted from the kept outlines of a short text in any case; where
        // its ink lies wholly within reach they are the outlines the reach would keep.
        const std::shared_ptr<const TextOutlines> kept = keptTextOutlines(font, text);
        if (m_drawn.translated(-m_anchor).contains(kept->pixels)) {
            m_text = std::make_shared<const CoverageRegion>(rasteriseText(*kept, m_anchor, m_drawn));
            m_pictures = kept->pictures;
            return;
        }
    }
    const TextOutlines outlines = textOutlines(font, text, m_drawn.translated(-m_anchor));
    m_beyond = !outlines.beyond.isEmpty();
    m_text = std::make_shared<const CoverageRegion>(rasteriseText(outlines, m_anchor, m_drawn));
    m_pictures = outlines.pictures;
}

// Joins neighbouring rings of the list that step by (1, 1): half-side 3 at (5, 5), (6, 6) and (7,
// 7) becomes one run from (5, 5) with 3 steps. Anything else starts a new run, which costs time
// but gives the same maximum.
std::vector<FastRingEngine::RingRun> FastRingEngine::runsOf(const Layer &layer)
{
    std::vector<RingRun> runs;
    for (const Ring &ring : layer.rings) {
        // Half-sides are 16-bit, as the literal stamping takes them.
        const int halfSide = static_cast<std::int16_t>(ring.halfSide);
        // The narrowing above can turn a large value negative: 65535 becomes -1 and is dropped.
        if (halfSide < 0)
            continue;
        if (!runs.empty()) {
            RingRun &last = runs.back();
            if (last.halfSide == halfSide && ring.point == last.first + QPoint(last.steps, last.steps)) {
                ++last.steps;
                continue;
            }
        }
        runs.push_back({halfSide, ring.point, 1});
    }
    return runs;
}

QRect FastRingEngine::reachOf(const RingRun &run, bool rounded, QPoint anchor, QRect picture)
{
    // Without this, widening an empty picture by the reach could yield a rectangle that is not
    // empty.
    if (picture.isEmpty())
        return {};
    // The raster pixels that land in the picture from any stamp of the run; a round ring also
    // reads the neighbours of the farthest pixels that reach it.
    const int reach = rounded ? roundReach(run.halfSide) + 1 : run.halfSide;
    const QRect firstStep = picture.translated(anchor - run.first);
    // Later steps land farther down and right, so they read farther up and left. For a picture of
    // columns 0 to 99, anchor 0, a square run from 10 with half-side 2 and 3 steps, the columns
    // read are -10 - 2 - 2 = -14 to 89 + 2 = 91.
    return firstStep.adjusted(-(run.steps - 1) - reach, -(run.steps - 1) - reach, reach, reach);
}

const CoverageRegion &FastRingEngine::draggedText(int steps)
{
    if (steps == 1)
        return *m_text;
    auto found = m_dragged.find(steps);
    if (found == m_dragged.end()) {
        // Dragging moves ink only right and down, by steps - 1 at most; what lies outside m_drawn
        // can reach no picture pixel.
        const QRect reach = m_text->rect.adjusted(0, 0, steps - 1, steps - 1) & m_drawn;
        found = m_dragged.emplace(steps, diagonalRun(*m_text, steps, reach)).first;
    }
    return found->second;
}

QRect FastRingEngine::squareRegion(const RingRun &run, QPoint shift)
{
    const CoverageRegion &dragged = draggedText(run.steps);
    // Raster coordinates: the ink grown by the half-side, cut to the picture moved back by shift.
    return dragged.rect.adjusted(-run.halfSide, -run.halfSide, run.halfSide, run.halfSide) &
           m_picture.translated(-shift);
}

// The first request for a chain of two or more half-sides grows them all, returns the one asked
// for and keeps the others for their own requests. With half-sides 2 and 5, asking for 5 leaves 2
// waiting.
CoverageRegion FastRingEngine::squareRun(const RingRun &run, QPoint shift)
{
    const auto chain = m_squareChains.find(chainKeyOf(run));
    if (chain != m_squareChains.end()) {
        std::map<int, CoverageRegion> &kept = chain->second.rings;
        if (const auto ring = kept.find(run.halfSide); ring != kept.end()) {
            // A kept ring is handed out once and its entry removed, so its memory does not stay
            // with the engine.
            CoverageRegion asked = std::move(ring->second);
            kept.erase(ring);
            return asked;
        }
    }
    // A ring asked for again, or alone of its kind, is grown by itself.
    if (chain == m_squareChains.end() || chain->second.halfSides.size() < 2 || chain->second.made)
        return squareDilation(draggedText(run.steps), run.halfSide, squareRegion(run, shift));
    SquareChain &rings = chain->second;
    std::vector<QRect> regions;
    // Each region takes this run's start, steps and shift, so a chain may only hold runs that
    // share them. The regions must stay in the order of halfSides, as squareDilations pairs them
    // by index.
    for (const int halfSide : rings.halfSides)
        regions.push_back(squareRegion({halfSide, run.first, run.steps}, shift));
    std::vector<CoverageRegion> grown = squareDilations(draggedText(run.steps), rings.halfSides, regions);
    rings.made = true;
    CoverageRegion asked;
    for (std::size_t i = 0; i < grown.size(); ++i) {
        if (rings.halfSides[i] == run.halfSide)
            asked = std::move(grown[i]);
        else
            rings.rings.emplace(rings.halfSides[i], std::move(grown[i]));
    }
    return asked;
}

CoverageRegion FastRingEngine::roundRun(const RingRun &run, QRect picture)
{
    // A round ring is not the ring of the dragged text, whose edges lie elsewhere than each
    // stamp's: the ring of one stamp is dragged instead, as every stamp of the run draws it.
    const int reach = roundReach(run.halfSide);
    const int along = run.steps - 1;
    const QRect region = m_text->rect.adjusted(-reach, -reach, reach + along, reach + along) & picture;
    // Dragging reads the ring up to along pixels up and left of each output pixel, so the region
    // is widened that way, then cut to where a single stamp can have ink. With 3 steps, the pixel
    // at (10, 10) needs the ring at (8, 8), (9, 9) and (10, 10).
    const QRect ringRegion =
        region.adjusted(-along, -along, 0, 0) & m_text->rect.adjusted(-reach, -reach, reach, reach);
    // The sources depend on the raster alone, so one set serves every half-width.
    if (!m_roundSources)
        m_roundSources = roundRingSources(*m_text);
    const CoverageRegion ring = roundDilation(*m_text, *m_roundSources, run.halfSide, ringRegion);
    return run.steps == 1 ? ring : diagonalRun(ring, run.steps, region);
}

CoverageRegion FastRingEngine::layerCoverage(const Layer &layer)
{
    std::vector<CoverageRegion> parts;
    QRect covered;
    for (const RingRun &run : runsOf(layer)) {
        if (m_text->isEmpty())
            break;
        // Carries raster coordinates to the picture's; the growing itself happens in raster
        // coordinates, for which the picture is moved the opposite way.
        const QPoint shift = run.first - m_anchor;
        CoverageRegion part =
            layer.rounded ? roundRun(run, m_picture.translated(-shift)) : squareRun(run, shift);
        if (part.isEmpty())
            continue;
        // Only the rectangle moves; the values are stored relative to it and stay as they are.
        part.rect.translate(shift);
        covered |= part.rect;
        parts.push_back(std::move(part));
    }
    if (parts.size() == 1)
        return std::move(parts.front());
    // With no parts, covered is still empty and so is the coverage returned.
    CoverageRegion coverage = CoverageRegion::zero(covered);
    for (const CoverageRegion &part : parts)
        maximumInto(coverage, part);
    return coverage;
}

} // namespace glyfana
