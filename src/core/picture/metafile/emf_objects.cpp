/*
 * Plays the records that create, select and delete drawing objects, and those that write text.
 * Creating fills the slot of objects_ that the record names; selecting copies from a slot, or from
 * a built-in stock object, into the canvas state, so order matters: an object must exist before it
 * is selected, but may be deleted afterwards. Text records of all kinds are reduced to a
 * TextRequest for the canvas, and the 8-bit ones that go through text() also depend on the font
 * selected at that moment.
 */
#include "core/picture/metafile/ansi_text.h"
#include "core/picture/metafile/dib.h"
#include "core/picture/metafile/emf_player.h"

namespace glyfana::metafile {

namespace {

constexpr std::uint32_t EMR_SELECTOBJECT = 37;
constexpr std::uint32_t EMR_CREATEPEN = 38;
constexpr std::uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr std::uint32_t EMR_DELETEOBJECT = 40;
constexpr std::uint32_t EMR_SELECTPALETTE = 48;
constexpr std::uint32_t EMR_CREATEPALETTE = 49;
constexpr std::uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr std::uint32_t EMR_EXTTEXTOUTA = 83;
constexpr std::uint32_t EMR_EXTTEXTOUTW = 84;
constexpr std::uint32_t EMR_CREATEMONOBRUSH = 93;
constexpr std::uint32_t EMR_CREATEDIBPATTERNBRUSHPT = 94;
constexpr std::uint32_t EMR_EXTCREATEPEN = 95;
constexpr std::uint32_t EMR_POLYTEXTOUTA = 96;
constexpr std::uint32_t EMR_POLYTEXTOUTW = 97;
constexpr std::uint32_t EMR_SMALLTEXTOUT = 108;

// Marks an index as a stock object; the other bits are its number. 0x80000005 is stock object 5,
// the empty brush.
constexpr std::uint32_t kStockObject = 0x80000000;
// Bounds the characters taken from one string, whatever length the record states.
constexpr std::int64_t kMaxTextLength = 65536;
constexpr std::int64_t kMaxDashes = 64;
constexpr std::uint32_t ETO_NO_RECT = 0x0100;
constexpr std::uint32_t ETO_SMALL_CHARS = 0x0200;
// One text entry: reference point 8 bytes, length 4, text offset 4, options 4, rectangle 16 and
// advances offset 4.
constexpr std::int64_t kEmrTextSize = 40;

// The objects GetStockObject gives, by number.
GdiObject stockObject(std::uint32_t number)
{
    const auto solid = [](int grey) { return GdiObject(Brush{BS_SOLID, qRgb(grey, grey, grey), 0, {}}); };
    switch (number) {
    case 0:
    // Number 18 is the brush a device context can recolour. It starts out white, so it shares this
    // entry; its pen, number 19, starts out black like number 7.
    case 18:
        return solid(255);
    case 1:
        return solid(192);
    case 2:
        return solid(128);
    case 3:
        return solid(64);
    case 4:
        return solid(0);
    case 5:
        return Brush{BS_NULL, qRgb(0, 0, 0), 0, {}};
    case 6:
        return Pen{PS_SOLID, 0.0, qRgb(255, 255, 255), {}};
    case 7:
    case 19:
        return Pen{};
    case 8:
        return Pen{PS_NULL, 0.0, qRgb(0, 0, 0), {}};
    case 10:
    // All stock fonts become the default Font, with no face and zero height, which leaves the
    // choice to the code that draws text.
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        return Font{};
    case 15:
        return Palette{};
    default:
        // An unknown number gives the empty variant, which selecting ignores, so the current
        // object stays.
        return std::monostate{};
    }
}

QString wideString(const ByteReader &record, std::int64_t at, std::int64_t units)
{
    // Limited to the 16-bit units that the record can hold before memory is reserved. Units are
    // copied one by one, so surrogate pairs arrive intact.
    units = std::min(units, record.countFrom(at, 2));
    QString text;
    text.reserve(static_cast<qsizetype>(units));
    for (std::int64_t i = 0; i < units; ++i)
        text += QChar(record.u16(at + i * 2));
    return text;
}

} // namespace

bool EmfPlayer::playObjectRecord(std::uint32_t type, const ByteReader &record)
{
    switch (type) {
    case EMR_SELECTOBJECT:
        selectObject(record.u32(8));
        return true;
    case EMR_DELETEOBJECT:
        // Empties the slot only. A selected object goes on being used, as the state has its own
        // copy.
        objects_.remove(record.u32(8));
        return true;
    case EMR_CREATEPEN:
        createPen(record);
        return true;
    case EMR_EXTCREATEPEN:
        extCreatePen(record);
        return true;
    case EMR_CREATEBRUSHINDIRECT:
        createBrush(record);
        return true;
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
        createPatternBrush(record, type == EMR_CREATEMONOBRUSH);
        return true;
    case EMR_EXTCREATEFONTINDIRECTW:
        createFont(record);
        return true;
    case EMR_CREATEPALETTE:
        createPalette(record);
        return true;
    case EMR_SELECTPALETTE: {
        const std::uint32_t index = record.u32(8);
        const GdiObject object =
            (index & kStockObject) ? stockObject(index & ~kStockObject) : objects_.value(index);
        // Palettes are selected by this record alone, since selectObject has no branch for them.
        // Anything else in the slot leaves the current palette in place.
        if (const Palette *palette = std::get_if<Palette>(&object))
            canvas_.state().palette = *palette;
        return true;
    }
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        // A single text entry starts at 36. The poly records have their entry count there instead
        // and the entries from 40 on.
        text(record, 36, type == EMR_EXTTEXTOUTW);
        return true;
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW: {
        // The stated count is cut to the entries that fit, so the loop stays short even when the
        // field holds a huge number.
        const std::int64_t count = std::min<std::int64_t>(record.u32(36), record.countFrom(40, kEmrTextSize));
        for (std::int64_t i = 0; i < count; ++i)
            text(record, 40 + i * kEmrTextSize, type == EMR_POLYTEXTOUTW);
        return true;
    }
    case EMR_SMALLTEXTOUT:
        smallText(record);
        return true;
    default:
        return false;
    }
}

// The kind of object decides which part of the state is replaced. An empty slot, a palette or a
// region matches no branch and changes nothing.
void EmfPlayer::selectObject(std::uint32_t index)
{
    const GdiObject object =
        (index & kStockObject) ? stockObject(index & ~kStockObject) : objects_.value(index);
    DcState &state = canvas_.state();
    if (const Pen *pen = std::get_if<Pen>(&object))
        state.pen = *pen;
    else if (const Brush *brush = std::get_if<Brush>(&object))
        state.brush = *brush;
    else if (const Font *font = std::get_if<Font>(&object))
        state.font = *font;
}

void EmfPlayer::createPen(const ByteReader &record)
{
    Pen pen;
    pen.style = record.u32(12);
    // The width is the x half of a point, and its y half at 20 is not read. A negative width
    // counts by its size, so -3 becomes 3.
    pen.width = std::abs(static_cast<double>(record.s32(16)));
    pen.colour = canvas_.resolveColour(record.u32(24));
    objects_.insert(record.u32(8), pen);
}

void EmfPlayer::extCreatePen(const ByteReader &record)
{
    Pen pen;
    pen.style = record.u32(28);
    // Only geometric pens have a width in logical units. Cosmetic ones get 0, which stands for one
    // pixel.
    pen.width = (pen.style & PS_GEOMETRIC) ? static_cast<double>(record.u32(32)) : 0.0;
    // A pen whose own brush is empty draws nothing. Only the style bits are exchanged, so
    // 0x00010200 becomes 0x00010205 and keeps its cap and type.
    if (record.u32(36) == BS_NULL)
        pen.style = (pen.style & ~PS_STYLE_MASK) | PS_NULL;
    pen.colour = canvas_.resolveColour(record.u32(40));
    // Dash lengths follow from 52 on. The count is held to what fits in the record and to
    // kMaxDashes.
    const std::int64_t dashes = std::min<std::int64_t>({record.u32(48), record.countFrom(52, 4), kMaxDashes});
    for (std::int64_t i = 0; i < dashes; ++i)
        pen.dashes << static_cast<double>(record.u32(52 + i * 4));
    objects_.insert(record.u32(8), pen);
}

void EmfPlayer::createBrush(const ByteReader &record)
{
    Brush brush;
    brush.style = record.u32(12);
    brush.colour = canvas_.resolveColour(record.u32(16));
    brush.hatch = record.u32(20);
    // This record has no room for a bitmap, so a pattern style could not be honoured; anything but
    // empty or hatched is painted as a solid colour.
    if (brush.style != BS_NULL && brush.style != BS_HATCHED)
        brush.style = BS_SOLID;
    objects_.insert(record.u32(8), brush);
}

void EmfPlayer::createPatternBrush(const ByteReader &record, bool monochrome)
{
    Brush brush;
    brush.style = BS_DIBPATTERNPT;
    // The field at 12 is read only for the coloured kind; a monochrome brush has its colour table
    // taken as plain colours.
    const std::uint32_t usage = monochrome ? DIB_RGB_COLORS : record.u32(12);
    brush.pattern = canvas_.decodePattern(record.part(record.u32(16), record.u32(20)),
                                          record.part(record.u32(24), record.u32(28)), usage);
    // Only an indexed image with exactly two colours can have them replaced. A null or deeper
    // image is stored as it is.
    if (monochrome && !brush.pattern.isNull() && brush.pattern.colorCount() == 2) {
        // A monochrome brush takes the text and background colours when it is used.
        brush.pattern.setColor(0, canvas_.state().textColour);
        brush.pattern.setColor(1, canvas_.state().backgroundColour);
    }
    objects_.insert(record.u32(8), brush);
}

void EmfPlayer::createFont(const ByteReader &record)
{
    Font font;
    font.height = record.s32(12);
    font.width = record.s32(16);
    font.escapement = record.s32(20);
    font.weight = record.s32(28);
    font.italic = record.u8(32) != 0;
    font.underline = record.u8(33) != 0;
    font.strikeOut = record.u8(34) != 0;
    font.charSet = record.u8(35);
    font.pitchAndFamily = record.u8(39);
    const QString face = wideString(record, 40, 32);
    // The name ends at the first zero. Without one, indexOf gives -1, and left(-1) returns the
    // whole string, so a name filling all 32 units is kept.
    font.face = face.left(face.indexOf(QChar(0)));
    objects_.insert(record.u32(8), font);
}

void EmfPlayer::createPalette(const ByteReader &record)
{
    Palette palette;
    // Each entry has four bytes: red, green, blue and a flag byte that is not kept. The count at
    // 14 is limited to the entries present.
    const std::int64_t count = std::min<std::int64_t>(record.u16(14), record.countFrom(16, 4));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = 16 + i * 4;
        palette.colours << qRgb(record.u8(at), record.u8(at + 1), record.u8(at + 2));
    }
    objects_.insert(record.u32(8), palette);
}

