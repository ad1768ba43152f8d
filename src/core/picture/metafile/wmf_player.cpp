/*
 * Recognises a Windows metafile, works out the size and mapping of its picture, and replays its
 * records onto a GdiCanvas. Layout and playback share one record walk: wmfLayout uses it to look
 * for a declared window or, failing that, to play the whole file on a canvas without an image, and
 * playWmf uses it to draw. While playing, a record is offered to one group of handlers after
 * another until one accepts it. The handlers keep no graphics state here; they change the canvas's
 * DcState or call its methods, so the result depends on records being played in file order.
 */
#include "core/picture/metafile/wmf_player.h"

#include "core/text/rounding.h"

#include <cmath>

namespace glyfana::metafile {

namespace {

// The two sizes differ in unit: the placeable header is counted in bytes, the standard one in
// 16-bit words, so nine words are 18 bytes.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::int64_t kPlaceableSize = 22;
constexpr std::int64_t kStandardHeaderWords = 9;

constexpr std::uint16_t META_SAVEDC = 0x001E;
constexpr std::uint16_t META_SETBKMODE = 0x0102;
constexpr std::uint16_t META_SETMAPMODE = 0x0103;
constexpr std::uint16_t META_SETROP2 = 0x0104;
constexpr std::uint16_t META_SETPOLYFILLMODE = 0x0106;
constexpr std::uint16_t META_SETSTRETCHBLTMODE = 0x0107;
constexpr std::uint16_t META_SETTEXTCHAREXTRA = 0x0108;
constexpr std::uint16_t META_RESTOREDC = 0x0127;
constexpr std::uint16_t META_SETTEXTALIGN = 0x012E;
constexpr std::uint16_t META_SETBKCOLOR = 0x0201;
constexpr std::uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr std::uint16_t META_SETTEXTJUSTIFICATION = 0x020A;
constexpr std::uint16_t META_SETWINDOWORG = 0x020B;
constexpr std::uint16_t META_SETWINDOWEXT = 0x020C;
constexpr std::uint16_t META_SETVIEWPORTORG = 0x020D;
constexpr std::uint16_t META_SETVIEWPORTEXT = 0x020E;
constexpr std::uint16_t META_OFFSETWINDOWORG = 0x020F;
constexpr std::uint16_t META_OFFSETVIEWPORTORG = 0x0211;
constexpr std::uint16_t META_LINETO = 0x0213;
constexpr std::uint16_t META_MOVETO = 0x0214;
constexpr std::uint16_t META_OFFSETCLIPRGN = 0x0220;
constexpr std::uint16_t META_POLYGON = 0x0324;
constexpr std::uint16_t META_POLYLINE = 0x0325;
constexpr std::uint16_t META_SCALEWINDOWEXT = 0x0410;
constexpr std::uint16_t META_SCALEVIEWPORTEXT = 0x0412;
constexpr std::uint16_t META_EXCLUDECLIPRECT = 0x0415;
constexpr std::uint16_t META_INTERSECTCLIPRECT = 0x0416;
constexpr std::uint16_t META_ELLIPSE = 0x0418;
constexpr std::uint16_t META_RECTANGLE = 0x041B;
constexpr std::uint16_t META_SETPIXEL = 0x041F;
constexpr std::uint16_t META_POLYPOLYGON = 0x0538;
constexpr std::uint16_t META_ROUNDRECT = 0x061C;
constexpr std::uint16_t META_ARC = 0x0817;
constexpr std::uint16_t META_PIE = 0x081A;
constexpr std::uint16_t META_CHORD = 0x0830;

// Drawing records, which end the search for the window a standard metafile sets up.
bool isDrawing(std::uint16_t function)
{
    // META_MOVETO is left out because it puts nothing on the picture, so a window set after it
    // still counts.
    switch (function) {
    case META_LINETO:
    case META_POLYGON:
    case META_POLYLINE:
    case META_ELLIPSE:
    case META_RECTANGLE:
    case META_POLYPOLYGON:
    case META_ROUNDRECT:
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        return true;
    default:
        return false;
    }
}

// Points are pairs of 16-bit x and y, count of them from at.
QPolygonF pointList(const ByteReader &params, std::int64_t at, std::int64_t count)
{
    // The claimed count is cut to what the parameters hold and to the limit per record. It may be
    // negative, since some callers read it as a signed value; the loop then does not run and the
    // list is empty, while reserve needs the separate clamp to zero.
    count = std::min({count, params.countFrom(at, 4), kMaxPointsPerRecord});
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(std::max<std::int64_t>(count, 0)));
    for (std::int64_t i = 0; i < count; ++i)
        points << QPointF(params.s16(at + i * 4), params.s16(at + i * 4 + 2));
    return points;
}

// Points stored y first, as most records keep their coordinates.
QPointF pointYX(const ByteReader &params, std::int64_t at)
{
    // With 10 stored at at and 20 at at + 2, the point is (20, 10).
    return {static_cast<double>(params.s16(at + 2)), static_cast<double>(params.s16(at))};
}

// A rectangle stored bottom, right, top, left.
QRectF rectReversed(const ByteReader &params, std::int64_t at)
{
    // Corners are taken as stored, without normalizing, so a file that swaps left and right gives
    // the canvas a rectangle of negative width.
    return QRectF(QPointF(params.s16(at + 6), params.s16(at + 4)),
                  QPointF(params.s16(at + 2), params.s16(at)));
}

// Calls visit for each sound record until it returns false or the records end.
template <typename Visit> void walkRecords(const ByteReader &file, std::int64_t first, Visit visit)
{
    // The offset moves by the size each record states, so one unsound size would misplace
    // everything after it; the walk therefore ends there instead of trying to resume.
    std::int64_t offset = first;
    for (std::int64_t count = 0; count < kMaxRecords; ++count) {
        if (!file.fits(offset, 6))
            return;
        // The size counts 16-bit words and includes the record's own six bytes of size and
        // function. It is widened before doubling so that a huge value cannot wrap around.
        const std::int64_t bytes = static_cast<std::int64_t>(file.u32(offset)) * 2;
        const std::uint16_t function = file.u16(offset + 4);
        // Function 0 is the end-of-file record. A size below six bytes would not even cover the
        // record's header, and a size of zero would keep the walk on the same record.
        if (function == 0 || bytes < 6 || !file.fits(offset, bytes))
            return;
        // The visitor gets the parameters without the six header bytes, so offsets in the handlers
        // start at 0, but the word count still covers the whole record.
        if (!visit(function, file.part(offset + 6, bytes - 6), bytes / 2))
            return;
        offset += bytes;
    }
}

std::int64_t firstRecordOffset(const ByteReader &file)
{
    // The header states its own length in words, and a value below nine is raised to nine. With a
    // placeable header and the usual nine words, records start at 22 + 18 = 40.
    const std::int64_t header = wmfHeaderOffset(file);
    return header + std::max<std::int64_t>(file.u16(header + 2), kStandardHeaderWords) * 2;
}

PlaybackLayout boxLayout(const QRectF &box, double unitsPerInch)
{
    PlaybackLayout layout;
    // Scales the box to 96 pixels an inch. A box 2880 by 1440 at 1440 units an inch has a scale of
    // 1/15 and gives 192 by 96 pixels; a side that rounds to nothing still gets one pixel.
    const double scale = 96.0 / unitsPerInch;
    layout.width = std::max<std::int64_t>(1, roundToWhole(box.width() * scale));
    layout.height = std::max<std::int64_t>(1, roundToWhole(box.height() * scale));
    // The offsets move the box's top left corner to output pixel (0, 0), wherever the box lies in
    // device units.
    layout.device.toOutput = QTransform(scale, 0, 0, scale, -box.left() * scale, -box.top() * scale);
    layout.device.unitsPerMillimetre = QSizeF(unitsPerInch / 25.4, unitsPerInch / 25.4);
    // The metafile's window is mapped onto the box, as a program placing it would do.
    layout.initial.mapMode = MM_ANISOTROPIC;
    // Window and viewport start out equal, so logical and device units coincide until the records
    // change one of them.
    layout.initial.windowOrg = box.topLeft();
    layout.initial.windowExt = box.size();
    layout.initial.viewportOrg = box.topLeft();
    layout.initial.viewportExt = box.size();
    return layout;
}

// The window a standard metafile sets up before it draws, if it sets one.
std::optional<QRectF> declaredWindow(const ByteReader &file)
{
    std::optional<QPointF> origin;
    std::optional<QSizeF> extent;
    int mapMode = MM_ANISOTROPIC;
    // The first origin and the first extent win, while the map mode is the last one set before
    // drawing starts. Later windows may belong to parts of the picture and must not decide its
    // size.
    walkRecords(file, firstRecordOffset(file),
                [&](std::uint16_t function, const ByteReader &params, std::int64_t) {
                    if (function == META_SETMAPMODE)
                        mapMode = params.u16(0);
                    else if (function == META_SETWINDOWORG && !origin)
                        origin = pointYX(params, 0);
                    else if (function == META_SETWINDOWEXT && !extent)
                        extent = QSizeF(params.s16(2), params.s16(0));
                    return !isDrawing(function);
                });
    if (!extent || extent->width() == 0 || extent->height() == 0)
        return std::nullopt;
    // In the other mapping modes the window extent does not set the scale, so it says nothing
    // about the picture's size.
    if (mapMode != MM_ANISOTROPIC && mapMode != MM_ISOTROPIC)
        return std::nullopt;
    // A missing origin counts as (0, 0). Extents may be negative for an axis that runs the other
    // way: origin (0, 100) with extent (200, -100) becomes the box from (0, 0) to (200, 100).
    return QRectF(origin.value_or(QPointF()), *extent).normalized();
}

} // namespace

