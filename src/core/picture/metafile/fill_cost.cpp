#include "core/picture/metafile/fill_cost.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glyfana::metafile {

namespace {

// Cells the rasterizer's pool holds before it first grows; it doubles while a single row does
// not fit.
constexpr double kPoolCells = 340.0;

// Per-row tallies kept as differences, so that each edge costs two entries whatever its length.
class RowTally
{
public:
    RowTally(int width, int height) : width_(width), height_(height), cells_(static_cast<size_t>(height) + 1)
    {
    }

    void addEdge(QPointF from, QPointF to, double multiplicity)
    {
        // Edges wholly above or below the picture are passed over; the walk along any other
        // covers its rows off the picture too, only its cells are left out.
        if (std::max(from.y(), to.y()) < 0.0 || std::min(from.y(), to.y()) > height_)
            return;
        const double fullRows = std::abs(to.y() - from.y()) + 1.0;
        const double top = std::clamp(std::min(from.y(), to.y()), 0.0, static_cast<double>(height_));
        const double bottom = std::clamp(std::max(from.y(), to.y()), 0.0, static_cast<double>(height_));
        const int first = std::min(static_cast<int>(top), height_ - 1);
        const int last = std::max(first + 1, std::min(static_cast<int>(std::ceil(bottom)), height_));
        const double rows = last - first;
        // A shallow edge leaves a run of cells in each row it crosses.
        const double across = std::min(std::abs(to.x() - from.x()), static_cast<double>(width_) + 4.0);
        const double density = (1.0 + across / rows) * multiplicity;
        cells_[static_cast<size_t>(first)] += density;
        cells_[static_cast<size_t>(last)] -= density;
        walkedRows_ += fullRows * multiplicity;
        walkedRowsByVisibleRows_ += fullRows * rows * multiplicity;
    }

    double steps() const
    {
        double cells = 0.0;
        double walks = 0.0;
        double widest = 0.0;
        double rowCells = 0.0;
        for (int row = 0; row < height_; ++row) {
            rowCells += cells_[static_cast<size_t>(row)];
            cells += rowCells;
            widest = std::max(widest, rowCells);
            // Each cell is found by walking the row's sorted list.
            walks += rowCells * std::min(rowCells, static_cast<double>(width_)) / 2.0;
        }
        double pool = kPoolCells;
        while (pool < widest)
            pool *= 2.0;
        const double bands = std::max(1.0, cells / pool);
        const double bandHeight = std::max(1.0, height_ / bands);
        // An edge with r rows on the picture meets about r / bandHeight + 1 bands and is walked
        // in full in each.
        return walkedRowsByVisibleRows_ / bandHeight + walkedRows_ + walks;
    }

private:
    int width_;
    int height_;
    std::vector<double> cells_;
    double walkedRows_ = 0.0;
    double walkedRowsByVisibleRows_ = 0.0;
};

} // namespace

double fillSweepSteps(const QPainterPath &outline, int width, int height, double multiplicity)
{
    if (outline.isEmpty() || width <= 0 || height <= 0)
        return 0.0;
    RowTally tally(width, height);
    // Curves are walked along their control polygons, which enclose them.
    QPointF start = outline.elementAt(0);
    QPointF previous = start;
    for (int i = 1; i < outline.elementCount(); ++i) {
        const QPointF point = outline.elementAt(i);
        if (outline.elementAt(i).isMoveTo()) {
            tally.addEdge(previous, start, multiplicity);
            start = point;
        } else {
            tally.addEdge(previous, point, multiplicity);
        }
        previous = point;
    }
    tally.addEdge(previous, start, multiplicity);
    return tally.steps();
}

} // namespace glyfana::metafile
