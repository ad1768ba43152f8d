/*
 * Recognises an EMF file, works out the size and scale of its picture at 96 pixels per inch, and
 * plays its records onto a canvas in file order. Each record is cut out as a reader of its own and
 * offered to the state, drawing, object and bitmap groups in turn until one claims it. Field
 * offsets count from the start of the record, so the first field after type and size is at 8.
 * Records change the canvas state that later ones draw with, so their order must be kept.
 */
#include "core/picture/metafile/emf_player.h"

#include "core/text/rounding.h"

#include <cmath>

namespace glyfana::metafile {

namespace {

constexpr std::uint32_t EMR_HEADER = 1;
constexpr std::uint32_t EMR_POLYBEZIER = 2;
constexpr std::uint32_t EMR_POLYGON = 3;
constexpr std::uint32_t EMR_POLYLINE = 4;
constexpr std::uint32_t EMR_POLYBEZIERTO = 5;
constexpr std::uint32_t EMR_POLYLINETO = 6;
constexpr std::uint32_t EMR_POLYPOLYLINE = 7;
constexpr std::uint32_t EMR_POLYPOLYGON = 8;
constexpr std::uint32_t EMR_SETWINDOWEXTEX = 9;
constexpr std::uint32_t EMR_SETWINDOWORGEX = 10;
constexpr std::uint32_t EMR_SETVIEWPORTEXTEX = 11;
constexpr std::uint32_t EMR_SETVIEWPORTORGEX = 12;
constexpr std::uint32_t EMR_EOF = 14;
constexpr std::uint32_t EMR_SETPIXELV = 15;
constexpr std::uint32_t EMR_SETMAPMODE = 17;
constexpr std::uint32_t EMR_SETBKMODE = 18;
constexpr std::uint32_t EMR_SETPOLYFILLMODE = 19;
constexpr std::uint32_t EMR_SETROP2 = 20;
constexpr std::uint32_t EMR_SETSTRETCHBLTMODE = 21;
constexpr std::uint32_t EMR_SETTEXTALIGN = 22;
constexpr std::uint32_t EMR_SETTEXTCOLOR = 24;
constexpr std::uint32_t EMR_SETBKCOLOR = 25;
constexpr std::uint32_t EMR_OFFSETCLIPRGN = 26;
constexpr std::uint32_t EMR_MOVETOEX = 27;
constexpr std::uint32_t EMR_EXCLUDECLIPRECT = 29;
constexpr std::uint32_t EMR_INTERSECTCLIPRECT = 30;
constexpr std::uint32_t EMR_SCALEVIEWPORTEXTEX = 31;
constexpr std::uint32_t EMR_SCALEWINDOWEXTEX = 32;
constexpr std::uint32_t EMR_SAVEDC = 33;
constexpr std::uint32_t EMR_RESTOREDC = 34;
constexpr std::uint32_t EMR_SETWORLDTRANSFORM = 35;
constexpr std::uint32_t EMR_MODIFYWORLDTRANSFORM = 36;
constexpr std::uint32_t EMR_ANGLEARC = 41;
constexpr std::uint32_t EMR_ELLIPSE = 42;
constexpr std::uint32_t EMR_RECTANGLE = 43;
constexpr std::uint32_t EMR_ROUNDRECT = 44;
constexpr std::uint32_t EMR_ARC = 45;
constexpr std::uint32_t EMR_CHORD = 46;
constexpr std::uint32_t EMR_PIE = 47;
constexpr std::uint32_t EMR_LINETO = 54;
constexpr std::uint32_t EMR_ARCTO = 55;
constexpr std::uint32_t EMR_POLYDRAW = 56;
constexpr std::uint32_t EMR_SETARCDIRECTION = 57;
constexpr std::uint32_t EMR_SETMITERLIMIT = 58;
constexpr std::uint32_t EMR_BEGINPATH = 59;
constexpr std::uint32_t EMR_ENDPATH = 60;
constexpr std::uint32_t EMR_CLOSEFIGURE = 61;
constexpr std::uint32_t EMR_FILLPATH = 62;
constexpr std::uint32_t EMR_STROKEANDFILLPATH = 63;
constexpr std::uint32_t EMR_STROKEPATH = 64;
constexpr std::uint32_t EMR_WIDENPATH = 66;
constexpr std::uint32_t EMR_SELECTCLIPPATH = 67;
constexpr std::uint32_t EMR_ABORTPATH = 68;
// The types ending in 16 carry the same shapes with points of two 16-bit coordinates, four bytes
// instead of eight.
constexpr std::uint32_t EMR_POLYBEZIER16 = 85;
constexpr std::uint32_t EMR_POLYGON16 = 86;
constexpr std::uint32_t EMR_POLYLINE16 = 87;
constexpr std::uint32_t EMR_POLYBEZIERTO16 = 88;
constexpr std::uint32_t EMR_POLYLINETO16 = 89;
constexpr std::uint32_t EMR_POLYPOLYLINE16 = 90;
constexpr std::uint32_t EMR_POLYPOLYGON16 = 91;
constexpr std::uint32_t EMR_POLYDRAW16 = 92;
constexpr std::uint32_t EMR_SETTEXTJUSTIFICATION = 120;

constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"
// 96 pixels per inch over 25.4 millimetres per inch, about 3.78.
constexpr double kOutputPixelsPerMillimetre = 96.0 / 25.4;

QTransform xformAt(const ByteReader &record, std::int64_t at)
{
    return {record.f32(at),      record.f32(at + 4),  record.f32(at + 8),
            record.f32(at + 12), record.f32(at + 16), record.f32(at + 20)};
}

// The points of a poly record: bounds, count, then the points.
QPolygonF pointList(const ByteReader &record, std::int64_t countAt, bool small)
{
    // The record's own count is limited by the points that fit after it and by a fixed cap. This
    // keeps both the reserve and the loop in proportion to the bytes present.
    const std::int64_t pointSize = small ? 4 : 8;
    const std::int64_t count = std::min<std::int64_t>(
        {record.u32(countAt), record.countFrom(countAt + 4, pointSize), kMaxPointsPerRecord});
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = countAt + 4 + i * pointSize;
        points << (small ? pointAt16(record, at) : pointAt32(record, at));
    }
    return points;
}

} // namespace

