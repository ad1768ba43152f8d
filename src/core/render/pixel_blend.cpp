#include "core/render/pixel_blend.h"

#include "core/render/vector_loops.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

// The hand-written AVX2 loop is chosen at run time, like the built-twice loops, and left out with
// them in the baseline build.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(GLYFANA_BASELINE_LOOPS)
#include <immintrin.h>
#define GLYFANA_BLEND_AVX2 1
#else
#define GLYFANA_BLEND_AVX2 0
#endif

namespace glyfana {

namespace {

// (over × a + under × rest + 127) / 255 with rest = 255 − a, the division done by shifts: sums of
// two products of bytes fit in sixteen bits, so the vector lanes can be narrow, and the same sums
// serve every coverage, 0 and 255 included, so a loop of these has no branch. Always inlined, so
// that each build of a row loop has its own, as wide as that build.
[[gnu::always_inline]] inline std::uint32_t blendByte(std::uint16_t over, std::uint16_t under,
                                                      std::uint16_t a, std::uint16_t rest)
{
    const std::uint16_t rounded = static_cast<std::uint16_t>(over * a + under * rest + 127);
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(rounded + 1 + (rounded >> 8)) >> 8);
}

struct Channels
{
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
};

Channels channelsOf(Colour colour)
{
    return {static_cast<std::uint16_t>(colour & 0xFF), static_cast<std::uint16_t>((colour >> 8) & 0xFF),
            static_cast<std::uint16_t>((colour >> 16) & 0xFF)};
}

// Opaque pixels stay opaque; premultiplied ones take the colour's alpha, the coverage, as a
// fourth channel.
enum class Ground
{
    Opaque,
    Premultiplied
};

template <Ground ground>
[[gnu::always_inline]] inline void blendPixels(QRgb *__restrict pixel, const uchar *__restrict alpha,
                                               int count, Channels colour)
{
    for (int i = 0; i < count; ++i) {
        const std::uint16_t a = alpha[i];
        const std::uint16_t rest = static_cast<std::uint16_t>(255 - a);
        const QRgb old = pixel[i];
        const std::uint32_t o =
            ground == Ground::Opaque ? 0xFFu : blendByte(255, static_cast<std::uint16_t>(old >> 24), a, rest);
        const std::uint32_t r =
            blendByte(colour.red, static_cast<std::uint16_t>((old >> 16) & 0xFF), a, rest);
        const std::uint32_t g =
            blendByte(colour.green, static_cast<std::uint16_t>((old >> 8) & 0xFF), a, rest);
        const std::uint32_t b = blendByte(colour.blue, static_cast<std::uint16_t>(old & 0xFF), a, rest);
        pixel[i] = (o << 24) | (r << 16) | (g << 8) | b;
    }
}

constexpr int kRun = 32;

// What a run of kRun coverage bytes asks: nothing, full coverage throughout, or a blend.
enum class RunCoverage
{
    Empty,
    Full,
    Mixed,
};

[[gnu::always_inline]] inline RunCoverage coverageOfRun(const uchar *alpha)
{
    std::uint64_t all = ~std::uint64_t{0};
    std::uint64_t any = 0;
    for (int word = 0; word < kRun; word += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, alpha + word, sizeof eight);
        all &= eight;
        any |= eight;
    }
    if (all == ~std::uint64_t{0})
        return RunCoverage::Full;
    return any != 0 ? RunCoverage::Mixed : RunCoverage::Empty;
}

// The later coverage's values over the whole run from column on, where it reaches that far.
[[gnu::always_inline]] inline const uchar *paintedOverValues(PaintedOver over, int column)
{
    return column >= over.begin && column + kRun <= over.end ? over.values + (column - over.begin) : nullptr;
}

// Whether the later coverage is full over the whole run from column on.
[[gnu::always_inline]] inline bool paintedOverRun(PaintedOver over, int column)
{
    const uchar *values = paintedOverValues(over, column);
    return values != nullptr && coverageOfRun(values) == RunCoverage::Full;
}

// Whether eight values are all full.
[[gnu::always_inline]] inline bool fullEight(const uchar *values)
{
    std::uint64_t eight;
    std::memcpy(&eight, values, sizeof eight);
    return eight == ~std::uint64_t{0};
}

