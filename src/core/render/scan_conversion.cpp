#include "core/render/scan_conversion.h"

#include "core/render/vector_loops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// The hand-written AVX2 loop is chosen at run time, like the built-twice loops, and left out with
// them in the baseline build.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(GLYFANA_BASELINE_LOOPS)
#include <immintrin.h>
#define GLYFANA_ROW_SUMS_AVX2 1
#else
#define GLYFANA_ROW_SUMS_AVX2 0
#endif

namespace glyfana {

namespace {

#if GLYFANA_ROW_SUMS_AVX2
bool haveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

#define GLYFANA_AVX2 __attribute__((target("avx2"), always_inline)) inline

// A cell's coverage from its running sum, as valueOf takes it, for eight cells.
GLYFANA_AVX2 __m256i sharesOf(__m256i sums, bool oddEven)
{
    __m256i share = _mm256_srli_epi32(_mm256_abs_epi32(sums), 9);
    if (oddEven) {
        share = _mm256_and_si256(share, _mm256_set1_epi32(511));
        share = _mm256_min_epi32(share, _mm256_sub_epi32(_mm256_set1_epi32(512), share));
    }
    return _mm256_min_epi32(share, _mm256_set1_epi32(255));
}

// The coverage of a running sum held in every lane, as its byte in every lane.
GLYFANA_AVX2 __m256i flatOf(__m256i carry, bool oddEven)
{
    return _mm256_shuffle_epi8(sharesOf(carry, oddEven), _mm256_setzero_si256());
}

GLYFANA_AVX2 void storeEight(__m256i share, std::uint8_t *to)
{
    const __m256i words = _mm256_packus_epi32(share, share);
    const __m256i bytes = _mm256_packus_epi16(words, words);
    const auto low = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)));
    const auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)));
    const std::uint64_t eight = low | (std::uint64_t{high} << 32);
    std::memcpy(to, &eight, sizeof eight);
}

// The coverage of a row's cells eight at a time, the running sum taken inside the vector: the
// same integers as the loop one cell at a time. Returns how many cells it did, the whole eights,
// and leaves value at the sum over them; the cells it read are left zero.
__attribute__((target("avx2"))) int rowSumsAvx2(std::int32_t *step, int width, bool oddEven, std::uint8_t *to,
                                                std::int32_t &value)
{
    const __m256i last = _mm256_set1_epi32(7);
    __m256i carry = _mm256_set1_epi32(value);
    // Runs of cells that no edge touched, most of a row of lettering, all take the carry's value.
    __m256i flat = flatOf(carry, oddEven);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        if (x + 32 <= width) {
            const auto *run = reinterpret_cast<const __m256i *>(step + x);
            const __m256i any =
                _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(run), _mm256_loadu_si256(run + 1)),
                                _mm256_or_si256(_mm256_loadu_si256(run + 2), _mm256_loadu_si256(run + 3)));
            if (_mm256_testz_si256(any, any)) {
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + x), flat);
                x += 24;
                continue;
            }
        }
        __m256i sums = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(step + x));
        if (_mm256_testz_si256(sums, sums)) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(to + x), _mm256_castsi256_si128(flat));
            continue;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(step + x), _mm256_setzero_si256());
        sums = _mm256_add_epi32(sums, _mm256_slli_si256(sums, 4));
        sums = _mm256_add_epi32(sums, _mm256_slli_si256(sums, 8));
        const __m256i lowHalf = _mm256_shuffle_epi32(sums, 0xFF);
        sums = _mm256_add_epi32(sums, _mm256_permute2x128_si256(lowHalf, lowHalf, 0x08));
        sums = _mm256_add_epi32(sums, carry);
        carry = _mm256_permutevar8x32_epi32(sums, last);
        flat = flatOf(carry, oddEven);
        storeEight(sharesOf(sums, oddEven), to + x);
    }
    value = _mm256_cvtsi256_si32(carry);
    return x;
}
#undef GLYFANA_AVX2
#endif

// Curves are cut into straight pieces that stray from the curve by at most this many pixels.
constexpr double kFlatness = 0.05;

// Floor of a / b for b > 0.
std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    const std::int64_t quotient = a / b;
    return quotient * b > a ? quotient - 1 : quotient;
}

