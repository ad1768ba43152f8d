#include "core/render/fast_ring_engine.h"
#include "core/render/round_dilation.h"
#include "core/render/text_outlines.h"
#include "core/text/make_font.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

TextFont gothic(float size, float angle)
{
    FontSpec fontSpec;
    fontSpec.FaceName = QStringLiteral("IPAPGothic");
    fontSpec.Size = size;
    fontSpec.Escape = angle;
    LOGFONT logFont;
    float pixelsPerPoint = 0.0f;
    return MakeFont(fontSpec, logFont, pixelsPerPoint);
}

TextFont circleFont()
{
    return gothic(60, 0);
}

CoverageRegion textRaster(const QString &text, float size, float angle)
{
    return rasteriseText(gothic(size, angle), text, QPoint(0, 0), QRect(-400, -400, 800, 800));
}

// The broken variant: the coverage made ink or no ink at half coverage before it grows, which
// snaps every edge to whole pixels.
CoverageRegion thresholded(CoverageRegion raster)
{
    for (std::uint8_t &value : raster.values)
        value = value >= 128 ? 255 : 0;
    return raster;
}

CoverageRegion grown(const CoverageRegion &raster, int halfSide)
{
    return roundDilation(raster, halfSide,
                         raster.rect.adjusted(-halfSide - 2, -halfSide - 2, halfSide + 2, halfSide + 2));
}

// How far the top edge of the coverage strays from a straight line, in pixels (root mean square
// of the residuals of a least-squares line), over the middle half of its columns. Each column's
// edge lies above its first fully covered pixel by the coverage summed above it.
double topEdgeStraightness(const CoverageRegion &coverage)
{
    std::vector<double> xs;
    std::vector<double> ys;
    QRect inked;
    for (int y = coverage.rect.top(); y <= coverage.rect.bottom(); ++y) {
        for (int x = coverage.rect.left(); x <= coverage.rect.right(); ++x) {
            if (coverage.at(x, y) == 255)
                inked |= QRect(x, y, 1, 1);
        }
    }
    for (int x = inked.left() + inked.width() / 4; x <= inked.right() - inked.width() / 4; ++x) {
        double above = 0.0;
        int y = coverage.rect.top();
        while (y <= coverage.rect.bottom() && coverage.at(x, y) != 255)
            above += coverage.at(x, y++) / 255.0;
        if (y > coverage.rect.bottom())
            continue;
        xs.push_back(x);
        ys.push_back(y - above);
    }
    const double n = static_cast<double>(xs.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
        sxx += xs[i] * xs[i];
        sxy += xs[i] * ys[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double offset = (sy - slope * sx) / n;
    double squares = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double residual = ys[i] - (offset + slope * xs[i]);
        squares += residual * residual;
    }
    return std::sqrt(squares / n);
}

struct StraightCase
{
    const char *name;
    bool broken;
    double atMost; // rms in pixels; the broken variant must stray more than this
};

class RoundRingEdge : public ::testing::TestWithParam<StraightCase>
{
};

// The long-vowel mark at size 100, turned 3 degrees: the top of its stroke is a straight edge
// just off the pixel rows. Grown by a round ring of 10 it must stay as straight as the face.
TEST_P(RoundRingEdge, slightlyTurnedStroke_ringEdgeStaysStraight)
{
    const StraightCase &row = GetParam();
    const CoverageRegion face = textRaster(QString::fromUtf16(u"ー"), 100, 3);
    ASSERT_FALSE(face.isEmpty());
    ASSERT_LT(topEdgeStraightness(face), 0.05) << "the face itself";
    const double straightness = topEdgeStraightness(grown(row.broken ? thresholded(face) : face, 10));
    if (row.broken)
        EXPECT_GT(straightness, row.atMost);
    else
        EXPECT_LT(straightness, row.atMost);
}

INSTANTIATE_TEST_SUITE_P(Rings, RoundRingEdge,
                         ::testing::Values(StraightCase{"fromTheCoverage", false, 0.05},
                                           StraightCase{"fromThresholdedInk", true, 0.05}),
                         RowName());

// The text's outlines as drawn, in pixels from the raster's anchor, and the ideal ring around
// them: the share of each pixel's 16 × 16 samples that lie inside the outlines or within the
// half-width of them.
class IdealRing
{
public:
    IdealRing(const TextOutlines &outlines, double halfWidth) : m_halfWidth(halfWidth)
    {
        for (const FlatFill &fill : outlines.fills) {
            for (const FlatFill::Edge &edge : fill.edges)
                m_edges.push_back({edge.x0 / double(kSubpixels), edge.y0 / double(kSubpixels),
                                   edge.x1 / double(kSubpixels), edge.y1 / double(kSubpixels)});
        }
    }

    // Nothing when the pixel is wholly inside or outside, else its share.
    std::optional<double> edgeShare(int x, int y) const
    {
        const double centre = signedDistance(x + 0.5, y + 0.5) - m_halfWidth;
        if (std::abs(centre) > 0.75)
            return std::nullopt;
        int inside = 0;
        for (int i = 0; i < 16; ++i) {
            for (int j = 0; j < 16; ++j)
                inside += signedDistance(x + (i + 0.5) / 16.0, y + (j + 0.5) / 16.0) <= m_halfWidth ? 1 : 0;
        }
        if (inside == 0 || inside == 256)
            return std::nullopt;
        return inside / 256.0;
    }

private:
    struct Segment
    {
        double x0, y0, x1, y1;
    };

    // Distance to the outlines, negative inside them (nonzero winding).
    double signedDistance(double px, double py) const
    {
        double nearest = std::numeric_limits<double>::max();
        int winding = 0;
        for (const Segment &s : m_edges) {
            const double dx = s.x1 - s.x0;
            const double dy = s.y1 - s.y0;
            const double length = dx * dx + dy * dy;
            const double t =
                length > 0 ? std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / length, 0.0, 1.0) : 0;
            nearest = std::min(nearest, std::hypot(px - s.x0 - t * dx, py - s.y0 - t * dy));
            if ((s.y0 <= py) != (s.y1 <= py)) {
                const double crossing = s.x0 + (py - s.y0) / dy * dx;
                if (crossing > px)
                    winding += s.y1 > s.y0 ? 1 : -1;
            }
        }
        return winding != 0 ? -nearest : nearest;
    }

    double m_halfWidth;
    std::vector<Segment> m_edges;
};