// Most coverage is nothing or full, so runs of 32 coverage bytes that agree are skipped or
// filled with the colour; only the rest is blended, a whole run at once, which the vector builds
// blend far faster than runs of eight. Always inlined, so that each build of a row loop walks and
// blends as wide as that build.
template <Ground ground>
[[gnu::always_inline]] inline void compositeRuns(QRgb *pixel, const uchar *alpha, int width, Colour colour,
                                                 PaintedOver over)
{
    const Channels channels = channelsOf(colour);
    const QRgb solid = qRgb(channels.red, channels.green, channels.blue);
    int column = 0;
    for (; column + kRun <= width; column += kRun) {
        if (paintedOverRun(over, column))
            continue;
        const RunCoverage run = coverageOfRun(alpha + column);
        if (run == RunCoverage::Full)
            std::fill(pixel + column, pixel + column + kRun, solid);
        else if (run == RunCoverage::Mixed)
            blendPixels<ground>(pixel + column, alpha + column, kRun, channels);
    }
    blendPixels<ground>(pixel + column, alpha + column, width - column, channels);
}

// A ramp's step at a weight: clamping the weight before the shift gives the step clamped to
// 0 … 255, and keeps it in 32 bits for the vector lanes.
template <typename Weight> [[gnu::always_inline]] inline std::uint16_t rampStep(Weight weight)
{
    return static_cast<std::uint16_t>(
        static_cast<std::uint32_t>(std::clamp<Weight>(weight, 0, (Weight{256} << 16) - 1)) >> 16);
}

// (from × (255 − step) + to × step + 127) / 255 for one channel as from × 255 + 127 + (to − from)
// × step: one product, the sum wrapping in sixteen bits to the true one, which fits, and divided
// as in a blend.
struct ChannelMix
{
    std::uint16_t base;
    std::uint16_t delta;
};

struct RampMix
{
    ChannelMix red;
    ChannelMix green;
    ChannelMix blue;
};

ChannelMix channelMix(std::uint16_t from, std::uint16_t to)
{
    return {static_cast<std::uint16_t>(from * 255 + 127), static_cast<std::uint16_t>(to - from)};
}

RampMix rampMix(Colour from, Colour to)
{
    const Channels first = channelsOf(from);
    const Channels second = channelsOf(to);
    return {channelMix(first.red, second.red), channelMix(first.green, second.green),
            channelMix(first.blue, second.blue)};
}

[[gnu::always_inline]] inline std::uint16_t mixChannel(ChannelMix mix, std::uint16_t step)
{
    const auto sum = static_cast<std::uint16_t>(mix.base + mix.delta * step);
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(sum + 1 + (sum >> 8)) >> 8);
}