// to[x] = from[x] + to[x] × (255 − from[x]) / 255, rounded, for one row.
GLYFANA_VECTOR_LOOP void paintRowOver(std::uint8_t *to, const std::uint8_t *from, int width)
{
    for (int x = 0; x < width; ++x) {
        const unsigned under = to[x] * (255u - from[x]);
        to[x] = static_cast<std::uint8_t>(from[x] + ((under + (under >> 8) + 0x80u) >> 8));
    }
}

// Cells of whole pixels that gather, in 1/256 pixel, how far each edge winds (cover) and twice
// the area it leaves to its left (area), as the scan converters of font engines do. A pixel's
// value is the winding integrated over its square: 512 × the running sum of cover along the row,
// less the pixel's own area. Each cell keeps that as one difference from the cell before it
// (512 × cover − area, and + area in the next cell), so that one running sum along a row gives
// every value. Every step is integer arithmetic on positions relative to the edge's own ends, so a
// fill moved by whole pixels, or cut by a clip anywhere, gives each pixel exactly the same value.
class CellAccumulator
{
public:
    // The cells of fills up to kKeptCells are kept per thread between fills, all zero: each row is
    // cleared as it is read, so a fill costs no pass over the whole of them.
    explicit CellAccumulator(QRect pixels)
        : m_pixels(pixels), m_stride(static_cast<std::size_t>(pixels.width()) + 1),
          m_steps(m_stride * static_cast<std::size_t>(pixels.height()) <= kKeptCells ? keptCells() : m_own)
    {
        const std::size_t cells = m_stride * static_cast<std::size_t>(pixels.height());
        if (m_steps.size() < cells)
            m_steps.resize(cells, 0);
    }

    // An edge in 1/256 pixel from the pixels' top left corner. Cells left of the pixels only
    // carry their winding into the first pixel of the row; cells right of them are dropped.
    void addEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
    {
        if (y0 == y1)
            return;
        int direction = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            direction = -1;
        }
        const std::int64_t dx = x1 - x0;
        const std::int64_t dy = y1 - y0;
        const std::int64_t firstRow = std::max<std::int64_t>(floorDivide(y0, kSubpixels), 0);
        const std::int64_t lastRow =
            std::min<std::int64_t>(floorDivide(y1 - 1, kSubpixels), m_pixels.height() - 1);
        if (firstRow > lastRow)
            return;
        if (dx == 0) {
            addUpright(firstRow, lastRow, x0, y0, y1, direction);
            return;
        }
        // An edge that starts inside the pixels starts at x0 itself.
        std::int64_t xTop =
            y0 >= firstRow * kSubpixels ? x0 : x0 + floorDivide(dx * (firstRow * kSubpixels - y0), dy);
        // A row ends at x0 + ⌊dx × (bottom − y0) / dy⌋, the next row's start. The quotient and its
        // remainder grow by the same amounts from one whole row to the next, so only the first
        // row divides; the edge's last row ends at x1 itself. Most edges of a curve are short:
        // one that ends in its first row needs neither division, one that ends in its second
        // row no step.
        std::int64_t quotient = 0;
        std::int64_t remainder = 0;
        std::int64_t stepQuotient = 0;
        std::int64_t stepRemainder = 0;
        if (y1 > (firstRow + 1) * kSubpixels) {
            const std::int64_t numerator = dx * ((firstRow + 1) * kSubpixels - y0);
            quotient = floorDivide(numerator, dy);
            remainder = numerator - quotient * dy;
            if (y1 > (firstRow + 2) * kSubpixels && lastRow > firstRow) {
                stepQuotient = floorDivide(dx * kSubpixels, dy);
                stepRemainder = dx * kSubpixels - stepQuotient * dy;
            }
        }
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            const std::int64_t top = std::max(y0, row * kSubpixels);
            const std::int64_t bottom = std::min(y1, (row + 1) * kSubpixels);
            const std::int64_t xBottom = bottom == y1 ? x1 : x0 + quotient;
            addRowPiece(static_cast<int>(row), xTop, static_cast<int>(top - row * kSubpixels), xBottom,
                        static_cast<int>(bottom - row * kSubpixels), direction);
            xTop = xBottom;
            quotient += stepQuotient;
            remainder += stepRemainder;
            if (remainder >= dy) {
                ++quotient;
                remainder -= dy;
            }
        }
    }

    // Writes the coverage under the fill rule, 0 to 255, into the target's rows over the cells'
    // pixels, or lays it over them as paintOver does in the rows from overTop to overBottom;
    // either way every cell is left zero.
    void writeCoverage(Qt::FillRule rule, CoverageRegion &target, int overTop, int overBottom)
    {
        const int width = m_pixels.width();
        const auto valueOf = [rule](std::int32_t value) {
            std::int32_t share = std::abs(value) >> 9;
            if (rule == Qt::OddEvenFill) {
                share &= 511;
                share = share > 256 ? 512 - share : share;
            }
            return static_cast<std::uint8_t>(std::min(share, 255));
        };
        std::vector<std::uint8_t> &line = keptLine();
        line.resize(static_cast<std::size_t>(width));
        // Between the edges a row's value stays the same: runs of cells that no edge touches are
        // filled with it at once.
        for (int y = 0; y < m_pixels.height(); ++y) {
            std::int32_t *step = m_steps.data() + static_cast<std::size_t>(y) * m_stride;
            std::uint8_t *row = target.row(m_pixels.top() + y) + (m_pixels.left() - target.rect.left());
            const bool over = m_pixels.top() + y >= overTop && m_pixels.top() + y <= overBottom;
            std::uint8_t *to = over ? line.data() : row;
            std::int32_t value = 0;
            int x = 0;
#if GLYFANA_ROW_SUMS_AVX2
            if (haveAvx2())
                x = rowSumsAvx2(step, width, rule == Qt::OddEvenFill, to, value);
#endif
            while (x < width) {
                if (x + kRun <= width && untouched(step + x)) {
                    std::memset(to + x, valueOf(value), kRun);
                    x += kRun;
                    continue;
                }
                const int end = std::min(x + kRun, width);
                for (; x < end; ++x) {
                    value += step[x];
                    step[x] = 0;
                    to[x] = valueOf(value);
                }
            }
            step[width] = 0;
            if (over)
                paintRowOver(row, to, width);
        }
    }

