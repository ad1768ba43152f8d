/*
 * Plays the WMF records that make, select and delete objects, draw regions and text, or copy
 * bitmaps. Created objects go into a table of numbered slots that later records refer to by index,
 * and selecting one hands it to the canvas for the drawing that follows. A create record therefore
 * has to take a slot even when its content is unusable, or the indices after it would shift. Both
 * play methods return whether they know the record, not whether it drew anything.
 */
#include "core/picture/metafile/ansi_text.h"
#include "core/picture/metafile/dib.h"
#include "core/picture/metafile/regions.h"
#include "core/picture/metafile/wmf_player.h"

namespace glyfana::metafile {

namespace {

constexpr std::uint16_t META_REALIZEPALETTE = 0x0035;
constexpr std::uint16_t META_CREATEPALETTE = 0x00F7;
constexpr std::uint16_t META_PAINTREGION = 0x012B;
constexpr std::uint16_t META_SELECTCLIPREGION = 0x012C;
constexpr std::uint16_t META_SELECTOBJECT = 0x012D;
constexpr std::uint16_t META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr std::uint16_t META_DELETEOBJECT = 0x01F0;
constexpr std::uint16_t META_CREATEPATTERNBRUSH = 0x01F9;
constexpr std::uint16_t META_FILLREGION = 0x0228;
constexpr std::uint16_t META_SELECTPALETTE = 0x0234;
constexpr std::uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr std::uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr std::uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr std::uint16_t META_FRAMEREGION = 0x0429;
constexpr std::uint16_t META_TEXTOUT = 0x0521;
constexpr std::uint16_t META_PATBLT = 0x061D;
constexpr std::uint16_t META_ESCAPE = 0x0626;
constexpr std::uint16_t META_CREATEREGION = 0x06FF;
constexpr std::uint16_t META_BITBLT = 0x0922;
constexpr std::uint16_t META_DIBBITBLT = 0x0940;
constexpr std::uint16_t META_EXTTEXTOUT = 0x0A32;
constexpr std::uint16_t META_STRETCHBLT = 0x0B23;
constexpr std::uint16_t META_DIBSTRETCHBLT = 0x0B41;
constexpr std::uint16_t META_SETDIBTODEV = 0x0D33;
constexpr std::uint16_t META_STRETCHDIB = 0x0F43;

// Records name objects by a 16-bit index, so every slot up to this count can be addressed.
constexpr qsizetype kMaxObjects = 65535;
constexpr std::uint16_t SETMITERLIMIT = 23;
constexpr std::int64_t kMaxRegionScans = 1 << 16;

QPointF pointYX(const ByteReader &params, std::int64_t at)
{
    return {static_cast<double>(params.s16(at + 2)), static_cast<double>(params.s16(at))};
}

// Width and height stored height first, then the position stored y first.
QRectF boxAt(const ByteReader &params, std::int64_t at)
{
    return {QPointF(params.s16(at + 6), params.s16(at + 4)), QSizeF(params.s16(at + 2), params.s16(at))};
}

// The region object: a header with the bounds, then bands of scan lines, each with its top,
// bottom and pairs of left and right.
QRegion readRegion(const ByteReader &params)
{
    const std::int64_t scans = std::min<std::int64_t>(params.u16(10), kMaxRegionScans);
    QList<QRect> rects;
    std::int64_t at = 22;
    // The rectangle limit is tested once per band, so the last band may overshoot it;
    // regionFromRects applies the exact limit.
    for (std::int64_t i = 0; i < scans && params.fits(at, 6) && rects.size() < kMaxRegionRects; ++i) {
        const std::int64_t count = params.u16(at);
        const int top = params.s16(at + 2);
        const int bottom = params.s16(at + 4);
        const std::int64_t pairs = std::min<std::int64_t>(count / 2, params.countFrom(at + 6, 4));
        for (std::int64_t k = 0; k < pairs; ++k) {
            const int left = params.s16(at + 6 + k * 4);
            const int right = params.s16(at + 8 + k * 4);
            if (right > left && bottom > top)
                rects << QRect(left, top, right - left, bottom - top);
        }
        // Steps over the three leading words, the coordinates and one closing word. A band with
        // count 4 holds two pairs and takes 6 + 8 + 2 = 16 bytes.
        at += 6 + count * 2 + 2;
    }
    return regionFromRects(rects);
}

} // namespace

void WmfPlayer::addObject(const GdiObject &object)
{
    qsizetype slot;
    // A freed slot is taken before the table grows, because the file numbers its objects the same
    // way. With slots 0 to 2 in use and 1 deleted, the next object becomes number 1 and the one
    // after it 3.
    if (!freeSlots_.empty()) {
        slot = *freeSlots_.begin();
        freeSlots_.erase(freeSlots_.begin());
    } else if (objects_.size() < kMaxObjects) {
        slot = objects_.size();
        objects_.push_back({});
        used_.push_back(false);
    } else {
        return;
    }
    objects_[slot] = object;
    used_[slot] = true;
}

// Null for an index beyond the table or a deleted slot, so callers can pass whatever the file
// says. The pointer leads into objects_, which addObject may reallocate, so it is not to be kept
// across a create.
const GdiObject *WmfPlayer::objectAt(std::uint16_t index) const
{
    if (index >= objects_.size() || !used_[index])
        return nullptr;
    return &objects_[index];
}

// A pen, brush or font selected from this slot stays in use, because selecting assigned its value
// to the canvas state. An index enters freeSlots_ just once, since a slot already free is turned
// away by objectAt.
void WmfPlayer::deleteObject(std::uint16_t index)
{
    if (!objectAt(index))
        return;
    objects_[index] = std::monostate{};
    used_[index] = false;
    freeSlots_.insert(index);
}

// Palettes have no effect here, as they have a select record of their own. A region selected this
// way becomes the clip, replacing the old one.
void WmfPlayer::selectObject(std::uint16_t index)
{
    const GdiObject *object = objectAt(index);
    if (!object)
        return;
    DcState &state = canvas_.state();
    if (const Pen *pen = std::get_if<Pen>(object))
        state.pen = *pen;
    else if (const Brush *brush = std::get_if<Brush>(object))
        state.brush = *brush;
    else if (const Font *font = std::get_if<Font>(object))
        state.font = *font;
    else if (const QRegion *region = std::get_if<QRegion>(object))
        canvas_.selectClipRegion(*region, RGN_COPY);
}

// Returns false only for a function it does not list. A listed record naming an unfit object still
// counts as handled.
bool WmfPlayer::playObjectRecord(std::uint16_t function, const ByteReader &params)
{
    switch (function) {
    case META_SELECTOBJECT:
        selectObject(params.u16(0));
        return true;
    case META_DELETEOBJECT:
        deleteObject(params.u16(0));
        return true;
    case META_SELECTPALETTE:
        if (const GdiObject *object = objectAt(params.u16(0))) {
            if (const Palette *palette = std::get_if<Palette>(object))
                canvas_.state().palette = *palette;
        }
        return true;
    case META_REALIZEPALETTE:
        return true;
    case META_SELECTCLIPREGION: {
        const GdiObject *object = objectAt(params.u16(0));
        const QRegion *region = object ? std::get_if<QRegion>(object) : nullptr;
        // An index that holds no region removes the clip, whereas selectObject ignores an index
        // without an object.
        canvas_.selectClipRegion(region ? std::optional<QRegion>(*region) : std::nullopt, RGN_COPY);
        return true;
    }
    case META_CREATEPENINDIRECT:
        createPen(params);
        return true;
    case META_CREATEBRUSHINDIRECT:
        createBrush(params);
        return true;
    case META_CREATEFONTINDIRECT:
        createFont(params);
        return true;
    case META_CREATEPALETTE:
        createPalette(params);
        return true;
    case META_CREATEREGION:
        addObject(readRegion(params));
        return true;
    case META_CREATEPATTERNBRUSH:
        // Device-dependent patterns are not drawn; the slot still has to be taken.
        addObject(Brush{BS_SOLID, qRgb(128, 128, 128), 0, {}});
        return true;
    case META_DIBCREATEPATTERNBRUSH: {
        // The colour usage is at 2 and the packed bitmap starts at 4. If decoding gives a null
        // pattern, the brush is still added so that later indices hold.
        Brush brush;
        brush.style = BS_DIBPATTERNPT;
        brush.pattern = canvas_.decodePackedPattern(params.part(4, params.size() - 4), params.u16(2));
        addObject(brush);
        return true;
    }
    case META_FILLREGION:
    case META_FRAMEREGION: {
        const GdiObject *region = objectAt(params.u16(0));
        const GdiObject *brush = objectAt(params.u16(2));
        if (!region || !brush || !std::holds_alternative<QRegion>(*region) ||
            !std::holds_alternative<Brush>(*brush))
            return true;
        if (function == META_FILLREGION)
            canvas_.fillRegion(std::get<QRegion>(*region), std::get<Brush>(*brush));
        else
            canvas_.frameRegion(std::get<QRegion>(*region), std::get<Brush>(*brush),
                                QSizeF(params.s16(6), params.s16(4)));
        return true;
    }
    case META_PAINTREGION:
        if (const GdiObject *region = objectAt(params.u16(0))) {
            if (const QRegion *shape = std::get_if<QRegion>(region))
                canvas_.fillRegion(*shape, canvas_.state().brush);
        }
        return true;
    case META_TEXTOUT:
        textOut(params);
        return true;
    case META_EXTTEXTOUT:
        extTextOut(params);
        return true;
    case META_ESCAPE:
        escape(params);
        return true;
    default:
        return false;
    }
}

void WmfPlayer::createPen(const ByteReader &params)
{
    Pen pen;
    pen.style = params.u16(0);
    pen.width = std::abs(static_cast<double>(params.s16(2)));
    // Resolved while the pen is created, so the stored colour does not change with a palette
    // selected later.
    pen.colour = canvas_.resolveColour(params.u32(6));
    addObject(pen);
}

void WmfPlayer::createBrush(const ByteReader &params)
{
    Brush brush;
    brush.style = params.u16(0);
    brush.colour = canvas_.resolveColour(params.u32(2));
    brush.hatch = params.u16(6);
    // Other styles become solid, since nothing read here could supply a pattern for them.
    if (brush.style != BS_NULL && brush.style != BS_HATCHED)
        brush.style = BS_SOLID;
    addObject(brush);
}

void WmfPlayer::createFont(const ByteReader &params)
{
    Font font;
    font.height = params.s16(0);
    font.width = params.s16(2);
    font.escapement = params.s16(4);
    font.weight = params.s16(8);
    font.italic = params.u8(10) != 0;
    font.underline = params.u8(11) != 0;
    font.strikeOut = params.u8(12) != 0;
    font.charSet = params.u8(13);
    font.pitchAndFamily = params.u8(17);
    // The character set has to be read first, as the face name is decoded by it.
    font.face = decodeAnsiFaceName(params.bytes(18, 32), font.charSet);
    addObject(font);
}

void WmfPlayer::createPalette(const ByteReader &params)
{
    Palette palette;
    const std::int64_t count = std::min<std::int64_t>(params.u16(2), params.countFrom(4, 4));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = 4 + i * 4;
        palette.colours << qRgb(params.u8(at), params.u8(at + 1), params.u8(at + 2));
    }
    addObject(palette);
}