// The blend with a colour of its own for every pixel, the mix of the ramp's two colours at the
// step of its column, (from × (255 − step) + to × step + 127) / 255 per channel: the same sum as
// a blend, so it is computed in the lanes too and no table is looked up. Where the coverage is
// full throughout (solid) the mix is the pixel.
template <Ground ground, bool solid, typename Weight>
[[gnu::always_inline]] inline void blendRampPixels(QRgb *__restrict pixel, const uchar *__restrict alpha,
                                                   int count, RampMix mix, Weight weight, Weight perColumn)
{
    for (int i = 0; i < count; ++i) {
        const std::uint16_t step = rampStep<Weight>(weight + static_cast<Weight>(i) * perColumn);
        const std::uint16_t red = mixChannel(mix.red, step);
        const std::uint16_t green = mixChannel(mix.green, step);
        const std::uint16_t blue = mixChannel(mix.blue, step);
        if constexpr (solid) {
            pixel[i] = 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
        } else {
            const std::uint16_t a = alpha[i];
            const std::uint16_t rest = static_cast<std::uint16_t>(255 - a);
            const QRgb old = pixel[i];
            const std::uint32_t o = ground == Ground::Opaque
                                        ? 0xFFu
                                        : blendByte(255, static_cast<std::uint16_t>(old >> 24), a, rest);
            const std::uint32_t r = blendByte(red, static_cast<std::uint16_t>((old >> 16) & 0xFF), a, rest);
            const std::uint32_t g = blendByte(green, static_cast<std::uint16_t>((old >> 8) & 0xFF), a, rest);
            const std::uint32_t b = blendByte(blue, static_cast<std::uint16_t>(old & 0xFF), a, rest);
            pixel[i] = (o << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

// The runs of compositeRuns over a ramp: nothing is passed over, full coverage takes the ramp's
// colours as they are and the rest is blended a whole run at once.
template <Ground ground, typename Weight>
[[gnu::always_inline]] inline void compositeRampRuns(QRgb *pixel, const uchar *alpha, int width,
                                                     const RampRow &ramp, PaintedOver over)
{
    const RampMix mix = rampMix(ramp.from, ramp.to);
    const auto perColumn = static_cast<Weight>(ramp.perColumn);
    auto weight = static_cast<Weight>(ramp.start);
    int column = 0;
    for (; column + kRun <= width; column += kRun, weight += perColumn * kRun) {
        if (paintedOverRun(over, column))
            continue;
        const RunCoverage run = coverageOfRun(alpha + column);
        if (run == RunCoverage::Full)
            blendRampPixels<ground, true, Weight>(pixel + column, alpha + column, kRun, mix, weight,
                                                  perColumn);
        else if (run == RunCoverage::Mixed)
            blendRampPixels<ground, false, Weight>(pixel + column, alpha + column, kRun, mix, weight,
                                                   perColumn);
    }
    blendRampPixels<ground, false, Weight>(pixel + column, alpha + column, width - column, mix, weight,
                                           perColumn);
}

// Whether every weight of the row, and a run's step of weights, fits in 32 bits with room to spare.
bool rampFitsNarrowLanes(int width, const RampRow &ramp)
{
    constexpr std::int64_t kLimit = std::int64_t{1} << 29;
    const std::int64_t last = ramp.start + ramp.perColumn * std::max(width - 1, 0);
    return std::abs(ramp.start) < kLimit && std::abs(last) < kLimit;
}

template <Ground ground>
[[gnu::always_inline]] inline void compositeRamp(QRgb *pixel, const uchar *alpha, int width,
                                                 const RampRow &ramp, PaintedOver over)
{
    if (rampFitsNarrowLanes(width, ramp))
        compositeRampRuns<ground, std::int32_t>(pixel, alpha, width, ramp, over);
    else
        compositeRampRuns<ground, std::int64_t>(pixel, alpha, width, ramp, over);
}

GLYFANA_VECTOR_LOOP void compositeRampRowPortably(QRgb *pixel, const uchar *alpha, int width,
                                                  const RampRow &ramp, PaintedOver over)
{
    compositeRamp<Ground::Opaque>(pixel, alpha, width, ramp, over);
}

GLYFANA_VECTOR_LOOP void compositeRampOverRowPortably(QRgb *pixel, const uchar *alpha, int width,
                                                      const RampRow &ramp, PaintedOver over)
{
    compositeRamp<Ground::Premultiplied>(pixel, alpha, width, ramp, over);
}

GLYFANA_VECTOR_LOOP void compositeRowPortably(QRgb *pixel, const uchar *alpha, int width, Colour colour,
                                              PaintedOver over)
{
    compositeRuns<Ground::Opaque>(pixel, alpha, width, colour, over);
}

#if GLYFANA_BLEND_AVX2
bool haveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// Eight pixels blended with the colour as blendByte blends each channel, all four bytes of a
// pixel in sixteen-bit lanes at once: the alpha byte blends as a premultiplied pixel's does, with
// the colour's 255, and an opaque pixel's is set afterwards.
__attribute__((target("avx2"), always_inline)) inline __m256i blendEight(__m256i old, const uchar *alpha,
                                                                         __m256i colour)
{
    std::uint64_t eight;
    std::memcpy(&eight, alpha, sizeof eight);
    const __m128i coverage = _mm_cvtsi64_si128(static_cast<long long>(eight));
    const __m128i firstFour = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const __m128i lastFour = _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    const __m256i most = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(127);
    const __m256i one = _mm256_set1_epi16(1);
    const auto blendFour = [&](__m128i under, __m128i spread) __attribute__((target("avx2")))
    {
        const __m256i a = _mm256_cvtepu8_epi16(spread);
        const __m256i rest = _mm256_sub_epi16(most, a);
        const __m256i rounded =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(colour, a),
                                              _mm256_mullo_epi16(_mm256_cvtepu8_epi16(under), rest)),
                             half);
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(rounded, one), _mm256_srli_epi16(rounded, 8)), 8);
    };
    const __m256i low = blendFour(_mm256_castsi256_si128(old), _mm_shuffle_epi8(coverage, firstFour));
    const __m256i high = blendFour(_mm256_extracti128_si256(old, 1), _mm_shuffle_epi8(coverage, lastFour));
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

__attribute__((target("avx2"), always_inline)) inline void blendEightOpaque(QRgb *pixel, const uchar *alpha,
                                                                            __m256i colour)
{
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixel));
    const __m256i opaque =
        _mm256_or_si256(blendEight(old, alpha, colour), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(pixel), opaque);
}