private:
    static constexpr int kRun = 8;
    // 4 MB a thread: a line of lettering across a wide picture.
    static constexpr std::size_t kKeptCells = std::size_t{1} << 20;

    static bool untouched(const std::int32_t *run)
    {
        std::int32_t any = 0;
        for (int i = 0; i < kRun; ++i)
            any |= run[i];
        return any == 0;
    }

    void addCell(int row, std::int64_t column, int fromX, int fromY, int toX, int toY, int direction)
    {
        if (column >= m_pixels.width())
            return;
        std::int32_t *step = m_steps.data() + static_cast<std::size_t>(row) * m_stride;
        const int rise = (toY - fromY) * direction;
        // A cell left of the pixels only carries its winding into the first pixel.
        if (column < 0) {
            step[0] += rise * (2 * kSubpixels);
            return;
        }
        const int area = rise * (fromX + toX);
        step[column] += rise * (2 * kSubpixels) - area;
        step[column + 1] += area;
    }

    // An upright edge, the stems of most letters, stays in one cell of each row it crosses: the
    // same cells as its pieces row by row, without finding its column again in every row.
    void addUpright(std::int64_t firstRow, std::int64_t lastRow, std::int64_t x, std::int64_t y0,
                    std::int64_t y1, int direction)
    {
        const std::int64_t column = std::max<std::int64_t>(floorDivide(x, kSubpixels), -1);
        if (column >= m_pixels.width())
            return;
        const int within = column < 0 ? 0 : static_cast<int>(x - column * kSubpixels);
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            const int top = static_cast<int>(std::max(y0, row * kSubpixels) - row * kSubpixels);
            const int bottom = static_cast<int>(std::min(y1, (row + 1) * kSubpixels) - row * kSubpixels);
            addCell(static_cast<int>(row), column, within, top, within, bottom, direction);
        }
    }

    // The part of an edge inside one pixel row, from (xa, ya) to (xb, yb), ya < yb in the row.
    void addRowPiece(int row, std::int64_t xa, int ya, std::int64_t xb, int yb, int direction)
    {
        const std::int64_t first = floorDivide(xa, kSubpixels);
        const std::int64_t last = floorDivide(xb, kSubpixels);
        if (std::max(first, last) < 0) {
            addCell(row, -1, 0, ya, 0, yb, direction);
            return;
        }
        if (std::min(first, last) >= m_pixels.width())
            return;
        const auto within = [](std::int64_t x, std::int64_t cell) {
            return static_cast<int>(x - cell * kSubpixels);
        };
        if (first == last) {
            addCell(row, first, within(xa, first), ya, within(xb, first), yb, direction);
            return;
        }
        const int step = last > first ? 1 : -1;
        std::int64_t x = xa;
        int y = ya;
        for (std::int64_t cell = first; cell != last; cell += step) {
            const std::int64_t side = (step > 0 ? cell + 1 : cell) * kSubpixels;
            const int ySide =
                ya + static_cast<int>(floorDivide((yb - ya) * (side - xa) * step, (xb - xa) * step));
            addCell(row, cell, within(x, cell), y, within(side, cell), ySide, direction);
            x = side;
            y = ySide;
        }
        addCell(row, last, within(x, last), y, within(xb, last), yb, direction);
    }

    static std::vector<std::int32_t> &keptCells()
    {
        thread_local std::vector<std::int32_t> cells;
        return cells;
    }
    static std::vector<std::uint8_t> &keptLine()
    {
        thread_local std::vector<std::uint8_t> line;
        return line;
    }

    QRect m_pixels;
    // One more cell than pixels in each row, for the area a row's last pixel hands on.
    std::size_t m_stride;
    std::vector<std::int32_t> m_own;
    std::vector<std::int32_t> &m_steps;
};

