/*
 * Plays the EMF records that blit bitmaps, shade gradients, and fill, frame, paint or clip by
 * regions. playBitmapRecord picks a handler by record type, and the handler reads fields at fixed
 * byte offsets counted from the start of the record, its type and size included. Bitmaps come
 * through dibAt, which yields a null image for anything it cannot place or decode, and the
 * handlers then skip the drawing. Pixels are prepared here as alpha, by colour key, constant alpha
 * or mask, while placing and raster operations are left to the canvas. Counts claimed by a record
 * are cut down to what its bytes hold before a loop runs over them.
 */
#include "core/picture/metafile/dib.h"
#include "core/picture/metafile/emf_player.h"
#include "core/picture/metafile/regions.h"

#include <QPainter>

#include <cmath>

namespace glyfana::metafile {

namespace {

constexpr std::uint32_t EMR_FILLRGN = 71;
constexpr std::uint32_t EMR_FRAMERGN = 72;
constexpr std::uint32_t EMR_PAINTRGN = 74;
constexpr std::uint32_t EMR_EXTSELECTCLIPRGN = 75;
constexpr std::uint32_t EMR_BITBLT = 76;
constexpr std::uint32_t EMR_STRETCHBLT = 77;
constexpr std::uint32_t EMR_MASKBLT = 78;
constexpr std::uint32_t EMR_PLGBLT = 79;
constexpr std::uint32_t EMR_SETDIBITSTODEVICE = 80;
constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
constexpr std::uint32_t EMR_ALPHABLEND = 114;
constexpr std::uint32_t EMR_TRANSPARENTBLT = 116;
constexpr std::uint32_t EMR_GRADIENTFILL = 118;

constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// A record cannot hold more vertices or shapes than its size allows; these bound what one record
// shades whatever it claims.
constexpr std::int64_t kTriVertexBytes = 16;
constexpr std::int64_t kMaxGradientShapes = 1 << 16;

// Whether the stored rows run from the bottom of the picture up.
bool bottomUp(const ByteReader &info)
{
    // A 12-byte core header has 16-bit unsigned sizes, so it cannot mark rows as top-down and its
    // bytes at 8 are not a height. Larger headers keep a signed 32-bit height there, negative for
    // top-down rows.
    const std::uint32_t headerSize = info.u32(0);
    return headerSize == 12 || info.s32(8) > 0;
}

// Turns a source rectangle counted from the first stored row into one counted from the top of the
// decoded image. With 100 bottom-up rows, y = 10 and height = 20 give 100 - 10 - 20 = 70. Top-down
// bitmaps keep y as it is.
QRectF sourceRect(const QImage &picture, const ByteReader &info, double x, double y, double width,
                  double height)
{
    if (bottomUp(info))
        y = picture.height() - y - height;
    return {x, y, width, height};
}

// Where the source rectangle of a blit lies in its bitmap.
QTransform sourceTransform(const ByteReader &record, std::int64_t at = 52)
{
    // Six floats in the order QTransform takes them: the four matrix cells, then the shift. A
    // matrix that flattens the plane or holds values that are not finite is replaced by the
    // identity, so the source corner is still a usable number.
    const QTransform transform(record.f32(at), record.f32(at + 4), record.f32(at + 8), record.f32(at + 12),
                               record.f32(at + 16), record.f32(at + 20));
    const double determinant = transform.determinant();
    if (!std::isfinite(determinant) || determinant == 0.0 || !std::isfinite(transform.dx()) ||
        !std::isfinite(transform.dy()))
        return {};
    return transform;
}

// Whether a ternary raster operation reads the source bitmap.
bool usesSource(std::uint32_t rop)
{
    // The byte in bits 16 to 23 is a truth table indexed by brush (4), source (2) and destination
    // (1). Shifting by 2 lines up the entries with source set and those with it clear, and 0x33
    // keeps one of each pair. 0xCC gives 0x33, so the source matters; 0xF0 gives 0, so it does
    // not.
    const std::uint32_t operation = (rop >> 16) & 0xFF;
    return ((operation >> 2) ^ operation) & 0x33;
}

// The pixels of the source rectangle that lie in the bitmap, and where they start within the
// rectangle: a rectangle claiming more than the bitmap costs no more than the bitmap.
struct SourcePart
{
    // Null when nothing is left to draw, which callers must check before using the offset.
    QImage image;
    // In source pixels and never negative, because the kept part lies inside the wanted rectangle.
    QPoint offset;
};

// Rounds the corner to whole pixels and intersects with the picture. A 10 by 10 rectangle from
// (-3, 0) in a large picture keeps 7 columns and returns the offset (3, 0), by which the caller
// must move the destination and the mask.
SourcePart sourcePart(const QImage &picture, QPointF origin, int width, int height)
{
    // Corner and size are each held to 2^29, so their sum stays within 2^30 and the rectangle's
    // edges cannot overflow an int. The clamp comes before the cast, since casting a double out of
    // int range is undefined.
    constexpr int kFar = 1 << 29;
    if (width <= 0 || height <= 0 || !std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return {};
    const QRect wanted(static_cast<int>(std::clamp<double>(std::round(origin.x()), -kFar, kFar)),
                       static_cast<int>(std::clamp<double>(std::round(origin.y()), -kFar, kFar)),
                       std::min(width, kFar), std::min(height, kFar));
    const QRect held = wanted.intersected(picture.rect());
    if (held.isEmpty())
        return {};
    return {picture.copy(held).convertToFormat(QImage::Format_ARGB32), held.topLeft() - wanted.topLeft()};
}

// Keeps the pixels where the mask, laid from (maskX, maskY), is lit (when lit is true) or dark,
// and makes the others transparent. Pixels past the mask count as dark.
QImage masked(QImage picture, const QImage &mask, int maskX, int maskY, bool lit)
{
    // One QRgb per pixel is what the row pointer below assumes, so the format must be settled
    // first. The picture is taken by value and detaches on writing, which leaves the caller's
    // image unchanged.
    picture.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint at(maskX + x, maskY + y);
            // The test for being inside the mask comes first, because reading a pixel outside an
            // image is an error. Masks with greys or colours are split at half brightness.
            const bool on = mask.valid(at) && qGray(mask.pixel(at)) > 127;
            if (on != lit)
                row[x] = 0;
        }
    }
    return picture;
}

// The colour channels follow the two 32-bit coordinates as 16-bit values. Keeping the high byte
// turns 0xFF00 into 255 and 0x8000 into 128.
QRgb vertexColour(const ByteReader &record, std::int64_t at)
{
    return qRgb(record.u16(at + 8) >> 8, record.u16(at + 10) >> 8, record.u16(at + 12) >> 8);
}

} // namespace