// Doubles hold every 32-bit whole number exactly, so nothing is lost before the canvas transforms
// the point.
QPointF pointAt32(const ByteReader &record, std::int64_t at)
{
    return {static_cast<double>(record.s32(at)), static_cast<double>(record.s32(at + 4))};
}

QPointF pointAt16(const ByteReader &record, std::int64_t at)
{
    return {static_cast<double>(record.s16(at)), static_cast<double>(record.s16(at + 2))};
}

// Takes the two corners as stored, without putting them in order. A reversed rectangle keeps a
// negative width or height, which emfLayout relies on to reject unusable frames and bounds.
QRectF rectAt32(const ByteReader &record, std::int64_t at)
{
    return QRectF(pointAt32(record, at), pointAt32(record, at + 8));
}

// The first record must be a header and carry the signature at byte 40; neither its size nor the
// later records are examined here.
bool looksLikeEmf(const ByteReader &file)
{
    return file.u32(0) == EMR_HEADER && file.u32(40) == kSignature;
}

// Derives the output size and the mapping from device pixels to output pixels from the header
// record alone. Returns nothing if the header is too short, runs past the file, or has neither a
// usable frame nor usable bounds.
std::optional<PlaybackLayout> emfLayout(const ByteReader &file)
{
    if (!looksLikeEmf(file))
        return std::nullopt;
    // The fields read without a further check end here: the last of them, the height in
    // millimetres, takes bytes 84 to 87.
    constexpr std::int64_t kSmallestHeader = 88;
    const std::int64_t headerSize = file.u32(4);
    if (headerSize < kSmallestHeader || !file.fits(0, headerSize))
        return std::nullopt;
    const ByteReader header = file.part(0, headerSize);

    // Device pixels per millimetre as players have always taken them, from the whole
    // millimetres; the micrometres stand in only when those are missing.
    QSizeF unitsPerMillimetre(kOutputPixelsPerMillimetre, kOutputPixelsPerMillimetre);
    const double devicePixelsX = header.s32(72);
    const double devicePixelsY = header.s32(76);
    double millimetresX = header.s32(80);
    double millimetresY = header.s32(84);
    const std::uint32_t descriptionLength = header.u32(60);
    const std::uint32_t descriptionAt = header.u32(64);
    // The micrometres take bytes 100 to 107. A header can be long enough just because its
    // description text is stored there, so a description starting before 108 means that these
    // bytes are text.
    const bool hasMicrometres = headerSize >= 108 && (descriptionLength == 0 || descriptionAt >= 108);
    // One missing measure replaces both, so the two axes are taken from the same source.
    if ((millimetresX <= 0 || millimetresY <= 0) && hasMicrometres) {
        millimetresX = header.s32(100) / 1000.0;
        millimetresY = header.s32(104) / 1000.0;
    }
    // 1920 pixels over 508 millimetres give about 3.78 per millimetre. If a measure is still
    // missing, the output density set above stands, which also avoids a division by zero.
    if (devicePixelsX > 0 && devicePixelsY > 0 && millimetresX > 0 && millimetresY > 0)
        unitsPerMillimetre = {devicePixelsX / millimetresX, devicePixelsY / millimetresY};

    PlaybackLayout layout;
    layout.device.unitsPerMillimetre = unitsPerMillimetre;
    const QRectF frame = rectAt32(header, 24);
    const QRectF bounds = rectAt32(header, 8);
    double left;
    double top;
    double widthPixels;
    double heightPixels;
    // The frame is in hundredths of a millimetre and is preferred over the bounds. A width of 2540
    // is 25.4 millimetres, which makes 96 output pixels.
    if (frame.width() > 0 && frame.height() > 0) {
        left = frame.left() / 100.0 * kOutputPixelsPerMillimetre;
        top = frame.top() / 100.0 * kOutputPixelsPerMillimetre;
        widthPixels = frame.width() / 100.0 * kOutputPixelsPerMillimetre;
        heightPixels = frame.height() / 100.0 * kOutputPixelsPerMillimetre;
    } else if (bounds.width() >= 0 && bounds.height() >= 0) {
        // Bounds are in device pixels and include their right and bottom edges.
        left = bounds.left() / unitsPerMillimetre.width() * kOutputPixelsPerMillimetre;
        top = bounds.top() / unitsPerMillimetre.height() * kOutputPixelsPerMillimetre;
        // Bounds from 0 to 99 thus count as 100 device pixels. It is also why a difference of zero
        // is accepted above: it stands for a picture one pixel wide or high.
        widthPixels = (bounds.width() + 1) / unitsPerMillimetre.width() * kOutputPixelsPerMillimetre;
        heightPixels = (bounds.height() + 1) / unitsPerMillimetre.height() * kOutputPixelsPerMillimetre;
    } else {
        return std::nullopt;
    }
    // Tiny pictures would round to zero, so each side is at least one pixel.
    layout.width = std::max<std::int64_t>(1, roundToWhole(widthPixels));
    layout.height = std::max<std::int64_t>(1, roundToWhole(heightPixels));
    const double scaleX = kOutputPixelsPerMillimetre / unitsPerMillimetre.width();
    const double scaleY = kOutputPixelsPerMillimetre / unitsPerMillimetre.height();
    // Scales first, then shifts by the corner in output pixels, so the picture's upper left lands
    // on (0, 0). At 10 device pixels per millimetre, device pixel 254 scales to 96, and with left
    // = 96 it ends at 0.
    layout.device.toOutput = QTransform(scaleX, 0, 0, scaleY, -left, -top);
    return layout;
}