// The mean difference, in 255ths, between the coverage and the ideal ring, over the pixels the
// ideal ring's edge crosses.
double ringError(const CoverageRegion &coverage, const IdealRing &ideal)
{
    double error = 0;
    int pixels = 0;
    for (int y = coverage.rect.top(); y <= coverage.rect.bottom(); ++y) {
        for (int x = coverage.rect.left(); x <= coverage.rect.right(); ++x) {
            if (const std::optional<double> share = ideal.edgeShare(x, y)) {
                error += std::abs(coverage.at(x, y) - *share * 255.0);
                ++pixels;
            }
        }
    }
    return pixels > 0 ? error / pixels : 255.0;
}

TEST(RoundRingDisc, blackCircleGrownByTen_isTheIdealRingAtItsEdge)
{
    const TextOutlines outlines = textOutlines(circleFont(), QString::fromUtf16(u"●"));
    const CoverageRegion face = rasteriseText(outlines, QPoint(0, 0), QRect(-400, -400, 800, 800));
    ASSERT_FALSE(face.isEmpty());
    const double faceError = ringError(face, IdealRing(outlines, 0.0));
    const double error = ringError(grown(face, 10), IdealRing(outlines, 10.0));
    const double brokenError = ringError(grown(thresholded(face), 10), IdealRing(outlines, 10.0));
    EXPECT_LT(faceError, 1.0) << "the face against its own outlines";
    EXPECT_LT(error, 3.0) << "face " << faceError;
    EXPECT_GT(brokenError, 3.0);
}
} // namespace