// compositeRuns for opaque pixels, the mixed runs blended eight pixels at a time; a row without a
// later coverage is walked without looking for one.
template <bool paintedOver>
__attribute__((target("avx2"))) void compositeRowAvx2(QRgb *pixel, const uchar *alpha, int width,
                                                      Colour colour, PaintedOver over)
{
    const Channels channels = channelsOf(colour);
    const QRgb solid = qRgb(channels.red, channels.green, channels.blue);
    const __m256i lanes = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(solid)));
    int column = 0;
    for (; column + kRun <= width; column += kRun) {
        // Eight pixels a later coverage paints over fully need no blend either.
        const uchar *later = paintedOver ? paintedOverValues(over, column) : nullptr;
        if (later != nullptr && coverageOfRun(later) == RunCoverage::Full)
            continue;
        const RunCoverage run = coverageOfRun(alpha + column);
        if (run == RunCoverage::Full) {
            std::fill(pixel + column, pixel + column + kRun, solid);
        } else if (run == RunCoverage::Mixed) {
            for (int word = 0; word < kRun; word += 8) {
                if (!paintedOver || later == nullptr || !fullEight(later + word))
                    blendEightOpaque(pixel + column + word, alpha + column + word, lanes);
            }
        }
    }
    for (; column + 8 <= width; column += 8)
        blendEightOpaque(pixel + column, alpha + column, lanes);
    blendPixels<Ground::Opaque>(pixel + column, alpha + column, width - column, channels);
}

// Eight pixels blended each with its own colour as blendByte blends each channel, all four bytes
// of a pixel in sixteen-bit lanes at once; the colours are opaque, so a premultiplied pixel's
// alpha blends as its coverage says, and an opaque one's is set opaque. The bytes are widened
// within each half of the vector, pixels 0, 1, 4 and 5 in one set of lanes and 2, 3, 6 and 7 in
// the other, so that packing them back keeps their order.
template <Ground ground>
__attribute__((target("avx2"), always_inline)) inline void blendEightColours(QRgb *pixel, const uchar *alpha,
                                                                             __m256i colours)
{
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixel));
    std::uint64_t eight;
    std::memcpy(&eight, alpha, sizeof eight);
    const __m256i coverage = _mm256_set1_epi64x(static_cast<long long>(eight));
    constexpr char kZero = static_cast<char>(0x80);
    const __m256i firstPairs =
        _mm256_setr_epi8(0, kZero, 0, kZero, 0, kZero, 0, kZero, 1, kZero, 1, kZero, 1, kZero, 1, kZero, 4,
                         kZero, 4, kZero, 4, kZero, 4, kZero, 5, kZero, 5, kZero, 5, kZero, 5, kZero);
    const __m256i secondPairs =
        _mm256_setr_epi8(2, kZero, 2, kZero, 2, kZero, 2, kZero, 3, kZero, 3, kZero, 3, kZero, 3, kZero, 6,
                         kZero, 6, kZero, 6, kZero, 6, kZero, 7, kZero, 7, kZero, 7, kZero, 7, kZero);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i most = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(127);
    const __m256i one = _mm256_set1_epi16(1);
    const auto blend = [&](__m256i colour, __m256i under, __m256i a) __attribute__((target("avx2")))
    {
        const __m256i rest = _mm256_sub_epi16(most, a);
        const __m256i rounded = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(colour, a), _mm256_mullo_epi16(under, rest)), half);
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(rounded, one), _mm256_srli_epi16(rounded, 8)), 8);
    };
    const __m256i first = blend(_mm256_unpacklo_epi8(colours, zero), _mm256_unpacklo_epi8(old, zero),
                                _mm256_shuffle_epi8(coverage, firstPairs));
    const __m256i second = blend(_mm256_unpackhi_epi8(colours, zero), _mm256_unpackhi_epi8(old, zero),
                                 _mm256_shuffle_epi8(coverage, secondPairs));
    __m256i packed = _mm256_packus_epi16(first, second);
    if constexpr (ground == Ground::Opaque)
        packed = _mm256_or_si256(packed, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(pixel), packed);
}