// Reads a region header followed by rectangles of four 32-bit edges. The header's own size says
// where the rectangles start, but never before byte 32, where the fixed header fields end.
QRegion regionData(const ByteReader &data)
{
    const std::int64_t headerSize = std::max<std::int64_t>(data.u32(0), 32);
    // The smallest of the claimed count, the rectangles the bytes can hold and the fixed cap, so
    // the reserve below cannot be driven by the claim alone.
    const std::int64_t count =
        std::min<std::int64_t>({data.u32(8), data.countFrom(headerSize, 16), kMaxRegionRects});
    QList<QRect> rects;
    rects.reserve(static_cast<qsizetype>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = headerSize + i * 16;
        // Held well inside whole numbers, so that no union of them overflows its width.
        const auto coordinate = [&](std::int64_t offset) {
            return std::clamp<std::int64_t>(data.s32(offset), -kRegionCoordinateLimit,
                                            kRegionCoordinateLimit);
        };
        const std::int64_t left = coordinate(at);
        const std::int64_t top = coordinate(at + 4);
        const std::int64_t right = coordinate(at + 8);
        const std::int64_t bottom = coordinate(at + 12);
        // Empty and inverted rectangles are dropped. Right and bottom are exclusive, so the size
        // is the plain difference: edges 10 and 20 make a width of 10, covering 10 to 19.
        if (right > left && bottom > top)
            rects << QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                           static_cast<int>(bottom - top));
    }
    return regionFromRects(rects);
}

