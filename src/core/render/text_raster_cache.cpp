#include "core/render/text_raster_cache.h"

#include "core/render/fast_ring_engine.h"
#include "core/render/kept_text_outlines.h"

namespace glyfana {

bool TextRasterCache::holds(const TextFont &font, const QString &text, QRect rect) const
{
    if (!m_raster || !sameTextFont(m_font, font) || m_text != text)
        return false;
    // Pixels beyond the ink are blank anyway, so only the inked part of rect must have been drawn;
    // a rect clear of the ink needs no redraw.
    const QRect needed = rect & m_ink;
    return needed.isEmpty() || m_drawnOver.contains(needed);
}

std::shared_ptr<const CoverageRegion> TextRasterCache::raster(const TextFont &font, const QString &text,
                                                              QRect rect)
{
    if (holds(font, text, rect))
        return m_raster;
    if (text.size() > kLongText) {
        // Outlines only of what falls within the plane needed: the text's whole ink is not known,
        // so any other part of the plane draws the raster again.
        m_raster = std::make_shared<const CoverageRegion>(
            rasteriseText(textOutlines(font, text, rect), QPoint(0, 0), rect));
        m_font = font;
        m_text = text;
        m_ink = QRect(QPoint(-(1 << 29), -(1 << 29)), QPoint(1 << 29, 1 << 29));
        m_drawnOver = rect;
        ++m_drawings;
        return m_raster;
    }
    const std::shared_ptr<const TextOutlines> kept = keptTextOutlines(font, text);
    const TextOutlines &outlines = *kept;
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
