/*
 * Plays the EMF records that draw bitmaps or carry regions, reading fields at fixed byte offsets
 * and passing the results to the canvas. A blit without a bitmap becomes a pattern blit; otherwise
 * dibAt cuts the header and bits out of the record, the canvas decodes them, and the image is
 * drawn with a source rectangle counted from the top row. Region records go through regionData,
 * which limits both the number of rectangles and their coordinates before a QRegion is built from
 * them.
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
constexpr std::uint32_t EMR_SETDIBITSTODEVICE = 80;
constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
constexpr std::uint32_t EMR_ALPHABLEND = 114;
constexpr std::uint32_t EMR_TRANSPARENTBLT = 116;

// Plain copying. It is used where the record has no raster operation, or where that field means
// something else.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// Whether the stored rows run from the bottom of the picture up.
bool bottomUp(const ByteReader &info)
{
    const std::uint32_t headerSize = info.u32(0);
    // The 12-byte header has no sign for the height and is always bottom-up, while longer headers
    // have a signed height at offset 8.
    return headerSize == 12 || info.s32(8) > 0;
}

// DIB source coordinates count from the lower edge when rows are stored bottom-up, but the decoded
// image has its top row first. In a picture 100 rows high, y = 10 with a height of 20 becomes 100
// - 10 - 20 = 70.
QRectF sourceRect(const QImage &picture, const ByteReader &info, double x, double y, double width,
                  double height)
{
    if (bottomUp(info))
        y = picture.height() - y - height;
    return {x, y, width, height};
}

// Where the source rectangle of a blit lies in its bitmap.
QTransform sourceTransform(const ByteReader &record)
{
    const QTransform transform(record.f32(52), record.f32(56), record.f32(60), record.f32(64), record.f32(68),
                               record.f32(72));
    const double determinant = transform.determinant();
    // A transform that is not finite, or that flattens the plane to a line or point, is replaced
    // by the identity, so the source origin is then used as written.
    if (!std::isfinite(determinant) || determinant == 0.0 || !std::isfinite(transform.dx()) ||
        !std::isfinite(transform.dy()))
        return {};
    return transform;
}

} // namespace

QRegion regionData(const ByteReader &data)
{
    // The stated header size is honoured but never taken as less than 32, or fields of the header
    // would be read as rectangles.
    const std::int64_t headerSize = std::max<std::int64_t>(data.u32(0), 32);
    // The smallest of three limits: the stated count, the 16-byte rectangles that fit after the
    // header, and the fixed cap. This also bounds the reserve below.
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
        // Empty and reversed rectangles are dropped. The right and bottom edges are exclusive, so
        // the width is the plain difference: left 10 and right 30 cover 20 columns.
        if (right > left && bottom > top)
            rects << QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                           static_cast<int>(bottom - top));
    }
    return regionFromRects(rects);
}

// Reads four consecutive fields at fieldsAt: offset and size of the header, then offset and size
// of the bits. Offsets count from the start of the record. The result is null when there is no
// header or when either range leaves the record.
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

// Returns whether the type is one of these records, not whether anything was drawn; a record with
// an undecodable bitmap still gives true.
bool EmfPlayer::playBitmapRecord(std::uint32_t type, const ByteReader &record)
{
    switch (type) {
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        // The plain EMR_BITBLT record has no source size, so bitBlt then takes that of the
        // destination.
        bitBlt(record, type != EMR_BITBLT);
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
        // A size of zero means that no region was given. It is passed on as nullopt, which is
        // distinct from a region that covers nothing.
        if (size == 0)
            canvas_.selectClipRegion(std::nullopt, mode);
        else
            canvas_.selectClipRegion(regionData(record.part(16, size)), mode);
        return true;
    }
    case EMR_FILLRGN:
    case EMR_FRAMERGN: {
        const std::uint32_t index = record.u32(28);
        // A local copy, which the brush pointer below points into. An unused slot yields an empty
        // variant, and the record is then skipped.
        const GdiObject object = objects_.value(index);
        const Brush *brush = std::get_if<Brush>(&object);
        if (!brush)
            return true;
        // A frame record has two more fields, the frame's width and height at 32 and 36, so its
        // region data starts 8 bytes later.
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

// One body serves four record types with the same layout. The field at 40 changes its meaning with
// the type: a raster operation for the two plain blits, the blend function for EMR_ALPHABLEND and
// the colour key for EMR_TRANSPARENTBLT.
void EmfPlayer::bitBlt(const ByteReader &record, bool stretch)
{
    const std::uint32_t type = record.u32(0);
    const QRectF destination(record.s32(24), record.s32(28), record.s32(32), record.s32(36));
    std::uint32_t rop = record.u32(40);
    const bool blending = type == EMR_ALPHABLEND || type == EMR_TRANSPARENTBLT;
    if (record.u32(88) == 0) {
        canvas_.patternBlit(destination, rop);
        return;
    }
    constexpr std::uint32_t AC_SRC_ALPHA = 0x01000000;
    // The top byte of the blend function says whether the source has its own alpha, and the byte
    // below is the constant alpha. The value 0x01800000 asks for both, with a constant of 128.
    const bool ownAlpha = type == EMR_ALPHABLEND && (rop & AC_SRC_ALPHA);
    QImage picture = dibAt(record, 84, record.u32(80), ownAlpha);
    if (picture.isNull())
        return;
    if (type == EMR_ALPHABLEND) {
        const std::uint32_t constantAlpha = (rop >> 16) & 0xFF;
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The painter lives only in this block, so it has finished with the picture before the
        // canvas draws it.
        QPainter fade(&picture);
        // DestinationIn multiplies what is already in the picture by the alpha of the fill. With a
        // constant of 128, a pixel alpha of 200 comes out at about 100.
        fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        fade.fillRect(picture.rect(), QColor(0, 0, 0, static_cast<int>(constantAlpha)));
    } else if (type == EMR_TRANSPARENTBLT) {
        const QRgb key = canvas_.resolveColour(rop);
        // The format must have an alpha channel, because matching pixels are made fully
        // transparent below.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                // Only the 24 colour bits are compared, so the alpha of the pixel and of the key
                // play no part.
                if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    row[x] = 0;
            }
        }
    }
    // The blend function or key has done its work by now and must not reach the canvas as a raster
    // operation.
    if (blending)
        rop = SRCCOPY;
    const double sourceWidth = stretch ? record.s32(100) : destination.width();
    const double sourceHeight = stretch ? record.s32(104) : destination.height();
    // These coordinates belong to a source device context, which counts from the top row, so they
    // aren't flipped as in sourceRect. The origin passes through the source's world transform
    // first.
    const QPointF sourceOrigin = sourceTransform(record).map(QPointF(record.s32(44), record.s32(48)));
    canvas_.image(destination, picture, QRectF(sourceOrigin.x(), sourceOrigin.y(), sourceWidth, sourceHeight),
                  rop);
}

void EmfPlayer::stretchDibits(const ByteReader &record)
{
    // The destination size stands at the end of the fixed fields, at 72 and 76, far from the
    // origin at 24 and 28.
    const QRectF destination(record.s32(24), record.s32(28), record.s32(72), record.s32(76));
    const std::uint32_t rop = record.u32(68);
    if (record.u32(52) == 0) {
        canvas_.patternBlit(destination, rop);
        return;
    }
    const QImage picture = dibAt(record, 48, record.u32(64));
    if (picture.isNull())
        return;
    // The header is needed again to learn the row order. Its range is known to fit, since dibAt
    // returned a picture.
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
    // The record has one size for both sides, so the same width and height go into the source and
    // the destination rectangle.
    const double width = record.s32(40);
    const double height = record.s32(44);
    const QRectF destination(record.s32(24), record.s32(28), width, height);
    const ByteReader info = record.part(record.u32(48), record.u32(52));
    canvas_.image(destination, picture,
                  sourceRect(picture, info, record.s32(32), record.s32(36), width, height), SRCCOPY);
}

} // namespace glyfana::metafile