// Expects four 32-bit fields in a row at fieldsAt: offset and size of the header with its colour
// table, then offset and size of the pixel bits. Both ranges must lie in the record before they
// are cut out; otherwise the result is null.
QImage EmfPlayer::dibAt(const ByteReader &record, std::int64_t fieldsAt, std::uint32_t usage, bool ownAlpha)
{
    const std::int64_t infoAt = record.u32(fieldsAt);
    const std::int64_t infoSize = record.u32(fieldsAt + 4);
    const std::int64_t bitsAt = record.u32(fieldsAt + 8);
    const std::int64_t bitsSize = record.u32(fieldsAt + 12);
    if (infoSize == 0 || !record.fits(infoAt, infoSize) || !record.fits(bitsAt, bitsSize))
        return {};
    return canvas_.decodeBitmap(record.part(infoAt, infoSize), record.part(bitsAt, bitsSize), usage,
                                ownAlpha);
}

// Returns true for a type handled here even if the record turned out to draw nothing, and false
// for the types that belong to no case.
bool EmfPlayer::playBitmapRecord(std::uint32_t type, const ByteReader &record)
{
    switch (type) {
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        // A plain bit blit record ends its fixed fields without a source size, so it alone must
        // not read the stretch fields.
        bitBlt(record, type != EMR_BITBLT);
        return true;
    case EMR_MASKBLT:
        maskBlt(record);
        return true;
    case EMR_PLGBLT:
        parallelogramBlt(record);
        return true;
    case EMR_GRADIENTFILL:
        gradientFill(record);
        return true;
    case EMR_STRETCHDIBITS:
        stretchDibits(record);
        return true;
    case EMR_SETDIBITSTODEVICE:
        setDibitsToDevice(record);
        return true;
    case EMR_EXTSELECTCLIPRGN: {
        const std::int64_t size = record.u32(8);
        const int mode = record.s32(12);
        // No region at all is passed as nullopt, which stays distinct from a region that was given
        // but has no rectangles.
        if (size == 0)
            canvas_.selectClipRegion(std::nullopt, mode);
        else
            canvas_.selectClipRegion(regionData(record.part(16, size)), mode);
        return true;
    }
    case EMR_FILLRGN:
    case EMR_FRAMERGN: {
        const std::uint32_t index = record.u32(28);
        // This local copy has to outlive the canvas call, since the brush pointer points into it.
        // A slot holding another kind of object gives a null pointer and the record is passed
        // over.
        const GdiObject object = objects_.value(index);
        const Brush *brush = std::get_if<Brush>(&object);
        if (!brush)
            return true;
        // A frame record has the frame's width and height at 32 and 36, which push its region data
        // eight bytes further.
        const std::int64_t dataAt = type == EMR_FILLRGN ? 32 : 40;
        const QRegion region = regionData(record.part(dataAt, record.u32(24)));
        if (type == EMR_FILLRGN)
            canvas_.fillRegion(region, *brush);
        else
            canvas_.frameRegion(region, *brush, QSizeF(record.s32(32), record.s32(36)));
        return true;
    }
    case EMR_PAINTRGN:
        canvas_.fillRegion(regionData(record.part(28, record.u32(24))), canvas_.state().brush);
        return true;
    default:
        return false;
    }
}