// compositeRampRuns with the ramp's colours looked up, eight pixels at a time. The steps only
// rise or only fall along a row, so when a run's first and last lie less than eight apart, the
// eight colours from the lower one hold the whole run, and one permutation picks each pixel's;
// otherwise each is gathered from the table.
template <Ground ground>
__attribute__((target("avx2"))) void compositeRampLookedUpAvx2(QRgb *pixel, const uchar *alpha, int width,
                                                               const RampRow &ramp, PaintedOver over)
{
    const QRgb *colours = ramp.colours->data();
    const auto perColumn = static_cast<std::int32_t>(ramp.perColumn);
    const __m256i offsets =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(perColumn));
    const __m256i eightColumns = _mm256_set1_epi32(perColumn * 8);
    const __m256i lowest = _mm256_setzero_si256();
    const __m256i highest = _mm256_set1_epi32((256 << 16) - 1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    auto weight = static_cast<std::int32_t>(ramp.start);
    int column = 0;
    for (; column + kRun <= width; column += kRun, weight += perColumn * kRun) {
        // As in compositeRowAvx2, down to eight pixels.
        const uchar *later = paintedOverValues(over, column);
        if (later != nullptr && coverageOfRun(later) == RunCoverage::Full)
            continue;
        const RunCoverage run = coverageOfRun(alpha + column);
        if (run == RunCoverage::Empty)
            continue;
        const int first = rampStep<std::int32_t>(weight);
        const int last = rampStep<std::int32_t>(weight + perColumn * (kRun - 1));
        const bool withinEight = std::abs(last - first) < 8;
        const int from = std::min(std::min(first, last), 256 - 8);
        const __m256i nearby = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(colours + from));
        __m256i weights = _mm256_add_epi32(_mm256_set1_epi32(weight), offsets);
        for (int word = 0; word < kRun; word += 8, weights = _mm256_add_epi32(weights, eightColumns)) {
            if (later != nullptr && fullEight(later + word))
                continue;
            const __m256i steps =
                _mm256_srli_epi32(_mm256_min_epi32(_mm256_max_epi32(weights, lowest), highest), 16);
            const __m256i eight =
                withinEight
                    ? _mm256_permutevar8x32_epi32(nearby, _mm256_sub_epi32(steps, _mm256_set1_epi32(from)))
                    : _mm256_i32gather_epi32(reinterpret_cast<const int *>(colours), steps, 4);
            if (run == RunCoverage::Full)
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(pixel + column + word),
                                    _mm256_or_si256(eight, opaque));
            else
                blendEightColours<ground>(pixel + column + word, alpha + column + word, eight);
        }
    }
    for (; column + 8 <= width; column += 8, weight += perColumn * 8) {
        const __m256i weights = _mm256_add_epi32(_mm256_set1_epi32(weight), offsets);
        const __m256i steps =
            _mm256_srli_epi32(_mm256_min_epi32(_mm256_max_epi32(weights, lowest), highest), 16);
        blendEightColours<ground>(pixel + column, alpha + column,
                                  _mm256_i32gather_epi32(reinterpret_cast<const int *>(colours), steps, 4));
    }
    blendRampPixels<ground, false, std::int32_t>(pixel + column, alpha + column, width - column,
                                                 rampMix(ramp.from, ramp.to), weight, perColumn);
}

// At most this many layers are painted together; more are painted one after another.
constexpr int kLayersAtOnce = 8;

// Eight pixels held in sixteen-bit lanes while the layers are blended over them, pixels 0 … 3
// in one vector and 4 … 7 in the other.
struct WideEight
{
    __m256i low;
    __m256i high;
};

