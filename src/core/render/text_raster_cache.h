#pragma once

#include "core/render/coverage_region.h"
#include "core/text/make_font.h"

#include <QRect>
#include <QString>

#include <memory>

namespace glyfana {

// The text raster of one window's lettering, kept between its repaints. The raster moved by
// whole pixels is exactly the raster drawn at the moved point, so it is kept anchored at the
// origin and serves every reference point; it is drawn again only when something that changes
// its pixels changes: the font (every field of TextFont, which MakeFont makes from the whole
// FontSpec), the text, or a part of the plane it was not drawn over; drawn again, it takes the
// text's outlines from those the process keeps (keptTextOutlines). A cache belongs to one window
// and is not shared between threads.
class TextRasterCache
{
public:
    // Texts longer than this are not kept whole: their outlines are taken only near the plane
    // asked for, so that a long text costs the picture, not its length.
    static constexpr qsizetype kLongText = 4000;

    // The raster of the text anchored at the origin, over at least the pixels of rect, cut down
    // to its ink.
    std::shared_ptr<const CoverageRegion> raster(const TextFont &font, const QString &text, QRect rect);

    // How many times a raster was drawn rather than reused.
    int drawings() const { return m_drawings; }

private:
    bool holds(const TextFont &font, const QString &text, QRect rect) const;

    TextFont m_font;
    QString m_text;
    QRect m_ink;       // every pixel the text's outlines reach
    QRect m_drawnOver; // the part of the plane the raster was drawn over
    std::shared_ptr<const CoverageRegion> m_raster;
    int m_drawings = 0;
};

} // namespace glyfana