void EmfPlayer::bitBlt(const ByteReader &record, bool stretch)
{
    const std::uint32_t type = record.u32(0);
    const QRectF destination(record.s32(24), record.s32(28), record.s32(32), record.s32(36));
    // The field has three meanings: a raster operation for the plain blits, the packed blend
    // settings for alpha blending, and the colour to leave out for a transparent blit.
    std::uint32_t rop = record.u32(40);
    const bool blending = type == EMR_ALPHABLEND || type == EMR_TRANSPARENTBLT;
    if (record.u32(88) == 0) {
        canvas_.patternBlit(destination, rop);
        return;
    }
    constexpr std::uint32_t AC_SRC_ALPHA = 0x01000000;
    // The blend settings are four bytes, with the format flag in the highest and the constant
    // alpha in the one below it. Without the flag the pixels' own alpha is ignored while decoding.
    const bool ownAlpha = type == EMR_ALPHABLEND && (rop & AC_SRC_ALPHA);
    QImage picture = dibAt(record, 84, record.u32(80), ownAlpha);
    if (picture.isNull())
        return;
    if (type == EMR_ALPHABLEND) {
        const std::uint32_t constantAlpha = (rop >> 16) & 0xFF;
        // DestinationIn scales the existing pixels by the alpha of the fill, so a pixel with alpha
        // 200 and a constant of 128 ends near 100. The painter ends with this block, before the
        // picture is handed to the canvas.
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter fade(&picture);
        fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        fade.fillRect(picture.rect(), QColor(0, 0, 0, static_cast<int>(constantAlpha)));
    } else if (type == EMR_TRANSPARENTBLT) {
        // The key is resolved to the same channel order as the pixels, and alpha is left out of
        // the comparison. Matching happens before any stretching, which could otherwise mix the
        // key into neighbouring colours.
        const QRgb key = canvas_.resolveColour(rop);
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    row[x] = 0;
            }
        }
    }
    // The field did not hold a raster operation for these two types. Their effect is now in the
    // picture's alpha, so an ordinary copy is what remains.
    if (blending)
        rop = SRCCOPY;
    const double sourceWidth = stretch ? record.s32(100) : destination.width();
    const double sourceHeight = stretch ? record.s32(104) : destination.height();
    const QPointF sourceOrigin = sourceTransform(record).map(QPointF(record.s32(44), record.s32(48)));
    canvas_.image(destination, picture, QRectF(sourceOrigin.x(), sourceOrigin.y(), sourceWidth, sourceHeight),
                  rop);
}

// The mask chooses per pixel between the foreground operation (lit) and the background one (dark,
// the high byte of the code); without a mask the blit is a plain one by the foreground operation.
void EmfPlayer::maskBlt(const ByteReader &record)
{
    const QRectF destination(record.s32(24), record.s32(28), record.s32(32), record.s32(36));
    const std::uint32_t code = record.u32(40);
    const std::uint32_t foreground = code & 0x00FFFFFF;
    // Moves the high byte to where an operation keeps its truth table. 0xAACC0020 splits into the
    // foreground 0xCC0020 and the background 0xAA0000, which leaves the output as it is.
    const std::uint32_t background = (code >> 8) & 0x00FF0000;
    if (record.u32(88) == 0) {
        canvas_.patternBlit(destination, foreground);
        return;
    }
    const QImage source = dibAt(record, 84, record.u32(80));
    if (source.isNull())
        return;
    const SourcePart part =
        sourcePart(source, sourceTransform(record).map(QPointF(record.s32(44), record.s32(48))),
                   record.s32(32), record.s32(36));
    if (part.image.isNull())
        return;
    // The destination moves by as much as was cut off the source, one logical unit for each pixel.
    // With an offset of (3, 0), a blit to x = 10 starts at 13.
    const QRectF to(destination.topLeft() + QPointF(part.offset), QSizeF(part.image.size()));
    const QRectF whole(part.image.rect());
    const QImage mask = record.u32(116) == 0 ? QImage() : dibAt(record, 112, record.u32(108));
    if (mask.isNull()) {
        canvas_.image(to, part.image, whole, foreground);
        return;
    }
    // The mask shifts with the cut as well, so that each kept pixel still meets its own mask
    // pixel.
    const int maskX = record.s32(100) + part.offset.x();
    const int maskY = record.s32(104) + part.offset.y();
    // Operations of the brush alone are drawn as the colour they give; keeping the picture below
    // draws nothing.
    const auto drawWhere = [&](std::uint32_t operation, bool lit) {
        // Both passes start from the same uncut pixels; filling this copy does not touch the
        // shared part.
        QImage pixels = part.image;
        if (!usesSource(operation)) {
            const std::uint32_t index = (operation >> 16) & 0xFF;
            const Brush &brush = canvas_.state().brush;
            if (index == 0x00)
                pixels.fill(qRgb(0, 0, 0));
            else if (index == 0xFF)
                pixels.fill(qRgb(255, 255, 255));
            else if (index == 0xF0 && brush.style == BS_SOLID)
                pixels.fill(brush.colour);
            else
                return;
            operation = SRCCOPY;
        }
        canvas_.image(to, masked(pixels, mask, maskX, maskY, lit), whole, operation);
    };
    // Lit and dark are complementary, so each source pixel is opaque in at most one of the two
    // passes.
    drawWhere(foreground, true);
    drawWhere(background, false);
}