void playEmf(const ByteReader &file, GdiCanvas &canvas)
{
    EmfPlayer(file, canvas).play();
}

void EmfPlayer::play()
{
    std::int64_t offset = 0;
    // Two limits besides the file's end: the number of records, and the canvas, which is asked
    // before each record whether to continue.
    for (std::int64_t count = 0; count < kMaxRecords && canvas_.canGoOn(); ++count) {
        if (!file_.fits(offset, 8))
            break;
        const std::uint32_t type = file_.u32(offset);
        const std::int64_t size = file_.u32(offset + 4);
        // A size below 8 cannot cover its own type and size fields, and zero would keep the loop
        // on the same record. Such a record, or one running past the file, ends playback, and what
        // was drawn before it stays.
        if (size < 8 || !file_.fits(offset, size) || type == EMR_EOF)
            break;
        // The header holds nothing to draw; emfLayout reads it separately.
        if (type != EMR_HEADER)
            playRecord(type, file_.part(offset, size));
        offset += size;
    }
}

void EmfPlayer::playRecord(std::uint32_t type, const ByteReader &record)
{
    // The chain stops at the first group that returns true, so a group must claim its types even
    // when a record's contents are unusable. A type that no group knows is ignored.
    if (playStateRecord(type, record) || playDrawingRecord(type, record) || playObjectRecord(type, record))
        return;
    playBitmapRecord(type, record);
}

