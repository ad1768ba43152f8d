/*
 * Measures how far a rendered picture is from a reference while forgiving small offsets between
 * renderers. bestMeanDifference() lays both on white, shifts ours by fractions of a pixel, slides
 * the result by whole pixels and keeps the lowest mean. Whatever lies outside our picture counts
 * as white, the same as its background.
 */
#include "core/picture/metafile/picture_difference.h"

#include <QPainter>

#include <cstdlib>
#include <limits>

namespace glyfana::testing {

QImage onWhite(const QImage &picture)
{
    // RGB32 has no transparency and stores each pixel as a QRgb, which lets meanDifference() read
    // scan lines directly.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    return opaque;
}

// Anything not pure white counts as ink, even the faintest antialiasing. A blank picture gives a
// null rectangle.
QRect inkBounds(const QImage &opaque)
{
    QRect bounds;
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            if ((opaque.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

namespace {

// The area must lie within theirs, whose pixels are read unchecked; ours may have another size. A
// positive dx or dy reads farther right or down in ours, which moves it left or up.
double meanDifference(const QImage &ours, const QImage &theirs, const QRect &area, int dx, int dy)
{
    double sum = 0.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *reference = reinterpret_cast<const QRgb *>(theirs.constScanLine(y));
        const int ourY = y + dy;
        const QRgb *row = ourY >= 0 && ourY < ours.height()
                              ? reinterpret_cast<const QRgb *>(ours.constScanLine(ourY))
                              : nullptr;
        for (int x = area.left(); x <= area.right(); ++x) {
            const int ourX = x + dx;
            const QRgb b = row && ourX >= 0 && ourX < ours.width() ? row[ourX] : qRgb(255, 255, 255);
            const QRgb a = reference[x];
            sum +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    // Averaged over three channels, so black against white gives 255 and one channel off by 30 in
    // a 10 by 10 area gives 0.1.
    return sum / (3.0 * area.width() * area.height());
}

// The picture moved right and down by a fraction of a pixel, each pixel blending the ones it
// now straddles; white comes in from the left and top.
QImage shiftedBy(const QImage &opaque, double fractionX, double fractionY)
{
    if (fractionX == 0.0 && fractionY == 0.0)
        return opaque;
    // Only the left and top need a check, since the neighbours read are at x - 1 and y - 1.
    const auto at = [&](int x, int y) { return x >= 0 && y >= 0 ? opaque.pixel(x, y) : qRgb(255, 255, 255); };
    QImage shifted(opaque.size(), QImage::Format_RGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            const QRgb corners[4] = {at(x, y), at(x - 1, y), at(x, y - 1), at(x - 1, y - 1)};
            // The weights add up to 1, which keeps white white: fractions of 0.25 and 0.5 give
            // 0.375, 0.125, 0.375 and 0.125.
            const double weights[4] = {(1 - fractionX) * (1 - fractionY), fractionX * (1 - fractionY),
                                       (1 - fractionX) * fractionY, fractionX * fractionY};
            double red = 0.0;
            double green = 0.0;
            double blue = 0.0;
            for (int i = 0; i < 4; ++i) {
                red += qRed(corners[i]) * weights[i];
                green += qGreen(corners[i]) * weights[i];
                blue += qBlue(corners[i]) * weights[i];
            }
            shifted.setPixel(x, y, qRgb(qRound(red), qRound(green), qRound(blue)));
        }
    }
    return shifted;
}

} // namespace

double bestMeanDifference(const QImage &picture, const QImage &reference, const QRect &area, int maxShift)
{
    const QImage ours = onWhite(picture);
    const QImage theirs = onWhite(reference);
    // A null area means the whole reference. If the given area misses the reference, nothing is
    // compared and the result stays at the largest double.
    const QRect compared = area.isNull() ? theirs.rect() : area.intersected(theirs.rect());
    double best = std::numeric_limits<double>::max();
    // Quarter-pixel steps, so that renderers placing edges half a pixel apart still line up.
    for (int quarterY = 0; quarterY < 4; ++quarterY) {
        for (int quarterX = 0; quarterX < 4; ++quarterX) {
            const QImage shifted = shiftedBy(ours, quarterX / 4.0, quarterY / 4.0);
            // Whole steps go both ways and combine with the fractions, so a maxShift of 1 covers
            // offsets from 1 pixel left to 1.75 right in 144 comparisons; the cost grows with its
            // square.
            for (int dy = -maxShift; dy <= maxShift; ++dy) {
                for (int dx = -maxShift; dx <= maxShift; ++dx)
                    best = std::min(best, meanDifference(shifted, theirs, compared, dx, dy));
            }
        }
    }
    return best;
}

} // namespace glyfana::testing
