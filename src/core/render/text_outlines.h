#pragma once

#include "core/render/scan_conversion.h"
#include "core/text/make_font.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace glyfana {

// A colour glyph as drawing the text paints it: premultiplied pixels over the device pixels from
// topLeft on, from the reference point.
struct ColourPicture
{
    QImage pixels;
    QPoint topLeft;
};

// What drawing the text paints, as flattened outlines around its reference point: the glyphs,
// strokes and lines drawAnchoredText lays down, in its order, each a fill to be laid over the
// ones before it; and the colour glyphs, which are pictures, not outlines.
struct TextOutlines
{
    std::vector<FlatFill> fills;
    QRect pixels; // every pixel some fill or picture reaches, from the reference point
    QRect beyond; // with a reach: every pixel the text's ink may cover outside it
    std::vector<ColourPicture> pictures;
};

// Records drawAnchoredText's painting of the text without drawing it: the program rasterises
// the outlines itself, on the calling thread, where Qt's raster engine would hand the spans of
// large fills to its thread pool and wait for them.
TextOutlines textOutlines(const TextFont &font, const QString &text);

// The same fills before they are flattened, around the reference point, in painting order, with
// the colour glyphs as pictures: what the vector lettering grows, so that it starts from exactly
// the outlines the raster fills.
struct TextFillPaths
{
    std::vector<QPainterPath> paths;
    std::vector<ColourPicture> pictures;
};
TextFillPaths textFillPaths(const TextFont &font, const QString &text);

// Only the outlines of what may fall inside reach, so that a long text costs its layout and the
// outlines near the reach; what lies outside is told by beyond. An empty reach keeps no outlines:
// beyond is then the box of the whole text's ink, by the glyphs' measures.
TextOutlines textOutlines(const TextFont &font, const QString &text, QRect reach);

// How many times this process has laid a text out to record its painting, by any of the above:
// a picture lays its text out once, whatever it is asked of it.
std::uint64_t textRecordings();

} // namespace glyfana