std::int64_t wmfHeaderOffset(const ByteReader &file)
{
    return file.u32(0) == kPlaceableKey ? kPlaceableSize : 0;
}

bool looksLikeWmf(const ByteReader &file)
{
    const std::int64_t header = wmfHeaderOffset(file);
    const std::uint16_t type = file.u16(header);
    // The header length must be exactly nine words here, which keeps other data that happens to
    // start with 1 or 2 from being taken for a metafile.
    return file.fits(header, kStandardHeaderWords * 2) && (type == 1 || type == 2) &&
           file.u16(header + 2) == kStandardHeaderWords;
}

std::optional<PlaybackLayout> wmfLayout(const ByteReader &file)
{
    if (!looksLikeWmf(file))
        return std::nullopt;
    // The sources of a size are tried from the most explicit to the costliest: the placeable box,
    // the declared window, then a full measuring playback. A placeable header with an empty box
    // falls through to the next one.
    if (wmfHeaderOffset(file) == kPlaceableSize) {
        const QRectF box =
            QRectF(QPointF(file.s16(6), file.s16(8)), QPointF(file.s16(10), file.s16(12))).normalized();
        // Zero units an inch would make boxLayout divide by zero, so it is read as 96, one unit to
        // a pixel.
        const double unitsPerInch = file.u16(14) == 0 ? 96.0 : file.u16(14);
        if (box.width() > 0 && box.height() > 0)
            return boxLayout(box, unitsPerInch);
    }
    if (const std::optional<QRectF> window = declaredWindow(file))
        return boxLayout(*window, 96.0);

    // Without a window, the picture is what the records draw, one unit to a pixel.
    GdiCanvas measuring(nullptr, DeviceSpace{}, MetafileOptions{});
    // The measuring run uses the default DeviceSpace, so what it measures is in device units and
    // can serve directly as the picture's bounds.
    playWmf(file, measuring);
    const QRect drawn = measuring.measured().toAlignedRect();
    if (drawn.isEmpty())
        return std::nullopt;
    PlaybackLayout layout;
    layout.width = drawn.width();
    layout.height = drawn.height();
    // Shifts the drawn area to the picture's origin: if drawing starts at (-10, 5), everything
    // moves by (10, -5). The scale has to stay 1 to match the measuring run.
    layout.device.toOutput = QTransform::fromTranslate(-drawn.left(), -drawn.top());
    return layout;
}

