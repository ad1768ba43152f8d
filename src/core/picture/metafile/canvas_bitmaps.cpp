/*
 * Draws bitmaps onto the output and decodes them from metafile records, charging both to one
 * drawing budget. Decoding comes first: a picture that uses up the budget comes back null, and the
 * drawing methods ignore null images. They map their target through logicalToOutput(), clamp or
 * take its bounds, and touch painter_ only once prepare() has accepted those bounds. A raster
 * operation that does not depend on the source is handed on as a brush fill. Nothing is drawn
 * while a path is open.
 */
#include "core/picture/metafile/canvas_limits.h"
#include "core/picture/metafile/dib.h"
#include "core/picture/metafile/gdi_canvas.h"

#include <cmath>

namespace glyfana::metafile {

namespace {

// Decoding a bitmap costs more per pixel than filling one.
constexpr double kDecodeCostPerPixel = 4.0;
// Patterns are small tiles; a file full of large ones would hold their memory to the end.
constexpr int kMaxPatternSide = 256;
// Charged on top of decoding: an 8 by 8 pattern costs 4 * 64 + 1024 for the decoding and 64 * 64
// more for being kept, 5376 in all.
constexpr double kPatternCostPerPixel = 64.0;
// Smooth stretching samples several source pixels for each one drawn.
constexpr double kSmoothImageCostPerPixel = 4.0;

// A pattern of 256 by 256 passes and one of 257 by 1 becomes null. A null image has no width or
// height, so the callers' extra charge for it is zero.
QImage smallPattern(const QImage &pattern)
{
    return pattern.width() <= kMaxPatternSide && pattern.height() <= kMaxPatternSide ? pattern : QImage();
}

} // namespace

void GdiCanvas::image(const QRectF &destination, const QImage &source, const QRectF &sourceRect,
                      std::uint32_t rop)
{
    if (source.isNull() || openPath_)
        return;
    const std::uint32_t operation = (rop >> 16) & 0xFF;
    // Bits 2, 3, 6 and 7 of the code hold the results for a set source bit, and bits 0, 1, 4 and 5
    // those for a clear one. Shifting by two lines the pairs up, so any difference means the
    // source matters: 0xCC gives 0x33, while 0xF0 gives 0 and goes to patternBlit().
    const bool usesSource = ((operation >> 2) ^ operation) & 0x33;
    if (!usesSource) {
        patternBlit(destination, rop);
        return;
    }
    QImage picture = source;
    QRectF from = sourceRect.isEmpty() ? QRectF(source.rect()) : sourceRect;
    QRectF to = destination;
    if (from.width() < 0.0 || from.height() < 0.0)
        from = from.normalized();
    const bool mirrorX = to.width() < 0.0;
    const bool mirrorY = to.height() < 0.0;
    // A negative destination size means mirroring. The whole bitmap is flipped, so the source
    // rectangle has to move to the mirrored place: in a bitmap 100 wide, 10 to 30 becomes 70 to
    // 90.
    if (mirrorX || mirrorY) {
        picture = picture.mirrored(mirrorX, mirrorY);
        if (mirrorX)
            from.moveLeft(picture.width() - from.right());
        if (mirrorY)
            from.moveTop(picture.height() - from.bottom());
        to = to.normalized();
    }
    constexpr std::uint32_t NOTSRCCOPY = 0x33;
    // Inverting detaches the copy, so the caller's image keeps its pixels.
    if (operation == NOTSRCCOPY)
        picture.invertPixels();
    // Premultiplied once here rather than for every pixel drawn: a bitmap stretched over a page
    // would otherwise cost several times what the budget charges for it.
    if (picture.format() == QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);

    const QTransform transform = logicalToOutput();
    QRectF bounds = transform.mapRect(to);
    bounds = QRectF(clampPoint(bounds.topLeft()), clampPoint(bounds.bottomRight()));
    const bool smooth = state_.stretchMode == HALFTONE;
    if (!prepare(bounds, smooth ? kSmoothImageCostPerPixel : 1.0))
        return;
    constexpr std::uint32_t SRCAND = 0x88;
    constexpr std::uint32_t SRCPAINT = 0xEE;
    constexpr std::uint32_t SRCINVERT = 0x66;
    // These modes agree with the bitwise operations where the source is black or white, as in
    // masks: multiplying by white keeps the picture and by black clears it, lightening with black
    // keeps it, and the difference with white inverts it.
    if (operation == SRCAND)
        painter_->setCompositionMode(QPainter::CompositionMode_Multiply);
    else if (operation == SRCPAINT)
        painter_->setCompositionMode(QPainter::CompositionMode_Lighten);
    else if (operation == SRCINVERT)
        painter_->setCompositionMode(QPainter::CompositionMode_Difference);
    if (transformIsSound(transform) && std::abs(transform.determinant()) > 1.0e-12) {
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter_->setTransform(transform);
        painter_->drawImage(to, picture, from);
    }
}

// Places the whole bitmap by a matrix, which may rotate or shear it, so one source pixel is one
// unit and drawing starts at the origin. The format is converted last, after every check that
// could reject the image.
void GdiCanvas::imageThrough(const QTransform &sourceToLogical, const QImage &source)
{
    if (source.isNull() || openPath_)
        return;
    const QTransform transform = sourceToLogical * logicalToOutput();
    if (!transformIsSound(transform) || std::abs(transform.determinant()) < 1.0e-12)
        return;
    QRectF bounds = transform.mapRect(QRectF(source.rect()));
    bounds = QRectF(clampPoint(bounds.topLeft()), clampPoint(bounds.bottomRight()));
    const bool smooth = state_.stretchMode == HALFTONE;
    if (!prepare(bounds, smooth ? kSmoothImageCostPerPixel : 1.0))
        return;
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter_->setTransform(transform);
    painter_->drawImage(QPointF(0.0, 0.0), source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Handles black, white and the current brush; any other operation code draws nothing. The
// rectangle is mapped as a path so that a rotated transform keeps its shape.
void GdiCanvas::patternBlit(const QRectF &destination, std::uint32_t rop)
{
    constexpr std::uint32_t BLACKNESS = 0x00;
    constexpr std::uint32_t WHITENESS = 0xFF;
    constexpr std::uint32_t PATCOPY = 0xF0;
    const std::uint32_t operation = (rop >> 16) & 0xFF;
    Brush brush = state_.brush;
    if (operation == BLACKNESS)
        brush = Brush{BS_SOLID, qRgb(0, 0, 0), 0, {}};
    else if (operation == WHITENESS)
        brush = Brush{BS_SOLID, qRgb(255, 255, 255), 0, {}};
    else if (operation != PATCOPY)
        return;
    QPainterPath path;
    path.addRect(destination.normalized());
    const QPainterPath outline = toOutput(path);
    if (openPath_ || !prepare(outline.controlPointRect()))
        return;
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(outputBrush(brush));
    painter_->drawPath(outline);
}

// The size is known only after decoding, so the charge follows it. A 100 by 50 bitmap costs 4 *
// 5000 + 1024 = 21024, and the one that brings the budget to zero or below is dropped.
QImage GdiCanvas::charged(QImage picture)
{
    budget_ -= kDecodeCostPerPixel * picture.width() * picture.height() + kOperationCost;
    return budget_ > 0.0 ? picture : QImage();
}

QImage GdiCanvas::decodeBitmap(const ByteReader &info, const ByteReader &bits, std::uint32_t usage,
                               bool ownAlpha)
{
    // With the budget gone, no further bitmap is even decoded.
    if (budget_ <= 0.0)
        return {};
    return charged(decodeDib(info, bits, usage, state_.palette, ownAlpha));
}

QImage GdiCanvas::decodePackedBitmap(const ByteReader &packed, std::uint32_t usage)
{
    if (budget_ <= 0.0)
        return {};
    return charged(decodePackedDib(packed, usage, state_.palette));
}

QImage GdiCanvas::decodePattern(const ByteReader &info, const ByteReader &bits, std::uint32_t usage)
{
    // An oversized pattern has already paid for its decoding here, even though it is then
    // discarded.
    const QImage pattern = smallPattern(decodeBitmap(info, bits, usage));
    budget_ -= kPatternCostPerPixel * pattern.width() * pattern.height();
    return pattern;
}

QImage GdiCanvas::decodePackedPattern(const ByteReader &packed, std::uint32_t usage)
{
    const QImage pattern = smallPattern(decodePackedBitmap(packed, usage));
    budget_ -= kPatternCostPerPixel * pattern.width() * pattern.height();
    return pattern;
}

} // namespace glyfana::metafile
