#include "core/text/outline_offsets.h"

#include <QImage>
#include <QRawFont>
#include <QTransform>

#include <atomic>
#include <cmath>

namespace glyfana {

namespace {

// Scales from 1/32 to 1/16 in steps of FreeType's 16.16 fixed point, so consecutive calls never
// meet a transform whose glyphs Qt still keeps, and the glyph stays a few pixels small.
QTransform freshTinyScale()
{
    static std::atomic<unsigned> next{0};
    constexpr unsigned kSteps = 2048;
    const unsigned step = next.fetch_add(1, std::memory_order_relaxed) % kSteps;
    const qreal scale = (kSteps + step) / 65536.0;
    return QTransform::fromScale(scale, scale);
}

} // namespace

void clearLeftoverGlyphOffsets(const QList<QGlyphRun> &runs)
{
    QList<QRawFont> cleared;
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        if (!font.isValid() || run.glyphIndexes().isEmpty() || cleared.contains(font))
            continue;
        cleared << font;
        // Any glyph image loaded clears the face; glyph 0, which every font has, is among the
        // cheapest to load and hint.
        font.alphaMapForGlyph(0, QRawFont::PixelAntialiasing, freshTinyScale());
    }
}

bool drawnAsOutlines(const QTransform &deviceTransform, qreal pixelSize)
{
    constexpr qreal kLargestCachedGlyph = 64.0;
    if (deviceTransform.type() > QTransform::TxRotate)
        return true;
    return pixelSize * pixelSize * std::abs(deviceTransform.determinant()) >=
           kLargestCachedGlyph * kLargestCachedGlyph;
}

} // namespace glyfana