// Cuts a cubic curve into enough straight pieces that none strays more than kFlatness from it.
template <typename Edge> void flattenCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, Edge edge)
{
    const QPointF d1 = p0 - 2.0 * p1 + p2;
    const QPointF d2 = p1 - 2.0 * p2 + p3;
    const double bendSquared = std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2));
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * std::sqrt(bendSquared) / kFlatness))), 1, 256);
    // Forward differences of the cubic at steps of 1 / pieces; the last point is the end itself.
    const double h = 1.0 / pieces;
    const QPointF a = p3 - p0 + 3.0 * (p1 - p2);
    const QPointF b = 3.0 * (p0 - 2.0 * p1 + p2);
    const QPointF c = 3.0 * (p1 - p0);
    QPointF first = a * (h * h * h) + b * (h * h) + c * h;
    QPointF second = a * (6.0 * h * h * h) + b * (2.0 * h * h);
    const QPointF third = a * (6.0 * h * h * h);
    QPointF previous = p0;
    for (int i = 1; i < pieces; ++i) {
        const QPointF point = previous + first;
        edge(previous, point);
        previous = point;
        first += second;
        second += third;
    }
    edge(previous, p3);
}

// Nearest 1/256 pixel; a truncating conversion corrected downwards costs less than a call of floor.
inline std::int32_t nearestSubpixel(double value)
{
    const double scaled = value * kSubpixels + 0.5;
    const auto whole = static_cast<std::int32_t>(scaled);
    return scaled < whole ? whole - 1 : whole;
}

} // namespace