// blendByte over eight wide pixels, each channel's sum divided by 255 through the high half of
// a product, which gives the same quotient for every sum of sixteen bits.
__attribute__((target("avx2"), always_inline)) inline WideEight blendWide(WideEight under, const uchar *alpha,
                                                                          __m256i colour)
{
    constexpr char kZero = static_cast<char>(0x80);
    std::uint64_t eight;
    std::memcpy(&eight, alpha, sizeof eight);
    const __m256i coverage = _mm256_set1_epi64x(static_cast<long long>(eight));
    const __m256i firstFour =
        _mm256_setr_epi8(0, kZero, 0, kZero, 0, kZero, 0, kZero, 1, kZero, 1, kZero, 1, kZero, 1, kZero, 2,
                         kZero, 2, kZero, 2, kZero, 2, kZero, 3, kZero, 3, kZero, 3, kZero, 3, kZero);
    const __m256i lastFour =
        _mm256_setr_epi8(4, kZero, 4, kZero, 4, kZero, 4, kZero, 5, kZero, 5, kZero, 5, kZero, 5, kZero, 6,
                         kZero, 6, kZero, 6, kZero, 6, kZero, 7, kZero, 7, kZero, 7, kZero, 7, kZero);
    const __m256i most = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(127);
    const __m256i reciprocal = _mm256_set1_epi16(static_cast<short>(0x8081));
    const auto blendFour = [&](__m256i below, __m256i a) __attribute__((target("avx2")))
    {
        const __m256i rest = _mm256_sub_epi16(most, a);
        const __m256i sum = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(colour, a), _mm256_mullo_epi16(below, rest)), half);
        return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, reciprocal), 7);
    };
    return {blendFour(under.low, _mm256_shuffle_epi8(coverage, firstFour)),
            blendFour(under.high, _mm256_shuffle_epi8(coverage, lastFour))};
}

constexpr std::array<uchar, 2 * kRun> halves(uchar first, uchar second)
{
    std::array<uchar, 2 * kRun> bytes{};
    for (int at = 0; at < 2 * kRun; ++at)
        bytes[static_cast<std::size_t>(at)] = at < kRun ? first : second;
    return bytes;
}

// Masks of a run's bytes from an offset on and up to one: kRun bytes read from kFromHere + kRun −
// from are full from the offset from on, and from kUpToHere + kRun − to full before the offset to.
constexpr std::array<uchar, 2 *kRun> kFromHereBytes = halves(0, 0xFF);
constexpr std::array<uchar, 2 *kRun> kUpToHereBytes = halves(0xFF, 0);
const uchar *const kFromHere = kFromHereBytes.data();
const uchar *const kUpToHere = kUpToHereBytes.data();

// One run of kRun pixels from the row's column on under every layer. Each layer's bytes there
// are read (a layer reaching only part of the run has its bytes copied beside zeros) and told
// full throughout, empty throughout or neither. The run starts from the last layer full
// throughout, which hides the ones before it, or from the picture, and takes every layer after
// it that inks the run, in order, blended whole: a blend at coverage 0 keeps the pixel and at 255
// gives the colour, so blending the parts of the run a layer leaves or fills changes nothing.
// A run no layer inks is not touched.
template <Ground ground, int count>
__attribute__((target("avx2"), always_inline)) inline void
compositeLayersRunAvx2(QRgb *pixel, int column, const RowLayer *layers, const __m256i *lanes,
                       const __m256i *solid, const __m256i *flat)
{
    alignas(32) uchar edges[count][kRun];
    const uchar *values[count];
    const __m256i ones = _mm256_set1_epi8(static_cast<char>(0xFF));
    int top = -1;
    unsigned inked = 0;
#pragma GCC unroll 8
    for (int index = 0; index < count; ++index) {
        const RowLayer &layer = layers[index];
        values[index] = nullptr;
        if (column >= layer.begin && column + kRun <= layer.end) {
            values[index] = layer.values + (column - layer.begin);
        } else if (column + kRun <= layer.begin || column >= layer.end) {
            continue;
        } else if (layer.readableBegin != nullptr &&
                   layer.values - layer.readableBegin >= layer.begin - column &&
                   layer.readableEnd - layer.values >= column + kRun - layer.begin) {
            // Read whole, the bytes that are not the layer's masked off.
            const uchar *run = layer.values + (column - layer.begin);
            const int from = std::max(column, layer.begin) - column;
            const int to = std::min(column + kRun, layer.end) - column;
            const __m256i mask = _mm256_and_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(kFromHere + kRun - from)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(kUpToHere + kRun - to)));
            _mm256_store_si256(
                reinterpret_cast<__m256i *>(edges[index]),
                _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(run)), mask));
            values[index] = edges[index];
        } else {
            const int from = std::max(column, layer.begin);
            const int to = std::min(column + kRun, layer.end);
            std::memset(edges[index], 0, kRun);
            std::memcpy(edges[index] + (from - column), layer.values + (from - layer.begin),
                        static_cast<std::size_t>(to - from));
            values[index] = edges[index];
        }
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(values[index]));
        if (_mm256_testc_si256(bytes, ones) != 0)
            top = index;
        if (_mm256_testz_si256(bytes, bytes) == 0)
            inked |= 1u << index;
    }
    inked &= ~0u << (top + 1);
    if (inked == 0) {
        if (top >= 0 || flat != nullptr) {
            const __m256i colour = top >= 0 ? solid[top] : flat[1];
            for (int word = 0; word < kRun; word += 8)
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(pixel + word), colour);
        }
        return;
    }
    WideEight eight[kRun / 8];