bool EmfPlayer::playStateRecord(std::uint32_t type, const ByteReader &record)
{
    DcState &state = canvas_.state();
    switch (type) {
    case EMR_SETWINDOWEXTEX:
        canvas_.setWindowExt(QSizeF(record.s32(8), record.s32(12)));
        return true;
    case EMR_SETWINDOWORGEX:
        state.windowOrg = pointAt32(record, 8);
        return true;
    case EMR_SETVIEWPORTEXTEX:
        canvas_.setViewportExt(QSizeF(record.s32(8), record.s32(12)));
        return true;
    case EMR_SETVIEWPORTORGEX:
        state.viewportOrg = pointAt32(record, 8);
        return true;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        // Each axis has a numerator followed by its denominator: 8 and 12 for x, 16 and 20 for y.
        // A zero denominator on either axis leaves both extents as they were.
        const double xDenominator = record.s32(12);
        const double yDenominator = record.s32(20);
        if (xDenominator == 0 || yDenominator == 0)
            return true;
        const QSizeF old = type == EMR_SCALEWINDOWEXTEX ? state.windowExt : state.viewportExt;
        // Worked out in doubles, so repeated scaling does not lose fractions: an extent of 5
        // scaled by 1/2 becomes 2.5.
        const QSizeF scaled(old.width() * record.s32(8) / xDenominator,
                            old.height() * record.s32(16) / yDenominator);
        if (type == EMR_SCALEWINDOWEXTEX)
            canvas_.setWindowExt(scaled);
        else
            canvas_.setViewportExt(scaled);
        return true;
    }
    case EMR_SETMAPMODE:
        canvas_.setMapMode(record.s32(8));
        return true;
    case EMR_SETBKMODE:
        // Unknown values fall back to the default, so the state holds one of the two known modes.
        // The fill mode and the arc direction are treated the same way.
        state.backgroundMode = record.s32(8) == TRANSPARENT ? TRANSPARENT : OPAQUE;
        return true;
    case EMR_SETPOLYFILLMODE:
        state.fillMode = record.s32(8) == WINDING ? WINDING : ALTERNATE;
        return true;
    case EMR_SETROP2:
        state.rop2 = record.s32(8);
        return true;
    case EMR_SETTEXTALIGN:
        state.textAlign = record.u32(8);
        return true;
    case EMR_SETSTRETCHBLTMODE:
        state.stretchMode = record.s32(8);
        return true;
    case EMR_SETTEXTJUSTIFICATION:
        // This is the total to share out, not the amount per space: 10 units with a count of 4 add
        // 2.5 to each.
        state.breakExtra = record.s32(8);
        state.breakCount = record.s32(12);
        return true;
    case EMR_SETTEXTCOLOR:
        // The colour is resolved when it is set and stored as plain RGB, so a palette selected
        // later does not change it.
        state.textColour = canvas_.resolveColour(record.u32(8));
        return true;
    case EMR_SETBKCOLOR:
        state.backgroundColour = canvas_.resolveColour(record.u32(8));
        return true;
    case EMR_SETARCDIRECTION:
        state.arcDirection = record.s32(8) == AD_CLOCKWISE ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE;
        return true;
    case EMR_SETMITERLIMIT: {
        // Written as a whole number by some programs and as a float by others.
        const std::uint32_t raw = record.u32(8);
        // The two forms cannot be confused in the accepted range: the bits of the float 1.0, read
        // as a whole number, are already above a thousand million, while a whole 10 stays 10.
        const double limit = raw <= 1000 ? static_cast<double>(raw) : record.f32(8);
        // A limit out of range, or a float that is not a number, fails this test and leaves the
        // previous limit in force.
        if (limit >= 1.0 && limit <= 1000.0)
            state.miterLimit = limit;
        return true;
    }
    case EMR_SAVEDC:
        canvas_.saveState();
        return true;
    case EMR_RESTOREDC:
        // Read as signed because GDI counts back from the latest saved state with negative
        // numbers, -1 being the most recent.
        canvas_.restoreState(record.s32(8));
        return true;
    case EMR_SETWORLDTRANSFORM:
        canvas_.setWorldTransform(xformAt(record, 8));
        return true;
    case EMR_MODIFYWORLDTRANSFORM:
        // The six floats take bytes 8 to 31, and the field after them says how the matrix is
        // combined with the current one.
        canvas_.modifyWorldTransform(xformAt(record, 8), record.u32(32));
        return true;
    case EMR_OFFSETCLIPRGN:
        canvas_.offsetClip(pointAt32(record, 8));
        return true;
    case EMR_EXCLUDECLIPRECT:
        canvas_.excludeClip(rectAt32(record, 8));
        return true;
    case EMR_INTERSECTCLIPRECT:
        canvas_.intersectClip(rectAt32(record, 8));
        return true;
    case EMR_BEGINPATH:
        canvas_.beginPath();
        return true;
    case EMR_ENDPATH:
        canvas_.endPath();
        return true;
    case EMR_CLOSEFIGURE:
        canvas_.closeFigure();
        return true;
    case EMR_ABORTPATH:
        canvas_.abortPath();
        return true;
    case EMR_SELECTCLIPPATH:
        canvas_.selectClipPath(record.s32(8));
        return true;
    case EMR_WIDENPATH:
        canvas_.widenPath();
        return true;
    default:
        return false;
    }
}