void playWmf(const ByteReader &file, GdiCanvas &canvas)
{
    WmfPlayer(file, canvas).play();
}

// The reader and the canvas are held by reference and must outlive the player.
WmfPlayer::WmfPlayer(const ByteReader &file, GdiCanvas &canvas)
    : file_(file), canvas_(canvas), firstRecord_(firstRecordOffset(file))
{
}

void WmfPlayer::play()
{
    walkRecords(file_, firstRecord_,
                [this](std::uint16_t function, const ByteReader &params, std::int64_t words) {
                    // A handler returns false for a function it does not know, which passes the
                    // record on to the next. The result of the last one is ignored, so an unknown
                    // record is skipped and playback continues.
                    if (!playStateRecord(function, params) && !playDrawingRecord(function, params) &&
                        !playObjectRecord(function, params))
                        playBitmapRecord(function, params, words);
                    // Asked after each record, so playback ends with the record that spends the
                    // drawing budget.
                    return canvas_.canGoOn();
                });
}

bool WmfPlayer::playStateRecord(std::uint16_t function, const ByteReader &params)
{
    DcState &state = canvas_.state();
    switch (function) {
    case META_SETBKMODE:
        // Any value other than TRANSPARENT is taken as OPAQUE, so the state holds one of the two
        // whatever the file says; the polygon fill mode below is treated likewise.
        state.backgroundMode = params.u16(0) == TRANSPARENT ? TRANSPARENT : OPAQUE;
        return true;
    case META_SETMAPMODE:
        canvas_.setMapMode(params.u16(0));
        return true;
    case META_SETROP2:
        state.rop2 = params.u16(0);
        return true;
    case META_SETPOLYFILLMODE:
        state.fillMode = params.u16(0) == WINDING ? WINDING : ALTERNATE;
        return true;
    case META_SETTEXTALIGN:
        state.textAlign = params.u16(0);
        return true;
    case META_SETSTRETCHBLTMODE:
        state.stretchMode = params.u16(0);
        return true;
    case META_SETTEXTCHAREXTRA:
        state.characterExtra = params.s16(0);
        return true;
    case META_SETTEXTJUSTIFICATION:
        state.breakCount = params.u16(0);
        state.breakExtra = params.s16(2);
        return true;
    case META_SETBKCOLOR:
        state.backgroundColour = canvas_.resolveColour(params.u32(0));
        return true;
    case META_SETTEXTCOLOR:
        state.textColour = canvas_.resolveColour(params.u32(0));
        return true;
    case META_SETWINDOWORG:
        state.windowOrg = pointYX(params, 0);
        return true;
    case META_SETWINDOWEXT:
        canvas_.setWindowExt(QSizeF(params.s16(2), params.s16(0)));
        return true;
    case META_SETVIEWPORTORG:
        state.viewportOrg = pointYX(params, 0);
        return true;
    case META_SETVIEWPORTEXT:
        canvas_.setViewportExt(QSizeF(params.s16(2), params.s16(0)));
        return true;
    case META_OFFSETWINDOWORG:
        state.windowOrg += pointYX(params, 0);
        return true;
    case META_OFFSETVIEWPORTORG:
        state.viewportOrg += pointYX(params, 0);
        return true;
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
        // The parameters are y denominator, y numerator, x denominator, x numerator. A width of
        // 200 with x numerator 3 and denominator 2 becomes 300. A zero denominator leaves the
        // extent alone, but the record still counts as handled.
        const double yDenominator = params.s16(0);
        const double xDenominator = params.s16(4);
        if (xDenominator == 0 || yDenominator == 0)
            return true;
        const bool window = function == META_SCALEWINDOWEXT;
        const QSizeF old = window ? state.windowExt : state.viewportExt;
        const QSizeF scaled(old.width() * params.s16(6) / xDenominator,
                            old.height() * params.s16(2) / yDenominator);
        if (window)
            canvas_.setWindowExt(scaled);
        else
            canvas_.setViewportExt(scaled);
        return true;
    }
    case META_SAVEDC:
        canvas_.saveState();
        return true;
    case META_RESTOREDC:
        // Read as signed because RestoreDC takes negative values relative to the current state, -1
        // being the one saved last.
        canvas_.restoreState(params.s16(0));
        return true;
    case META_INTERSECTCLIPRECT:
        canvas_.intersectClip(rectReversed(params, 0));
        return true;
    case META_EXCLUDECLIPRECT:
        canvas_.excludeClip(rectReversed(params, 0));
        return true;
    case META_OFFSETCLIPRGN:
        canvas_.offsetClip(pointYX(params, 0));
        return true;
    default:
        return false;
    }
}