FlatContours flattenContours(const QPainterPath &path)
{
    FlatContours flat;
    flat.rule = path.fillRule();
    std::vector<FlatContours::Point> *contour = nullptr;
    const auto add = [&](QPointF point) {
        const FlatContours::Point fixed{nearestSubpixel(point.x()), nearestSubpixel(point.y())};
        if (contour == nullptr)
            contour = &flat.contours.emplace_back();
        if (contour->empty() || contour->back() != fixed)
            contour->push_back(fixed);
    };
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            contour = &flat.contours.emplace_back();
            current = element;
            add(current);
            break;
        case QPainterPath::LineToElement:
            current = element;
            add(current);
            break;
        case QPainterPath::CurveToElement: {
            const QPointF end = path.elementAt(i + 2);
            flattenCubic(current, element, path.elementAt(i + 1), end, [&](QPointF, QPointF to) { add(to); });
            current = end;
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // A contour closes on its first point, as the fill's closing edge does; one that encloses no
    // area is left out.
    std::erase_if(flat.contours, [](std::vector<FlatContours::Point> &points) {
        if (points.size() > 1 && points.back() == points.front())
            points.pop_back();
        return points.size() < 3;
    });
    return flat;
}

FlatFill flattenFill(const QPainterPath &path)
{
    FlatFill fill;
    fill.rule = path.fillRule();
    if (path.isEmpty())
        return fill;
    const auto fixed = [](QPointF point) {
        return std::pair<std::int32_t, std::int32_t>{nearestSubpixel(point.x()), nearestSubpixel(point.y())};
    };
    // Each edge but the first starts where the one before it ended: that end's position is kept
    // rather than worked out again.
    QPointF lastEnd(std::nan(""), 0.0);
    std::pair<std::int32_t, std::int32_t> lastFixed;
    const auto edge = [&](QPointF from, QPointF to) {
        const bool sameStart = from.x() == lastEnd.x() && from.y() == lastEnd.y();
        const auto [x0, y0] = sameStart ? lastFixed : fixed(from);
        lastEnd = to;
        lastFixed = fixed(to);
        const auto [x1, y1] = lastFixed;
        if (y0 != y1)
            fill.edges.push_back({x0, y0, x1, y1});
    };
    QPointF start;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            edge(current, start);
            start = current = element;
            break;
        case QPainterPath::LineToElement:
            edge(current, element);
            current = element;
            break;
        case QPainterPath::CurveToElement: {
            const QPointF end = path.elementAt(i + 2);
            flattenCubic(current, element, path.elementAt(i + 1), end, edge);
            current = end;
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    edge(current, start);
    if (fill.edges.empty())
        return fill;
    std::int32_t left = fill.edges.front().x0, right = left, top = fill.edges.front().y0, bottom = top;
    for (const FlatFill::Edge &e : fill.edges) {
        left = std::min({left, e.x0, e.x1});
        right = std::max({right, e.x0, e.x1});
        top = std::min({top, e.y0, e.y1});
        bottom = std::max({bottom, e.y0, e.y1});
    }
    const auto down = [](std::int32_t value) {
        return static_cast<int>(std::floor(value / double{kSubpixels}));
    };
    const auto up = [](std::int32_t value) {
        return static_cast<int>(std::ceil(value / double{kSubpixels}));
    };
    fill.pixels = QRect(QPoint(down(left), down(top)), QPoint(up(right), up(bottom)));
    return fill;
}

namespace {

// The fill's coverage over the pixels of target it reaches, laid over them in the rows of held
// and written as it is elsewhere.
void drawFill(CoverageRegion &target, const FlatFill &fill, QPoint origin, QRect held)
{
    const QRect reached = fill.pixels.translated(origin) & target.rect;
    if (fill.edges.empty() || reached.isEmpty())
        return;
    CellAccumulator cells(reached);
    const std::int64_t dx = (static_cast<std::int64_t>(origin.x()) - reached.left()) * kSubpixels;
    const std::int64_t dy = (static_cast<std::int64_t>(origin.y()) - reached.top()) * kSubpixels;
    for (const FlatFill::Edge &e : fill.edges)
        cells.addEdge(e.x0 + dx, e.y0 + dy, e.x1 + dx, e.y1 + dy);
    cells.writeCoverage(fill.rule, target, held.isEmpty() ? 1 : held.top(),
                        held.isEmpty() ? 0 : held.bottom());
}

} // namespace

CoverageRegion fillCoverage(const FlatFill &fill, QPoint origin, QRect clip)
{
    const QRect reached = fill.pixels.translated(origin) & clip;
    if (fill.edges.empty() || reached.isEmpty())
        return {};
    CoverageRegion out = CoverageRegion::zero(reached);
    drawFill(out, fill, origin, QRect());
    return out;
}

void paintFillOver(CoverageRegion &target, const FlatFill &fill, QPoint origin, QRect held)
{
    drawFill(target, fill, origin, held);
}

void paintOver(CoverageRegion &target, const CoverageRegion &source)
{
    const QRect overlap = target.rect & source.rect;
    if (overlap.isEmpty())
        return;
    for (int y = overlap.top(); y <= overlap.bottom(); ++y)
        paintRowOver(target.row(y) + (overlap.left() - target.rect.left()),
                     source.row(y) + (overlap.left() - source.rect.left()), overlap.width());
}

} // namespace glyfana
