#pragma once

#include "core/picture/metafile/byte_reader.h"
#include "core/picture/metafile/dc_state.h"
#include "core/picture/metafile/metafile.h"

#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace glyfana::metafile {

// Where a player's device units land in the output picture.
struct DeviceSpace
{
    QTransform toOutput;                                 // device units to output pixels
    QSizeF unitsPerMillimetre{96.0 / 25.4, 96.0 / 25.4}; // device units, for the metric mapping modes
};

// One ExtTextOut call, already decoded to Unicode.
struct TextRequest
{
    QPointF reference; // logical
    QString text;
    // Advance after each UTF-16 unit in logical units, or empty for the font's own advances.
    QList<double> advances;
    std::uint32_t options = 0;
    std::optional<QRectF> rect; // logical
};

enum class ArcKind
{
    Arc,
    ArcTo,
    Chord,
    Pie
};

// The path with every point held within the range output coordinates are kept in.
QPainterPath clampedPath(QPainterPath path);

// Whether a binary raster operation's result depends on the picture below; the others are
// drawn as a plain colour or not at all.
bool rasterOperationReadsPicture(int rop2);
// The operation on one channel's bits of the pen (or brush) and the picture.
quint8 combineByRasterOperation(int rop2, quint8 pen, quint8 picture);

// The device context both players draw through: the state with its save stack, the current path,
// and drawing onto the output image. With no image it only measures what would be drawn.
class GdiCanvas
{
public:
    GdiCanvas(QImage *target, const DeviceSpace &device, const MetafileOptions &options);
    ~GdiCanvas();
    GdiCanvas(const GdiCanvas &) = delete;
    GdiCanvas &operator=(const GdiCanvas &) = delete;

    DcState &state() { return state_; }
    const DcState &state() const { return state_; }
    // False once the drawing budget is spent; the player stops then.
    bool canGoOn() const { return budget_ > 0; }
    // Whether drawing stopped because the budget was spent.
    bool budgetSpent() const { return painter_ && budget_ <= 0; }
    // Output pixels covered by what was drawn (measuring canvases only).
    QRectF measured() const { return measured_; }

    // Bitmaps of the file, decoded against the selected palette and counted against the budget;
    // null when unsound or once the budget is spent.
    QImage decodeBitmap(const ByteReader &info, const ByteReader &bits, std::uint32_t usage,
                        bool ownAlpha = false);
    QImage decodePackedBitmap(const ByteReader &packed, std::uint32_t usage);
    // A brush pattern, which is kept as long as its brush; null when larger than patterns are.
    QImage decodePattern(const ByteReader &info, const ByteReader &bits, std::uint32_t usage);
    QImage decodePackedPattern(const ByteReader &packed, std::uint32_t usage);

    QTransform logicalToOutput() const;

    void saveState();
    void restoreState(int which);

    void setMapMode(int mode);
    void setWindowExt(QSizeF ext);
    void setViewportExt(QSizeF ext);
    void setWorldTransform(const QTransform &transform);
    void modifyWorldTransform(const QTransform &transform, std::uint32_t mode);
    QRgb resolveColour(std::uint32_t colorRef) const;

    void moveTo(QPointF point);
    void lineTo(QPointF point);
    void polyline(const QPolygonF &points);
    void polylineTo(const QPolygonF &points);
    void polygon(const QPolygonF &points);
    void polyPolygon(const QList<QPolygonF> &polygons);
    void polyPolyline(const QList<QPolygonF> &polylines);
    void polyBezier(const QPolygonF &points);
    void polyBezierTo(const QPolygonF &points);
    void polyDraw(const QPolygonF &points, const QList<std::uint8_t> &types);
    void rectangle(const QRectF &rect);
    void roundRect(const QRectF &rect, QSizeF corner);
    void ellipse(const QRectF &rect);
    void arc(const QRectF &box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF point, QRgb colour);
    void text(const TextRequest &request);
    // rop is a ternary raster operation; the source rectangle is in image pixels.
    void image(const QRectF &destination, const QImage &source, const QRectF &sourceRect, std::uint32_t rop);
    void patternBlit(const QRectF &destination, std::uint32_t rop);
    // The picture drawn through a transform of its pixels into logical units (a parallelogram).
    void imageThrough(const QTransform &sourceToLogical, const QImage &source);
    // A rectangle shaded from the corner's colour to the opposite one's, across or down.
    void gradientRectangle(QPointF corner, QRgb cornerColour, QPointF opposite, QRgb oppositeColour,
                           bool vertical);
    void gradientTriangle(const QPolygonF &logicalCorners, const std::array<QRgb, 3> &colours);
    void fillRegion(const QRegion &deviceRegion, const Brush &brush);
    void frameRegion(const QRegion &deviceRegion, const Brush &brush, QSizeF frame);

    void intersectClip(const QRectF &rect);
    void excludeClip(const QRectF &rect);
    void offsetClip(QPointF offset);
    // A null region with RGN_COPY removes the clip.
    void selectClipRegion(const std::optional<QRegion> &deviceRegion, int mode);

    void beginPath();
    void endPath();
    void closeFigure();
    void abortPath();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);
    void widenPath();

private:
    QTransform pageTransform() const;
    QPointF toOutput(QPointF logical) const;
    QPolygonF toOutput(const QPolygonF &logical) const;
    QPainterPath toOutput(const QPainterPath &logical) const;
    QRegion outputRegion(const QRectF &logicalRect);
    QRegion pathRegion(const QPainterPath &outline);
    QRegion outputRegionOf(const QRegion &deviceRegion) const;
    QImage charged(QImage picture);
    QPen outputPen() const;
    QBrush outputBrush(const Brush &brush) const;
    // Charges the budget for drawing over outputBounds; false when nothing is to be drawn.
    bool prepare(const QRectF &outputBounds, double costPerPixel = 1.0);
    // Draws what paint draws (in output pixels, within outputBounds) through the raster operation
    // of the state.
    void drawThroughRasterOperation(const QRectF &outputBounds, const std::function<void(QPainter &)> &paint);
    // Draws an outline in output pixels, or adds it to the open path.
    void shape(const QPainterPath &outline, bool fill, bool stroke);
    void continueFigure(const QPainterPath &segments, QPointF end);
    void combineClip(const QRegion &region, int mode);
    QFont fontFor(const Font &font);
    QList<double> spacedAdvances(const QString &text, const QFontMetricsF &metrics, double unitX) const;

    QImage *target_;
    std::unique_ptr<QPainter> painter_;
    DeviceSpace device_;
    MetafileOptions options_;
    DcState state_;
    QList<DcState> saved_;
    std::optional<QPainterPath> openPath_;
    bool figureOpen_ = false;
    QPainterPath finishedPath_;
    double budget_;
    QRectF measured_;
    std::optional<QStringList> families_;
};

} // namespace glyfana::metafile