#pragma GCC unroll 4
    for (int word = 0; word < kRun / 8; ++word) {
        if (top >= 0) {
            eight[word] = {lanes[top], lanes[top]};
        } else if (flat != nullptr) {
            eight[word] = {flat[0], flat[0]};
        } else {
            const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixel + 8 * word));
            eight[word] = {_mm256_cvtepu8_epi16(_mm256_castsi256_si128(old)),
                           _mm256_cvtepu8_epi16(_mm256_extracti128_si256(old, 1))};
        }
    }
#pragma GCC unroll 8
    for (int index = 0; index < count; ++index) {
        if ((inked & (1u << index)) != 0) {
#pragma GCC unroll 4
            for (int word = 0; word < kRun / 8; ++word)
                eight[word] = blendWide(eight[word], values[index] + 8 * word, lanes[index]);
        }
    }
#pragma GCC unroll 4
    for (int word = 0; word < kRun / 8; ++word) {
        __m256i done = _mm256_permute4x64_epi64(_mm256_packus_epi16(eight[word].low, eight[word].high), 0xD8);
        if constexpr (ground == Ground::Opaque)
            done = _mm256_or_si256(done, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(pixel + 8 * word), done);
    }
}

// The layers painted together over the columns they reach, a run at a time; the last run, where
// it would pass the row's end, is painted in a copy of its pixels. Over a flat ground, the
// columns no layer reaches take the ground's colour and no pixel is read.
template <Ground ground, int count>
__attribute__((target("avx2"))) void compositeLayersAvx2(QRgb *pixel, int width, const RowLayer *layers,
                                                         std::optional<QRgb> flatGround)
{
    __m256i lanes[count];
    __m256i solid[count];
    int begin = width;
    int end = 0;
    for (int index = 0; index < count; ++index) {
        const Channels channels = channelsOf(layers[index].colour);
        const QRgb colour = qRgb(channels.red, channels.green, channels.blue);
        lanes[index] = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour)));
        solid[index] = _mm256_set1_epi32(static_cast<int>(colour));
        if (layers[index].begin < layers[index].end) {
            begin = std::min(begin, layers[index].begin);
            end = std::max(end, layers[index].end);
        }
    }
    __m256i flatColours[2];
    const __m256i *flat = nullptr;
    if (flatGround) {
        flatColours[0] = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(*flatGround)));
        flatColours[1] = _mm256_set1_epi32(static_cast<int>(*flatGround));
        flat = flatColours;
        std::fill(pixel, pixel + begin, *flatGround);
    }
    // The layers held where the stores to the pixels cannot reach them, so they are not read again
    // after each.
    RowLayer held[count];
    std::copy(layers, layers + count, held);
    int column = begin;
    for (; column + kRun <= width && column < end; column += kRun)
        compositeLayersRunAvx2<ground, count>(pixel + column, column, held, lanes, solid, flat);
    if (column < end) {
        alignas(32) QRgb last[kRun] = {};
        const auto bytes = static_cast<std::size_t>(width - column) * sizeof(QRgb);
        if (!flatGround)
            std::memcpy(last, pixel + column, bytes);
        compositeLayersRunAvx2<ground, count>(last, column, held, lanes, solid, flat);
        std::memcpy(pixel + column, last, bytes);
        column = width;
    }
    if (flatGround)
        std::fill(pixel + column, pixel + width, *flatGround);
}

// The build for the number of layers; false when there are too many.
template <Ground ground>
__attribute__((target("avx2"))) bool compositeLayersAvx2(QRgb *pixel, int width, const RowLayer *layers,
                                                         int count, std::optional<QRgb> flatGround)
{
    switch (count) {
    case 1:
        compositeLayersAvx2<ground, 1>(pixel, width, layers, flatGround);
        return true;
    case 2:
        compositeLayersAvx2<ground, 2>(pixel, width, layers, flatGround);
        return true;
    case 3:
        compositeLayersAvx2<ground, 3>(pixel, width, layers, flatGround);
        return true;
    case 4:
        compositeLayersAvx2<ground, 4>(pixel, width, layers, flatGround);
        return true;
    case 5:
        compositeLayersAvx2<ground, 5>(pixel, width, layers, flatGround);
        return true;
    case 6:
        compositeLayersAvx2<ground, 6>(pixel, width, layers, flatGround);
        return true;
    case 7:
        compositeLayersAvx2<ground, 7>(pixel, width, layers, flatGround);
        return true;
    case kLayersAtOnce:
        compositeLayersAvx2<ground, kLayersAtOnce>(pixel, width, layers, flatGround);
        return true;
    default:
        return false;
    }
}
#endif

} // namespace

