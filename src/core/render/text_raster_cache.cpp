#include "core/render/text_raster_cache.h"

#include "core/render/fast_ring_engine.h"

namespace glyfana {

namespace {

bool sameFont(const TextFont &a, const TextFont &b)
{
    return a.font == b.font && a.font.families() == b.font.families() && a.widthScale == b.widthScale &&
           a.angle == b.angle && a.vertical == b.vertical;
}

} // namespace

bool TextRasterCache::holds(const TextFont &font, const QString &text, QRect rect) const
{
    if (!m_raster || !sameFont(m_font, font) || m_text != text)
        return false;
    const QRect needed = rect & m_ink;
    return needed.isEmpty() || m_drawnOver.contains(needed);
}

std::shared_ptr<const CoverageRegion> TextRasterCache::raster(const TextFont &font, const QString &text,
                                                              QRect rect)
{
    if (holds(font, text, rect))
        return m_raster;
    const TextOutlines outlines = textOutlines(font, text);
    // All of the text where the plane needed holds it, so that a resize finds it whole.
    const QRect over = rect.contains(outlines.pixels) ? outlines.pixels : rect;
    m_raster = std::make_shared<const CoverageRegion>(rasteriseText(outlines, QPoint(0, 0), over));
    m_font = font;
    m_text = text;
    m_ink = outlines.pixels;
    m_drawnOver = over;
    ++m_drawings;
    return m_raster;
}

} // namespace glyfana