void WmfPlayer::textOut(const ByteReader &params)
{
    const std::int64_t length = std::max<std::int64_t>(params.s16(0), 0);
    // The text is padded to an even length, and the reference point follows it. Five bytes of text
    // take 6, so y is at 8 and x at 10.
    const std::int64_t padded = (length + 1) / 2 * 2;
    TextRequest request;
    request.reference = pointYX(params, 2 + padded);
    request.text = decodeAnsiText(params.bytes(2, length), {}, canvas_.state().font.charSet).text;
    canvas_.text(request);
}

void WmfPlayer::extTextOut(const ByteReader &params)
{
    const std::int64_t length = std::max<std::int64_t>(params.s16(4), 0);
    const std::uint16_t options = params.u16(6);
    TextRequest request;
    request.reference = pointYX(params, 0);
    request.options = options;
    std::int64_t at = 8;
    // The rectangle is present only with one of these options, and it moves the start of the text
    // from 8 to 16.
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
        request.rect =
            QRectF(QPointF(params.s16(8), params.s16(10)), QPointF(params.s16(12), params.s16(14)));
        at = 16;
    }
    const QByteArray bytes = params.bytes(at, length);
    const std::int64_t advancesAt = at + (length + 1) / 2 * 2;
    QList<double> advances;
    // Advances are stored one per byte of text and are used only when none is lacking; otherwise
    // the list stays empty and the font's own advances apply.
    if (params.countFrom(advancesAt, 2) >= bytes.size()) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            advances << params.s16(advancesAt + i * 2);
    }
    // The advances go through decoding too, because in a multi-byte character set the text ends up
    // with fewer units than it had bytes.
    const DecodedText decoded = decodeAnsiText(bytes, advances, canvas_.state().font.charSet);
    request.text = decoded.text;
    request.advances = decoded.advances;
    canvas_.text(request);
}