RampColours rampColours(Colour from, Colour to)
{
    const RampMix mix = rampMix(from, to);
    RampColours colours{};
    for (std::size_t step = 0; step < colours.size(); ++step) {
        const auto at = static_cast<std::uint16_t>(step);
        colours[step] = 0xFF000000u | (std::uint32_t{mixChannel(mix.red, at)} << 16) |
                        (std::uint32_t{mixChannel(mix.green, at)} << 8) | mixChannel(mix.blue, at);
    }
    return colours;
}

void compositeRampRow(QRgb *pixel, const uchar *alpha, int width, const RampRow &ramp, PaintedOver over)
{
#if GLYFANA_BLEND_AVX2
    if (ramp.colours != nullptr && haveAvx2() && rampFitsNarrowLanes(width, ramp)) {
        compositeRampLookedUpAvx2<Ground::Opaque>(pixel, alpha, width, ramp, over);
        return;
    }
#endif
    compositeRampRowPortably(pixel, alpha, width, ramp, over);
}

void compositeRampOverRow(QRgb *pixel, const uchar *alpha, int width, const RampRow &ramp, PaintedOver over)
{
#if GLYFANA_BLEND_AVX2
    if (ramp.colours != nullptr && haveAvx2() && rampFitsNarrowLanes(width, ramp)) {
        compositeRampLookedUpAvx2<Ground::Premultiplied>(pixel, alpha, width, ramp, over);
        return;
    }
#endif
    compositeRampOverRowPortably(pixel, alpha, width, ramp, over);
}

void compositeRow(QRgb *pixel, const uchar *alpha, int width, Colour colour, PaintedOver over)
{
#if GLYFANA_BLEND_AVX2
    if (haveAvx2()) {
        if (over.values != nullptr)
            compositeRowAvx2<true>(pixel, alpha, width, colour, over);
        else
            compositeRowAvx2<false>(pixel, alpha, width, colour, over);
        return;
    }
#endif
    compositeRowPortably(pixel, alpha, width, colour, over);
}

GLYFANA_VECTOR_LOOP void compositeOverRow(QRgb *pixel, const uchar *alpha, int width, Colour colour,
                                          PaintedOver over)
{
    compositeRuns<Ground::Premultiplied>(pixel, alpha, width, colour, over);
}

namespace {

// The layers one after another, the row first made the flat ground where there is one.
template <Ground ground>
void compositeLayersInTurn(QRgb *pixel, int width, const RowLayer *layers, int count,
                           std::optional<QRgb> flatGround)
{
    if (flatGround)
        std::fill(pixel, pixel + width, *flatGround);
    for (int index = 0; index < count; ++index) {
        const RowLayer &layer = layers[index];
        if (layer.begin >= layer.end)
            continue;
        if constexpr (ground == Ground::Opaque)
            compositeRow(pixel + layer.begin, layer.values, layer.end - layer.begin, layer.colour);
        else
            compositeOverRow(pixel + layer.begin, layer.values, layer.end - layer.begin, layer.colour);
    }
}

} // namespace

void compositeLayersRow(QRgb *pixel, int width, const RowLayer *layers, int count,
                        std::optional<QRgb> flatGround)
{
#if GLYFANA_BLEND_AVX2
    if (haveAvx2() && compositeLayersAvx2<Ground::Opaque>(pixel, width, layers, count, flatGround))
        return;
#endif
    compositeLayersInTurn<Ground::Opaque>(pixel, width, layers, count, flatGround);
}

void compositeLayersOverRow(QRgb *pixel, int width, const RowLayer *layers, int count,
                            std::optional<QRgb> flatGround)
{
#if GLYFANA_BLEND_AVX2
    if (haveAvx2() && compositeLayersAvx2<Ground::Premultiplied>(pixel, width, layers, count, flatGround))
        return;
#endif
    compositeLayersInTurn<Ground::Premultiplied>(pixel, width, layers, count, flatGround);
}

} // namespace glyfana