void EmfPlayer::parallelogramBlt(const ByteReader &record)
{
    if (record.u32(100) == 0)
        return;
    const QImage source = dibAt(record, 96, record.u32(92));
    if (source.isNull())
        return;
    const int width = record.s32(56);
    const int height = record.s32(60);
    SourcePart part = sourcePart(
        source, sourceTransform(record, 64).map(QPointF(record.s32(48), record.s32(52))), width, height);
    // This check also guards the divisions below: sourcePart returns nothing when width or height
    // is zero or negative.
    if (part.image.isNull())
        return;
    // There is no second operation here, so pixels under a dark mask are left undrawn.
    if (record.u32(128) != 0) {
        const QImage mask = dibAt(record, 124, record.u32(120));
        if (!mask.isNull())
            part.image = masked(part.image, mask, record.s32(112) + part.offset.x(),
                                record.s32(116) + part.offset.y(), true);
    }
    const QPointF upperLeft = pointAt32(record, 24);
    const QPointF across = pointAt32(record, 32) - upperLeft;
    const QPointF down = pointAt32(record, 40) - upperLeft;
    // Maps the source rectangle onto the parallelogram given by its upper left, upper right and
    // lower left corners. If 10 pixels span across = (20, 0), one pixel advances 2 units to the
    // right.
    const QTransform rectangleToLogical(across.x() / width, across.y() / width, down.x() / height,
                                        down.y() / height, upperLeft.x(), upperLeft.y());
    // The shift applies first, in source pixels, and the scaling after it. With the numbers above,
    // an offset of 3 starts the cut part 6 units along the upper edge.
    canvas_.imageThrough(QTransform::fromTranslate(part.offset.x(), part.offset.y()) * rectangleToLogical,
                         part.image);
}

