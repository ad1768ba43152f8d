/*
 * Records what drawing a text paints as flattened fills and pictures, all placed around the point
 * (0, 0). Each of the functions that record builds an OutlineDevice on its stack, lets
 * drawAnchoredText paint on it through a QPainter, and takes the results from the device's
 * recorder once the painter's block has closed. The recorder resolves pen, brush and transform
 * into shapes in device coordinates and sends them to keep or keepPicture, where an optional reach
 * decides what stays. The counter of recordings is the only thing calls share; everything else
 * lives for one call.
 */
#include "core/render/text_outlines.h"

#include "core/text/text_draw.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <atomic>
#include <optional>

namespace glyfana {

namespace {

std::atomic<std::uint64_t> recordings{0};

// A colour glyph larger than this many pixels is not kept (a 4096-pixel square).
constexpr qint64 kMaxPicturePixels = qint64(4096) * 4096;

// A paint engine that keeps every fill and stroke as an outline in device coordinates. Text
// reaches it as glyph outlines through QPaintEngine's own drawTextItem.
class OutlineRecorder final : public QPaintEngine
{
public:
    // Claiming every feature keeps QPainter from emulating any of them: paths arrive
    // untransformed, so the functions below have to apply combinedTransform themselves.
    OutlineRecorder() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Nothing is stored on a state change because pen, brush and transform are read from painter()
    // at each drawing call.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return User; }
    // Colour glyphs come as pictures; each is kept drawn as it lands on the device's pixels.
    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override
    {
        keepPicture(target, [&](QPainter &painter) { painter.drawPixmap(target, pixmap, source); });
    }
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags) override
    {
        keepPicture(target, [&](QPainter &painter) { painter.drawImage(target, image, source); });
    }

    void drawPath(const QPainterPath &path) override
    {
        // The fill is kept before the stroke, so that in the list of fills the pen's line lies
        // over the brush.
        if (painter()->brush().style() != Qt::NoBrush)
            keep(painter()->combinedTransform().map(path));
        stroke(path);
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count < 2)
            return;
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        // A polyline stays open and has no inside, so it is only stroked; the other modes are
        // closed and take brush and pen through drawPath.
        if (mode == PolylineMode) {
            stroke(path);
            return;
        }
        path.closeSubpath();
        drawPath(path);
    }

    TextOutlines outlines;
    // When set, fills are kept here as they are instead of flattened into outlines.
    std::vector<QPainterPath> *paths = nullptr;
    // Unset means no limit at all; an empty rectangle is a different case, since it turns
    // everything away.
    std::optional<QRect> reach;

private:
    void stroke(const QPainterPath &path)
    {
        const QPen pen = painter()->pen();
        if (pen.style() == Qt::NoPen)
            return;
        const QTransform transform = painter()->combinedTransform();
        QPainterPathStroker stroker(pen);
        if (pen.isCosmetic()) {
            stroker.setWidth(std::max<qreal>(1.0, pen.widthF()));
            keep(stroker.createStroke(transform.map(path)));
        } else {
            keep(transform.map(stroker.createStroke(path)));
        }
    }

    template <typename Draw> void keepPicture(const QRectF &target, Draw draw)
    {
        const QTransform transform = painter()->combinedTransform();
        // Rounded outwards to whole pixels: a target from 2.5 to 5.5 takes pixels 2 to 5.
        const QRect device = transform.mapRect(target).toAlignedRect();
        if (device.isEmpty())
            return;
        // A picture that crosses the reach is kept whole and its whole box is added to beyond; one
        // entirely outside leaves only its box there.
        if (reach && !reach->contains(device)) {
            outlines.beyond |= device;
            if (!reach->intersects(device))
                return;
        }
        // Widened before multiplying, as 65536 × 65536 would overflow an int.
        if (qint64(device.width()) * device.height() > kMaxPicturePixels)
            return;
        QImage pixels(device.size(), QImage::Format_ARGB32_Premultiplied);
        if (pixels.isNull())
            return;
        pixels.fill(Qt::transparent);
        {
            // The block ends this painter before the image it paints on is moved into the list.
            QPainter onto(&pixels);
            onto.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // Qt applies the left factor first: the target is mapped to the device, then shifted
            // so that the box's corner falls on the image's origin. With the box at left 40,
            // device column 43 becomes image column 3.
            onto.setTransform(transform * QTransform::fromTranslate(-device.left(), -device.top()));
            draw(onto);
        }
        outlines.pixels |= device;
        outlines.pictures.push_back({std::move(pixels), device.topLeft()});
    }