bool EmfPlayer::playDrawingRecord(std::uint32_t type, const ByteReader &record)
{
    switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
        // Bytes 8 to 23 hold the record's bounds, which playback does not need. The count is at 24
        // and the points start at 28; the comparison chooses the coordinate size.
        canvas_.polyBezier(pointList(record, 24, type == EMR_POLYBEZIER16));
        return true;
    case EMR_POLYGON:
    case EMR_POLYGON16:
        canvas_.polygon(pointList(record, 24, type == EMR_POLYGON16));
        return true;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
        canvas_.polyline(pointList(record, 24, type == EMR_POLYLINE16));
        return true;
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
        canvas_.polyBezierTo(pointList(record, 24, type == EMR_POLYBEZIERTO16));
        return true;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
        canvas_.polylineTo(pointList(record, 24, type == EMR_POLYLINETO16));
        return true;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16:
        polyPoly(record, type == EMR_POLYPOLYLINE16, false);
        return true;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16:
        polyPoly(record, type == EMR_POLYPOLYGON16, true);
        return true;
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16: {
        const bool small = type == EMR_POLYDRAW16;
        const QPolygonF points = pointList(record, 24, small);
        // One type byte per point follows the points. Three small points put the first at 28 + 12
        // = 40.
        const std::int64_t typesAt = 28 + points.size() * (small ? 4 : 8);
        QList<std::uint8_t> kinds;
        // Stops where the record ends, so there can be fewer kinds than points.
        for (qsizetype i = 0; i < points.size() && record.fits(typesAt + i, 1); ++i)
            kinds << record.u8(typesAt + i);
        canvas_.polyDraw(points, kinds);
        return true;
    }
    case EMR_SETPIXELV:
        // The colour follows the point, whose two coordinates take bytes 8 to 15.
        canvas_.setPixel(pointAt32(record, 8), canvas_.resolveColour(record.u32(16)));
        return true;
    case EMR_MOVETOEX:
        canvas_.moveTo(pointAt32(record, 8));
        return true;
    case EMR_LINETO:
        canvas_.lineTo(pointAt32(record, 8));
        return true;
    case EMR_ELLIPSE:
        canvas_.ellipse(rectAt32(record, 8));
        return true;
    case EMR_RECTANGLE:
        canvas_.rectangle(rectAt32(record, 8));
        return true;
    case EMR_ROUNDRECT:
        canvas_.roundRect(rectAt32(record, 8), QSizeF(record.s32(24), record.s32(28)));
        return true;
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE: {
        const ArcKind kind = type == EMR_ARC     ? ArcKind::Arc
                             : type == EMR_ARCTO ? ArcKind::ArcTo
                             : type == EMR_CHORD ? ArcKind::Chord
                                                 : ArcKind::Pie;
        // The box comes first, then the two points whose directions from its centre mark where the
        // arc starts and ends.
        canvas_.arc(rectAt32(record, 8), pointAt32(record, 24), pointAt32(record, 32), kind);
        return true;
    }
    case EMR_ANGLEARC:
        // The radius is an unsigned whole number, while the start angle and the sweep are floats.
        canvas_.angleArc(pointAt32(record, 8), record.u32(16), record.f32(20), record.f32(24));
        return true;
    case EMR_FILLPATH:
        canvas_.fillPath();
        return true;
    case EMR_STROKEANDFILLPATH:
        canvas_.strokeAndFillPath();
        return true;
    case EMR_STROKEPATH:
        canvas_.strokePath();
        return true;
    default:
        return false;
    }
}