void WmfPlayer::escape(const ByteReader &params)
{
    // Other escapes are ignored, as is a limit outside 1 to 1000; the miter limit then stays as it
    // was.
    if (params.u16(0) == SETMITERLIMIT && params.u16(2) >= 4) {
        const double limit = params.s32(4);
        if (limit >= 1.0 && limit <= 1000.0)
            canvas_.state().miterLimit = limit;
    }
}

// The length in words covers the whole record, including three words for its size and function.
// For 0x0940 the form without a bitmap is 9 + 3 = 12 words long; any other length is taken to
// carry one.
bool WmfPlayer::playBitmapRecord(std::uint16_t function, const ByteReader &params, std::int64_t words)
{
    constexpr std::uint32_t SRCCOPY = 0x00CC0020;
    // The forms without a bitmap are one word longer than their fixed fields say.
    const bool withBitmap = words != (function >> 8) + 3;
    switch (function) {
    case META_PATBLT:
        canvas_.patternBlit(boxAt(params, 4), params.u32(0));
        return true;
    case META_BITBLT:
    case META_STRETCHBLT: {
        if (!withBitmap) {
            // The box lies behind the raster operation, the source position and an unused word, 4
            // + 4 + 2 = 10 bytes, with 4 more for the source size when stretching.
            const std::int64_t at = function == META_BITBLT ? 10 : 14;
            canvas_.patternBlit(boxAt(params, at), params.u32(0));
        }
        return true;
    }
    case META_DIBBITBLT: {
        if (!withBitmap) {
            canvas_.patternBlit(boxAt(params, 10), params.u32(0));
            return true;
        }
        const QRectF destination = boxAt(params, 8);
        const QImage picture =
            canvas_.decodePackedBitmap(params.part(16, params.size() - 16), DIB_RGB_COLORS);
        canvas_.image(destination, picture, QRectF(pointYX(params, 4), destination.size()), params.u32(0));
        return true;
    }
    case META_DIBSTRETCHBLT: {
        if (!withBitmap) {
            canvas_.patternBlit(boxAt(params, 14), params.u32(0));
            return true;
        }
        const QImage picture =
            canvas_.decodePackedBitmap(params.part(20, params.size() - 20), DIB_RGB_COLORS);
        canvas_.image(boxAt(params, 12), picture,
                      QRectF(pointYX(params, 8), QSizeF(params.s16(6), params.s16(4))), params.u32(0));
        return true;
    }
    case META_STRETCHDIB: {
        const ByteReader dib = params.part(22, params.size() - 22);
        const QImage picture = canvas_.decodePackedBitmap(dib, params.u16(4));
        if (picture.isNull())
            return true;
        const QSizeF size(params.s16(8), params.s16(6));
        double top = params.s16(10);
        // A positive height, or the 12-byte core header, means rows stored bottom-up. The source y
        // then counts from the bottom and is turned to count from the top: in a picture 100 high,
        // y = 10 with height 30 becomes 100 - 10 - 30 = 60.
        if (dib.s32(8) > 0 || dib.u32(0) == 12)
            top = picture.height() - top - size.height();
        canvas_.image(boxAt(params, 14), picture, QRectF(QPointF(params.s16(12), top), size), params.u32(0));
        return true;
    }
    case META_SETDIBTODEV: {
        const ByteReader dib = params.part(18, params.size() - 18);
        const QImage picture = canvas_.decodePackedBitmap(dib, params.u16(0));
        if (picture.isNull())
            return true;
        const QRectF destination = boxAt(params, 10);
        double top = params.s16(6);
        // Turned as for META_STRETCHDIB, but with the destination's height, as this record has no
        // source size of its own and does not scale.
        if (dib.s32(8) > 0 || dib.u32(0) == 12)
            top = picture.height() - top - destination.height();
        canvas_.image(destination, picture, QRectF(QPointF(params.s16(8), top), destination.size()), SRCCOPY);
        return true;
    }
    default:
        return false;
    }
}

} // namespace glyfana::metafile
