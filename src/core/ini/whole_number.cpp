/*
 * Turns decimal text into a whole number of limited size without going through floating point. One
 * routine trims, scans, rounds and checks the range; the 16-bit and 32-bit forms only supply their
 * limits and narrow the result. The whole text has to be used up, otherwise there is no value.
 */
#include "core/ini/whole_number.h"

#include "core/ini/profile_blanks.h"

#include <limits>

namespace glyfana {

namespace {

bool isDigit(QChar c)
{
    // Takes ASCII digits only; QChar::isDigit() would also accept digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<std::int64_t> wholeNumberInRange(QStringView text, std::int64_t low, std::int64_t high)
{
    text = trimProfileBlanks(text);
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }

    // The magnitude is gathered exactly; anything beyond this bound is out of every range we use.
    constexpr std::int64_t kBeyondRange = std::int64_t{1} << 40;
    std::int64_t whole = 0;
    qsizetype digits = 0;
    for (; at < text.size() && isDigit(text[at]); ++at, ++digits) {
        // Past the bound further digits are still consumed but no longer added, so a very long
        // number cannot overflow.
        if (whole < kBeyondRange)
            whole = whole * 10 + (text[at].unicode() - u'0');
    }

    // The fraction decides the rounding only by how it compares with one half.
    int againstHalf = -1;
    if (at < text.size() && text[at] == QLatin1Char('.')) {
        ++at;
        const qsizetype first = at;
        for (; at < text.size() && isDigit(text[at]); ++at, ++digits) {
        }
        const QStringView fraction = text.sliced(first, at - first);
        // No fraction, or one starting below 5, keeps the initial -1 and rounds down.
        if (!fraction.isEmpty()) {
            if (fraction[0] > QLatin1Char('5')) {
                againstHalf = 1;
            } else if (fraction[0] == QLatin1Char('5')) {
                againstHalf = 0;
                for (const QChar c : fraction.sliced(1)) {
                    if (c != QLatin1Char('0')) {
                        againstHalf = 1;
                        break;
                    }
                }
            }
        }
    }
    // Refuses "", "+", "." and "1e3", but takes "5." and ".5".
    if (digits == 0 || at != text.size())
        return std::nullopt;

    // 2.5 stays 2, 3.5 becomes 4 and 2.51 becomes 3.
    if (againstHalf > 0 || (againstHalf == 0 && whole % 2 != 0))
        ++whole;
    if (whole >= kBeyondRange)
        return std::nullopt;
    // The sign comes after rounding, so -2.5 gives -2.
    const std::int64_t value = negative ? -whole : whole;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> wholeNumber16(QStringView text)
{
    const auto value = wholeNumberInRange(text, std::numeric_limits<std::int16_t>::min(),
                                          std::numeric_limits<std::int16_t>::max());
    return value ? std::optional<std::int16_t>(static_cast<std::int16_t>(*value)) : std::nullopt;
}

std::optional<std::int32_t> wholeNumber32(QStringView text)
{
    const auto value = wholeNumberInRange(text, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max());
    return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt;
}

} // namespace glyfana