// Reads several shapes from one record: the number of shapes at 24, the total of points at 28, one
// count per shape from 32, then the points of all shapes in a row.
void EmfPlayer::polyPoly(const ByteReader &record, bool small, bool closed)
{
    const std::int64_t pointSize = small ? 4 : 8;
    // Limited to the counts that fit in the record, since the start of the points is computed from
    // this number.
    const std::int64_t polygonCount = std::min<std::int64_t>(record.u32(24), record.countFrom(32, 4));
    std::int64_t pointsLeft = record.u32(28);
    std::int64_t at = 32 + polygonCount * 4;
    // A budget for the whole record, which the shapes below use up together.
    pointsLeft = std::min({pointsLeft, record.countFrom(at, pointSize), kMaxPointsPerRecord});
    QList<QPolygonF> shapes;
    for (std::int64_t i = 0; i < polygonCount && pointsLeft > 0; ++i) {
        // Counts that add up to more than the budget are cut short: with 10 points left, counts of
        // 6 and 8 give shapes of 6 and 4 points. A count of zero adds an empty shape and uses
        // nothing.
        const std::int64_t count = std::min<std::int64_t>(record.u32(32 + i * 4), pointsLeft);
        QPolygonF points;
        points.reserve(static_cast<qsizetype>(count));
        // The position carries on from one shape to the next and is not reset, because the points
        // have no separators.
        for (std::int64_t k = 0; k < count; ++k, at += pointSize)
            points << (small ? pointAt16(record, at) : pointAt32(record, at));
        pointsLeft -= count;
        shapes << points;
    }
    // The shapes go over in one call because GDI fills the polygons of one record together,
    // letting the fill mode turn an inner one into a hole.
    if (closed)
        canvas_.polyPolygon(shapes);
    else
        canvas_.polyPolyline(shapes);
}

} // namespace glyfana::metafile