bool WmfPlayer::playDrawingRecord(std::uint16_t function, const ByteReader &params)
{
    switch (function) {
    case META_MOVETO:
        canvas_.moveTo(pointYX(params, 0));
        return true;
    case META_LINETO:
        canvas_.lineTo(pointYX(params, 0));
        return true;
    case META_POLYLINE:
        canvas_.polyline(pointList(params, 2, params.s16(0)));
        return true;
    case META_POLYGON:
        canvas_.polygon(pointList(params, 2, params.s16(0)));
        return true;
    case META_POLYPOLYGON: {
        const std::int64_t polygons = std::min<std::int64_t>(params.u16(0), params.countFrom(2, 2));
        // The points of all polygons follow the whole table of counts. For two polygons of 3 and 4
        // points, the counts are at 2 and 4, the first points at 6 and the second ones at 6 + 3 *
        // 4 = 18.
        std::int64_t at = 2 + polygons * 2;
        QList<QPolygonF> shapes;
        for (std::int64_t i = 0; i < polygons; ++i) {
            const std::int64_t count = params.u16(2 + i * 2);
            const QPolygonF points = pointList(params, at, count);
            // A polygon with fewer points than claimed means the data has run out, so nothing
            // after it can be read either; the complete polygons before it are still drawn.
            if (points.size() < count)
                break;
            shapes << points;
            at += count * 4;
        }
        canvas_.polyPolygon(shapes);
        return true;
    }
    case META_RECTANGLE:
        canvas_.rectangle(rectReversed(params, 0));
        return true;
    case META_ELLIPSE:
        canvas_.ellipse(rectReversed(params, 0));
        return true;
    case META_ROUNDRECT:
        // The corner's height and width come before the rectangle, which therefore starts at 4.
        canvas_.roundRect(rectReversed(params, 4), QSizeF(params.s16(2), params.s16(0)));
        return true;
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        const ArcKind kind = function == META_ARC   ? ArcKind::Arc
                             : function == META_PIE ? ArcKind::Pie
                                                    : ArcKind::Chord;
        // Parameters are stored in reverse order of the GDI call: the end point first, then the
        // start point, then the box. Swapping the two points would draw the complementary part of
        // the ellipse.
        canvas_.arc(rectReversed(params, 8), pointYX(params, 4), pointYX(params, 0), kind);
        return true;
    }
    case META_SETPIXEL:
        canvas_.setPixel(pointYX(params, 4), canvas_.resolveColour(params.u32(0)));
        return true;
    default:
        return false;
    }
}

} // namespace glyfana::metafile
