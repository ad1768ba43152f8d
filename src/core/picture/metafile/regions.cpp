/*
 * Builds regions from a painted path or from a list of rectangles. The path is rasterized into an
 * 8-bit mask whose rows become runs of covered pixels, and equal neighbouring rows become one band
 * of rectangles. Listed rectangles are joined by unions instead, since they may overlap.
 */
#include "core/picture/metafile/regions.h"

#include <QImage>
#include <QPainter>

namespace glyfana::metafile {

namespace {

using Runs = QList<QPair<int, int>>; // left and width

// A row of 0, 255, 255, 0, 255 gives the runs {1, 2} and {4, 1}.
Runs coveredRuns(const uchar *row, int width)
{
    Runs runs;
    for (int x = 0; x < width;) {
        if (row[x] < 128) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && row[x] >= 128)
            ++x;
        runs.push_back({start, x - start});
    }
    return runs;
}

} // namespace

QRegion regionFromPath(const QPainterPath &path, const QRect &within)
{
    const QRect bounds = path.boundingRect().toAlignedRect().intersected(within);
    if (bounds.isEmpty())
        return {};
    QImage mask(bounds.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.translate(-bounds.topLeft());
        painter.fillPath(path, Qt::black);
    }
    // Rows with the same runs are kept as one band, as a region stores them.
    QList<QRect> rects;
    Runs band;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const auto &[left, width] : band)
            rects.push_back(QRect(bounds.left() + left, bounds.top() + bandTop, width, bottom - bandTop));
    };
    // The band starts out empty, so blank rows at the top add no rectangles.
    for (int y = 0; y < mask.height(); ++y) {
        Runs runs = coveredRuns(mask.constScanLine(y), mask.width());
        if (runs != band) {
            closeBand(y);
            band = std::move(runs);
            bandTop = y;
        }
    }
    // The last band has no differing row after it that would close it.
    closeBand(mask.height());
    QRegion region;
    // setRects takes the list as it stands, so it must already run top to bottom and left to right
    // without overlaps, which the bands ensure.
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

QRegion regionFromRects(const QList<QRect> &rects)
{
    // Pairwise unions keep the work near n log n for the usual few, tidy rectangles.
    QList<QRegion> pieces;
    pieces.reserve(std::min(rects.size(), kMaxRegionRects));
    for (const QRect &rect : rects) {
        if (pieces.size() == kMaxRegionRects)
            break;
        if (!rect.isEmpty())
            pieces.push_back(QRegion(rect));
    }
    // Each round halves the count, rounding up: 5 pieces become 3, then 2, then 1.
    while (pieces.size() > 1) {
        QList<QRegion> merged;
        merged.reserve(pieces.size() / 2 + 1);
        for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
            merged.push_back(pieces[i] | pieces[i + 1]);
        if (pieces.size() % 2 != 0)
            merged.push_back(pieces.last());
        pieces = std::move(merged);
    }
    return pieces.isEmpty() ? QRegion() : pieces.first();
}

} // namespace glyfana::metafile