// Vertices (position and 16-bit colour) followed by the shapes' vertex numbers: two for a
// rectangle, three for a triangle. The alpha of the vertices is not used.
void EmfPlayer::gradientFill(const ByteReader &record)
{
    constexpr std::uint32_t GRADIENT_FILL_RECT_V = 1;
    constexpr std::uint32_t GRADIENT_FILL_TRIANGLE = 2;
    constexpr std::int64_t kVerticesAt = 36;
    const std::uint32_t mode = record.u32(32);
    if (mode > GRADIENT_FILL_TRIANGLE)
        return;
    const std::int64_t vertices =
        std::min<std::int64_t>(record.u32(24), record.countFrom(kVerticesAt, kTriVertexBytes));
    const bool triangles = mode == GRADIENT_FILL_TRIANGLE;
    const std::int64_t shapeBytes = triangles ? 12 : 8;
    // With 4 vertices this is 36 + 64 = 100. Two rectangles with padding need 24 bytes from there;
    // if they fit, the numbers are read from 108, otherwise from 100.
    std::int64_t shapesAt = kVerticesAt + vertices * kTriVertexBytes;
    // Rectangles are written after four bytes of padding for each, when the record holds them.
    if (!triangles && record.fits(shapesAt, std::int64_t{record.u32(28)} * 12))
        shapesAt += std::int64_t{record.u32(28)} * 4;
    // Counted from the final start, after any padding has been skipped, so the last shape's
    // numbers still lie in the record.
    const std::int64_t shapes =
        std::min<std::int64_t>({record.u32(28), record.countFrom(shapesAt, shapeBytes), kMaxGradientShapes});
    const auto vertex = [&](std::int64_t shape, int corner) {
        return record.u32(shapesAt + shape * shapeBytes + corner * 4);
    };
    const auto position = [&](std::uint32_t index) {
        return pointAt32(record, kVerticesAt + index * kTriVertexBytes);
    };
    const auto colour = [&](std::uint32_t index) {
        return vertexColour(record, kVerticesAt + index * kTriVertexBytes);
    };
    for (std::int64_t shape = 0; shape < shapes && canvas_.canGoOn(); ++shape) {
        const int corners = triangles ? 3 : 2;
        // Vertex numbers are compared as 64-bit values, so a huge one cannot pass as negative. A
        // shape naming a missing vertex is skipped and the following ones are still drawn.
        bool sound = true;
        for (int corner = 0; corner < corners; ++corner)
            sound = sound && vertex(shape, corner) < vertices;
        if (!sound)
            continue;
        if (triangles) {
            canvas_.gradientTriangle(
                QPolygonF(
                    {position(vertex(shape, 0)), position(vertex(shape, 1)), position(vertex(shape, 2))}),
                {colour(vertex(shape, 0)), colour(vertex(shape, 1)), colour(vertex(shape, 2))});
        } else {
            canvas_.gradientRectangle(position(vertex(shape, 0)), colour(vertex(shape, 0)),
                                      position(vertex(shape, 1)), colour(vertex(shape, 1)),
                                      mode == GRADIENT_FILL_RECT_V);
        }
    }
}

void EmfPlayer::stretchDibits(const ByteReader &record)
{
    // The destination's size stands apart from its corner, because the source rectangle and bitmap
    // fields lie between them in this record.
    const QRectF destination(record.s32(24), record.s32(28), record.s32(72), record.s32(76));
    const std::uint32_t rop = record.u32(68);
    // A header size of zero means that the record brings no bitmap, leaving an operation on the
    // brush and the output.
    if (record.u32(52) == 0) {
        canvas_.patternBlit(destination, rop);
        return;
    }
    const QImage picture = dibAt(record, 48, record.u32(64));
    if (picture.isNull())
        return;
    // The decoded image no longer tells which way its rows were stored, so the header is read
    // again to place the source rectangle.
    const ByteReader info = record.part(record.u32(48), record.u32(52));
    canvas_.image(destination, picture,
                  sourceRect(picture, info, record.s32(32), record.s32(36), record.s32(40), record.s32(44)),
                  rop);
}

void EmfPlayer::setDibitsToDevice(const ByteReader &record)
{
    const QImage picture = dibAt(record, 48, record.u32(64));
    if (picture.isNull())
        return;
    // One size serves both source and destination, as the record has no separate destination size.
    const double width = record.s32(40);
    const double height = record.s32(44);
    const QRectF destination(record.s32(24), record.s32(28), width, height);
    const ByteReader info = record.part(record.u32(48), record.u32(52));
    canvas_.image(destination, picture,
                  sourceRect(picture, info, record.s32(32), record.s32(36), width, height), SRCCOPY);
}

} // namespace glyfana::metafile