    void keep(const QPainterPath &fill)
    {
        // In this mode neither the reach nor the boxes in outlines take part; only pictures still
        // go there.
        if (paths != nullptr) {
            paths->push_back(fill);
            return;
        }
        FlatFill flat = flattenFill(fill);
        if (flat.edges.empty())
            return;
        if (reach && !reach->contains(flat.pixels)) {
            outlines.beyond |= flat.pixels;
            if (!reach->intersects(flat.pixels))
                return;
        }
        outlines.pixels |= flat.pixels;
        outlines.fills.push_back(std::move(flat));
    }
};

// A device that paints nothing but lends its engine; text is measured and laid out at the same
// resolution as in a picture.
class OutlineDevice final : public QPaintDevice
{
public:
    // Qt declares paintEngine const although painting changes the engine, hence the mutable
    // recorder.
    QPaintEngine *paintEngine() const override { return &recorder; }
    mutable OutlineRecorder recorder;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        static const QImage picture(1, 1, QImage::Format_Alpha8);
        switch (metric) {
        case PdmDpiX:
            return picture.logicalDpiX();
        case PdmDpiY:
            return picture.logicalDpiY();
        case PdmPhysicalDpiX:
            return picture.physicalDpiX();
        case PdmPhysicalDpiY:
            return picture.physicalDpiY();
        case PdmWidth:
        case PdmHeight:
        case PdmWidthMM:
        case PdmHeightMM:
            return 1 << 20;
        case PdmNumColors:
            return 256;
        case PdmDepth:
            return 8;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The metric is an int, so Qt expects the ratio multiplied by this scale; the scale
            // alone stands for a ratio of 1.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

} // namespace

TextOutlines textOutlines(const TextFont &font, const QString &text)
{
    recordings.fetch_add(1, std::memory_order_relaxed);
    OutlineDevice device;
    {
        QPainter painter(&device);
        painter.setPen(Qt::black);
        drawAnchoredText(painter, font, text, QPoint(0, 0), OutlinesTaken::Always);
    }
    // The move is needed because a member of a local object would otherwise be copied on return.
    return std::move(device.recorder.outlines);
}

TextFillPaths textFillPaths(const TextFont &font, const QString &text)
{
    recordings.fetch_add(1, std::memory_order_relaxed);
    TextFillPaths fills;
    OutlineDevice device;
    device.recorder.paths = &fills.paths;
    {
        QPainter painter(&device);
        painter.setPen(Qt::black);
        drawAnchoredText(painter, font, text, QPoint(0, 0), OutlinesTaken::Always);
    }
    fills.pictures = std::move(device.recorder.outlines.pictures);
    return fills;
}

TextOutlines textOutlines(const TextFont &font, const QString &text, QRect reach)
{
    recordings.fetch_add(1, std::memory_order_relaxed);
    OutlineDevice device;
    device.recorder.reach = reach;
    TextReach glyphReach{reach, {}};
    {
        QPainter painter(&device);
        painter.setPen(Qt::black);
        drawAnchoredText(painter, font, text, QPoint(0, 0), OutlinesTaken::Always, &glyphReach);
    }
    // Text passed over during layout never reaches the recorder, so its box is joined here to
    // those the recorder noted itself.
    device.recorder.outlines.beyond |= glyphReach.skipped;
    return std::move(device.recorder.outlines);
}

std::uint64_t textRecordings()
{
    return recordings.load(std::memory_order_relaxed);
}

} // namespace glyfana