// The argument at is where the 40-byte text entry starts, but the text and advances offsets inside
// it count from the start of the record. That is why several entries can share one record.
void EmfPlayer::text(const ByteReader &record, std::int64_t at, bool wide)
{
    const std::int64_t length = std::min<std::int64_t>(record.u32(at + 8), kMaxTextLength);
    const std::int64_t textAt = record.u32(at + 12);
    const std::uint32_t options = record.u32(at + 16);
    const std::int64_t advancesAt = record.u32(at + 36);

    QList<double> advances;
    if (advancesAt != 0) {
        // With ETO_PDY each advance is a horizontal and vertical pair of 8 bytes, and the loop
        // takes the horizontal half.
        const std::int64_t step = (options & ETO_PDY) ? 8 : 4;
        // There may be fewer advances than characters when the record ends early.
        const std::int64_t count = std::min(length, record.countFrom(advancesAt, step));
        for (std::int64_t i = 0; i < count; ++i)
            advances << record.s32(advancesAt + i * step);
    }

    TextRequest request;
    request.reference = pointAt32(record, at);
    request.options = options;
    request.rect = rectAt32(record, at + 20);
    if (wide) {
        request.text = wideString(record, textAt, length);
        request.advances = advances;
    } else {
        // Bytes and characters need not match one to one in multi-byte character sets. The
        // advances go through the decoder as well, so that they come back fitted to the decoded
        // text.
        const DecodedText decoded =
            decodeAnsiText(record.bytes(textAt, length), advances, canvas_.state().font.charSet);
        request.text = decoded.text;
        request.advances = decoded.advances;
    }
    canvas_.text(request);
}

void EmfPlayer::smallText(const ByteReader &record)
{
    const std::int64_t length = std::min<std::int64_t>(record.u32(16), kMaxTextLength);
    const std::uint32_t options = record.u32(20);
    TextRequest request;
    request.reference = pointAt32(record, 8);
    request.options = options;
    std::int64_t textAt = 36;
    // The optional rectangle takes 16 bytes, so the text starts at 52 with it and at 36 without.
    // Leaving this out would read coordinates as characters.
    if (!(options & ETO_NO_RECT)) {
        request.rect = rectAt32(record, 36);
        textAt = 52;
    }
    // Small characters are 16-bit units stored without their high byte, which is the same as
    // Latin-1. The font's character set plays no part here.
    if (options & ETO_SMALL_CHARS)
        request.text = QString::fromLatin1(record.bytes(textAt, length));
    else
        request.text = wideString(record, textAt, length);
    canvas_.text(request);
}

} // namespace glyfana::metafile
