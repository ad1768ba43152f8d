/*
 * Reads the number at the start of a text in two stages: blanks are removed, then the prefix picks
 * either a digit accumulator for hexadecimal and octal or a scanner that copies a decimal literal
 * into plain characters for std::from_chars. Both readers stop at the first character that does
 * not fit and report whether the packed text ended there. Literals outside a double's range are
 * settled by estimating their magnitude.
 */
#include "core/text/leading_number.h"

#include <charconv>
#include <limits>
#include <string>

namespace glyfana {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitValue(QChar c, int radix)
{
    // Starting at radix marks "no digit", so the one test at the end rejects foreign characters
    // and digits too large for the radix: '8' in octal is not below 8 and gives -1.
    int value = radix;
    if (isDecimalDigit(c))
        value = c.unicode() - u'0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        value = c.unicode() - u'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        value = c.unicode() - u'A' + 10;
    return value < radix ? value : -1;
}

LeadingNumber readRadixNumber(const QString &digits, qsizetype start, int radix)
{
    LeadingNumber number;
    qsizetype position = start;
    for (; position < digits.size(); ++position) {
        const int digit = digitValue(digits[position], radix);
        if (digit < 0)
            break;
        // The sum is kept in a double, so nothing wraps to a negative: "&HFF" runs 15, then 15 *
        // 16 + 15 = 255, and "&HFFFF" gives 65535.
        number.value = number.value * radix + digit;
    }
    // At least one digit is required, so a bare "&H" is 0 and not a whole text; "&HFG" has the
    // value 15 but is not whole either.
    number.wholeText = position > start && position == digits.size();
    return number;
}

// A decimal literal too large or too small for a double: infinity or zero of its sign.
double outOfRange(const std::string &literal)
{
    const bool negative = literal.front() == '-';
    // Estimates the decimal magnitude: whole digits from the first nonzero one on, or minus the
    // zeros right after the point. "123.4" gives 3 and "0.0012" gives -2.
    int magnitude = 0;
    bool significant = false;
    bool afterPoint = false;
    std::size_t position = negative || literal.front() == '+' ? 1 : 0;
    for (; position < literal.size() && literal[position] != 'e'; ++position) {
        const char c = literal[position];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (c != '0')
            significant = true;
        if (!significant && afterPoint)
            --magnitude;
        else if (significant && !afterPoint)
            ++magnitude;
    }
    long exponent = 0;
    if (position < literal.size())
        exponent = std::strtol(literal.c_str() + position + 1, nullptr, 10);
    const double infinity = std::numeric_limits<double>::infinity();
    // The value is already known to be out of range, so only the direction matters: "1e400" gives
    // 1 + 400, infinity, and "1e-400" gives 1 - 400, zero.
    const double result = magnitude + exponent > 0 ? infinity : 0.0;
    return negative ? -result : result;
}

LeadingNumber readDecimalNumber(const QString &text)
{
    LeadingNumber number;
    std::string literal;
    qsizetype position = 0;
    if (position < text.size() && (text[position] == QLatin1Char('+') || text[position] == QLatin1Char('-')))
        literal += static_cast<char>(text[position++].unicode());
    int mantissaDigits = 0;
    for (; position < text.size() && isDecimalDigit(text[position]); ++position, ++mantissaDigits)
        literal += static_cast<char>(text[position].unicode());
    if (position < text.size() && text[position] == QLatin1Char('.')) {
        literal += '.';
        for (++position; position < text.size() && isDecimalDigit(text[position]);
             ++position, ++mantissaDigits)
            literal += static_cast<char>(text[position].unicode());
    }
    // Digits on either side of the point count, so "5." and ".5" are numbers, while "." and "-"
    // return the default 0 with wholeText false.
    if (mantissaDigits == 0)
        return number;

    if (position < text.size() &&
        (text[position] == QLatin1Char('e') || text[position] == QLatin1Char('E'))) {
        qsizetype exponentEnd = position + 1;
        // The exponent is gathered apart and joined only once it has a digit: "2e+" stays 2 with
        // position at the letter, so wholeText is false. The letter is stored in lower case, which
        // is what outOfRange looks for.
        std::string exponent = "e";
        if (exponentEnd < text.size() &&
            (text[exponentEnd] == QLatin1Char('+') || text[exponentEnd] == QLatin1Char('-')))
            exponent += static_cast<char>(text[exponentEnd++].unicode());
        const qsizetype firstDigit = exponentEnd;
        for (; exponentEnd < text.size() && isDecimalDigit(text[exponentEnd]); ++exponentEnd)
            exponent += static_cast<char>(text[exponentEnd].unicode());
        if (exponentEnd > firstDigit) {
            literal += exponent;
            position = exponentEnd;
        }
    }

    // from_chars reads no leading '+'.
    const std::size_t skip = literal.front() == '+' ? 1 : 0;
    const auto [end, error] =
        std::from_chars(literal.data() + skip, literal.data() + literal.size(), number.value);
    (void)end;
    // from_chars leaves its target unchanged on a range error, so without this step "1e400" would
    // read as 0.
    if (error == std::errc::result_out_of_range)
        number.value = outOfRange(literal);
    number.wholeText = position == text.size();
    return number;
}

} // namespace

LeadingNumber readLeadingNumber(const QString &text)
{
    // Blanks go from everywhere, not just the front, so "1 2" reads as 12 and "& H1F" as 31.
    QString packed;
    packed.reserve(text.size());
    for (const QChar c : text) {
        if (!isBlank(c))
            packed += c;
    }
    // An ampersand before any other letter falls through to the decimal reader, which finds no
    // digit and gives 0.
    if (packed.size() >= 2 && packed[0] == QLatin1Char('&')) {
        const QChar radix = packed[1].toUpper();
        if (radix == QLatin1Char('H'))
            return readRadixNumber(packed, 2, 16);
        if (radix == QLatin1Char('O'))
            return readRadixNumber(packed, 2, 8);
    }
    return readDecimalNumber(packed);
}

double leadingNumber(const QString &text)
{
    return readLeadingNumber(text).value;
}

} // namespace glyfana
